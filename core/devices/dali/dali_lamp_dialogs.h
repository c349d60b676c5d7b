#pragma once
#include <cstdint>

class TDALISEARCH;
class TTOLKObject;

// The dialogs that the commissioning engine's lamp commands open, and the keyboard state they
// ask for. The gui implements it and hands it to the engine; without it nothing opens and the
// Ctrl key counts as released.
class IDaliLampDialogs {
public:
    virtual ~IDaliLampDialogs() = default;
    // True while the Ctrl key is held.
    virtual bool IsCtrlDown() const = 0;
    // The lamp editor of lamp `lampIndex` (0..63), modal; `cmd` is the lamp command that opened it.
    virtual void ShowLampEditor(TTOLKObject* daliACObject, TDALISEARCH& engine, int32_t lampIndex, uint32_t cmd) = 0;
    // The flashing-pattern dialog, modal; returns its modal result.
    virtual int32_t ShowFlashCfgDialog() = 0;
};
