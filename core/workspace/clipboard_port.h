#pragma once
#include <string>

// The system clipboard as the core writes to it. The default drops the text, for runs
// without a clipboard.
class IClipboardPort {
public:
    virtual ~IClipboardPort() = default;
    virtual void SetText(const std::string& /*text*/) {}
};
