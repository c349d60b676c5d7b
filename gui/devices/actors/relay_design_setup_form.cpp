/*
 * Runs the setup dialog of a relay element. The constructor builds and connects the widgets, the
 * first show loads model_ from the element and draws it, and OK writes the model back. Names and
 * power-on boxes reach the model as the user changes them; the button function's controls are
 * copied by ButtonToModel before each step of the model, and the result is mostly drawn back by
 * ShowButton. filling_ marks the form's own writes so that handlers do not take them for input.
 * ObjReadTimer refreshes the relay states until all are read, and Timer1 takes typed times after a
 * pause.
 */
#include "gui/devices/actors/relay_design_setup_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <initializer_list>
#include <string>

#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "gui/common/bitmap_file.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/output_state_box.h"
#include "gui/setup/link_editor_form.h"

namespace {

constexpr int kPictureSide = 128;
// This and the next value set minimum widths in average characters; they do not limit what can be
// typed.
constexpr int kNameEditChars = 20;
constexpr int kTimeEditChars = 10;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Limits what the user types to a number of characters; unlike a maximum length it leaves the
// longer texts the dialog writes itself ("1:49:13.5") whole.
class TTypedLengthValidator final : public QValidator {
public:
    TTypedLengthValidator(int chars, QObject* parent) : QValidator(parent), chars_(chars) {}
    // With a limit of 5, a fifth character is Acceptable and a sixth Invalid, which makes
    // QLineEdit drop the keystroke.
    State validate(QString& input, int&) const override { return input.size() <= chars_ ? Acceptable : Invalid; }

private:
    int chars_;
};

// A time edit with the up and down arrows beside it.
QWidget* SpinEdit(QWidget* parent, QLineEdit*& edit, QToolButton*& up, QToolButton*& down) {
    // The edit and the arrows are handed back through the reference parameters. They live inside
    // this widget, which the parent owns, so the caller must not delete them.
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    edit = new QLineEdit(w);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kTimeEditChars);
    h->addWidget(edit);
    h->addLayout(TLinkEditorForm::BuildSpinArrows(w, up, down));
    return w;
}

}  // namespace

// The element is kept as a plain pointer and is not owned: it must outlive the dialog.
TRelayDesignSetupForm::TRelayDesignSetupForm(QWidget* owner, TTOLKElement& element, bool online)
    : QDialog(owner), Prvek(&element), Online(online) {
    setObjectName("RelayDesignSetupForm");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;

    NamesGroup = new QGroupBox(this);
    auto* names = new QGridLayout(NamesGroup);
    StateGroup = new QGroupBox(this);
    auto* states = new QVBoxLayout(StateGroup);
    PwrOnGroup = new QGroupBox(this);
    auto* pwrOn = new QVBoxLayout(PwrOnGroup);
    TxGroup = new QGroupBox(this);
    auto* tx = new QVBoxLayout(TxGroup);
    for (int i = 0; i < kChannels; ++i) {
        const auto n = static_cast<size_t>(i);
        const QString number = QString::number(i + 1);
        ChannelLabel[n] = new QLabel(NamesGroup);
        LabelEdit[n] = new QLineEdit(NamesGroup);
        LabelEdit[n]->setObjectName("LabelEdit" + number);
        // A general limit for now; FormShow sets the one for the element and channel once the
        // model is loaded.
        LimitLabelEdit(*LabelEdit[n], kLabelRoom);
        LabelEdit[n]->setMinimumWidth(LabelEdit[n]->fontMetrics().averageCharWidth() * kNameEditChars);
        ChannelLabel[n]->setBuddy(LabelEdit[n]);
        // textChanged also fires when the form fills in the names, so filling_ has to keep those
        // writes from reaching the model as edits.
        connect(LabelEdit[n], &QLineEdit::textChanged, this, [this, n](const QString& text) {
            if (filling_) return;
            model_.Channels[n].Name = text.toStdString();
            model_.LabelEditChange();
        });
        names->addWidget(ChannelLabel[n], i, 0);
        names->addWidget(LabelEdit[n], i, 1);

        CurReleBox[n] = new QCheckBox(StateGroup);
        CurReleBox[n]->setObjectName("CurReleBox" + number);
        // clicked comes from the user and not from setChecked, so showing a state that was read
        // does not send a relay command.
        connect(CurReleBox[n], &QCheckBox::clicked, this, [this, i] { CurReleBoxClick(i); });
        states->addWidget(CurReleBox[n]);

        PwrOnBox[n] = new QCheckBox(PwrOnGroup);
        PwrOnBox[n]->setObjectName("PwrOnBox" + number);
        connect(PwrOnBox[n], &QCheckBox::clicked, this, &TRelayDesignSetupForm::ObjCfgBoxClick);
        pwrOn->addWidget(PwrOnBox[n]);

        TxBox[n] = new QCheckBox(TxGroup);
        TxBox[n]->setObjectName("TxBox" + number);
        tx->addWidget(TxBox[n]);
    }
    ReadStateButton = new QPushButton(StateGroup);
    ReadStateButton->setObjectName("ReadStateButton");
    connect(ReadStateButton, &QPushButton::clicked, this, &TRelayDesignSetupForm::StateBoxClick);
    states->addWidget(ReadStateButton);
    states->addStretch(1);
    pwrOn->addStretch(1);
    // The transmit option is carried as loaded; its group never shows.
    TxGroup->setEnabled(false);
    TxGroup->hide();

    top->addWidget(NamesGroup, 1);
    top->addWidget(StateGroup);
    top->addWidget(PwrOnGroup);
    top->addWidget(TxGroup);
    layout->addLayout(top);
    layout->addWidget(BuildButtonPage(this));

    auto* device = new QHBoxLayout;
    DevicePage = new TActorDevicePageBox(model_.Page, this);
    device->addWidget(DevicePage, 1);
    RelayImage = new QLabel(this);
    RelayImage->setObjectName("RelayImage");
    RelayImage->setFixedSize(kPictureSide, kPictureSide);
    RelayImage->setAlignment(Qt::AlignCenter);
    device->addWidget(RelayImage, 0, Qt::AlignTop);
    layout->addLayout(device);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TRelayDesignSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // finished follows OK, Cancel and closing alike, so polling ends in each case. The timers are
    // created only below, which works because the lambda reads the members when it runs.
    connect(this, &QDialog::finished, this, [this] {
        ObjReadTimer->stop();
        Timer1->stop();
    });

    ObjReadTimer = new QTimer(this);
    ObjReadTimer->setInterval(kObjReadMs);
    connect(ObjReadTimer, &QTimer::timeout, this, &TRelayDesignSetupForm::ObjReadTimerTimer);
    Timer1 = new QTimer(this);
    // No interval is set here, as each start of this timer brings its own.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TRelayDesignSetupForm::Timer1Timer);
}

// The left column of the grid holds input, times and outputs in rows 1 to 3, and the action list
// spans those rows on the right. The tab bar above selects which of the two functions these shared
// controls show.
QWidget* TRelayDesignSetupForm::BuildButtonPage(QWidget* parent) {
    ButtonGroup = new QGroupBox(parent);
    ButtonGroup->setObjectName("ButtonGroup");
    auto* page = new QGridLayout(ButtonGroup);
    TxButtonTabControl = new QTabBar(ButtonGroup);
    TxButtonTabControl->setObjectName("TxButtonTabControl");
    TxButtonTabControl->addTab(QString());
    TxButtonTabControl->addTab(QString());
    TxButtonTabControl->setExpanding(false);
    page->addWidget(TxButtonTabControl, 0, 0, 1, 2);

    InputGroup = new QGroupBox(ButtonGroup);
    auto* input = new QVBoxLayout(InputGroup);
    ActiveBox = new QCheckBox(InputGroup);
    ActiveBox->setObjectName("ActiveBox");
    OnBox = new QCheckBox(InputGroup);
    OnBox->setObjectName("OnBox");
    OffBox = new QCheckBox(InputGroup);
    OffBox->setObjectName("OffBox");
    for (QCheckBox* box : {ActiveBox, OnBox, OffBox}) {
        input->addWidget(box);
        // The three boxes share one handler, since it copies the whole page to the model and does
        // not need to know the sender.
        connect(box, &QCheckBox::clicked, this, &TRelayDesignSetupForm::BSBoxClick);
    }
    input->addStretch(1);
    page->addWidget(InputGroup, 1, 0);

    ActionGroup = new QGroupBox(ButtonGroup);
    ActionGroup->setObjectName("ActionGroup");
    auto* actions = new QGridLayout(ActionGroup);
    ActionButtons = new QButtonGroup(this);
    for (int i = 0; i < kItems; ++i) {
        QRadioButton*& item = ActionItems[static_cast<size_t>(i)];
        item = new QRadioButton(ActionGroup);
        item->setObjectName(QString("ActionItem%1").arg(i));
        // The button's id is its action index, so checkedId can go straight into the model's
        // Selected and comes out as -1 when nothing is chosen.
        ActionButtons->addButton(item, i);
        // Fills six rows per column: action 7 goes to row 1 of column 1.
        actions->addWidget(item, i % 6, i / 6);
    }
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this] { ActionGroupClick(); });
    page->addWidget(ActionGroup, 1, 1, 3, 1);

    TimeBox = new QGroupBox(ButtonGroup);
    auto* times = new QGridLayout(TimeBox);
    TimeLabel = new QLabel(TimeBox);
    DelayLabel = new QLabel(TimeBox);
    times->addWidget(TimeLabel, 0, 0);
    times->addWidget(SpinEdit(TimeBox, TimeEdit, TimeSpinUp, TimeSpinDown), 0, 1);
    times->addWidget(DelayLabel, 1, 0);
    times->addWidget(SpinEdit(TimeBox, DelayEdit, DelaySpinUp, DelaySpinDown), 1, 1);
    TimeEdit->setObjectName("TimeEdit");
    DelayEdit->setObjectName("DelayEdit");
    // The labels name the edits in what is said about a typed time.
    TimeLabel->setBuddy(TimeEdit);
    DelayLabel->setBuddy(DelayEdit);
    // Only the delay has this limit on typing; the timer edit gets no validator.
    DelayEdit->setValidator(new TTypedLengthValidator(TRelayDesignButtons::kDelayChars, DelayEdit));
    // Each shows only its own value once taken: the other may hold a text still to be taken.
    fields_.Bind(*TimeEdit, [this](const std::string& text) { return model_.Buttons.TakeTimer(text); },
                 [this] { fields_.Show(*TimeEdit, Q(model_.Buttons.TimerText(Ctx().decimalSeparator))); });
    fields_.Bind(*DelayEdit, [this](const std::string& text) { return model_.Buttons.TakeDelay(text); },
                 [this] { fields_.Show(*DelayEdit, Q(model_.Buttons.DelayText(Ctx().decimalSeparator))); });
    // textEdited is not raised by setText, so times written by the form do not start the parse
    // delay.
    for (QLineEdit* edit : {TimeEdit, DelayEdit})
        connect(edit, &QLineEdit::textEdited, this, &TRelayDesignSetupForm::TimeEditChange);
    // The first flag picks the timer (true) or the delay (false), the second the direction, true
    // for up.
    connect(TimeSpinUp, &QToolButton::clicked, this, [this] { Spin(true, true); });
    connect(TimeSpinDown, &QToolButton::clicked, this, [this] { Spin(true, false); });
    connect(DelaySpinUp, &QToolButton::clicked, this, [this] { Spin(false, true); });
    connect(DelaySpinDown, &QToolButton::clicked, this, [this] { Spin(false, false); });
    page->addWidget(TimeBox, 2, 0);

    OutputGroup = new QGroupBox(ButtonGroup);
    auto* outputs = new QVBoxLayout(OutputGroup);
    for (size_t n = 0; n < OutReleBox.size(); ++n) {
        OutReleBox[n] = new QCheckBox(OutputGroup);
        OutReleBox[n]->setObjectName(QString("OutReleBox%1").arg(n + 1));
        outputs->addWidget(OutReleBox[n]);
        connect(OutReleBox[n], &QCheckBox::clicked, this, &TRelayDesignSetupForm::OutReleBox1Click);
    }
    page->addWidget(OutputGroup, 3, 0);
    page->setRowStretch(4, 1);
    // Connected after the tabs were added: adding the first one changes the current index and
    // would call the handler before the model is loaded.
    connect(TxButtonTabControl, &QTabBar::currentChanged, this, &TRelayDesignSetupForm::TxButtonTabControlChange);
    return ButtonGroup;
}

void TRelayDesignSetupForm::setVisible(bool visible) {
    // Loading happens before the first showing, so the dialog appears already filled. Hiding and
    // showing it again does not reload, which would throw away what the user had changed.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TRelayDesignSetupForm::FormShow() {
    // Stays set through the whole fill, because writing the names and selecting the tab raise the
    // same signals as user input.
    filling_ = true;
    model_.Load(*Prvek, Online);
    FillTexts();
    LoadPicture();
    for (int i = 0; i < kChannels; ++i) {
        const auto n = static_cast<size_t>(i);
        const TRelayDesignChannel& c = model_.Channels[n];
        // Widgets are built for all channels; those of a channel the element does not have are
        // only hidden and still get values below.
        for (QWidget* w : std::initializer_list<QWidget*>{ChannelLabel[n], LabelEdit[n], CurReleBox[n], PwrOnBox[n],
                                                          TxBox[n], OutReleBox[n]})
            w->setVisible(c.Exists);
        LimitLabelEdit(*LabelEdit[n], *Prvek, i);
        LabelEdit[n]->setText(Q(c.Name));
        PwrOnBox[n]->setChecked(c.PwrOn);
        TxBox[n]->setChecked(c.Tx);
    }
    ShowStates();
    DevicePage->ShowPage();
    ButtonGroup->setVisible(model_.Buttons.Visible);
    TxButtonTabControl->setCurrentIndex(model_.Buttons.TxI);
    ShowButton();
    filling_ = false;

    ReadStateButton->setVisible(Online);
    // The children are also disabled in their own right, so enabling the group alone would not
    // bring them back.
    if (!model_.StateEnabled) {
        StateGroup->setEnabled(false);
        for (QWidget* w : StateGroup->findChildren<QWidget*>()) w->setEnabled(false);
    }
    // Started offline too: the timer stops itself once the model reports that all states are done.
    ObjReadTimer->start();
}

void TRelayDesignSetupForm::FillTexts() {
    const LanguageDocument* lng = Lng();
    const auto T = [lng](const std::string& key) { return Q(LngText(lng, key)); };
    setWindowTitle(Q(Prvek->Nazev(255, false, false, false)));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(T("Buttons/OK"));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(T("Buttons/Cancel"));
    ReadStateButton->setText(T("Buttons/Read"));
    NamesGroup->setTitle(T("Config/Description"));
    StateGroup->setTitle(T("Config/StateBox"));
    PwrOnGroup->setTitle(T("Config/PwrOnBox"));
    TxGroup->setTitle(T("Config/TxBox"));
    DevicePage->FillTexts(lng);
    for (int i = 0; i < kChannels; ++i) {
        const auto n = static_cast<size_t>(i);
        const QString channel = T("Config/Channel" + std::to_string(i + 1));
        ChannelLabel[n]->setText(channel);
        // One text serves the channel's name label and its box in each group, so the groups'
        // titles tell the boxes apart.
        for (QCheckBox* b : {CurReleBox[n], PwrOnBox[n], TxBox[n], OutReleBox[n]}) b->setText(channel);
    }
    ButtonGroup->setTitle(T("Config/DCTitle"));
    TxButtonTabControl->setTabText(0, T("Config/DCFnc1"));
    TxButtonTabControl->setTabText(1, T("Config/DCFnc2"));
    InputGroup->setTitle(T("Config/DCInput"));
    ActiveBox->setText(T("Config/DCActive"));
    OnBox->setText(T("Config/DCOnBtn"));
    OffBox->setText(T("Config/DCOffBtn"));
    ActionGroup->setTitle(T("Control/Action/Title"));
    // The index is part of the key: item 7 takes "Action/A7". It is also the button's id, so the
    // order of the texts must match the model's action numbers.
    for (int i = 0; i < kItems; ++i) ActionItems[static_cast<size_t>(i)]->setText(T("Action/A" + std::to_string(i)));
    TimeBox->setTitle(T("Control/TimeSettings/Title"));
    TimeLabel->setText(T("Control/TimeSettings/Timer"));
    DelayLabel->setText(T("Control/TimeSettings/Delay"));
    OutputGroup->setTitle(T("Control/Output/Title"));
}

void TRelayDesignSetupForm::LoadPicture() {
    // A missing, unreadable or undecodable file leaves the picture label empty without a message.
    const QString file = Q(TUniSensGrafika::GetDefImgFile(Prvek->ID, false, 0));
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    const QImage image = ReadPictureFile(file);
    if (image.isNull()) return;
    // The longer side is fitted to 128 pixels: a picture of 256 by 128 becomes 128 by 64.
    RelayImage->setPixmap(
        QPixmap::fromImage(image).scaled(RelayImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TRelayDesignSetupForm::ShowStates() {
    for (size_t n = 0; n < CurReleBox.size(); ++n)
        ShowOutputState(*CurReleBox[n], model_.Channels[n].StateKnown, model_.Channels[n].StateOn);
}

void TRelayDesignSetupForm::ShowButton() {
    // FormShow calls this with filling_ already set. Putting back the earlier value, not false,
    // keeps its guard up until it is finished.
    const bool wasFilling = filling_;
    filling_ = true;
    const TRelayDesignButtons& b = model_.Buttons;
    ActiveBox->setChecked(b.Active);
    OnBox->setChecked(b.OnBox);
    OffBox->setChecked(b.OffBox);
    for (int i = 0; i < kItems; ++i) ActionItems[static_cast<size_t>(i)]->setEnabled(b.ItemEnabled[static_cast<size_t>(i)]);
    // A negative Selected means no action is chosen, so a button still checked from before must be
    // cleared.
    if (b.Selected >= 0) {
        ActionItems[static_cast<size_t>(b.Selected)]->setChecked(true);
    } else if (QAbstractButton* checked = ActionButtons->checkedButton()) {
        // A radio group can be emptied only with exclusivity off for a moment.
        ActionButtons->setExclusive(false);
        checked->setChecked(false);
        ActionButtons->setExclusive(true);
    }
    // The captions of both times come from the model's keys, so they can change with the chosen
    // action.
    TimeLabel->setText(Q(LngText(Lng(), b.TimerLabelKey)));
    DelayLabel->setText(Q(LngText(Lng(), b.DelayLabelKey)));
    for (QWidget* w : std::initializer_list<QWidget*>{TimeLabel, TimeEdit, TimeSpinUp, TimeSpinDown})
        w->setEnabled(b.TimerEnabled);
    for (QWidget* w : std::initializer_list<QWidget*>{DelayLabel, DelayEdit, DelaySpinUp, DelaySpinDown})
        w->setEnabled(b.DelayEnabled);
    OutReleBox[0]->setChecked(b.Out1);
    OutReleBox[1]->setChecked(b.Out2);
    // Comes after the enabling above because ShowTimes treats an edit differently when it is
    // disabled.
    ShowTimes();
    filling_ = wasFilling;
}

void TRelayDesignSetupForm::ShowTimes() {
    const char separator = Ctx().decimalSeparator;
    const auto show = [this](QLineEdit& edit, const std::string& text) {
        // A disabled time is not written: what was typed there goes with it. Otherwise a text that
        // cannot be read stays for the user to mend, one being typed until it is left.
        if (edit.isEnabled()) fields_.Show(edit, Q(text));
        else fields_.Reset(edit, Q(text));
    };
    show(*TimeEdit, model_.Buttons.TimerText(separator));
    show(*DelayEdit, model_.Buttons.DelayText(separator));
}

// Must run before a model method that works on the button's settings; otherwise the click just
// made is missing there and ShowButton would draw the old value back. The two times are not
// copied, as they reach the model through their bindings.
void TRelayDesignSetupForm::ButtonToModel() {
    TRelayDesignButtons& b = model_.Buttons;
    b.Active = ActiveBox->isChecked();
    b.OnBox = OnBox->isChecked();
    b.OffBox = OffBox->isChecked();
    b.Selected = ActionButtons->checkedId();
    b.Out1 = OutReleBox[0]->isChecked();
    b.Out2 = OutReleBox[1]->isChecked();
}

void TRelayDesignSetupForm::CurReleBoxClick(int32_t index) {
    if (filling_) return;
    // The box has already changed when clicked arrives, so its check is the state the user wants.
    // Reading starts again only when the model returns true.
    if (model_.CurReleBoxClick(*Prvek, index, CurReleBox[static_cast<size_t>(index)]->isChecked()))
        ObjReadTimer->start();
}

void TRelayDesignSetupForm::StateBoxClick() {
    model_.StateBoxClick(*Prvek);
    // The timer may have stopped after the last complete read, so it is started again to collect
    // the new states.
    ObjReadTimer->start();
}

void TRelayDesignSetupForm::ObjReadTimerTimer() {
    const bool all = model_.ObjReadTimerTimer(*Prvek);
    ShowStates();
    // Stopped only after the states are drawn, so the last ones read still reach the boxes.
    if (all) ObjReadTimer->stop();
}

void TRelayDesignSetupForm::ObjCfgBoxClick() {
    if (filling_) return;
    // Copies all channels, not just the clicked one. Hidden boxes still hold what FormShow put
    // there, so their values do not change.
    for (size_t n = 0; n < PwrOnBox.size(); ++n) model_.Channels[n].PwrOn = PwrOnBox[n]->isChecked();
    model_.ObjCfgBoxClick();
}

void TRelayDesignSetupForm::ReportInvalidButton() {
    MessageRequest request;
    request.text = TRelayDesignSetupModel::kInvalidButtonText;
    request.caption = windowTitle().toStdString();
    request.icon = MessageIcon::Warning;
    Ctx().messagePort().ShowMessage(request);
}

void TRelayDesignSetupForm::TxButtonTabControlChange(int tab) {
    if (filling_) return;
    // A typed time that cannot be read, or was kept as the nearest its field holds, keeps the
    // function until it is said: the edits are about to show the other one.
    if (fields_.RefuseTabChange(*TxButtonTabControl, model_.Buttons.TxI)) return;
    // The controls still show the function being left, so they are saved before the model switches
    // to the other one.
    ButtonToModel();
    const bool stored = model_.Buttons.TxButtonTabControlChange(tab);
    // After a refusal the edits keep their texts, while a successful change drops them since they
    // belong to the function just left.
    if (!stored) ReportInvalidButton();
    else fields_.ResetAll();
    filling_ = true;
    // The tab follows the model, not the click: if the model did not switch, the bar goes back.
    // The guard stops this from running the handler again.
    TxButtonTabControl->setCurrentIndex(model_.Buttons.TxI);
    filling_ = false;
    ShowButton();
}

void TRelayDesignSetupForm::ActionGroupClick() {
    if (filling_) return;
    ButtonToModel();
    model_.Buttons.ActionGroupClick();
    // An action can change which times and items are enabled in the model, so the page is drawn
    // again after it.
    ShowButton();
}

void TRelayDesignSetupForm::BSBoxClick() {
    if (filling_) return;
    ButtonToModel();
    model_.Buttons.BSBoxClick();
    ShowButton();
}

void TRelayDesignSetupForm::OutReleBox1Click() {
    if (filling_) return;
    ButtonToModel();
    // The page is not redrawn here, unlike after the action and input clicks.
    model_.Buttons.OutReleBox1Click();
}

void TRelayDesignSetupForm::TimeEditChange() {
    if (filling_) return;
    // The model notes the time of the keystroke by the program's clock, and the timer is restarted
    // with it, so only a pause in typing leads to parsing.
    model_.Buttons.TimeEditChange(Ctx().clock().TickMs());
    Timer1->start(static_cast<int>(TRelayDesignButtons::kParseDelayMs));
}

void TRelayDesignSetupForm::Timer1Timer() {
    // Two clocks are involved: the timer wakes the form, but the model decides by the program's
    // clock. Due means take both edits, pending means wait a little longer, and neither means
    // there is nothing left to take.
    if (model_.Buttons.ParseDue(Ctx().clock().TickMs())) {
        Timer1->stop();
        fields_.TakeAll();
    } else if (model_.Buttons.ParsePending()) {
        Timer1->start(kRetryMs);  // the program's clock is not quite there yet
    }
}

void TRelayDesignSetupForm::Spin(bool timer, bool up) {
    QLineEdit* edit = timer ? TimeEdit : DelayEdit;
    // A time still being typed is taken first, so the step counts from that value and not from the
    // one before it.
    fields_.Take(*edit);
    // A step is a new choice: it replaces a text that could not be read.
    if (timer) model_.Buttons.TimerSpin(up);
    else model_.Buttons.DelaySpin(up);
    const char separator = Ctx().decimalSeparator;
    fields_.Reset(*edit, Q(timer ? model_.Buttons.TimerText(separator) : model_.Buttons.DelayText(separator)));
    // The other edit is brought up to date as well, but through Show, so a text waiting there is
    // not thrown away.
    ShowTimes();
}

void TRelayDesignSetupForm::OKButtonClick() {
    // A typed time not read yet is part of what the user saves; one that cannot be read, or was
    // kept as the nearest its field holds, keeps the dialog open on its edit until it is said.
    if (fields_.Refuse()) return;
    // Done after Refuse, which may have taken the typed times, and before Write, so the last
    // clicks are part of what is saved.
    ButtonToModel();
    // When the model rejects the button's settings the dialog stays open, with the tab set to the
    // function the model names in TxI.
    if (!model_.Write(*Prvek)) {
        ReportInvalidButton();
        filling_ = true;
        TxButtonTabControl->setCurrentIndex(model_.Buttons.TxI);
        filling_ = false;
        return;
    }
    ObjReadTimer->stop();
    // Reached only after a successful write, so neither a cancelled dialog nor a rejected one sets
    // this mark.
    Prvek->ZmenaZobrazeni = true;
    accept();
}

const LanguageDocument* TRelayDesignSetupForm::Lng() const { return Prvek->lngSoubor; }

int32_t OpenRelayDesignSetup(TTOLKElement& element, bool online) {
    // The form lives on the stack for the length of the modal exec. activeWindow can be null, and
    // the dialog then simply has no owner.
    TRelayDesignSetupForm form(QApplication::activeWindow(), element, online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterRelayDesignSetupForm(TSettingsDialogRegistry& registry) {
    // Ties the element class to this dialog. The third argument of the registry's callback is not
    // used here.
    registry.Register(ectRelayDesign,
                      [](TTOLKElement& element, bool online, int32_t) { return OpenRelayDesignSetup(element, online); });
}
