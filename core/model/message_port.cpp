/*
 * Translates Windows message-box flags into a MessageRequest. The type, icon and default-button
 * fields are masked out and decoded one after the other. The type also fills a list of results in
 * button order, from which the default-button field then picks.
 */
#include "core/model/message_port.h"

#include <utility>

MessageRequest MessageRequestFromFlags(std::string text, std::string caption, unsigned flags) {
    MessageRequest r;
    r.text = std::move(text);
    r.caption = std::move(caption);
    // mrNone marks a position without a button.
    int order[3] = {mrOk, mrNone, mrNone};
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            r.buttons = mbtOk | mbtCancel;
            order[1] = mrCancel;
            break;
        case MB_ABORTRETRYIGNORE:
            r.buttons = mbtAbort | mbtRetry | mbtIgnore;
            order[0] = mrAbort, order[1] = mrRetry, order[2] = mrIgnore;
            break;
        case MB_YESNOCANCEL:
            r.buttons = mbtYes | mbtNo | mbtCancel;
            order[0] = mrYes, order[1] = mrNo, order[2] = mrCancel;
            break;
        case MB_YESNO:
            r.buttons = mbtYes | mbtNo;
            order[0] = mrYes, order[1] = mrNo;
            break;
        case MB_RETRYCANCEL:
            r.buttons = mbtRetry | mbtCancel;
            order[0] = mrRetry, order[1] = mrCancel;
            break;
        // Covers MB_OK and also any type value not listed above.
        default:
            r.buttons = mbtOk;
            break;
    }
    switch (flags & MB_ICONMASK) {
        case MB_ICONHAND: r.icon = MessageIcon::Error; break;
        case MB_ICONQUESTION: r.icon = MessageIcon::Question; break;
        case MB_ICONEXCLAMATION: r.icon = MessageIcon::Warning; break;
        case MB_ICONASTERISK: r.icon = MessageIcon::Information; break;
        default: r.icon = MessageIcon::None; break;
    }
    const unsigned def = (flags & MB_DEFMASK) >> 8;
    // MB_DEFBUTTON3 gives def = 2: with MB_YESNOCANCEL that selects mrCancel, but MB_YESNO has no
    // third button, so the first, mrYes, is used. The def < 3 test keeps the index inside the
    // array.
    r.defaultResult = (def < 3 && order[def] != mrNone) ? order[def] : order[0];
    return r;
}
