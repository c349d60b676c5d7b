#pragma once
#include <array>
#include <cstdint>

class TTOLKElement;
class TTOLKObject;

// Which devices and objects one device tree shows: the list bits, the input and output
// switches set at creation, and the user's criteria (place, groups, device groups, device
// types, object types). Table entries: bit 0 selected, bit 7 present.
class TTOLKTreeFilter {
public:
    // Stores the four creation values and clears the user's criteria.
    TTOLKTreeFilter(int32_t nArrayIdent, bool nInputs, bool nOutputs, bool nDisableObjects);

    // Clears the user's criteria; the creation values and LFBPrvek stay.
    void Clear();

    // True when the object may appear in the tree: the input and output switches, the list
    // bits of its device, disabled objects hidden, then (when Enabled) the user's criteria.
    bool ViewFilterPass(TTOLKObject* AObj) const;

    // True when at least one of the device's channels (its objects and virtual objects as they
    // stand) passes, so that the tree lists the device.
    bool AnyObjectPasses(TTOLKElement& device) const;

    // True when a links tree (inputs or outputs only) lists the device by itself, with the hint
    // to read it first: a real project device with sessions whose channels are not read yet, so
    // that none of them can pass. The caller knows that none passed.
    bool UnreadDevicePass(const TTOLKElement& device) const;

    // Section, floor and room of PlaceID.
    uint8_t Section() const { return static_cast<uint8_t>(PlaceID >> 16); }
    uint8_t Floor() const { return static_cast<uint8_t>(PlaceID >> 8); }
    uint8_t Room() const { return static_cast<uint8_t>(PlaceID); }

    int32_t ArrayIdent = 0;
    bool Inputs = false;
    bool Outputs = false;
    bool DisableObjects = false;
    // The one device whose local function blocks this tree shows; set by the main window. Not owned.
    TTOLKElement* LFBPrvek = nullptr;
    bool Enabled = false;
    bool WithPlaceEnabled = false;
    bool WithoutPlaceEnabled = false;
    uint32_t PlaceID = 0;
    uint32_t PlaceMask = 0;
    uint32_t GroupsMask = 0;
    bool DevicegroupEnabled = false;
    bool FCEnabled = false;
    bool ObjectTypeEnabled = false;
    std::array<uint32_t, 256> DeviceGroup{};
    // Index: family code, plus 256 when bit 15 of the device ID is set.
    std::array<uint32_t, 512> FC{};
    std::array<uint32_t, 256> ObjectType{};
};
