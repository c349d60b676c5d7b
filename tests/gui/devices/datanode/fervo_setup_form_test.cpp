// The floor-heating regulator's setup dialog offscreen: what opening shows for each firmware
// generation, what OK writes into base byte 27, the repeater bytes and the relay's configuration,
// a configuration or state too short for the dialog, the dialog offline, and that the device's
// settings open it through the registry.
#include "gui/devices/datanode/fervo_setup_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/datanode/element_fervo.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/sim/sim_fervo.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// 31 is the last version Regulator() gives the first generation's objects; kSecond, 32, is the
// first to pass its fwVer > 31 test.
constexpr int32_t kFirst = 0x1F;
constexpr int32_t kSecond = 0x20;
constexpr int32_t kOfflineLimit = 0x0201;  // above 256: the offline floor limit

// Each test builds its own regulator through Regulator() and opens the form on it directly, so
// bytes changed by one test do not reach the next. Only the last test goes through the registry.
class FervoSetupFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        // The last test expects this list to be empty after the dialog closes, so messages left
        // from earlier tests must go first.
        TestCtx().messages->shown.clear();
    }

    // A regulator of that firmware with the simulated device's objects; the relay's configuration
    // as given (the simulated one by default).
    static std::unique_ptr<TTOLKElementFervo> Regulator(int32_t fwVer, Bytes relay = SimFervo::RelayConfig()) {
        ActorDeviceSpec spec;
        spec.id = 0xB60000;
        spec.classType = ectFervo;
        spec.fwVer = fwVer;
        spec.channels = SimFervo::Configs(fwVer > 31);
        // The relay's configuration replaces entry 0 after the simulated list is assigned; the
        // other way round the list would overwrite a caller's short or altered relay.
        spec.channels[0] = std::move(relay);
        return MakeActorDevice<TTOLKElementFervo>(spec);
    }
    static std::string T(const char* key) { return LngText(nullptr, key); }
    // A row the generation does not show has a negative index. The empty string then makes the
    // caller's comparison fail instead of dereferencing a table item that does not exist.
    static QString Cell(const TFervoSetupForm& form, TFervoStateRow row) {
        const int r = form.StateRowOf(row);
        return r < 0 ? QString() : form.StateList->item(r, 1)->text();
    }
};

// The same simulated relay is opened under three firmware versions, so differences in groups and
// row count come from the version and the object list chosen by it, not from other settings.
TEST_F(FervoSetupFormTest, OpeningShowsTheGroupsAndRowsOfTheGeneration) {
    struct Case {
        int32_t fwVer;
        bool fallback;
        bool offlineTemp;
        int rows;
    };
    for (const Case c : {Case{kFirst, false, false, 5}, Case{kSecond, true, false, 3}, Case{kOfflineLimit, true, true, 3}}) {
        auto reg = Regulator(c.fwVer);
        reg->NastavNazev(-1, "Bathroom");
        TFervoSetupForm form(nullptr, *reg, false);
        form.show();
        EXPECT_EQ(form.windowTitle().toStdString(),
                  T("Config/Setting") + " - " + reg->Nazev(63, false, false, false) + " (ID:B60000)");
        EXPECT_EQ(form.LabelEdit0->text(), "Bathroom");
        EXPECT_EQ(form.RegFloorErrGroup->isVisible(), c.fallback) << c.fwVer;
        EXPECT_EQ(form.RegOfflineTempGroup->isVisible(), c.offlineTemp) << c.fwVer;
        EXPECT_EQ(form.RegOfflineTempGroup->title().toStdString(),
                  T(c.offlineTemp ? "FERVO/Info/FloorProtectLimitOffline" : "FERVO/Info/OfflineWantedTemp"));
        EXPECT_FALSE(form.RegLoadGroup->isVisible()) << "the load only in debug mode";
        EXPECT_FALSE(form.ManControlBox->isVisible());
        EXPECT_FALSE(form.DebugLabel->isVisible());
        ASSERT_EQ(form.StateList->rowCount(), c.rows);
        // The floor temperature stands in row 2 in both the five-row and the three-row table; the
        // two ambient rows of the first generation are the extra ones.
        EXPECT_EQ(form.StateList->item(2, 0)->text().toStdString(), T("FERVO/Info/FloorTemp"));
        for (int r = 0; r < c.rows; ++r) EXPECT_EQ(form.StateList->item(r, 1)->text(), "?");
        // The simulated relay's parameters on the bars and beside them.
        EXPECT_EQ(form.Bar(TFervoBar::FloorLimit)->value(), 270);
        EXPECT_EQ(form.BarLabel(TFervoBar::FloorLimit)->text(), "27.0 \u00B0C");
        EXPECT_EQ(form.Bar(TFervoBar::OfflineTime)->value(), 3600);
        EXPECT_EQ(form.BarLabel(TFervoBar::OfflineTime)->text(), "3600 s");
        EXPECT_EQ(form.Bar(TFervoBar::Hysteresis)->value(), 5);
        EXPECT_EQ(form.Bar(TFervoBar::OfflineTime)->minimum(), 1200);
        EXPECT_TRUE(form.PwrOnRele1->isChecked());
        EXPECT_EQ(form.PwrOnRele1->text().toStdString(),
                  T("Config/PwrOnBox") + " - " + T("FERVO/Info/Relay"));
        EXPECT_FALSE(form.StateGroup->isEnabled()) << "offline";
        // The version goes into the picture's name in decimal, so the three cases use 31, 32 and
        // 513.
        CheckPicture(form, "fervo_setup_" + std::to_string(c.fwVer) + ".png");
        form.CancelButton->click();
    }
}

// Byte 27 holds two-bit fields. Bits 2-3 are Prog: 01 set, 10 cleared, 00 not stored. Bits 6-7
// hold the visibility plus one, with 00 for none stored. The low two bits must come through OK as
// loaded.
TEST_F(FervoSetupFormTest, OKWritesByteTwentySevenFromTheBoxesAndKeepsTheHiddenManualControlBit) {
    struct Case {
        uint8_t loaded;
        bool clickProg;
        int visibility;  // -1: left alone
        uint8_t written;
    };
    const Case cases[] = {
        {0x46, true, -1, 0x4A},  // Prog cleared, Ovl clear, visibility 0
        {0x41, true, -1, 0x45},  // Prog set over a loaded Ovl bit: both set
        {0x85, false, 2, 0xC5},  // only the visibility
        {0x06, true, -1, 0x0A},  // no visibility stored: shown as "(0)" and kept unstored
    };
    for (const Case& c : cases) {
        auto reg = Regulator(kSecond);
        reg->MemBase.Mem[27] = c.loaded;
        TFervoSetupForm form(nullptr, *reg, false);
        form.show();
        if (c.clickProg) form.ManProgBox->click();
        if (c.visibility >= 0) {
            form.SearchCombo->setCurrentIndex(c.visibility);
            // setCurrentIndex() called from code does not emit activated(), which Qt sends only
            // for a user's choice, so the test emits it to stand for the user picking the entry.
            emit form.SearchCombo->activated(c.visibility);
        }
        EXPECT_EQ(reg->MemBase.Mem[27], c.loaded) << "nothing before OK";
        form.OKButton->click();
        EXPECT_EQ(reg->MemBase.Mem[27], c.written) << int(c.loaded);
        EXPECT_EQ(reg->MemBase.State, msChange);
        EXPECT_EQ(reg->ObjectOfIndex(0)->MemConfigState, msRead) << "the relay was not changed";
    }
}

// Switching the repeater off may change only the top two bits of byte 29, so that switching it on
// again later finds the same group and slot.
TEST_F(FervoSetupFormTest, ClearingTheRepeaterKeepsItsGroupAndSlot) {
    auto reg = Regulator(kSecond);
    const Bytes setting = {0x42, 0x01, 0x2A};  // group 9, slot 1
    // The bytes must be in place before the form is built, as the boxes and the list are expected
    // to show them on opening.
    std::copy(setting.begin(), setting.end(), reg->MemBase.Mem.begin() + 29);
    TFervoSetupForm form(nullptr, *reg, false);
    form.show();
    ASSERT_TRUE(form.RetrActiveBox->isChecked());
    EXPECT_TRUE(form.RetrGroupCombo->isEnabled());
    // 2048 groups of three slots each and one entry more, 6145 in all.
    EXPECT_EQ(form.RetrGroupCombo->count(), 1 + 2048 * 3);
    // The low two bits of 0x42 give 0x20000 and the next two bytes 0x012A. Shifted right by five,
    // 0x012A is group 9; its low three bits, 010, are slot 1. The active mark in the top bits of
    // byte 29 is not part of the entry.
    EXPECT_EQ(form.RetrGroupCombo->currentData().toInt(), 0x2012A) << "the entry carries the low 18 bits";
    form.RetrActiveBox->click();
    EXPECT_FALSE(form.RetrGroupCombo->isEnabled());
    form.OKButton->click();
    // The top field of byte 29 turns from 01 to 10, so 0x42 becomes 0x82.
    EXPECT_EQ(Bytes(reg->MemBase.Mem.begin() + 29, reg->MemBase.Mem.begin() + 32), (Bytes{0x82, 0x01, 0x2A}));
    EXPECT_EQ(reg->MemBase.State, msChange);
}

TEST_F(FervoSetupFormTest, ARepeaterValueOfNoEntryIsShownAsItStandsAndKept) {
    auto reg = Regulator(kSecond);
    const Bytes setting = {0x42, 0x00, 0x07};  // three slot bits: no entry of the list
    std::copy(setting.begin(), setting.end(), reg->MemBase.Mem.begin() + 29);
    TFervoSetupForm form(nullptr, *reg, false);
    form.show();
    EXPECT_EQ(form.RetrGroupCombo->currentIndex(), 1);
    // The text is the same 18-bit value in hex between question marks, so a setting the list
    // cannot express is still visible to the user.
    EXPECT_EQ(form.RetrGroupCombo->currentText(), "??20007??");
    // The label changed, the repeater not: its bytes stay as they were.
    form.LabelEdit0->setText("Hall");
    // OK has a real change to store here, the label, so this shows that writing the name does not
    // also rewrite the repeater from a list that has no matching entry.
    form.OKButton->click();
    EXPECT_EQ(Bytes(reg->MemBase.Mem.begin() + 29, reg->MemBase.Mem.begin() + 32), setting);
    EXPECT_EQ(reg->Nazev(-1, false, false, false), "Hall");
}

TEST_F(FervoSetupFormTest, MovedBarsReachTheRelayConfigurationOnlyOnOK) {
    auto reg = Regulator(kSecond);
    TTOLKObject* relay = reg->ObjectOfIndex(0);
    // Bit 7 is set beside the 25 % so that the test can tell whether OK replaces the whole byte or
    // only the seven bits of the duty cycle.
    relay->MemConfig[13] = 0x80 | 25;
    const Bytes before = relay->MemConfig;
    TFervoSetupForm form(nullptr, *reg, false);
    form.show();
    // The share is taken of an hour: 25 % of 3600 s is 900 s, shown as 15:00; 40 % below gives
    // 1440 s, 24:00.
    EXPECT_EQ(form.RegFloorErrLabel->text(), "Heats 25 % of the time: 15:00 in every 1:00:00");
    form.Bar(TFervoBar::FloorLimit)->setValue(250);
    EXPECT_EQ(form.BarLabel(TFervoBar::FloorLimit)->text(), "25.0 \u00B0C");
    form.Bar(TFervoBar::DutyCycle)->setValue(40);
    EXPECT_EQ(form.BarLabel(TFervoBar::DutyCycle)->text(), "40 %");
    EXPECT_EQ(form.RegFloorErrLabel->text(), "Heats 40 % of the time: 24:00 in every 1:00:00");
    form.PwrOnRele1->click();
    EXPECT_EQ(relay->MemConfig, before) << "nothing before OK";
    form.OKButton->click();
    Bytes expected = before;
    // The power-on box is bit 0x20 of configuration byte 1; it was checked on opening, so one
    // click clears it.
    expected[1] &= ~0x20;
    // The limit is stored in hundredths of a degree, high byte first: bar value 250 becomes 2500,
    // 0x09C4.
    expected[5] = 0x09;
    expected[6] = 0xC4;
    expected[13] = 0x80 | 40;  // bit 7 kept
    EXPECT_EQ(relay->MemConfig, expected);
    EXPECT_EQ(relay->MemConfigState, msChange);
    EXPECT_NE(reg->MemBase.State, msChange) << "the base memory was not changed";
    EXPECT_TRUE(reg->ZmenaZobrazeni);
}

// One edit is made for each place OK writes to: the name, byte 27, the repeater bytes and the
// relay's configuration. The mark is compared as well as the bytes, since a mark alone would have
// the configuration written to the device.
TEST_F(FervoSetupFormTest, CancelWritesNothing) {
    auto reg = Regulator(kFirst);
    const Bytes base = reg->MemBase.Mem;
    const Bytes config = reg->ObjectOfIndex(0)->MemConfig;
    TFervoSetupForm form(nullptr, *reg, false);
    form.show();
    form.LabelEdit0->setText("Kitchen");
    form.ManProgBox->click();
    form.RetrActiveBox->click();
    form.Bar(TFervoBar::FloorLimit)->setValue(300);
    form.CancelButton->click();
    EXPECT_EQ(reg->MemBase.Mem, base);
    EXPECT_EQ(reg->ObjectOfIndex(0)->MemConfig, config);
    EXPECT_EQ(reg->ObjectOfIndex(0)->MemConfigState, msRead);
    EXPECT_NE(reg->Nazev(-1, false, false, false), "Kitchen");
}

TEST_F(FervoSetupFormTest, TheLabelTakesWhatTheNameSlotKeeps) {
    auto reg = Regulator(kSecond);
    TFervoSetupForm form(nullptr, *reg, false);
    form.show();
    // The limit has to act while typing: the edit already holds what the name will keep, so OK
    // cuts nothing the user still saw.
    EXPECT_EQ(TypeTooLongLabel(form.LabelEdit0), SlotLabel());
    form.OKButton->click();
    EXPECT_EQ(QString::fromStdString(reg->Nazev(-1, false, false, false)), SlotLabel());
}

TEST_F(FervoSetupFormTest, OfflineNothingIsReadOrSwitched) {
    auto reg = Regulator(kFirst);
    TFervoSetupForm form(nullptr, *reg, false);
    form.show();
    EXPECT_FALSE(form.StateGroup->isEnabled());
    EXPECT_FALSE(form.ControlOnButton->isEnabled());
    EXPECT_FALSE(form.ControlReadStateButton->isEnabled());
    using C = TFervoSetupModel::TControl;
    // The handlers are called directly because a disabled button ignores clicks; the offline check
    // must therefore be in the handlers too, not only in the enabled state.
    for (const C c : {C::On, C::Off, C::Read}) form.ControlReadStateButtonClick(c);
    form.StateBoxClick();
    EXPECT_FALSE(form.ObjReadTimer->isActive());
    for (TTOLKObject* o = reg->Objects.get(); o; o = o->Next()) {
        EXPECT_TRUE(o->MemCMD.empty()) << o->Index;
        EXPECT_EQ(o->MemStateState, 0) << o->Index;
    }
}

TEST_F(FervoSetupFormTest, AShortConfigurationAndStateOpenWithoutReadingPastThem) {
    // Three bytes reach the power-on bit in byte 1 but none of the values behind the bars, such as
    // the floor limit in bytes 5 and 6. The box therefore stays usable while the bars are
    // disabled.
    auto reg = Regulator(kFirst, {17, 0x20, 0x00});
    TFervoSetupForm form(nullptr, *reg, true);
    form.show();
    // With the timer stopped, the readings are taken over only where the test calls the timer's
    // step itself.
    form.ObjReadTimer->stop();
    for (const TFervoBar bar : {TFervoBar::OfflineTime, TFervoBar::FloorLimit, TFervoBar::Hysteresis, TFervoBar::Load}) {
        EXPECT_FALSE(form.Bar(bar)->isEnabled()) << static_cast<int>(bar);
        EXPECT_EQ(form.BarLabel(bar)->text(), "?");
    }
    EXPECT_TRUE(form.PwrOnRele1->isEnabled());
    // States of a byte each, read.
    for (TTOLKObject* o = reg->Objects.get(); o; o = o->Next()) {
        // The relay's flags are in byte 4 of its state. 0x09 would mean a relay switched on if it
        // were taken from byte 0, so a "?" in the rows shows that the length is checked.
        o->MemState = {0x09};
        o->MemStateState = msRead;
    }
    form.ObjReadTimerTimer();
    for (int r = 0; r < form.StateList->rowCount(); ++r) EXPECT_EQ(form.StateList->item(r, 1)->text(), "?") << r;
    form.PwrOnRele1->click();
    form.OKButton->click();
    EXPECT_EQ(reg->ObjectOfIndex(0)->MemConfig, (Bytes{17, 0x00, 0x00})) << "three bytes, no more";
}

TEST_F(FervoSetupFormTest, OnlineTheReadingsLandOnTheirRows) {
    auto reg = Regulator(kFirst);
    TFervoSetupForm form(nullptr, *reg, true);
    form.show();
    EXPECT_TRUE(form.ObjReadTimer->isActive());
    for (TTOLKObject* o = reg->Objects.get(); o; o = o->Next()) EXPECT_EQ(o->MemStateState, 1) << "read asked for";
    form.ObjReadTimer->stop();
    // Indexed by object number: 1 is the ambient temperature, 2 the humidity, 3 the floor. Entry 0
    // is a filler, as object 0 is the relay and gets its own state.
    const float values[] = {0, 21.0F, 45.0F, 23.5F};
    for (TTOLKObject* o = reg->Objects.get(); o; o = o->Next()) {
        o->MemState = o->Index == 0 ? Bytes{0, 0, 0, 0, 0x0B} : SimFervo::SensorState(0x00, values[o->Index]);
        o->MemStateState = msRead;
    }
    form.ObjReadTimerTimer();
    const std::string sep(1, Ctx().decimalSeparator);
    EXPECT_EQ(Cell(form, TFervoStateRow::RequiredRelay).toStdString(), T("State/RelayOn"));
    // 0x0B has bits 0, 1 and 3 set: RegOut asks for the relay, while FloorOver in bit 1 makes the
    // actual state read as forced off.
    EXPECT_EQ(Cell(form, TFervoStateRow::ActualRelay).toStdString(), T("State/RelayForcedOff"));
    EXPECT_EQ(Cell(form, TFervoStateRow::FloorTemp).toStdString(), "23" + sep + "5 \u00B0C");
    EXPECT_EQ(Cell(form, TFervoStateRow::AmbientTemp).toStdString(), "21" + sep + "0 \u00B0C");
    EXPECT_EQ(Cell(form, TFervoStateRow::AmbientRH).toStdString(), "45" + sep + "0 %");
    EXPECT_EQ(form.DebugLabel->text().left(20), "FervoState = 0x0B (F");
    // A read while a switch command waits leaves the command alone.
    form.ControlOnButton->click();
    form.ControlReadStateButton->click();
    // 64 marks the waiting command. Had the read button put 1 here, as it does for object 3, the
    // switch command would be lost.
    EXPECT_EQ(reg->ObjectOfIndex(0)->MemStateState, 64);
    EXPECT_EQ(reg->ObjectOfIndex(0)->MemCMD, Bytes{0x1F});
    EXPECT_EQ(reg->ObjectOfIndex(3)->MemStateState, 1);
    form.CancelButton->click();
}

TEST_F(FervoSetupFormTest, TheDevicesSettingsOpenThisDialog) {
    RegisterFervoSetupForm(Ctx().settingsDialogs);
    auto reg = Regulator(kSecond);
    // This has to be arranged before Nastaveni(), which returns only once the dialog is closed.
    WhenTheDialogOpens<TFervoSetupForm>([](TFervoSetupForm& form) {
        form.LabelEdit0->setText("Bathroom");
        form.OKButton->click();
    });
    EXPECT_EQ(reg->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(reg->Nazev(-1, false, false, false), "Bathroom");
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "no message that the dialog is missing";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
