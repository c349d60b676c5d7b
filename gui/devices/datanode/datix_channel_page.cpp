/*
 * Shows and edits the serial settings held in block 0 of the setup form's state. The block is the
 * single source: a choice in a list goes through DataCfgXChange into the block, Changed sets the
 * form's change flag, and ShowDataConfig redraws the whole page from the block. filling_ is set
 * while lists are filled, because their currentIndexChanged signals would otherwise be taken for
 * the user's choices. The two check-sum values are typed, so they arrive through the form's
 * typed-field binding and TakeCrcText instead.
 */
#include "gui/devices/datanode/datix_channel_page.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/model/element.h"
#include "core/model/escaped_texts.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "gui/common/typed_fields.h"
#include "gui/devices/datanode/datix_setup_form.h"

namespace {

constexpr int kMaxEscapedChar = 254;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Replaces the items when their texts differ (the selection is set by the caller).
void PutItems(QComboBox* combo, const std::vector<ComboListItem>& items) {
    // Texts and item data both have to match, since a list with equal texts but other data would
    // write wrong values into the block.
    bool same = combo->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemText(i).toStdString() == items[static_cast<size_t>(i)].text &&
               ComboItemData(combo, i) == items[static_cast<size_t>(i)].data;
    if (same) return;
    // clear() and the first addItem() move the current index and emit currentIndexChanged, so
    // callers hold filling_ while this runs.
    combo->clear();
    for (const ComboListItem& item : items) combo->addItem(Q(item.text), item.data);
}

// A value the list lacks leaves the combo without a selection instead of showing the previous
// entry as if it were set. DataCfgXChange ignores the index -1 that results.
void Select(QComboBox* combo, int value) {
    if (ComboSelectData(combo, value) < 0) combo->setCurrentIndex(-1);
}

// Looks up each text under prefix + key and keeps the given order. With kKeys, {"StopBit10", 0}
// becomes the text of DATIX/ObjData/Config/StopBit10 with item data 0.
std::vector<ComboListItem> Keyed(const LanguageDocument* lng, const char* prefix,
                                 std::initializer_list<std::pair<const char*, int>> items) {
    std::vector<ComboListItem> list;
    for (const auto& [key, value] : items) list.push_back({LngText(lng, std::string(prefix) + key), value});
    return list;
}

constexpr char kKeys[] = "DATIX/ObjData/Config/";

}  // namespace

TDatixChannelPage::TDatixChannelPage(TDatixSetupForm& form) : QWidget(nullptr), form_(form) {
    // The default viewer is an input box used just for copying: its result is dropped, so editing
    // the bytes there changes nothing.
    ShowRawText = [this](const QString& text) {
        QInputDialog::getText(this, QString(), QString(), QLineEdit::Normal, text);
    };
    // FillTexts finds the labels by their place in the grids, so the controls have to exist first.
    BuildControls();
    FillTexts();
}

// Returns a reference into the form's state. A write through it takes effect at once but sets no
// flag, so the caller has to set ChangeObjDATA, mostly by way of Changed().
TDatixObjCfg& TDatixChannelPage::Block() { return form_.State.NastaveniDATA[0]; }

// FillTexts already calls this from the constructor, so the form needs its Prvek before the page
// is created.
const LanguageDocument* TDatixChannelPage::Lng() const { return form_.Prvek->lngSoubor; }

// Makes a combo tied to one setting of the block. lists_ remembers which setting it edits, so that
// one handler serves the lists made here. ProtocolCombo is made without it, because it applies a
// whole preset and has its own handler.
QComboBox* TDatixChannelPage::NewList(QWidget* parent, TDatixChannelList list) {
    auto* combo = new QComboBox(parent);
    combo->setMaxVisibleItems(16);
    lists_[combo] = list;
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { DataCfgXChange(combo); });
    return combo;
}

void TDatixChannelPage::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    DataGroup = new QGroupBox(this);
    auto* data = new QVBoxLayout(DataGroup);
    root->addWidget(DataGroup);

    auto* protocol = new QHBoxLayout();
    ProtocolCombo = new QComboBox(DataGroup);
    UnlockButton = new QPushButton(DataGroup);
    protocol->addWidget(ProtocolCombo, 1);
    protocol->addWidget(UnlockButton);
    data->addLayout(protocol);

    auto* groups = new QGridLayout();
    data->addLayout(groups);
    // Appends a label and its control below the rows already there. The label must sit in column
    // 0, where FillTexts looks for it.
    const auto row = [](QGridLayout* grid, QLabel* label, QWidget* control) {
        const int r = grid->rowCount();
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r, 1);
        // The label names its field where a message is about it.
        label->setBuddy(control);
    };

    WordGroup = new QGroupBox(DataGroup);
    auto* word = new QGridLayout(WordGroup);
    BaudCombo = NewList(WordGroup, TDatixChannelList::Baud);
    BitsCombo = NewList(WordGroup, TDatixChannelList::DataBits);
    ParityCombo = NewList(WordGroup, TDatixChannelList::Parity);
    StopBitCombo = NewList(WordGroup, TDatixChannelList::StopBits);
    HandShakeCombo = NewList(WordGroup, TDatixChannelList::HandShake);
    BitReverseCombo = NewList(WordGroup, TDatixChannelList::BitOrder);
    ParityLabel = new QLabel(WordGroup);
    HandShakeLabel = new QLabel(WordGroup);
    // The labels created in place are not kept in members; FillTexts reaches them through the
    // grid. ParityLabel and HandShakeLabel are kept because ShowWordSetup changes them with the
    // configuration.
    for (auto [label, combo] : std::initializer_list<std::pair<QLabel*, QComboBox*>>{
             {new QLabel(WordGroup), BaudCombo}, {new QLabel(WordGroup), BitsCombo}, {ParityLabel, ParityCombo},
             {new QLabel(WordGroup), StopBitCombo}, {HandShakeLabel, HandShakeCombo},
             {new QLabel(WordGroup), BitReverseCombo}})
        row(word, label, combo);
    word->setColumnStretch(1, 1);
    // An empty row behind the last one takes the spare height and keeps the controls together at
    // the top.
    word->setRowStretch(word->rowCount(), 1);
    groups->addWidget(WordGroup, 0, 0);

    FrameGroup = new QGroupBox(DataGroup);
    auto* frame = new QGridLayout(FrameGroup);
    EndianCombo = NewList(FrameGroup, TDatixChannelList::ByteOrder);
    StartDelimCombo = NewList(FrameGroup, TDatixChannelList::StartDelim);
    StartCharCombo = NewList(FrameGroup, TDatixChannelList::StartChar);
    EndDelimCombo = NewList(FrameGroup, TDatixChannelList::EndDelim);
    EndCharCombo = NewList(FrameGroup, TDatixChannelList::EndChar);
    IdleCombo = NewList(FrameGroup, TDatixChannelList::Idle);
    TxIdleCombo = NewList(FrameGroup, TDatixChannelList::TxBreak);
    row(frame, new QLabel(FrameGroup), EndianCombo);
    row(frame, new QLabel(FrameGroup), StartDelimCombo);
    // The character lists have no label in their row, so their description is a tool tip. They
    // belong to the delimiter list right above.
    frame->addWidget(StartCharCombo, frame->rowCount(), 1);
    row(frame, new QLabel(FrameGroup), EndDelimCombo);
    frame->addWidget(EndCharCombo, frame->rowCount(), 1);
    row(frame, new QLabel(FrameGroup), IdleCombo);
    row(frame, new QLabel(FrameGroup), TxIdleCombo);
    frame->setColumnStretch(1, 1);
    frame->setRowStretch(frame->rowCount(), 1);
    // The frame group spans both rows, beside the word group in row 0 and the check-sum group in
    // row 1.
    groups->addWidget(FrameGroup, 0, 1, 2, 1);

    CrcGroup = new QGroupBox(DataGroup);
    auto* crc = new QGridLayout(CrcGroup);
    CrcTypeCombo = NewList(CrcGroup, TDatixChannelList::CrcType);
    CrcBitsCombo = NewList(CrcGroup, TDatixChannelList::CrcBits);
    CrcFormCombo = NewList(CrcGroup, TDatixChannelList::CrcForm);
    CrcInitEdit = new QLineEdit(CrcGroup);
    CrcInitEdit->setObjectName("CrcInitEdit");
    CrcPolyEdit = new QLineEdit(CrcGroup);
    CrcPolyEdit->setObjectName("CrcPolyEdit");
    row(crc, new QLabel(CrcGroup), CrcTypeCombo);
    row(crc, new QLabel(CrcGroup), CrcBitsCombo);
    row(crc, new QLabel(CrcGroup), CrcFormCombo);
    row(crc, new QLabel(CrcGroup), CrcInitEdit);
    row(crc, new QLabel(CrcGroup), CrcPolyEdit);
    crc->setColumnStretch(1, 1);
    groups->addWidget(CrcGroup, 1, 0);

    RawLabel = new QLabel(DataGroup);
    RawLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    RawLabel->setWordWrap(true);
    // QLabel has no signal for a double click, so eventFilter picks it up.
    RawLabel->installEventFilter(this);
    data->addWidget(RawLabel);
    root->addStretch(1);

    // The check-sum values go through the dialog's typed-field binding; its typing pause is the
    // check-sum timer.
    form_.Fields.SetPause(kCrcTimerMs);
    CrcTimer = form_.Fields.PauseTimer();
    for (QLineEdit* edit : {CrcInitEdit, CrcPolyEdit}) {
        const bool polynom = edit == CrcPolyEdit;
        // The flag is captured by value, so both edits share TakeCrcText and each still reaches
        // its own value.
        form_.Fields.Bind(*edit, [this, polynom](const std::string& text) { return TakeCrcText(polynom, text); });
        // Enter or leaving the edit takes the text at once, without waiting for the typing pause
        // to run out.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { form_.Fields.Take(*edit); });
    }
    connect(UnlockButton, &QPushButton::clicked, this, [this] { UnlockClick(); });
    connect(ProtocolCombo, &QComboBox::currentIndexChanged, this, [this] { DataCfgTypeComboChange(); });
}

// Sets the texts and lists that do not depend on the block. The protocol, parity, handshake and
// time lists get their items from the Show methods, because those follow the current
// configuration.
void TDatixChannelPage::FillTexts() {
    const LanguageDocument* lng = Lng();
    const auto text = [lng](const std::string& key) { return Q(LngText(lng, kKeys + key)); };
    // Sets the text in column 0 of the row that holds the control. This relies on the control's
    // parent being the group box whose layout is the grid; a control not found there is passed
    // over silently.
    const auto caption = [](QWidget* control, const QString& value) {
        // The label in front of a control in its grid row.
        auto* grid = qobject_cast<QGridLayout*>(control->parentWidget()->layout());
        const int index = grid ? grid->indexOf(control) : -1;
        if (index < 0) return;
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(index, &r, &c, &rs, &cs);
        if (QLayoutItem* item = grid->itemAtPosition(r, 0))
            if (auto* label = qobject_cast<QLabel*>(item->widget())) label->setText(value);
    };
    DataGroup->setTitle(text("Title"));
    ProtocolCombo->setToolTip(text("Protocol"));
    UnlockButton->setText(text("ProtocolUnlock"));
    WordGroup->setTitle(text("HWSetup"));
    caption(BaudCombo, text("BaudRate"));
    caption(BitsCombo, text("BitsCount"));
    caption(ParityCombo, text("Parity"));
    caption(StopBitCombo, text("StopBit"));
    caption(BitReverseCombo, text("BitReverse"));
    FrameGroup->setTitle(text("FrameSetup"));
    caption(EndianCombo, text("Endian"));
    caption(StartDelimCombo, text("StartDelim"));
    caption(EndDelimCombo, text("EndDelim"));
    caption(IdleCombo, text("IdleTime"));
    caption(TxIdleCombo, text("TxIdleTime"));
    StartCharCombo->setToolTip(text("StartCharHint"));
    EndCharCombo->setToolTip(text("EndCharHint"));
    CrcGroup->setTitle(text("CRCSetup"));
    caption(CrcTypeCombo, text("CRCType"));
    caption(CrcBitsCombo, text("CRCBits"));
    caption(CrcFormCombo, text("CRCForm"));
    caption(CrcInitEdit, text("CRCInitVal"));
    caption(CrcPolyEdit, text("CRCPolynom"));

    // Filling an empty combo selects its first entry and emits the signal; without the guard
    // DataCfgXChange would write that entry into the block.
    filling_ = true;
    const std::string unit = LngTextDef(lng, "DATIX/ObjData/Config/BaudRateUnit", "");
    std::vector<ComboListItem> bauds;
    // The item data is the index into kDatixBaudRates, not the rate itself, because BaudIndex() is
    // what selects the entry later.
    for (int i = 0; i < kDatixBaudChoices; ++i)
        bauds.push_back({DatixBaudText(kDatixBaudRates[static_cast<size_t>(i)], unit), i});
    PutItems(BaudCombo, bauds);
    const std::string parity = LngText(lng, "DATIX/ObjData/Config/Parity");
    // The data values are the codes that cfg.WordFormat() returns, so they need not rise with the
    // list position.
    PutItems(BitsCombo, {{"8", 0}, {"8 + " + parity, 6}, {"7 + " + parity, 2}});
    // The entries are listed in the order 05, 10, 15, 20 while their data is 1, 0, 3, 2. Code has
    // to go by the item data here, as the list position is a different number.
    PutItems(StopBitCombo,
             Keyed(lng, kKeys, {{"StopBit05", 1}, {"StopBit10", 0}, {"StopBit15", 3}, {"StopBit20", 2}}));
    PutItems(BitReverseCombo, Keyed(lng, kKeys, {{"BitReverseNone", 0}, {"BitReverseUse", 1}}));
    PutItems(EndianCombo, Keyed(lng, kKeys, {{"EndianBig", 0}, {"EndianLittle", 1}}));
    PutItems(StartDelimCombo,
             Keyed(lng, kKeys, {{"StartDelim0", 0}, {"StartDelim1", 1}, {"StartDelim2", 2}, {"StartDelim3", 3}}));
    PutItems(EndDelimCombo,
             Keyed(lng, kKeys, {{"EndDelim0", 0}, {"EndDelim1", 1}, {"EndDelim2", 2}, {"EndDelim3", 3}}));
    std::vector<ComboListItem> chars;
    for (int n = 0; n < kCharItems; ++n) {
        // The count constructor makes a string of one byte even for n = 0, where a C string would
        // come out empty.
        const std::string byte(1, static_cast<char>(n));
        chars.push_back({std::to_string(n) + " - " + DatixAnsiToText(EscapeAnsiText(byte, kMaxEscapedChar)), n});
    }
    PutItems(StartCharCombo, chars);
    PutItems(EndCharCombo, chars);
    // Stand in until the first ShowTimes, which knows the baud rate and puts real times in their
    // place. For n = 10 the text is "0x0A (10)".
    std::vector<ComboListItem> placeholders;
    for (int n = 0; n < 16; ++n)
        placeholders.push_back({"0x" + QString::number(n, 16).rightJustified(2, '0').toUpper().toStdString() + " (" +
                                    std::to_string(n) + ")",
                                n});
    PutItems(IdleCombo, placeholders);
    PutItems(TxIdleCombo, placeholders);
    PutItems(CrcTypeCombo, Keyed(lng, kKeys,
                                 {{"CRCTypeNone", 0}, {"CRCTypeSum", 1}, {"CRCTypeSumXor", 2}, {"CRCTypeCRC", 3},
                                  {"CRCTypeCRCXor", 4}, {"CRCTypeCRCSwap", 5}}));
    PutItems(CrcBitsCombo, Keyed(lng, kKeys, {{"CRCBits8", 0}, {"CRCBits16", 1}}));
    PutItems(CrcFormCombo, Keyed(lng, kKeys, {{"CRCFormBin", 0}, {"CRCFormHex", 1}}));
    filling_ = false;
}

// Redraws the page from block 0. The guard at the top makes a nested call return at once, and the
// same flag keeps the combos' signals from writing back what is being shown.
void TDatixChannelPage::ShowDataConfig() {
    if (filling_) return;
    filling_ = true;
    form_.RefreshPage(TDatixSetupForm::PageRole::Advanced);
    const TDatixObjCfg& cfg = Block();
    QStringList raw;
    // Each byte becomes two hex digits, so 10 and 255 read "0A FF". The limit keeps the loop
    // inside the block when Length is larger than kMaxBytes.
    for (int i = 0; i < std::min(cfg.Length, TDatixObjCfg::kMaxBytes); ++i)
        raw << QString::number(cfg.Byte(i), 16).rightJustified(2, '0').toUpper();
    RawLabel->setText(raw.join(' '));
    RawLabel->setVisible(form_.Advanced());
    ShowProtocol(cfg);
    ShowWordSetup(cfg);
    ShowFrameSetup(cfg);
    ShowTimes(cfg);
    ShowCrc(cfg);
    filling_ = false;
}

void TDatixChannelPage::ShowProtocol(const TDatixObjCfg& cfg) {
    const TDatixProtocolList list = DatixProtocolItems(cfg.Protocol(), Lng());
    PutItems(ProtocolCombo, list.items);
    // list.selected is a position in the list and not item data, unlike the values given to
    // Select().
    ProtocolCombo->setCurrentIndex(list.selected);
    const bool locked = cfg.Locked();
    UnlockButton->setVisible(locked);
    // A locked block can be viewed but not edited. The protocol list and the unlock button lie
    // outside these groups and stay usable.
    for (QGroupBox* group : {WordGroup, FrameGroup, CrcGroup}) group->setEnabled(!locked);
}

void TDatixChannelPage::ShowWordSetup(const TDatixObjCfg& cfg) {
    const LanguageDocument* lng = Lng();
    Select(BaudCombo, cfg.BaudIndex());
    Select(BitsCombo, cfg.WordFormat());
    // Which entries are offered depends on the word format. "None" is listed just while parity is
    // off, and the combo is disabled then, so parity is switched through BitsCombo and this list
    // merely picks even or odd.
    std::vector<ComboListItem> parity =
        Keyed(lng, kKeys, {{"ParityEven", 2}, {"ParityOdd", 3}});
    if (!cfg.ParityOn()) parity.push_back({LngText(lng, "DATIX/ObjData/Config/ParityNone"), 0});
    PutItems(ParityCombo, parity);
    // With parity on and odd this selects 3, with parity on and even 2, and with parity off the
    // entry 0 that was added above.
    Select(ParityCombo, cfg.ParityOn() ? (cfg.ParityOdd() ? 3 : 2) : 0);
    ParityCombo->setEnabled(cfg.ParityOn());
    ParityLabel->setEnabled(cfg.ParityOn());
    Select(StopBitCombo, cfg.StopBits());

    const int mode = cfg.DriverEnableMode() ? 1 : 0;
    // The same two bits of meaning share one combo: driver-enable times in one mode, handshake
    // lines in the other. Its items and label are replaced only when the mode switches;
    // handShakeMode_ starts at -1, so the first call fills the list.
    if (mode != handShakeMode_) {
        handShakeMode_ = mode;
        if (mode == 1) {
            HandShakeLabel->setText(Q(LngText(lng, "DATIX/ObjData/Config/LongDE")));
            HandShakeCombo->setToolTip(Q(LngText(lng, "DATIX/ObjData/Config/LongDEHint")));
            PutItems(HandShakeCombo,
                     Keyed(lng, kKeys, {{"LongDE0", 0}, {"LongDE1", 1}, {"LongDE2", 2}, {"LongDE3", 3}}));
        } else {
            HandShakeLabel->setText(Q(LngText(lng, "DATIX/ObjData/Config/HandShake")));
            HandShakeCombo->setToolTip(QString());
            PutItems(HandShakeCombo, Keyed(lng, kKeys,
                                           {{"HandShakeNone", 0}, {"HandShakeRTS", 1}, {"HandShakeCTS", 2},
                                            {"HandShakeCTSRTS", 3}}));
        }
    }
    // Both sets of items use the data values 0 to 3, so one selection call serves either mode.
    Select(HandShakeCombo, cfg.HandShake());
    Select(BitReverseCombo, cfg.BitReverse() ? 1 : 0);
}

void TDatixChannelPage::ShowFrameSetup(const TDatixObjCfg& cfg) {
    const bool fw0112 = form_.State.IsFw0112;
    // Without IsFw0112 the byte order shows as big endian and cannot be changed, whatever the
    // block holds.
    Select(EndianCombo, fw0112 && cfg.LittleEndian() ? 1 : 0);
    EndianCombo->setEnabled(fw0112);
    Select(StartDelimCombo, cfg.StartDelim());
    Select(StartCharCombo, cfg.StartChar());
    // Either delimiter can use either character: code 2 stands for the start character and code 3
    // for the end character. With StartDelim 1 and EndDelim 2 just the start character can be
    // edited.
    StartCharCombo->setEnabled(cfg.StartDelim() == 2 || cfg.EndDelim() == 2);
    Select(EndDelimCombo, cfg.EndDelim());
    Select(EndCharCombo, cfg.EndChar());
    EndCharCombo->setEnabled(cfg.StartDelim() == 3 || cfg.EndDelim() == 3);
}

void TDatixChannelPage::ShowTimes(const TDatixObjCfg& cfg) {
    const char separator = Ctx().decimalSeparator;
    // BaudIndex() is used as a direct index, so it has to stay within kDatixBaudRates.
    const int32_t baud = kDatixBaudRates[static_cast<size_t>(cfg.BaudIndex())];
    // The texts of the idle list are computed for a baud rate, so they are rebuilt when it
    // changes; a new idle selection alone leaves them valid.
    if (baud != idleBaud_) {
        idleBaud_ = baud;
        std::vector<ComboListItem> items;
        for (int i = 0; i < static_cast<int>(kDatixIdleTimes.size()); ++i)
            items.push_back({DatixIdleItemText(i, baud, separator), i});
        PutItems(IdleCombo, items);
    }
    Select(IdleCombo, cfg.IdleIndex());
    // Has to be set before the loop below, which computes the break texts from it.
    ActIdleTime = DatixIdleTimeUs(cfg.IdleIndex(), baud);
    std::vector<ComboListItem> breaks;
    for (int i = 0; i < static_cast<int>(kDatixTxBreaks.size()); ++i)
        breaks.push_back({DatixTxBreakItemText(i, ActIdleTime, separator), i});
    // Built on each call, because the texts change with the idle selection even at the same baud
    // rate. PutItems leaves the combo alone when nothing differs.
    PutItems(TxIdleCombo, breaks);
    Select(TxIdleCombo, cfg.TxBreakIndex());
}

// The lists are selected directly, while the typed values go through Fields.Show, which can hold
// back the new text.
void TDatixChannelPage::ShowCrc(const TDatixObjCfg& cfg) {
    Select(CrcTypeCombo, cfg.CrcType());
    Select(CrcBitsCombo, cfg.Crc16() ? 1 : 0);
    Select(CrcFormCombo, cfg.CrcHex() ? 1 : 0);
    // A value still being typed stays as typed, one that cannot be read too, to be mended.
    for (QLineEdit* edit : {CrcInitEdit, CrcPolyEdit}) form_.Fields.Show(*edit, Q(DatixCrcText(cfg, edit == CrcPolyEdit)));
}

// Redraws everything and not just the control used, because one setting affects others: a word
// format with parity enables the parity list, and a new baud rate changes the time texts.
void TDatixChannelPage::Changed() {
    form_.State.ChangeObjDATA = true;
    ShowDataConfig();
}

// Common handler of the lists from NewList. lists_ tells which setting the combo stands for, and
// the item data, not the position, is the value handed to the block.
void TDatixChannelPage::DataCfgXChange(QComboBox* list) {
    if (filling_ || list->currentIndex() < 0) return;
    const auto it = lists_.find(list);
    if (it == lists_.end()) return;
    DatixChannelListChange(Block(), it->second, ComboItemData(list, list->currentIndex()), form_.State.IsFw0112);
    Changed();
}

// Changes the block itself, so it counts as a change to be written. The redraw then hides the
// button and enables the groups.
void TDatixChannelPage::UnlockClick() {
    Block().Unlock();
    Changed();
}

void TDatixChannelPage::DataCfgTypeComboChange() {
    if (filling_ || ProtocolCombo->currentIndex() < 0) return;
    // The flag is set just when DatixApplyProtocol reports a change. The redraw follows either
    // way, so the combo shows again what the block really holds.
    if (DatixApplyProtocol(Block(), ComboItemData(ProtocolCombo, ProtocolCombo->currentIndex())))
        form_.State.ChangeObjDATA = true;
    ShowDataConfig();
}

// Takes the texts waiting in the whole binding, not just the two check-sum edits.
void TDatixChannelPage::DataCfgTimerTimer() { form_.Fields.TakeAll(); }

// Compares the value's text before and after applying, so the change flag depends on what the
// block holds and not on what was typed. Another spelling of the same value causes a redraw, which
// brings back the usual form, but sets no flag.
TTypedOutcome TDatixChannelPage::TakeCrcText(bool polynom, const std::string& text) {
    const std::string before = DatixCrcText(Block(), polynom);
    const TTypedOutcome outcome = DatixApplyCrcText(Block(), polynom, text);
    // A text that is no number changes nothing: it stays in its marked edit until it is mended.
    // A value taken as it was (the nearest of one beyond the range, say) is no change to write.
    if (outcome.Read() && DatixCrcText(Block(), polynom) != before) Changed();
    else if (outcome.Read()) ShowDataConfig();
    // The binding gets the outcome as it is, so a text that did not read is still reported as such
    // after the block was left alone.
    return outcome;
}

bool TDatixChannelPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == RawLabel && ShowRawText) {
        ShowRawText(RawLabel->text());
        // Consumes the double click, which the selectable label would otherwise use to select a
        // word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
