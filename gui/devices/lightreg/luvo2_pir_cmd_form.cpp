/*
 * Builds a modal dialog with a button for each PIR command and hands the chosen command back as a
 * frame, without sending it. The constructor lays out the buttons and ties each to its command
 * word. Execute stores the target object and options and runs the dialog; showing it triggers
 * FormShow, which empties ControlCmd and adapts the groups to the target. A command button fills
 * ControlCmd and accepts, so the frame counts only after Execute has returned true.
 */
#include "gui/devices/lightreg/luvo2_pir_cmd_form.h"

#include <QGridLayout>
#include <QLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <string>
#include <utility>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // A push button in a dialog is auto-default otherwise, and Enter could then press a command
    // button.
    button->setAutoDefault(false);
    return button;
}

QLabel* NewHint(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TLuvo2PirCmdForm::TLuvo2PirCmdForm(QWidget* parent) : QDialog(parent) {
    setObjectName("Luvo2PirCmdForm");
    setWindowTitle(Q(LngText(nullptr, "Regli/State/Control")));
    auto* main = new QVBoxLayout(this);
    // The dialog's height follows the groups that are visible.
    main->setSizeConstraint(QLayout::SetFixedSize);

    PirStateGroup = new QGroupBox(Q(LngText(nullptr, "Luvo/RxPir/State/PirSetState")), this);
    PirStateGroup->setObjectName("PirStateGroup");
    auto* state = new QGridLayout(PirStateGroup);
    PirStateHint = NewHint(PirStateGroup, "PirStateHint", Q(LngText(nullptr, "Luvo/RxPir/State/PirSetStateHint")));
    SetPirOnBtn = NewButton(PirStateGroup, "SetPirOnBtn", Q(LngText(nullptr, "Luvo/RxPir/Control/Action/A0")));
    SetPirTimerBtn = NewButton(PirStateGroup, "SetPirTimerBtn",
                               Q(LngText(nullptr, "Luvo/RxPir/Control/Action/A2")) + " (10 s)");
    SetPirOffBtn = NewButton(PirStateGroup, "SetPirOffBtn", Q(LngText(nullptr, "Luvo/RxPir/Control/Action/A1")));
    SetPirOffTimeBtn = NewButton(PirStateGroup, "SetPirOffTimeBtn",
                                 Q(LngText(nullptr, "Luvo/RxPir/Control/OffTime")) + " (1 min.)");
    state->addWidget(PirStateHint, 0, 0, 1, 2);
    state->addWidget(SetPirOnBtn, 1, 0);
    state->addWidget(SetPirTimerBtn, 1, 1);
    state->addWidget(SetPirOffBtn, 2, 0);
    state->addWidget(SetPirOffTimeBtn, 2, 1);
    main->addWidget(PirStateGroup);

    PirLedTestGroup = new QGroupBox(Q(LngText(nullptr, "Luvo/RxPir/State/PirLedTest")), this);
    PirLedTestGroup->setObjectName("PirLedTestGroup");
    auto* led = new QGridLayout(PirLedTestGroup);
    PirLedTestHint = NewHint(PirLedTestGroup, "PirLedTestHint", Q(LngText(nullptr, "Luvo/RxPir/State/PirLedTestHint")));
    PirLedTestTimer10Button = NewButton(PirLedTestGroup, "PirLedTestTimer10Button",
                                        Q(LngText(nullptr, "Luvo/RxPir/Config/PIRTimer")) + " (10 min.)");
    PirLedTestOnButton = NewButton(PirLedTestGroup, "PirLedTestOnButton", Q(LngText(nullptr, "Regli/Control/PirAction1")));
    PirLedTestOffButton =
        NewButton(PirLedTestGroup, "PirLedTestOffButton", Q(LngText(nullptr, "Regli/Control/PirAction2")));
    led->addWidget(PirLedTestHint, 0, 0, 1, 3);
    led->addWidget(PirLedTestTimer10Button, 1, 0);
    led->addWidget(PirLedTestOnButton, 1, 1);
    led->addWidget(PirLedTestOffButton, 1, 2);
    main->addWidget(PirLedTestGroup);

    CloseButton = NewButton(this, "CloseButton", Q(LngText(nullptr, "Buttons/Close")));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CloseButton);
    main->addLayout(bottom);

    const std::pair<QPushButton*, uint32_t> words[] = {
        {SetPirOnBtn, kPirCmdOn},
        {SetPirTimerBtn, kPirCmdTimer},
        {SetPirOffBtn, kPirCmdOff},
        {SetPirOffTimeBtn, kPirCmdOffTime},
        {PirLedTestTimer10Button, kPirCmdLedTestTimer10},
        {PirLedTestOnButton, kPirCmdLedTestOn},
        {PirLedTestOffButton, kPirCmdLedTestOff},
    };
    // The init capture copies the word into each handler, because the array and the loop's
    // bindings are gone when a button is clicked.
    for (const auto& [button, word] : words)
        connect(button, &QPushButton::clicked, this, [this, w = word] { SetBtnClick(w); });
    // Closing rejects, so Execute returns false and ControlCmd stays as FormShow emptied it.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The fields are set before exec() because the show event it raises reads them in FormShow. AKanal
// is kept as a plain pointer and must stay valid while the dialog is open; null is accepted and
// leaves the command buttons disabled.
bool TLuvo2PirCmdForm::Execute(TTOLKObject* AKanal, uint32_t ADeviceFeatures, bool ARegli2Used) {
    Kanal = AKanal;
    DeviceFeatures = ADeviceFeatures;
    Regli2Used = ARegli2Used;
    return exec() == QDialog::Accepted;
}

void TLuvo2PirCmdForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TLuvo2PirCmdForm::FormShow() {
    // A frame left from the previous run must not survive into one that is cancelled.
    ControlCmd = {};
    TTOLKElement* device = Kanal ? Kanal->Parent : nullptr;
    if (device) setWindowTitle(Q(device->Nazev(Kanal->Index, true, false, true)));
    // Commands are enabled for object type 67 alone; with another type, or no object, the dialog
    // still opens but can only be closed.
    const bool pir = Kanal && Kanal->ObjType == 67;
    for (QPushButton* b : {SetPirOnBtn, SetPirTimerBtn, SetPirOffBtn, SetPirOffTimeBtn, PirLedTestTimer10Button,
                           PirLedTestOnButton, PirLedTestOffButton})
        b->setEnabled(pir);
    PirStateHint->setVisible(!PirStateHint->text().isEmpty());
    // Firmware 514 still hides the LED test and 515 shows it, provided Regli2Used is set and the
    // object has a parent element.
    PirLedTestGroup->setVisible(Regli2Used && device && device->FWVer > 514);
    PirLedTestOnButton->setVisible(DbgFcnOn());
    // Applies the changed visibility to the fixed-size layout at once, so the dialog opens at its
    // final height.
    layout()->activate();
}

// The frame must be in place when Execute returns, so it is built before accept() ends the modal
// loop.
void TLuvo2PirCmdForm::SetBtnClick(uint32_t word) {
    ControlCmd = Luvo2PirCmdFrame(word);
    accept();
}
