#include "gui/setup/qt_sens_panel_port.h"

#include "gui/setup/qt_sens_panel.h"

std::unique_ptr<ISensPanel> QtSensPanelPort::Create(TPanelHost* PPanel, TTOLKTxRec* ATxRec, TTOLKObject* ASensObj) {
    if (!PPanel) return nullptr;
    return std::make_unique<TQtSensPanel>(PPanel, ASensObj, ATxRec);
}
