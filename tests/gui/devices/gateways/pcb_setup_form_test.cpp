// The IP gateway setup dialog opened from a project element and worked as an installer works
// it, against a simulated gateway on loopback.
#include "gui/devices/gateways/pcb_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/element_xml.h"
#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/devices/gateways/gatix_stored_config.h"
#include "core/model/element_list.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/number_format.h"
#include "core/model/place.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "gui/devices/gateways/gateway_dialogs.h"
#include "gui/devices/gateways/modbus_combo.h"
#include "gui/devices/gateways/pcb_data_panel.h"
#include "gui/devices/gateways/pcb_debug_panel.h"
#include "gui/devices/gateways/pcb_setup_page.h"
#include "gui/devices/gateways/pcb_zone_page.h"
#include "tests/gui/devices/gateways/pcb_form_steps.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/event_loop.h"
#include "tests/gui/support/live_qobjects.h"
#include "tests/gui/support/typed_prompt_answers.h"
#include "tests/sim/gatix_modbus_sim.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Opens the dialog through the gateway element, usually against a simulated gateway on loopback,
// and checks what the user sees, what the gateway received and what the element keeps. Tests call
// StartGateway before Open when they need a connection, because Open types the simulator's port
// into the address field. Messages gathers in the test context until a test clears it, so exact
// comparisons are preceded by a clear.
class PCBSetupFormTest : public testing::Test {
protected:
    // The program folder is filled with a variant list, a register table and a picture so that a
    // check of variant 12 finds something to show. The dialogs must be registered before Open,
    // since the element reaches its dialog through that registry.
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp / "prog";
        Ctx().workFolder = tmp / "work";
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml",
                              *ReadWholeFile(SourceDir() + "/tests/core/devices/gateways/fixtures/variants.xml"));
        // The application's picture and register table beside the variant files.
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/gatix12_regs.html",
                              "<html><body><table><tr><th>Register</th><th>Name</th></tr>"
                              "<tr><td>90</td><td>Z9_AppVariant</td></tr></table></body></html>");
        QImage picture(240, 120, QImage::Format_RGB32);
        picture.fill(QColor(0x30, 0x60, 0x90));
        ASSERT_TRUE(picture.save(QString::fromStdString(tmp / "prog/Z9_GATIX/Z9GATIX12.png"), "PNG"));
        RegisterGatewayDialogs(Ctx().settingsDialogs);
        gate->ElementClassType = ectPCB;
        gate->NastavNazev(-1, "Hall gateway");
        // Naming the gateway is part of the setup, so the change flag is cleared afterwards. A
        // test can then tell whether OK or Cancel in the dialog touched the element.
        gate->ZmenaZobrazeni = false;
    }

    // A gateway of variant 12, version 1.0 unless told otherwise.
    GatixModbusSim& StartGateway(GatixSimIdentity identity, int32_t layoutVariant = 12, int32_t layoutVersion = 10) {
        // The register layout and the identity are separate on purpose: the layout places the
        // simulator's registers, the identity is what it answers. The unknown-version test gives
        // layout 1.5 to a gateway that reports 2.5.
        TZ9GatixCfgRegMap layout;
        EXPECT_GT(LoadCfgRegMap(layout, layoutVariant, layoutVersion).Result, 0);
        // Starting again replaces the earlier simulator and destroys it, so a reference returned
        // by a previous call must not be used afterwards.
        sim = std::make_unique<GatixModbusSim>(layout, identity);
        EXPECT_TRUE(sim->Start());
        // A copy of the layout stays in the fixture for Reg, which turns a register kind into an
        // address. Reg gives useful addresses only after this point.
        map = layout;
        return *sim;
    }
    // Version 10 reads as "1.0". The radio ID is left at the simulator's own, 123456, which
    // differs from the element's E01230, so a check with this identity reports an ID mismatch
    // unless a test sets the radio ID.
    static GatixSimIdentity Identity() {
        GatixSimIdentity identity;
        identity.version = 10;
        return identity;
    }

    // Opens the dialog through the element's settings, as the main window does, and works it.
    int32_t Open(std::function<void(TPCBSetupForm&)> work) {
        // The work is handed over before Nastaveni is called, because that call returns only when
        // the dialog has closed. Its return value is the dialog's result, mrOk or mrCancel.
        WhenTheDialogOpens<TPCBSetupForm>([this, work](TPCBSetupForm& form) {
            form.Session.AnswerTimeoutMs = 1000;  // real time: room for a loaded test machine
            if (sim) {
                // The address is typed key by key over whatever the element had stored. Without a
                // simulator the field is left alone, so tests can check the stored address itself.
                form.ModbusIPAddressEdit->clear();
                QTest::keyClicks(form.ModbusIPAddressEdit, QString::fromStdString("127.0.0.1:" + std::to_string(sim->Port())));
            }
            work(form);
        });
        return gate->Nastaveni(false, 0);
    }

    static void Settle(TPCBSetupForm& form) { SettlePcbForm(form); }
    static void Click(TPCBSetupForm& form, QAbstractButton* button) { ClickAndSettle(form, button); }

    // Returns the texts of the messages shown since the list was last cleared, oldest first.
    // Comparing the whole vector also proves that nothing else was said.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        return texts;
    }
    static std::string Text(const std::string& key) { return LngText(nullptr, key); }
    static bool Red(const QLabel* label) { return label->palette().color(QPalette::WindowText) == QColor(Qt::red); }
    int32_t Reg(int32_t kind) const { return GetMBCfgRegAddr(map, kind); }

    TempFolder tmp;
    std::unique_ptr<TTOLKElementPCB> gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    std::unique_ptr<GatixModbusSim> sim;
    TZ9GatixCfgRegMap map;
};

// Follows one successful check from the untouched dialog to the enabled Read and Write buttons.
// The gateway's radio ID differs from the element's, so the mismatch message and the red label
// belong to the expected result.
TEST_F(PCBSetupFormTest, TheCheckShowsTheApplicationAndOpensReadAndWrite) {
    StartGateway(Identity());
    Open([&](TPCBSetupForm& form) {
        EXPECT_TRUE(form.ModbusRadioButton->isChecked());
        EXPECT_TRUE(form.ZevAvirovRadioButton->isVisible());
        EXPECT_FALSE(form.ModbusReadButton->isVisible()) << "nothing is read before a check";
        EXPECT_TRUE(form.ModbusCheckReadButton2->isVisible());
        EXPECT_FALSE(form.ModbusUIDSetButton->isEnabled());
        EXPECT_EQ(form.LabelEdit0->text(), "Hall gateway");
        EXPECT_EQ(form.ModbusCommGroup->title().toStdString(), Text("Gatix/Config/ModbusSheet/ModbusTCPTitle"));
        EXPECT_EQ(form.SearchCombo->count(), 3);
        EXPECT_EQ(form.SearchCombo->itemText(1).toStdString(), Text("Config/SearchMode1"));

        // A plain click, not the Click helper, because the helper would wait for the end and the
        // disabled controls could not be seen.
        form.ModbusCheckReadButton->click();
        EXPECT_TRUE(form.Session.Busy());
        EXPECT_FALSE(form.OKButton->isEnabled()) << "the controls wait while the check runs";
        EXPECT_FALSE(form.ModbusCheckReadButton->isEnabled());
        Settle(form);

        EXPECT_EQ(form.ModbusVariantLabel->text(), "Gatix IP 12");
        EXPECT_EQ(form.ModbusVersionLabel->text(), "1.0");
        EXPECT_FALSE(Red(form.ModbusVersionLabel));
        EXPECT_EQ(form.ModbusRFIDLabel->text(), "#123456 !");
        EXPECT_TRUE(Red(form.ModbusRFIDLabel));
        // The project's ID stands on the left and the ID the gateway answered on the right, both
        // as six hex digits.
        EXPECT_EQ(Messages(), (std::vector<std::string>{Text("Gatix/Config/ModbusSheet/IDError") + "\r\n#E01230 <==> #123456"}));
        EXPECT_TRUE(form.windowTitle().endsWith("Variant: 12 / Version: 1.0")) << form.windowTitle().toStdString();
        EXPECT_TRUE(form.ModbusAppMemo->toPlainText().contains("8 x Z9R8_Relay"));
        EXPECT_TRUE(form.ModbusAppImage->isVisible());
        EXPECT_TRUE(form.ModbusInfoPageControl->isTabVisible(1)) << "the register table";
        EXPECT_TRUE(form.ModbusBrowser->toPlainText().contains("Z9_AppVariant"));
        EXPECT_FALSE(form.ModbusCheckReadButton2->isVisible());
        EXPECT_TRUE(form.ModbusReadButton->isVisible());
        EXPECT_TRUE(form.ModbusReadButton->isEnabled());
        EXPECT_TRUE(form.ModbusWriteButton->isEnabled());
        EXPECT_TRUE(form.OKButton->isEnabled());
        EXPECT_EQ(form.ModbusProgress->value(), 999);
        EXPECT_EQ(form.ModbusProgress->property("gatixState").toInt(), static_cast<int>(GatixProgressState::Normal));
        EXPECT_TRUE(form.ModbusUnlockPanel->isVisible()) << "running without the TCP pipe";
        // The icon number follows the run state: 5 without the TCP pipe here, 6 with it and 7 for
        // an unlocked configuration in the run state test.
        EXPECT_EQ(form.ModbusUnlockImage->property("icon").toInt(), 5);
        CheckPicture(form, "pcb_setup_form_checked.png");

        // The second check finds the same wrong ID. The message list is not cleared before it, so
        // a size of 1 means that the user is not told twice.
        form.ModbusCheckReadButton->click();
        Settle(form);
        EXPECT_EQ(Messages().size(), 1u) << "the same ID only colours the label";
        EXPECT_TRUE(Red(form.ModbusRFIDLabel));
    });
}

// A check that cannot connect must leave the dialog usable: the check can be repeated and OK
// works, while Read, Write and the clock stay out of reach.
TEST_F(PCBSetupFormTest, ACheckWithoutAGatewayShowsTheErrorAndKeepsReadAndWriteAway) {
    StartGateway(Identity());
    // Starting and then stopping keeps the simulator object and its port number, so Open still
    // types an address, but no one listens there any more.
    sim->Stop();
    Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text("Gatix/Config/ModbusSheet/ReadError")});
        EXPECT_EQ(form.ModbusProgress->property("gatixState").toInt(), static_cast<int>(GatixProgressState::Error));
        // On an error the bar is filled completely and its state property turns to Error, so the
        // failure is shown over the full width.
        EXPECT_EQ(form.ModbusProgress->value(), form.ModbusProgress->maximum());
        EXPECT_FALSE(form.ModbusReadButton->isVisible());
        EXPECT_TRUE(form.ModbusCheckReadButton2->isVisible());
        EXPECT_TRUE(form.ModbusCheckReadButton->isEnabled());
        EXPECT_TRUE(form.OKButton->isEnabled());
        EXPECT_FALSE(form.RTCReadButton->isEnabled()) << "the clock needs an answering gateway";
    });
}

// The counterpart of the mismatch: with the element's own ID in the answer there is no exclamation
// mark, no red and no message.
TEST_F(PCBSetupFormTest, AMatchingRadioIdIsShownPlain) {
    GatixSimIdentity identity = Identity();
    identity.radioId = 0xE01230;
    StartGateway(identity);
    Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        EXPECT_EQ(form.ModbusRFIDLabel->text(), "#E01230");
        EXPECT_FALSE(Red(form.ModbusRFIDLabel));
        EXPECT_TRUE(Messages().empty());
    });
}

// A gateway planned in the project (a virtual device, listed as CE0000) is named in the message
// by the ID its tree lists, beside the radio ID the gateway answered.
TEST_F(PCBSetupFormTest, TheIdMessageNamesTheProjectsDeviceAsListed) {
    // Replaces the gateway of SetUp, so the element class has to be set again on the new one.
    gate = MakeGateway<TTOLKElementPCB>(0xCE0000, 4);
    gate->ElementClassType = ectPCB;
    gate->ArrayIdent = laVirtual;
    // Pins down that this device has two different IDs. The message below must use the listed
    // CE0000, and a dialog that took E00F00 from IDwithFC would fail.
    ASSERT_EQ(gate->IDwithFC(), 0xE00F00);
    StartGateway(Identity());
    Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        EXPECT_EQ(Messages(), (std::vector<std::string>{Text("Gatix/Config/ModbusSheet/IDError") + "\r\n#CE0000 <==> #123456"}));
        EXPECT_EQ(form.ModbusRFIDLabel->text(), "#123456 !");
        EXPECT_TRUE(Red(form.ModbusRFIDLabel));
    });
}

// One dialog goes through the voltages, with a new check for each, so the icon and hint must also
// change back from low to good.
TEST_F(PCBSetupFormTest, BatteryIconAndHintFollowVoltageAndLimit) {
    StartGateway(Identity());
    struct Case {
        float voltage;
        float limit;
        int icon;
        const char* key;
    };
    // The second row sits on the boundary: 2.2 against a limit of 2.2 still counts as low. Of the
    // two good ones, 3.0 gets icon 1 and 2.5 gets icon 2, with the same hint text.
    const Case cases[] = {
        {2.0f, 2.2f, 3, "Gatix/Config/ModbusSheet/ModbusBattLevelLow"},
        {2.2f, 2.2f, 3, "Gatix/Config/ModbusSheet/ModbusBattLevelLow"},
        {3.0f, 2.2f, 1, "Gatix/Config/ModbusSheet/ModbusBattLevelGood"},
        {2.5f, 2.2f, 2, "Gatix/Config/ModbusSheet/ModbusBattLevelGood"},
    };
    Open([&](TPCBSetupForm& form) {
        for (const Case& c : cases) {
            sim->SetSingle(Reg(rkVbatt), c.voltage);
            sim->SetSingle(Reg(rkVbattLowLimit), c.limit);
            Click(form, form.ModbusCheckReadButton);
            EXPECT_TRUE(form.BattLevelImage->isVisible());
            EXPECT_EQ(form.BattLevelImage->property("icon").toInt(), c.icon) << c.voltage;
            EXPECT_FALSE(form.BattLevelImage->pixmap().isNull());
            std::string hint = Text(c.key);
            // The language text carries the placeholders %a for the voltage and %l for the limit.
            // If a translation lacked one, find would return npos and replace would throw, failing
            // the test.
            hint.replace(hint.find("%a"), 2, FloatToAutoStr(c.voltage));
            hint.replace(hint.find("%l"), 2, FloatToAutoStr(c.limit));
            EXPECT_EQ(form.BattLevelImage->toolTip().toStdString(), hint);
        }
    });
}

// Puts the run state into the simulator's registers directly and lets a check read it, so that the
// display is tested apart from the dialog's own writing.
TEST_F(PCBSetupFormTest, RunStateShowsTheTcpPipeAndTheUnlockedConfiguration) {
    StartGateway(Identity());
    Open([&](TPCBSetupForm& form) {
        sim->SetReg(Reg(rkRadioConfig), 1);
        Click(form, form.ModbusCheckReadButton);
        EXPECT_TRUE(form.ModbusUnlockPanel->isVisible());
        EXPECT_EQ(form.ModbusUnlockImage->property("icon").toInt(), 6);
        std::string tcp = Text("Gatix/Config/ModbusSheet/ModbusAppStateTcpHint");
        // The hint has a "%n" placeholder that the dialog leaves out in this state, so it is
        // removed from the expected text too.
        tcp.erase(tcp.find("%n"), 2);
        EXPECT_EQ(form.ModbusUnlockPanel->toolTip().toStdString(),
                  tcp + " " + Text("Gatix/Config/ModbusSheet/ModbusAppStateSuspended"));

        // The unlocked state takes precedence: the radio configuration set above is still 1, yet
        // the icon becomes 7 and the unlock hint replaces the TCP one.
        sim->SetReg(98, kGatixUnlockCode);
        Click(form, form.ModbusCheckReadButton);
        EXPECT_EQ(form.ModbusUnlockImage->property("icon").toInt(), 7);
        EXPECT_EQ(form.ModbusUnlockPanel->toolTip().toStdString(),
                  Text("Gatix/Config/ModbusSheet/ModbusAppStateUnlockHint") + " " +
                      Text("Gatix/Config/ModbusSheet/ModbusAppStateSuspended"));
    });
}

// Covers the good end of both transfers. The pending mark is set by hand before each, with a
// different value, and must be gone after the operation has succeeded.
TEST_F(PCBSetupFormTest, ReadAndWriteEndWithTheirMessagesAndClearTheMark) {
    StartGateway(Identity());
    sim->SetReg(94, 2);
    Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        // The check has just reported the foreign radio ID; that message is dropped so that the
        // next comparison sees the read's message alone.
        TestCtx().messages->shown.clear();
        form.SetModbusChangeMark(1);
        EXPECT_TRUE(form.ModbusChangePanel->isVisible());
        // The mark is a frame around the Read and Write buttons: it starts 6 pixels left of Read
        // and ends 6 pixels right of Write.
        EXPECT_EQ(form.ModbusChangePanel->geometry().left(), form.ModbusReadButton->geometry().left() - 6);
        EXPECT_EQ(form.ModbusChangePanel->geometry().right(), form.ModbusWriteButton->geometry().right() + 6);

        Click(form, form.ModbusReadButton);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text("Gatix/Config/ModbusSheet/ReadDone")});
        // The visibility comes from register 94, set to 2 before the dialog opened, and it selects
        // the item at index 1.
        EXPECT_EQ(form.SearchCombo->currentIndex(), 1) << "visibility register 94 = 2";
        EXPECT_FALSE(form.ModbusChangePanel->isVisible());
        EXPECT_EQ(form.ModbusChangeMark.Tag(), 0);
        EXPECT_TRUE(form.Memo1->toPlainText().contains("Read 100 - "));

        form.SetModbusChangeMark(2);
        TestCtx().messages->shown.clear();
        // A zone's block: the zone page puts it into the image before a write.
        for (TPCBSetupPage* page : form.Pages())
            if (auto* zones = dynamic_cast<TPCBZonePage*>(page)) zones->Zones().Row(1)->SetMBConfigReg(0, 2, 0x4321);
        Click(form, form.ModbusWriteButton);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text("Gatix/Config/ModbusSheet/WriteDone")});
        // The value put into the zone row has travelled from the page through the image to the
        // gateway, where it lands in register 1200.
        EXPECT_EQ(sim->Reg(1200), 0x4321);
        EXPECT_EQ(sim->Reg(98), kGatixRunCode) << "the gateway runs again";
        EXPECT_FALSE(form.ModbusChangePanel->isVisible());
        EXPECT_TRUE(form.OKButton->isEnabled());
    });
}

// After a failed write the controls that were disabled while it ran must come back, or the user
// could neither retry nor leave the dialog.
TEST_F(PCBSetupFormTest, ARefusedWriteEndsInWriteErrorWithEveryControlEnabled) {
    StartGateway(Identity());
    Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        TestCtx().messages->shown.clear();
        // Function 3 is the Modbus read of holding registers. Letting it through means that the
        // gateway still answers reads and refuses the writes.
        sim->ArmFaultOn(GatixSimFault::Exception, 1000, 4, [](const GatixSimRequest& r) { return r.function != 3; });
        form.SetModbusChangeMark(1);
        Click(form, form.ModbusWriteButton);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text("Gatix/Config/ModbusSheet/WriteError")});
        for (QWidget* control : {static_cast<QWidget*>(form.OKButton), static_cast<QWidget*>(form.CancelButton),
                                 static_cast<QWidget*>(form.ModbusReadButton), static_cast<QWidget*>(form.ModbusWriteButton),
                                 static_cast<QWidget*>(form.ModbusCheckReadButton), static_cast<QWidget*>(form.RTCReadButton),
                                 static_cast<QWidget*>(form.ModbusUIDSetButton)})
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_FALSE(form.ModbusIPSetupButton->isEnabled()) << "no discovery program beside the program";
        EXPECT_TRUE(form.ModbusChangePanel->isVisible()) << "the changes were not written";
        EXPECT_EQ(form.ModbusChangeMark.Tag(), 1);
    });
}

// A write that does not go through, refused or cut off by a gateway that stops in the middle,
// leaves the changes marked as unwritten: in the dialog, in what OK stores with the element, and
// in the dialog opened again.
TEST_F(PCBSetupFormTest, AFailedWriteKeepsThePendingMarkThroughOkAndReopening) {
    // The two cases fail in different places: a refusal is an answer from the gateway, while a
    // stop in the middle breaks the connection after some blocks were already sent.
    const struct {
        const char* what;
        bool stopMidWrite;  // else the gateway refuses every write
    } cases[] = {{"refused", false}, {"the gateway stopped in the middle", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new element for each case, so that a mark stored by the first cannot make the second
        // pass.
        gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
        gate->ElementClassType = ectPCB;
        TestCtx().messages->shown.clear();
        StartGateway(Identity());
        EXPECT_EQ(Open([&](TPCBSetupForm& form) {
                      Click(form, form.ModbusCheckReadButton);
                      TestCtx().messages->shown.clear();
                      form.SetModbusChangeMark(1);
                      if (!c.stopMidWrite) {
                          sim->ArmFaultOn(GatixSimFault::Exception, 1000, 4, [](const GatixSimRequest& r) { return r.function != 3; });
                          Click(form, form.ModbusWriteButton);
                      } else {
                          // Clicked directly, because the gateway has to be stopped while the
                          // write is under way.
                          form.ModbusWriteButton->click();
                          // Past the unlock and the visibility, inside the configuration blocks.
                          EXPECT_TRUE(RunUntil([&] {
                              // The operation pauses on the test's clock, which stands still
                              // unless it is moved. Each turn of the loop jumps to the end of the
                              // current pause so that the write can reach the configuration
                              // blocks.
                              if (const std::optional<uint32_t> deadline = form.Session.PauseDeadline())
                                  TestCtx().clock->Advance(*deadline - TestCtx().clock->TickMs());
                              // Registers 94 and 98 are written before the configuration, so a
                              // request that is not a read and starts above 98 shows that the
                              // write has got into the blocks.
                              for (const GatixSimRequest& r : sim->Requests())
                                  if (r.function != 3 && r.start > 98) return true;
                              return false;
                          }));
                          sim->Stop();
                          // The stopped gateway leaves the operation waiting for an answer.
                          // Settling lets it run into its failure before the messages and the mark
                          // are checked.
                          Settle(form);
                      }
                      // The wording of the failure may differ between the two cases, so the test
                      // demands some message and excludes the one that reports success.
                      for (const std::string& message : Messages())
                          EXPECT_NE(message, Text("Gatix/Config/ModbusSheet/WriteDone"));
                      EXPECT_FALSE(Messages().empty()) << "the failure is said";
                      EXPECT_TRUE(form.ModbusChangePanel->isVisible());
                      EXPECT_EQ(form.ModbusChangeMark.Tag(), 1);
                      form.OKButton->click();
                  }),
                  mrOk);
        const uint32_t summary = static_cast<uint32_t>(gate->CfgPlus.GetValueDefNC(kGatixCfgPlusSummary, 0));
        // The mark sits in the six bits from bit 24 of the summary: 0x01000000 shifted right by 24
        // gives 1, and the mask drops the two bits above.
        EXPECT_EQ(summary >> 24 & 0x3F, 1u) << "the element keeps the mark";
        Open([](TPCBSetupForm& form) {
            EXPECT_TRUE(form.ModbusChangePanel->isVisibleTo(&form)) << "and the dialog shows it again";
            EXPECT_EQ(form.ModbusChangeMark.Tag(), 1);
            form.CancelButton->click();
        });
    }
}

// A failed read leaves the mark too: the dialog does not match the gateway.
TEST_F(PCBSetupFormTest, AFailedReadKeepsThePendingMark) {
    StartGateway(Identity());
    Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        TestCtx().messages->shown.clear();
        form.SetModbusChangeMark(4);
        // The fault hits requests that start at register 94 and no others, so the connection works
        // and the read fails partway.
        sim->ArmFaultOn(GatixSimFault::Exception, 3, 4, [](const GatixSimRequest& r) { return r.start == 94; });
        Click(form, form.ModbusReadButton);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text("Gatix/Config/ModbusSheet/ReadError")});
        EXPECT_TRUE(form.ModbusChangePanel->isVisible());
        EXPECT_EQ(form.ModbusChangeMark.Tag(), 4);
    });
}

// The limit is tested from both sides, with 9 and 61 seconds. The test's clock is the PC's time
// for the dialog, so the differences come out exact.
TEST_F(PCBSetupFormTest, TheClockSetButtonShowsOnlyWhenTheGatewayClockIsOffByMoreThan10s) {
    StartGateway(Identity());
    const auto gatewayClock = [&](int secondsBehind) {
        // The date value counts days, so seconds are divided by 86400: 61 seconds behind is about
        // 0.0007 of a day.
        sim->SetClock(DateTimeToCalendar(Ctx().clock().Now() - secondsBehind / 86400.0));
    };
    Open([&](TPCBSetupForm& form) {
        gatewayClock(9);
        Click(form, form.ModbusCheckReadButton);
        EXPECT_TRUE(form.RTCPicker->isVisible());
        EXPECT_TRUE(form.RTCReadButton->isVisible());
        EXPECT_FALSE(form.RTCResetButton->isVisible());
        EXPECT_TRUE(form.RTCDeltaLabel->text().startsWith("    (PC: ")) << form.RTCDeltaLabel->text().toStdString();

        gatewayClock(61);
        // The clock's own read button is enough to notice the new difference; no second check is
        // needed.
        Click(form, form.RTCReadButton);
        EXPECT_TRUE(form.RTCResetButton->isVisible());
        // 61 seconds are shown as one minute and one second, with a minus because the gateway is
        // behind.
        EXPECT_TRUE(form.RTCDeltaLabel->text().startsWith("- 1 min 1s")) << form.RTCDeltaLabel->text().toStdString();
        EXPECT_EQ(form.RTCDeltaLabel->palette().color(QPalette::WindowText), QColor(Qt::blue));

        Click(form, form.RTCResetButton);
        EXPECT_FALSE(form.RTCResetButton->isVisible()) << "set to the PC's time";
        // The picker's visible text can be something other than a date, such as the unknown text,
        // so the test compares it with the date and time that the picker holds.
        EXPECT_EQ(form.RTCPicker->dateTime().toString("HH:mm:ss d.M.yyyy").toStdString(),
                  form.RTCPicker->text().toStdString());
    });
}

// A gateway clock whose registers hold no date shows the date as unknown, never a day of 1899,
// and offers to set it; a clock read that fails says ReadError once and forgets the clock.
TEST_F(PCBSetupFormTest, AClockWithoutADateIsUnknownAndAFailedClockReadSaysSoOnce) {
    // Starts with a clock whose fields are all zero, sets it, and then makes a read fail. The
    // three displays that result must differ: unknown, a real date, and dashes.
    StartGateway(Identity());
    sim->SetClock({0, 0, 0, 0, 0, 0, 0});
    Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        EXPECT_TRUE(Messages().size() <= 1u) << "at most the radio ID's message";
        TestCtx().messages->shown.clear();
        Click(form, form.RTCReadButton);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(form.RTCPicker->text().toStdString(), Text("Gatix/Config/ModbusSheet/ModbusRTCUnknown"));
        EXPECT_FALSE(form.RTCPicker->text().contains("1899"));
        EXPECT_TRUE(form.RTCDeltaLabel->isVisible());
        EXPECT_TRUE(form.RTCDeltaLabel->text().startsWith(QString::fromStdString(Text("Gatix/Config/ModbusSheet/ModbusRTCInvalid"))))
            << form.RTCDeltaLabel->text().toStdString();
        EXPECT_TRUE(form.RTCResetButton->isVisible()) << "a clock without a date is one to set";
        CheckPicture(form, "pcb_setup_form_clock_unknown.png");

        // The set writes the PC's time; the next read shows it.
        Click(form, form.RTCResetButton);
        // The unknown text has to disappear after the set. Otherwise the picker would hold a date
        // while still showing that there is none.
        EXPECT_FALSE(form.RTCPicker->text().contains(QString::fromStdString(Text("Gatix/Config/ModbusSheet/ModbusRTCUnknown"))));
        EXPECT_EQ(form.RTCPicker->dateTime().toString("HH:mm:ss d.M.yyyy").toStdString(), form.RTCPicker->text().toStdString());

        TestCtx().messages->shown.clear();
        sim->ArmFaultOn(GatixSimFault::Exception, 1000, 4, {});
        Click(form, form.RTCReadButton);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text("Gatix/Config/ModbusSheet/ReadError")});
        // The time shown before the failed read is replaced by dashes, so an old reading cannot be
        // taken for the current one.
        EXPECT_EQ(form.RTCPicker->text(), "--:--:-- --.--.----");
    });
}

// Uses the panel as a developer would: write with Return, read with Return, a typing error, the
// lock register and the repeated read.
TEST_F(PCBSetupFormTest, TheDebugPanelWritesAndReadsBackAndATypoWritesNothing) {
    StartGateway(Identity());
    Open([&](TPCBSetupForm& form) {
        EXPECT_FALSE(form.ModbusInfoPageControl->isTabVisible(2)) << "the log is a developer's page";
        // A double click on the communication group brings up the log tab, which is hidden before.
        QTest::mouseDClick(form.ModbusCommGroup, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(form.ModbusInfoPageControl->isTabVisible(2));
        form.ModbusInfoPageControl->setCurrentIndex(2);
        TPCBDebugPanel& panel = *form.ModbusDebugPanel;

        panel.ModbusDebugAddrCombo->setEditText("2000");
        panel.ModbusDebugWrDataCombo->setEditText("#1234");
        QTest::keyClick(panel.ModbusDebugWrDataCombo->lineEdit(), Qt::Key_Return);
        Settle(form);
        EXPECT_EQ(sim->Reg(2000), 0x1234);
        // Nothing asked for a read here: the panel reads the register back after writing it. #1234
        // is 1*4096 + 2*256 + 3*16 + 4 = 4660.
        EXPECT_EQ(panel.ModbusDebugRdDataLabel->text(), "#1234");
        EXPECT_EQ(panel.ModbusDebugRdDataDecLabel->text(), "4660");
        EXPECT_TRUE(form.Memo1->toPlainText().contains("Debug Write 2000 - #1234 (4660)"));
        EXPECT_TRUE(form.OKButton->isEnabled());

        sim->SetReg(2001, 77);
        panel.ModbusDebugAddrCombo->setEditText("2001");
        // Return in the address field reads, while Return in the data field above writes.
        QTest::keyClick(panel.ModbusDebugAddrCombo->lineEdit(), Qt::Key_Return);
        Settle(form);
        EXPECT_EQ(panel.ModbusDebugRdDataDecLabel->text(), "77");
        // The address list works as a history with the latest entry on top, so 2001 comes before
        // 2000.
        EXPECT_EQ(panel.ModbusDebugAddrCombo->itemText(0), "2001");
        EXPECT_EQ(panel.ModbusDebugAddrCombo->itemText(1), "2000");

        sim->ClearRequests();
        TestCtx().messages->shown.clear();
        panel.ModbusDebugAddrCombo->setEditText("12x");
        panel.ModbusDebugWriteBtn->click();
        Settle(form);
        EXPECT_TRUE(sim->Requests().empty()) << "nothing is sent for a typo";
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find("\"12x\""), std::string::npos) << Messages()[0];
        // Register 0 is checked as well, in case the text that is not a number was turned into
        // address 0.
        EXPECT_EQ(sim->Reg(0), 0);

        // Register 98 tells whether the configuration is unlocked.
        panel.ModbusDebugAddrCombo->setEditText("98");
        sim->SetReg(98, kGatixUnlockCode);
        Click(form, panel.ModbusDebugReadBtn);
        // Reading register 98 in the debug panel also updates the unlock panel of the dialog: the
        // unlock code shows it and the run code hides it.
        EXPECT_TRUE(form.ModbusUnlockPanel->isVisible());
        sim->SetReg(98, kGatixRunCode);
        Click(form, panel.ModbusDebugReadBtn);
        EXPECT_FALSE(form.ModbusUnlockPanel->isVisible());

        // The repeated read clicks Read on every tick while it is enabled.
        panel.ModbusDebugAddrCombo->setEditText("2001");
        panel.ModbusDebugRepeatReadBox->click();
        EXPECT_TRUE(panel.ModbusDebugRepeatReadTimer->isActive());
        EXPECT_EQ(panel.ModbusDebugRepeatReadTimer->interval(), 5000);
        // The timer runs in real time, so after the normal 5000 ms have been checked the interval
        // is cut to 20 ms to keep the test short.
        panel.ModbusDebugRepeatReadTimer->setInterval(20);
        sim->SetReg(2001, 4321);
        EXPECT_TRUE(RunUntil([&] { return panel.ModbusDebugRdDataDecLabel->text() == "4321"; }));
        panel.ModbusDebugRepeatReadBox->click();
        EXPECT_FALSE(panel.ModbusDebugRepeatReadTimer->isActive());
        // The last tick may have started a read that is still running when the box is switched
        // off; it has to end before the test goes on.
        Settle(form);

        form.Memo1->clear();
        form.Memo1->appendPlainText("line");
        // The view's mouse events go to its viewport, so the double click that empties the log is
        // sent there.
        QTest::mouseDClick(form.Memo1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
    });
}

// Covers two reasons for distrusting a version: one that the variant list does not know, and one
// whose map this program is too old to use. Both turn the version label red, with different
// messages.
TEST_F(PCBSetupFormTest, AnUnknownVersionShowsRedLabelsAndATooNewMapAsksForAnUpdate) {
    GatixSimIdentity identity = Identity();
    // The number counts tenths, so 25 is shown as "2.5".
    identity.version = 25;
    StartGateway(identity, 12, 15);
    Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        EXPECT_EQ(form.ModbusVersionLabel->text(), "2.5");
        EXPECT_TRUE(Red(form.ModbusVersionLabel));
        EXPECT_TRUE(Red(form.ModbusVariantLabel));
        ASSERT_FALSE(Messages().empty());
        EXPECT_NE(Messages()[0].find("Detected variant 12 and version 2.5"), std::string::npos) << Messages()[0];
        // The explanation remains available as the label's tooltip after the message has been
        // closed.
        EXPECT_EQ(form.ModbusVersionLabel->toolTip().toStdString(), Messages()[0]);
    });

    TestCtx().messages->shown.clear();
    identity.variant = 14;
    identity.version = 5;
    StartGateway(identity, 14, 5);
    Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        EXPECT_TRUE(Red(form.ModbusVersionLabel));
        ASSERT_FALSE(Messages().empty());
        EXPECT_NE(Messages()[0].find("needs a newer version of this program"), std::string::npos) << Messages()[0];
    });
}

// Cancel runs first on the same element, so that the later change of the name can come only from
// OK.
TEST_F(PCBSetupFormTest, OkStoresANewNameAndCancelLeavesTheElementAlone) {
    EXPECT_EQ(Open([](TPCBSetupForm& form) {
                  form.LabelEdit0->selectAll();
                  QTest::keyClicks(form.LabelEdit0, "Cellar gateway");
                  form.CancelButton->click();
              }),
              mrCancel);
    EXPECT_EQ(gate->Nazev(-1, false, false, false), "Hall gateway");
    // The flag was cleared in SetUp, so it shows here that Cancel did not even mark the element
    // for a redraw.
    EXPECT_FALSE(gate->ZmenaZobrazeni);

    EXPECT_EQ(Open([](TPCBSetupForm& form) {
                  form.LabelEdit0->selectAll();
                  QTest::keyClicks(form.LabelEdit0, "Cellar gateway");
                  form.OKButton->click();
              }),
              mrOk);
    EXPECT_EQ(gate->Nazev(-1, false, false, false), "Cellar gateway");
    EXPECT_TRUE(gate->ZmenaZobrazeni);
}


// The label edit holds what the gateway's name slot keeps (31 bytes, 24 beside a placement, a
// code-page byte first for a text the system code page lacks), and OK stores it whole.
TEST_F(PCBSetupFormTest, TheLabelEditHoldsWhatTheNameSlotKeepsAndOkStoresIt) {
    const std::string az = "Abcdefghijklmnopqrstuvwxyz012345";  // 32 characters
    // In windows-1251 each of these letters takes one byte. With one byte of the 31 spent on the
    // code page, 30 characters remain and the last letter is cut.
    const std::string ru = "Зал на верхнем этаже "
                           "дома блока";  // 31 characters, windows-1251
    const struct {
        const char* what;
        std::string typed;
        bool placed;
        std::string kept;
    } cases[] = {
        {"32 characters", az, false, az.substr(0, 31)},
        {"with a code-page byte", ru, false, QString::fromStdString(ru).left(30).toStdString()},
        {"beside a placement", az, true, az.substr(0, 24)},  // the placement stays from here on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.placed) {
            TTOLKPlace place;
            place.Enabled = true;
            place.Room = 5;
            // This case is the last one because the placement stays on the element and would
            // shorten the labels of the others. It leaves 24 of the 31 bytes for the text.
            ASSERT_GT(gate->NastavUmisteni(-1, place), 0);
        }
        EXPECT_EQ(Open([&](TPCBSetupForm& form) {
                      form.LabelEdit0->clear();
                      // Key by key, as typed (the test keyboard knows no letters beyond ASCII).
                      for (const QChar ch : QString::fromStdString(c.typed)) {
                          QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                          QApplication::sendEvent(form.LabelEdit0, &press);
                      }
                      // The text is cut while it is being typed, so the user sees what will be
                      // kept before pressing OK, and no message is needed.
                      EXPECT_EQ(form.LabelEdit0->text().toStdString(), c.kept);
                      form.OKButton->click();
                  }),
                  mrOk);
        EXPECT_EQ(gate->Nazev(-1, false, false, false), c.kept);
    }
    EXPECT_TRUE(Messages().empty());
}

// A gateway whose name memory was never read has no slot for a label: OK says why and keeps the
// dialog open with what was typed; the old label can still be confirmed.
TEST_F(PCBSetupFormTest, OkSaysWhyALabelCannotBeStoredAndKeepsTheDialogOpen) {
    // Both the bytes and the length are cleared, which makes the element look as if its name
    // memory had not been read.
    gate->MemOBJName.Mem.clear();
    gate->MemOBJName.Length = 0;
    gate->ZmenaZobrazeni = false;
    EXPECT_EQ(Open([&](TPCBSetupForm& form) {
                  QTest::keyClicks(form.LabelEdit0, "Cellar gateway");
                  form.OKButton->click();
                  EXPECT_EQ(Messages(), std::vector<std::string>{Text("Config/LabelNoNameMemory")});
                  EXPECT_TRUE(form.isVisible()) << "the dialog stays";
                  EXPECT_EQ(form.LabelEdit0->text(), "Cellar gateway");
                  // With the field empty again the label equals the old one. There is nothing to
                  // store, so the second OK closes the dialog.
                  form.LabelEdit0->clear();
                  form.OKButton->click();
                  EXPECT_FALSE(form.isVisible());
              }),
              mrOk);
    // Counted after closing: the second OK added no message to the first.
    EXPECT_EQ(Messages().size(), 1u);
}


// Works the unit-ID box that the button opens with `work` and lets the change end; what the box
// offered comes back.
struct UnitIdBox {
    QString title, label, offered;
};
// Reports what the box offered, read before the work changes anything. Typing and confirming are
// left to the caller, so that refusals and cancelling can be tested too.
UnitIdBox AnswerUnitIdBox(TPCBSetupForm& form, const std::function<void(TTypedPromptAnswer&)>& work) {
    UnitIdBox shown;
    // Registered before the button is pressed, because the click opens the box and does not return
    // until it is closed. The result is captured by reference and outlives the callback, since
    // ClickAndSettle finishes inside this function.
    WhenTheTypedPromptOpens([&shown, work](TTypedPromptAnswer& box) {
        shown = {box.Title(), box.Prompt(), box.Text()};
        work(box);
    });
    ClickAndSettle(form, form.ModbusUIDSetButton);
    return shown;
}
// Types `answer` and presses OK, which closes the box (none: cancels it).
UnitIdBox AnswerUnitIdBox(TPCBSetupForm& form, const std::optional<QString>& answer) {
    // The simple form for one answer: it types and confirms, or cancels when there is no value.
    // The expectation names the answer if the box stays open.
    return AnswerUnitIdBox(form, [answer](TTypedPromptAnswer& box) {
        if (!answer) return box.Cancel();
        box.Type(*answer);
        EXPECT_TRUE(box.Ok()) << "the box took " << answer->toStdString();
    });
}

// Goes through refused entries, a successful change, a read under the new ID, a corrected entry
// and the reopening after OK. The order matters, because each part starts from the unit ID that
// the one before it left.
TEST_F(PCBSetupFormTest, TheUnitIdChangeRefusesWhatCannotBeReachedAndKeepsTheNewIdThroughOk) {
    StartGateway(Identity());
    const int32_t result = Open([&](TPCBSetupForm& form) {
        EXPECT_FALSE(form.ModbusUIDSetButton->isEnabled()) << "not before a check has reached the gateway";
        Click(form, form.ModbusCheckReadButton);
        TestCtx().messages->shown.clear();
        sim->ClearRequests();

        // No number: the box stays on it, named; a number the gateway cannot take: the box shows
        // the nearest ID it can and says it once. Cancel then writes nothing.
        std::string caption = Text("Gatix/Config/ModbusSheet/NewUID");
        // The messages name the field without the prompt's own colon and then add ": ", so the
        // colon is dropped before the comparison.
        caption.pop_back();  // the prompt's colon
        const struct {
            const char* typed;
            const char* shown;
            std::string said;
        } refused[] = {
            {"abc", "abc", "\"abc\" is not a unit ID"},
            {"", "", "\"\" is not a unit ID"},
            {"0", "1", "\"0\" is outside what this field holds (1 to 247): it keeps 1."},
            {"248", "247", "it keeps 247."},
            {"300", "247", "it keeps 247."},
        };
        // The usable IDs run from 1 to 247, so 0 and 248 test the values just outside. A number is
        // moved to the nearest end, while "abc" and the empty text are left as typed.
        for (const auto& c : refused) {
            SCOPED_TRACE(c.typed);
            const UnitIdBox box = AnswerUnitIdBox(form, [&c](TTypedPromptAnswer& prompt) {
                prompt.Type(c.typed);
                EXPECT_FALSE(prompt.Ok()) << "the box stays";
                EXPECT_EQ(prompt.Text(), c.shown);
                prompt.Cancel();
            });
            EXPECT_EQ(box.title, form.ModbusRadioButton->text());
            EXPECT_EQ(box.label.toStdString(), Text("Gatix/Config/ModbusSheet/NewUID"));
            EXPECT_EQ(box.offered, "1");
            ASSERT_EQ(Messages().size(), 1u) << "said once";
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the field's name.
            EXPECT_EQ(Messages()[0].rfind(caption + ": ", 0), 0u) << Messages()[0];
            EXPECT_NE(Messages()[0].find(c.said), std::string::npos) << Messages()[0];
            // The entry is refused inside the box, before any traffic, and the ID shown in the
            // dialog stays at 1.
            EXPECT_TRUE(sim->Requests().empty());
            EXPECT_EQ(form.ModbusUnitIDEdit->text(), "1");
            TestCtx().messages->shown.clear();
        }

        AnswerUnitIdBox(form, QStringLiteral("17"));
        EXPECT_EQ(Messages(), std::vector<std::string>{Text("Gatix/Config/ModbusSheet/WriteUIDDone")});
        EXPECT_EQ(form.ModbusUnitIDEdit->text(), "17");
        // The gateway keeps its unit ID in register 96. The log below shows the order around it:
        // unlock through register 98, write 0011, which is 17 in hex, and lock again.
        EXPECT_EQ(sim->Reg(96), 17);
        EXPECT_TRUE(form.Memo1->toPlainText().endsWith(
            "Write 98 - 55AA - Unlock \nWrite 96 - 0011 - UnitID \nWrite 98 - 5AA5 - Lock "))
            << form.Memo1->toPlainText().toStdString();
        EXPECT_TRUE(form.OKButton->isEnabled());
        EXPECT_TRUE(form.ModbusUIDSetButton->isEnabled());

        TestCtx().messages->shown.clear();
        sim->ClearRequests();
        Click(form, form.ModbusReadButton);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text("Gatix/Config/ModbusSheet/ReadDone")});
        ASSERT_FALSE(sim->Requests().empty());
        // Looks at what was sent, not at the field: the last request of the read is already
        // addressed to unit 17.
        EXPECT_EQ(sim->Requests().back().unit, 17);

        // A kept ID is written once OK is pressed over it.
        TestCtx().messages->shown.clear();
        // The first OK moves 300 to 247 and keeps the box open; the second accepts the corrected
        // number. This accounts for the two messages below, the correction and the finished write.
        AnswerUnitIdBox(form, [](TTypedPromptAnswer& prompt) {
            prompt.Type("300");
            EXPECT_FALSE(prompt.Ok());
            EXPECT_EQ(prompt.Text(), "247");
            EXPECT_TRUE(prompt.Ok()) << "said once, then taken";
        });
        ASSERT_EQ(Messages().size(), 2u);
        EXPECT_EQ(Messages()[1], Text("Gatix/Config/ModbusSheet/WriteUIDDone"));
        EXPECT_EQ(sim->Reg(96), 247);
        EXPECT_EQ(form.ModbusUnitIDEdit->text(), "247");
        form.OKButton->click();
    });
    EXPECT_EQ(result, mrOk);

    Open([&](TPCBSetupForm& form) {
        EXPECT_EQ(form.ModbusUnitIDEdit->text(), "247");
        TestCtx().messages->shown.clear();
        // The simulator now has 247 as its ID, so a successful check proves that the dialog loaded
        // the stored ID and used it.
        Click(form, form.ModbusCheckReadButton);
        EXPECT_TRUE(form.ModbusReadButton->isVisible()) << "the gateway answers under the kept ID";
    });
}

// The gateway took a new unit ID: it answers to no other, so the project keeps the new one also
// when Cancel closes the dialog, and the next Read reaches the gateway.
TEST_F(PCBSetupFormTest, ANewUnitIdTheGatewayTookIsKeptThroughCancel) {
    StartGateway(Identity());
    // The recording port collects the IDs of elements reported as changed, which is how the test
    // sees the project being marked although the dialog is cancelled.
    RecordingWorkspacePort& project = InstallRecordingWorkspacePort();
    const int32_t result = Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        AnswerUnitIdBox(form, QStringLiteral("23"));
        // Confirms that the gateway really took the ID before Cancel is pressed. Without this the
        // rest would prove nothing about keeping it.
        ASSERT_EQ(sim->Reg(96), 23);
        form.CancelButton->click();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(project.sent, std::vector<int32_t>{gate->ID}) << "the project is marked changed";

    Open([&](TPCBSetupForm& form) {
        EXPECT_EQ(form.ModbusUnitIDEdit->text(), "23");
        Click(form, form.ModbusCheckReadButton);
        TestCtx().messages->shown.clear();
        sim->ClearRequests();
        Click(form, form.ModbusReadButton);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text("Gatix/Config/ModbusSheet/ReadDone")});
        ASSERT_FALSE(sim->Requests().empty());
        EXPECT_EQ(sim->Requests().back().unit, 23);
    });
}

// Three ways to leave the unit ID as it is: typing the current one, confirming the offered one,
// and cancelling after typing another.
TEST_F(PCBSetupFormTest, TheCurrentIdOrACancelledBoxWritesAndSaysNothing) {
    StartGateway(Identity());
    Open([&](TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        TestCtx().messages->shown.clear();
        sim->ClearRequests();
        // The log is remembered as it stood, since comparing it afterwards also catches an
        // attempted write that was logged but not sent.
        const QString log = form.Memo1->toPlainText();
        const std::function<void(TTypedPromptAnswer&)> answers[] = {
            [](TTypedPromptAnswer& box) {
                box.Type("1");
                EXPECT_TRUE(box.Ok());
            },
            [](TTypedPromptAnswer& box) { EXPECT_TRUE(box.Ok()) << "OK over the offered ID"; },
            [](TTypedPromptAnswer& box) {
                box.Type("17");
                box.Cancel();
            },
        };
        for (const auto& answer : answers) {
            AnswerUnitIdBox(form, answer);
            EXPECT_TRUE(Messages().empty());
            EXPECT_TRUE(sim->Requests().empty());
            EXPECT_EQ(form.Memo1->toPlainText(), log);
            EXPECT_EQ(form.ModbusUnitIDEdit->text(), "1");
        }
    });
}

// Needs no simulator, because starting the discovery program does not depend on a connection. The
// button's state is decided on opening, so the dialog is opened once without the file and once
// with it.
TEST_F(PCBSetupFormTest, TheIpSetupButtonStartsTheDiscoveryProgramWhereThereIsOne) {
    Open([](TPCBSetupForm& form) { EXPECT_FALSE(form.ModbusIPSetupButton->isEnabled()) << "no program, no button"; });

    const std::string tool = tmp / "prog/Z9_GATIX/ip_device_finder";
    TempFolder::WriteFile(tool, "#!/bin/sh\n");
    Open([&](TPCBSetupForm& form) {
        ASSERT_TRUE(form.ModbusIPSetupButton->isEnabled()) << "it needs no gateway";
        std::vector<std::string> started;
        bool starts = true;
        // Replaces the real start, so no process runs. The lambda records the path and answers
        // with a flag, which lets the test play a failing start later.
        form.StartProgram = [&](const std::string& path) {
            started.push_back(path);
            return starts;
        };
        form.ModbusIPSetupButton->click();
        EXPECT_EQ(started, std::vector<std::string>{tool});
        EXPECT_TRUE(Messages().empty());

        starts = false;
        form.ModbusIPSetupButton->click();
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find(tool), std::string::npos) << "the failure names the program";

        std::filesystem::remove(tool);
        form.ModbusIPSetupButton->click();
        // The third click finds the file gone. The count stays at the two earlier starts, so the
        // dialog looks for the file again before starting it.
        EXPECT_EQ(started.size(), 2u) << "a program gone meanwhile is not started";
    });
}

class RecordingPage final : public TPCBSetupPage {
public:
    // The steps, the element and the simulator pointer are references owned by the fixture. Pages
    // that share one list of steps record their order relative to each other, and the pointer may
    // be set after the factory was made.
    RecordingPage(GatixSetupPage kind, std::vector<std::string>& steps, TTOLKElementPCB& element, GatixModbusSim*& sim)
        : TPCBSetupPage(kind, "Gatix/Config/ModbusSheet/ModbusAppRegMap"), steps_(steps), element_(element), sim_(sim) {}
    void FormShow(TPCBSetupForm&) override { steps_.push_back("FormShow"); }
    void OKButtonClick(TPCBSetupForm&) override {
        // The element's current name is recorded with the step, which shows whether the dialog has
        // stored the new name before or after calling the pages.
        steps_.push_back("OK with the name " + element_.Nazev(-1, false, false, false));
    }
    void AppVariantChanged(TPCBSetupForm& form) override {
        // The count from the register map tells which map was loaded: 0 for the empty one and 8
        // after variant 12 was found.
        steps_.push_back("AppVariantChanged " + std::to_string(form.Session.MBConfigMap.MBObj[1].Count));
    }
    void EnableModbusControls(bool Enable, bool ModbusConnectOK) override {
        // The first digit says whether controls are enabled and the second whether the gateway is
        // connected, so "Enable 01" means disabled but connected.
        steps_.push_back(std::string("Enable ") + (Enable ? "1" : "0") + (ModbusConnectOK ? "1" : "0"));
    }
    bool GridsToModbusTemp(TPCBSetupForm& form) override {
        size_t writes = 0;
        // Counts the requests that are not reads. A result of 0 shows that the image is filled
        // before the dialog sends its first write.
        for (const GatixSimRequest& r : sim_->Requests()) writes += r.function != 3;
        steps_.push_back("GridsToModbusTemp after " + std::to_string(writes) + " writes");
        // Leaves a recognisable value in the image so that the test can find it in the gateway
        // after the write.
        form.Session.ModbusTemp()[100] = 0x0101;
        return accept;
    }
    void ModbusTempToGrids(TPCBSetupForm& form) override {
        // The value is logged in decimal: 0x0707 in the gateway becomes 7*256 + 7 = 1799.
        steps_.push_back("ModbusTempToGrids " + std::to_string(form.Session.ModbusTemp()[100]));
    }
    bool accept = true;

private:
    std::vector<std::string>& steps_;
    TTOLKElementPCB& element_;
    GatixModbusSim*& sim_;
};

// Adds recording pages to the dialog fixture. The tests build the form themselves with these
// factories and do not go through Open, because the element would open it with its own pages.
class PCBSetupPagesTest : public PCBSetupFormTest {
protected:
    TPCBSetupPageFactory Factory(GatixSetupPage kind, RecordingPage** made = nullptr) {
        return [this, kind, made] {
            auto page = std::make_unique<RecordingPage>(kind, steps, *gate, simPointer);
            // Hands out a bare pointer for changing the page's answer later. The dialog owns the
            // page, so the pointer is valid only as long as the dialog lives.
            if (made) *made = page.get();
            return page;
        };
    }
    // The steps since the last look, without the enable steps.
    std::vector<std::string> Steps() {
        std::vector<std::string> taken;
        // A step is dropped when its text starts with "Enable". The list is emptied on the way
        // out, so each call reports what has happened since the last one.
        for (const std::string& step : steps)
            if (step.rfind("Enable", 0) != 0) taken.push_back(step);
        steps.clear();
        return taken;
    }
    std::vector<std::string> steps;
    GatixModbusSim* simPointer = nullptr;
};

// Two pages of different kinds share one log, so each event appears once per page. The relay page
// belongs to the Modbus mode and the listen page to the hardware mode, but both take part whether
// or not their tab shows.
TEST_F(PCBSetupPagesTest, PagesTakePartInShowCheckReadWriteAndOk) {
    simPointer = &StartGateway(Identity());
    sim->SetReg(100, 0x0707);
    RecordingPage* relays = nullptr;
    TPCBSetupForm form(nullptr, *gate, {Factory(GatixSetupPage::Relay, &relays), Factory(GatixSetupPage::Listen)});
    form.show();
    // Showing loads the element's stored configuration: the empty map of variant 0 first.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"AppVariantChanged 0", "AppVariantChanged 0", "FormShow", "FormShow"}));
    form.ModbusIPAddressEdit->setText(QString::fromStdString(sim->HostText()));
    ASSERT_EQ(form.PageControl1->count(), 3);
    EXPECT_EQ(form.PageControl1->tabText(1).toStdString(), Text("Gatix/Config/ModbusSheet/ModbusAppRegMap"));
    EXPECT_FALSE(form.PageControl1->isTabVisible(1)) << "no map, no relays";
    EXPECT_FALSE(form.PageControl1->isTabVisible(2)) << "the hardware mode's page";

    Click(form, form.ModbusCheckReadButton);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"AppVariantChanged 8", "AppVariantChanged 8"}));
    EXPECT_TRUE(form.PageControl1->isTabVisible(1));
    form.ZevAvirovRadioButton->click();
    EXPECT_FALSE(form.PageControl1->isTabVisible(1));
    EXPECT_TRUE(form.PageControl1->isTabVisible(2));
    form.ModbusRadioButton->click();

    Click(form, form.ModbusReadButton);
    // The read puts the registers into the image first and then lets the pages fetch their values,
    // so both already see the gateway's number.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"ModbusTempToGrids 1799", "ModbusTempToGrids 1799"}));

    Click(form, form.ModbusWriteButton);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"GridsToModbusTemp after 0 writes", "GridsToModbusTemp after 0 writes"}));
    // The write carried the value that the pages put into the image, replacing the 0x0707 set at
    // the start.
    EXPECT_EQ(sim->Reg(100), 0x0101);

    // A page that cannot put its settings into the image stops the write before anything is sent.
    relays->accept = false;
    sim->ClearRequests();
    Click(form, form.ModbusWriteButton);
    // Called to empty the list; the steps of the refused write are not compared.
    Steps();
    for (const GatixSimRequest& r : sim->Requests()) EXPECT_EQ(r.function, 3);
    EXPECT_TRUE(form.OKButton->isEnabled());

    // The list is cleared directly and read without Steps, because this part is about the enable
    // steps that Steps would drop.
    steps.clear();
    Click(form, form.ModbusCheckReadButton);
    EXPECT_EQ(steps.front(), "Enable 01") << "the check disables the pages' buttons first";
    EXPECT_EQ(steps.back(), "Enable 11");

    form.LabelEdit0->setText("Cellar gateway");
    steps.clear();
    form.OKButton->click();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"OK with the name Hall gateway", "OK with the name Hall gateway",
                                                 "GridsToModbusTemp after 0 writes", "GridsToModbusTemp after 0 writes"}))
        << "the pages store first, then the image, then the name";
    // The log shows the old name while the pages were storing, and the element has the new one
    // now, so the name is stored last.
    EXPECT_EQ(gate->Nazev(-1, false, false, false), "Cellar gateway");
}

// A relay of the project that takes the gateway's destination message.
TTOLKElement* AddGatewayRelay(TTOLKElements& project, int32_t id, int32_t gatewayID, int32_t objType = 1) {
    // Builds a real device with its objects and one transmit record that names the gateway. The
    // type parameter makes a relay by default; other tests pass 3 for a dimmer or 2 for a blind.
    auto relay = std::make_unique<TTOLKElement>();
    relay->ID = id;
    relay->Platny = true;
    relay->ArrayIdent = laReal;
    relay->IDNum = 16;
    relay->ObjNum = 2;
    // The counts are set first, since this call creates the objects that the following loop gives
    // their type.
    relay->CheckObjectCount(true, true, false);
    for (TTOLKObject* o = relay->Objects.get(); o; o = o->Next()) o->ObjType = objType;
    // The transmit memory is filled with 0xFF, the state of empty memory, before a record is made
    // in it.
    relay->MemTx.Mem.assign(64, 0xFF);
    relay->MemTx.Length = 64;
    TTOLKTxRec* rec = relay->NewTxRec(16, gatewayID);
    EXPECT_NE(rec, nullptr);
    rec->Data()[3] = 0x0D;
    rec->Data()[8] = 0;
    rec->State = 2;
    // The project takes ownership; the returned pointer is for looking at the device and is valid
    // as long as the project keeps it.
    return project.Add(std::move(relay));
}

// Starts from an element that already has its settings and no gateway at hand. The grids must be
// filled from the element alone, and OK must write back the same values.
TEST_F(PCBSetupFormTest, TheGridsShowTheStoredAssignmentsAndOkStoresThemBack) {
    TTOLKElements project;
    InstallFakeDeviceServices().project = &project;
    TTOLKElement* relay = AddGatewayRelay(project, 0xBC0001, gate->ID);
    TTOLKObject& object0 = *gate->ObjectOfIndex(0);
    // A stored sub-channel has the number of its register plus one: 91 holds the variant of
    // register 90, 97 the unit ID of register 96, and 103 the relay block at registers 102 and
    // 103.
    object0.SetSubChannel(91, 12, "Variant: 12");
    object0.SetSubChannel(93, 10, "Version: 1.0");
    object0.SetSubChannel(95, 2, "2");
    object0.SetSubChannel(97, 7, "7");
    object0.SetSubChannel(99, 0, "10.1.2.3");
    // One value holds both registers of the block, high word first: 0x02BC in 102 and 0x0001 in
    // 103. The lower 24 bits are the device's ID, BC0001.
    object0.SetSubChannel(103, 0x02BC0001, "");   // relay block 1: the project's relay
    object0.SetSubChannel(105, 0x082A0F13, "");   // relay block 2: a device the project lacks
    object0.SetSubChannel(1201, 0x21000C35, "");  // a zone block
    // The pending mark 4 is placed from bit 24 on, where the dialog looks for it when it opens.
    gate->CfgPlus.SetValue(kGatixCfgPlusSummary, 4 << 24, "00000000;");

    Open([&](TPCBSetupForm& form) {
        EXPECT_EQ(form.ModbusIPAddressEdit->text(), "10.1.2.3");
        EXPECT_EQ(form.ModbusUnitIDEdit->text(), "7");
        EXPECT_EQ(form.SearchCombo->currentIndex(), 2);
        EXPECT_EQ(form.ModbusChangeMark.Tag(), 4);
        EXPECT_TRUE(form.ModbusChangePanel->isVisibleTo(&form)) << "the stored mark shows again";
        auto* grid = form.findChild<QTableWidget*>("RelayStringGrid");
        ASSERT_NE(grid, nullptr);
        // One row for the relay of the project and one for the stored device that the project
        // lacks. An orphan is shown so that its address is not lost or given away unnoticed.
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, 1)->text().toStdString(), relay->Nazev(-1, false, false, false) + " (" +
                                                             relay->Nazev(63, false, false, false) + ")");
        // The data address follows from the block: relay block 1 has 2002 and block 2 has 2004,
        // two registers apart.
        EXPECT_EQ(grid->item(0, 2)->text(), "2002");
        EXPECT_EQ(grid->item(1, 1)->text(), "#2A0F13 as Z9R8_3");
        EXPECT_EQ(grid->item(1, 2)->text(), "2004");
        EXPECT_TRUE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(grid->parentWidget())));
        form.OKButton->click();
    });
    const TTOLKObject& stored = *gate->ObjectOfIndex(0);
    EXPECT_EQ(TTOLKSubChannel::Find(stored.SubChannel, 103)->Value(), 0x02BC0001);
    EXPECT_EQ(TTOLKSubChannel::Find(stored.SubChannel, 105)->Value(), 0x082A0F13) << "orphans keep their value";
    EXPECT_EQ(TTOLKSubChannel::Find(stored.SubChannel, 1201)->Value(), 0x21000C35);
    EXPECT_EQ(TTOLKSubChannel::Find(stored.SubChannel, 99)->Text(), "10.1.2.3");
    // The top byte keeps the mark 4, and the two lowest bytes 0x0C and 0x0A are 12 and 10, the
    // stored variant and version.
    EXPECT_EQ(static_cast<uint32_t>(gate->CfgPlus.GetValueDefNC(kGatixCfgPlusSummary, 0)), 0x04000C0Au);
    EXPECT_EQ(gate->CfgPlus.GetTextNC(kGatixCfgPlusSummary).substr(0, 18), "00000000;000C3FFE;");
    // The project is a local variable of this test, so the services must forget it before it goes
    // out of scope.
    InstallFakeDeviceServices().project = nullptr;
}


// Follows three assignments from the gateway into the grids, through a saved and reloaded element,
// and back to the gateway. Each stage is checked on its own, so a failure shows where a value was
// lost.
TEST_F(PCBSetupFormTest, ReadAssignmentsTravelWithTheProjectFileAndAreWrittenBack) {
    TTOLKElements project;
    InstallFakeDeviceServices().project = &project;
    AddGatewayRelay(project, 0xBC0001, gate->ID);
    AddGatewayRelay(project, 0x3A0001, gate->ID, 3);
    auto button = std::make_unique<TTOLKElement>();
    button->ID = 0x400F10;
    button->Platny = true;
    button->ArrayIdent = laReal;
    button->IDNum = 16;
    button->ObjNum = 1;
    button->CheckObjectCount(true, true, false);
    button->Objects->ObjType = 96;
    button->Objects->ID = 0x400F10;
    project.Add(std::move(button));

    StartGateway(Identity());
    const std::pair<int32_t, uint16_t> blocks[] = {
        {102, 0x02BC}, {103, 0x0001},                                // relay 1
        {140, 0x023A}, {141, 0x0001},                                // dimmer 0
        {164, 0x0040}, {165, 0x0F10}, {166, 0}, {167, 0},            // button 1
    };
    for (const auto& [reg, value] : blocks) sim->SetReg(reg, value);
    const auto addresses = [](TPCBSetupForm& form) {
        std::vector<std::string> shown;
        for (const char* name : {"RelayStringGrid", "DimmStringGrid", "ButtonStringGrid"}) {
            // A missing grid or row gives "?", which differs from the empty text of a device that
            // has no address yet.
            const auto* grid = form.findChild<QTableWidget*>(name);
            shown.push_back(grid && grid->rowCount() > 0 && grid->item(0, 2) ? grid->item(0, 2)->text().toStdString() : "?");
        }
        return shown;
    };
    // Relay block 1 gives 2002, dimmer block 0 gives 2200 and button block 1 gives 2302.
    const std::vector<std::string> assigned = {"2002", "2200", "2302"};

    Open([&](TPCBSetupForm& form) {
        // The devices are listed before the read because the project has them, but without
        // addresses, since the element stores none yet.
        EXPECT_EQ(addresses(form), (std::vector<std::string>{"", "", ""}));
        Click(form, form.ModbusCheckReadButton);
        Click(form, form.ModbusReadButton);
        EXPECT_EQ(addresses(form), assigned);
        form.PageControl1->setCurrentWidget(form.findChild<QTableWidget*>("RelayStringGrid")->parentWidget());
        CheckPicture(form, "pcb_relay_grid.png");
        form.OKButton->click();
    });

    // Save and reopen the project: the element travels through the project file.
    pugi::xml_document doc;
    const pugi::xml_node node = ElementToXml(doc, *gate);
    auto reopened = std::make_unique<TTOLKElementPCB>();
    ASSERT_EQ(ElementFromXml(node, reopened.get()), 1);
    // The class type is set on the reloaded element by hand, just as SetUp does for the first one.
    reopened->ElementClassType = ectPCB;
    gate = std::move(reopened);

    Open([&](TPCBSetupForm& form) {
        EXPECT_EQ(addresses(form), assigned) << "before any connection";
        Click(form, form.ModbusCheckReadButton);
        sim->ClearRequests();
        Click(form, form.ModbusWriteButton);
        bool relayBlockWritten = false;
        for (const GatixSimRequest& r : sim->Requests()) {
            // A write may cover more than this block, so the test asks whether the request spans
            // 102 and 103 and then finds the words by offset. A request from 100 with 10 registers
            // would have them at words 2 and 3.
            if ((r.function == 16 || r.function == 6) && r.start <= 102 && r.start + r.count > 103)
                relayBlockWritten = r.words[static_cast<size_t>(102 - r.start)] == 0x02BC &&
                                    r.words[static_cast<size_t>(103 - r.start)] == 0x0001;
        }
        EXPECT_TRUE(relayBlockWritten);
        form.CancelButton->click();
    });
    // The same values are still in the gateway at the end, so writing the reloaded settings
    // changed none of the three assignments.
    for (const auto& [reg, value] : blocks) EXPECT_EQ(sim->Reg(reg), value) << reg;
    InstallFakeDeviceServices().project = nullptr;
}


// A project relay on relay block 1 (address 2002), one without an address and an orphan on
// block 2 (2004): the in-grid list, its keys, the mark and the copy menu.
class PCBGridEditingTest : public PCBSetupFormTest {
protected:
    // Calls the base version explicitly, since this one replaces it and the folders and registered
    // dialogs are needed here too. The stored assignments are enough for the grid, so no gateway
    // is started.
    void SetUp() override {
        PCBSetupFormTest::SetUp();
        InstallFakeDeviceServices().project = &project;
        AddGatewayRelay(project, 0xBC0001, gate->ID);
        AddGatewayRelay(project, 0x3A0001, gate->ID);
        TTOLKObject& object0 = *gate->ObjectOfIndex(0);
        object0.SetSubChannel(91, 12, "Variant: 12");
        object0.SetSubChannel(93, 10, "Version: 1.0");
        object0.SetSubChannel(103, 0x02BC0001, "");
        object0.SetSubChannel(105, 0x082A0F13, "");
    }
    void TearDown() override { InstallFakeDeviceServices().project = nullptr; }

    static QTableWidget* RelayGrid(TPCBSetupForm& form) {
        auto* grid = form.findChild<QTableWidget*>("RelayStringGrid");
        // The page must be in front, because mouse events and cell rectangles need a grid that is
        // laid out and visible.
        form.PageControl1->setCurrentWidget(grid->parentWidget());
        return grid;
    }
    static int RowOf(QTableWidget* grid, const QString& addr) {
        // Compares the address column. An empty text finds the row of a device without an address,
        // and -1 says that no row matches.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 2) && grid->item(r, 2)->text() == addr) return r;
        return -1;
    }
    static std::vector<std::string> Items(const TPCBSetupForm& form) {
        std::vector<std::string> items;
        for (int i = 0; i < form.ModbusCombo->count(); ++i) items.push_back(form.ModbusCombo->itemText(i).toStdString());
        return items;
    }
    static void DoubleClick(QTableWidget* grid, int row, int column) {
        // The view takes a double click only on the cell its press went to.
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    TTOLKElements project;
};

// Takes the choice of an address from the double click to the stored element, with the position of
// the list checked on the way.
TEST_F(PCBGridEditingTest, ChoosingAnAddressWritesTheCellMarksTheChangeAndOkStoresIt) {
    Open([&](TPCBSetupForm& form) {
        QTableWidget* grid = RelayGrid(form);
        const int free = RowOf(grid, "");
        ASSERT_GE(free, 0);
        DoubleClick(grid, free, 1);
        EXPECT_FALSE(form.ModbusCombo->isVisible()) << "only the address column opens the list";

        DoubleClick(grid, free, 2);
        ASSERT_TRUE(form.ModbusCombo->isVisible());
        // The eight relay blocks have the addresses 2000 to 2014 in steps of two. 2002 and 2004
        // belong to the other rows and are missing; "-" stands for no address.
        EXPECT_EQ(Items(form), (std::vector<std::string>{"-", "2000", "2006", "2008", "2010", "2012", "2014"}))
            << "the addresses of the other rows are taken";
        EXPECT_EQ(form.ModbusCombo->currentIndex(), -1);
        // The list belongs to the page and not to the grid's viewport, so the cell's corner is
        // mapped into the page before comparing. The list sits one pixel inside the cell.
        const QRect cell = grid->visualRect(grid->model()->index(free, 2));
        EXPECT_EQ(form.ModbusCombo->geometry().topLeft(),
                  grid->viewport()->mapTo(grid->parentWidget(), cell.topLeft()) + QPoint(1, 1));

        form.ModbusCombo->setCurrentIndex(2);
        // Closing the list is what carries the choice into the cell; setting the index alone does
        // not finish the edit.
        form.ModbusCombo->hidePopup();
        EXPECT_FALSE(form.ModbusCombo->isVisible());
        EXPECT_EQ(grid->item(free, 2)->text(), "2006");
        EXPECT_EQ(form.ModbusChangeMark.Tag() & 1, 1);
        EXPECT_TRUE(form.ModbusChangePanel->isVisibleTo(&form));
        CheckPicture(form, "pcb_grid_address_chosen.png");
        form.OKButton->click();
    });
    const TTOLKSubChannel* block3 = TTOLKSubChannel::Find(gate->ObjectOfIndex(0)->SubChannel, 107);
    ASSERT_NE(block3, nullptr) << "relay block 3 (address 2006)";
    // The low 24 bits are the device's ID. The byte above them is masked off because this test is
    // about which device got the block.
    EXPECT_EQ(block3->Value() & 0xFFFFFF, 0x3A0001);
}

// Each opening ends with hidePopup, so the next key starts from a closed list. The addresses
// chosen early on shape the lists that come later.
TEST_F(PCBGridEditingTest, KeysOpenTheListSteppedAndClosingWithoutAChoiceStillMarks) {
    Open([&](TPCBSetupForm& form) {
        QTableWidget* grid = RelayGrid(form);
        const int own = RowOf(grid, "2002");
        const int free = RowOf(grid, "");
        ASSERT_GE(own, 0);
        ASSERT_GE(free, 0);

        grid->setCurrentCell(own, 2);
        // The grid opens the list when the key is released, so a release is sent without a press.
        QTest::keyRelease(grid, Qt::Key_F2);
        ASSERT_TRUE(form.ModbusCombo->isVisible());
        EXPECT_EQ(form.ModbusCombo->currentText(), "2002") << "F2 opens on the row's own address";
        form.ModbusCombo->hidePopup();
        EXPECT_EQ(grid->item(own, 2)->text(), "2002");
        EXPECT_EQ(form.ModbusChangeMark.Tag() & 1, 1) << "closed without a choice";

        grid->setCurrentCell(free, 2);
        QTest::keyRelease(grid, Qt::Key_Plus, Qt::KeypadModifier);
        // The row has no address, so the step goes to the first real one. It skips the "-" entry,
        // which would leave the row as it was.
        EXPECT_EQ(form.ModbusCombo->currentText(), "2000") << "\"+\": the first address, not \"-\"";
        form.ModbusCombo->hidePopup();
        EXPECT_EQ(grid->item(free, 2)->text(), "2000");

        grid->setCurrentCell(own, 2);
        QTest::keyRelease(grid, Qt::Key_Minus, Qt::KeypadModifier);
        // By now 2000 belongs to the other row and is missing from this list. The entry before
        // 2002 is therefore "-".
        EXPECT_EQ(form.ModbusCombo->currentText(), "-") << "\"-\": the item before the row's own";
        form.ModbusCombo->hidePopup();
        // The step asked for by the key is used up when the list opens. If it stayed, the next
        // opening would step again.
        EXPECT_EQ(form.ActiveModbusChangeMBAddr, 0) << "the step is taken by the opening";

        grid->setCurrentCell(0, 1);
        QTest::keyRelease(grid, Qt::Key_Return, Qt::ShiftModifier);
        // Return moves the current cell: with Shift one row down, from row 0 to 1, and with
        // Control one column to the right, from 1 to 2.
        EXPECT_EQ(grid->currentRow(), 1);
        QTest::keyRelease(grid, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(grid->currentColumn(), 2);
        form.CancelButton->click();
    });
}

TEST_F(PCBGridEditingTest, TheCopyMenuPutsTheRowsIdOnTheClipboard) {
    Open([&](TPCBSetupForm& form) {
        QTableWidget* grid = RelayGrid(form);
        const int own = RowOf(grid, "2002");
        const int orphan = RowOf(grid, "2004");

        // A right press selects the cell under the mouse, but not in the number column.
        grid->setCurrentCell(orphan, 1);
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(own, 2)).center());
        EXPECT_EQ(grid->currentRow(), own);
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(orphan, 0)).center());
        // The press on the number column leaves the selection on the row chosen before, so the
        // menu still speaks of that row.
        EXPECT_EQ(grid->currentRow(), own);

        // Called directly to fill the menu's texts and states; opening the real menu would block
        // the test.
        form.GridExportIDPopupMenuPopup();
        // The menu counts rows from 1 as the user sees them, while the grid counts from 0.
        const std::string row = std::to_string(own + 1);
        EXPECT_EQ(form.GridExportIDPopup->text().toStdString(), row + ": ID #BC0001 ( copy to the clipboard )");
        // The same ID in decimal: 0xBC0001 is 188*65536 + 1 = 12320769.
        EXPECT_EQ(form.GridExportIDdecPopup->text().toStdString(), row + ": ID 12320769 ( copy to the clipboard )");
        EXPECT_FALSE(form.GridExportCODEPopup->isVisible()) << "a relay row has no code";
        form.GridExportIDPopup->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "#BC0001");
        form.GridExportIDdecPopup->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "12320769");

        grid->setCurrentCell(orphan, 2);
        form.GridExportIDPopupMenuPopup();
        form.GridExportIDPopup->trigger();
        // The stored value is 0x082A0F13. It is copied with its top byte and without the leading
        // zero, unlike the six digits of a known device.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "#82A0F13") << "an orphan copies its slot value";

        // Clearing the current cell stands for a click on the header, where there is no device
        // whose ID could be copied.
        grid->setCurrentCell(-1, -1);
        form.GridExportIDPopupMenuPopup();
        EXPECT_FALSE(form.GridExportIDPopup->isEnabled()) << "the header row";

        // The first page has no device grid, so the menu falls back to a dash and disabled
        // entries.
        form.PageControl1->setCurrentIndex(0);
        form.GridExportIDPopupMenuPopup();
        EXPECT_EQ(form.GridExportIDPopup->text(), "-");
        EXPECT_FALSE(form.GridExportIDdecPopup->isEnabled());

        // A right click on the page tabs changes nothing.
        const int page = form.PageControl1->indexOf(grid->parentWidget());
        QTabBar* tabs = form.PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->tabRect(page).center());
        EXPECT_EQ(form.PageControl1->currentIndex(), 0);
        form.CancelButton->click();
    });
}


// The data panels beside the grids, against a simulated gateway: a relay and a dimmer of the
// project assigned to blocks 1 and 0, and a contact transmitter on contact block 0.
class PCBDataPanelTest : public PCBSetupFormTest {
protected:
    // Prepares matching halves: assignments stored in the element, so the grids have addresses
    // without a read, and the same relay, dimmer and contact blocks in the gateway, so a panel's
    // request finds the assigned device.
    void SetUp() override {
        PCBSetupFormTest::SetUp();
        InstallFakeDeviceServices().project = &project;
        AddGatewayRelay(project, 0xBC0001, gate->ID);
        AddGatewayRelay(project, 0x3A0001, gate->ID, 3);
        auto contact = std::make_unique<TTOLKElement>();
        contact->ID = 0x400F20;
        contact->Platny = true;
        contact->ArrayIdent = laReal;
        contact->IDNum = 16;
        contact->ObjNum = 1;
        contact->CheckObjectCount(true, true, false);
        contact->Objects->ObjType = 65;
        contact->Objects->ID = 0x400F20;
        project.Add(std::move(contact));
        TTOLKElement* blind = AddGatewayRelay(project, 0x2B0001, gate->ID, 2);
        // The helper made two objects. The count is raised to six and the objects are completed,
        // then all of them are typed again so that the new ones are blinds too.
        blind->ObjNum = 6;
        blind->CheckObjectCount(true, true, false);
        for (TTOLKObject* o = blind->Objects.get(); o; o = o->Next()) o->ObjType = 2;
        auto analog = std::make_unique<TTOLKElement>();
        analog->ID = 0x400F30;
        analog->Platny = true;
        analog->ArrayIdent = laReal;
        analog->IDNum = 16;
        analog->ObjNum = 1;
        analog->CheckObjectCount(true, true, false);
        analog->Objects->ObjType = 80;
        analog->Objects->ID = 0x400F30;
        project.Add(std::move(analog));
        TTOLKObject& object0 = *gate->ObjectOfIndex(0);
        object0.SetSubChannel(91, 12, "Variant: 12");
        object0.SetSubChannel(93, 10, "Version: 1.0");
        object0.SetSubChannel(103, 0x02BC0001, "");  // relay block 1: data 2002
        object0.SetSubChannel(141, 0x023A0001, "");  // dimmer block 0: data 2200
        object0.SetSubChannel(201, 0x00400F20, "");  // contact block 0: data 2400
        object0.SetSubChannel(121, 0x042B0001, "");  // blind block 0: data 2100, four channels
        object0.SetSubChannel(241, 0x04400F30, "");  // analog block 0 of kind 4: data 2600
        StartGateway(Identity());
        // The registers around 100 to 201 hold assignments; those from 2002 on hold data. Relay
        // block 1 gets the state 0x0005 in 2003, and contact block 0 gets 1 in 2401.
        const std::pair<int32_t, uint16_t> regs[] = {{102, 0x02BC}, {103, 0x0001}, {140, 0x023A}, {141, 0x0001},
                                                     {200, 0x0040}, {201, 0x0F20}, {2002, 0x0001}, {2003, 0x0005},
                                                     {2401, 0x0001}};
        for (const auto& [reg, value] : regs) sim->SetReg(reg, value);
    }
    void TearDown() override { InstallFakeDeviceServices().project = nullptr; }

    // Brings the grid's page to the front, since the data panel and its visibility checks belong
    // to the page shown.
    static QTableWidget* Page(TPCBSetupForm& form, const char* grid) {
        auto* table = form.findChild<QTableWidget*>(grid);
        form.PageControl1->setCurrentWidget(table->parentWidget());
        return table;
    }
    static void SelectAddress(QTableWidget* grid, const QString& addr) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 2) && grid->item(r, 2)->text() == addr) grid->setCurrentCell(r, 1);
    }
    template <typename W>
    static W* Find(TPCBSetupForm& form, const char* name) {
        W* widget = form.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::vector<std::pair<int, int>> Requests() const {
        std::vector<std::pair<int, int>> requests;
        // Reduces the traffic to function and start address. In the expected lists 3 is a read of
        // registers and 6 a write of a single one.
        for (const GatixSimRequest& r : sim->Requests()) requests.push_back({r.function, r.start});
        return requests;
    }

    TTOLKElements project;
};

// One relay goes through the panel's states: not edited, read, edited, refused and finally no
// longer assigned.
TEST_F(PCBDataPanelTest, RelayReadBoxesAndARefusedWriteFollowedByARead) {
    Open([&](TPCBSetupForm& form) {
        SelectAddress(Page(form, "RelayStringGrid"), "2002");
        auto* state = Find<QLineEdit>(form, "RelayRelayStateEdit");
        auto* read = Find<QPushButton>(form, "RelayReadDataButton");
        auto* write = Find<QPushButton>(form, "RelayWriteDataButton");
        EXPECT_EQ(Find<QLabel>(form, "RelayIDLabel")->text(), "BC0001");
        EXPECT_EQ(Find<QCheckBox>(form, "RelayStateCheckBox3")->text(), "3 - 2004");
        ASSERT_TRUE(read->isEnabled());
        EXPECT_FALSE(write->isEnabled());

        read->click();
        Settle(form);
        EXPECT_EQ(state->text(), "$0005");
        // The state 0x0005 has bits 0 and 2 set, which are relays 1 and 3. Ticking relay 2 adds
        // bit 1 and gives 0x0007.
        EXPECT_TRUE(Find<QCheckBox>(form, "RelayStateCheckBox1")->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(form, "RelayStateCheckBox3")->isChecked());
        EXPECT_EQ(DataEditColourOf(state), DataEditColour::Good);

        Find<QCheckBox>(form, "RelayStateCheckBox2")->click();
        EXPECT_EQ(state->text(), "$0007");
        EXPECT_EQ(DataEditColourOf(state), DataEditColour::Edited);
        ASSERT_TRUE(write->isEnabled());
        CheckPicture(form, "pcb_relay_data_panel.png");

        sim->ClearRequests();
        // The state register and the start of the data block both refuse, so the read that follows
        // the write fails as well and cannot turn the field good again.
        sim->ArmFaultOn(GatixSimFault::Exception, 100, 4, [](const GatixSimRequest& r) { return r.start == 2003 || r.start == 2002; });
        write->click();
        Settle(form);
        const std::vector<std::pair<int, int>> requests = Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.front(), (std::pair{6, 2003}));
        EXPECT_EQ(requests.back(), (std::pair{3, 2002})) << "the write is always followed by a read";
        EXPECT_EQ(DataEditColourOf(state), DataEditColour::Failed);
        sim->ClearFault();

        // The block now holding another device's value: nothing to read.
        form.Session.ModbusTemp()[102] = 0x0366;
        // Going to another page and back makes the panel look at the image again; the row was
        // already selected.
        Page(form, "DimmStringGrid");
        SelectAddress(Page(form, "RelayStringGrid"), "2002");
        EXPECT_EQ(Find<QLineEdit>(form, "RelayCommStateEdit")->text(), "-");
        EXPECT_EQ(state->text(), "-");
        EXPECT_FALSE(read->isEnabled());
        form.CancelButton->click();
    });
}

// Two of the channels are edited and one write button is pressed. The edits must be sent together
// without touching the channel between them.
TEST_F(PCBDataPanelTest, DimmerWritesEveryEditedChannelAsItsOwnRequest) {
    Open([&](TPCBSetupForm& form) {
        SelectAddress(Page(form, "DimmStringGrid"), "2200");
        auto* edit1 = Find<QLineEdit>(form, "DimmDimm1StateEdit");
        auto* edit3 = Find<QLineEdit>(form, "DimmDimm3StateEdit");
        ASSERT_TRUE(edit1->isEnabled());
        edit1->setText("$0064");
        edit3->setText("$0032");
        EXPECT_EQ(DataEditColourOf(edit1), DataEditColour::Edited);
        EXPECT_EQ(DataEditColourOf(Find<QLineEdit>(form, "DimmDimm2StateEdit")), DataEditColour::Neutral);
        sim->ClearRequests();
        Find<QPushButton>(form, "Dimm3WriteDataButton")->click();
        Settle(form);
        // Channel n has the register 2200 + n, so channels 1 and 3 go to 2201 and 2203. Channel 2
        // was not edited and is not written, and one read of the block closes the sequence.
        EXPECT_EQ(Requests(), (std::vector<std::pair<int, int>>{{6, 2201}, {6, 2203}, {3, 2200}}));
        EXPECT_EQ(sim->Regs(2201, 1).front(), 0x64);
        EXPECT_EQ(DataEditColourOf(edit1), DataEditColour::Good);
        EXPECT_EQ(DataEditColourOf(edit3), DataEditColour::Good);
        // The bar follows the value that was read back: 0x0064 is 100.
        EXPECT_EQ(Find<QSlider>(form, "Dimm1StateBar")->value(), 100);
        CheckPicture(form, "pcb_dimmer_data_panel.png");
        form.CancelButton->click();
    });
}

TEST_F(PCBDataPanelTest, BlindRowsFollowTheChannelsAndTheBarsMakeTheWord) {
    Open([&](TPCBSetupForm& form) {
        SelectAddress(Page(form, "RollStringGrid"), "2100");
        for (const char* row : {"RollRollStateEdit2", "RollRollStateEdit3", "RollRollStateEdit4"})
            EXPECT_TRUE(Find<QLineEdit>(form, row)->isVisible()) << "a six-channel blind with data step 5: " << row;
        Find<QSlider>(form, "RollPosBar")->setValue(0);
        Find<QSlider>(form, "RollInclBar")->setValue(150);
        auto* first = Find<QLineEdit>(form, "RollRollStateEdit");
        // The word has the position in its high byte and the tilt in its low one. The numbers fit
        // 200 minus the bar: 200 - 0 = 0xC8 and 200 - 150 = 50 = 0x32.
        EXPECT_EQ(first->text(), "$C832");
        EXPECT_EQ(DataEditColourOf(first), DataEditColour::Edited);
        EXPECT_TRUE(Find<QPushButton>(form, "RollWriteDataButton")->isEnabled());
        // The bars changed the first row, so its write button is enabled while the second row has
        // nothing to write.
        EXPECT_FALSE(Find<QPushButton>(form, "RollWriteDataButton2")->isEnabled());
        CheckPicture(form, "pcb_blind_data_panel.png");

        // Shrinks the block in the loaded map. The page has to be left and entered again before
        // the rows are laid out by the new step.
        form.Session.MBConfigMap.MBObj[2].DataStep = 2;
        Page(form, "RelayStringGrid");
        SelectAddress(Page(form, "RollStringGrid"), "2100");
        EXPECT_FALSE(Find<QLineEdit>(form, "RollRollStateEdit2")->isVisible()) << "data step 2: one row";
        form.CancelButton->click();
    });
}

// The analog block was stored with kind 4, which is shown as a temperature with two decimals.
// Before a read the panel shows zero in the same form.
TEST_F(PCBDataPanelTest, AnAnalogValueIsShownByTheKindOfItsBlock) {
    sim->SetSingle(2602, 22.5f);
    Open([&](TPCBSetupForm& form) {
        SelectAddress(Page(form, "AVStringGrid"), "2600");
        EXPECT_EQ(Find<QLabel>(form, "AVValueLabel")->text(), "0.00 °C");
        Find<QPushButton>(form, "AVReadDataButton")->click();
        Settle(form);
        // The value takes two registers as a single-precision number, and 22.5 has the bit pattern
        // 0x41B40000.
        EXPECT_EQ(Find<QLineEdit>(form, "AVAVStateEdit")->text(), "$41B40000");
        EXPECT_EQ(Find<QLabel>(form, "AVValueLabel")->text(), "22.50 °C");
        form.CancelButton->click();
    });
}

// The contact's value comes from register 2401, the second of its block at 2400. The 1 stored
// there is shown both as a word and as "On".
TEST_F(PCBDataPanelTest, AContactReadShowsOn) {
    Open([&](TPCBSetupForm& form) {
        SelectAddress(Page(form, "ContactStringGrid"), "2400");
        auto* read = Find<QPushButton>(form, "ContactReadDataButton");
        ASSERT_TRUE(read->isEnabled());
        read->click();
        Settle(form);
        EXPECT_EQ(Find<QLineEdit>(form, "ContactStateEdit")->text(), "$0001");
        EXPECT_EQ(Find<QLabel>(form, "ContactValueLabel")->text(), "On");
        EXPECT_EQ(DataEditColourOf(Find<QLineEdit>(form, "ContactStateEdit")), DataEditColour::Good);
        CheckPicture(form, "pcb_contact_data_panel.png");
        form.CancelButton->click();
    });
}

// The simulated gateways live inside the dialog and must not be confused with the simulator on
// loopback. That one is running too, and its request list proves which of the two was asked.
TEST_F(PCBSetupFormTest, AdvanceOffersTheServiceActionsAndASimulatedGatewayAnswersWithoutTraffic) {
    StartGateway(Identity());
    Ctx().appModeFlags.DbgFcnEn = 3;  // the button and the developer functions
    Open([&](TPCBSetupForm& form) {
        ASSERT_TRUE(form.AdvanceBitBtn->isVisible());
        EXPECT_TRUE(form.AdvanceBitBtn->isEnabled());
        EXPECT_FALSE(form.VirtualConnectCombo->isVisible());
        form.AdvanceBitBtn->click();
        EXPECT_FALSE(form.AdvanceBitBtn->isVisible());
        ASSERT_TRUE(form.AdvanceCombo->isVisible());
        EXPECT_EQ(form.AdvanceCombo->count(), 7);
        EXPECT_EQ(form.AdvanceCombo->currentIndex(), -1);
        EXPECT_EQ(form.AdvanceCombo->placeholderText(), form.AdvanceBitBtn->text()) << "an empty list would say nothing";
        ASSERT_TRUE(form.VirtualConnectCombo->isVisible());
        EXPECT_EQ(form.VirtualConnectCombo->count(), 31);
        EXPECT_EQ(form.VirtualConnectCombo->currentText(), "-- Real TCP/IP ModBus ---");

        // The first entry is the real connection, so a simulated one must have an index above 0;
        // findText would give -1 for a missing text.
        const int simulated = form.VirtualConnectCombo->findText("-- Virtual unit VAR. 12, VER. 1,0");
        ASSERT_GT(simulated, 0);
        form.VirtualConnectCombo->setCurrentIndex(simulated);
        Click(form, form.ModbusCheckReadButton);
        EXPECT_TRUE(sim->Requests().empty()) << "a simulated gateway sends nothing";
        EXPECT_EQ(form.ModbusVariantLabel->text(), "Gatix IP 12");
        EXPECT_EQ(form.ModbusVersionLabel->text(), "1.0");

        const int32_t relays = form.Session.MBConfigMap.MBObj[1].ConfigOffset;
        // The action is found by its data value and not by its position. Qt emits activated for a
        // user's choice and not for setCurrentIndex, so the signal is sent by hand.
        form.AdvanceCombo->setCurrentIndex(form.AdvanceCombo->findData(99));
        emit form.AdvanceCombo->activated(form.AdvanceCombo->currentIndex());
        // The action's effect is read from the image, at the place where the loaded map puts the
        // relay configuration.
        EXPECT_EQ(form.Session.GetModbusTemp32(relays, 0), 0x01210000u);
        EXPECT_EQ(form.AdvanceCombo->currentIndex(), -1) << "the choice is cleared for the next one";

        form.VirtualConnectCombo->setCurrentIndex(0);
        Click(form, form.ModbusCheckReadButton);
        EXPECT_FALSE(sim->Requests().empty()) << "the first item is the real gateway";
        form.CancelButton->click();
    });
    // The developer functions are switched off again because the flags belong to the program
    // context and not to this dialog.
    Ctx().appModeFlags.DbgFcnEn = 0;
}

// Switches modes once before and once after a check. The buttons that return must match what is
// known about the gateway, not simply what was visible first.
TEST_F(PCBSetupFormTest, TheHardwareModeShowsNoModbusButtonsAndTheModbusModeGetsThemBack) {
    StartGateway(Identity());
    Open([&](TPCBSetupForm& form) {
        // The check, Read and Write of the button bar.
        const auto shown = [&form] {
            // The order is check, Read, Write. Before a check the first shows alone; after it the
            // other two take its place.
            return std::vector<bool>{form.ModbusCheckReadButton2->isVisible(), form.ModbusReadButton->isVisible(),
                                     form.ModbusWriteButton->isVisible()};
        };
        form.ZevAvirovRadioButton->click();
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false})) << "a hardware-mode gateway is set up by a file";
        form.ModbusRadioButton->click();
        EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
        Click(form, form.ModbusCheckReadButton);
        EXPECT_EQ(shown(), (std::vector<bool>{false, true, true}));
        form.ZevAvirovRadioButton->click();
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
        form.ModbusRadioButton->click();
        EXPECT_EQ(shown(), (std::vector<bool>{false, true, true})) << "the check has reached the gateway already";
        form.CancelButton->click();
    });
}

// The dialog with every page of an application, its charts among them, takes all its Qt
// objects with it when it closes: the second opening leaves none behind (the first one makes
// what Qt keeps for the whole program, such as styles and caches).
TEST_F(PCBSetupFormTest, OpeningAndClosingLeavesNoQtObjectBehind) {
    StartGateway(Identity());
    const auto openWithPages = [this] {
        Open([](TPCBSetupForm& form) {
            Click(form, form.ModbusCheckReadButton);
            ASSERT_GT(form.Pages().size(), 1u) << "the check brings the application's pages";
            // Each page is brought to the front once, so that objects made on first showing are
            // part of the count.
            for (int i = 0; i < form.PageControl1->count(); ++i) form.PageControl1->setCurrentIndex(i);
        });
        // What the closing posted (deferred deletes, queued calls) runs out.
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::processEvents();
            // Objects given to deleteLater can wait for a return to an outer event loop, so their
            // deletion is requested explicitly. Several rounds are run because one deletion may
            // post another.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    // Two openings before counting: what the first leaves to die late (a tooltip's label, the
    // session's last answers) is gone before the count starts.
    openWithPages();
    openWithPages();
    // Counting starts here, after two full openings, so the number is the difference made by the
    // third.
    TLiveQObjects live;
    openWithPages();
    // A leak stays; what only dies a moment later goes while the loop runs on for it. The count
    // may fall below zero: on a busy machine something an earlier opening left to die late can
    // die now. No more objects than before is what counts.
    QElapsedTimer waited;
    waited.start();
    // Ends as soon as the count is back at zero or below, or after three seconds, when what
    // remains counts as left behind.
    while (live.Count() > 0 && waited.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_LE(live.Count(), 0);
}

// The dialog is moved above the screen's edge before it is shown, and must come back by itself.
TEST_F(PCBSetupFormTest, TheDialogOpensWithItsTitleBarOnTheScreen) {
    TPCBSetupForm form(nullptr, *gate);
    form.move(40, -300);  // where centring it over a window near the screen's top puts it
    form.show();
    const QRect area = form.screen()->availableGeometry();
    // The window system may place the frame some time after show returns, so the position is
    // awaited and not read once.
    EXPECT_TRUE(RunUntil([&] { return form.frameGeometry().top() >= area.top(); }, 3000))
        << "the title bar at " << form.frameGeometry().top();
    EXPECT_GE(form.frameGeometry().left(), area.left());
    form.reject();
}

// A dialog that fits when it opens can grow later, when a check brings wider pages. The test puts
// it against the right edge first, so that growing has to push it back.
TEST_F(PCBSetupFormTest, PagesOfANewApplicationThatWidenTheDialogKeepItOnTheScreen) {
    Ctx().appModeFlags.DbgFcnEn = 3;  // Advance and the simulated gateways
    TPCBSetupForm form(nullptr, *gate);
    form.show();
    const QRect area = form.screen()->availableGeometry();
    ASSERT_TRUE(RunUntil([&] { return form.frameGeometry().width() < area.width(); }, 3000));
    // Flush with the screen's right edge, where a wider window runs off it.
    form.move(area.right() + 1 - form.frameGeometry().width(), area.top());
    ASSERT_TRUE(RunUntil([&] { return form.frameGeometry().right() == area.right(); }, 3000));
    // The width is remembered to prove later that the new pages really widened the dialog;
    // otherwise the position check would mean nothing.
    const int narrow = form.width();
    // The condition is never true, so this simply runs the event loop for half a second. A
    // correction still due from the opening would otherwise be taken for the one under test.
    RunUntil([] { return false; }, 500);  // the checks made when it opened are over

    form.AdvanceBitBtn->click();
    // Seven-day plans: their page with its chart and preset buttons is the widest.
    form.VirtualConnectCombo->setCurrentIndex(form.VirtualConnectCombo->findText("-- Virtual unit VAR. 13, VER. 1,1"));
    Click(form, form.ModbusCheckReadButton);
    ASSERT_EQ(form.Session.ModbusAppVariant, 13);
    ASSERT_TRUE(RunUntil([&] { return form.width() > narrow; }, 3000)) << "the new pages did not widen the dialog";
    const auto onScreen = [&] {
        // The frame is compared and not the widget, because the title bar and borders count as
        // part of what must stay on the screen.
        const QRect frame = form.frameGeometry();
        // Wider than the screen: its left edge, with the title bar's menu, stays reachable.
        return frame.left() >= area.left() && (frame.right() <= area.right() || frame.left() == area.left());
    };
    EXPECT_TRUE(RunUntil(onScreen, 3000)) << "the frame at " << form.frameGeometry().left() << ".."
                                          << form.frameGeometry().right() << " of " << area.left() << ".." << area.right();
    form.reject();
    Ctx().appModeFlags.DbgFcnEn = 0;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
