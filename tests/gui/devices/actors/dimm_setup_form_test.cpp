// The second-generation dimmer setup dialog offscreen, driven through its controls: the device
// page's repeater and manual options, the tab row, level limits, ramps, power-on level, the
// older layout's low-level time, disabling a channel, names and the DALI controller on OK and
// Cancel, the DT8 colour table, and that the dimmer's Nastaveni opens it through the registry.
#include "gui/devices/actors/dimm_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "core/devices/dali_ac.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/dimm_channel_page.h"
#include "gui/devices/actors/dimm_color_convert_form.h"
#include "gui/setup/luvo_curve_edit_form.h"
#include "tests/core/devices/actors/dimm_setup_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Each test builds a dimmer with known configuration bytes, opens the setup form offline, changes
// controls and compares the element's memory after OK or Cancel. Ordinary edits stay in the form
// until OK, which writes the channel bytes and marks just the changed memory msChange, while
// Cancel leaves bytes and marks alone. The controller is the exception: its object changes at once
// and Cancel restores it. Dialogs opened from the form are handled by a callback that must be
// armed before the click. The element is declared before the form in each test because the form
// works on it until destroyed.
class DimmSetupFormTest : public DimmSetupTest {
protected:
    // The layout flag comes from the device itself, so the same helper opens both the newer
    // gateway and the older single-channel dimmers.
    static std::unique_ptr<TDimmSetup2Form> Open(TTOLKElementDimm1& e, int32_t start = 0) {
        auto form = std::make_unique<TDimmSetup2Form>(nullptr, e, false, start, true, e.isDimmDefineV3());
        form->show();
        return form;
    }
    // Chooses the item with the data as a user would.
    static void Choose(QComboBox* combo, int data) {
        const int index = combo->findData(data);
        ASSERT_GE(index, 0) << combo->objectName().toStdString() << " has no item " << data;
        // Setting the index from code emits no activated signal, which Qt reserves for the user,
        // so it is emitted by hand. Handlers connected to either signal are reached this way.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Returns the tabs' data in row order: 0 and up are channel objects, negative numbers are tabs
    // without a channel of their own, such as -1 for all channels.
    static std::vector<int> Tabs(const TDimmSetup2Form& form) {
        std::vector<int> objects;
        for (int i = 0; i < form.KanalTabControl->count(); ++i)
            objects.push_back(form.KanalTabControl->tabData(i).toInt());
        return objects;
    }
    // Returns a copy, so the result does not follow later changes of the element.
    static std::vector<uint8_t> Config(TTOLKElement& e, int index) { return e.ObjectOfIndex(index)->MemConfig; }
};

TEST_F(DimmSetupFormTest, AutomaticRepeaterOpensWithTheIdsGroupAndAutoTurnedBackWritesNothing) {
    auto e = Gateway();
    auto form = Open(*e);
    TActorDevicePageBox& page = *form->DevicePage;
    EXPECT_TRUE(page.RetrAutoBox->isChecked());
    EXPECT_FALSE(page.RetrGroupEdit->isEnabled());
    // 0x34 shifted left by three is 416, and the added 2 makes group 418.
    EXPECT_EQ(page.RetrGroupEdit->value(), (0x34 << 3) | 2) << "group from the ID";
    // A device on automatic remembers no manual values: clearing Auto shows group 1.
    page.RetrAutoBox->click();
    EXPECT_EQ(page.RetrGroupEdit->value(), 1);
    page.RetrAutoBox->click();
    form->OKButton->click();
    EXPECT_EQ(e->MemBase.Mem[30], 0);
    EXPECT_EQ(e->MemBase.Mem[31], 0);
    EXPECT_EQ(e->MemBase.Mem[27], 0x45);
    // Comparing the states as well as the bytes matters: rewriting equal values would still mark
    // the memory msChange and have it sent to the device for nothing.
    EXPECT_EQ(e->MemBase.State, msRead) << "an OK that changes nothing marks nothing";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e->ObjectOfIndex(i)->MemConfigState, msRead) << "no channel changed";
}

TEST_F(DimmSetupFormTest, UncheckingManualProgrammingAloneWrites0x49) {
    auto e = Gateway();
    auto form = Open(*e);
    form->DevicePage->ManProgBox->click();
    form->OKButton->click();
    // The byte was 0x45. Unchecking the option clears bit 0x04 and sets bit 0x08, which gives
    // 0x49.
    EXPECT_EQ(e->MemBase.Mem[27], 0x49);
    EXPECT_EQ(e->MemBase.Mem[29], 0x42);
}

TEST_F(DimmSetupFormTest, DisabledChannelGetsItsTabOnlyAfterAdvance) {
    // The argument of Level is configuration byte 1. With 0x00 the enable bit 0x80 is missing, so
    // the second channel counts as disabled.
    auto e = Gateway({Level(), Level(0x00), Level(), Level()});
    auto form = Open(*e, 2);
    EXPECT_EQ(Tabs(*form), (std::vector<int>{0, 2, 3, -1, -2}));
    // The start value is an object index, not a tab position. Object 2 sits at position 1 because
    // the disabled channel before it has no tab.
    EXPECT_EQ(form->KanalTabControl->currentIndex(), 1) << "channel 3 was asked for";
    ASSERT_TRUE(form->AdvanceBitBtn->isVisible());
    QApplication::processEvents();
    CheckPicture(*form, "dimm_setup2_form.png");
    form->AdvanceBitBtn->click();
    EXPECT_FALSE(form->AdvanceBitBtn->isVisible());
    EXPECT_EQ(Tabs(*form), (std::vector<int>{0, 1, 2, 3, -1, -2}));
    // Advance inserts a tab in front of the current one. The selection must follow the channel, so
    // its data is still 2 although its position has moved from 1 to 2.
    EXPECT_EQ(form->KanalTabControl->tabData(form->KanalTabControl->currentIndex()).toInt(), 2);
    // The all-channels tab shows no channel page.
    form->KanalTabControl->setCurrentIndex(4);
    EXPECT_FALSE(form->ChannelPage->isVisible());
    form->KanalTabControl->setCurrentIndex(1);
    EXPECT_TRUE(form->ChannelPage->isVisible());
    EXPECT_TRUE(form->ChannelPage->DisabledBox->isChecked());
    EXPECT_FALSE(form->ChannelPage->MinCombo->isEnabled()) << "options of a disabled channel";
    // This box has to stay usable while the other options are locked, or a disabled channel could
    // never be enabled again.
    EXPECT_TRUE(form->ChannelPage->DisabledBox->isEnabled());
}

TEST_F(DimmSetupFormTest, MinimumAndMaximumPushEachOther) {
    struct Case {
        uint8_t min, max;
        bool setMin;
        int value;
        uint8_t wantMin, wantMax;
    };
    // In the first case a minimum of 150 passes the maximum of 120 and lifts it to 150. In the
    // second a maximum of 10 falls below the minimum of 20 and pulls it down to 10.
    for (const Case c : {Case{0, 120, true, 150, 150, 150}, Case{20, 200, false, 10, 10, 10}}) {
        auto ch = Level();
        ch[4] = c.min;
        ch[5] = c.max;
        auto e = Gateway({ch, Level(), Level(), Level()});
        auto form = Open(*e);
        TDimmChannelPageBox& page = *form->ChannelPage;
        Choose(c.setMin ? page.MinCombo : page.MaxCombo, c.value);
        EXPECT_EQ(page.MinCombo->currentData().toInt(), c.wantMin);
        EXPECT_EQ(page.MaxCombo->currentData().toInt(), c.wantMax);
        form->OKButton->click();
        EXPECT_EQ(Config(*e, 0)[4], c.wantMin);
        EXPECT_EQ(Config(*e, 0)[5], c.wantMax);
        EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msChange);
        // Only the edited channel may be marked as changed; its neighbour must keep msRead.
        EXPECT_EQ(e->ObjectOfIndex(1)->MemConfigState, msRead);
    }
}

TEST_F(DimmSetupFormTest, RampPresetOnADaliLevelChannelWrites0x33) {
    auto ch = Level();
    ch[3] = 0x04;  // a fade time
    auto e = Gateway({ch, Level(), Level(), Level()});
    auto form = Open(*e);
    TDimmChannelPageBox& page = *form->ChannelPage;
    ASSERT_TRUE(page.FadeCombo->isVisible());
    // While the channel has a fade time, the separate rise and decay lists are hidden. The ramp
    // preset chosen below brings them back, both at 2 s, and byte 3 goes from 0x04 to 0x33.
    EXPECT_FALSE(page.RiseCombo->isVisible());
    EXPECT_EQ(page.FadeCombo->itemText(0), "_/~~\\_");
    Choose(page.FadeCombo, 16);
    EXPECT_TRUE(page.RiseCombo->isVisible());
    EXPECT_EQ(page.RiseCombo->currentText(), "2 s");
    EXPECT_EQ(page.DecayCombo->currentText(), "2 s");
    form->OKButton->click();
    EXPECT_EQ(Config(*e, 0)[3], 0x33);
    EXPECT_EQ(Config(*e, 0)[8], 0xA1) << "bytes 8-10 kept";
}

TEST_F(DimmSetupFormTest, KeepStateHidesThePowerOnLevelAndUncheckingShowsTheStoredOne) {
    auto ch = Level();
    ch[1] = 0xA0;  // enabled, keep state
    // Bit 0x10 of byte 2 says that a power-on level is stored, and byte 7 holds that level. Both
    // are set here although keep state hides them, so that unchecking has something to show.
    ch[2] |= 0x10;
    ch[7] = 100;
    auto e = Gateway({ch, Level(), Level(), Level()});
    auto form = Open(*e);
    TDimmChannelPageBox& page = *form->ChannelPage;
    EXPECT_TRUE(page.PwrOnBox->isChecked());
    EXPECT_FALSE(page.PwrOnLevelCombo->isVisible());
    page.PwrOnBox->click();
    ASSERT_TRUE(page.PwrOnLevelCombo->isVisible());
    // A stored level appears in the list as 0x100 plus the level, here 356. The offset keeps level
    // 0 apart from the item with data 0, which means no power-on level.
    EXPECT_EQ(page.PwrOnLevelCombo->currentData().toInt(), 0x100 + 100);
    EXPECT_TRUE(page.PwrOnLevelCombo->currentText().startsWith("Power on "));
    Choose(page.PwrOnLevelCombo, 0);
    form->OKButton->click();
    // Keep state was bit 0x20, so 0xA0 becomes 0x80 and the channel stays enabled.
    EXPECT_EQ(Config(*e, 0)[1], 0x80);
    EXPECT_EQ(Config(*e, 0)[2] & 0x10, 0) << "no power-on level";
}

TEST_F(DimmSetupFormTest, OlderLayoutLowLevelTimeIsSixteenBitTenths) {
    auto e = Dimmer(0x3F0010, 0x0414, {{0x03, 0x80, 0x00, 0x22, 0x05, 0x00, 0x00}});
    auto form = Open(*e);
    TDimmChannelPageBox& page = *form->ChannelPage;
    EXPECT_FALSE(page.MaxCombo->isEnabled());
    EXPECT_FALSE(page.CurveButton->isVisible());
    ASSERT_TRUE(form->PwrOnActionCombo->isVisible());
    EXPECT_TRUE(form->PwrOnActionCombo->isEnabled());
    QApplication::processEvents();
    CheckPicture(*form, "dimm_setup2_form_single.png");
    Choose(page.LowLevelCombo, 150);
    form->OKButton->click();
    // The time takes two bytes, high byte first: 150 tenths is 0x0096, stored as 0x00 and 0x96.
    // The other five bytes must come through unchanged.
    EXPECT_EQ(Config(*e, 0), (std::vector<uint8_t>{0x03, 0x80, 0x00, 0x22, 0x05, 0x00, 0x96}));
}

TEST_F(DimmSetupFormTest, DisablingChannelTwoClearsItsEnableBits) {
    auto ch = Level(0xE0);
    auto e = Gateway({Level(), Level(), ch, Level()});
    auto form = Open(*e, 2);
    TDimmChannelPageBox& page = *form->ChannelPage;
    ASSERT_TRUE(page.DisabledBox->isVisible());
    EXPECT_FALSE(page.DisabledBox->isChecked());
    page.DisabledBox->click();
    // The channel's options are locked as soon as the box is clicked, not only after OK.
    EXPECT_FALSE(page.RampGroup->findChild<QComboBox*>("ManualCombo")->isEnabled());
    form->OKButton->click();
    // 0xE0 loses 0x80 and 0x40. Bit 0x20, keep state, remains, so the setting is still there if
    // the channel is enabled again.
    EXPECT_EQ(Config(*e, 2)[1], 0x20);
}

TEST_F(DimmSetupFormTest, OkNamesTheChannelsAndEmptiesTheControllersLabel) {
    auto e = Gateway();
    e->NastavNazev(4, "controller");
    auto form = Open(*e, 1);
    form->ChannelPage->ChannelLabelEdit->setFocus();
    form->ChannelPage->ChannelLabelEdit->setText("");
    // The name is typed with key events because setText does not emit textEdited, so code that
    // waits for a user's edit would not notice it.
    QTest::keyClicks(form->ChannelPage->ChannelLabelEdit, "Stairs");
    form->OKButton->click();
    EXPECT_EQ(e->Nazev(1, false, false, false), "Stairs");
    // The qualified call goes straight to the base class and passes by any override in the dimmer,
    // so it shows the stored label itself.
    EXPECT_EQ(e->TTOLKElement::Nazev(4, false, false, false), "");
}

TEST_F(DimmSetupFormTest, TheChannelNameHoldsWhatItsSlotKeeps) {
    auto e = Gateway();
    auto form = Open(*e, 1);
    form->ChannelPage->ChannelLabelEdit->setFocus();
    // The limit must already hold while typing. The same text is expected again after OK, so the
    // user sees in the edit exactly what will be stored.
    EXPECT_EQ(TypeTooLongLabel(form->ChannelPage->ChannelLabelEdit), SlotLabel());
    form->OKButton->click();
    EXPECT_EQ(QString::fromStdString(e->Nazev(1, false, false, false)), SlotLabel());
}

TEST_F(DimmSetupFormTest, ControllerChangeIsUndoneByCancelAndKeptByOk) {
    for (const bool ok : {false, true}) {
        auto e = Gateway();
        TTOLKObject* controller = e->ObjectOfIndex(4);
        auto form = Open(*e);
        form->Model().DaliAC->SetPOnConfig(0x0C08);
        // The setter is called on the model and not through the DALI page, so the change flag has
        // to be raised by hand.
        form->Model().ChangeObjDaliAC = true;
        if (ok) form->OKButton->click();
        else form->CancelButton->click();
        // The low byte of 0x0C08 lands in byte 8. It is in the controller before the form closes,
        // so Cancel passes only if the form restores the earlier 0x00.
        EXPECT_EQ(controller->MemConfig[8], ok ? 0x08 : 0x00) << (ok ? "OK" : "Cancel");
        EXPECT_EQ(controller->MemConfigState, ok ? msChange : msRead);
    }
}

TEST_F(DimmSetupFormTest, CancelChangesNothing) {
    auto e = Gateway();
    // A full copy is taken before the form opens, so the whole base memory can be compared
    // afterwards and not just the bytes that were edited.
    const TTOLKMem base = e->MemBase;
    auto form = Open(*e);
    form->DevicePage->ManProgBox->click();
    Choose(form->ChannelPage->MinCombo, 40);
    QTest::keyClicks(form->DevicePage->LabelEdit0, "x");
    form->CancelButton->click();
    EXPECT_EQ(e->MemBase.Mem, base.Mem);
    EXPECT_EQ(e->MemBase.State, msRead);
    EXPECT_EQ(Config(*e, 0), Level());
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msRead);
    // OK sets this flag, as the registry test shows, so it must stay false when the changes are
    // thrown away.
    EXPECT_FALSE(e->ZmenaZobrazeni);
}

TEST_F(DimmSetupFormTest, ColourChannelOpensTheDT8Table) {
    auto e = Gateway({Level(), Colour(), Level(), Level()});
    auto form = Open(*e, 1);
    TDimmChannelPageBox& page = *form->ChannelPage;
    ASSERT_TRUE(page.DT8Button->isVisible());
    EXPECT_TRUE(page.ChannelLabelEdit->property("derived").toBool()) << "an unnamed colour channel";
    EXPECT_FALSE(page.MinModeCombo->isVisible());
    QApplication::processEvents();
    CheckPicture(*form, "dimm_setup2_form_colour.png");
    WhenTheDialogOpens<TDimm2ColorConvertForm>([](TDimm2ColorConvertForm& table) {
        QTableWidget& grid = *table.DimmStringGrid;
        ASSERT_EQ(grid.columnCount(), 9);
        // One heading row and a row for each level from 1 to 100, so the row number equals the
        // level.
        ASSERT_EQ(grid.rowCount(), 101);
        EXPECT_EQ(grid.item(0, 0)->text(), "RF");
        EXPECT_EQ(grid.item(1, 0)->text(), "1");
        // Kelvin is one million divided by MIREK with the fraction cut off: 143 gives 6993, 396
        // gives 2525 and 269 gives 3717.
        EXPECT_EQ(grid.item(1, 2)->text(), "143 MIREK");
        EXPECT_EQ(grid.item(1, 3)->text(), "6993 K");
        EXPECT_EQ(grid.item(1, 5)->text(), "200");
        EXPECT_EQ(grid.item(1, 7)->text(), "396 MIREK");
        EXPECT_EQ(grid.item(1, 8)->text(), "2525 K");
        EXPECT_EQ(grid.item(100, 0)->text(), "100");
        EXPECT_EQ(grid.item(100, 2)->text(), "269 MIREK");
        EXPECT_EQ(grid.item(100, 3)->text(), "3717 K");
        EXPECT_EQ(grid.item(100, 5)->text(), "101");
        EXPECT_EQ(grid.columnWidth(4), 40);
        EXPECT_FALSE(table.FormulaLabel->isVisible());
        table.CalculationButton->click();
        EXPECT_TRUE(table.FormulaLabel->isVisible());
        EXPECT_FALSE(table.CalculationButton->isVisible());
        CheckPicture(table, "dimm2_color_convert_form.png");
    });
    page.DT8Button->click();
}

TEST_F(DimmSetupFormTest, NastaveniOpensTheDialogThroughTheRegistry) {
    // Without this registration the element has no way to find the form, as it reaches its dialog
    // through the registry only.
    RegisterDimmSetup2Form(Ctx().settingsDialogs);
    auto e = Gateway();
    bool opened = false;
    WhenTheDialogOpens<TDimmSetup2Form>([&](TDimmSetup2Form& form) {
        opened = true;
        EXPECT_TRUE(form.DefV3);
        form.DevicePage->ManProgBox->click();
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    // The checks inside the callback count for nothing if no dialog opened, so the flag proves
    // that it ran.
    EXPECT_TRUE(opened);
    EXPECT_EQ(e->MemBase.Mem[27], 0x49);
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(DimmSetupFormTest, PwmPeriodChooserKeepsItsChoiceForOk) {
    auto e = Dimmer(0x2D0010, 0x0416, {{0x03, 0x80, 0x20, 0x22, 0x00, 0x00, 0x00}});
    e->MemBase.Mem[39] = 13;
    auto form = Open(*e);
    TDimmChannelPageBox& page = *form->ChannelPage;
    ASSERT_TRUE(page.PwmPeriodCombo->isVisible());
    EXPECT_TRUE(page.ModeRadio[2][1]->text().endsWith("(10 s)")) << "the period of byte 39";
    Choose(page.PwmPeriodCombo, 138);
    // The list returns to its first entry after each choice, so the chosen period must be kept
    // elsewhere until OK. The radio button's text shows it meanwhile and byte 39 receives it.
    EXPECT_EQ(page.PwmPeriodCombo->currentIndex(), 0) << "the chooser only invites a choice";
    EXPECT_TRUE(page.ModeRadio[2][1]->text().endsWith("(10 min)"));
    form->OKButton->click();
    EXPECT_EQ(e->MemBase.Mem[39], 138);
}

TEST_F(DimmSetupFormTest, CurveEditedOnTheChannelIsStoredAsItsRecordOnOk) {
    for (const bool records : {true, false}) {
        SCOPED_TRACE(records ? "record list" : "no record list");
        auto ch = Level();
        ch[4] = 10;
        ch[5] = 190;
        auto e = Gateway({Level(), ch, Level(), Level()});
        SetReadMemory(e->MemConfig, std::vector<uint8_t>(64, 0xFF));
        // This value decides whether the memory can hold curve records. With 0 the curve can still
        // be edited, but there is nowhere to keep it.
        e->MemConfig.DataAllocType = records ? 256 : 0;
        // The message list lives in the shared test context, so it is emptied to keep the first
        // pass out of the count below.
        TestCtx().messages->shown.clear();
        auto form = Open(*e, 1);
        ASSERT_TRUE(form->ChannelPage->CurveButton->isEnabled());
        bool edited = false;
        WhenTheDialogOpens<TLuvoCurveEditForm>([&](TLuvoCurveEditForm& editor) {
            edited = true;
            // Record numbers start at 1, so object index 1 uses record 2. The limits 10 and 190
            // come from bytes 4 and 5 of the same channel.
            EXPECT_EQ(editor.Curve().RecIndex(), 2) << "channel 2's record";
            EXPECT_EQ(editor.Curve().EditMode, 0x6D8);
            EXPECT_EQ(editor.Curve().YMinLevel, 10);
            EXPECT_EQ(editor.Curve().YMaxLevel, 190);
            editor.OKBtn->click();
        });
        form->ChannelPage->CurveButton->click();
        EXPECT_TRUE(edited);
        EXPECT_EQ(TestCtx().messages->shown.size(), records ? 0u : 1u) << "a curve that cannot be kept is told";
        form->OKButton->click();
        // With a record list, OK creates the record and marks the memory for writing. Without one,
        // neither may happen, so the memory stays msRead and the search finds nothing.
        EXPECT_EQ(e->MemConfig.State, records ? msChange : msRead);
        EXPECT_EQ(TTOLKCfgRecord::SearchCfgRec(e.get(), 0, 1, 2) != nullptr, records);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
