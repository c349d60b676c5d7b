// The state page of the second-generation regulator's setup dialog offscreen, with the session
// kernel's part played by hand: the page as a user sees it with one and with four regulators, the
// buttons that wait for current states, the identification, a regulator command through the
// command dialog (kept, and nothing sent without OK), a read that keeps a pending command, and a
// page that does nothing offline.
// The simulator's header comes before Qt's, whose keyword macros would clash with its names.
#include "tests/sim/lightreg/sim_luvo2_light.h"

#include "gui/devices/lightreg/luvo2_state_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <memory>
#include <vector>

#include "core/devices/lightreg/luvo2_state_poll.h"
#include "core/devices/lightreg/luvo2_state_texts.h"
#include "core/model/app_mode_flags.h"
#include "core/model/firmware_flags.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/devices/lightreg/luvo2_cmd_form.h"
#include "gui/devices/lightreg/luvo2_light_page.h"
#include "gui/devices/lightreg/luvo2_pir_cmd_form.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Splits the 24-bit float into three bytes, most significant first: the shifts by 16 and 8 pick
// the upper two, and each cast keeps only the low eight bits.
Bytes F24(double v) {
    const uint32_t f = FloatToFloat24(v);
    return {static_cast<uint8_t>(f >> 16), static_cast<uint8_t>(f >> 8), static_cast<uint8_t>(f)};
}

// Builds the 14 bytes of a light object's state: a leading byte, the actual value in bytes 1 to 3,
// a zero, then three fixed values from byte 5 on. The fixed ones come back on the page in this
// order, as "250 lx / 310 lx / 290 lx".
Bytes LightState(double actual) {
    Bytes s{0x70};
    for (uint8_t b : F24(actual)) s.push_back(b);
    s.push_back(0);
    for (double v : {250.0, 310.0, 290.0})
        for (uint8_t b : F24(v)) s.push_back(b);
    return s;
}

// Builds the 12 bytes of a regulator's state; the light value sits in bytes 6 to 8. An output
// counts in half percent, so the 60 that Make() gives the first regulator is shown as "30.0 %".
Bytes RegliState(uint8_t mode, uint8_t out1, uint8_t out2, double light) {
    Bytes s{mode, out1, out2, 0, 21, 0};
    for (uint8_t b : F24(light)) s.push_back(b);
    s.insert(s.end(), {169, 0, 0});
    return s;
}

// A test fills the device with Make(), opens the dialog with Show(), then alternates Answer() and
// Tick(): the first changes only the objects' request states, the second lets the dialog notice.
// The device is a fixture member, so it outlives the form that refers to it.
class Luvo2StatePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
    }
    // Some tests switch this flag on in the shared context; resetting it here keeps it from
    // leaking into the next test.
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }

    // A device of the second layout with `regulators` enabled DALI regulators whose states are in.
    void Make(int32_t id, int regulators, int32_t fw = 300) {
        device = MakeLuvo2Device(id, std::vector<uint8_t>(static_cast<size_t>(regulators), 20), fw);
        device->FWAbleFnc &= ~fwMultiObjCmd;
        device->MemConfig.State = msRead;  // the device holds what the program holds
        device->ObjectOfIndex(0)->MemState = {0x08, 0x08, 10, 169, 0, 30};
        device->ObjectOfIndex(0)->MemStateTime = 46000.5;
        device->ObjectOfIndex(1)->MemState = LightState(412);
        device->ObjectOfIndex(1)->MemStateTime = 46000.5;
        for (int r = 0; r < regulators; ++r) {
            // Objects 0 and 1 are the PIR and the light, so regulator r, counted from zero, is
            // object 2 + r. The same index is used for the model's ReadStateStable.
            TTOLKObject* o = device->ObjectOfIndex(2 + r);
            o->MemConfig.assign(22, 0);
            o->MemConfig[0] = 20;
            // Bit 0x80 of this byte enables the regulator; a test clears it later to take one
            // regulator out of the polling.
            o->MemConfig[1] = 0x80;
            // Each regulator gets its own values, so a mixed-up column shows: modes 4 to 7, first
            // outputs 60, 100, 140 and 180, light 100 to 250 lx. The first output fits its byte
            // for up to five regulators; a sixth would give 260 and wrap.
            o->MemState = RegliState(static_cast<uint8_t>(r % 4 | 0x04), static_cast<uint8_t>(40 * r + 60),
                                     static_cast<uint8_t>(20 * r), 100 + 50 * r);
        }
        // State 8 means that nothing is outstanding, the same value Answer() leaves behind, so any
        // request made by the dialog stands out as a change.
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
            o->MemStateState = 8;
            o->MemStateTime = kStateReadTime;
        }
    }
    std::unique_ptr<TLuvo2SetupForm> Show(bool online) {
        auto form = std::make_unique<TLuvo2SetupForm>(nullptr, *device, online, 100);
        form->StateTimer->stop();  // the test ticks by hand
        form->show();
        return form;
    }
    // The clock has to move before the tick, because the tick judges the age of the last request
    // by it. Without an argument one timer period passes.
    static void Tick(TLuvo2SetupForm& form, uint32_t ms = TLuvo2SetupModel::kStateTimerMs) {
        TestCtx().clock->Advance(ms);
        form.StateTimerTick();
    }
    // The kernel's part: every object asked or commanded is answered.
    void Answer() {
        // 1 marks a requested read and 64 a waiting command; these and 128 all become 8. CMD is
        // left as it is, so a test can still inspect the frame afterwards.
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next())
            if (o->MemStateState == 1 || o->MemStateState == 64 || o->MemStateState == 128) o->MemStateState = 8;
    }
    // Column 0 holds the row captions and column n the n-th regulator. A cell without an item
    // reads as empty text, so a missing cell fails the comparison and does not crash the test.
    static QString CellText(const TLuvo2StatePage& page, int row, int column) {
        const QTableWidgetItem* item = page.RegliGrid->item(row, column);
        return item ? item->text() : QString();
    }

    std::unique_ptr<TTOLKElementLuvo2> device;
};

TEST_F(Luvo2StatePageTest, OneRegulatorAsTheUserSeesIt) {
    Make(0x070000, 1, 514);
    Ctx().appModeFlags.DbgFcnEn = 1;
    auto form = Show(true);
    TLuvo2StatePage& page = *form->StateControls;
    // isVisible() is true only when all the parents are visible too, so the checks below make
    // sense only with the state page as the current tab.
    ASSERT_EQ(form->PageControl->currentWidget(), form->StatePage);
    Answer();
    Tick(*form, 3001);
    EXPECT_EQ(page.PirShape->text(), "Motion");
    EXPECT_EQ(page.PirShape->property("stateColour").toInt(), static_cast<int>(TLuvo2StateColour::Red));
    EXPECT_EQ(page.PirLightShape->text(), "Light above the threshold");
    EXPECT_TRUE(page.PirTimerBar->isVisible());
    EXPECT_EQ(page.PirTimerBar->toolTip(), "~ 30 s");
    EXPECT_TRUE(page.PirCmdButton->isVisible()) << "extended layout, online";
    EXPECT_EQ(page.LightValueLabel->text(), "412 lx");
    EXPECT_EQ(page.LightServiceLabel->text(), "250 lx / 310 lx / 290 lx");
    EXPECT_EQ(form->model.LastLightValue, 412);
    EXPECT_EQ(form->LightSheet->SensPanel->text(), "250.00 lx") << "the LCORR3 tool: LSm";
    EXPECT_EQ(form->LightSheet->LightPanel->text(), "412.00 lx");
    ASSERT_EQ(page.RegliGrid->columnCount(), 2);
    EXPECT_EQ(page.RegliGrid->rowCount(), 13) << "and the buttons' row";
    EXPECT_EQ(CellText(page, 2, 0), "Current mode");
    EXPECT_EQ(CellText(page, 2, 1), "Off");
    EXPECT_EQ(CellText(page, 3, 1), "100 lx");
    EXPECT_TRUE(page.RegliCmdButtons[0]->isVisible());
    // The button exists without a second regulator and is merely hidden, so the array may be
    // indexed past the regulators the device has.
    EXPECT_FALSE(page.RegliCmdButtons[1]->isVisible());
    EXPECT_TRUE(page.ManualControlLabel->isVisible());
    EXPECT_TRUE(page.OutGroup->isVisible());
    EXPECT_EQ(page.Out1Text->text(), "30.0 %");
    EXPECT_EQ(page.BottomPanel->text(), "The states shown are not current") << "read, but not stable yet";
    Answer();
    Tick(*form, 3001);
    EXPECT_EQ(page.BottomPanel->text(), "");
    EXPECT_TRUE(page.ReadButton->isEnabled());
    QApplication::processEvents();
    CheckPicture(*form, "luvo2_state_page_1.png");
}

TEST_F(Luvo2StatePageTest, FourRegulatorsWithTheirButtons) {
    Make(0x9E2456, 4, 600);
    auto form = Show(true);
    TLuvo2StatePage& page = *form->StateControls;
    Answer();
    Tick(*form, 3001);
    ASSERT_EQ(page.RegliGrid->columnCount(), 5);
    EXPECT_EQ(page.RegliGrid->rowCount(), 14) << "new layout, the DALI device-group state, the buttons";
    EXPECT_EQ(CellText(page, 0, 3), "[3]");
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(page.RegliCmdButtons[static_cast<size_t>(n)]->isVisible()) << n;
    // The third regulator switched off in the device: not polled, its column unknown.
    device->ObjectOfIndex(4)->MemConfig[1] = 0x00;
    form->model.ReadStateButtonClick();
    EXPECT_EQ(device->ObjectOfIndex(4)->MemStateState, 8) << "not asked";
    Answer();
    Tick(*form, 3001);
    EXPECT_EQ(CellText(page, 1, 3), "?");
    EXPECT_EQ(CellText(page, 1, 4), "Automatic");
    QApplication::processEvents();  // the dialog takes the size its grid asks for
    CheckPicture(*form, "luvo2_state_page_4.png");
}

// Walks the waiting time edge by edge: the opening asks at 0 ms, the answer comes after 2000 ms,
// at 3000 ms the buttons are still locked and at 3001 ms they are free. An answer alone is not
// enough, and more than 3000 ms must have passed since the request; the 3001 ms ticks of the other
// tests rest on this.
TEST_F(Luvo2StatePageTest, CommandButtonsWaitForCurrentStates) {
    Make(0x070000, 1);
    auto form = Show(true);
    TLuvo2StatePage& page = *form->StateControls;
    EXPECT_FALSE(page.RegliCmdButtons[0]->isEnabled()) << "the opening asked for the states";
    EXPECT_FALSE(page.ReadButton->isEnabled());
    Tick(*form, 2000);
    EXPECT_FALSE(page.RegliCmdButtons[0]->isEnabled()) << "no answer yet";
    Answer();
    Tick(*form, 1000);
    EXPECT_FALSE(page.RegliCmdButtons[0]->isEnabled()) << "answered, but asked only 3 s ago";
    Tick(*form, 1);
    EXPECT_TRUE(page.RegliCmdButtons[0]->isEnabled());
    EXPECT_TRUE(page.ReadButton->isEnabled());
    EXPECT_TRUE(form->LightSheet->ReadButton->isEnabled()) << "the LCORR3 tool reads the states too";
    // Both pages work on one model, so a read started on the light page marks the light object as
    // asked and locks the command buttons at once, without a tick.
    form->LightSheet->ReadButton->click();
    EXPECT_EQ(device->ObjectOfIndex(1)->MemStateState, 1);
    EXPECT_FALSE(page.RegliCmdButtons[0]->isEnabled());
}

TEST_F(Luvo2StatePageTest, IdentificationAndARegulatorCommandThroughItsDialog) {
    Make(0x9E2456, 2, 600);
    auto form = Show(true);
    TLuvo2StatePage& page = *form->StateControls;
    Ctx().appModeFlags.DbgFcnEn = 1;
    Answer();
    Tick(*form, 3001);
    EXPECT_EQ(page.IdentSpin->minimum(), 5);
    EXPECT_EQ(page.IdentSpin->maximum(), 120);
    EXPECT_EQ(page.IdentSpin->singleStep(), 5);
    EXPECT_EQ(page.IdentSpin->value(), 10);
    page.IdentGoButton->click();
    TTOLKObject* pir = device->ObjectOfIndex(0);
    // The first byte of a frame counts those that follow: 2, then 0xFD and the spin box's 10 as
    // 0x0A.
    EXPECT_EQ(pir->CMD, (Bytes{0x02, 0xFD, 0x0A}));
    EXPECT_EQ(pir->MemStateState, 64);
    EXPECT_EQ(page.ServiceLabel->text(), "CMD:02 FD 0A");
    EXPECT_FALSE(page.RegliCmdButtons[1]->isEnabled()) << "until the PIR's state is current again";
    // A read while the command waits keeps it.
    form->model.ReadStateButtonClick();
    // Had the read replaced 64 by 1, the waiting command would have been lost.
    EXPECT_EQ(pir->MemStateState, 64);
    EXPECT_EQ(pir->CMD, (Bytes{0x02, 0xFD, 0x0A}));
    Answer();
    Tick(*form, 1300);
    Answer();
    Tick(*form, 3001);
    ASSERT_TRUE(page.RegliCmdButtons[1]->isEnabled());

    // Regulator button 2: the dialog composes "automatic" for the second regulator.
    TTOLKObject* second = device->ObjectOfIndex(3);
    // The handler is set before the click because the dialog runs inside it: right after the click
    // the frame is already in the object.
    WhenTheDialogOpens<TLuvo2CmdForm>([second](TLuvo2CmdForm& f) {
        EXPECT_EQ(f.Kanal, second);
        f.SetModeAutoBtn->click();
    });
    page.RegliCmdButtons[1]->click();
    ASSERT_NE(page.Luvo2CmdForm, nullptr);
    // ControlCmd is longer than the frame it carries, so the length byte plus one gives the part
    // to compare.
    const Bytes sent(page.Luvo2CmdForm->ControlCmd.begin(),
                     page.Luvo2CmdForm->ControlCmd.begin() + page.Luvo2CmdForm->ControlCmd[0] + 1);
    // An empty frame would be a lone zero byte, and the comparison below could pass on it without
    // any command composed.
    ASSERT_GT(sent.size(), 1u);
    EXPECT_EQ(second->CMD, sent);
    EXPECT_EQ(second->MemStateState, 64);
    // The command makes the shown state outdated, so this regulator has to prove stable again
    // before its button is freed.
    EXPECT_EQ(form->model.ReadStateStable[3], 0);
    EXPECT_TRUE(device->ObjectOfIndex(2)->CMD.empty());

    // Closed without OK: nothing, and the same dialog is used again.
    TLuvo2CmdForm* kept = page.Luvo2CmdForm;
    Answer();
    Tick(*form, 1100);
    Answer();
    Tick(*form, 3001);
    // The frame of the first command is removed, so that one found after the rejected dialog could
    // only be new. The rounds above come first because click() does nothing on a disabled button.
    second->CMD.clear();
    WhenTheDialogOpens<TLuvo2CmdForm>([](TLuvo2CmdForm& f) { f.reject(); });
    page.RegliCmdButtons[1]->click();
    EXPECT_EQ(page.Luvo2CmdForm, kept);
    EXPECT_TRUE(second->CMD.empty());
    EXPECT_EQ(second->MemStateState, 8);

    // The PIR command button: the PIR dialog's frame goes to the first object.
    ASSERT_TRUE(page.PirCmdButton->isVisible());
    ASSERT_TRUE(page.PirCmdButton->isEnabled());
    WhenTheDialogOpens<TLuvo2PirCmdForm>([](TLuvo2PirCmdForm& f) { f.SetPirOnBtn->click(); });
    page.PirCmdButton->click();
    ASSERT_NE(page.Luvo2PirCmdForm, nullptr);
    const TLuvo2ControlCmd& frame = page.Luvo2PirCmdForm->ControlCmd;
    EXPECT_EQ(pir->CMD, Bytes(frame.begin(), frame.begin() + frame[0] + 1));
    EXPECT_EQ(pir->MemStateState, 64);
}

// Answer() is not called here, so a request made by the opening, a tick or a button would stay
// visible in the objects to the end.
TEST_F(Luvo2StatePageTest, OfflineThePageShowsButSendsNothing) {
    Make(0x070000, 1);
    auto form = Show(false);
    TLuvo2StatePage& page = *form->StateControls;
    Tick(*form, 3001);
    EXPECT_FALSE(page.ReadButton->isEnabled());
    EXPECT_FALSE(page.RegliCmdButtons[0]->isEnabled());
    EXPECT_FALSE(page.IdentGroup->isEnabled());
    EXPECT_FALSE(page.PirCmdButton->isVisible());
    EXPECT_FALSE(page.PirTimerBar->isVisible());
    int countdowns = 0, views = 0;
    // Both hooks are replaced by counters, so the single tick below shows which of them the page
    // calls offline: the view once, the countdown not at all.
    page.LampErrorCountdown = [&countdowns] { ++countdowns; };
    page.ShowCfgMemIfRead = [&views] { ++views; };
    Tick(*form);
    EXPECT_EQ(countdowns, 0) << "the lamp-error countdown runs only online";
    EXPECT_EQ(views, 1);
    // The handlers are called directly, since a disabled or hidden button would not let a click
    // through: they have to refuse by themselves when offline.
    for (auto c : {TLuvo2StatePage::cIdentGo, TLuvo2StatePage::cIdentStop, TLuvo2StatePage::cPirCmd,
                   TLuvo2StatePage::cRegli1})
        page.ControlGoButtonClick(c);
    page.ReadStateButtonClick();
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
        EXPECT_TRUE(o->CMD.empty());
        EXPECT_EQ(o->MemStateState, 8);
    }
    EXPECT_EQ(page.Luvo2CmdForm, nullptr) << "no dialog offline";
    EXPECT_EQ(page.PirShape->text(), "Motion") << "the states last read are shown";
    // A change the user made turns the bottom panel red.
    form->model.ChangeObjPIR = true;
    // Setting the flag alone repaints nothing; the panel takes its colour at the next tick.
    Tick(*form);
    EXPECT_EQ(page.BottomPanel->property("stateColour").toInt(), static_cast<int>(TLuvo2StateColour::Red));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
