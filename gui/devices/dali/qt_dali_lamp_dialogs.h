#pragma once
#include <functional>

#include "core/devices/dali/dali_lamp_dialogs.h"

class QWidget;

// The dialogs of the engine's lamp commands on Qt: the Ctrl key from the keyboard state, the
// flashing-pattern dialog, and the lamp editor that its dialog registers in `LampEditor`
// (nothing opens while none is registered). The DALI dialog that runs the engine hands it one.
class TQtDaliLampDialogs final : public IDaliLampDialogs {
public:
    using TLampEditor = std::function<void(TTOLKObject* daliACObject, TDALISEARCH& engine, int32_t lampIndex, uint32_t cmd)>;

    explicit TQtDaliLampDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    bool IsCtrlDown() const override;
    void ShowLampEditor(TTOLKObject* daliACObject, TDALISEARCH& engine, int32_t lampIndex, uint32_t cmd) override;
    int32_t ShowFlashCfgDialog() override;

    TLampEditor LampEditor;

private:
    QWidget* owner_;
};
