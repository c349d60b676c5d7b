#include "gui/radio/com_drv_serial_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "tests/gui/support/event_loop.h"
#include "tests/gui/support/real_time_transceiver.h"
#include "tests/gui/support/typed_sweep.h"
#include "tests/sim/transceiver_link.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Entries(const QComboBox& box) {
    std::vector<std::string> entries;
    for (int i = 0; i < box.count(); ++i) entries.push_back(box.itemText(i).toStdString());
    return entries;
}

TEST(ComDrvSerialSetupForm, TcpHistoryEntryExpandsTheWindowAndIsHandedBack) {
    TComSetupChoice given;
    given.cfgi = 12;
    given.autoCfgi = true;
    given.history = {"TCP 10.0.0.9:9600 ,hall", "COM /dev/ttyUSB0"};
    TComDrvSerialSetupForm form(nullptr, given);
    EXPECT_TRUE(form.IpDeviceRadioButton->isChecked());
    EXPECT_TRUE(form.RemotePanel->isVisibleTo(&form)) << "an IP choice shows the advanced part";
    EXPECT_FALSE(form.AdvanceBitBtn->isVisibleTo(&form));
    EXPECT_FALSE(form.LocalPanel->isEnabled());
    EXPECT_FALSE(form.CFGIEdit->isEnabled()) << "the identifier comes from the interface";

    TComSetupChoice taken;
    form.TakeChoice(taken);
    EXPECT_FALSE(taken.local);
    EXPECT_EQ(taken.address, "10.0.0.9");
    EXPECT_EQ(taken.port, "9600");
    EXPECT_EQ(taken.note, "hall");
    EXPECT_EQ(taken.cfgi, 12);
    EXPECT_TRUE(taken.autoCfgi);

    // The second entry, a local port, clears the note and checks the local choice.
    form.HistorieListBox->setCurrentRow(1);
    form.HistorieListBoxDblClick();
    form.TakeChoice(taken);
    EXPECT_TRUE(taken.local);
    EXPECT_EQ(taken.portEntry, "COM /dev/ttyUSB0");
    EXPECT_TRUE(form.TCPNoteEdit->text().isEmpty());
    EXPECT_TRUE(form.LocalPanel->isEnabled());

    // An address typed with no port gets the standard one.
    form.TCPPortEdit->clear();
    form.TCPAddrEdit->setText("10.0.0.7");
    EXPECT_EQ(form.TCPPortEdit->text(), "9500");
}

// A port typed after the prefilled 9500, one that is no number, or one beyond 1..65535 is named and
// the window stays: a text that is no port until it is typed anew, a number beyond the range kept
// at the nearest port, shown and said once.
TEST(ComDrvSerialSetupForm, ATypoInTheNetworkPortIsNamedAndKeepsTheWindowOpen) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    struct Case {
        const char* typo;
        const char* shown;       // in the field after the first OK
        const char* words;       // in what is said
        const char* takenPort;   // handed back after a second OK; empty: refused again
    };
    const Case cases[] = {
        {"95009512", "65535", "(1 to 65535): it keeps 65535", "65535"},
        {"99999999999999999999999", "65535", "it keeps 65535", "65535"},
        {"-5", "1", "(1 to 65535): it keeps 1", "1"},
        {"0", "1", "it keeps 1", "1"},
        {"abc", "abc", "The network port must be a number from 1 to 65535: \"abc\"", ""},
        {"9a00", "9a00", "must be a number", ""},
        {"", "", "must be a number", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typo);
        TComSetupChoice given;
        given.history = {"TCP 10.0.0.9:9600"};
        TComDrvSerialSetupForm form(nullptr, given);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(form.IpDeviceRadioButton->isChecked());
        TestCtx().messages->shown.clear();
        form.setResult(-1);
        typed_sweep::TypeInto(form.TCPPortEdit, c.typo);
        if (!*c.typo) QTest::keyClick(form.TCPPortEdit, Qt::Key_Backspace);
        form.OKButton->click();
        EXPECT_EQ(form.result(), -1) << "not accepted";
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        const std::string& said = TestCtx().messages->shown[0].text;
        EXPECT_EQ(said.rfind("Port: ", 0), 0u) << "names the field: " << said;
        EXPECT_NE(said.find(c.words), std::string::npos) << said;
        EXPECT_EQ(form.TCPPortEdit->text().toStdString(), c.shown);
        EXPECT_EQ(QApplication::focusWidget(), form.TCPPortEdit);
        form.OKButton->click();
        TComSetupChoice taken;
        if (*c.takenPort) {
            EXPECT_EQ(form.result(), QDialog::Accepted) << "said once";
            EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
            form.TakeChoice(taken);
            EXPECT_EQ(taken.port, c.takenPort);
        } else {
            EXPECT_EQ(form.result(), -1) << "still no port";
            EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
        }
    }
    TComSetupChoice given;
    given.history = {"TCP 10.0.0.9:9600"};
    TComDrvSerialSetupForm form(nullptr, given);
    form.show();
    QApplication::setActiveWindow(&form);
    TestCtx().messages->shown.clear();
    typed_sweep::TypeInto(form.TCPPortEdit, "9512");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    TComSetupChoice taken;
    form.TakeChoice(taken);
    EXPECT_EQ(taken.port, "9512");
}

// OK hands back the history's setting as it stands; a history port that cannot be connected to is
// named, and a port the local choice does not use stops nothing.
TEST(ComDrvSerialSetupForm, OkWithoutAnEditHandsBackTheHistorysPort) {
    struct Case {
        const char* entry;
        bool accepted;
        const char* port;
    };
    const Case cases[] = {
        {"TCP 10.0.0.9:9600 ,hall", true, "9600"},
        {"TCP 10.0.0.9:70000", false, "70000"},
        {"TCP 10.0.0.9", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TComSetupChoice given;
        given.history = {c.entry};
        TComDrvSerialSetupForm form(nullptr, given);
        form.show();
        QApplication::setActiveWindow(&form);
        TestCtx().messages->shown.clear();
        form.setResult(-1);
        form.OKButton->click();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(TestCtx().messages->shown.size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(form.TCPPortEdit->text().toStdString(), c.port) << "the field shows what the history holds";
        TComSetupChoice taken;
        form.TakeChoice(taken);
        EXPECT_EQ(taken.port, c.port);
        if (!c.accepted) {
            // The local choice leaves the network port aside.
            form.LocalDeviceRadioButton->setChecked(true);
            form.OKButton->click();
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
    }
}

// The standard port filled in after an address is replaced by the port the installer types, however
// the field is entered; a port the installer set himself is edited like any text.
TEST(ComDrvSerialSetupForm, APortTypedAfterTheAddressReplacesTheStandardOne) {
    for (const bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "clicked into" : "tabbed into");
        TComSetupChoice given;
        given.history = {"TCP 10.0.0.9:9600"};
        TComDrvSerialSetupForm form(nullptr, given);
        form.show();
        QApplication::setActiveWindow(&form);
        form.TCPAddrEdit->setFocus();
        form.TCPPortEdit->clear();
        form.TCPAddrEdit->clear();
        QTest::keyClicks(form.TCPAddrEdit, "10.0.0.7");
        ASSERT_EQ(form.TCPPortEdit->text(), "9500");
        if (byMouse) QTest::mouseClick(form.TCPPortEdit, Qt::LeftButton, {}, form.TCPPortEdit->rect().center());
        else form.TCPPortEdit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(form.TCPPortEdit, "9611");
        EXPECT_EQ(form.TCPPortEdit->text(), "9611");
        TComSetupChoice taken;
        form.TakeChoice(taken);
        EXPECT_EQ(taken.port, "9611");
        EXPECT_EQ(taken.address, "10.0.0.7");

        // Once typed, the port is the installer's: entering the field again selects nothing.
        form.TCPAddrEdit->setFocus();
        QTest::mouseClick(form.TCPPortEdit, Qt::LeftButton, {}, form.TCPPortEdit->rect().center());
        QApplication::processEvents();
        form.TCPPortEdit->end(false);
        QTest::keyClicks(form.TCPPortEdit, "2");
        EXPECT_EQ(form.TCPPortEdit->text(), "96112");
    }
}

TEST(ComDrvSerialSetupForm, CollapsedWithoutHistoryAndPortBoxFollowsThePorts) {
    TempFolder root;
    const fs::path tty = fs::path(root.Path()) / "class";
    const fs::path driver = fs::path(root.Path()) / "drivers" / "ftdi_sio";
    fs::create_directories(driver);
    auto addTty = [&](const std::string& name) {
        fs::create_directories(tty / name / "device");
        fs::create_directory_symlink(driver, tty / name / "device" / "driver");
    };
    addTty("ttyUSB1");

    TComDrvSerialSetupForm form(nullptr, TComSetupChoice{});
    EXPECT_TRUE(form.LocalDeviceRadioButton->isChecked());
    EXPECT_FALSE(form.RemotePanel->isVisibleTo(&form));
    EXPECT_FALSE(form.HistoriePanel->isVisibleTo(&form));
    EXPECT_EQ(form.CFGIEdit->value(), 1);
    form.AdvanceBitBtnClick();
    EXPECT_TRUE(form.CFGIPanel->isVisibleTo(&form));

    form.SysClassTty = tty.string();
    form.RescanTimerTimer();
    EXPECT_EQ(Entries(*form.PortCombo), (std::vector<std::string>{"COM /dev/ttyUSB1 - ?"}));
    addTty("ttyUSB0");
    form.RescanTimerTimer();
    EXPECT_EQ(Entries(*form.PortCombo), (std::vector<std::string>{"COM /dev/ttyUSB0 - ?", "COM /dev/ttyUSB1 - ?"}));
    fs::remove_all(tty / "ttyUSB1");
    form.RescanTimerTimer();
    EXPECT_EQ(Entries(*form.PortCombo), (std::vector<std::string>{"COM /dev/ttyUSB0 - ?"}));
    // A port folder that cannot be read keeps the box.
    form.SysClassTty = (fs::path(root.Path()) / "missing").string();
    form.RescanTimerTimer();
    EXPECT_EQ(Entries(*form.PortCombo), (std::vector<std::string>{"COM /dev/ttyUSB0 - ?"}));
}

// The main window's communication setup shows the window; OK with a network interface
// makes the kernel connect to it.
TEST(ComDrvSerialSetupForm, MainWindowSetupConnectsToTheChosenNetworkInterface) {
    TMainForm form;
    form.show();
    QApplication::processEvents();
    UseRealTimeTransceiver(0x12);
    TransceiverLink link(TransceiverLink::Kind::Tcp);
    ASSERT_TRUE(link.Valid());
    link.StartBackground();
    const std::string setup = link.SetupString();  // "TCP 127.0.0.1:" + port
    const std::string port = setup.substr(setup.rfind(':') + 1);

    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TComDrvSerialSetupForm*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        dialog->AdvanceBitBtnClick();
        dialog->IpDeviceRadioButton->setChecked(true);
        dialog->TCPAddrEdit->setText("127.0.0.1");
        typed_sweep::TypeInto(dialog->TCPPortEdit, port);
        dialog->TCPNoteEdit->setText("desk");
        dialog->OKButton->click();
    });
    form.Actions()->Action("MenuKomSetup")->trigger();
    ASSERT_TRUE(shown);
    TRF868ComKernel& kernel = *form.ComKernel();
    EXPECT_EQ(kernel.GetSetupString(), setup + ",desk");

    form.Actions()->Action("ToolConnect")->trigger();
    EXPECT_TRUE(RunUntil([&] { return kernel.Opened(); }));
    EXPECT_GE(link.Connections(), 1);
    form.Actions()->Action("ToolConnect")->trigger();
    EXPECT_TRUE(RunUntil([&] { return !kernel.Opened(); }));
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    link.StopBackground();
}

// Rescan tries every listed port with a kernel of its own and selects the transceiver found;
// a port that cannot be opened says so.
TEST(ComDrvSerialSetupForm, RescanFindsTheTransceiverOnItsPort) {
    UseRealTimeTransceiver(0x0A);
    TransceiverLink link(TransceiverLink::Kind::Pty);
    ASSERT_TRUE(link.Valid());
    link.sim.SetIdentity(8, 0x40, 0x0A0B0C);
    link.StartBackground();
    TempFolder root;

    TComDrvSerialSetupForm form(nullptr, TComSetupChoice{});
    // No port folder: the box keeps what the test puts in it.
    form.SysClassTty = (fs::path(root.Path()) / "missing").string();
    form.PortCombo->clear();
    form.PortCombo->addItem(QString::fromStdString(link.SetupString() + " - ?"));
    form.PortCombo->addItem("COM /dev/ttyNoSuchPort0 - ?");
    form.RescanButton->click();
    const std::vector<std::string> entries = Entries(*form.PortCombo);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].ends_with(" (ID: $0A0B0C)")) << entries[0];
    EXPECT_EQ(entries[1], "COM /dev/ttyNoSuchPort0 - Lock");
    EXPECT_EQ(form.PortCombo->currentIndex(), 0);
    EXPECT_TRUE(form.RescanTimer->isActive()) << "the refresh runs again after the scan";
    EXPECT_FALSE(form.DebugLabel->isVisibleTo(&form));

    // With no transceiver answering, the typed port stays.
    link.StopBackground();
    form.PortCombo->removeItem(0);
    form.PortCombo->setCurrentText("COM /dev/ttyUSB7");
    form.RescanButton->click();
    EXPECT_EQ(Entries(*form.PortCombo), std::vector<std::string>{"COM /dev/ttyNoSuchPort0 - Lock"});
    EXPECT_EQ(form.PortCombo->currentText(), "COM /dev/ttyUSB7");
}

// The discovery program's button is there only when the program is installed; it starts it.
TEST(ComDrvSerialSetupForm, DiscoveryButtonOnlyWithTheProgram) {
    {
        TComDrvSerialSetupForm form(nullptr, TComSetupChoice{});
        form.AdvanceBitBtnClick();
        EXPECT_FALSE(form.RemoteScanButton->isVisibleTo(&form));
    }
    TempFolder program;
    const std::string tool = program / "Z9_GATIX/EN/ip_device_finder";
    TempFolder::WriteFile(tool, "#!/bin/sh\n");
    Ctx().programFolder = program.Path().string();
    Ctx().appModeFlags.Language = kLngCodeEnglish;
    TComDrvSerialSetupForm form(nullptr, TComSetupChoice{});
    std::vector<std::string> started;
    form.StartProgram = [&](const std::string& path) {
        started.push_back(path);
        return true;
    };
    form.AdvanceBitBtnClick();
    EXPECT_TRUE(form.RemoteScanButton->isVisibleTo(&form));
    form.IpDeviceRadioButton->setChecked(true);
    form.RemoteScanButton->click();
    EXPECT_EQ(started, std::vector<std::string>{tool});

    // The debug label comes with the debug functions only.
    form.PortLabelDblClick();
    EXPECT_FALSE(form.DebugLabel->isVisibleTo(&form));
    Ctx().appModeFlags.DbgFcnEn = 1;
    form.PortLabelDblClick();
    EXPECT_TRUE(form.DebugLabel->isVisibleTo(&form));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
