/*
 * Builds and runs a modal dialog that edits the outputs of a relay element through a
 * TRelaySetupModel. The constructor creates and wires the controls; the first setVisible(true)
 * runs FormShow, which loads the model from the element and copies it into the widgets. Edits of
 * names and options go back into model_ through the handlers, while a click on a state box is
 * passed to the model together with the element at once. A timer polls the model and repaints the
 * states until the model reports that it is done. OK hands the model to Write before accepting,
 * and Cancel skips that step.
 */
#include "gui/devices/actors/relay_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "gui/common/bitmap_file.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/output_state_box.h"

namespace {

// Pixels on each side of the fixed picture label, which is also the box LoadPicture scales into.
constexpr int kPictureSide = 128;
// Characters a channel name edit shows without scrolling.
constexpr int kNameEditChars = 20;
// Tags of the watchdog label and combo; a channel's controls carry its object index.
constexpr int kWdtLabelTag = 200;
constexpr int kWdtComboTag = 201;

// fromStdString decodes UTF-8, the counterpart of the toStdString used when a name goes back to
// the model.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Keeps the address of element, so the element must outlive the dialog. Nothing is read from it
// here: captions and values stay empty until FormShow.
TRelaySetupForm::TRelaySetupForm(QWidget* owner, TTOLKElement& element, bool online, int32_t startObjIndex)
    : QDialog(owner), Prvek(&element), Online(online), StartObjIndex(startObjIndex) {
    setObjectName("RelaySetupForm");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;

    NamesGroup = new QGroupBox(this);
    NamesGroup->setObjectName("NamesGroup");
    auto* names = new QGridLayout(NamesGroup);
    StateGroup = new QGroupBox(this);
    StateGroup->setObjectName("StateGroup");
    auto* states = new QVBoxLayout(StateGroup);
    PwrOnGroup = new QGroupBox(this);
    PwrOnGroup->setObjectName("PwrOnGroup");
    auto* pwrOn = new QVBoxLayout(PwrOnGroup);
    ObjWDTGroup = new QGroupBox(this);
    ObjWDTGroup->setObjectName("ObjWDTGroup");
    auto* wdt = new QVBoxLayout(ObjWDTGroup);
    // Controls are built for all channels, even those the element may lack; FormShow hides the
    // spare ones. Object names count from 1 while tags and array indexes count from 0, so channel
    // index 0 owns LabelEdit1 with tag 0.
    for (int i = 0; i < kChannels; ++i) {
        const auto n = static_cast<size_t>(i);
        const QString number = QString::number(i + 1);
        ChannelLabel[n] = new QLabel(NamesGroup);
        ChannelLabel[n]->setObjectName("Label" + number);
        LabelEdit[n] = new QLineEdit(NamesGroup);
        LabelEdit[n]->setObjectName("LabelEdit" + number);
        // A first limit from a constant; FormShow sets it again with the overload that takes the
        // element and the channel.
        LimitLabelEdit(*LabelEdit[n], kLabelRoom);
        LabelEdit[n]->setMinimumWidth(LabelEdit[n]->fontMetrics().averageCharWidth() * kNameEditChars);
        LabelEdit[n]->setProperty("tag", i);
        ChannelLabel[n]->setBuddy(LabelEdit[n]);
        // textChanged also fires for setText, so without the filling_ test the loading in FormShow
        // would reach LabelEditChange as if the user had typed.
        connect(LabelEdit[n], &QLineEdit::textChanged, this, [this, n](const QString& text) {
            if (filling_) return;
            model_.Channels[n].Name = text.toStdString();
            model_.LabelEditChange();
        });
        names->addWidget(ChannelLabel[n], i, 0);
        names->addWidget(LabelEdit[n], i, 1);

        CurReleBox[n] = new QCheckBox(StateGroup);
        CurReleBox[n]->setObjectName("CurReleBox" + number);
        CurReleBox[n]->setProperty("tag", i);
        // clicked is not emitted by setChecked. ShowStates refreshes these boxes from the timer
        // with filling_ off, so a signal that fired on plain state changes could turn a refresh
        // into a switch command.
        connect(CurReleBox[n], &QCheckBox::clicked, this, [this, i] { CurReleBoxClick(i); });
        states->addWidget(CurReleBox[n]);

        PwrOnBox[n] = new QCheckBox(PwrOnGroup);
        PwrOnBox[n]->setObjectName("PwrOnBox" + number);
        PwrOnBox[n]->setProperty("tag", i);
        // The power-on boxes, watchdog boxes and combo share one handler, which reads all of them
        // again instead of asking who sent the signal.
        connect(PwrOnBox[n], &QCheckBox::clicked, this, &TRelaySetupForm::ObjCfgBoxClick);
        pwrOn->addWidget(PwrOnBox[n]);

        ObjWDTBox[n] = new QCheckBox(ObjWDTGroup);
        ObjWDTBox[n]->setObjectName("ObjWDTBox" + number);
        ObjWDTBox[n]->setProperty("tag", i);
        connect(ObjWDTBox[n], &QCheckBox::clicked, this, &TRelaySetupForm::ObjCfgBoxClick);
        wdt->addWidget(ObjWDTBox[n]);
    }
    PowerLabel = new QLabel(StateGroup);
    PowerLabel->setObjectName("PowerLabel");
    // Stays hidden until ShowStates finds PowerVisible set in the model.
    PowerLabel->hide();
    states->addWidget(PowerLabel);
    ReadStateButton = new QPushButton(StateGroup);
    ReadStateButton->setObjectName("ReadStateButton");
    connect(ReadStateButton, &QPushButton::clicked, this, &TRelaySetupForm::StateBoxClick);
    states->addWidget(ReadStateButton);
    states->addStretch(1);
    pwrOn->addStretch(1);
    ObjWDTLabel = new QLabel(ObjWDTGroup);
    ObjWDTLabel->setObjectName("ObjWDTLabel");
    ObjWDTLabel->setProperty("tag", kWdtLabelTag);
    ObjWDTCombo = new QComboBox(ObjWDTGroup);
    ObjWDTCombo->setObjectName("ObjWDTCombo");
    ObjWDTCombo->setProperty("tag", kWdtComboTag);
    ObjWDTLabel->setBuddy(ObjWDTCombo);
    // activated is emitted for a user's choice and not for setCurrentIndex. ObjCfgBoxClick ends in
    // ShowOptions, which sets the index, so currentIndexChanged here would call the handler again
    // from within itself.
    connect(ObjWDTCombo, &QComboBox::activated, this, &TRelaySetupForm::ObjCfgBoxClick);
    wdt->addWidget(ObjWDTLabel);
    wdt->addWidget(ObjWDTCombo);
    wdt->addStretch(1);

    top->addWidget(NamesGroup, 1);
    top->addWidget(StateGroup);
    top->addWidget(PwrOnGroup);
    top->addWidget(ObjWDTGroup);
    layout->addLayout(top);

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
    connect(OKButton, &QPushButton::clicked, this, &TRelaySetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // finished comes after both accept and reject, so polling ends in either case. The lambda
    // reads ObjReadTimer when it runs, which is why it can be connected before the timer is
    // created below.
    connect(this, &QDialog::finished, this, [this] { ObjReadTimer->stop(); });

    ObjReadTimer = new QTimer(this);
    ObjReadTimer->setInterval(kObjReadMs);
    connect(ObjReadTimer, &QTimer::timeout, this, &TRelaySetupForm::ObjReadTimerTimer);
}

// Both exec() and show() arrive here, so the first display is caught however the dialog is opened.
// shown_ is set before FormShow runs, so a nested call cannot load twice, and hiding and showing
// the dialog again keeps the user's edits.
void TRelaySetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

// The order matters: GetFWParams comes before Load, and Load before FillTexts and LoadPicture,
// since these read OneChannel and PictureVariant from the model. FillTexts also fills the watchdog
// combo, in which ShowOptions then looks up the value.
void TRelaySetupForm::FormShow() {
    filling_ = true;
    Prvek->GetFWParams(true);
    model_.Load(*Prvek, Online, StartObjIndex);
    FillTexts();
    LoadPicture();
    // A channel that does not exist has its five controls hidden but still gets its option values.
    // ObjCfgBoxClick later reads back the boxes of all channels, hidden ones included, so they
    // must hold what the model loaded.
    for (int i = 0; i < kChannels; ++i) {
        const auto n = static_cast<size_t>(i);
        const TRelaySetupChannel& c = model_.Channels[n];
        for (QWidget* w : {static_cast<QWidget*>(ChannelLabel[n]), static_cast<QWidget*>(LabelEdit[n]),
                           static_cast<QWidget*>(CurReleBox[n]), static_cast<QWidget*>(PwrOnBox[n]),
                           static_cast<QWidget*>(ObjWDTBox[n])})
            w->setVisible(c.Exists);
        // Set before setText, so the edit already has this channel's limit when the name arrives.
        LimitLabelEdit(*LabelEdit[n], *Prvek, i);
        LabelEdit[n]->setText(Q(c.Name));
        PwrOnBox[n]->setChecked(c.PwrOn);
        PwrOnBox[n]->setEnabled(c.OptionsEnabled);
        ObjWDTBox[n]->setChecked(c.Wdt);
        ObjWDTBox[n]->setEnabled(c.OptionsEnabled);
    }
    ShowStates();
    ShowOptions();
    DevicePage->ShowPage();
    filling_ = false;

    ReadStateButton->setVisible(model_.ReadButtonVisible);
    // Disabling the group alone would grey its children only for as long as the group stays
    // disabled. Disabling each child as well keeps it off in its own right.
    if (!model_.StateEnabled) {
        StateGroup->setEnabled(false);
        for (QWidget* w : StateGroup->findChildren<QWidget*>()) w->setEnabled(false);
    }
    // Offline the timer still shows the states already read.
    ObjReadTimer->start();
}

// Needs a loaded model, because OneChannel chooses between two sets of captions.
void TRelaySetupForm::FillTexts() {
    const LanguageDocument* lng = Lng();
    // The mask keeps the low 24 bits of the ID, which fit six hexadecimal digits: 0x05001234 is
    // shown as 001234.
    setWindowTitle(Q(LngText(lng, "Config/Setting") + " - " + Prvek->Nazev(63, false, false, false) + " (ID:" +
                     IntToHexStrAnsi(static_cast<uint32_t>(Prvek->ID) & 0xFFFFFF, 6) + ")"));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));
    ReadStateButton->setText(Q(LngText(lng, "Buttons/Read")));
    NamesGroup->setTitle(Q(LngText(lng, "Config/Description")));
    StateGroup->setTitle(Q(LngText(lng, "Config/StateBox")));
    PwrOnGroup->setTitle(Q(LngText(lng, "Config/PwrOnBox")));
    DevicePage->FillTexts(lng);
    for (int i = 0; i < kChannels; ++i) {
        const auto n = static_cast<size_t>(i);
        const QString channel = Q(LngText(lng, "Config/Channel" + std::to_string(i + 1)));
        ChannelLabel[n]->setText(channel);
        CurReleBox[n]->setText(channel);
        PwrOnBox[n]->setText(channel);
        ObjWDTBox[n]->setText(channel);
    }
    // A single output is captioned by its state instead of a channel number. This overwrites what
    // the loop above has just set, so it has to follow it.
    if (model_.OneChannel) {
        CurReleBox[0]->setText(Q(LngText(lng, "Relay/State/RelayOn")));
        PwrOnBox[0]->setText(Q(LngText(lng, "Base/State/Enabled")));
        ObjWDTBox[0]->setText(Q(LngText(lng, "Base/State/Enabled")));
    }
    ObjWDTGroup->setTitle(Q(LngText(lng, "Config/ObjWDTTitle") + " (" + std::to_string(TRelaySetupModel::kWdtMinutes) +
                            " " + LngText(lng, "Config/TimeSettings/UnitMinutes5") + ")"));
    ObjWDTLabel->setText(Q(LngText(lng, "Config/ObjWDTType")));
    // Clearing first keeps a repeated call from doubling the entries. Each entry carries its model
    // value as item data, so the other methods work by value and not by position in the list.
    ObjWDTCombo->clear();
    ObjWDTCombo->addItem(Q(LngText(lng, "Relay/Config/ObjWDTType2")), TRelaySetupModel::kWdtValueFirst);
    ObjWDTCombo->addItem(Q(LngText(lng, "Relay/Config/ObjWDTType3")), TRelaySetupModel::kWdtValueLast);
}

// Without a file name, a file or a readable image the label just stays empty; no message is shown.
void TRelaySetupForm::LoadPicture() {
    const QString file = Q(TUniSensGrafika::GetDefImgFile(Prvek->ID, false, model_.PictureVariant));
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    const QImage image = ReadPictureFile(file);
    if (image.isNull()) return;
    // The image is fitted inside the 128-pixel square with its proportions kept: 256 by 64 becomes
    // 128 by 32.
    RelayImage->setPixmap(
        QPixmap::fromImage(image).scaled(RelayImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Paints what the model holds and requests nothing. Known and on are passed separately, so a state
// not read yet can be told from one that is off.
void TRelaySetupForm::ShowStates() {
    for (size_t n = 0; n < CurReleBox.size(); ++n)
        ShowOutputState(*CurReleBox[n], model_.Channels[n].StateKnown, model_.Channels[n].StateOn);
    PowerLabel->setText(Q(model_.Power));
    PowerLabel->setVisible(model_.PowerVisible);
}

void TRelaySetupForm::ShowOptions() {
    ObjWDTGroup->setVisible(model_.OBJWDTAble);
    ObjWDTLabel->setVisible(model_.WdtComboVisible);
    ObjWDTCombo->setVisible(model_.WdtComboVisible);
    // If neither entry carries WdtValue, findData gives -1 and the combo shows no choice.
    // currentData is then invalid, and ObjCfgBoxClick leaves the loaded value as it was.
    ObjWDTCombo->setCurrentIndex(ObjWDTCombo->findData(model_.WdtValue));
}

// Qt has already toggled the box when clicked arrives, so isChecked() is the state the user wants,
// not the old one. Polling starts again only if the model returns true; start() on a running timer
// restarts its interval.
void TRelaySetupForm::CurReleBoxClick(int32_t index) {
    if (filling_) return;
    if (model_.CurReleBoxClick(*Prvek, index, CurReleBox[static_cast<size_t>(index)]->isChecked()))
        ObjReadTimer->start();
}

// Polling may have stopped after an earlier complete reading, so it is started again to collect
// the new one.
void TRelaySetupForm::StateBoxClick() {
    model_.StateBoxClick(*Prvek);
    ObjReadTimer->start();
}

// The states are painted before the timer stops, so the result of the last tick is still shown.
void TRelaySetupForm::ObjReadTimerTimer() {
    const bool all = model_.ObjReadTimerTimer(*Prvek);
    ShowStates();
    if (all) ObjReadTimer->stop();
}

// Ticking the third watchdog box sets Channels[2].Wdt and writes the other channels back
// unchanged. The model gets its say after the copying, and ShowOptions then shows or hides the
// combo to match; the boxes themselves are not repainted.
void TRelaySetupForm::ObjCfgBoxClick() {
    if (filling_) return;
    for (size_t n = 0; n < PwrOnBox.size(); ++n) {
        model_.Channels[n].PwrOn = PwrOnBox[n]->isChecked();
        model_.Channels[n].Wdt = ObjWDTBox[n]->isChecked();
    }
    const QVariant value = ObjWDTCombo->currentData();
    if (value.isValid()) model_.WdtValue = value.toInt();
    model_.ObjCfgBoxClick();
    ShowOptions();
}

void TRelaySetupForm::OKButtonClick() {
    // A group kept as the nearest the page holds is said before anything is written.
    if (DevicePage->Refuse()) return;
    // Stopped before Write, so no tick can work on the element while it is being written, even if
    // events were processed meanwhile.
    ObjReadTimer->stop();
    model_.Write(*Prvek);
    // Set on the OK path only; Cancel leaves the flag as it was.
    Prvek->ZmenaZobrazeni = true;
    accept();
}

const LanguageDocument* TRelaySetupForm::Lng() const { return Prvek->lngSoubor; }

// Blocks until the dialog closes. The form lives on the stack, so the element has to stay valid
// just for this call, and closing the window without OK gives mrCancel.
int32_t OpenRelaySetup(TTOLKElement& element, bool online, int32_t startObjIndex) {
    TRelaySetupForm form(QApplication::activeWindow(), element, online, startObjIndex);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterRelaySetupForm(TSettingsDialogRegistry& registry) {
    // The lambda captures nothing, and the index it receives becomes the form's StartObjIndex,
    // which FormShow hands to the model's Load.
    registry.Register(ectRelay8, [](TTOLKElement& element, bool online, int32_t objIndex) {
        return OpenRelaySetup(element, online, objIndex);
    });
}
