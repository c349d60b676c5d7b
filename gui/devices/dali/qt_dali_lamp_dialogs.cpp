/*
 * Passes the engine's lamp dialog calls on to the keyboard helper, the registered editor callback
 * and the flash dialog, which opens over owner_.
 */
#include "gui/devices/dali/qt_dali_lamp_dialogs.h"

#include "gui/common/keyboard_helpers.h"
#include "gui/devices/dali/dali_flash_cfg_form.h"

bool TQtDaliLampDialogs::IsCtrlDown() const { return IsKeyDown(Qt::Key_Control); }

void TQtDaliLampDialogs::ShowLampEditor(TTOLKObject* daliACObject, TDALISEARCH& engine, int32_t lampIndex, uint32_t cmd) {
    if (LampEditor) LampEditor(daliACObject, engine, lampIndex, cmd);
}

int32_t TQtDaliLampDialogs::ShowFlashCfgDialog() { return ShowDaliFlashCfgDialog(owner_); }
