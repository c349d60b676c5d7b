/*
 * Edits one driver command as hex text and hands it to an attached engine, either as the developer
 * command or as a cache write. A change of the hex edit, typed or from a preset, goes through
 * dbgCmdHEXEditChange, and both send buttons check the text again before they act. A separate
 * chain of combos only lists codes: the type fills dbgCMD1Combo, that fills dbgCMD2Combo, and that
 * fills dbgCmd7Combo and dbgCmd4Combo. Each handler in the chain empties what lies below it, with
 * refilling_ holding back the signals this causes.
 */
#include "gui/devices/dali/dali_driver_cmd_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <string>

#include "core/devices/dali/dali_search.h"
#include "core/model/language.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The engine's developer command is edited as parameter 20.
constexpr int32_t kDbgCmdHexParam = 20;
// The prepared macro the address-cache write runs in.
constexpr int32_t kStateWriteRCache = 0x70201;
constexpr int kHexChars = 24;
constexpr const char* kBadHexStyle = "QLineEdit { background-color: #FFC8C8; }";

}  // namespace

TDaliDriverCmdPage::TDaliDriverCmdPage(QWidget* parent) : QWidget(parent) {
    setObjectName("DaliDriverCmdPage");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Takes the member pointer by reference so that the new combo is stored in the field itself.
    const auto combo = [this](QComboBox*& c, const char* name) {
        c = new QComboBox(this);
        c->setObjectName(name);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    };

    auto* hexRow = new QHBoxLayout;
    dbgCmdHEXEdit = new QLineEdit(this);
    dbgCmdHEXEdit->setObjectName("dbgCmdHEXEdit");
    dbgCmdHEXEdit->setMaxLength(kHexChars);
    // Room for 26 wide letters, two more than the 24 allowed, so that a full command fits beside
    // the frame and margins.
    dbgCmdHEXEdit->setMinimumWidth(dbgCmdHEXEdit->fontMetrics().horizontalAdvance(QString(kHexChars + 2, 'D')));
    connect(dbgCmdHEXEdit, &QLineEdit::textChanged, this, &TDaliDriverCmdPage::dbgCmdHEXEditChange);
    hexRow->addWidget(dbgCmdHEXEdit, 1);
    dbgCmdButton = new QPushButton(this);
    dbgCmdButton->setObjectName("dbgCmdButton");
    dbgCmdButton->setAutoDefault(false);
    connect(dbgCmdButton, &QPushButton::clicked, this, &TDaliDriverCmdPage::dbgCmdButtonClick);
    hexRow->addWidget(dbgCmdButton);
    dbgWrRCacheBtn = new QPushButton("WrRCacheFWD", this);
    dbgWrRCacheBtn->setObjectName("dbgWrRCacheBtn");
    dbgWrRCacheBtn->setAutoDefault(false);
    connect(dbgWrRCacheBtn, &QPushButton::clicked, this, &TDaliDriverCmdPage::dbgWrRCacheBtnClick);
    hexRow->addWidget(dbgWrRCacheBtn);
    column->addLayout(hexRow);

    combo(dbgCmdHEXPresetCombo, "dbgCmdHEXPresetCombo");
    for (const std::string& preset : DbgCmdHexPresets()) dbgCmdHEXPresetCombo->addItem(Q(preset));
    // Adding the first item can select it; -1 takes that back so that the placeholder text shows.
    dbgCmdHEXPresetCombo->setCurrentIndex(-1);
    connect(dbgCmdHEXPresetCombo, &QComboBox::activated, this, &TDaliDriverCmdPage::dbgCmdHEXPresetComboChange);
    column->addWidget(dbgCmdHEXPresetCombo);

    // The listings: the command type and the record kind, then the record and its frames.
    auto* types = new QHBoxLayout;
    combo(dbgCmdTypeCombo, "dbgCmdTypeCombo");
    for (const std::string& type : DbgCmdTypeItems()) dbgCmdTypeCombo->addItem(Q(type));
    dbgCmdTypeCombo->setCurrentIndex(-1);
    // The connection must follow the fill: the handler empties dbgCMD1Combo and the combos below
    // it, which are still null at this point.
    connect(dbgCmdTypeCombo, &QComboBox::currentIndexChanged, this, &TDaliDriverCmdPage::dbgCmdTypeComboChange);
    combo(dbgCMD1Combo, "dbgCMD1Combo");
    connect(dbgCMD1Combo, &QComboBox::currentIndexChanged, this, &TDaliDriverCmdPage::dbgCMD1ComboChange);
    types->addWidget(dbgCmdTypeCombo);
    types->addWidget(dbgCMD1Combo);
    types->addStretch(1);
    column->addLayout(types);
    auto* records = new QHBoxLayout;
    combo(dbgCMD2Combo, "dbgCMD2Combo");
    connect(dbgCMD2Combo, &QComboBox::currentIndexChanged, this, &TDaliDriverCmdPage::dbgCMD2ComboChange);
    combo(dbgCmd7Combo, "dbgCmd7Combo");
    combo(dbgCmd4Combo, "dbgCmd4Combo");
    for (QComboBox* c : {dbgCMD2Combo, dbgCmd7Combo, dbgCmd4Combo}) records->addWidget(c);
    records->addStretch(1);
    column->addLayout(records);
    column->addStretch(1);
    Empty({dbgCMD1Combo, dbgCMD2Combo, dbgCmd4Combo, dbgCmd7Combo});
    Attach(nullptr);
}

void TDaliDriverCmdPage::SetTexts(const LanguageDocument* lng) {
    // Kept for MarkHex, which looks up the error hint after this call has returned.
    lng_ = lng;
    dbgCmdHEXEdit->setPlaceholderText(Q(LngText(lng, "DALIConfig/DbgCmdHex")));
    for (QComboBox* c : {dbgCMD1Combo, dbgCMD2Combo, dbgCmd4Combo, dbgCmd7Combo})
        c->setToolTip(Q(LngText(lng, "DALIConfig/DbgCmdListing")));
    dbgCmdButton->setText(Q(LngText(lng, "DALIConfig/RcmSend")));
    dbgCmdHEXPresetCombo->setPlaceholderText(Q(LngText(lng, "DALIConfig/DbgCmdPreset")));
    dbgCmdTypeCombo->setPlaceholderText(Q(LngText(lng, "DALIConfig/DbgCmdType")));
}

void TDaliDriverCmdPage::Attach(TDALISEARCH* engine) {
    engine_ = engine;
    // Typing and presets work without an engine; only the two sending buttons depend on it.
    const bool canSend = engine_ && engine_->DaliACObject;
    dbgCmdButton->setEnabled(canSend);
    dbgWrRCacheBtn->setEnabled(canSend);
}

// Appends, so the combo must have been emptied first. With no items it stays disabled and has no
// selection.
void TDaliDriverCmdPage::Fill(QComboBox* combo, const std::vector<TDaliComboItem>& items, int selected) {
    for (const TDaliComboItem& item : items) combo->addItem(Q(item.text), item.data);
    combo->setEnabled(combo->count() > 0);
    combo->setCurrentIndex(selected);
}

void TDaliDriverCmdPage::Empty(std::initializer_list<QComboBox*> combos) {
    for (QComboBox* c : combos) {
        c->clear();
        c->setEnabled(false);
    }
}

// Clearing dbgCMD1Combo, adding its first item and selecting the default can each change its
// index, and each change would start a refill further down. refilling_ suppresses those, and the
// direct call at the end does the work once, with the final selection.
void TDaliDriverCmdPage::dbgCmdTypeComboChange() {
    if (refilling_) return;
    refilling_ = true;
    Empty({dbgCMD1Combo, dbgCMD2Combo, dbgCmd4Combo, dbgCmd7Combo});
    if (dbgCmdTypeCombo->currentIndex() == kDbgCmdTypeWrRCache) Fill(dbgCMD1Combo, DbgCmd1Items(), kDbgCmd1Default);
    refilling_ = false;
    // Must come after refilling_ is cleared, or the next handler would return at once.
    dbgCMD1ComboChange();
}

void TDaliDriverCmdPage::dbgCMD1ComboChange() {
    if (refilling_) return;
    refilling_ = true;
    Empty({dbgCMD2Combo, dbgCmd4Combo, dbgCmd7Combo});
    // An empty combo has index -1 and no data, so the index is tested before the data is read.
    if (dbgCMD1Combo->currentIndex() >= 0 && DbgCmd1ListsRecords(dbgCMD1Combo->currentData().toUInt())) {
        const std::vector<TDaliComboItem> records = DbgCmd2Items();
        Fill(dbgCMD2Combo, records, static_cast<int>(kDbgCmd2Default));
    }
    refilling_ = false;
    dbgCMD2ComboChange();
}

void TDaliDriverCmdPage::dbgCMD2ComboChange() {
    if (refilling_) return;
    refilling_ = true;
    Empty({dbgCmd4Combo, dbgCmd7Combo});
    if (dbgCMD2Combo->currentIndex() >= 0) {
        // Codes from kDbgCmd2FirstMakro upward get the makro variant of dbgCmd7Combo and a filled
        // dbgCmd4Combo; for lower codes dbgCmd4Combo stays empty and disabled.
        const bool makro = dbgCMD2Combo->currentData().toUInt() >= kDbgCmd2FirstMakro;
        Fill(dbgCmd7Combo, DbgCmd7Items(makro), 0);
        if (makro) Fill(dbgCmd4Combo, DbgCmd4Items(), kDbgCmd4Default);
    }
    refilling_ = false;
}

void TDaliDriverCmdPage::dbgCmdHEXPresetComboChange(int index) {
    if (index < 0) return;
    // A changed text raises textChanged, so dbgCmdHEXEditChange passes the command to the engine
    // and no call is needed here.
    dbgCmdHEXEdit->setText(Q(DbgPresetHex(dbgCmdHEXPresetCombo->itemText(index).toStdString())));
    // Back to the placeholder, so the combo does not go on naming a preset after the text has been
    // edited.
    dbgCmdHEXPresetCombo->setCurrentIndex(-1);
}

void TDaliDriverCmdPage::MarkHex(bool bad) {
    // The empty style sheet and tooltip undo an earlier mark.
    dbgCmdHEXEdit->setStyleSheet(bad ? kBadHexStyle : "");
    dbgCmdHEXEdit->setToolTip(bad ? Q(LngText(lng_, "DALIConfig/DbgCmdHexBad")) : QString());
}

bool TDaliDriverCmdPage::CheckHex() {
    const bool ok = DbgCmdHexValid(dbgCmdHEXEdit->text().toStdString());
    MarkHex(!ok);
    return ok;
}

// An invalid text changes nothing here, so a mark left by a failed send stays until the text is
// valid again.
void TDaliDriverCmdPage::dbgCmdHEXEditChange() {
    // A half-typed command is not marked until it is sent; a whole one goes to the engine.
    const std::string text = dbgCmdHEXEdit->text().toStdString();
    if (DbgCmdHexValid(text)) {
        MarkHex(false);
        if (engine_) engine_->dbgCmdEdit(kDbgCmdHexParam, 0, text);
    }
}

void TDaliDriverCmdPage::dbgCmdButtonClick() {
    if (!engine_ || !CheckHex()) return;
    // Repeated although the edit handler already passes on valid text: a command typed before an
    // engine was attached never reached it.
    engine_->dbgCmdEdit(kDbgCmdHexParam, 0, dbgCmdHEXEdit->text().toStdString());
    engine_->dbgProcess(true);
}

void TDaliDriverCmdPage::dbgWrRCacheBtnClick() {
    if (!engine_ || !CheckHex()) return;
    // The text can pass the hex check and still be refused; a result of 0 is treated as bad input,
    // so the edit is marked and no write is started.
    if (engine_->RCFWDCreateByStr(-1, dbgCmdHEXEdit->text().toStdString()) == 0) {
        MarkHex(true);
        return;
    }
    engine_->RCFWDProcess(true);
    engine_->ShowProgress(0, 0, "Writting...", 100);
    engine_->SearchCFG = 0;
    // Set last, once the record has been created and processed and SearchCFG and the progress
    // display are prepared for the new state.
    engine_->SetSearchState(kStateWriteRCache);
}
