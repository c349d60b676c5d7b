#pragma once
#include <cstdint>

struct TTOLKMessage;

// How the main window opens the identification window: from its menu (tab 0 or 2, not
// compact) and from a tree's identification button (compact, select and close on the first
// transmitter).
inline constexpr int32_t kIdentOpenFromMenu = 0x28;
inline constexpr int32_t kIdentOpenFromTree = 0x124;
class TTOLKObject;

// The identification window, as the main window reaches it. The default does nothing,
// for runs without that window.
class IIdentFormPort {
public:
    virtual ~IIdentFormPort() = default;
    // Closes the window when it is open.
    virtual void CloseIdentForm() {}
    // Opens or brings up the window for an object (null: none); flag bit 0 first closes an open one.
    virtual void ShowIdentForm(TTOLKObject* /*object*/, int32_t /*flags*/) {}
    // The ID selected in the window's grid, 0 when none.
    virtual int32_t IdentFormSelectedID() const { return 0; }
    // The identification window is the active window; and it was opened by a tree's
    // identification button.
    virtual bool IdentFormActive() const { return false; }
    virtual bool IdentFormOpenedFromTree() const { return false; }
    // Offers a heard message and the project object of its device (null: none) to the window.
    virtual void IdentFormAddMessage(TTOLKMessage& /*message*/, TTOLKObject* /*object*/, int32_t /*flags*/) {}
};
