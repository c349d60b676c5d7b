#pragma once
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_makro.h"
#include "core/devices/datanode/datix_msg_shadow.h"
#include "core/model/combo_lists.h"
#include "gui/common/typed_fields.h"

class LanguageDocument;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class TTOLKCfgRecord;
class TTOLKElement;

// The message template editor of the data node: a modal dialog over one transmit or
// receive template of the setup dialog's record list. The caller sets the fields below,
// then runs the dialog; OK writes note, disabled flag, receive filter, header and data
// into MsgRec, Cancel leaves it untouched.
class TDatixMsgEditForm final : public QDialog {
    Q_OBJECT
public:
    // Which data edit the macro inspector serves.
    static constexpr int32_t kMakroSourceText = 1000;
    static constexpr int32_t kMakroSourceHex = 1001;
    static constexpr int32_t kTxMsgTimerMs = 3000;
    static constexpr int32_t kMakroTimerMs = 100;

    explicit TDatixMsgEditForm(QWidget* parent = nullptr);
    ~TDatixMsgEditForm() override;

    TTOLKCfgRecord* MsgRec = nullptr;         // the template (always given)
    const TTOLKCfgRecord* CfgRec = nullptr;   // the head of the record list
    const TTOLKElement* Prvek = nullptr;      // the node
    const LanguageDocument* lngSoubor = nullptr;
    TDatixCapacities Capacities;              // MaxTxMsg, MaxRxMsg, MaxVar, ... of the node

    int32_t MakroSource = kMakroSourceHex;

    // The macro inspector's step: shows the parts of the macro at the caret of the
    // MakroSource edit. Runs every 100 ms while a data edit has the focus.
    void MakroTimerTimer();
    // Takes what was typed into a data edit (the 3 s pause; leaving the edit takes it too):
    // the typed fields' road, so a text that does not read keeps the template as it was.
    void TxMsgTimerTimer();

    QLabel* NoteLabel = nullptr;
    QLineEdit* MsgNoteEdit = nullptr;
    QPushButton* EnableBtn = nullptr;
    QPushButton* DisableBtn = nullptr;
    QGroupBox* DataGroup = nullptr;
    QLabel* HexLabel = nullptr;
    QLineEdit* TxMsgDataHEXEdit = nullptr;
    QLabel* TextLabel = nullptr;
    QLineEdit* TxMsgDataTextEdit = nullptr;
    QLabel* EscapeCharsLabel = nullptr;
    QLabel* MakrosLabel = nullptr;
    QGroupBox* MakroGroup = nullptr;
    QLabel* MakroTypeLabel = nullptr;
    QComboBox* MakroTypeCombo = nullptr;
    QLabel* MakroVarLabel = nullptr;
    QComboBox* MakroVarCombo = nullptr;
    QLabel* MakroWidthLabel = nullptr;
    QComboBox* MakroWidthCombo = nullptr;
    QLabel* MakroPrecLabel = nullptr;
    QComboBox* MakroPrecCombo = nullptr;
    QGroupBox* TxSetupGroup = nullptr;
    QGroupBox* TxBurstGroup = nullptr;
    std::array<QLabel*, kDatixTxHeaderFields> HeaderLabels{};
    std::array<QComboBox*, kDatixTxHeaderFields> HeaderCombos{};
    QGroupBox* RxSetupGroup = nullptr;
    QComboBox* RxFilterCombo = nullptr;
    QComboBox* RxIndexCombo1 = nullptr;
    QLabel* RxOrLabel = nullptr;
    QComboBox* RxIndexCombo2 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* TxMsgTimer = nullptr;  // the typing pause of the two data edits
    QTimer* MakroTimer = nullptr;

    // The working copy (read when the dialog shows).
    const TDatixMsgShadow& Shadow() const { return shadow_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildDataGroup();
    QWidget* BuildMakroPanel();
    QWidget* BuildTxSetup();
    QWidget* BuildRxSetup();

    void FormShow();
    void SetCaptions();
    void FillTxSetup();
    void FillRxSetup();
    void BindDataEdits();
    void Refresh(const QLineEdit* taken = nullptr);
    void ShowForms(const QLineEdit* taken);
    void ShowForm(QLineEdit* edit, const QString& text, bool anew);
    void ShowMakro(const TDatixMakro& makro);

    QLineEdit* DataEdit(int32_t source) const;
    void DataEditEnter(int32_t source);
    void DataEditExit();
    void MsgClick(QObject* sender);
    void MakroTypeComboClick(QComboBox* combo);
    void OKButtonClick();

    const LanguageDocument* Lng() const { return lngSoubor; }

    TDatixMsgShadow shadow_;
    bool NowUpdate = false;     // the view is setting controls: their signals are no edits
    // The two data edits: what is typed there reaches the template only through these.
    TTypedFields fields_{*this, kTxMsgTimerMs};
    bool shown_ = false;
    std::vector<ComboListItem> variableItems_;
    std::vector<ComboListItem> typeItems_;
    int32_t listsType_ = -1;  // the type the width and precision lists were built for
    std::vector<ComboListItem> widthItems_;
    std::vector<ComboListItem> precisionItems_;
    QStackedWidget* makroStack_ = nullptr;
    QWidget* hintPanel_ = nullptr;
    QWidget* rxIndexPanel_ = nullptr;
};
