// The regulator page alone, over a shadow of its own: what it shows of the shadow and what the
// user's choices write into it.
#include "gui/devices/lightreg/luvo2_regli_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "core/devices/lightreg/element_luvo2.h"
#include "core/model/device_floats.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "gui/common/combo_data.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "gui/setup/luvo_curve_edit_form.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/test_pictures.h"

namespace VORNA_UNITY_ID {

namespace {

// Drives the regulator page as a user would and checks the settings bytes behind it. The fixture
// owns the shadow, the helper data, the device and the configuration records, and Open lends the
// page pointers to them; a test fills the bytes, calls Open, works the controls and reads the same
// bytes back. Two counters stand behind the page's change callbacks. The last test places the page
// in the setup dialog, where edits are flagged per regulator in the dialog's model and reach the
// device's objects when OK is clicked.
class Luvo2RegliPageTest : public testing::Test {
protected:
    void SetUp() override {
        LoadLngFile(kLngCodeEnglish);
        shadow.fill(0);
        shadow[0] = 22;
        shadow[2] = 0x90;  // enabled, transmitting
        shadow[7] = 100;   // normal light code
        RegliPomocneInit(pomocne, 0);
        caps.Regli2Used = true;
        caps.NewLayout = true;
        caps.PocetRegli = 2;
        caps.VerzeSlave = 90;
        device.ID = 0x9E3456;
        device.FWVer = 275;
        device.MemConfig.Mem.assign(200, 0);
    }

    // Call it after the test has set caps and shadow, since the closing UpdateRegliPage fills the
    // controls from them. The page must really be shown: isVisible() is false for the children of
    // a hidden window, whatever the page decided about them.
    void Open() {
        page.SetCaps(caps);
        page.SetSource({&shadow, &pomocne, 0, &device, &cfgRec});
        page.MarkChanged = [this] { ++changes; };
        page.MarkCfgRecChanged = [this] { ++cfgRecChanges; };
        page.resize(900, 700);
        page.show();
        page.UpdateRegliPage();
    }

    // Chooses the item with the data as a user would.
    static void Pick(QComboBox* combo, int data) {
        // findData gives -1 for a missing item. A failed ASSERT leaves just this helper, so the
        // calling test goes on with the combo untouched.
        const int index = combo->findData(data);
        ASSERT_GE(index, 0) << data;
        combo->setCurrentIndex(index);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so it is sent by
        // hand.
        emit combo->activated(index);
    }

    TRegliShadow shadow{};
    TRegliPomocne pomocne{};
    TLuvo2RegliCaps caps;
    TTOLKElementLuvo2 device;
    TTOLKCfgRecord::Head cfgRec;
    // Declared after the data that Open lends it, so it is destroyed first and its pointers stay
    // valid to the end.
    TLuvo2RegliPage page;
    // Kept apart from cfgRecChanges so that a test can tell an edit of the shadow from an edit of
    // the configuration records.
    int changes = 0;
    int cfgRecChanges = 0;
};

// The set-point byte is shared by the types: 100 under regulation becomes 200 under rtFixed. The
// shadow no longer holds the 100 by then, so the page has to remember it for the way back.
TEST_F(Luvo2RegliPageTest, TypeSwitchBringsBackTheSetPointShownBefore) {
    Open();
    EXPECT_EQ(ComboSelectedData(page.NormalLevelCombo), 100);
    EXPECT_TRUE(page.NormalLevelBar->isVisible());
    Pick(page.NormalTypeCombo, rtFixed);
    EXPECT_EQ(shadow[4] >> 6, rtFixed);
    EXPECT_EQ(shadow[7], 200);
    EXPECT_EQ(ComboSelectedData(page.NormalLevelCombo), 200);
    EXPECT_EQ(page.NormalLevelBar->maximum(), 200);
    Pick(page.NormalTypeCombo, rtRegulation);
    EXPECT_EQ(shadow[7], 100);
    EXPECT_EQ(ComboSelectedData(page.NormalLevelCombo), 100);
    EXPECT_EQ(page.NormalLevelBar->minimum(), 15);
    // One report for each pick, although a pick changes both the type bits and the set-point byte.
    EXPECT_EQ(changes, 2);

    Pick(page.NormalTypeCombo, rtCurve);
    // Curves are numbered from zero, two per regulator, normal before low: 0 here, 2 for regulator
    // 2's normal curve, and (4 - 1) * 2 + 1 = 7 for regulator 4's low one.
    EXPECT_EQ(shadow[7], 0) << "regulator 1's normal curve";
    EXPECT_FALSE(page.NormalLevelBar->isVisible());
    EXPECT_TRUE(page.NormalCurveBtn->isVisible());
    EXPECT_EQ(page.NormalCurveBtn->text(), QString::fromStdString(LngText(nullptr, "Regli/Config/CreateCurve")));
}

// The lists run from high codes to low ones, so the unlisted 250 stands above the first listed
// item, 248, and the unlisted 5 below the last.
TEST_F(Luvo2RegliPageTest, UnlistedLightSetPointIsShownInBracketsUntilAnotherIsPicked) {
    shadow[7] = 250;
    shadow[6] = 5;  // low: small unlisted code goes last
    Open();
    const QString text = QString::fromStdString("(" + ByteFloatToStr(250) + " lx)");
    EXPECT_EQ(page.NormalLevelCombo->itemText(0), text);
    EXPECT_EQ(page.NormalLevelCombo->currentIndex(), 0);
    EXPECT_EQ(page.LowLevelCombo->currentIndex(), page.LowLevelCombo->count() - 1);
    EXPECT_TRUE(page.LowLevelCombo->currentText().startsWith("("));

    // Another edit refreshes the page; the bracketed item stays and the byte is unchanged.
    page.TxBox->click();
    // 0x90 loses the transmit bit 0x10 and keeps the enable bit 0x80.
    EXPECT_EQ(shadow[2], 0x80);
    EXPECT_EQ(page.NormalLevelCombo->itemText(0), text);
    EXPECT_EQ(shadow[7], 250);

    Pick(page.NormalLevelCombo, 200);
    EXPECT_EQ(shadow[7], 200);
    // The bracketed item goes away once a listed value is chosen, so 250 cannot be picked again.
    EXPECT_EQ(page.NormalLevelCombo->findData(250), -1);
    EXPECT_EQ(page.NormalLevelCombo->itemData(0).toInt(), 248);
}

// Several controls share a byte, hence the masks in the checks. A write must leave its neighbours'
// bits alone: in byte 5 the light source takes bits 0-3 and the DMinCombo value bits 4-5.
TEST_F(Luvo2RegliPageTest, ControlsWriteTheirBytes) {
    caps.Regli29Used = true;
    shadow[9] = 40;  // minimum
    Open();
    Pick(page.AutoModeCombo, 5);
    EXPECT_EQ(shadow[4] & 7, 5);
    page.PwrAutoRadio->click();
    ASSERT_TRUE(page.PwrDimmTimeBox->isVisible());
    page.PwrDimmTimeBox->click();
    page.PwrLowTimeBox->click();
    // 13 is 8 + 4 + 1, the low nibble that the radio button and the two boxes make up together.
    EXPECT_EQ(shadow[3] & 15, 13);
    page.PwrRestoreRadio->click();
    EXPECT_EQ(shadow[2] & 0x20, 0x20);
    EXPECT_FALSE(page.PwrDimmTimeBox->isVisible());
    Pick(page.LightSourceCombo, 1);
    // The item's data is not stored as it stands: choosing 1 leaves 5 in the nibble.
    EXPECT_EQ(shadow[5] & 15, 5);
    Pick(page.HysteresisCombo, 2);
    Pick(page.StepCombo, 0);
    EXPECT_EQ(shadow[3] >> 4, 8);
    Pick(page.RiseCombo, 3);
    Pick(page.DecayCombo, 7);
    // Decay is the high nibble and rise the low one, so 7 and 3 give 0x73.
    EXPECT_EQ(shadow[12], 0x73);
    ASSERT_TRUE(page.DMinCombo->isVisible());
    Pick(page.DMinCombo, 48);
    EXPECT_EQ(shadow[5] & 0x30, 0x30);
    page.OffsetBar->setValue(0);
    // The bar's position 0 is stored as 0xE4, which is -28 when read as a signed byte.
    EXPECT_EQ(shadow[11], 0xE4);
    EXPECT_EQ(ComboSelectedData(page.OffsetCombo), 0xE4);
    // The maximum's bar runs over levels as the minimum's does: level 173 is code 100, and a
    // level below the lowest maximum (36.5 %) stands at it.
    page.MaxLevelBar->setValue(173);
    EXPECT_EQ(shadow[10] & 0x7F, 100);
    EXPECT_EQ(ComboSelectedData(page.MaxLevelCombo), 100);
    page.MaxLevelBar->setValue(20);
    // Codes count up from level 73, so 173 gave 100. Level 20 would give -53; it is held at code 0
    // and the bar moves back to 73, which in half-percent steps is 36.5 %.
    EXPECT_EQ(shadow[10] & 0x7F, 0);
    EXPECT_EQ(page.MaxLevelBar->value(), 73);
    EXPECT_EQ(page.MaxLevelCombo->currentText().toStdString(), LevelToPercentText(73));
    EXPECT_GE(changes, 12);
}

TEST_F(Luvo2RegliPageTest, MinimumZeroHidesInsensitivityAndSwitchOffLightButKeepsTheirBytes) {
    shadow[9] = 10;
    shadow[18] = 0x95;
    shadow[19] = 77;
    Open();
    EXPECT_TRUE(page.OffTimeCombo->isVisible());
    // 0x95 without bit 7 is 0x15. That bit is no part of the time shown, yet it has to survive
    // along with the rest of the byte.
    EXPECT_EQ(ComboSelectedData(page.OffTimeCombo), 0x15);
    Pick(page.MinLevelCombo, 0);
    EXPECT_EQ(shadow[9], 0);
    EXPECT_FALSE(page.OffTimeCombo->isVisible());
    EXPECT_FALSE(page.OffLightCombo->isVisible());
    EXPECT_EQ(shadow[18], 0x95);
    EXPECT_EQ(shadow[19], 77);
}

TEST_F(Luvo2RegliPageTest, FirstLayoutShowsNoTypeMaximumStartLevelOrDimmerTime) {
    // Fresh caps drop the second-layout flags that SetUp turned on.
    caps = TLuvo2RegliCaps{};
    caps.VerzeSlave = 66;
    caps.PocetRegli = 1;
    shadow[0] = 14;
    shadow[3] = 0x03;  // power-on code that the disabled group does not show
    Open();
    EXPECT_FALSE(page.NormalTypeCombo->isVisible());
    EXPECT_FALSE(page.LowTypeCombo->isVisible());
    EXPECT_FALSE(page.MaxLevelCombo->isVisible());
    EXPECT_FALSE(page.InitLevelCombo->isVisible());
    EXPECT_FALSE(page.DimmTimeCombo->isVisible());
    EXPECT_FALSE(page.LightSourceCombo->isVisible());
    EXPECT_FALSE(page.PwrOnGroup->isEnabled());
    EXPECT_TRUE(page.PwrOffRadio->isChecked());
    EXPECT_TRUE(page.NormalLevelCombo->isVisible());

    // Normal time lives in byte 10 bits 0-6 and keeps bit 7.
    shadow[11] = 0x80;
    // The byte was written behind the page's back, so the page must read the shadow again before
    // the pick.
    page.UpdateRegliPage();
    Pick(page.NormalTimeCombo, 20);
    EXPECT_EQ(shadow[11], 0x80 | 20);

    // The power-on group depends on this version: disabled at 66, enabled at 67, though still
    // without the dimming choice.
    caps.VerzeSlave = 67;
    page.SetCaps(caps);
    page.UpdateRegliPage();
    EXPECT_TRUE(page.PwrOnGroup->isEnabled());
    EXPECT_FALSE(page.PwrDimmRadio->isVisible());
    page.PwrNormalRadio->click();
    EXPECT_EQ(shadow[3] & 3, 3);
}

TEST_F(Luvo2RegliPageTest, CurveButtonsOpenTheCurveOfTheSetPoint) {
    // 0x50 is 01 01 0000 in binary: bits 6-7 hold the normal level's type and bits 4-5 the low
    // level's.
    shadow[4] = 0x50;  // both levels on curves
    shadow[7] = 2;     // normal: regulator 2's normal curve
    shadow[6] = 7;     // low: regulator 4's low curve, which the device lacks
    shadow[9] = 20;
    shadow[10] = 100;
    TTOLKCfgRecord* rec = TTOLKCfgRecord::AddRec(cfgRec, 1, 100);
    ASSERT_NE(rec, nullptr);
    rec->SetRecType(1, false, 2, 0);
    int opened = 0;
    int32_t shownIndex = -1;
    uint16_t minLevel = 0;
    uint16_t maxLevel = 0;
    // Stands in for running the curve dialog, so the test does not block. The form's values are
    // copied out during the call, and the Rejected answer is why both change counters must still
    // be zero at the end.
    page.CurveModal = [&](TLuvoCurveEditForm& form) {
        ++opened;
        shownIndex = form.Curve().CrvIndex;
        minLevel = form.Curve().YMinLevel;
        maxLevel = form.Curve().YMaxLevel;
        return static_cast<int>(QDialog::Rejected);
    };
    Open();
    ASSERT_TRUE(page.LowCurveBtn->isVisible());
    page.LowCurveBtn->click();
    // Two regulators have curves 0 to 3, so the button for curve 7 opens nothing.
    EXPECT_EQ(opened, 0);
    page.NormalCurveBtn->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shownIndex, 2);
    EXPECT_EQ(minLevel, 20);
    // The maximum is passed on as a level, 100 + 73, while the minimum 20 already is one.
    EXPECT_EQ(maxLevel, 173);
    EXPECT_EQ(cfgRecChanges, 0);
    EXPECT_EQ(changes, 0);

    SaveTestPicture(page.grab(), "luvo2_regli_page.png");
}

// The page on the setup dialog: a device with two second-layout regulators opens on regulator
// [1]; edits reach only that regulator's object on OK.
TEST(Luvo2RegliPageOnForm, EditsOfTheShownRegulatorReachOnlyItsObject) {
    LoadEnglishWith("");
    auto device = MakeLuvo2Device(0x070000, {20, 20});
    for (int i = 2; i <= 3; ++i) {
        TTOLKObject* o = device->ObjectOfIndex(i);
        o->MemConfig.assign(22, 0);
        o->MemConfig[0] = 20;
        o->MemConfig[1] = 0x90;
        // Object memory is indexed one lower than the shadow here: the normal set-point is byte 6,
        // against shadow[7] in the tests above.
        o->MemConfig[6] = 100;  // normal light code
    }
    // A copy taken before the dialog exists, to prove later that the second regulator's bytes did
    // not move.
    const std::vector<uint8_t> second = device->ObjectOfIndex(3)->MemConfig;
    TLuvo2SetupForm form(nullptr, *device, false, 2);
    form.show();
    ASSERT_NE(form.RegliPage, nullptr);
    TLuvo2RegliPage& page = *form.RegliPage;
    EXPECT_EQ(form.model.VybranaRegli, 0);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(ComboSelectedData(page.NormalLevelCombo), 100);
    ASSERT_GT(page.TemplateCombo->count(), 0);
    EXPECT_EQ(page.TemplateCombo->itemText(0), "Constant light") << "the current profile, without its set-points";
    // The label counts regulators from 1, while VybranaRegli counts from 0.
    EXPECT_EQ(form.RegChNameLabel->text(), QString::fromStdString(LngText(nullptr, "Luvo/Info/ObjTypeRegli")) + " [1]");

    const int normalFixed = page.NormalTypeCombo->findData(rtFixed);
    page.NormalTypeCombo->setCurrentIndex(normalFixed);
    emit page.NormalTypeCombo->activated(normalFixed);
    page.PwrNormalRadio->click();
    page.RepeatBox->click();
    EXPECT_TRUE(form.model.ChangeObjRegLiX[0]);
    EXPECT_FALSE(form.model.ChangeObjRegLiX[1]);

    SaveTestPicture(form.grab(), "luvo2_setup_regli_page.png");

    form.OKButton->click();
    const TTOLKObject* first = device->ObjectOfIndex(2);
    EXPECT_EQ(first->MemConfigState, msChange);
    EXPECT_EQ(first->MemConfig[0], 20) << "the message type is never changed";
    // 0x90 with bit 0x04 added by RepeatBox.
    EXPECT_EQ(first->MemConfig[1], 0x94);
    EXPECT_EQ(first->MemConfig[2] & 15, rpNormal);
    EXPECT_EQ(first->MemConfig[3] >> 6, rtFixed);
    EXPECT_EQ(first->MemConfig[6], 200);
    // OK passes over a regulator that has no change flag, so its state stays msRead.
    EXPECT_EQ(device->ObjectOfIndex(3)->MemConfigState, msRead);
    EXPECT_EQ(device->ObjectOfIndex(3)->MemConfig, second);
    for (int i : {0, 1}) EXPECT_EQ(device->ObjectOfIndex(i)->MemConfigState, msRead) << i;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
