/*
 * Edits the settings of one pairing between a source channel and a destination channel. The
 * constructor builds empty controls, and the first show looks the pair up from the link record and
 * fills them. From then on the widgets hold the edits, except the time, which lives in TimeIndex
 * and is shared by the typed field, the two step buttons and OK. OK gathers everything into a new
 * setting and hands it to WriteDyadPair, whose refusal keeps the dialog open.
 */
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/transmitters/dyad_sens_pair_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/devices/transmitters/dyad_pair_time.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/number_format.h"
#include "core/model/program_context.h"
#include "gui/common/bitmap_file.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/shape_widget.h"

namespace {

// Side in pixels of the square that holds the channel mark.
constexpr int kMarkSide = 16;
// Where a channel sits on a device picture: two columns, two rows.
constexpr int kMarkLeft = 32;
// Pixels from the first column to the second.
constexpr int kMarkColumn = 40;
constexpr int kMarkTop = 3;
// Pixels from the first row to the second.
constexpr int kMarkRow = 81;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QCheckBox* NewBox(QWidget* parent, const char* name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

// Gives the mask itself or 0, so the results can be joined with | into one flags byte.
uint8_t Bit(bool on, uint8_t bit) { return on ? bit : 0; }

}  // namespace

// Keeps the element, record and object by address, so all three must outlive the dialog. Texts and
// values are left to FormShow, which needs every control made here to exist.
TDyadSensPairForm::TDyadSensPairForm(QWidget* owner, TTOLKElement& element, TTOLKTxRec& record, TTOLKObject& sensObj)
    : QDialog(owner), Prvek(&element), TxRec(&record), SensObj(&sensObj) {
    setObjectName("DyadSensPairForm");
    auto* layout = new QVBoxLayout(this);
    // Ties the dialog to its size hint: it grows or shrinks by itself when a label, a picture or
    // the debug group appears or goes, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* sides = new QHBoxLayout;
    SourceGroup = NewSideGroup("SourceGroup", SourceLabel, SourceChNameLabel, SourceImage, SourceChShape);
    // Mouse events of the group box arrive in eventFilter, which spares a subclass just for the
    // double click.
    SourceGroup->installEventFilter(this);
    SourceDEBUGGroup = new QGroupBox(SourceGroup);
    SourceDEBUGGroup->setObjectName("SourceDEBUGGroup");
    auto* debug = new QVBoxLayout(SourceDEBUGGroup);
    PCFG_STXChangeBox = NewBox(SourceDEBUGGroup, "PCFG_STXChangeBox");
    PCFG_STXChangeBox->setText(QStringLiteral("STX change"));
    PCFG_STXRepeatBox = NewBox(SourceDEBUGGroup, "PCFG_STXRepeatBox");
    PCFG_STXRepeatBox->setText(QStringLiteral("STX repeat"));
    PCFG_DTXQBox = NewBox(SourceDEBUGGroup, "PCFG_DTXQBox");
    PCFG_DTXQBox->setText(QStringLiteral("DTXQ"));
    PCFG_DTXQARBox = NewBox(SourceDEBUGGroup, "PCFG_DTXQARBox");
    PCFG_DTXQARBox->setText(QStringLiteral("DTXQAR"));
    for (QCheckBox* box : {PCFG_STXChangeBox, PCFG_STXRepeatBox, PCFG_DTXQBox, PCFG_DTXQARBox}) debug->addWidget(box);
    // Hidden until the source group is double-clicked. The four boxes are filled and read back
    // even while hidden, so their flags survive an OK from a user who never saw them.
    SourceDEBUGGroup->hide();
    // The cast relies on NewSideGroup giving the group a QVBoxLayout; another layout type there
    // would break this line and the same one for DestGroup.
    static_cast<QVBoxLayout*>(SourceGroup->layout())->addWidget(SourceDEBUGGroup);
    sides->addWidget(SourceGroup, 0, Qt::AlignTop);

    DestGroup = NewSideGroup("DestGroup", DestLabel, DestChNameLabel, DestImage, DestChShape);
    NoSignalGroup = new QGroupBox(DestGroup);
    NoSignalGroup->setObjectName("NoSignalGroup");
    auto* noSignal = new QGridLayout(NoSignalGroup);
    ActionLabel = new QLabel(NoSignalGroup);
    ActionCombo = new QComboBox(NoSignalGroup);
    ActionCombo->setObjectName("ActionCombo");
    ActionLabel->setBuddy(ActionCombo);
    TimeLabel = new QLabel(NoSignalGroup);
    TimeEdit = new QLineEdit(NoSignalGroup);
    TimeEdit->setObjectName("TimeEdit");
    TimeLabel->setBuddy(TimeEdit);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    TimeSpinUp = new QToolButton(NoSignalGroup);
    TimeSpinUp->setObjectName("TimeSpinUp");
    TimeSpinUp->setArrowType(Qt::UpArrow);
    TimeSpinDown = new QToolButton(NoSignalGroup);
    TimeSpinDown->setObjectName("TimeSpinDown");
    TimeSpinDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {TimeSpinUp, TimeSpinDown}) {
        // Two half-height buttons stacked without spacing match the height of the edit beside
        // them.
        b->setFixedHeight(TimeEdit->sizeHint().height() / 2);
        // A button held down repeats its clicked signal, so the time keeps stepping.
        b->setAutoRepeat(true);
        spin->addWidget(b);
    }
    noSignal->addWidget(ActionLabel, 0, 0);
    noSignal->addWidget(ActionCombo, 0, 1, 1, 2);
    noSignal->addWidget(TimeLabel, 1, 0);
    noSignal->addWidget(TimeEdit, 1, 1);
    noSignal->addLayout(spin, 1, 2);
    static_cast<QVBoxLayout*>(DestGroup->layout())->addWidget(NoSignalGroup);
    sides->addWidget(DestGroup, 0, Qt::AlignTop);
    layout->addLayout(sides);

    auto* settings = new QHBoxLayout;
    SensSetupBox = new QGroupBox(this);
    SensSetupBox->setObjectName("SensSetupBox");
    auto* flags = new QVBoxLayout(SensSetupBox);
    EnableBox = NewBox(SensSetupBox, "EnableBox");
    LockBox = NewBox(SensSetupBox, "LockBox");
    SecurityBox = NewBox(SensSetupBox, "SecurityBox");
    ACKBox = NewBox(SensSetupBox, "ACKBox");
    for (QCheckBox* box : {EnableBox, LockBox, SecurityBox, ACKBox}) flags->addWidget(box);
    settings->addWidget(SensSetupBox);
    TraceGroup = new QGroupBox(this);
    TraceGroup->setObjectName("TraceGroup");
    auto* trace = new QGridLayout(TraceGroup);
    TraceID0Label = new QLabel(TraceGroup);
    TraceID0Combo = new QComboBox(TraceGroup);
    TraceID0Combo->setObjectName("TraceID0Combo");
    TraceID1Label = new QLabel(TraceGroup);
    TraceID1Combo = new QComboBox(TraceGroup);
    TraceID1Combo->setObjectName("TraceID1Combo");
    for (QComboBox* combo : {TraceID0Combo, TraceID1Combo}) combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    trace->addWidget(TraceID0Label, 0, 0);
    trace->addWidget(TraceID0Combo, 1, 0);
    trace->addWidget(TraceID1Label, 2, 0);
    trace->addWidget(TraceID1Combo, 3, 0);
    trace->setRowStretch(4, 1);
    settings->addWidget(TraceGroup, 1);
    layout->addLayout(settings);

    // Kept from the form's design; no pair has a description.
    DescriptionLabel = new QLabel(this);
    DescriptionEdit = new QLineEdit(this);
    DescriptionLabel->hide();
    DescriptionEdit->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addLayout(buttons);

    // The timer belongs to fields_; Timer1 is only another way to reach it.
    Timer1 = fields_.PauseTimer();
    Timer1->setObjectName("Timer1");
    // The device holds the time in steps of 5.12 s.
    fields_.Bind(*TimeEdit, [this](const std::string& typed) { return TakePairTime(typed, TimeIndex); },
                 [this] { ShowTimeText(); }, ParsePairTime);

    connect(OKButton, &QPushButton::clicked, this, &TDyadSensPairForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(TimeSpinUp, &QToolButton::clicked, this, &TDyadSensPairForm::TimeSpinButtonUpClick);
    connect(TimeSpinDown, &QToolButton::clicked, this, &TDyadSensPairForm::TimeSpinButtonDownClick);
    // Both combos share one handler, which reads both of them and so needn't know the sender.
    for (QComboBox* combo : {TraceID0Combo, TraceID1Combo})
        connect(combo, &QComboBox::currentIndexChanged, this, &TDyadSensPairForm::TraceID0ComboChange);
}

// Builds one side and returns its parts through the reference parameters. Object names are derived
// from the group's: "SourceGroup" gives "SourceChNameLabel", "SourceImage" and "SourceChShape", so
// a name without "Group" in it would give all the parts the same name.
QGroupBox* TDyadSensPairForm::NewSideGroup(const char* name, QLabel*& label, QLabel*& channelName, QLabel*& image,
                                           ShapeWidget*& mark) {
    auto* group = new QGroupBox(this);
    group->setObjectName(name);
    auto* column = new QVBoxLayout(group);
    auto* channel = new QHBoxLayout;
    label = new QLabel(group);
    channelName = new QLabel(group);
    channelName->setObjectName(QString::fromLatin1(name).replace("Group", "ChNameLabel"));
    channel->addWidget(label);
    channel->addWidget(channelName, 1);
    column->addLayout(channel);
    image = new QLabel(group);
    image->setObjectName(QString::fromLatin1(name).replace("Group", "Image"));
    column->addWidget(image, 0, Qt::AlignHCenter);
    // As a child of the picture label, the mark is placed in picture coordinates and vanishes with
    // the picture.
    mark = new ShapeWidget(image);
    mark->setObjectName(QString::fromLatin1(name).replace("Group", "ChShape"));
    mark->setKind(ShapeWidget::Kind::Circle);
    // Without a fill the picture stays visible inside the red ring.
    mark->setBrush(Qt::NoBrush);
    mark->setPen(QPen(Qt::red, 2));
    mark->setFixedSize(kMarkSide, kMarkSide);
    return group;
}

// exec() shows the dialog through this call too, so callers need no separate fill step. Hiding and
// showing again keeps what the user has entered.
void TDyadSensPairForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TDyadSensPairForm::FormShow() {
    // Must come first: the side texts, the offered actions, the setting and the repeater lists
    // below are all taken from Pair.
    Pair = FindDyadPair(TxRec);
    const LanguageDocument* lng = Lng();
    setWindowTitle(Q(LngText(lng, "Dyad/Control/Title")));
    DescriptionLabel->setText(Q(LngText(lng, "Control/Description")));
    SourceLabel->setText(Q(LngText(lng, "Config/Channel")));
    DestLabel->setText(Q(LngText(lng, "Config/Channel")));
    NoSignalGroup->setTitle(Q(" " + LngText(lng, "Dyad/Control/NoSignal") + " "));
    ActionLabel->setText(Q(LngText(lng, "Dyad/Control/Action")));
    TimeLabel->setText(Q(LngText(lng, "Dyad/Control/Time")));
    SensSetupBox->setTitle(Q(" " + LngText(lng, "Control/SensSettings/Title") + " "));
    EnableBox->setText(Q(LngText(lng, "Control/SensSettings/Enabled")));
    LockBox->setText(Q(LngText(lng, "Control/SensSettings/Locked")));
    SecurityBox->setText(Q(LngText(lng, "Control/SensSettings/Security")));
    ACKBox->setText(Q(LngText(lng, "Control/SensSettings/ACK")));
    TraceGroup->setTitle(Q("  " + LngText(lng, "Dyad/Control/Trace") + "  "));
    TraceID0Label->setText(Q(LngText(lng, "Dyad/Control/Trace0")));
    TraceID1Label->setText(Q(LngText(lng, "Dyad/Control/Trace1")));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));

    ShowSide({SourceGroup, SourceChNameLabel, SourceImage, SourceChShape}, DyadPairSideText(Pair, true));
    ShowSide({DestGroup, DestChNameLabel, DestImage, DestChShape}, DyadPairSideText(Pair, false));

    // The same answer decides whether ON is listed and which item is selected further down, so the
    // two can't disagree.
    const bool onAvailable = PairLossOnAvailable(Pair);
    ActionCombo->clear();
    // The position of an item is its meaning: 0 is "-", 1 is OFF, 2 is ON. OK passes the bare
    // index to SetPairAction, so reordering the items would change what is stored.
    ActionCombo->addItem(QStringLiteral("-"));
    ActionCombo->addItem(QStringLiteral("OFF"));
    if (onAvailable) ActionCombo->addItem(QStringLiteral("ON"));

    const TDyadPairSetting setting = PairSettingOf(*TxRec, Pair);
    // One bit per box, with the same masks as in OKButtonClick. A Flags value of 0x90, for
    // example, ticks EnableBox and ACKBox and clears the other two.
    EnableBox->setChecked(setting.Flags & 0x80);
    LockBox->setChecked(setting.Flags & 0x40);
    SecurityBox->setChecked(setting.Flags & 0x20);
    ACKBox->setChecked(setting.Flags & 0x10);
    // Set before the field is filled, because TimeText reads TimeIndex.
    TimeIndex = setting.TimeIndex;
    fields_.Reset(*TimeEdit, TimeText());
    ActionCombo->setCurrentIndex(PairActionItem(setting.Config, setting.LossValue, onAvailable));
    PCFG_STXChangeBox->setChecked(setting.Config & kPairCfgSTXChange);
    PCFG_STXRepeatBox->setChecked(setting.Config & kPairCfgSTXRepeat);
    PCFG_DTXQBox->setChecked(setting.Config & kPairCfgDTXQ);
    PCFG_DTXQARBox->setChecked(setting.Config & kPairCfgDTXQAR);

    // One list serves both combos. FillRepeaterCombo takes it by value, so a change made while
    // selecting in the first combo can't reach the second.
    const std::vector<TRepeaterItem> items = DyadRepeaterItems(ProjectElements(), Pair, lng);
    FillRepeaterCombo(TraceID0Combo, items, setting.Repeater1);
    FillRepeaterCombo(TraceID1Combo, items, setting.Repeater2);
    // The combos were filled with their signals blocked, so the labels have to be brought into
    // line by hand.
    TraceID0ComboChange();
}

// An empty file name and a file that gives no image end alike: the picture label is hidden, its
// mark with it, and the mark isn't placed.
void TDyadSensPairForm::ShowSide(const TSideControls& side, const TDyadPairSideText& text) {
    side.Group->setTitle(Q(text.Caption));
    side.ChannelName->setText(Q(text.ChannelLabel));
    const QImage picture = text.PictureFile.empty() ? QImage() : ReadPictureFile(Q(text.PictureFile));
    side.Image->setVisible(!picture.isNull());
    if (picture.isNull()) return;
    side.Image->setPixmap(QPixmap::fromImage(picture));
    // Label and picture now share one origin, which the mark's position depends on.
    side.Image->setFixedSize(picture.size());
    const int index = text.ChannelIndex;
    // The low bit of the index picks the column and the half picks the row. Index 3 gives x = 1 *
    // 40 + 32 = 72 and y = 1 * 81 + 3 = 84; index 0 gives 32 and 3.
    side.Mark->move((index & 1) * kMarkColumn + kMarkLeft, (index / 2) * kMarkRow + kMarkTop);
}

void TDyadSensPairForm::FillRepeaterCombo(QComboBox* combo, std::vector<TRepeaterItem> items, int32_t id) {
    // Runs before the items are added, as it gets the list by name and the combo must show the
    // list as it stands afterwards.
    const int32_t selected = SelectRepeaterItem(items, id);
    // Clearing and adding items change the current index, which would otherwise call
    // TraceID0ComboChange on a half-filled combo.
    const QSignalBlocker block(combo);
    combo->clear();
    // The ID travels as item data, and OK reads it back from there instead of from the text.
    for (const TRepeaterItem& item : items) combo->addItem(Q(item.Text), item.ID);
    combo->setCurrentIndex(selected);
}

QString TDyadSensPairForm::TimeText() const { return Q(PairTimeText(PairTimeSeconds(TimeIndex))); }

// Handed to fields_ as the way to redraw the time. The text is rebuilt from TimeIndex, so it shows
// the value held, not the characters typed.
void TDyadSensPairForm::ShowTimeText() { fields_.Show(*TimeEdit, TimeText()); }

void TDyadSensPairForm::OKButtonClick() {
    // A time not taken as typed is said naming the field, and the dialog stays on it.
    if (fields_.Refuse()) return;
    TDyadPairSetting setting;
    // The byte is built from the four boxes alone, so its low four bits are zero here.
    setting.Flags = static_cast<uint8_t>(Bit(EnableBox->isChecked(), 0x80) | Bit(LockBox->isChecked(), 0x40) |
                                         Bit(SecurityBox->isChecked(), 0x20) | Bit(ACKBox->isChecked(), 0x10));
    setting.Config = static_cast<uint8_t>(
        Bit(PCFG_DTXQARBox->isChecked(), kPairCfgDTXQAR) | Bit(PCFG_DTXQBox->isChecked(), kPairCfgDTXQ) |
        Bit(PCFG_STXRepeatBox->isChecked(), kPairCfgSTXRepeat) | Bit(PCFG_STXChangeBox->isChecked(), kPairCfgSTXChange));
    // Follows the assignment to Config, which would otherwise overwrite any bits the action puts
    // there.
    SetPairAction(setting, ActionCombo->currentIndex());
    setting.TimeIndex = TimeIndex;
    // The first item, and a combo with nothing selected (index -1), count as no repeater and give
    // 0; a later item gives its stored ID.
    setting.Repeater1 = TraceID0Combo->currentIndex() > 0 ? TraceID0Combo->currentData().toInt() : 0;
    setting.Repeater2 = TraceID1Combo->currentIndex() > 0 ? TraceID1Combo->currentData().toInt() : 0;
    // The pair is the one found by FormShow, so the dialog must have been shown before OK can
    // write.
    const TDyadPairRefusal refusal = WriteDyadPair(Pair, setting);
    if (refusal == TDyadPairRefusal::None) return accept();
    // The dialog stays open with what was chosen; the user hears why nothing was written.
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(DyadPairRefusalText(refusal, Pair, Lng()),
                                                            windowTitle().toStdString(), MB_OK | MB_ICONWARNING));
}

// A time still being typed counts first; the step's value then stands in the field.
void TDyadSensPairForm::TimeSpinButtonUpClick() {
    fields_.Take(*TimeEdit);
    TimeIndex = PairTimeIndexUp(TimeIndex);
    fields_.Reset(*TimeEdit, TimeText());
}

void TDyadSensPairForm::TimeSpinButtonDownClick() {
    fields_.Take(*TimeEdit);
    // Steps from the index that Take may just have changed. With the two swapped, a time still
    // being typed would replace the stepped one.
    TimeIndex = PairTimeIndexDown(TimeIndex);
    fields_.Reset(*TimeEdit, TimeText());
}

// A label is shown only while its combo stands on an actual repeater. Index 0 and the -1 of an
// empty combo both hide it.
void TDyadSensPairForm::TraceID0ComboChange() {
    TraceID0Label->setVisible(TraceID0Combo->currentIndex() > 0);
    TraceID1Label->setVisible(TraceID1Combo->currentIndex() > 0);
}

// Each call flips the group, and the fixed-size layout adjusts the dialog to match.
void TDyadSensPairForm::SourceGroupDblClick() { SourceDEBUGGroup->setVisible(!SourceDEBUGGroup->isVisible()); }

bool TDyadSensPairForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SourceGroup && event->type() == QEvent::MouseButtonDblClick) {
        SourceGroupDblClick();
        // The double click is used up here and goes no further; other events take the normal route
        // below.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

const LanguageDocument* TDyadSensPairForm::Lng() const { return Prvek->lngSoubor; }

// Blocks until the dialog closes, so the three references need to stay valid just for this call.
// Cancel, Escape and closing the window all give mrCancel. With no active window the dialog simply
// has no parent.
int32_t OpenDyadSensPair(TTOLKElement& element, TTOLKTxRec& record, TTOLKObject& sensObj) {
    TDyadSensPairForm form(QApplication::activeWindow(), element, record, sensObj);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
