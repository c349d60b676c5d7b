#pragma once
#include <QWidget>

class TCfgRecRawPanel;
class TDatixSetupForm;
class TTOLKCfgRecord;

// The configuration-record page of the data node's setup dialog (advanced view): every record
// of the dialog's list in raw form, with the raw editor and the memory's usage gauge. Every
// change sets ChangeCfgMem.
class TDatixCfgRecPage final : public QWidget {
    Q_OBJECT
public:
    explicit TDatixCfgRecPage(TDatixSetupForm& form);

    // Refills the grid and the gauge, with rec selected when it is in the list.
    void ShowCfgRecList(TTOLKCfgRecord* select);

    TCfgRecRawPanel* Panel = nullptr;

private:
    void Changed();

    TDatixSetupForm& form_;
    bool filling_ = false;
};
