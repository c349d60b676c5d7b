// The state and control page of the first-generation sensor's setup dialog offscreen, with the
// session kernel's part played by hand (an object asked or commanded goes to state 8): the buttons
// that wait for current states, the commands each control queues, the displays of the PIR and
// regulator states, the composed command's edits and a page that does nothing offline.
// The simulator's header comes before Qt's, whose keyword macros would clash with its names.
#include "tests/sim/lightreg/sim_luvo2_light.h"

#include "gui/devices/lightreg/luvo_state_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "core/model/object.h"
#include "gui/common/range_slider.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/luvo_spin_edit.h"
#include "gui/devices/lightreg/luvo_state_control.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// MemStateState of an object as these tests play it: 1 while a state read is wanted, 8 once the
// device has answered. A queued command stands at 64, written as a plain number below.
constexpr int32_t kStateRead = 1;
constexpr int32_t kStateDone = 8;

// Builds the regulator's full ten-byte state. Levels count half percents, so out1 = 120 is shown
// as 60.0 % and 100 as 50.0 %.
Bytes RegliState(uint8_t mode, uint8_t out1, uint8_t out2, uint8_t b4 = 21, uint8_t b5 = 0) {
    Bytes s{mode, out1, out2, 60, b4, b5};
    const uint32_t f = FloatToFloat24(388);
    // The light value goes in as three bytes, highest first, at positions 6 to 8. With the closing
    // 169 the state reaches ten bytes; one byte fewer and the page refuses to decode it.
    s.insert(s.end(), {static_cast<uint8_t>(f >> 16), static_cast<uint8_t>(f >> 8), static_cast<uint8_t>(f), 169});
    return s;
}

// Keeps one device per test and plays the kernel's part by hand: a test opens a dialog on the
// device, marks its objects answered, moves the clock and ticks the dialog itself.
class LuvoStatePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        device->MemConfig.Mem[30] = 70;  // firmware with the switch commands
        // The stored states are set before a dialog opens, because the page shows them from the
        // start, even offline. Tests wanting other first values change them before calling Open.
        Obj(0).MemState = {0x08, 0x08, 21, 169, 220, 0};
        Obj(0).MemStateTime = 46000.5;
        Obj(1).MemState = {0x70, 0, 0, 0};
        Obj(1).MemStateTime = 46000.5;
        Obj(2).MemState = RegliState(0x46, 120, 40);
        Obj(2).MemStateTime = 46000.5;
    }

    // The dialog works on the fixture's own device, so the returned form must be destroyed before
    // the fixture. It is shown at once because isVisible() of a child widget is true only inside a
    // shown window.
    std::unique_ptr<TLuvoSetupForm> Open(bool online) {
        auto form = std::make_unique<TLuvoSetupForm>(nullptr, *device, online);
        form->show();
        return form;
    }
    TTOLKObject& Obj(int32_t index) { return *device->ObjectOfIndex(index); }
    // The page notices the elapsed time in StateTimerTick, so each use here is followed by a tick.
    static void After(uint32_t ms) { TestCtx().clock->Advance(ms); }
    // Moves the objects waiting for a read (1) or with a queued command (64) to done, leaving the
    // others alone. The state bytes and CMD stay as they are. The default -1 spares no object; an
    // index given keeps that object waiting.
    void Answer(int32_t except = -1) {
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next())
            if (o->Index != except && (o->MemStateState == kStateRead || o->MemStateState == 64))
                o->MemStateState = kStateDone;
    }
    // The two reads 3 s apart the buttons wait for.
    void Settle(TLuvoSetupForm& form) {
        // The order matters: the answer must be in place before the clock moves and the tick looks
        // at it. Answer changes only waiting objects, so the second round counts because the tick
        // before it has asked again. 3001 ms is just past the three seconds.
        for (int round = 0; round < 2; ++round) {
            Answer();
            After(3001);
            form.StateTimerTick();
        }
    }
    // The buttons that must stay disabled until the states are current. Identification is left out
    // on purpose, as it may be used at once; a new button that has to wait belongs in this list.
    static std::vector<QPushButton*> Waiting(TLuvoStatePage& p) {
        return {p.ReadStateButton, p.ControlGroup->ControlGoButton, p.PirRegDisabledOnButton,
                p.PirRegDisabledOffButton, p.StateOutOffsetDisabledON, p.StateOutOffsetDisabledOff};
    }
    // True only if all the listed buttons agree with the flag. With a mixture both AllEnabled(p,
    // true) and AllEnabled(p, false) are false, so neither call can be replaced by negating the
    // other.
    static bool AllEnabled(TLuvoStatePage& p, bool enabled) {
        for (QPushButton* b : Waiting(p))
            if (b->isEnabled() != enabled) return false;
        return true;
    }

    std::unique_ptr<TTOLKElementLuvo> device = MakeLuvoDevice();
};

TEST_F(LuvoStatePageTest, ButtonsWaitForTwoReadsOfEveryObjectThreeSecondsApart) {
    const auto form = Open(true);
    TLuvoStatePage& page = *form->StateSheet;
    // Opening online asks all three objects by itself, before any timer tick.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Obj(i).MemStateState, kStateRead) << "asked at opening: " << i;
    EXPECT_TRUE(AllEnabled(page, false));
    EXPECT_TRUE(page.IdentGoBitBtn->isEnabled()) << "identification does not wait";

    Answer();
    After(3001);
    form->StateTimerTick();
    EXPECT_TRUE(AllEnabled(page, false)) << "one read is not enough";
    Answer(1);  // the light sensor does not answer
    After(3001);
    form->StateTimerTick();
    // Objects 0 and 2 now have two answers and object 1 has one. Ten more seconds do not make up
    // for the answer that is absent.
    After(10000);
    form->StateTimerTick();
    EXPECT_TRUE(AllEnabled(page, false)) << "an object never read keeps them disabled";
    // Object 1 is still waiting from the round it missed, so this gives it its second read and
    // frees the buttons.
    Answer();
    After(3001);
    form->StateTimerTick();
    EXPECT_TRUE(AllEnabled(page, true));

    // A manual read drops the count for the whole page, so two further rounds are needed although
    // every object had been read before.
    page.ReadStateButton->click();
    EXPECT_TRUE(AllEnabled(page, false)) << "the read starts the count anew";
    EXPECT_EQ(Obj(2).MemStateState, kStateRead);
    Settle(*form);
    EXPECT_TRUE(AllEnabled(page, true));
}

TEST_F(LuvoStatePageTest, EachControlQueuesItsCommandIntoTheRegulator) {
    struct Case {
        const char* control;
        Bytes bytes;
    };
    // The first byte is the number of bytes after it: 12 in a 13-byte command, 2 in a 3-byte one.
    // Byte 5 tells the long commands apart, 0x30 being the composed one, which also carries
    // values: 160 in byte 7 is a level of 80 %. The four switch commands leave everything after
    // byte 5 at zero.
    const Case cases[] = {{"ControlGoButton", {12, 1, 0x18, 0xC5, 0, 0x30, 185, 160, 0, 0, 15, 12, 0}},
                          {"PirRegDisabledOnButton", {12, 1, 0x18, 0xC5, 0, 0x38, 0, 0, 0, 0, 0, 0, 0}},
                          {"PirRegDisabledOffButton", {12, 1, 0x18, 0xC5, 0, 0x34, 0, 0, 0, 0, 0, 0, 0}},
                          {"StateOutOffsetDisabledON", {12, 1, 0x18, 0xC5, 0, 0x31, 0, 0, 0, 0, 0, 0, 0}},
                          {"StateOutOffsetDisabledOff", {12, 1, 0x18, 0xC5, 0, 0x32, 0, 0, 0, 0, 0, 0, 0}},
                          {"IdentGoBitBtn", {2, 0xFD, 10}},
                          {"IdentStopBitBtn", {2, 0xFD, 0}}};
    for (const Case& c : cases) {
        // Each case gets a new dialog but the same device, so what a case leaves in the objects
        // would be seen by the next.
        const auto form = Open(true);
        Settle(*form);
        // The button is looked up by its object name, so renaming a widget's object name breaks
        // this test even if the member stays the same.
        auto* button = form->findChild<QPushButton*>(QString::fromLatin1(c.control));
        ASSERT_NE(button, nullptr) << c.control;
        ASSERT_TRUE(button->isEnabled()) << c.control;
        button->click();
        // Identification goes through the regulator too, so object 2 is checked for every control
        // and the PIR must stay without a command.
        EXPECT_EQ(Obj(2).CMD, c.bytes) << c.control;
        EXPECT_EQ(Obj(2).MemStateState, 64) << c.control;
        EXPECT_TRUE(Obj(0).CMD.empty()) << c.control;
        const QString shown = form->StateSheet->CmdDebugLabel->text();
        EXPECT_TRUE(shown.startsWith(c.bytes[0] == 12 ? QStringLiteral("CMD:0C 01 18 C5 ") : QStringLiteral("CMD:02 FD ")))
            << shown.toStdString();
        EXPECT_TRUE(AllEnabled(*form->StateSheet, false)) << "the answer is awaited: " << c.control;

        // The handler is called directly because the button is disabled by now, and click() on a
        // disabled button does nothing. Were the read to set state 1 here, the queued command
        // would no longer be marked as waiting.
        form->StateSheet->ReadStateButtonClick();
        EXPECT_EQ(Obj(2).MemStateState, 64) << "a read keeps the pending command: " << c.control;
        EXPECT_EQ(Obj(2).CMD, c.bytes) << c.control;
        // Plays the command as sent and answered, so that the next case opens on a device with
        // nothing queued.
        Obj(2).CMD.clear();
        Obj(2).MemStateState = kStateDone;
    }
}

TEST_F(LuvoStatePageTest, RegulatorStateShowsModeLevelsTimesAndLight) {
    // Set before the dialog opens. The bar runs downwards from 200, so a minimum of 40 half
    // percents is marked from 200 - 40 = 160.
    Obj(2).MemConfig[8] = 40;  // minimum level 20 %
    const auto form = Open(true);
    TLuvoStatePage& p = *form->StateSheet;
    EXPECT_TRUE(p.AutoRadio->isChecked());
    EXPECT_TRUE(p.NormalRadio->isChecked());
    EXPECT_FALSE(p.DimmGroup->isVisible());
    EXPECT_TRUE(p.AutoGroup->isVisible());
    EXPECT_EQ(p.Out1Label->text(), QStringLiteral("60.0 %"));
    // The level 120 leaves 200 - 120 = 80 on the reversed bar.
    EXPECT_EQ(p.Out1Bar->value(), 80) << "200 - level";
    EXPECT_EQ(p.Out1Bar->SelStart(), 160) << "the minimum level of configuration byte 8 is marked";
    EXPECT_EQ(p.NormalTimeLabel->text(), QStringLiteral("60 s"));
    EXPECT_EQ(p.LowTimeLabel->text(), QStringLiteral("- s"));
    EXPECT_TRUE(p.WantedLabel->isVisible());
    EXPECT_EQ(p.LuxLabel->text().right(3), QStringLiteral(" lx"));
    EXPECT_TRUE(p.LuxLabel->text().startsWith(QStringLiteral("388"))) << p.LuxLabel->text().toStdString();
    EXPECT_EQ(p.PresenceShape->property("stateColour").toString(), QColor(Qt::red).name());
    // Only one button of the pair is visible at a time: the one that would change the present
    // setting.
    EXPECT_TRUE(p.PirRegDisabledOnButton->isVisible());
    EXPECT_FALSE(p.PirRegDisabledOffButton->isVisible());

    // The time of the state stays the same; the tick must show the new bytes all the same. The
    // mode byte 0x23 moves the page from automatic to dimming and swaps the two groups.
    Obj(2).MemState = RegliState(0x23, 100, 10, 0x80, 0x80);  // dimm, PIR control and offset off
    form->StateTimerTick();
    EXPECT_TRUE(p.DimmRadio->isChecked());
    EXPECT_FALSE(p.NormalRadio->isChecked());
    EXPECT_TRUE(p.DimmGroup->isVisible());
    EXPECT_FALSE(p.AutoGroup->isVisible());
    EXPECT_FALSE(p.WantedLabel->isVisible());
    EXPECT_TRUE(p.PirRegDisabledBox->isChecked());
    EXPECT_TRUE(p.PirRegDisabledOffButton->isVisible());
    EXPECT_TRUE(p.OffsetDisabledImage->isVisible());

    // One byte short of a full state. Decoded, it would give automatic mode and 10.0 %, so the
    // dimming mode and the 50.0 % of the state before prove that nothing was taken from it.
    Bytes nine = RegliState(0x46, 20, 20);
    nine.resize(9);
    Obj(2).MemState = nine;
    Obj(2).MemStateTime = 46000.5;
    form->StateTimerTick();
    EXPECT_EQ(p.RegliDebugLabel->text(), QStringLiteral("Regli.State[]= ??"));
    EXPECT_TRUE(p.DimmRadio->isChecked()) << "the displays stay as they were";
    EXPECT_EQ(p.Out1Label->text(), QStringLiteral("50.0 %"));
}

TEST_F(LuvoStatePageTest, PirRemainingTimeBarAndFailures) {
    // Byte 1 differs from the usual 0x08 by the bit 0x10, which lights the first failure label.
    // Byte 5 is a code for the remaining time, not seconds: 21 stands for about 60 s.
    Obj(0).MemState = {0x08, 0x18, 21, 169, 220, 21};
    Obj(0).MemStateTime = 46000.5;
    const auto form = Open(true);
    TLuvoStatePage& p = *form->StateSheet;
    EXPECT_TRUE(p.PirTimeBar->isVisible());
    EXPECT_EQ(p.PirTimeBar->value(), 21);
    EXPECT_EQ(p.PirTimeBar->toolTip(), QStringLiteral("~ 60 s"));
    EXPECT_TRUE(p.PirErrLabels[0]->isVisible());
    EXPECT_FALSE(p.PirErrLabels[1]->isVisible());

    Obj(0).MemState = {0x08, 0x08, 21, 169, 220, 200};
    Obj(0).MemStateTime = 46000.5;
    form->StateTimerTick();
    EXPECT_EQ(p.PirTimeBar->value(), p.PirTimeBar->maximum()) << "a code above the bar shows it full";
    EXPECT_FALSE(p.PirErrLabels[0]->isVisible());
    // A remaining time of zero hides the bar instead of showing it empty.
    Obj(0).MemState[5] = 0;
    form->StateTimerTick();
    EXPECT_FALSE(p.PirTimeBar->isVisible());
}

TEST_F(LuvoStatePageTest, TypedValuesApplyAfterTheDelayOrOnLeaving) {
    const auto form = Open(true);
    // Focus changes reach the edits only in an active window, and this test depends on them:
    // leaving a field is one of the two ways to apply it.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TLuvoStateControl& c = *form->StateSheet->ControlGroup;
    c.UseLevelBox->click();
    c.NormalCombo->setCurrentIndex(3);
    c.ModeCombo->setCurrentIndex(4);
    // The choices share byte 8: list index 3 in the top two bits gives 192, mode index 4 adds 4,
    // and with the further 8 the byte is 204.
    EXPECT_EQ(form->model.ControlRegliCmd[8], (3 << 6) + 4 + 8);
    ASSERT_TRUE(c.OutEdit->isVisible());
    ASSERT_TRUE(c.NormalEdit->isVisible());
    // Selecting all first makes the typed digits replace the old value instead of joining it.
    c.OutEdit->Edit->setFocus();
    c.OutEdit->Edit->selectAll();
    QTest::keyClicks(c.OutEdit->Edit, "55");
    // Typing only starts the timer. Until it runs out the command keeps the 160 (80 %) it had;
    // afterwards 55 % becomes 110.
    EXPECT_TRUE(c.ControlChangeTimer->isActive());
    EXPECT_EQ(form->model.ControlRegliCmd[7], 160) << "not before the delay";
    // This delay runs in real time on the event loop, not on the test clock. The 20 s is only an
    // upper limit; the wait ends as soon as the value is there.
    QTRY_COMPARE_WITH_TIMEOUT(form->model.ControlRegliCmd[7], 110, 20000);

    c.NormalEdit->Edit->setFocus();
    c.NormalEdit->Edit->selectAll();
    QTest::keyClicks(c.NormalEdit->Edit, "60");
    // Moving the focus to the other field applies the first at once and stops the timer, so no
    // late second change follows.
    c.OutEdit->Edit->setFocus();
    EXPECT_FALSE(c.ControlChangeTimer->isActive()) << "leaving applies at once";
    EXPECT_EQ(c.NormalEdit->Edit->text(), QStringLiteral("60"));
    c.NormalEdit->Up->click();
    EXPECT_NE(c.NormalEdit->Edit->text(), QStringLiteral("60"));
}

// A value the command cannot use is said when the command would go, naming its field, and nothing
// is sent; one beyond its field is kept at the nearest, shown, and said once before it goes.
TEST_F(LuvoStatePageTest, ACommandGoesOnlyWithWhatWasSaid) {
    const auto form = Open(true);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TLuvoStateControl& c = *form->StateSheet->ControlGroup;
    c.UseLevelBox->click();
    int sent = 0;
    // Replaces the page's own sending, so the test counts the commands let through and none is
    // queued into the device.
    c.Send = [&sent] { ++sent; };
    // The commands may go (the device has answered its state reads) and Go is clicked.
    const auto go = [&c] {
        // No read is answered in this test, so the button is enabled by force before each click; a
        // disabled one would ignore it and the counts would prove nothing.
        c.ControlGoButton->setEnabled(true);
        c.ControlGoButton->click();
    };
    TestCtx().messages->shown.clear();
    c.OutEdit->Edit->setFocus();
    c.OutEdit->Edit->selectAll();
    QTest::keyClicks(c.OutEdit->Edit, "abc");
    c.LuxEdit->Edit->setFocus();
    c.LuxEdit->Edit->selectAll();
    QTest::keyClicks(c.LuxEdit->Edit, "99999999");
    EXPECT_EQ(c.OutEdit->Edit->text(), "abc") << "stays, red, without a word";
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    // Both fields are wrong, yet one message comes: the unusable text is reported first, and the
    // light value waits for a later click.
    go();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_TRUE(TestCtx().messages->shown[0].text.ends_with(": Neplatná hodnota")) << TestCtx().messages->shown[0].text;
    EXPECT_EQ(sent, 0);
    c.OutEdit->Edit->selectAll();
    QTest::keyClicks(c.OutEdit->Edit, "50");
    TestCtx().messages->shown.clear();
    // The level is good now, so this click reports the light value and still sends nothing. The
    // next click, with nothing changed in between, sends.
    go();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    const std::string said = TestCtx().messages->shown[0].text;
    // The expected ending is taken from the field itself, which already shows the kept value, so
    // the test does not fix the limit as a number.
    EXPECT_TRUE(said.ends_with(": it keeps " + c.LuxEdit->Edit->text().toStdString() + ".")) << said;
    EXPECT_EQ(sent, 0);
    go();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(form->model.ControlRegliCmd[6], 248);
    EXPECT_EQ(form->model.ControlRegliCmd[7], 100);
}

TEST_F(LuvoStatePageTest, OfflineTheControlsAreDisabledShowNoSelectionAndSendNothing) {
    const auto form = Open(false);
    TLuvoStatePage& p = *form->StateSheet;
    // Zero is the state the object had before the dialog opened.
    EXPECT_EQ(Obj(0).MemStateState, 0) << "nothing asked";
    EXPECT_FALSE(p.ControlGroup->isEnabled());
    EXPECT_FALSE(p.IdentGroup->isEnabled());
    for (QComboBox* combo : {p.ControlGroup->ModeCombo, p.ControlGroup->NormalCombo, p.ControlGroup->LowCombo})
        EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(p.ControlGroup->UseLevelBox->isChecked());
    EXPECT_TRUE(AllEnabled(p, false));
    // The handler is called past the disabled widgets, with a composed command, a switch command
    // and an identification, to show that it refuses by itself when offline.
    for (const auto control : {TLuvoStatePage::cSend, TLuvoStatePage::cPirRegOff, TLuvoStatePage::cIdentGo})
        p.ControlGoButtonClick(control);
    form->StateTimerTick();
    EXPECT_TRUE(Obj(2).CMD.empty());
    EXPECT_EQ(Obj(2).MemStateState, 0);
    EXPECT_TRUE(p.NormalRadio->isChecked()) << "the stored state is still shown";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
