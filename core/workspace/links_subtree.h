#pragma once
#include <cstdint>
#include <vector>

class TTOLKObject;
class TTreeNode;

// The transmitter objects of a tree node and its subtree, and how many devices they span
// (at least 1 once there is an object).
struct TLinksSubtree {
    std::vector<TTOLKObject*> objects;
    int32_t devices = 0;
};
TLinksSubtree LinksSubtreeInputs(const TTreeNode* node);
