/*
 * Lets the user choose how to reach a transceiver, by serial port or by network address, and hands
 * the choice back to the caller. The constructor builds the controls, loads the earlier choice and
 * runs FormShow, which fills the port box, applies the first history entry and sets which parts
 * are enabled. From then on a timer keeps the port box in step with the machine, and the port scan
 * pauses that timer while it works. The network port is held twice, as text in its field and as
 * tcpPort_, and ShowPort sets both together. TComSetupWindow runs the dialog modally and copies
 * the controls into the choice after OK.
 */
#include "gui/radio/com_drv_serial_setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "core/radio/com_port_scan.h"
#include "core/model/message_port.h"
#include "core/platform/serial_port.h"
#include "core/radio/com_setup_entries.h"
#include "core/setup/typed_tcp_port.h"
#include "core/setup/uni_sens_grafika.h"
#include "gui/radio/com_drv_status_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const char* key) { return Q(LngText(nullptr, key)); }

constexpr int kRescanMs = 1000;
constexpr int32_t kInterfaceImageId = 0x100000;

}  // namespace

TComDrvSerialSetupForm::TComDrvSerialSetupForm(QWidget* owner, const TComSetupChoice& choice) : QDialog(owner) {
    setObjectName("ComDrvSerialSetupForm");
    StartProgram = [](const std::string& path) { return QProcess::startDetached(Q(path), {}); };
    BuildControls();
    // A number outside 1 to 255 becomes 1. Left to the spin box, 300 would be cut to 255 instead.
    CFGIEdit->setValue(choice.cfgi < 1 || choice.cfgi > 255 ? 1 : choice.cfgi);
    AutoCFGICheckBox->setChecked(choice.autoCfgi);
    for (const std::string& entry : choice.history) HistorieListBox->addItem(Q(entry));
    // Comes last because it reads the history list and the check box filled above. A caller can
    // change SysClassTty only after construction, so this first port list comes from the default
    // folder.
    FormShow();
}

void TComDrvSerialSetupForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    LocalDeviceRadioButton = new QRadioButton(this);
    LocalPanel = new QWidget(this);
    auto* local = new QHBoxLayout(LocalPanel);
    PortLabel = new QLabel(LocalPanel);
    PortCombo = new QComboBox(LocalPanel);
    // Editable: an earlier setting may name a port that is not plugged in now.
    PortCombo->setEditable(true);
    PortCombo->setMinimumContentsLength(28);
    RescanButton = new QPushButton(LocalPanel);
    LocalImage = new QLabel(LocalPanel);
    local->addWidget(PortLabel);
    local->addWidget(PortCombo, 1);
    local->addWidget(RescanButton);
    local->addWidget(LocalImage);
    // QLabel has no double-click signal, so eventFilter picks the event up.
    PortLabel->installEventFilter(this);
    IpDeviceRadioButton = new QRadioButton(this);
    RemotePanel = new QWidget(this);
    auto* remote = new QFormLayout(RemotePanel);
    TCPAddrEdit = new QLineEdit(RemotePanel);
    TCPPortEdit = new QLineEdit(RemotePanel);
    TCPNoteEdit = new QLineEdit(RemotePanel);
    TCPPortEdit->installEventFilter(this);
    remote->addRow(L("CommSetup/IPAddr"), TCPAddrEdit);
    remote->addRow(L("CommSetup/IPPort"), TCPPortEdit);
    remote->addRow(L("InfoTab/ColNote"), TCPNoteEdit);
    RemoteScanButton = new QPushButton(RemotePanel);
    remote->addRow(QString(), RemoteScanButton);
    HistoriePanel = new QWidget(this);
    auto* history = new QVBoxLayout(HistoriePanel);
    history->addWidget(new QLabel(L("CommSetup/History"), HistoriePanel));
    HistorieListBox = new QListWidget(HistoriePanel);
    history->addWidget(HistorieListBox);
    CFGIPanel = new QWidget(this);
    auto* cfgi = new QHBoxLayout(CFGIPanel);
    AutoCFGICheckBox = new QCheckBox(L("CommSetup/AutoCFGI"), CFGIPanel);
    CFGILabel = new QLabel(L("CommSetup/CFGI"), CFGIPanel);
    CFGIEdit = new QSpinBox(CFGIPanel);
    CFGIEdit->setRange(1, 255);
    CFGILabel->setBuddy(CFGIEdit);  // names the box when a typed value is kept
    cfgi->addWidget(AutoCFGICheckBox);
    cfgi->addStretch();
    cfgi->addWidget(CFGILabel);
    cfgi->addWidget(CFGIEdit);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(L("Buttons/OK"), this);
    CancelButton = new QPushButton(L("Buttons/Cancel"), this);
    AdvanceBitBtn = new QPushButton(L("Buttons/Advance"), this);
    OKButton->setDefault(true);
    buttons->addWidget(AdvanceBitBtn);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    DebugLabel = new QLabel(this);
    DebugLabel->hide();
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* w : {static_cast<QWidget*>(LocalDeviceRadioButton), LocalPanel,
                       static_cast<QWidget*>(IpDeviceRadioButton), RemotePanel, HistoriePanel, CFGIPanel,
                       static_cast<QWidget*>(DebugLabel)})
        layout->addWidget(w);
    layout->addLayout(buttons);
    // Ties the window to its size hint: it grows by itself when Advance shows the hidden panels,
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    RescanTimer = new QTimer(this);
    RescanTimer->setInterval(kRescanMs);
    connect(RescanTimer, &QTimer::timeout, this, [this] { RescanTimerTimer(); });
    // Switching from one radio button to the other toggles both, so TypDeviceClick runs twice.
    // That does no harm, as it works from the current state of the buttons alone.
    connect(LocalDeviceRadioButton, &QRadioButton::toggled, this, [this] { TypDeviceClick(); });
    connect(IpDeviceRadioButton, &QRadioButton::toggled, this, [this] { TypDeviceClick(); });
    connect(HistorieListBox, &QListWidget::itemDoubleClicked, this, [this] { HistorieListBoxDblClick(); });
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this] { AdvanceBitBtnClick(); });
    connect(AutoCFGICheckBox, &QCheckBox::toggled, this, [this] { AutoCFGICheckBoxClick(); });
    connect(TCPAddrEdit, &QLineEdit::textChanged, this, [this] { TCPAddrEditChange(); });
    // textEdited comes from the user's typing, not from setText, so a port written by the program
    // does not clear the flag here.
    connect(TCPPortEdit, &QLineEdit::textEdited, this, [this] { portPrefilled_ = false; });
    fields_.Bind(*TCPPortEdit, [this](const std::string& typed) { return TakeTcpPort(typed, tcpPort_); });
    connect(RescanButton, &QPushButton::clicked, this, [this] { RescanButtonClick(); });
    connect(RemoteScanButton, &QPushButton::clicked, this, [this] { RemoteScanButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, &TComDrvSerialSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TComDrvSerialSetupForm::FormShow() {
    IpDeviceRadioButton->setEnabled(true);
    setWindowTitle(L("CommSetup/Title"));
    LocalDeviceRadioButton->setText(L("CommSetup/Local"));
    PortLabel->setText(L("CommSetup/COMPort"));
    RescanButton->setText(L("CommSetup/Rescan"));
    IpDeviceRadioButton->setText(L("CommSetup/TCPIP"));
    RemoteScanButton->setText(L("CommSetup/SearchZ9Gatix"));
    RemoteScanButton->setToolTip(L("CommSetup/SearchZ9Gatixhint"));
    IPDetectFile = FindIpDeviceDetectionTool();
    const std::string image = TUniSensGrafika::GetDefImgFile(kInterfaceImageId, false, 0);
    if (!image.empty() && QFile::exists(Q(image))) LocalImage->setPixmap(QPixmap(Q(image)));
    // Hidden before the history is applied, because a network entry opens these panels again
    // through TypDeviceClick. Such a window therefore starts expanded.
    RemotePanel->hide();
    HistoriePanel->hide();
    CFGIPanel->hide();
    RescanTimerTimer();
    // RescanTimerTimer restarts the timer only if it was running before, so the first start has to
    // be made here.
    RescanTimer->start();
    HistorieListBoxDblClick();
    // Called directly because setChecked emits no toggled signal when the box already has that
    // state, for instance when it stays unchecked.
    AutoCFGICheckBoxClick();
    TypDeviceClick();
}

// Copies the current history entry into the controls; also used on opening. Without history the
// local interface is chosen, and without a current row the first entry counts.
void TComDrvSerialSetupForm::HistorieListBoxDblClick() {
    TCPNoteEdit->clear();
    if (HistorieListBox->count() == 0) {
        LocalDeviceRadioButton->setChecked(true);
        return;
    }
    if (!HistorieListBox->currentItem()) HistorieListBox->setCurrentRow(0);
    const TSetupHistoryChoice entry = ParseSetupHistoryEntry(HistorieListBox->currentItem()->text().toStdString());
    if (entry.local) {
        PortCombo->setCurrentText(Q(entry.portEntry));
        LocalDeviceRadioButton->setChecked(true);
        return;
    }
    // The address goes first: its change signal may fill an empty port field with 9500 and set
    // portPrefilled_. The two lines below then put in the entry's own port and clear the flag, so
    // entering the field does not select that port.
    TCPAddrEdit->setText(Q(entry.address));
    ShowPort(entry.port);
    portPrefilled_ = false;
    TCPNoteEdit->setText(Q(entry.note));
    IpDeviceRadioButton->setChecked(true);
}

// Enables the panel of the chosen interface. Choosing the network also expands the window, as its
// fields would otherwise stay hidden.
void TComDrvSerialSetupForm::TypDeviceClick() {
    const bool local = LocalDeviceRadioButton->isChecked();
    const bool remote = IpDeviceRadioButton->isChecked() && IpDeviceRadioButton->isEnabled();
    LocalPanel->setEnabled(local);
    RemotePanel->setEnabled(remote);
    if (remote) AdvanceBitBtnClick();
}

// Expands the window for good: nothing shows the Advance button again or hides the panels. The
// search button appears only if FormShow found a discovery program.
void TComDrvSerialSetupForm::AdvanceBitBtnClick() {
    IpDeviceRadioButton->setEnabled(true);
    RemoteScanButton->setVisible(!IPDetectFile.empty());
    RemotePanel->show();
    HistoriePanel->show();
    CFGIPanel->show();
    AdvanceBitBtn->hide();
}

void TComDrvSerialSetupForm::AutoCFGICheckBoxClick() {
    const bool manual = !AutoCFGICheckBox->isChecked();
    CFGIEdit->setEnabled(manual);
    CFGILabel->setEnabled(manual);
}

// Offers the standard port once an address is entered, but leaves a port that is already there
// alone. The flag is set after ShowPort so that TCPPortEditEnter selects the text for overwriting.
void TComDrvSerialSetupForm::TCPAddrEditChange() {
    if (!TCPPortEdit->text().isEmpty()) return;
    ShowPort("9500");
    portPrefilled_ = true;
}

// Keeps tcpPort_ equal to the field, so OK can accept a port the user never touched.
void TComDrvSerialSetupForm::ShowPort(const std::string& port) {
    tcpPort_ = port;
    fields_.Reset(*TCPPortEdit, Q(port));
}

void TComDrvSerialSetupForm::TCPPortEditEnter() {
    if (!portPrefilled_) return;
    // A mouse click places the cursor after the focus arrives: select once that is done.
    QTimer::singleShot(0, TCPPortEdit, [this] {
        // Asked again because the user may have typed in the meantime; selecting then would let
        // the next key wipe the new text.
        if (portPrefilled_) TCPPortEdit->selectAll();
    });
}

// Brings the port box up to date for the timer, a double click on the window and the scan. The
// timer rests meanwhile and resumes only if it was running, so a caller that stopped it finds it
// still stopped.
void TComDrvSerialSetupForm::RescanTimerTimer() {
    const bool running = RescanTimer->isActive();
    RescanTimer->stop();
    std::vector<std::string> ports;
    // An unreadable port folder says nothing about the ports: the box stays as it is.
    std::error_code error;
    // With the error code passed in, a folder that cannot be read gives false instead of an
    // exception.
    if (std::filesystem::is_directory(SysClassTty, error)) {
        GetSerialPortList(ports, SysClassTty);
        std::vector<std::string> entries;
        for (int i = 0; i < PortCombo->count(); ++i) entries.push_back(PortCombo->itemText(i).toStdString());
        const std::vector<std::string> merged = MergePortEntries(entries, ports);
        // Refilling only on a change keeps the box from being emptied and rebuilt every second
        // while the user works in it.
        if (merged != entries) {
            // The typed or chosen text survives the refill.
            const QString text = PortCombo->currentText();
            PortCombo->clear();
            for (const std::string& entry : merged) PortCombo->addItem(Q(entry));
            PortCombo->setCurrentText(text);
        }
    }
    if (running) RescanTimer->start();
}

void TComDrvSerialSetupForm::RescanButtonClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RescanTimerTimer();
    // The refresh above leaves the timer running. It is stopped so that no tick can refill the box
    // while OnProgress addresses its items by index.
    RescanTimer->stop();
    TComPortScan scan(MakeScanKernel);
    // For debugging, the temporary kernel shows its status window and its states.
    if (DebugLabel->isVisible()) {
        scan.OnStateText = [this](const std::string& text) { DebugLabel->setText(Q(text)); };
        scan.MakeStatusWindow = [this] { return std::make_unique<TComDrvStatusWindow>(this); };
    }
    scan.OnProgress = [this](const std::vector<std::string>& entries, int index) {
        // The typed text is not an entry: the box shows the entries only while they change.
        for (int i = 0; i < PortCombo->count() && i < static_cast<int>(entries.size()); ++i)
            PortCombo->setItemText(i, Q(entries[static_cast<size_t>(i)]));
        // A negative index means no entry is being pointed at, so the open list is shown instead
        // of a selection.
        if (index >= 0) PortCombo->setCurrentIndex(index);
        else PortCombo->showPopup();
    };
    // Saved before the scan, since selecting entries in OnProgress overwrites the text of the box.
    const QString typed = PortCombo->currentText();
    std::vector<std::string> entries;
    for (int i = 0; i < PortCombo->count(); ++i) entries.push_back(PortCombo->itemText(i).toStdString());
    const TComPortScan::Outcome outcome = scan.Scan(entries);
    // Lists the ports anew after the scan has rewritten the item texts. The timer is stopped at
    // this point, so it needs its own start.
    RescanTimerTimer();
    RescanTimer->start();
    PortCombo->hidePopup();
    // Without a transceiver found the port box keeps what it held before the scan.
    if (outcome.selected >= 0 && outcome.selected < PortCombo->count()) PortCombo->setCurrentIndex(outcome.selected);
    else PortCombo->setCurrentText(typed);
    QApplication::restoreOverrideCursor();
}

void TComDrvSerialSetupForm::RemoteScanButtonClick() {
    std::error_code error;
    // The file is looked up again because it may have been removed since the window opened.
    // Whether the program started is not reported.
    if (!IPDetectFile.empty() && std::filesystem::is_regular_file(IPDetectFile, error) && StartProgram)
        StartProgram(IPDetectFile);
}

void TComDrvSerialSetupForm::PortLabelDblClick() {
    // Once visible, the label also makes the next scan show its states and status window.
    if (Ctx().appModeFlags.DbgFcnEn & 1u) DebugLabel->show();
}

void TComDrvSerialSetupForm::mouseDoubleClickEvent(QMouseEvent* event) {
    RescanTimerTimer();
    QDialog::mouseDoubleClickEvent(event);
}

bool TComDrvSerialSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PortLabel && event->type() == QEvent::MouseButtonDblClick) {
        PortLabelDblClick();
        // Reports the event as handled; otherwise it would pass on to the window, whose double
        // click refreshes the ports.
        return true;
    }
    // Falls through to the base class, so the field still receives its focus event.
    if (watched == TCPPortEdit && event->type() == QEvent::FocusIn) TCPPortEditEnter();
    return QDialog::eventFilter(watched, event);
}

void TComDrvSerialSetupForm::OKButtonClick() {
    // The port counts only for a network interface; the network identifier always.
    if (fields_.Refuse([this](const QLineEdit* edit) { return edit != TCPPortEdit || IpDeviceRadioButton->isChecked(); }))
        return;
    if (IpDeviceRadioButton->isChecked() && !IsTcpPort(tcpPort_)) {
        // No port typed, or one of the history that cannot be connected to.
        MessageRequest request;
        request.text = LngText(nullptr, "CommSetup/PortNotValid") + " \"" + tcpPort_ + "\"";
        request.icon = MessageIcon::Warning;
        Ctx().messagePort().ShowMessage(request);
        TCPPortEdit->setFocus();
        TCPPortEdit->selectAll();
        return;
    }
    accept();
}

// Takes pending input first, because tcpPort_ is read below and may lag behind the field. Both the
// serial and the network values are stored whatever the interface; choice.local tells which
// applies. The address loses surrounding blanks, the note keeps them.
void TComDrvSerialSetupForm::TakeChoice(TComSetupChoice& choice) {
    fields_.TakeAll();
    choice.cfgi = CFGIEdit->value();
    choice.autoCfgi = AutoCFGICheckBox->isChecked();
    choice.local = !IpDeviceRadioButton->isChecked();
    choice.portEntry = PortCombo->currentText().toStdString();
    choice.address = TCPAddrEdit->text().trimmed().toStdString();
    choice.port = tcpPort_;
    choice.note = TCPNoteEdit->text().toStdString();
}

// Blocks until the window closes. On cancel the caller's choice stays untouched, as TakeChoice is
// reached only after OK, while the form still exists.
int TComSetupWindow::Execute(TRF868ComKernel& /*kernel*/, TComSetupChoice& choice) {
    TComDrvSerialSetupForm form(owner_, choice);
    if (form.exec() != QDialog::Accepted) return mrCancel;
    form.TakeChoice(choice);
    return mrOk;
}
