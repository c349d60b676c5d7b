/*
 * Edits a lamp-flashing pattern through drop-down lists that write straight into a shared record.
 * FormShow fills the preset list and loads a history entry into record_.Current; after that a
 * choice goes into Current first and Refresh redraws the lists from it, so the record holds the
 * state and the widgets only mirror it. Filling a combo box by code fires the same signal as a
 * user's choice, which is why filling_ brackets such code. The history itself changes only when
 * the user confirms with the button.
 */
#include "gui/devices/dali/dali_flash_cfg_form.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/devices/dali/dali_flash_cfg.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/settings_choice.h"
#include "gui/common/combo_data.h"

namespace {

// FormShow and Refresh hand these numbers to the DaliFlashField functions. Loops run from
// kFieldCount to kFieldFlags, so the numbers must stay without gaps and ParamCombo must know each
// one.
constexpr int kFieldCount = 1;
constexpr int kFieldTime = 2;
constexpr int kFieldLevelA = 3;
constexpr int kFieldLevelB = 4;
constexpr int kFieldFinal = 5;
constexpr int kFieldFlags = 6;
// The field whose list a combo box holds; another value makes the list be filled again.
constexpr const char* kTagProperty = "fillTag";

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

// The width follows the widest item, so lists filled after construction still show their texts
// whole.
QComboBox* MakeCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QLabel* Bracket(QWidget* parent, const char* text) { return new QLabel(QString::fromLatin1(text), parent); }

}  // namespace

// The record is kept by reference and edited at once, without a working copy, so it must outlive
// the form.
TDALIFlashCfgForm::TDALIFlashCfgForm(QWidget* owner, TDaliFlashCfgRec& record) : QDialog(owner), record_(record) {
    setObjectName("DALIFlashCfgForm");
    auto* layout = new QVBoxLayout(this);
    // The dialog keeps to the layout's size hint: it grows or shrinks when Refresh shows or hides
    // the debug controls.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CfgPresetCombo = MakeCombo(this, "CfgPresetCombo");
    layout->addWidget(CfgPresetCombo);

    ParamGroup = new QGroupBox(this);
    ParamGroup->setObjectName("ParamGroup");
    auto* grid = new QGridLayout(ParamGroup);
    RepeatLabel = new QLabel(ParamGroup);
    FinalLabel = new QLabel(ParamGroup);
    CfgCountCombo = MakeCombo(ParamGroup, "CfgCountCombo");
    CfgL0Combo = MakeCombo(ParamGroup, "CfgL0Combo");
    CfgTimer0Combo = MakeCombo(ParamGroup, "CfgTimer0Combo");
    CfgL1Combo = MakeCombo(ParamGroup, "CfgL1Combo");
    CfgTimer1Combo = MakeCombo(ParamGroup, "CfgTimer1Combo");
    CfgTimer1Combo->setEnabled(false);  // both waits take the same time
    CfgL2Combo = MakeCombo(ParamGroup, "CfgL2Combo");
    CfgFlagsCombo = MakeCombo(ParamGroup, "CfgFlagsCombo");
    grid->addWidget(RepeatLabel, 0, 0);
    auto* sequence = new QHBoxLayout;
    sequence->addWidget(CfgCountCombo);
    sequence->addWidget(Bracket(ParamGroup, "["));
    for (QComboBox* c : {CfgL0Combo, CfgTimer0Combo, CfgL1Combo, CfgTimer1Combo}) sequence->addWidget(c);
    sequence->addWidget(Bracket(ParamGroup, "]"));
    sequence->addStretch(1);
    grid->addLayout(sequence, 0, 1);
    grid->addWidget(FinalLabel, 1, 0);
    auto* final = new QHBoxLayout;
    final->addWidget(CfgL2Combo);
    final->addWidget(CfgFlagsCombo);
    final->addStretch(1);
    grid->addLayout(final, 1, 1);
    layout->addWidget(ParamGroup);

    DbgLabel = new QLabel(this);
    DbgLabel->setObjectName("DbgLabel");
    layout->addWidget(DbgLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new QPushButton(this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);

    connect(CfgPresetCombo, &QComboBox::currentIndexChanged, this, &TDALIFlashCfgForm::CfgPresetComboChange);
    // CfgTimer1Combo is left out because Refresh copies it from CfgTimer0Combo. The lambda passes
    // the sender, as one handler serves six lists.
    for (QComboBox* c : {CfgCountCombo, CfgTimer0Combo, CfgL0Combo, CfgL1Combo, CfgL2Combo, CfgFlagsCombo})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { CfgCountComboChange(c); });
    connect(OKButton, &QPushButton::clicked, this, &TDALIFlashCfgForm::OKButtonClick);
    FormShow();
}

// The numbers do not follow the screen order: the time is 2 but stands after the first level, 3.
// Refresh uses the result without a null check.
QComboBox* TDALIFlashCfgForm::ParamCombo(int32_t field) {
    switch (field) {
    case kFieldCount: return CfgCountCombo;
    case kFieldTime: return CfgTimer0Combo;
    case kFieldLevelA: return CfgL0Combo;
    case kFieldLevelB: return CfgL1Combo;
    case kFieldFinal: return CfgL2Combo;
    case kFieldFlags: return CfgFlagsCombo;
    default: return nullptr;
    }
}

void TDALIFlashCfgForm::FormShow() {
    filling_ = true;
    setWindowTitle(Lng("DALIFlashConfig/DFCTitle"));
    ParamGroup->setTitle(Lng("Config/Parameters"));
    RepeatLabel->setText(Lng("DALIFlashConfig/DFCRepeatCmds"));
    FinalLabel->setText(Lng("DALIFlashConfig/DFCFinalCmd"));
    OKButton->setText(Lng("DALIFlashConfig/DFCSet"));
    CfgPresetCombo->clear();
    CfgPresetCombo->addItem(Lng("DALIFlashConfig/DFCRestoreConfig"), 0);
    for (size_t k = 0; k < record_.History.size(); ++k) {
        const TDaliFlashPattern& p = record_.History[k];
        // Empty patterns get no row, so row and entry number may differ. With History[1] empty,
        // History[2] stands in row 2 but carries 3.
        if (p.Word1 == 0 && p.Word2 == 0) continue;
        CfgPresetCombo->addItem(Q(DaliFlashPatternText(p, false)), static_cast<int>(k + 1));
    }
    CfgPresetCombo->setCurrentIndex(0);
    DaliFlashCfgSelectEntry(record_, 1);
    filling_ = false;
    // Refresh sets and clears filling_ itself and does not nest, so it comes after the guarded
    // part.
    Refresh();
}

void TDALIFlashCfgForm::Refresh() {
    filling_ = true;
    const bool debug = DbgFcnOn();
    for (int32_t field = kFieldCount; field <= kFieldFlags; ++field) {
        QComboBox* combo = ParamCombo(field);
        // A property never set reads as 0, which matches no field, so the first call fills each
        // list and later calls keep it.
        if (combo->property(kTagProperty).toInt() != field) {
            combo->clear();
            for (const auto& [value, text] : DaliFlashFieldItems(field, debug)) combo->addItem(Q(text), static_cast<int>(value));
            combo->setProperty(kTagProperty, field);
        }
        const uint32_t value = DaliFlashFieldGet(record_.Current, field);
        ComboSelectOrInsertData(combo, static_cast<int>(value), Q(DaliFlashFieldText(field, value)));
    }
    // Differing counts mean the first fill or a list that has since grown. After the copy both
    // lists have the same rows, so the index can be taken over.
    if (CfgTimer1Combo->count() != CfgTimer0Combo->count()) {
        CfgTimer1Combo->clear();
        for (int i = 0; i < CfgTimer0Combo->count(); ++i)
            CfgTimer1Combo->addItem(CfgTimer0Combo->itemText(i), CfgTimer0Combo->itemData(i));
    }
    CfgTimer1Combo->setCurrentIndex(CfgTimer0Combo->currentIndex());
    CfgFlagsCombo->setVisible(debug);
    DbgLabel->setVisible(debug);
    if (debug) DbgLabel->setText(Q(DaliFlashPatternText(record_.Current, true)));
    filling_ = false;
}

void TDALIFlashCfgForm::CfgPresetComboChange(int index) {
    if (filling_ || index <= 0) return;
    DaliFlashCfgSelectEntry(record_, ComboItemData(CfgPresetCombo, index));
    Refresh();
    // Going back to the heading row lets the user pick the same preset again, since the signal
    // fires only when the index changes.
    filling_ = true;
    CfgPresetCombo->setCurrentIndex(0);
    filling_ = false;
    OKButton->setFocus();
}

void TDALIFlashCfgForm::CfgCountComboChange(QComboBox* combo) {
    if (filling_) return;
    for (int32_t field = kFieldCount; field <= kFieldFlags; ++field) {
        if (ParamCombo(field) != combo) continue;
        const int data = ComboSelectedData(combo);
        // Negative data leaves the pattern alone; Refresh then puts the list back to the stored
        // value.
        if (data >= 0) DaliFlashFieldSet(record_.Current, field, static_cast<uint32_t>(data));
    }
    Refresh();
}

void TDALIFlashCfgForm::OKButtonClick() {
    // The push comes first, so the history is up to date when SettingsChosen runs.
    DaliFlashCfgPush(record_);
    SettingsChosen();
    accept();
}

int ShowDaliFlashCfgDialog(QWidget* owner) {
    TDALIFlashCfgForm form(owner ? owner : QApplication::activeWindow(), Ctx().daliFlashCfg);
    return form.exec();
}
