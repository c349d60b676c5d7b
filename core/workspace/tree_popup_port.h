#pragma once

// The device tree popup menu, opened at the cursor on the window core's popup context
// (PopupElement, PopupObject, PopupTreeSetup). The default does nothing, for runs without
// that menu.
class ITreePopupPort {
public:
    virtual ~ITreePopupPort() = default;
    virtual void PopupTreeMenu() {}
};
