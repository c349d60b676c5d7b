#pragma once
#include <QWidget>

class TLuvoSetupForm;
class TLuvoSetupModel;
class TLuvoTxGroup;

// The light-sensor page of the first-generation sensor's setup dialog: whether, repeated and
// acknowledged, the light sensor transmits.
class TLuvoLightPage final : public QWidget {
    Q_OBJECT
public:
    TLuvoLightPage(TLuvoSetupModel& model, QWidget* parent = nullptr);

    void UpdateLightPage();

    TLuvoTxGroup* TxGroup = nullptr;

private:
    void LightBoxClick(bool txClicked);

    TLuvoSetupModel& model_;
    bool filling_ = false;
};

// Puts a light page on the dialog's light sheet and hangs it on the dialog's hook.
TLuvoLightPage* AttachLuvoLightPage(TLuvoSetupForm& form);
