#pragma once
#include <array>
#include <cstdint>
#include <string>

class TTOLKObject;

// One menu item of the object context menu, as the gui shows it.
class IPopupMenuItem {
public:
    virtual ~IPopupMenuItem() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// Up to five extra commands that a device family offers in the context menu of one of its
// objects: captions and commands in the text form that an object's command operation takes.
class TTOLKPopupObjCmd {
public:
    static constexpr int32_t kMaxCmd = 5;

    void Clear();
    // Index of the stored command, -1 when five are held already. The object is not kept.
    int32_t AddCmd(const std::string& nCmdTitle, const std::string& nCmd, TTOLKObject* nObject);
    void MenuItemUpdate(IPopupMenuItem& aItem, int32_t aItemIndex) const;
    // Queues the chosen command for the object as a single command of its own.
    void CmdProcess(int32_t aItemIndex, TTOLKObject* PopupObject) const;

    int32_t CmdCount = 0;
    std::array<std::string, kMaxCmd> CmdTitle;
    std::array<std::string, kMaxCmd> Cmd;

private:
    bool Holds(int32_t index) const { return index >= 0 && index < kMaxCmd && index < CmdCount; }
};
