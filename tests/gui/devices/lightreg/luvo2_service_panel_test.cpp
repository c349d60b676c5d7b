// The service panel of the second-generation regulator's setup dialog offscreen: its tabs behind
// Advance, the off-time and LED box reaching base byte 39 on OK, the simulated PIR error on the
// state page, the configuration-memory viewer, the regulator command's button code and the light
// grid filled only while the panel is shown.
#include "gui/devices/lightreg/luvo2_service_panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>
#include <optional>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/devices/lightreg/luvo2_pir_page.h"
#include "gui/devices/lightreg/luvo2_regli_page.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "gui/devices/lightreg/luvo2_state_page.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/typed_prompt_answers.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kIdBM39 = 0x1C4010;  // base byte 39 and LIGHT2
// The page the dialog is asked to open on; 6 is the settings page.
constexpr int32_t kSettings = 6;

// The tests share one pattern: Device builds a regulator with known memory and states, a setup
// form is opened over it, and the panel is reached through the form's ServiceViews. Panel edits go
// into the form's model and reach the device's memory on OK, while StateTimerTick is called by
// hand in place of the running timer to refresh what depends on the device's states.
class Luvo2ServicePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().appModeFlags.DbgMode = true;
    }
    // Both flags belong to the shared context and are cleared here, even though only one test sets
    // DbgFcnEn.
    void TearDown() override {
        Ctx().appModeFlags.DbgMode = false;
        Ctx().appModeFlags.DbgFcnEn = 0;
    }

    // The byte is stored before any form exists, so the form loads it as the device's own. The
    // default 0x40 has only bit 6 set: off-time index 0 and the LED box cleared.
    std::unique_ptr<TTOLKElementLuvo2> Device(uint8_t byte39 = 0x40) {
        auto device = MakeLuvo2Device(kIdBM39, {19});
        device->MemBase.Mem[39] = byte39;
        // Six bytes are a full PIR state for the panel. Bits 4 to 6 of the second byte are the
        // simulated error bits, all zero in 0x01.
        device->ObjectOfIndex(0)->MemState = {0x00, 0x01, 10, 20, 30, 0};
        device->ObjectOfIndex(0)->MemStateState = msRead;
        // The states the tests give are the device's.
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemStateTime = kStateReadTime;
        return device;
    }
};

// Each case loads a stored byte, changes it through the panel and compares what OK wrote. The low
// six bits are the off-time index, bit 7 is the LED box and bit 6 has no control here, so it must
// come through as it was. For example 0xC5 shows index 5 with the box ticked; choosing index 0 and
// clearing the box leaves 0x40.
TEST_F(Luvo2ServicePanelTest, AdvanceOpensTheTabsAndTheOffTimeReachesByteThirtyNine) {
    struct Case {
        int index;
        bool led;
        uint8_t stored, written;
    };
    const std::vector<Case> cases = {
        {31, false, 0x40, 0x40 | 31},  // bit 6 kept
        {31, true, 0x00, 0x80 | 31},   // the LED box sets bit 7
        {0, false, 0xC5, 0x40},        // no suppression, LED box cleared
        {1, true, 0x02, 0x81},         // the firmware's default
    };
    for (const Case& c : cases) {
        // A new device and form for each case, because OK changes the device's memory.
        auto device = Device(c.stored);
        TLuvo2SetupForm form(nullptr, *device, false, kSettings);
        form.show();
        TLuvo2ServicePanel& panel = *form.ServiceViews;
        ASSERT_TRUE(form.AdvanceBitBtn->isVisible());
        ASSERT_TRUE(form.AdvanceBitBtn->isEnabled()) << "the panel has its tabs";
        EXPECT_FALSE(form.ServicePanel->isVisible());
        EXPECT_FALSE(form.PirPage->isAncestorOf(form.PirControls->SensorBoxes[0])) << "no debug boxes on the PIR page";
        EXPECT_FALSE(form.PirPage->isAncestorOf(form.PirControls->ServiceLabel));
        // Taken before the click, as the widening can only be judged against the width the form
        // had with the panel closed.
        const int narrow = form.width();
        form.AdvanceBitBtn->click();
        ASSERT_TRUE(form.ServicePanel->isVisible());
        EXPECT_GT(form.width(), narrow) << "the form widens by the panel";
        QStringList tabs;
        for (int i = 0; i < panel.Tabs->count(); ++i) tabs << panel.Tabs->tabText(i);
        EXPECT_EQ(tabs, (QStringList{"Obj", "PIR", "REGLI", "DALI", "LIGHT"}));
        // The PIR page's object owns these boxes, but they are placed on the panel's PIR tab,
        // which is why they were looked for outside the PIR page above.
        EXPECT_TRUE(panel.PirTab->isAncestorOf(form.PirControls->SensorBoxes[2]));
        ASSERT_FALSE(panel.OffTimeGroup->isHidden()) << "a BM39 device";
        EXPECT_EQ(panel.DebugPirOffTimeCombo->count(), 32);
        // The mask drops the LED bit and bit 6: 0xC5 gives 5, 0x40 gives 0.
        EXPECT_EQ(panel.DebugPirOffTimeCombo->currentIndex(), c.stored & 0x3F);
        EXPECT_EQ(panel.DebugLedStartOffBox->isChecked(), (c.stored & 0x80) != 0);
        // Both cases with index 31 reach this line before their choice is made, with the list at 0
        // and the LED box cleared, so one picture serves for the two.
        if (c.index == 31) CheckPicture(form, "luvo2_service_panel.png");

        panel.DebugPirOffTimeCombo->setCurrentIndex(c.index);
        // A click toggles the box, so it is made only when the box differs from the wanted state.
        if (panel.DebugLedStartOffBox->isChecked() != c.led) panel.DebugLedStartOffBox->click();
        // In the first case the box is not clicked at all, so the change of the list's index alone
        // has to set this flag.
        EXPECT_TRUE(form.model.ChangeBM39);

        const int wide = form.width();
        // The panel is closed again before OK, which shows that values set in it are written even
        // while it is hidden.
        form.AdvanceBitBtn->click();
        EXPECT_FALSE(form.ServicePanel->isVisible());
        EXPECT_LT(form.width(), wide) << "narrowed back to the pages";

        form.OKButton->click();
        EXPECT_EQ(device->MemBase.Mem[39], c.written) << c.index << "/" << c.led;
        EXPECT_EQ(device->MemBase.State, msChange);
    }
}

TEST_F(Luvo2ServicePanelTest, ServiceLinesOfTheRegulatorAndStatePagesFollowAdvance) {
    Ctx().appModeFlags.DbgFcnEn = 1;  // the debug functions alone do not show them
    auto device = Device();
    device->ObjectOfIndex(1)->MemState = {0x70, 0x43, 0xC2, 0x00, 0, 0x43, 0x7A, 0x00};
    TLuvo2SetupForm form(nullptr, *device, false, kSettings);
    form.show();
    // The regulator page must have been filled once, as the check after Advance reads the text of
    // its service line.
    form.ShowRegulator(0);
    const std::vector<QLabel*> lines = {form.RegliPage->ServiceLabel, form.StateControls->ServiceLabel,
                                        form.StateControls->LightServiceLabel};
    // isHidden reports the label's own setting. isVisible would also be false for a label whose
    // tab is not the current one, and these labels sit on different pages.
    const auto shown = [&lines] {
        std::vector<bool> v;
        for (const QLabel* l : lines) v.push_back(!l->isHidden());
        return v;
    };
    const std::vector<bool> none(lines.size(), false), all(lines.size(), true);
    // A refresh may set the labels' visibility too, so the lines are checked after a tick and not
    // only after the dialog opened.
    form.StateTimerTick();
    EXPECT_EQ(shown(), none) << "before Advance";
    form.AdvanceBitBtn->click();
    EXPECT_EQ(shown(), all);
    EXPECT_TRUE(form.RegliPage->ServiceLabel->text().startsWith("RegCfg[0]"));
    form.StateTimerTick();
    form.ShowRegulator(0);
    EXPECT_EQ(shown(), all) << "the page refreshes keep them";
    form.AdvanceBitBtn->click();
    EXPECT_EQ(shown(), none);
    form.StateTimerTick();
    EXPECT_EQ(shown(), none) << "narrowed back";
}

TEST_F(Luvo2ServicePanelTest, AnOffTimeBeyondTheListSurvivesTheLedBox) {
    auto device = Device(0x3F);  // code 63: not in the list
    TLuvo2SetupForm form(nullptr, *device, false, kSettings);
    form.SetAdvanced(true);
    TLuvo2ServicePanel& panel = *form.ServiceViews;
    EXPECT_EQ(panel.DebugPirOffTimeCombo->currentIndex(), -1);
    // The list stands at -1 and only the LED box is touched. The stored code has to be kept
    // instead of being taken from the list: 0x3F with bit 7 added is 0xBF.
    panel.DebugLedStartOffBox->click();
    form.OKButton->click();
    EXPECT_EQ(device->MemBase.Mem[39], 0xBF);
}

TEST_F(Luvo2ServicePanelTest, SimulatedPirErrorShowsOnTheStatePageWithoutSending) {
    auto device = Device();
    TLuvo2SetupForm form(nullptr, *device, false, kSettings);
    form.show();
    form.SetAdvanced(true);
    TLuvo2ServicePanel& panel = *form.ServiceViews;
    TLuvo2StatePage& state = *form.StateControls;
    TTOLKObject& pir = *device->ObjectOfIndex(0);
    // The starting state has no error bit set, so a label seen later comes from the simulated
    // value.
    EXPECT_TRUE(state.PirErrLabels[0]->isHidden());
    ASSERT_TRUE(panel.DebugPirErrButton->isEnabled());
    // The bits typed: a text that is no number keeps the box on it, named, until Cancel; one
    // beyond 0..7 shows 7, said once, and the second OK takes it; Cancel changes nothing. The
    // box offers the bits the state holds.
    struct Case {
        const char* typed;  // nullptr: Cancel
        const char* said;   // the start of the one message; nullptr: none
        const char* shown;  // the box's text after the first OK when it stays; nullptr: it closes
        const char* offered;
        uint8_t state;  // the state's second byte afterwards
        const char* grid;
    };
    // The typed number goes into bits 4 to 6 of the state's second byte and the low bit stays: 5
    // gives 0x51, 7 gives 0x71 and 0 gives 0x01. The grid lists the same bits from the highest
    // down, so 5 reads "1,0,1". The cases run on one device without a reset, so each offers what
    // the one before it left, and their order matters.
    const Case cases[] = {
        {"5", nullptr, nullptr, "0", 0x51, "1,0,1"},
        {"abc", "Zadej hodnotu 0-7: \"abc\" is not a number", "abc", "5", 0x51, "1,0,1"},
        {"9", "Zadej hodnotu 0-7: \"9\" is outside", "7", "5", 0x71, "1,1,1"},
        {nullptr, nullptr, nullptr, "7", 0x71, "1,1,1"},
        {"0", nullptr, nullptr, "7", 0x01, "0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(cancel)");
        // Cleared for each case, so that the check for a single message does not count one from an
        // earlier case.
        TestCtx().messages->shown.clear();
        // The box is opened twice in each case. This first opening only checks the title, the
        // prompt and the offered number, then cancels, so the second opening starts from the same
        // state.
        WhenTheTypedPromptOpens([&c](TTypedPromptAnswer& box) {
            EXPECT_EQ(box.Title().toStdString(), "Podvrh stavu bitu EPIR2,EPIR1,EPIR0 ve stavu PIR");
            EXPECT_EQ(box.Prompt(), "Zadej hodnotu 0-7:");
            EXPECT_EQ(box.Text().toStdString(), c.offered);
            box.Cancel();
        });
        panel.DebugPirErrButton->click();
        // The last argument is true just for the texts that are numbers. The test for a null
        // pointer has to come first, since a std::string must not be made from one.
        AnswerTheTypedPrompt(c.typed, c.shown, c.typed && std::string(c.typed) != "abc");
        panel.DebugPirErrButton->click();
        ExpectSaidOnce(c.said);
        // The whole state is compared, so a change to any byte besides the second would be
        // noticed.
        EXPECT_EQ(pir.MemState, (Bytes{0x00, c.state, 10, 20, 30, 0}));
        EXPECT_EQ(pir.MemStateState, msRead) << "nothing sent or requested";
        EXPECT_EQ(state.PirErrLabels[0]->isHidden(), c.state == 0x01);
        EXPECT_EQ(panel.PirGrid->item(4, 1)->text().toStdString(), c.grid);
    }
    // The next state read replaces it.
    pir.MemState = {0x00, 0x01, 10, 20, 30, 0};
    // The tick makes the pages read the state again; assigning the bytes alone changes nothing on
    // them.
    form.StateTimerTick();
    EXPECT_TRUE(state.PirErrLabels[0]->isHidden());
    // Four bytes instead of six.
    pir.MemState = {0x00, 0x01, 10, 20};
    form.StateTimerTick();
    EXPECT_FALSE(panel.DebugPirErrButton->isEnabled()) << "a short state offers nothing";
}

// Offline the memory counts as read and the viewer opens at once or on the next tick. Online the
// click first asks for a read by setting msPresent, and the viewer waits for a tick that finds
// msRead. In both runs it must open a single time.
TEST_F(Luvo2ServicePanelTest, MemoryViewerOpensOnceTheMemoryIsRead) {
    for (const bool online : {false, true}) {
        auto device = Device();
        device->MemConfig.Mem = {1, 2, 3};
        device->MemConfig.State = msRead;
        TLuvo2SetupForm form(nullptr, *device, online, kSettings);
        TLuvo2ServicePanel& panel = *form.ServiceViews;
        std::vector<Bytes> shown;
        // Takes the place of the real viewer. The bytes are recorded before the edit, so the
        // recorded copy can be compared with the original while the edit tests that the device's
        // memory is not what was handed over.
        panel.ShowMemory = [&shown](Bytes& bytes) {
            shown.push_back(bytes);
            bytes[0] = 0xEE;  // the viewer's edits stay in its copy
        };
        panel.ShowCfgMemButton->click();
        form.StateTimerTick();
        if (online) {
            EXPECT_TRUE(shown.empty()) << "online the memory is read first";
            EXPECT_EQ(device->MemConfig.State, msPresent);
            // The test plays the device's answer here; the tick after it is what notices the
            // finished read.
            device->MemConfig.State = msRead;
            form.StateTimerTick();
        }
        ASSERT_EQ(shown.size(), 1u) << online;
        EXPECT_EQ(shown[0], (Bytes{1, 2, 3}));
        EXPECT_EQ(device->MemConfig.Mem, (Bytes{1, 2, 3}));
        // One more tick with the memory still read: the request must have been used up, or the
        // viewer would come back on every tick.
        form.StateTimerTick();
        EXPECT_EQ(shown.size(), 1u) << "once";
    }
    // A pending write survives the viewer.
    auto device = Device();
    device->MemConfig.Mem = {1, 2, 3};
    // Online, a click on a memory already read turns its state to msPresent. Here that would lose
    // the mark that the bytes are still to be written, so the click must leave the state alone and
    // open nothing.
    device->MemConfig.State = msChange;
    TLuvo2SetupForm form(nullptr, *device, true, kSettings);
    int opened = 0;
    form.ServiceViews->ShowMemory = [&opened](Bytes&) { ++opened; };
    form.ServiceViews->ShowCfgMemButton->click();
    form.StateTimerTick();
    EXPECT_EQ(device->MemConfig.State, msChange);
    EXPECT_EQ(opened, 0);
}

TEST_F(Luvo2ServicePanelTest, ButtonCodeComboSetsThePreparedCommand) {
    auto device = Device();
    TLuvo2SetupForm form(nullptr, *device, false, kSettings);
    TLuvo2ServicePanel& panel = *form.ServiceViews;
    // The value before any choice, and the one an empty choice has to bring back below.
    EXPECT_EQ(form.model.ControlRegliCmd[2], 0x18);
    panel.ControlUni0Combo->setCurrentIndex(3);
    EXPECT_EQ(form.model.ControlRegliCmd[2], 0x11);
    panel.ControlUni0Combo->setCurrentIndex(-1);
    EXPECT_EQ(form.model.ControlRegliCmd[2], 0x18);
    // The whole command is copied, so that the other list is shown to change none of its bytes,
    // not just the button code.
    const Bytes before(form.model.ControlRegliCmd.begin(), form.model.ControlRegliCmd.end());
    panel.ControlCmdCombo->setCurrentIndex(4);  // no action
    EXPECT_EQ(Bytes(form.model.ControlRegliCmd.begin(), form.model.ControlRegliCmd.end()), before);
}

TEST_F(Luvo2ServicePanelTest, LightGridOnlyWhileThePanelIsShown) {
    auto device = Device();
    // Bits 4 and 5 of the first byte are shown as S0 and S1, and its low four bits as a number.
    // 0x36 therefore reads "S1,S0" and "6 0x6", and 0x10 further down reads "S0".
    device->ObjectOfIndex(1)->MemState = {0x36, 0, 0, 0, 0};
    TLuvo2SetupForm form(nullptr, *device, false, kSettings);
    form.show();
    TLuvo2ServicePanel& panel = *form.ServiceViews;
    form.StateTimerTick();
    EXPECT_EQ(panel.LightGrid->rowCount(), 0);
    // A direct call is ignored as well while the panel is closed, not only the tick's own filling.
    panel.SetDebugLightRow(3, "x", "y");
    EXPECT_EQ(panel.LightGrid->rowCount(), 0);
    form.SetAdvanced(true);
    // Opening the panel fills the grid without waiting for a tick. ASSERT, because item() gives
    // null for a cell that does not exist.
    ASSERT_EQ(panel.LightGrid->rowCount(), 18);
    EXPECT_EQ(panel.LightGrid->item(4, 0)->text(), "NOSEN,S2,S1,S0");
    EXPECT_EQ(panel.LightGrid->item(4, 1)->text(), "S1,S0");
    EXPECT_EQ(panel.LightGrid->item(5, 1)->text(), "6 0x6");
    EXPECT_EQ(panel.LightGrid->item(13, 0)->text(), "KKP: LSm * CORR3");
    device->ObjectOfIndex(1)->MemState = {0x10, 0, 0, 0, 0};
    form.StateTimerTick();
    EXPECT_EQ(panel.LightGrid->item(4, 1)->text(), "S0") << "follows the states";
    // Rows are counted from 1 in this call: row 20 extends the 18 rows to 20, and its cells have
    // grid index 19.
    panel.SetDebugLightRow(20, "extra", "1");
    EXPECT_EQ(panel.LightGrid->rowCount(), 20) << "rows are added as needed";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
