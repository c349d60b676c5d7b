#pragma once

// The message filter dialog the log view's filter button opens. The default has no dialog
// (the button stays disabled) until the dialog's window registers itself.
class ILogFilterFormPort {
public:
    virtual ~ILogFilterFormPort() = default;
    virtual bool Available() const { return false; }
    // Shows the dialog on the program's view filter; true on OK (the filter was changed).
    virtual bool ShowFilterForm() { return false; }
};
