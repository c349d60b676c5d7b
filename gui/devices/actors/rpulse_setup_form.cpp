/*
 * Runs a setup dialog with a device page, a name, pulse width and delay for each channel, and the
 * channels' live states with test buttons. The first show loads the model from the element and
 * starts a timer, whose ticks let the model work and redraw the states. Names go to the model as
 * they are typed and times pass through fields_, but the settings are written to the element only
 * on OK. The test and read buttons call the model with the element at once. While code fills the
 * controls, filling_ silences the name and spin handlers.
 */
#include "gui/devices/actors/rpulse_setup_form.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/name_slot.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "gui/common/bitmap_file.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/setup/link_editor_form.h"

namespace {

// Side in pixels of the square kept for the picture. LoadPicture scales into it with the
// proportions kept, so a 256 by 128 image is shown as 128 by 64.
constexpr int kPictureSide = 128;
constexpr int kDiagWidth = 210;
// Characters the time edits take: the first channel's are wider.
constexpr std::array<int, 2> kTimeEditChars = {10, 5};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Only creates and connects the controls; texts and values wait for FormShow, which runs at the
// first show.
TRPulseSetupForm::TRPulseSetupForm(QWidget* owner, TTOLKElement& element, bool online)
    : QDialog(owner), Prvek(&element), Online(online) {
    setObjectName("RPulseSetupForm");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    // The page box is given the same model_.Page that the name edits notify through
    // LabelEditChange.
    DevicePage = new TActorDevicePageBox(model_.Page, this);
    top->addWidget(DevicePage, 1);
    auto* side = new QVBoxLayout;
    DeviceImage = new QLabel(this);
    DeviceImage->setObjectName("DeviceImage");
    DeviceImage->setFixedSize(kPictureSide, kPictureSide);
    DeviceImage->setAlignment(Qt::AlignCenter);
    side->addWidget(DeviceImage, 0, Qt::AlignHCenter);
    DiagList = new QListWidget(this);
    DiagList->setObjectName("DiagList");
    DiagList->setFixedWidth(kDiagWidth);
    // Stays hidden until AdvanceBitBtnClick; ShowPulseState skips the diagnostics until then.
    DiagList->hide();
    side->addWidget(DiagList, 1);
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setObjectName("AdvanceBitBtn");
    side->addWidget(AdvanceBitBtn);
    side->addStretch(0);
    top->addLayout(side);
    layout->addLayout(top);

    auto* channels = new QHBoxLayout;
    for (int ch = 0; ch < kChannels; ++ch) {
        const auto n = static_cast<size_t>(ch);
        const QString number = QString::number(ch + 1);
        ChGroup[n] = new QGroupBox(this);
        ChGroup[n]->setObjectName("Ch" + number + "Group");
        auto* grid = new QGridLayout(ChGroup[n]);
        ChLabel[n] = new QLabel(ChGroup[n]);
        LabelEdit[n] = new QLineEdit(ChGroup[n]);
        LabelEdit[n]->setObjectName("LabelEdit" + number);
        // A first limit, common to the channels; FormShow limits the edit again for this element
        // and channel.
        LimitLabelEdit(*LabelEdit[n], kLabelRoom);
        ChLabel[n]->setBuddy(LabelEdit[n]);
        grid->addWidget(ChLabel[n], 0, 0);
        grid->addWidget(LabelEdit[n], 0, 1, 1, 2);
        // This helper may capture the loop's locals by reference because it is called within the
        // same pass. The callbacks it binds outlive the loop, so they copy ch and width.
        const auto timeRow = [&](int row, QLabel*& label, QLineEdit*& edit, QToolButton*& up, QToolButton*& down,
                                 const char* name, bool width) {
            label = new QLabel(ChGroup[n]);
            edit = new QLineEdit(ChGroup[n]);
            edit->setObjectName(QString("Ch%1%2Edit").arg(number, name));
            // The first channel's edits take 10 characters, the second's 5. A further channel
            // needs its own entry in kTimeEditChars first.
            edit->setMaxLength(kTimeEditChars[n]);
            edit->setMinimumWidth(80);
            label->setBuddy(edit);
            grid->addWidget(label, row, 0);
            grid->addWidget(edit, row, 1);
            grid->addLayout(TLinkEditorForm::BuildSpinArrows(ChGroup[n], up, down), row, 2);
            fields_.Bind(*edit, [this, ch, width](const std::string& text) { return model_.TakePulseTime(ch, width, text); },
                         [this] { ShowPulseTimes(); });
        };
        timeRow(1, TimeLabel[n], TimeEdit[n], TimeUp[n], TimeDown[n], "Time", true);
        timeRow(2, DelayLabel[n], DelayEdit[n], DelayUp[n], DelayDown[n], "Delay", false);
        // textChanged is also emitted by setText, so without the filling_ check loading the names
        // in FormShow would count as an edit by the user.
        connect(LabelEdit[n], &QLineEdit::textChanged, this, [this, n](const QString& text) {
            if (filling_) return;
            model_.Channels[n].Name = text.toStdString();
            model_.Page.LabelEditChange();
        });
        connect(TimeUp[n], &QToolButton::clicked, this, [this, ch] { Spin(ch, true, true); });
        connect(TimeDown[n], &QToolButton::clicked, this, [this, ch] { Spin(ch, true, false); });
        connect(DelayUp[n], &QToolButton::clicked, this, [this, ch] { Spin(ch, false, true); });
        connect(DelayDown[n], &QToolButton::clicked, this, [this, ch] { Spin(ch, false, false); });
        channels->addWidget(ChGroup[n], 1);
    }
    layout->addLayout(channels);

    StateGroup = new QGroupBox(this);
    StateGroup->setObjectName("StateGroup");
    auto* states = new QGridLayout(StateGroup);
    for (int ch = 0; ch < kChannels; ++ch) {
        const auto n = static_cast<size_t>(ch);
        ActualStateLabel[n] = new QLabel(StateGroup);
        StateLabel[n] = new QLabel(StateGroup);
        StateLabel[n]->setObjectName(QString("StateLabel%1").arg(ch + 1));
        StateLabel[n]->setMinimumWidth(80);
        TestBtn[n] = new QPushButton(StateGroup);
        TestBtn[n]->setObjectName(QString("TestBtn%1").arg(ch + 1));
        connect(TestBtn[n], &QPushButton::clicked, this, [this, ch] { TestBtnClick(ch); });
        states->addWidget(ActualStateLabel[n], ch, 0);
        states->addWidget(StateLabel[n], ch, 1);
        states->addWidget(TestBtn[n], ch, 2);
    }
    ReadAllStateButton = new QPushButton(StateGroup);
    ReadAllStateButton->setObjectName("ReadAllStateButton");
    states->addWidget(ReadAllStateButton, 0, 3, 2, 1);
    states->setColumnStretch(1, 1);
    layout->addWidget(StateGroup);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addLayout(buttons);
    // The window follows its layout's size hint and cannot be resized by hand, so it adapts by
    // itself when the picture is hidden or the diagnostics list appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKButton, &QPushButton::clicked, this, &TRPulseSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ReadAllStateButton, &QPushButton::clicked, this, &TRPulseSetupForm::ReadAllStateButtonClick);
    connect(AdvanceBitBtn, &QPushButton::clicked, this, &TRPulseSetupForm::AdvanceBitBtnClick);

    // The pause timer comes from fields_; it is kept here under a second name so that closing the
    // dialog can stop it.
    ProcessTimer = fields_.PauseTimer();
    StateGrafikaTimer = new QTimer(this);
    StateGrafikaTimer->setInterval(kStateMs);
    connect(StateGrafikaTimer, &QTimer::timeout, this, &TRPulseSetupForm::StateGrafikaTimerTimer);
    // finished is emitted for OK and Cancel alike, so both timers stop whichever way the dialog
    // ends.
    connect(this, &QDialog::finished, this, [this] {
        StateGrafikaTimer->stop();
        ProcessTimer->stop();
    });
}

// show() and exec() both come through here, so the dialog is filled whichever way it is opened. A
// later show does not load the element again.
void TRPulseSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

// Load comes first because the names, the channels' Exists flags and the page are all shown from
// the model. The state timer starts last, so its first tick finds the dialog filled.
void TRPulseSetupForm::FormShow() {
    filling_ = true;
    model_.Load(*Prvek, Online, Ctx().clock().TickMs());
    FillTexts();
    LoadPicture();
    for (size_t n = 0; n < LabelEdit.size(); ++n) {
        LimitLabelEdit(*LabelEdit[n], *Prvek, static_cast<int>(n));
        LabelEdit[n]->setText(Q(model_.Channels[n].Name));
        // Disabling the group also disables the name, time and spin controls inside it.
        ChGroup[n]->setEnabled(model_.Channels[n].Exists);
    }
    // When neither debug condition holds the button is hidden, and the diagnostics list stays
    // closed with it.
    AdvanceBitBtn->setVisible(GetDbgMode() != 0 || DbgFcnTest(2));
    DevicePage->ShowPage();
    filling_ = false;
    ShowPulseTimes();
    ShowPulseState();
    StateGrafikaTimer->start();
}

void TRPulseSetupForm::FillTexts() {
    const LanguageDocument* lng = Lng();
    setWindowTitle(Q(LngText(lng, "Config/Setting") + " - " + Prvek->Nazev(63, true, false, false)));
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));
    AdvanceBitBtn->setText(Q(LngText(lng, "Buttons/Advance")));
    DevicePage->FillTexts(lng);
    for (int ch = 0; ch < kChannels; ++ch) {
        const auto n = static_cast<size_t>(ch);
        // Text keys count channels from 1, so ch 0 reads "RPulse/Config/CfgCh1".
        const std::string number = std::to_string(ch + 1);
        ChGroup[n]->setTitle(Q(LngText(lng, "RPulse/Config/CfgCh" + number)));
        ChLabel[n]->setText(Q(LngText(lng, "Config/Label")));
        TimeLabel[n]->setText(Q(LngText(lng, "RPulse/Config/PulseWidth")));
        DelayLabel[n]->setText(Q(LngText(lng, "RPulse/Config/Delay")));
        ActualStateLabel[n]->setText(Q(LngText(lng, "RPulse/State/ActualStateCh" + number)));
        TestBtn[n]->setText(Q(LngText(lng, "RPulse/State/TestBtn")));
        TestBtn[n]->setToolTip(Q(LngText(lng, "RPulse/State/TestBtnHint")));
    }
    StateGroup->setTitle(Q(LngText(lng, "Config/StateControl")));
    ReadAllStateButton->setText(Q(LngText(lng, "Buttons/Read")));
    ReadAllStateButton->setToolTip(Q(LngText(lng, "State/ReadBtnHint")));
}

// The label is hidden before any check, so an empty file name, a missing file or an unreadable
// image can simply return.
void TRPulseSetupForm::LoadPicture() {
    // Without a picture its place is not kept empty.
    DeviceImage->hide();
    const QString file = Q(TUniSensGrafika::GetDefImgFile(Prvek->ID, false, 0));
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    const QImage image = ReadPictureFile(file);
    if (image.isNull()) return;
    DeviceImage->show();
    DeviceImage->setPixmap(
        QPixmap::fromImage(image).scaled(DeviceImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TRPulseSetupForm::ShowPulseTimes() {
    // The earlier value is put back rather than false, so a caller that is itself filling the
    // controls stays protected.
    const bool wasFilling = filling_;
    filling_ = true;
    // A time that cannot be read stays to be mended, one being typed until it is left.
    for (int ch = 0; ch < kChannels; ++ch) {
        fields_.Show(*TimeEdit[static_cast<size_t>(ch)], Q(model_.WidthText(ch)));
        fields_.Show(*DelayEdit[static_cast<size_t>(ch)], Q(model_.DelayText(ch)));
    }
    filling_ = wasFilling;
}

// The model refreshes its states from the element first, then the labels, buttons and list are
// drawn from it. Called after loading, on each tick and after each button that may change a state.
void TRPulseSetupForm::ShowPulseState() {
    model_.ShowPulseState(*Prvek);
    const LanguageDocument* lng = Lng();
    for (size_t n = 0; n < StateLabel.size(); ++n) {
        const TRPulseSetupChannel& c = model_.Channels[n];
        // StateOn counts only when StateKnown is true; otherwise the label shows "?" and not a
        // guessed off.
        StateLabel[n]->setText(
            c.StateKnown ? Q(LngText(lng, c.StateOn ? "RPulse/State/StateOn" : "RPulse/State/StateOff")) : QString("?"));
        TestBtn[n]->setEnabled(Online && model_.Channels[n].Exists);
    }
    ReadAllStateButton->setEnabled(Online);
    // isVisible() is also false while the dialog itself is not shown, so the call from FormShow
    // during the first show ends here.
    if (!DiagList->isVisible()) return;
    const std::vector<std::string>& lines = model_.Diagnostics;
    while (DiagList->count() < static_cast<int>(lines.size())) DiagList->addItem(QString());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only a changed line is rewritten: the list does not flicker on every tick.
        QListWidgetItem* item = DiagList->item(static_cast<int>(i));
        const QString text = Q(lines[i]);
        if (item->text() != text) item->setText(text);
    }
}

// Takes the typed values of the bound fields at once, without waiting for the typing pause.
void TRPulseSetupForm::ProcessTimerTimer() { fields_.TakeAll(); }

// The width flag picks the pulse width or the delay. The typed text is taken before the step, so
// the step starts from what the user sees.
void TRPulseSetupForm::Spin(int ch, bool width, bool up) {
    if (filling_) return;
    QLineEdit* edit = (width ? TimeEdit : DelayEdit)[static_cast<size_t>(ch)];
    fields_.Take(*edit);
    // A step is a new choice: it replaces a text that could not be read.
    if (width) model_.WidthSpin(ch, up);
    else model_.DelaySpin(ch, up);
    // Reset has to come before ShowPulseTimes, which would leave an unreadable text in place.
    // After a step on "abc" the field shows the model's new value.
    fields_.Reset(*edit, Q(width ? model_.WidthText(ch) : model_.DelayText(ch)));
    ShowPulseTimes();
}

void TRPulseSetupForm::TestBtnClick(int ch) {
    // ShowPulseState disables the button offline as well; this check also covers a direct call.
    if (!Online) return;
    // The test pulses what the dialog shows, a width still being typed included.
    ProcessTimerTimer();
    model_.TestBtnClick(*Prvek, ch, Ctx().clock().TickMs());
    ShowPulseState();
}

// ShowPulseState enables the button only when Online. The states are redrawn at once rather than
// at the next tick.
void TRPulseSetupForm::ReadAllStateButtonClick() {
    model_.ReadAllStateButtonClick(*Prvek, Ctx().clock().TickMs());
    ShowPulseState();
}

// The tick comes from the same clock as the one given to Load and to the test and read calls, so
// the model's times can be compared with each other.
void TRPulseSetupForm::StateGrafikaTimerTimer() {
    model_.StateGrafikaTimerTimer(*Prvek, Ctx().clock().TickMs());
    ShowPulseState();
}

// A one-way switch: the button hides itself and the list stays for the rest of the dialog. Both
// the list and DiagnosticsShown must be on before ShowPulseState, which returns early for a hidden
// list; otherwise the lines would wait for the next tick.
void TRPulseSetupForm::AdvanceBitBtnClick() {
    AdvanceBitBtn->hide();
    DiagList->show();
    model_.DiagnosticsShown = true;
    ShowPulseState();
}

void TRPulseSetupForm::OKButtonClick() {
    // A time still being typed counts; one that cannot be read, or was kept as the nearest its
    // field holds, keeps the dialog open on it until it is said.
    if (fields_.Refuse()) return;
    // The timer stops before the write, so no further tick works on the model once OK has gone
    // through. Cancel skips all of this and leaves the edited settings unwritten.
    StateGrafikaTimer->stop();
    model_.Write(*Prvek);
    Prvek->ZmenaZobrazeni = true;
    accept();
}

const LanguageDocument* TRPulseSetupForm::Lng() const { return Prvek->lngSoubor; }

void RegisterRPulseSetupForm(TSettingsDialogRegistry& registry) {
    // The object index is ignored, since the dialog covers the whole element. The form lives on
    // the stack for one modal run, and any result other than Accepted is returned as mrCancel.
    registry.Register(ectRPulse, [](TTOLKElement& element, bool online, int32_t /*objIndex*/) {
        TRPulseSetupForm form(QApplication::activeWindow(), element, online);
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
}
