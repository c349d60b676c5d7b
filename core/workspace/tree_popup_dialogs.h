#pragma once
#include <cstdint>
#include <functional>

class TTOLKElement;
class TTOLKObject;

// The dialogs the tree popup menu opens that are built elsewhere; each fills its member when
// it exists. While a member is empty its item stays disabled.
struct TTreePopupDialogs {
    // The priority dialog of a device for a channel index (-1: the device), online or not.
    std::function<void(TTOLKElement& device, bool online, int32_t index)> ShowPriorityForm;
    // The identification window for a channel, with its option flags.
    std::function<void(TTOLKObject& channel, int32_t flags)> ShowIdentForm;
    // The device preset dialog.
    std::function<void(TTOLKElement& device)> ShowDevicePresetForm;
    // The DALI controller's configuration and its lamp configuration, online or not.
    std::function<void(TTOLKElement& device, bool online)> ShowDaliAcConfigDialog;
    std::function<void(TTOLKElement& device, bool online)> ShowDaliCfgDialog;
};
