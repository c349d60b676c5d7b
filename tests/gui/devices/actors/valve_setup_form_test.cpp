// The valve setup dialog offscreen: a channel's limits, period and watchdog set as a user sets
// them and what OK writes (only the channels changed, only the bytes they hold), Cancel, the tabs
// that carry their channel, and that the valve's Nastaveni opens it through the registry.
#include "gui/devices/actors/valve_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <memory>
#include <utility>
#include <vector>

#include "core/devices/actors/element_valve.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/place.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/range_slider.h"
#include "gui/devices/actors/actor_device_page.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Byte 3 is the period code, 133 being 5 min. Bytes 4, 5 and 6 are the minimum, the maximum and
// the watchdog's own level in half percents, here 10 %, 90 % and 50 %. Byte 1 holds the switches,
// with the watchdog choice in its lowest bits.
const Bytes kValve = {0x07, 0x80, 0x20, 133, 20, 180, 100};

// Each test builds a valve from raw channel bytes, opens the dialog on it, picks a channel by its
// tab and changes widgets. The edits reach the valve's memory with OK, so the checks after closing
// read the channel bytes and their state: msChange for a channel to be written, msRead for one
// left alone.
class ValveSetupFormTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // One inner vector makes one channel, and its length is the number of bytes that channel
    // holds. The caller owns the valve and must keep it alive longer than the form, which works on
    // a reference; the tests therefore declare it first.
    static std::unique_ptr<TTOLKElementValve> Device(std::vector<Bytes> channels) {
        ActorDeviceSpec spec;
        spec.id = 0x3D0021;
        spec.classType = ectValve;
        spec.channels = std::move(channels);
        return MakeActorDevice<TTOLKElementValve>(spec);
    }
    // Looks the tab up by its caption, so the test's language must be loaded. A missing caption is
    // recorded as a failure without ending the test, and the checks that follow then run on the
    // tab that was open before.
    static void SelectTab(TValveSetupForm& form, const QString& caption) {
        QTabBar* tabs = form.KanalTabControl;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption) {
                tabs->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }
    // setCurrentIndex does not send activated, which QComboBox keeps for a choice made by the
    // user, so it is emitted by hand. A failed ASSERT here leaves this helper but not the calling
    // test.
    static void Choose(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};

TEST_F(ValveSetupFormTest, ChannelTwosMaximumAndTheDeviceNameReachTheElementAndChannelOneStaysUntouched) {
    auto e = Device({kValve, kValve});
    TValveSetupForm form(nullptr, *e, false, 0);
    form.show();
    QTabBar* tabs = form.KanalTabControl;
    // Two channels give three tabs, since the tab for all channels comes last; the dialog opens on
    // that one.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Channel 1");
    EXPECT_EQ(tabs->tabText(2), "All channels");
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_FALSE(form.ChannelGroup->isVisible()) << "the all-states tab shows no channel";
    EXPECT_FALSE(form.AdvanceBitBtn->isVisible());

    SelectTab(form, "Channel 2");
    ASSERT_TRUE(form.ChannelGroup->isVisible());
    EXPECT_EQ(form.ChannelGroup->title(), "Settings");
    EXPECT_EQ(form.MaxLevelLabel->text(), "90.0 %");
    // The two levels may not meet: with a minimum of 20 the maximum starts at 21, and with a
    // maximum of 180 the minimum ends at 179.
    EXPECT_EQ(form.MaxLevelBar->SelStart(), 21);
    EXPECT_EQ(form.MinLevelBar->SelEnd(), 179);
    EXPECT_TRUE(form.MaxLevelUsedFullCheckBox->isVisible());
    EXPECT_EQ(form.PWMPeriodCombo->currentText(), "5 min");
    EXPECT_FALSE(form.OWDTBox->isVisible()) << "watchdog off, no debug modes";
    QApplication::processEvents();
    CheckPicture(form, "valve_setup_form.png");

    form.MaxLevelBar->setValue(150);
    EXPECT_EQ(form.MaxLevelLabel->text(), "75.0 %");
    EXPECT_EQ(form.ChannelGroup->title(), "Change of settings");
    // The other slider's range follows at once: a maximum of 150 leaves the minimum at most 149.
    EXPECT_EQ(form.MinLevelBar->SelEnd(), 149);
    form.MaxLevelBar->setValue(10);
    EXPECT_EQ(form.MaxLevelBar->value(), 21) << "kept above the minimum";
    form.MaxLevelBar->setValue(150);
    form.DevicePage->LabelEdit0->setText("Bedroom valve");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    TTOLKObject* second = e->ObjectOfIndex(1);
    // Against kValve only byte 5 differs, 150 in place of 180.
    EXPECT_EQ(second->MemConfig, (Bytes{0x07, 0x80, 0x20, 133, 20, 150, 100}));
    EXPECT_EQ(second->MemConfigState, msChange);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig, kValve);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msRead);
    // Index -1 asks for the name of the device itself, where 0 and up ask for a channel's.
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Bedroom valve");
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(ValveSetupFormTest, PeriodWatchdogAndPowerOnGoIntoTheirBitsAndAShortChannelStaysShort) {
    // Channel 1 starts with the watchdog choice 2 in byte 1 (0x82) and the period code 20. Channel
    // 2 has five bytes and so ends with its minimum.
    auto e = Device({{0x07, 0x82, 0x20, 20, 20, 180, 100}, {0x07, 0x80, 0x20, 133, 20}});
    TValveSetupForm form(nullptr, *e, false, 0);
    form.show();
    SelectTab(form, "Channel 1");
    EXPECT_EQ(form.PWMPeriodCombo->currentText(), "20 s") << "the current code is offered";
    // findText answers -1 for a text that is not in the list, so this period is not on offer here.
    EXPECT_EQ(form.PWMPeriodCombo->findText("(16 kHz)"), -1);
    ASSERT_TRUE(form.OWDTBox->isVisible());
    EXPECT_TRUE(form.OWDTRadio[1]->isChecked());
    EXPECT_EQ(form.OWDTRadio[1]->text(), "0.0 %") << "the program's decimal separator, as the levels beside it";
    EXPECT_FALSE(form.ActiveLevelGroup->isVisible());
    Choose(form.PWMPeriodCombo, "5 min");
    form.OWDTRadio[0]->click();
    EXPECT_TRUE(form.ActiveLevelGroup->isVisible()) << "the watchdog's own level";
    form.ActiveLevelBar->setValue(40);
    EXPECT_EQ(form.ActiveLevelLabel->text(), "20.0 %");
    form.PwrOnBox->click();

    SelectTab(form, "Channel 2");
    EXPECT_FALSE(form.MaxLevelBar->isEnabled()) << "five bytes hold no maximum";
    EXPECT_FALSE(form.MaxLevelUsedFullCheckBox->isVisible());
    // Without a maximum to stay below, the minimum may go up to 199.
    form.MinLevelBar->setValue(199);
    form.OKButton->click();

    // 0x82 turns into 0xA1: the watchdog choice goes from 2 to 1 and power-on adds 0x20, while
    // 0x80 stays. The period code goes from 20 to 133 and the watchdog's level from 100 to 40.
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig, (Bytes{0x07, 0xA1, 0x20, 133, 20, 180, 40}));
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig, (Bytes{0x07, 0x80, 0x20, 133, 199}));
}

// Each channel's label edit holds what that channel's slot keeps: 24 bytes behind a placement,
// 31 without; OK stores the labels whole.
TEST_F(ValveSetupFormTest, EachChannelLabelHoldsWhatItsSlotKeeps) {
    auto e = Device({kValve, kValve});
    TTOLKPlace place;
    place.Enabled = true;
    place.Section = 1;
    place.Room = 3;
    // Only channel 1 is given a placement, which takes part of its name slot, so the two channels
    // show both lengths in one dialog.
    ASSERT_GT(e->NastavUmisteni(0, place), 0);
    TValveSetupForm form(nullptr, *e, false, 0);
    form.show();
    SelectTab(form, "Channel 1");
    EXPECT_EQ(TypeTooLongLabel(form.ChannelLabelEdit), QString(24, 'L'));
    SelectTab(form, "Channel 2");
    EXPECT_EQ(TypeTooLongLabel(form.ChannelLabelEdit), SlotLabel());
    form.OKButton->click();
    EXPECT_EQ(QString::fromStdString(e->Nazev(0, false, false, false)), QString(24, 'L'));
    EXPECT_EQ(QString::fromStdString(e->Nazev(1, false, false, false)), SlotLabel());
}

TEST_F(ValveSetupFormTest, CancelChangesNothing) {
    auto e = Device({kValve, kValve});
    // Names and base memory are copied before the form exists, so that a write made on opening
    // would show up as well as one made by Cancel.
    const std::vector<uint8_t> names = e->MemOBJName.Mem;
    const std::vector<uint8_t> base = e->MemBase.Mem;
    TValveSetupForm form(nullptr, *e, false, 0);
    form.show();
    SelectTab(form, "Channel 1");
    form.MinLevelBar->setValue(60);
    form.ChannelLabelEdit->setText("Hall");
    // setText alone does not send textEdited, so the signal is emitted to make this count as
    // typing.
    emit form.ChannelLabelEdit->textEdited("Hall");
    form.DevicePage->ManProgBox->click();
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    for (int i : {0, 1}) {
        EXPECT_EQ(e->ObjectOfIndex(i)->MemConfig, kValve);
        EXPECT_EQ(e->ObjectOfIndex(i)->MemConfigState, msRead);
    }
    EXPECT_EQ(e->MemOBJName.Mem, names);
    EXPECT_EQ(e->MemBase.Mem, base);
    EXPECT_EQ(e->MemBase.State, msRead);
}

TEST_F(ValveSetupFormTest, ATabShowsTheChannelItCarriesWhateverItsCaptionSays) {
    auto e = Device({kValve, {0x07, 0x80, 0x20, 10, 40, 160, 0}});
    TValveSetupForm form(nullptr, *e, false, 0);
    form.show();
    // A translation could put any digit into a caption.
    form.KanalTabControl->setTabText(0, "2. Kanal");
    form.KanalTabControl->setTabText(1, "Kanal 1");
    // This tab now reads "Kanal 1" but carries channel 2, whose minimum of 40 gives 20.0 %; going
    // by the digit would show channel 1's 10.0 %.
    form.KanalTabControl->setCurrentIndex(1);
    EXPECT_EQ(form.MinLevelLabel->text(), "20.0 %") << "channel 2";
    form.KanalTabControl->setCurrentIndex(0);
    EXPECT_EQ(form.MinLevelLabel->text(), "10.0 %") << "channel 1";
}

TEST_F(ValveSetupFormTest, AdvanceShowsEveryChannelToTheAdvancedFunctions) {
    // With this flag the dialog opens with a single tab and the Advance button, and a click on the
    // button brings the usual three tabs.
    Ctx().appModeFlags.DbgFcnEn = 2;
    auto e = Device({kValve, {0x07, 0x00, 0x20, 133, 0, 200, 0}});
    TValveSetupForm form(nullptr, *e, false, 0);
    form.show();
    ASSERT_TRUE(form.AdvanceBitBtn->isVisible());
    EXPECT_EQ(form.KanalTabControl->count(), 1);
    // The period is one byte, and here all of its 256 codes are listed.
    EXPECT_EQ(form.PWMPeriodCombo->count(), 256);
    form.AdvanceBitBtn->click();
    EXPECT_FALSE(form.AdvanceBitBtn->isVisible());
    EXPECT_EQ(form.KanalTabControl->count(), 3);
    EXPECT_EQ(form.KanalTabControl->currentIndex(), 2);
    SelectTab(form, "Channel 2");
    EXPECT_TRUE(form.ChannelGroup->isVisible());
    EXPECT_TRUE(form.OWDTBox->isVisible()) << "the advanced functions may switch the watchdog on";
    form.OWDTBox->click();
    form.OKButton->click();
    // Byte 1 was 0x00, so the 2 comes from the tick alone; it is the same choice that 0x82 holds
    // in the watchdog test.
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig[1], 0x02) << "ticked without a radio: 0 %";
}

TEST_F(ValveSetupFormTest, TheValvesSettingsOpenThisDialog) {
    RegisterValveSetupForm(Ctx().settingsDialogs);
    auto e = Device({kValve});
    // Must come before Nastaveni, which returns only after the dialog is closed; the handler
    // presses OK, and that gives the mrOk below.
    WhenTheDialogOpens<TValveSetupForm>([](TValveSetupForm& form) {
        // With a single channel there is no extra tab for all channels.
        EXPECT_EQ(form.KanalTabControl->count(), 1);
        form.ChannelLabelEdit->setText("Bath");
        emit form.ChannelLabelEdit->textEdited("Bath");
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(e->Nazev(0, false, false, false), "Bath");
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "no message that the dialog is missing";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
