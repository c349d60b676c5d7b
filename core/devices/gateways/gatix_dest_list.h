#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TTOLKElement;
class TTOLKElements;

// One device the gateway sends to: its name and device type, and the device.
struct GatixDestItem {
    std::string Text;
    TTOLKElement* Prvek = nullptr;
};

// One item per link record of the project's devices that takes a destination message from
// the gateway (record state 2 to 5, type $D in data byte 3, data byte 8 = 0).
std::vector<GatixDestItem> FillDestList(const TTOLKElements& elements, int32_t gatewayID);
