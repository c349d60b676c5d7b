// The analog input setup dialog worked as a user works it: channel tabs, input types with their
// presets, the conversion list, typed numbers with their apply timer on the test's clock, the
// state page, and what OK and Cancel write into the element.
#include "gui/devices/transmitters/tanalog_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/tanalog_codes.h"
#include "core/model/cmdi_state.h"
#include "core/model/hex_texts.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/app_mode_flags.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/sim/sim_analog_input.h"
#include "tests/sim/sim_device_memory.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Input type codes as the type list carries them in its item data. A code can need nine bits:
// 0x154 is stored in a value configuration as 0x54 in byte 2 plus the low bit of byte 3, while
// 0x21 leaves that low bit clear.
constexpr int32_t kU10V = 0x21;
constexpr int32_t kI20mA = 0x92;
constexpr int32_t kPT1000 = 0x154;

// Channel 0 a 0-10 V input sending in volts, channel 1 a PT1000 sensor; percentages 0-10.
const Bytes kValue0 = {0x54, 0x94, 0x21, 0x60, 0x08, 0, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, 0, 0};
// Byte 2 is 0x5C, the 0x54 of the type code with bit 0x08 set beside it. Changing only the type to
// 0x92 has to keep that bit, hence the 0x9A expected when a preset is refused. Byte 9 holds the
// unit, 0x04 here and 0x0E for channel 0.
const Bytes kValue1 = {0x54, 0x94, 0x5C, 0x61, 0x08, 0, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0};
// The top of the percent range is a little-endian single in bytes 8 to 11: 00 00 20 41 reads as
// 10, the text expected in PercTopEdit. Both channels start with this same configuration.
const Bytes kPercent = {0x58, 0x80, 0x68, 0x0A, 0, 0, 0, 0, 0, 0, 0x20, 0x41};

// Gives each test a four-object transmitter that counts as fully read, so any msChange found
// afterwards was set by the dialog. Objects 0 and 1 are the value objects of the two channels, 2
// and 3 their percent objects, so a channel's percent object is 2 + channel. The helpers drive
// widgets either through their signals or by calling the form's handlers directly.
class TAnalogSetupFormTest : public ::testing::Test {
protected:
    // The dialogs are registered before the device is made, because the first test reaches the
    // form through the element's own setup command and not by constructing it.
    void SetUp() override {
        LoadEnglishWith("");
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
        MakeDevice();
    }

    // The transmitter as read from the device: nothing waits to be written.
    void MakeDevice() {
        // Replaces the previous element, which is how the table-driven tests start each case from
        // a clean device. Forms write into the element they were given, so a form built on the old
        // one has to be gone before this runs again.
        e = MakeProjectDevice<TTOLKElementTANALOG>(0x8C0100, 4);
        e->ElementClassType = ectTAnalog;
        for (int32_t i = 0; i < 4; ++i) {
            TTOLKObject* o = Obj(i);
            o->MemConfig = i == 0 ? kValue0 : i == 1 ? kValue1 : kPercent;
            o->ObjType = o->MemConfig[0];
            o->MemConfigState = msRead;
            // A state carries the value as a big-endian single in bytes 1 to 4, unlike the
            // little-endian singles of the configurations: 40 A0 00 00 is 5. Byte 7 counts half
            // percents, so 100 stands for 50 %.
            o->MemState = {0x14, 0x40, 0xA0, 0x00, 0x00, 0x0E, 0x01, 100, 0, 0};
            o->MemStateState = 8;
            o->MemStateTime = Ctx().clock().Now();
        }
        // 152 bytes end exactly where channel 1's numbers end: they begin at 0x38 + 72 = 128 and
        // take 24 bytes. All zero means every typed parameter starts at 0, which many expectations
        // below rely on.
        e->MemConfig.Mem.assign(152, 0);
        e->MemConfig.State = msRead;
        e->MemBase.Mem.assign(40, 0);
        e->MemBase.Mem[27] = 0x45;
        e->MemBase.Mem[29] = 0x82;
        e->MemBase.State = msRead;
    }

    TTOLKObject* Obj(int32_t i) { return e->ObjectOfIndex(i); }

    // Events are processed once after show() so that the visibility and layout checks see a dialog
    // that has really been shown.
    static void Show(TTAnalogSetupForm& form) {
        form.show();
        QApplication::processEvents();
    }
    // Setting the index from code does not emit activated(), so the handler is called by hand. A
    // failed ASSERT in this helper leaves only the helper, and the calling test goes on.
    static void ChooseInputType(TTAnalogSetupForm& form, int32_t code) {
        const int index = form.InputTypeCombo->findData(code);
        ASSERT_GE(index, 0) << code;
        form.InputTypeCombo->setCurrentIndex(index);
        form.InputTypeChange();
    }
    // As typing does: the edit's own signal runs the dialog's handlers.
    static void Type(TTAnalogSetupForm&, QLineEdit* edit, const QString& text) {
        // setText() emits textChanged() but not textEdited(), which Qt keeps for user input.
        // Without the explicit emit the form would not learn that a number was typed.
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Chooses an item as a click does: the list's own signal runs the dialog's handler.
    static void Pick(QComboBox* combo, int32_t value) {
        const int index = combo->findData(value);
        ASSERT_GE(index, 0) << value;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // The item data in list order, so that a test can count a code: 0 means it is not offered, 1
    // that it is offered without a duplicate.
    static std::vector<int> Items(const QComboBox* combo) {
        std::vector<int> items;
        for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemData(i).toInt());
        return items;
    }
    // The first count bytes as hex digits without separators. Ten bytes of a value configuration
    // run up to and including the unit in byte 9; twelve bytes of a percent configuration include
    // its top value.
    static std::string Hex(const TTAnalogObjConfig& config, int count) {
        return BytesToHexStr(std::span<const uint8_t>(config.Bytes), count, "");
    }

    std::unique_ptr<TTOLKElementTANALOG> e;
};

TEST_F(TAnalogSetupFormTest, OpensThroughTheSetupCommandWithATabPerChannelAndTheStatePage) {
    // The checks inside the lambda run only if the dialog really opens. This flag turns a dialog
    // that never appeared into a failure instead of a silent pass.
    bool opened = false;
    WhenTheDialogOpens<TTAnalogSetupForm>([&](TTAnalogSetupForm& form) {
        opened = true;
        // Two enabled channels and the state page. On the state page Channel() gives -1, so code
        // that uses it as an index has to rule that page out first.
        ASSERT_EQ(form.Tabs->count(), 3);
        EXPECT_EQ(form.Tabs->tabText(0), "Input 1");
        EXPECT_EQ(form.Tabs->tabText(1), "Input 2");
        EXPECT_EQ(form.Channel(), 0);
        EXPECT_EQ(form.InputTypeCombo->currentData().toInt(), kU10V);
        EXPECT_EQ(form.InputTypeCombo->findData(kTAnalogTestInputType), -1) << "the test type only while debugging";
        EXPECT_EQ(form.PeriodCombo->currentText(), " 1:00");
        EXPECT_EQ(form.UnitCombo->currentText(), "V");
        EXPECT_EQ(form.PercTopEdit->text(), "10");
        EXPECT_TRUE(form.TransformCombo->isEnabled());
        EXPECT_FALSE(form.AdvanceButton->isVisible());
        CheckPicture(form, "tanalog_setup_channel.png");
        // Both channel tabs share one set of widgets, and changing the tab refills them. The
        // expectations for channel 1 therefore read the same combo boxes as those for channel 0
        // above.
        form.Tabs->setCurrentIndex(1);
        EXPECT_EQ(form.Channel(), 1);
        EXPECT_EQ(form.InputTypeCombo->currentData().toInt(), kPT1000);
        EXPECT_FALSE(form.TransformCombo->isEnabled()) << "the sensor fixes its characteristic";
        EXPECT_EQ(form.TransformCombo->currentData().toInt(), atrPT1000);
        EXPECT_TRUE(form.InvertBox->isChecked());
        form.Tabs->setCurrentIndex(2);
        EXPECT_EQ(form.Channel(), -1);
        EXPECT_FALSE(form.ChannelGroup->isVisible());
        EXPECT_TRUE(form.StateGroups[1].Group->isVisible());
        EXPECT_FALSE(form.ReadButton->isVisible()) << "offline";
        CheckPicture(form, "tanalog_setup_states.png");
        form.OKButton->click();
    });
    // Cleared first, so that finding it true after OK proves that this run of the dialog asked for
    // the redraw.
    e->ZmenaZobrazeni = false;
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_TRUE(opened);
    // The streamed message text is evaluated only when the check fails, so front() is not reached
    // on an empty list.
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << TestCtx().messages->shown.front().text;
    // Unchanged: nothing to write, but the views are redrawn.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Obj(i)->MemConfigState, msRead) << i;
    EXPECT_EQ(e->MemConfig.State, msRead);
    EXPECT_EQ(e->MemBase.State, msRead);
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(TAnalogSetupFormTest, OneEnabledChannelHasOneTabAndNoStatePage) {
    // Changes byte 1 from 0x94 to 0x14, clearing its top bit, which takes channel 1 out of the
    // dialog. With one channel left the state page goes too, leaving one tab and not two.
    Obj(1)->MemConfig[1] = 0x14;
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    ASSERT_EQ(form.Tabs->count(), 1);
    EXPECT_EQ(form.Tabs->tabText(0), "Input 1");
    EXPECT_EQ(form.Channel(), 0);
}

TEST_F(TAnalogSetupFormTest, TemperatureTypesFixTheirTransformAndVoltagesDropIt) {
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    // One answer for each of the two preset questions that the two type changes raise. Both are
    // No, so what changes in the channel comes from the type alone and not from a preset.
    TestCtx().messages->answers = {mrNo, mrNo};
    ChooseInputType(form, kPT1000);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "the preset is offered";
    EXPECT_EQ(TestCtx().messages->shown[0].buttons, mbtYes | mbtNo);
    EXPECT_EQ(form.Setup.Value(0).Transform(), atrPT1000);
    EXPECT_FALSE(form.TransformCombo->isEnabled());
    EXPECT_EQ(form.TransformCombo->currentData().toInt(), atrPT1000);
    ChooseInputType(form, kU10V);
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
    // The characteristic forced by the sensor must not outlive it: a voltage type resets the
    // conversion to none and opens the list again.
    EXPECT_EQ(form.Setup.Value(0).Transform(), atrNone);
    EXPECT_TRUE(form.TransformCombo->isEnabled());
    const std::vector<int> items = Items(form.TransformCombo);
    EXPECT_EQ(std::count(items.begin(), items.end(), atrPT1000), 0) << "no PT1000 characteristic for a voltage";
    EXPECT_EQ(form.Setup.Value(0).Unit(), 14) << "answered No: the unit stays";
}

TEST_F(TAnalogSetupFormTest, APresetAnsweredYesFillsTheChannelAndNoLeavesIt) {
    // The refused round closes its form without OK, so the element is untouched and the accepted
    // round starts from the same configuration.
    for (const int answer : {mrNo, mrYes}) {
        TTAnalogSetupForm form(nullptr, *e, false);
        Show(form);
        form.Tabs->setCurrentIndex(1);
        // A copy, taken before the type changes. The s below is a reference into the live shadow
        // and shows the state after the change, so the two can be compared.
        const TTAnalogObjConfig percentBefore = form.Setup.Shadow.ObjConfig[3];
        TestCtx().messages->answers = {answer};
        ChooseInputType(form, kI20mA);
        const TTAnalogSetupShadow& s = form.Setup.Shadow;
        if (answer == mrNo) {
            // Against kValue1 only bytes 2 and 3 differ: 5C 61 becomes 9A 60. The bit 0x08 and the
            // unit 0x04 stay, and the ninth bit of the old type code is gone.
            EXPECT_EQ(Hex(s.ObjConfig[1], 10), "54949A60080000000004") << "only the type changed";
            EXPECT_EQ(s.ObjConfig[3].Bytes, percentBefore.Bytes);
            EXPECT_EQ(s.CfgMem.Param(1, apCmpHigh), 0);
            EXPECT_FALSE(s.ChangeCfgMem);
            continue;
        }
        // The accepted preset writes the whole head of the configuration: byte 2 is now plain 0x92
        // without the extra bit, and the unit byte becomes 0xCF, shown as prefix m and unit A. In
        // the percent object the top value 00 00 A0 41 is 20.
        EXPECT_EQ(Hex(s.ObjConfig[1], 10), "549492600800000000CF");
        EXPECT_EQ(Hex(s.ObjConfig[3], 12), "5880680A000000000000A041");
        // Channel n's numbers start at 0x38 + 72 * n, here byte 128, and the preset fills six
        // singles. The one at offset 16 is 00 00 30 41, which is 11 and the number expected in
        // CmpHighEdit.
        EXPECT_EQ(BytesToHexStr(std::span<const uint8_t>(s.CfgMem.Bytes).subspan(0x38 + 72, 24), 24, ""),
                  "0000803F000000000000803F000010410000304100000000");
        EXPECT_EQ(s.CfgMem.Param(0, apMultiplierA), 0) << "channel 1's numbers only";
        EXPECT_EQ(form.UnitCombo->currentText(), "A");
        EXPECT_EQ(form.PrefixCombo->currentText(), "m");
        EXPECT_EQ(form.PercTopEdit->text(), "20");
        EXPECT_EQ(form.CmpHighEdit->text(), "11");
        form.OKButton->click();
        EXPECT_EQ(Obj(1)->MemConfigState, msChange);
        EXPECT_EQ(Obj(3)->MemConfigState, msChange);
        // Only the two objects of channel 1 are marked for writing. The other channel has to stay
        // msRead although the same OK handled both.
        EXPECT_EQ(Obj(0)->MemConfigState, msRead);
        EXPECT_EQ(Obj(1)->MemConfig[9], 0xCF);
        EXPECT_EQ(e->MemConfig.State, msChange);
        // The highest byte of the single at offset 16 of channel 1's block. 0x41 is the last byte
        // of 00 00 30 41, so the 11 has reached the element's own memory and not only the shadow.
        EXPECT_EQ(e->MemConfig.Mem[0x38 + 72 + 16 + 3], 0x41);
    }
}

TEST_F(TAnalogSetupFormTest, TableOneBeyondEightPointsTakesTableTwoFromBothChannels) {
    // The configuration memory is shared by both channels, so a change in its header bytes has to
    // show in both conversion lists. 9 is the smallest count beyond the eight of the test's name.
    e->MemConfig.Mem[0] = 9;
    e->MemConfig.Mem[1] = 0x81;
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    for (const int tab : {0, 1}) {
        // The list is refilled for the chosen tab, so its items are collected after the change.
        // Table 2 has to be missing on both pages while Table 1 stays, exactly once.
        form.Tabs->setCurrentIndex(tab);
        const std::vector<int> items = Items(form.TransformCombo);
        EXPECT_EQ(std::count(items.begin(), items.end(), atrTable2), 0) << tab;
        EXPECT_EQ(std::count(items.begin(), items.end(), atrTable1), 1) << tab;
    }
    // Back to the voltage input, because channel 1 holds a PT1000 whose conversion list is locked.
    form.Tabs->setCurrentIndex(0);
    form.TransformCombo->setCurrentIndex(form.TransformCombo->findData(atrTable1));
    form.TransformChange();
    // The table button and the edit for the function take turns: a table shows the one and hides
    // the other, and choosing the function swaps them again.
    EXPECT_TRUE(form.TableButton->isVisible());
    EXPECT_FALSE(form.AEdit->isVisible());
    form.TransformCombo->setCurrentIndex(form.TransformCombo->findData(atrFunction));
    form.TransformChange();
    EXPECT_FALSE(form.TableButton->isVisible());
    EXPECT_TRUE(form.AEdit->isVisible());
}

TEST_F(TAnalogSetupFormTest, AChangedListWritesItsObjectAndTheConfigurationMemory) {
    // Filled with a pattern and made eight bytes longer than the 152 the channels' numbers need,
    // so that a lost or cleared tail shows up in the last check.
    e->MemConfig.Mem.assign(160, 0x11);
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    form.PercModeCombo->setCurrentIndex(form.PercModeCombo->findData(atmAsync));
    // The handler takes the list that changed as its argument. It is called directly, since
    // setCurrentIndex() does not count as a user's choice.
    form.ListChange(form.PercModeCombo);
    EXPECT_TRUE(form.PercPeriodCombo->isVisible());
    form.OKButton->click();
    EXPECT_EQ(Obj(2)->MemConfigState, msChange);
    // Object 2 is the percent object of channel 0. Choosing the asynchronous mode turns its bytes
    // 1 and 2 from 80 68 into 94 60, while the value object beside it stays unmarked.
    EXPECT_EQ(Obj(2)->MemConfig[1], 0x94);
    EXPECT_EQ(Obj(2)->MemConfig[2], 0x60);
    EXPECT_EQ(Obj(0)->MemConfigState, msRead);
    EXPECT_EQ(e->MemConfig.State, msChange) << "an object configuration goes with the memory";
    // Byte 152 is the first one behind the known numbers. Writing the configuration back must
    // leave it as it was, so the memory is updated in place rather than rebuilt.
    EXPECT_EQ(e->MemConfig.Mem[152], 0x11);
}

TEST_F(TAnalogSetupFormTest, TypedNumbersAreStoredByOkOrByTheApplyTimer) {
    {
        TTAnalogSetupForm form(nullptr, *e, false);
        Show(form);
        // OK comes before the apply timer has done anything, so the number is still waiting in the
        // edit. OK has to take it over itself. 0.25 is exact in a single, which allows the plain
        // comparison, and it lands at byte 5 of the value configuration.
        Type(form, form.CorrectionEdit, "0.25");
        EXPECT_NE(form.CorrectionEdit->palette().color(QPalette::Base), QColor(Qt::red));
        EXPECT_TRUE(form.ApplyTimer->isActive());
        form.OKButton->click();
        EXPECT_EQ(TTAnalogObjConfig::FromBytes(Obj(0)->MemConfig).Single(5), 0.25f);
        EXPECT_EQ(Obj(0)->MemConfigState, msChange);
    }
    {
        TTAnalogSetupForm form(nullptr, *e, false);
        Show(form);
        Type(form, form.HystEdit, "0.75");
        // The handler compares the test's clock with the moment of typing, so calling it early
        // does nothing: 4999 is one short, and one more reaches the 5000 at which the number is
        // stored.
        TestCtx().clock->Advance(4999);
        form.ApplyTimerTimer();
        EXPECT_EQ(form.Setup.Number(0, anHysteresis), 0) << "not yet";
        TestCtx().clock->Advance(1);
        form.ApplyTimerTimer();
        EXPECT_EQ(form.Setup.Number(0, anHysteresis), 0.75f);
        EXPECT_EQ(form.HystEdit->palette().color(QPalette::Base), QApplication::palette(form.HystEdit).color(QPalette::Base))
            << "stored: no longer marked as different";
        // A typo is neither stored nor dropped: the page and the dialog stay until it is corrected.
        Type(form, form.CmpLowEdit, "1,5x");
        // Emptied so that the count of two below belongs to this typo alone: the first message
        // comes from the attempted page change, the second from OK.
        TestCtx().messages->shown.clear();
        form.Tabs->setCurrentIndex(1);  // the pending edit is applied before the page changes
        EXPECT_EQ(form.CmpLowEdit->palette().color(QPalette::Base), QColor(Qt::red));
        // The typo is no longer waiting for the timer. What keeps it alive is the text in the
        // edit, which the page change and OK look at again.
        EXPECT_FALSE(form.Setup.Pending());
        EXPECT_EQ(form.Setup.Number(0, anCmpLow), 0) << "an unreadable number is not stored";
        EXPECT_EQ(form.Tabs->currentIndex(), 0) << "its page stays";
        EXPECT_EQ(form.CmpLowEdit->text(), "1,5x") << "what the user typed stays";
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible()) << "OK does not close over it";
        ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
        EXPECT_EQ(TestCtx().messages->shown[1].text,
                  "Switch off below: \"1,5x\" is not a number. Correct it, or press Cancel to leave the settings as they were.");
        Type(form, form.CmpLowEdit, "1.5");
        form.OKButton->click();
        EXPECT_FALSE(form.isVisible());
    }
    // Both numbers arrive with the one successful OK: the 0.75 the timer had moved to the shadow
    // earlier, and the 1.5 typed last.
    EXPECT_EQ(e->MemConfig.State, msChange);
    EXPECT_EQ(TTAnalogCfgMem::FromBytes(e->MemConfig.Mem).Param(0, apHysteresis), 0.75f);
    EXPECT_EQ(TTAnalogCfgMem::FromBytes(e->MemConfig.Mem).Param(0, apCmpLow), 1.5f);
}

// A stored number whose usual text is longer than the edit's ten characters is shown whole, in a
// form that reads back as what is stored: taking the shown text back (as leaving the edit after
// retyping it does) and OK change nothing.
TEST_F(TAnalogSetupFormTest, ALongStoredNumberReadsBackAsStored) {
    const struct {
        int32_t param;
        float value;
    } cases[] = {
        {apHysteresis, -1.2345678e-5f},  // "-1.2345678E-5"
        {apCmpLow, 0.0001234567f},       // "0.0001234567"
        {apCmpHigh, -103.217316f},       // "-103.21732" reads back as another single
        {apCmpLow, 0.000111517504f},     // both
        {apHysteresis, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TTAnalogCfgMem mem = TTAnalogCfgMem::FromBytes(e->MemConfig.Mem);
        mem.SetParam(0, c.param, c.value);
        // The cases share one element, so numbers from earlier rounds stay in the memory. The copy
        // is taken after this store, and the later comparison covers the whole memory, not only
        // the parameter under test.
        mem.StoreTo(e->MemConfig.Mem);
        e->MemConfig.State = msRead;
        const Bytes stored = e->MemConfig.Mem;
        TTAnalogSetupForm form(nullptr, *e, false);
        Show(form);
        QLineEdit* edit = c.param == apHysteresis ? form.HystEdit : c.param == apCmpLow ? form.CmpLowEdit : form.CmpHighEdit;
        double shown = 0;
        ASSERT_TRUE(TryStrToFloat(edit->text().toStdString(), shown)) << edit->text().toStdString();
        // The text is parsed as a double, which is seldom equal to the widened single. Narrowing
        // first asks the right question: do the shown digits lead back to the same stored value?
        EXPECT_EQ(static_cast<float>(shown), c.value) << edit->text().toStdString();
        // Typing the shown text again makes the edit count as edited, which sends it through
        // parsing and range handling. A stored value such as -103.217316, outside the 0 to 11 that
        // typed comparator numbers are held to, has to survive this too.
        Type(form, edit, edit->text());
        form.ApplyPendingEdit();
        form.OKButton->click();
        EXPECT_EQ(e->MemConfig.Mem, stored) << "the number read back is the one stored";
    }
}

TEST_F(TAnalogSetupFormTest, AStoredNumberIsShownAsTypedNotWithItsBinaryNoise) {
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    // None of these has an exact binary form. 0.3f widened to a double begins 0.3000000119, so
    // printing the stored single with a double's digits would not give back the typed text.
    const struct {
        const char* typed;
        float stored;
    } cases[] = {{"0.3", 0.3f}, {"0.1", 0.1f}, {"2.7", 2.7f}};
    for (const auto& [typed, stored] : cases) {
        Type(form, form.CorrectionEdit, typed);
        // Each typing starts the wait anew, so the clock moves the full 5000 in every round.
        TestCtx().clock->Advance(5000);
        form.ApplyTimerTimer();
        EXPECT_EQ(form.Setup.Number(0, anCorrection), stored);
        EXPECT_EQ(form.CorrectionEdit->text(), typed) << "the single read back shows the digits that were typed";
        EXPECT_EQ(form.CorrectionEdit->palette().color(QPalette::Base),
                  QApplication::palette(form.CorrectionEdit).color(QPalette::Base))
            << typed << ": the shown text is the stored value, so it is not marked as different";
    }
    // Leaving and returning refills the field from the stored number, so this checks the
    // formatting on a fresh page and not text left over from typing.
    form.Tabs->setCurrentIndex(1);
    form.Tabs->setCurrentIndex(0);
    EXPECT_EQ(form.CorrectionEdit->text(), "2.7") << "also when the page is shown again";
}

// Typed numbers worked as a user works them (keys, tabs, OK): every OK and every page change
// looks at every field typed on the page, not only the last one. A text that cannot be read keeps
// the dialog and its page on it, said each time; a number outside its field (input 1 is a 0-10 V
// input, read up to 11 V) is kept as the nearest the field holds and said once; the device is
// marked only for what differs from it.
TEST_F(TAnalogSetupFormTest, TypedNumbersAreNeverDroppedUnsaid) {
    // Inside this test Type names an act and hides the fixture's helper of the same name. Numbers
    // are typed here with real key events instead.
    enum Act { Type, Ok, Tab };
    struct Step {
        Act act;
        const char* edit = nullptr;  // the edit's name, for Type
        const char* text = nullptr;  // typed, or the tab's index for Tab
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool closed;
        std::vector<std::string> said;  // the messages, in their order
        int tab;                        // the tab shown at the end, while open
        bool marked;                    // the device is marked for writing
        const char* edit;               // the edit read when the dialog is opened again ...
        const char* reopened;           // ... and what it shows
    };
    const std::string notNumber = "\"abc\" is not a number. Correct it, or press Cancel to leave the settings as they were.";
    // Reopened shows what the element holds, not what the dialog showed. In "above the input" the
    // first OK only tells and stays open, so the device still has 0; the next case adds a second
    // OK, which closes and stores 11. In "below the input" the kept 0 equals the stored 0, so
    // nothing is marked although a number was typed.
    const Case cases[] = {
        {"unchanged", {{Ok}}, true, {}, 0, false, "CorrectionEdit", "0"},
        {"the value it had typed again", {{Type, "CorrectionEdit", "0"}, {Type, "HystEdit", "0"}, {Ok}}, true, {}, 0,
         false, "CorrectionEdit", "0"},
        {"letters, then another field", {{Type, "CorrectionEdit", "abc"}, {Ok}, {Type, "HystEdit", "2"}, {Ok}}, false,
         {notNumber, notNumber}, 0, false, "HystEdit", "0"},
        {"letters, then mended", {{Type, "CorrectionEdit", "abc"}, {Ok}, {Type, "CorrectionEdit", "-5"}, {Ok}}, true,
         {notNumber}, 0, true, "CorrectionEdit", "-5"},
        {"letters keep their page", {{Type, "CmpLowEdit", "abc"}, {Tab, nullptr, "1"}, {Tab, nullptr, "2"}}, false,
         {notNumber, notNumber}, 0, false, "CmpLowEdit", "0"},
        {"above the input", {{Type, "CmpLowEdit", "99999999"}, {Ok}}, false,
         {"\"99999999\" is outside what this field holds (0 to 11): it keeps 11."}, 0, false, "CmpLowEdit", "0"},
        {"above the input, said, then OK", {{Type, "CmpLowEdit", "99999999"}, {Ok}, {Ok}}, true,
         {"\"99999999\" is outside what this field holds (0 to 11): it keeps 11."}, 0, true, "CmpLowEdit", "11"},
        {"below the input keeps what the device has", {{Type, "CmpHighEdit", "-5"}, {Ok}, {Ok}}, true,
         {"\"-5\" is outside what this field holds (0 to 11): it keeps 0."}, 0, false, "CmpHighEdit", "0"},
        {"kept, said before another page", {{Type, "PercTopEdit", "99999999"}, {Tab, nullptr, "1"}, {Tab, nullptr, "1"}},
         false, {"\"99999999\" is outside what this field holds (0 to 11): it keeps 11."}, 1, false, "PercTopEdit", "10"},
        {"two fields, the first one kept", {{Type, "PercLowEdit", "-5"}, {Type, "CorrectionEdit", "1"}, {Ok}}, false,
         {"\"-5\" is outside what this field holds (0 to 11): it keeps 0."}, 0, false, "CorrectionEdit", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for every case, since a case that closes with OK would otherwise hand its
        // numbers to the next.
        MakeDevice();
        TestCtx().messages->shown.clear();
        // Results are copied out of the inner block, because the form has to be destroyed before
        // the element is opened in a second one.
        std::vector<std::string> said;
        bool closed = false;
        int tab = -1;
        {
            TTAnalogSetupForm form(nullptr, *e, false);
            Show(form);
            for (const Step& step : c.steps) {
                if (step.act == Type) {
                    auto* edit = form.findChild<QLineEdit*>(step.edit);
                    ASSERT_NE(edit, nullptr) << step.edit;
                    // Selecting all makes the keys replace the old text. Otherwise "5" typed into
                    // a field showing 0 would be added to that 0.
                    edit->selectAll();
                    QTest::keyClicks(edit, step.text);
                } else if (step.act == Tab) {
                    form.Tabs->setCurrentIndex(std::stoi(step.text));
                } else {
                    form.OKButton->click();
                }
            }
            closed = !form.isVisible();
            tab = form.Tabs->currentIndex();
            // Each message names its field first ("Field: "); the table holds what follows.
            for (const MessageRequest& m : TestCtx().messages->shown) {
                // The first ": " ends the field's name. The range message has another before "it
                // keeps", so searching from the back would cut off the part being compared.
                const size_t colon = m.text.find(": ");
                EXPECT_NE(colon, std::string::npos) << "the message names its field: " << m.text;
                said.push_back(colon == std::string::npos ? m.text : m.text.substr(colon + 2));
            }
        }
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(said, c.said);
        if (!c.closed) {
            EXPECT_EQ(tab, c.tab);
        }
        // Any of the two memories or four objects counts as marked, so a false expectation means
        // that the whole element was left alone.
        bool marked = e->MemConfig.State == msChange || e->MemBase.State == msChange;
        for (int32_t i = 0; i < 4; ++i) marked = marked || Obj(i)->MemConfigState == msChange;
        EXPECT_EQ(marked, c.marked);
        TTAnalogSetupForm again(nullptr, *e, false);
        Show(again);
        auto* edit = again.findChild<QLineEdit*>(c.edit);
        ASSERT_NE(edit, nullptr) << c.edit;
        EXPECT_EQ(edit->text().toStdString(), c.reopened);
    }
}

// A number typed beyond its field, the field left by a click elsewhere: the field shows the value
// it keeps, OK says that same value once, and the device stores it (the dialog opened again shows
// it), also where the device held another value before.
TEST_F(TAnalogSetupFormTest, AKeptNumberIsShownSaidAndStoredAlike) {
    const struct {
        const char* edit;
        const char* typed;
    } cases[] = {
        {"CmpLowEdit", "-5"}, {"CorrectionEdit", "99999999"}, {"CmpHighEdit", "99999999"}, {"PercLowEdit", "-5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        MakeDevice();
        TTAnalogCfgMem mem = TTAnalogCfgMem::FromBytes(e->MemConfig.Mem);
        // With 0 in the device, -5 kept as 0 would look the same as no change at all. A stored 4.5
        // makes the difference visible: reopening must show the kept value and not 4.5.
        mem.SetParam(0, apCmpLow, 4.5f);
        mem.StoreTo(e->MemConfig.Mem);
        TestCtx().messages->shown.clear();
        QString shown;
        {
            TTAnalogSetupForm form(nullptr, *e, false);
            Show(form);
            form.activateWindow();
            // Focus moves only within an active window. Without waiting for it the edit would get
            // no focus-out, and leaving the field would not be tested.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            auto* edit = form.findChild<QLineEdit*>(c.edit);
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
            form.NameEdit->setFocus();  // a click elsewhere
            // The expected value is read from the field itself, so the test needs no limits of its
            // own. It demands that the field, the message and the reopened dialog agree.
            shown = edit->text();
            EXPECT_NE(shown, c.typed);
            form.OKButton->click();
            ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
            const std::string said = TestCtx().messages->shown[0].text;
            EXPECT_TRUE(said.ends_with(": it keeps " + shown.toStdString() + ".")) << said << " / shown " << shown.toStdString();
            EXPECT_EQ(edit->text(), shown);
            ASSERT_TRUE(form.isVisible());
            // The first OK was spent on telling the user. The second finds nothing new to say,
            // closes the dialog and writes the kept number.
            form.OKButton->click();
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "said once";
        }
        TTAnalogSetupForm again(nullptr, *e, false);
        Show(again);
        EXPECT_EQ(again.findChild<QLineEdit*>(c.edit)->text(), shown) << "the device stores what was said";
    }
}

// Keys land where the user puts them: letters in Correction, a click into Change and a digit
// there leave Correction red with its letters and Change with the digit, without a word until OK,
// also once the apply timer ran.
TEST_F(TAnalogSetupFormTest, AnUnreadableNumberStaysWhileTheUserTypesElsewhere) {
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.HystEdit->isVisible());
    form.CorrectionEdit->setFocus();
    form.CorrectionEdit->selectAll();
    QTest::keyClicks(form.CorrectionEdit, "abc");
    form.HystEdit->setFocus();
    form.HystEdit->selectAll();
    QTest::keyClicks(form.HystEdit, "7");
    // The first pass checks the fields before the timer has done its work, the second after it.
    // The same expectations hold in both, including the focus: the unreadable field must not pull
    // the user back.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(form.CorrectionEdit->text(), "abc");
        EXPECT_EQ(form.CorrectionEdit->palette().color(QPalette::Base), QColor(Qt::red));
        EXPECT_EQ(form.HystEdit->text(), "7");
        EXPECT_TRUE(form.HystEdit->hasFocus());
        EXPECT_TRUE(TestCtx().messages->shown.empty());
        TestCtx().clock->Advance(5000);
        form.ApplyTimerTimer();
    }
    EXPECT_EQ(form.Setup.Number(0, anHysteresis), 7.0f) << "the timer took the digit";
    form.OKButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Correction: \"abc\" is not a number. Correct it, or press Cancel to leave the settings as they were.");
    EXPECT_TRUE(form.isVisible());
}

// Each number field has its label as its buddy, so that whatever says a typed value names it.
TEST_F(TAnalogSetupFormTest, EveryNumberFieldIsNamedByItsLabel) {
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    // Messages begin with the name of their field, as in "Correction: ...". The search covers all
    // labels below the form, and a field without a buddy fails here under its object name.
    for (QLineEdit* edit : form.NumberEdits) {
        const QLabel* named = nullptr;
        for (const QLabel* label : form.findChildren<QLabel*>())
            if (label->buddy() == edit) named = label;
        ASSERT_NE(named, nullptr) << edit->objectName().toStdString();
        EXPECT_FALSE(named->text().isEmpty()) << edit->objectName().toStdString();
    }
}

TEST_F(TAnalogSetupFormTest, CancelWritesNothing) {
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    // The name and the number take different ways into the dialog. Applying the pending edit
    // before Cancel takes the number past the waiting stage, so Cancel is shown to discard edits
    // that were already applied.
    form.NameEdit->setText("Tank");
    emit form.NameEdit->textEdited("Tank");
    Type(form, form.PercTopEdit, "50");
    form.ApplyPendingEdit();
    form.CancelButton->click();
    EXPECT_EQ(Obj(2)->MemConfigState, msRead);
    EXPECT_EQ(e->MemConfig.State, msRead);
    EXPECT_EQ(e->Nazev(0, false, false, false), "");
}

TEST_F(TAnalogSetupFormTest, TheStatePageShowsBothChannels) {
    // Channel 0: valid, comparator on, 12.5 mA, 50.5 %; channel 1: input switched off.
    Obj(0)->MemState = {0x18, 0x41, 0x48, 0x00, 0x00, 0xCF, 0x01, 101, 0, 0};
    Obj(1)->MemState = {0x14, 0x41, 0xA0, 0x00, 0x00, 0x04, 0x00, 20, 0, 0};
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    form.Tabs->setCurrentIndex(2);
    form.StateTimerTimer();
    // A reference to the form's own group, so the checks after the second timer call read the
    // refreshed labels.
    const auto& g0 = form.StateGroups[0];
    EXPECT_EQ(g0.Group->title(), "State of channel 1");
    EXPECT_EQ(g0.NameLabel->text(), "Input 1");
    EXPECT_EQ(g0.ValueLabel->text(), "12.5 mA");
    EXPECT_EQ(g0.CompareLabel->text(), "On");
    EXPECT_EQ(g0.PercentLabel->text(), "50.5 %");
    EXPECT_EQ(g0.Bar->value(), 101);
    EXPECT_EQ(g0.StatusLabel->text(), "Valid value");
    EXPECT_NE(g0.StatusLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    const auto& g1 = form.StateGroups[1];
    EXPECT_EQ(g1.StatusLabel->text(), "Input switched off");
    EXPECT_EQ(g1.StatusLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Eight bytes still include the value and the percent byte, yet a state this short is shown as
    // unknown. The length is judged first, and no part of it is displayed.
    Obj(0)->MemState.resize(8);
    form.StateTimerTimer();
    EXPECT_EQ(g0.ValueLabel->text(), "-");
    EXPECT_EQ(g0.PercentLabel->text(), "? %");
}

TEST_F(TAnalogSetupFormTest, OnlineTheStatesAreReadAndReadAgainByTheAutoRead) {
    // Opening the dialog online has to take the element out of the lost state besides asking for
    // the states.
    e->CMDIState = stCMDILost;
    TTAnalogSetupForm form(nullptr, *e, true);
    Show(form);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Obj(i)->MemStateState, 1) << "read when shown";
    EXPECT_EQ(e->CMDIState, stCMDIOff);
    form.Tabs->setCurrentIndex(2);
    EXPECT_TRUE(form.ReadButton->isVisible());
    // Pretends that the device has answered: 8 is what the fixture uses for a state that was read,
    // 1 is the request. Only from 8 can a new request be seen.
    for (int32_t i = 0; i < 4; ++i) Obj(i)->MemStateState = 8;
    form.AutoReadBox->setChecked(true);
    // The countdown runs in calls of this handler, not on the clock. After 50 calls it stands at 1
    // with nothing requested yet; the 51st sends the request.
    for (int step = 0; step < 50; ++step) form.StateTimerTimer();
    EXPECT_EQ(Obj(0)->MemStateState, 8);
    EXPECT_EQ(form.AutoReadBox->text(), "Auto read (1)");
    form.StateTimerTimer();
    EXPECT_EQ(Obj(0)->MemStateState, 1) << "ten seconds on";
}

// The developer's way in: Advance shows only for a developer, and opens the developer view
// with the preset button (and online the auto read and calibration).
TEST_F(TAnalogSetupFormTest, AdvanceOpensTheDeveloperViewOnlyForADeveloper) {
    const TAppModeFlags saved = Ctx().appModeFlags;
    struct Case {
        uint32_t dbgFcn;
        bool dbgMode;
        bool online;
        bool advance;
    };
    // DbgFcnEn 1 is not enough, 2 is, and DbgMode works alone. Online does not open the way in but
    // decides, once inside, whether calibration and auto read appear.
    const Case cases[] = {
        {0, false, false, false}, {1, false, false, false}, {2, false, false, true},
        {0, true, false, true},   {2, false, true, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.dbgFcn) + (c.dbgMode ? " debug" : "") + (c.online ? " online" : "");
        Ctx().appModeFlags.DbgFcnEn = c.dbgFcn;
        Ctx().appModeFlags.DbgMode = c.dbgMode;
        TTAnalogSetupForm form(nullptr, *e, c.online);
        Show(form);
        EXPECT_EQ(form.AdvanceButton->isVisible(), c.advance) << what;
        // Even a developer sees the plain dialog first. The extra controls appear only after the
        // click, which also removes the button.
        EXPECT_FALSE(form.DevLabel->isVisible()) << what;
        EXPECT_FALSE(form.PresetButton->isVisible()) << what;
        EXPECT_FALSE(form.CalibrateButton->isVisible()) << what;
        if (!c.advance) continue;
        form.AdvanceButton->click();
        EXPECT_FALSE(form.AdvanceButton->isVisible()) << what;
        EXPECT_TRUE(form.DevLabel->isVisible()) << what;
        EXPECT_TRUE(form.PresetButton->isVisible()) << what;
        EXPECT_EQ(form.CalibrateButton->isVisible(), c.online) << what;
        EXPECT_EQ(form.AutoReadBox->isVisible(), c.online) << what;
        // The channel's bytes: value configuration, percent configuration, memory header.
        EXPECT_EQ(form.DevLabel->text().section('\n', 0, 0).toStdString(),
                  "OA:5494216008000000000E             OP:5880680A0000000000002041      CFG:[00]0000000000000000")
            << what;
    }
    Ctx().appModeFlags = saved;
}

// The developer label's hint is a preset line; a double-click offers it for copying and turns
// to the next of the channel's three templates.
TEST_F(TAnalogSetupFormTest, ADoubleClickOnTheDeveloperLabelOffersItsTemplatesInTurn) {
    const TAppModeFlags saved = Ctx().appModeFlags;
    Ctx().appModeFlags.DbgMode = true;
    TTAnalogSetupForm form(nullptr, *e, false);
    std::vector<std::vector<std::string>> macros;
    // Replaces the form's way of presenting the text, so nothing opens during the test and the
    // three strings can be compared.
    form.ShowMacro = [&macros](const std::string& caption, const std::string& prompt, const std::string& text) {
        macros.push_back({caption, prompt, text});
    };
    Show(form);
    form.AdvanceButton->click();
    // Channel 0 holds what the 0-10 V preset writes, so its templates are the preset's.
    const std::string templates[] = {
        "   WriteMaskBytes(ObjConfig[index,0],'xx94216008000000000E');",
        "   WriteMaskBytes(ObjConfig[2+index,0],'xx80680A0000000000002041');",
        "   WriteMaskBytes(CfgMem[$38+72*index],'" + std::string(48, '0') + "');",
    };
    for (int click = 0; click < 4; ++click) {
        // Read before the double-click, because the click hands out this line and then turns the
        // hint to the next. With three templates the fourth click, index 3, gives 3 % 3 = 0 and
        // has to show the first again.
        const std::string shown = form.DevLabel->toolTip().toStdString();
        EXPECT_EQ(shown, templates[click % 3]) << click;
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(form.DevLabel, &dbl);
        ASSERT_EQ(macros.size(), static_cast<size_t>(click + 1));
        EXPECT_EQ(macros.back(), (std::vector<std::string>{"Makro pro debug", "Pouze debug", shown}));
    }
    // The preset button offers the preset of the channel's type again; Yes writes it.
    form.Setup.Shadow.ObjConfig[0].Bytes[9] = 0;
    TestCtx().messages->answers = {mrYes};
    form.PresetButton->click();
    EXPECT_EQ(form.Setup.Shadow.ObjConfig[0].Bytes[9], 0x0E);
    EXPECT_FLOAT_EQ(form.Setup.Shadow.CfgMem.Param(0, apCmpHigh), 5.5f);
    EXPECT_TRUE(form.Setup.Shadow.ChangeCfgMem);
    Ctx().appModeFlags = saved;
}

TEST_F(TAnalogSetupFormTest, TheTransmissionModeHelpExplainsEveryMode) {
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    // The count is compared with the one before the click, so messages from opening the dialog
    // would not disturb the check.
    const size_t before = TestCtx().messages->shown.size();
    form.TxModeHelpButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), before + 1);
    const MessageRequest& box = TestCtx().messages->shown.back();
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.caption, form.windowTitle().toStdString());
    // A heading, then each mode with its hint lines: four modes, six hints, none missing.
    std::vector<std::string> lines;
    std::string line;
    // The lines are separated by carriage returns. The one added at the end closes the last line,
    // which would otherwise stay in the buffer and be missing from the list.
    for (const char ch : box.text + "\r") {
        if (ch != '\r') {
            line += ch;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    ASSERT_EQ(lines.size(), 11u) << box.text;
    EXPECT_EQ(lines[0], "Transmission:");
    // The rows holding hints: the four modes in rows 1, 3, 6 and 9 have one, two, two and one of
    // them. With the heading that makes 1 + 4 + 6 = 11 lines.
    const int hints[] = {2, 4, 5, 7, 8, 10};
    for (const int i : hints) {
        EXPECT_EQ(lines[static_cast<size_t>(i)].rfind("   - ", 0), 0u) << lines[static_cast<size_t>(i)];
        // The indent and dash take five characters, so a length above 8 asks for at least four
        // characters of text and catches a hint that came out blank.
        EXPECT_GT(lines[static_cast<size_t>(i)].size(), 8u) << i;
    }
    for (const int i : {1, 3, 6, 9}) {
        EXPECT_NE(lines[static_cast<size_t>(i)].rfind("   - ", 0), 0u) << lines[static_cast<size_t>(i)];
        EXPECT_FALSE(lines[static_cast<size_t>(i)].empty()) << i;
    }
}

TEST_F(TAnalogSetupFormTest, AChosenTableLeavesTheConversionListOpen) {
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    // Only a sensor's characteristic may lock the list. A table is the user's own choice, so
    // choosing one must not close the way back.
    form.TransformCombo->setCurrentIndex(form.TransformCombo->findData(atrTable1));
    form.TransformChange();
    EXPECT_EQ(form.Setup.Value(0).Transform(), atrTable1);
    EXPECT_TRUE(form.TransformCombo->isEnabled()) << "the user may choose another conversion again";
    EXPECT_TRUE(form.TableButton->isVisible());
}

// The configurations as the simulated transmitter in the building sends them (17 bytes a value
// object, both channels 0-10 V, the configuration memory with their parameter numbers), the
// lists worked through their own signals: a conversion chosen after a preset leaves the list
// open, only a temperature sensor fixes it.
TEST_F(TAnalogSetupFormTest, TheSimulatedTransmitterKeepsAChosenConversionOpen) {
    std::vector<SimDeviceObjects::Object> objects(4);
    SimDeviceMemories memories;
    const auto inputs = AttachAnalogInputs(objects, memories, [] { return 1000u; });
    for (int32_t i = 0; i < 4; ++i) {
        Obj(i)->MemConfig = objects[static_cast<size_t>(i)].config;
        Obj(i)->ObjType = Obj(i)->MemConfig[0];
        Obj(i)->MemState = objects[static_cast<size_t>(i)].state;
    }
    // Checked before it is dereferenced on the next line. Memory 1 is the simulator's
    // configuration memory, whose bytes replace the fixture's zeros.
    ASSERT_TRUE(memories.mems[1]);
    e->MemConfig.Mem = memories.mems[1]->bytes;
    TTAnalogSetupForm form(nullptr, *e, false);
    Show(form);
    ASSERT_EQ(form.Channel(), 0);
    ASSERT_EQ(form.InputTypeCombo->currentData().toInt(), kU10V);
    TestCtx().messages->answers = {mrYes};
    Pick(form.InputTypeCombo, kI20mA);
    ASSERT_EQ(Hex(form.Setup.Shadow.ObjConfig[0], 10), "549492600800000000CF");
    // Table 1 comes first, straight after the preset, and again at the end after no conversion at
    // all, so reaching it is tried from two different starting points.
    for (const int32_t transform : {atrTable1, atrFunction, atrTable2, atrNone, atrTable1}) {
        Pick(form.TransformCombo, transform);
        EXPECT_EQ(form.Setup.Value(0).Transform(), transform);
        EXPECT_TRUE(form.TransformCombo->isEnabled()) << transform;
        EXPECT_EQ(form.TransformCombo->currentData().toInt(), transform);
        EXPECT_EQ(form.InputTypeCombo->currentData().toInt(), kI20mA) << "the type stays as chosen";
    }
    // With the preset refused, the lock on the conversion list can only come from the sensor type
    // itself.
    TestCtx().messages->answers = {mrNo};
    Pick(form.InputTypeCombo, kPT1000);
    EXPECT_FALSE(form.TransformCombo->isEnabled()) << "the sensor fixes its characteristic";
    EXPECT_EQ(form.TransformCombo->currentData().toInt(), atrPT1000);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
