#pragma once
#include <cstdint>
#include <string>

// Tags of the controls on a tree's tool panel; a control's command is its tag.
enum : int32_t {
    ttpMasterPanel = 10,
    ttpToolBar = 20,
    ttpStateButton = 21,
    ttpSetupButton = 22,
    ttpPlaceButton = 23,
    ttpFilterButton = 31,
    ttpTreeSetupButton = 32,
    ttpSearchButton = 33,
    ttpIdentButton = 34,
    // Commands that no button carries.
    ttpCmdDelete = 42,
    ttpCmdRead = 40,
    ttpCmdWrite = 41,
};

// Bits of ttpSetToolButton's state and mask.
enum : int32_t {
    ttpVisible = 1,
    ttpEnabled = 2,
    ttpDown = 4,
};

// Colour of the master panel of the tree that leads (a BGR value: red $AA, green $E6, blue $FF).
inline constexpr uint32_t kMasterPanelActiveColor = 0xFFE6AA;

// A tool button (or the master panel) of a tree's tool panel.
class ITreeToolControl {
public:
    virtual ~ITreeToolControl() = default;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Down() const = 0;
    virtual void SetDown(bool down) = 0;
    // As if the user clicked it.
    virtual void Click() = 0;
};

// How the master panel looks. Active (the tree leads): font and border styled, inner bevel
// lowered, kMasterPanelActiveColor. Inactive: inner bevel raised, the colour of a button face.
struct TMasterPanelLook {
    bool Visible = false;
    std::string Text;
    bool Active = false;
    bool operator==(const TMasterPanelLook&) const = default;
};

// The panel above a device tree: a master panel and a tool bar of buttons. Two trees may share
// one panel; the tree that owns it is told by the panel's tag.
class ITreeToolPanel {
public:
    virtual ~ITreeToolPanel() = default;
    virtual int32_t Tag() const = 0;
    virtual void SetTag(int32_t tag) = 0;
    // The control with tag mod 100 (searched three levels deep), null when none.
    virtual ITreeToolControl* FindControl(int32_t tag) = 0;
    virtual TMasterPanelLook MasterLook() const = 0;
    virtual void SetMasterLook(const TMasterPanelLook& look) = 0;
};

// Key codes and shift bits as the tree's key handlers see them (the Windows virtual-key values).
enum : int32_t {
    vkSpace = 0x20,
    vkDelete = 0x2E,
    vkF = 0x46,
    vkR = 0x52,
    vkW = 0x57,
    vkF5 = 0x74,
    vkF6 = 0x75,
    vkF7 = 0x76,
    vkF8 = 0x77,
};
enum : uint32_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
};
