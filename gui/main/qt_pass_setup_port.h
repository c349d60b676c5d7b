#pragma once
#include "core/workspace/pass_setup_port.h"

class QWidget;

// The device password dialog as the window core opens it, owned by the main window.
class TQtPassSetupPort final : public IPassSetupPort {
public:
    explicit TQtPassSetupPort(QWidget& owner) : owner_(owner) {}
    int ShowPassSetupForm(const std::string& caption, std::string& entry, int mode) override;

private:
    QWidget& owner_;
};
