/*
 * Lets the user compose a DALI frame by hand, send it and read the answer. A change in a list, a
 * value editor or the search address runs RcmDaliCommand in its hints mode, which composes the
 * frame and shows it as tool tips without sending. The send buttons and a double click on a list
 * run the same method with another mode, so the hint and the frame sent come from one composition.
 * After a send, Refresh compares the engine's last reply text with the one noted at that moment
 * until it differs or the wait runs out. Sending needs an engine with a DALI object, handed over
 * through Attach.
 */
#include "gui/devices/dali/dali_raw_cmd_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>
#include <tuple>
#include <vector>

#include "core/devices/dali/dali_raw_cmd.h"
#include "core/devices/dali/dali_raw_cmd_items.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/language.h"
#include "gui/common/spin_box_typing.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kMaxValue = 255;
// The search address has 24 bits, so the hexadecimal box goes up to FFFFFF.
constexpr int kMaxSearchAddr = 0xFFFFFF;
constexpr int kMaxSequence = 31;
// The log drops its oldest lines beyond this number, so a long session does not grow it without
// end.
constexpr int kLogLines = 2000;
// Ticks (200 ms each) the page waits for the reply to its frame.
constexpr int32_t kReplyTicks = 10;
constexpr int kListMinWidth = 230;

// The visible text of an item is itself the input of RcmDaliCompose, so rewording a list entry
// changes what is composed. A list without a current item gives an empty string.
std::string ItemText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item ? item->text().toStdString() : std::string();
}

}  // namespace

TDaliRawCmdPage::TDaliRawCmdPage(QWidget* parent) : QWidget(parent) {
    setObjectName("DaliRawCmdPage");
    auto* row = new QHBoxLayout(this);
    // Fills one list column and stores the new widgets in the page's fields through the
    // references. Row 0 is selected before the signal is connected: rcmDaliOnChange reads the
    // editors, which do not exist yet while the lists are built.
    const auto list = [this, row](QListWidget*& box, QLabel*& label, const char* name, const std::vector<std::string>& items) {
        auto* column = new QVBoxLayout;
        label = new QLabel(this);
        column->addWidget(label);
        box = new QListWidget(this);
        box->setObjectName(name);
        box->setMinimumWidth(kListMinWidth);
        for (const std::string& s : items) box->addItem(Q(s));
        box->setCurrentRow(0);
        connect(box, &QListWidget::currentRowChanged, this, [this, box] { rcmDaliOnChange(box); });
        // A double click takes the same path as the send button, including the check of kept spin
        // values.
        connect(box, &QListWidget::itemDoubleClicked, this, [this] { rcmDaliSendClick(rcmSend); });
        column->addWidget(box, 1);
        row->addLayout(column, 1);
    };
    list(RcmDaliAddressListBox, addressLabel_, "RcmDaliAddressListBox", DaliRawAddressItems());
    list(RcmDaliCmdListBox, commandLabel_, "RcmDaliCmdListBox", DaliRawCommandItems());
    row->addWidget(BuildEditors(), 1);
    // The first hints can be composed only now, because RcmDaliCommand reads the lists as well as
    // the editors.
    RcmDaliCommand(rcmHints);
}

QPushButton* TDaliRawCmdPage::SendButton(const char* name, int32_t tag) {
    auto* b = new QPushButton(rightPanel_);
    b->setObjectName(name);
    // In a dialog, Enter can press an auto-default button, which here would put a frame on the bus
    // while a value is being typed.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, tag] { rcmDaliSendClick(tag); });
    return b;
}

// The editor carries addresses of the page's fields, so the new widgets land directly in them. The
// object names come from the base name: "RcmDaliARC" gives "RcmDaliARCSpinEdit",
// "RcmDaliARCTrackBar" and "RcmDaliARCButton".
QLabel* TDaliRawCmdPage::ValueRow(QFormLayout* form, TValueEditor editor, const char* name, int32_t tag) {
    const QString base(name);
    *editor.spin = new QSpinBox(rightPanel_);
    (*editor.spin)->setObjectName(base + "SpinEdit");
    (*editor.spin)->setRange(0, kMaxValue);
    *editor.track = new QSlider(Qt::Horizontal, rightPanel_);
    (*editor.track)->setObjectName(base + "TrackBar");
    (*editor.track)->setRange(0, kMaxValue);
    // The handlers outlive the editor parameter, so they capture the plain widget pointers.
    QSpinBox* spin = *editor.spin;
    QSlider* track = *editor.track;
    connect(spin, &QSpinBox::valueChanged, this, [this, spin] { rcmDaliOnChange(spin); });
    connect(track, &QSlider::valueChanged, this, [this, track] { rcmDaliOnChange(track); });
    *editor.button = SendButton((base + "Button").toUtf8().constData(), tag);
    auto* row = new QHBoxLayout;
    row->addWidget(spin);
    row->addWidget(track, 1);
    row->addWidget(*editor.button);
    auto* label = new QLabel(rightPanel_);
    form->addRow(label, row);
    return label;
}

QWidget* TDaliRawCmdPage::BuildEditors() {
    // The panel has to exist first, since SendButton and ValueRow use it as the parent of their
    // widgets.
    rightPanel_ = new QWidget(this);
    rightPanel_->setObjectName("RcmDaliRightPanel");
    auto* column = new QVBoxLayout(rightPanel_);
    column->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    arcLabel_ = ValueRow(form, {&RcmDaliARCSpinEdit, &RcmDaliARCTrackBar, &RcmDaliARCButton}, "RcmDaliARC", rcmArc);
    dtrLabel_ = ValueRow(form, {&RcmDaliDTRSpinEdit, &RcmDaliDTRTrackBar, &RcmDaliDTRButton}, "RcmDaliDTR", rcmDtr);

    RcmDaliSearchAddrSpinEdit = new QSpinBox(rightPanel_);
    RcmDaliSearchAddrSpinEdit->setObjectName("RcmDaliSearchAddrSpinEdit");
    RcmDaliSearchAddrSpinEdit->setRange(0, kMaxSearchAddr);
    RcmDaliSearchAddrSpinEdit->setDisplayIntegerBase(16);
    RcmDaliSearchAddrSpinEdit->setPrefix("0x");
    connect(RcmDaliSearchAddrSpinEdit, &QSpinBox::valueChanged, this, [this] { rcmDaliOnChange(RcmDaliSearchAddrSpinEdit); });
    searchLabel_ = new QLabel(rightPanel_);
    // The search address, the send button and the sequence share one row.
    RcmDaliSendButton = SendButton("RcmDaliSendButton", rcmSend);
    RcmDaliSendSpinEdit = new QSpinBox(rightPanel_);
    RcmDaliSendSpinEdit->setObjectName("RcmDaliSendSpinEdit");
    RcmDaliSendSpinEdit->setRange(0, kMaxSequence);
    sequenceLabel_ = new QLabel(rightPanel_);
    auto* send = new QHBoxLayout;
    send->addWidget(RcmDaliSearchAddrSpinEdit);
    send->addStretch(1);
    send->addWidget(RcmDaliSendButton);
    send->addWidget(sequenceLabel_);
    send->addWidget(RcmDaliSendSpinEdit);
    form->addRow(searchLabel_, send);
    column->addLayout(form);

    RcmDaliReplyLabel = new QLabel(rightPanel_);
    RcmDaliReplyLabel->setObjectName("RcmDaliReplyLabel");
    RcmDaliReplyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    RcmDaliReplyLabel->setWordWrap(true);
    column->addWidget(RcmDaliReplyLabel);
    RcmDaliLogMemo = new QPlainTextEdit(rightPanel_);
    RcmDaliLogMemo->setObjectName("RcmDaliLogMemo");
    RcmDaliLogMemo->setReadOnly(true);
    RcmDaliLogMemo->setMaximumBlockCount(kLogLines);
    column->addWidget(RcmDaliLogMemo, 1);
    return rightPanel_;
}

// The language document is kept, not only read: Attach, RcmDaliCommand and Refresh take their
// status texts from it later, so it must outlive its use here.
void TDaliRawCmdPage::SetTexts(const LanguageDocument* lng) {
    lng_ = lng;
    addressLabel_->setText(Q(LngText(lng, "DALIConfig/RcmAddress")));
    commandLabel_->setText(Q(LngText(lng, "DALIConfig/RcmCommand")));
    arcLabel_->setText(Q(LngText(lng, "DALIConfig/RcmArc")));
    dtrLabel_->setText(Q(LngText(lng, "DALIConfig/RcmDtr")));
    searchLabel_->setText(Q(LngText(lng, "DALIConfig/RcmSearchAddr")));
    sequenceLabel_->setText(Q(LngText(lng, "DALIConfig/RcmSequence")));
    RcmDaliARCButton->setText(Q(LngText(lng, "DALIConfig/RcmArcBtn")));
    RcmDaliDTRButton->setText(Q(LngText(lng, "DALIConfig/RcmDtrBtn")));
    RcmDaliSendButton->setText(Q(LngText(lng, "DALIConfig/RcmSend")));
}

void TDaliRawCmdPage::Attach(TDALISEARCH* engine) {
    engine_ = engine;
    // A wait begun with the previous engine is dropped, otherwise Refresh would compare the new
    // engine's reply with the old one's text.
    replyWait_ = 0;
    const bool canSend = engine_ && engine_->DaliACObject;
    for (QWidget* w : {RcmDaliARCButton, RcmDaliDTRButton, RcmDaliSendButton}) w->setEnabled(canSend);
    // The label is cleared when sending is possible and also when there is no engine; the message
    // appears only for an engine without a DALI object.
    RcmDaliReplyLabel->setText(canSend || !engine_ ? QString() : Q(LngText(lng_, "DALIConfig/NoDaliObject")));
}

void TDaliRawCmdPage::SetHint(QWidget* w, const std::string& hint) {
    // The hints are long hints: what follows the bar.
    const std::string text = hint.starts_with('|') ? hint.substr(1) : hint;
    w->setToolTip(Q(text));
}

// Keeps spin box and slider of a pair equal and rebuilds their hint. Setting one emits its change
// signal and enters this method again, which changing_ cuts short. The lists and the search
// address match neither pair, so for them only the frame hints are renewed.
void TDaliRawCmdPage::rcmDaliOnChange(QObject* sender) {
    if (changing_) return;
    changing_ = true;
    for (auto [spin, track, name] : {std::tuple{RcmDaliARCSpinEdit, RcmDaliARCTrackBar, "ARC"},
                                     std::tuple{RcmDaliDTRSpinEdit, RcmDaliDTRTrackBar, "DTR"}}) {
        // The slider's value goes to the spin box first, so the next step can read the spin box
        // whichever of the two was moved. Slider moved to 200: the spin box becomes 200, setting
        // the slider to 200 changes nothing, and the hint shows C8h.
        if (sender == track) spin->setValue(track->value());
        if (sender == spin || sender == track) {
            track->setValue(spin->value());
            (spin == RcmDaliARCSpinEdit ? arcHint_ : dtrHint_) = RcmDaliValueHint(name, spin->value()).substr(1);
        }
    }
    changing_ = false;
    RcmDaliCommand(rcmHints);
}

void TDaliRawCmdPage::RcmDaliCommand(int32_t mode) {
    // Selecting a row fires rcmDaliOnChange and with it a nested hints run; the nesting ends as
    // soon as both lists have a current item.
    for (QListWidget* list : {RcmDaliAddressListBox, RcmDaliCmdListBox})
        if (!list->currentItem() && list->count() > 0) list->setCurrentRow(0);
    const TRcmDaliInput in{ItemText(RcmDaliAddressListBox), ItemText(RcmDaliCmdListBox), RcmDaliARCSpinEdit->value(),
                           RcmDaliDTRSpinEdit->value(), static_cast<uint32_t>(RcmDaliSearchAddrSpinEdit->value())};
    // frameHint must hold at least its leading bar, because substr(1) below throws on an empty
    // string.
    const TRcmDaliFrame f = RcmDaliCompose(mode, in);
    SetHint(RcmDaliSearchAddrSpinEdit, f.searchAddrHint);
    RcmDaliSearchAddrSpinEdit->setEnabled(f.searchAddrEnabled);
    for (QWidget* w : {static_cast<QWidget*>(RcmDaliAddressListBox), static_cast<QWidget*>(RcmDaliCmdListBox), rightPanel_})
        SetHint(w, f.frameHint);
    // The editors show their own value above the frame.
    const std::string frame = f.frameHint.substr(1);
    // An editor whose value has not changed yet has no hint of its own and shows the frame alone;
    // otherwise its value stands on the first line and the frame below.
    for (auto [spin, track, hint] : {std::tuple{RcmDaliARCSpinEdit, RcmDaliARCTrackBar, &arcHint_},
                                     std::tuple{RcmDaliDTRSpinEdit, RcmDaliDTRTrackBar, &dtrHint_}}) {
        const QString text = Q(hint->empty() ? frame : *hint + "\n" + frame);
        spin->setToolTip(text);
        track->setToolTip(text);
    }
    if (mode == rcmHints) return;

    TTOLKObject* ac = engine_ ? engine_->DaliACObject : nullptr;
    // The spin box is the only store of the sequence counter, so the user can set the next number.
    // It is written back only after a successful send; a refused one leaves it as it was.
    int32_t sequence = RcmDaliSendSpinEdit->value();
    const int32_t sent = RcmDaliSend(ac, f.frame, sequence);
    // A negative result means that nothing was sent: no log line is written and no new wait
    // starts. With a DALI object present the text says busy, without one it says that the object
    // is lacking.
    if (sent < 0) {
        RcmDaliReplyLabel->setText(Q(LngText(lng_, ac ? "DALIConfig/RcmBusy" : "DALIConfig/NoDaliObject")));
        return;
    }
    RcmDaliSendSpinEdit->setValue(sequence);
    RcmDaliLogMemo->appendPlainText(Q(RcmDaliLogLine(mode, static_cast<uint8_t>(sent), f.frame, in)));
    RcmDaliReplyLabel->setText(Q(LngText(lng_, "DALIConfig/Working")));
    // Refresh recognises the reply by its difference from this text.
    replyBefore_ = engine_->LastRxSlaveState;
    replyWait_ = kReplyTicks;
}

// The tag is handed on as the mode of RcmDaliCommand, so the rcm constants serve both purposes. A
// refusal ends the click before anything is composed or logged.
void TDaliRawCmdPage::rcmDaliSendClick(int32_t tag) {
    // A value kept as the nearest its box holds is said before it goes on the bus.
    if (RefuseKeptSpinValue(*window(), this)) return;
    RcmDaliCommand(tag);
}

void TDaliRawCmdPage::Refresh() {
    if (replyWait_ <= 0 || !engine_) return;
    // The text is compared before the tick is counted, so a reply that arrives by the last tick is
    // still shown. With 10 ticks of 200 ms the wait lasts about 2 s; after that replyWait_ is 0
    // and later replies are ignored until the next send.
    if (engine_->LastRxSlaveState != replyBefore_) {
        replyWait_ = 0;
        const std::string reply = "<< " + engine_->LastRxSlaveState;
        RcmDaliReplyLabel->setText(Q(reply));
        RcmDaliLogMemo->appendPlainText(Q(reply));
    } else if (--replyWait_ == 0) {
        RcmDaliReplyLabel->setText(Q(LngText(lng_, "DALIConfig/RcmNoReply")));
    }
}
