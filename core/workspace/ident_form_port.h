#pragma once

// The identification window, as the main window reaches it. The default does nothing,
// for runs without that window.
class IIdentFormPort {
public:
    virtual ~IIdentFormPort() = default;
    // Closes the window when it is open.
    virtual void CloseIdentForm() {}
};
