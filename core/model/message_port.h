#pragma once
#include <string>

// Results of a message box or modal dialog: the Windows/Delphi numbers the
// callers compare (IDOK = mrOk = 1 ...).
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
};

// Windows message-box flags as the callers pass them.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

enum class MessageIcon { None, Error, Question, Warning, Information };

// Buttons a message box offers, as a bit set.
enum MessageButton : unsigned {
    mbtOk = 1u << 0,
    mbtCancel = 1u << 1,
    mbtAbort = 1u << 2,
    mbtRetry = 1u << 3,
    mbtIgnore = 1u << 4,
    mbtYes = 1u << 5,
    mbtNo = 1u << 6,
    mbtClose = 1u << 7,
};

struct MessageRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    unsigned buttons = mbtOk;
    int defaultResult = mrOk;
    bool centreOnScreen = false;
};

// Builds a request from Windows message-box flags.
MessageRequest MessageRequestFromFlags(std::string text, std::string caption, unsigned flags);

// How the core shows a modal message to the user; returns the TModalResult of the
// button pressed (mrCancel or mrNo when the box was closed otherwise).
class IMessagePort {
public:
    virtual ~IMessagePort() = default;
    virtual int ShowMessage(const MessageRequest& request) = 0;
};
