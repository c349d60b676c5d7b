#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;

// What the device page of an actor setup dialog differs in from dialog to dialog.
struct TActorDevicePageVariant {
    // Whether the manual channel control box is offered (its bits are kept when it is not).
    bool ManualControlShown = true;
    // Bits 0-1 of byte 27 always written as 1 (manual control allowed), whatever the box shows.
    bool ManualControlAlwaysAllowed = false;
    // A device on the automatic repeater setting remembers the automatic group and repeater as the
    // starting point of a manual one; without it, clearing Auto shows group 1 and leaves the
    // repeater radios as they are.
    bool RememberAutoSetting = true;
};

// The device page of the actor setup dialogs without its controls: the device name, search
// visibility, manual programming and control at the device (base byte 27) and the repeater
// (bytes 29-31). The dialog mirrors the fields into its controls and calls the handlers; nothing
// reaches the element before Write. An option whose byte the base image does not hold is
// disabled and never written, so a short image stays as it was read.
class TActorDevicePage {
public:
    static constexpr int32_t kModeByte = 27;
    static constexpr int32_t kRetrActiveByte = 29;
    static constexpr int32_t kRetrGroupByte = 30;
    static constexpr int32_t kRetrSlotByte = 31;
    static constexpr int32_t kSearchItems = 3;
    // RetrID of the first, second and third repeater.
    static int32_t RetrIdOf(int32_t repeater);
    static int32_t RepeaterOfRetrId(int32_t retrId);

    explicit TActorDevicePage(TActorDevicePageVariant variant = {}) : Variant(variant) {}

    // Fills the fields from the element (name, bytes 27 and 29-31) and clears the change flags.
    void Load(TTOLKElement& Prvek);
    // The Auto box was clicked; Auto holds its new state.
    void RetrAutoBoxClick();
    // A repeater radio, the group edit or the active box changed; the fields hold the new values.
    void RetrChange();
    // The visibility list or a manual box was clicked.
    void ConfigClick() { ChangeConfig = true; }
    // The device name edit changed.
    void LabelEditChange() { ChangeLabels = true; }
    // Stores the name (when edited) and bytes 27 and 29-31 (when changed, as far as the image holds
    // them, the image then marked to write). The dialog sets the display flag itself.
    void Write(TTOLKElement& Prvek) const;

    // The automatic repeater setting of a device ID.
    static int32_t AutoGroup(int32_t deviceId);
    static int32_t AutoRepeater(int32_t deviceId);

    TActorDevicePageVariant Variant;
    int32_t DeviceID = 0;

    // Control values.
    std::string DeviceName;
    int32_t NameRoom = 0;  // bytes the device's label slot holds (the name edit's limit); -1 not read
    bool ManProg = false;
    bool ManControl = false;
    int32_t SearchItem = -1;  // -1: no choice stored
    bool RetrActive = false;
    bool RetrAuto = true;
    int32_t RetrGroup = 1;    // the group edit, 1..2047
    int32_t Repeater = 0;     // the checked radio: 0 first, 1 second, 2 third

    // Which options the base image holds.
    bool ModeEnabled = false;        // byte 27: both manual boxes and the visibility list
    bool RetrActiveEnabled = false;  // byte 29
    bool RetrSettingEnabled = false; // bytes 30-31: the Auto box
    // The radios, the group edit and its label.
    bool RetrManualEnabled() const { return RetrSettingEnabled && !RetrAuto; }

    // The manual setting remembered while Auto is ticked (RetrID 1, 2 or 4; 0 nothing remembered).
    int32_t RetrGroupID = 0;
    int32_t RetrID = 0;
    bool ChangeLabels = false;
    bool ChangeConfig = false;

private:
    void ShowAuto();
    uint8_t loadedMode_ = 0;
};
