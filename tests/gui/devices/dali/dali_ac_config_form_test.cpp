// The DALI controller's configuration dialog and its shared controls as an installer works them:
// the power-on group, the state panel of the 64 short addresses, the advanced settings, write,
// Cancel, OK and the way to the lamp configuration.
#include "gui/devices/dali/dali_ac_config_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali/dali_ac_state_cells.h"
#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_power_on.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/common/caption_panel.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"
#include "gui/devices/dali/dali_ac_controls.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// The MemConfigState an object has after an edit that is not yet written; writing moves it on to
// 32.
constexpr int32_t kChanged = 16;

// The dialog edits the controller's MemConfig in place. Each edit marks the object as changed,
// Write hands the bytes over for sending, OK keeps them, and Cancel puts back the bytes and the
// state the dialog started from unless they were written. The tests therefore look at the object's
// bytes and MemConfigState as well as at the controls.
class DaliAcConfigForm : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().appModeFlags.DbgMode = true;
    }
    void TearDown() override { Ctx().appModeFlags.DbgMode = false; }
};

// A gateway whose controller is present with one instance, drives channels 0 and 1 (two
// channels, repeat mode 1) and powers on in mode 1 with timer code 0x1B; read from the device.
std::unique_ptr<TTOLKElement> Gateway(std::vector<uint8_t> cfg = {}) {
    // An empty argument selects the default configuration, so a controller with no bytes at all
    // cannot be made this way.
    if (cfg.empty()) {
        // Byte 4 is the short address, byte 5 the flags, byte 6 one bit for each channel and byte
        // 7 the channel settings. Bytes 8 and 9 are the power-on word, low byte first, here
        // 0x011B.
        cfg.assign(16, 0);
        cfg[4] = 0xFF;
        cfg[5] = 0x81;
        cfg[6] = 0x03;
        cfg[7] = 0x12;
        cfg[8] = 0x1B;
        cfg[9] = 0x01;
    }
    auto e = MakeDaliDevice(DaliDeviceSpec().Id(0x3A0101).AcCfg(cfg));
    // Starting from msRead makes any unwanted write show up as a changed state.
    ACObject(*e)->MemConfigState = msRead;
    return e;
}

// Gives null when the control found under the tag is of another type, so callers check the result
// before using it.
template <class T>
T* Tagged(QWidget* group, int tag) {
    return qobject_cast<T*>(FindControlByTag(group, tag, 3));
}

TEST_F(DaliAcConfigForm, PowerOnGroupShowsAndChangesTheWord) {
    auto e = Gateway();
    TDALIAC ac(e.get());
    QWidget host;
    QWidget* group = BuildDaliPowerOnGroup(&host);
    // A form that wants the label holds one of its own.
    auto* label = new QLabel(group);
    // The group finds its label by this tag and fills it along with its own controls.
    SetControlTag(label, kDaliPOnTagLabel);
    auto* timer = Tagged<QComboBox>(group, kDaliPOnTagTimer);
    auto* mode = Tagged<QComboBox>(group, kDaliPOnTagMode);
    auto* option = Tagged<QCheckBox>(group, kDaliPOnTagOption);
    ASSERT_TRUE(timer && mode && option);
    int fillEvents = 0;
    // While the group is being filled its tag is above kDaliPOnFilled. Filling a combo emits
    // change signals, and GrDaliAcCfgChange has to refuse them, or showing the configuration would
    // write it back.
    ConnectDaliPowerOn(group, [&](QObject* sender) {
        if (ControlTag(group) <= kDaliPOnFilled) return;
        ++fillEvents;
        EXPECT_FALSE(GrDaliAcCfgChange(&ac, sender, group)) << "an event while the group is filled";
    });

    GrDaliAcCfgUpdate(&ac, group);
    // At least one event must have arrived during the filling, otherwise the refusal above was
    // never tried.
    EXPECT_GT(fillEvents, 0);
    EXPECT_EQ(ControlTag(group), kDaliPOnFilled);
    ASSERT_EQ(timer->count(), 64);
    EXPECT_EQ(ComboTextOfData(timer, 0x1B, {}), " 15 s /   0 -> 254");
    EXPECT_EQ(ComboSelectedData(timer), 0x1B);
    // The word 0x011B splits into mode 0x100 in bits 8-9 and timer 0x1B in the low byte; bit 15 is
    // clear, so the box is not checked.
    EXPECT_EQ(ComboSelectedData(mode), 0x100);
    EXPECT_EQ(mode->count(), 4);
    EXPECT_FALSE(option->isChecked());
    // The host is never shown, so isVisible would be false for every control; isHidden tells what
    // the group itself decided.
    EXPECT_FALSE(timer->isHidden());
    EXPECT_EQ(label->text().toStdString(), LngText(nullptr, "DALIAC/DACPONLevel"));
    EXPECT_EQ(option->text().toStdString(), LngText(nullptr, "DALIAC/DACPONVorna"));
    EXPECT_FALSE(option->toolTip().isEmpty());
    EXPECT_EQ(ac.DaliACObject->MemConfigState, msRead) << "filling writes nothing";

    // The user's changes: the mode writes bits 8-9, the check box bit 15, the timer the low byte.
    mode->setCurrentIndex(mode->findData(0x200));
    // The connected callback returns early once the group is filled, so the change is passed on by
    // hand here.
    EXPECT_TRUE(GrDaliAcCfgChange(&ac, mode, group));
    EXPECT_EQ(ac.GetPOnConfig(), 0x021Bu);
    EXPECT_EQ(ac.DaliACObject->MemConfigState, kChanged);
    option->setChecked(true);
    EXPECT_TRUE(GrDaliAcCfgChange(&ac, option, group));
    // The check box adds 0x80 to the mode's 0x02 in the high byte, and the low byte stays 0x1B.
    EXPECT_EQ(ac.DaliACObject->MemConfig[9], 0x82);
    timer->setCurrentIndex(timer->findData(0xE8));
    EXPECT_TRUE(GrDaliAcCfgChange(&ac, timer, group));
    EXPECT_EQ(ac.GetPOnConfig(), 0x82E8u);
    EXPECT_FALSE(GrDaliAcCfgChange(&ac, label, group)) << "the label edits nothing";
    EXPECT_FALSE(GrDaliAcCfgChange(&ac, nullptr, group));

    // Mode 0 has no timer.
    mode->setCurrentIndex(mode->findData(0));
    EXPECT_TRUE(GrDaliAcCfgChange(&ac, mode, group));
    GrDaliAcCfgUpdate(&ac, group);
    EXPECT_TRUE(timer->isHidden());
    EXPECT_EQ(timer->count(), 64) << "filled once";

    // A timer byte the list has no item for (a fresh controller holds 0) shows as its number.
    ac.DaliACObject->MemConfig[8] = 0x00;
    ac.DaliACObject->MemConfig[9] = 0x01;
    GrDaliAcCfgUpdate(&ac, group);
    EXPECT_FALSE(timer->isHidden());
    EXPECT_EQ(ComboSelectedData(timer), 0);
    EXPECT_EQ(timer->currentText().toStdString(), "(0)");
}

TEST_F(DaliAcConfigForm, PowerOnGroupOfAShortConfigurationIsDisabled) {
    // Nine bytes end with byte 8, so the power-on word has its low half but not its high one.
    auto e = Gateway({0x08, 0, 0, 0, 0, 0x80, 0x01, 0x01, 0x1B});
    TDALIAC ac(e.get());
    QWidget host;
    QWidget* group = BuildDaliPowerOnGroup(&host);
    GrDaliAcCfgUpdate(&ac, group);
    auto* mode = Tagged<QComboBox>(group, kDaliPOnTagMode);
    auto* option = Tagged<QCheckBox>(group, kDaliPOnTagOption);
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_FALSE(option->isEnabled());
    // Code can still move a disabled combo, so the change function has to refuse the short
    // configuration itself.
    mode->setCurrentIndex(mode->findData(0x300));
    EXPECT_FALSE(GrDaliAcCfgChange(&ac, mode, group));
    EXPECT_EQ(ac.DaliACObject->MemConfig[8], 0x1B) << "no half of the word is written";
    EXPECT_EQ(ac.DaliACObject->MemConfigState, msRead);

    // Without a controller the group is left as it is.
    auto none = MakeDaliDevice(DaliDeviceSpec().WithAC(false));
    TDALIAC noAc(none.get());
    QWidget* other = BuildDaliPowerOnGroup(&host);
    GrDaliAcCfgUpdate(&noAc, other);
    // The timer list is filled by the first update that finds a controller, so it is still empty
    // here.
    EXPECT_EQ(Tagged<QComboBox>(other, kDaliPOnTagTimer)->count(), 0);
}

TEST_F(DaliAcConfigForm, StatePanelLaysOutItsCellsByWidth) {
    std::vector<uint8_t> cfg(16, 0);
    cfg[6] = 0x01;
    auto e = Gateway(cfg);
    std::vector<uint8_t> m = Mem6Image(176, {{10, {48, 0x3F}}});
    // The address entries start at byte 48 and take two bytes each, so A7 is at 48 + 14 = 62.
    m[48 + 2 * 7] = 0xA0;  // A7 on channel 0
    SetMem6(*e, m);
    TDALIAC ac(e.get());
    QWidget host;
    QWidget* panel = BuildDaliStatePanel(&host);
    const auto cells = [panel] { return panel->findChildren<CaptionPanel*>(QString(), Qt::FindDirectChildrenOnly).size(); };

    panel->resize(0, 40);
    GrDaliAcStateUpdate(&ac, panel, 100, false);
    // The tag stays short of kDaliStateLaidOut, so a later update with a real width can still lay
    // out the cells.
    EXPECT_EQ(cells(), 1) << "no width: nothing drawn";
    EXPECT_NE(ControlTag(panel), kDaliStateLaidOut);

    panel->resize(60, 40);
    GrDaliAcStateUpdate(&ac, panel, 100, false);
    ASSERT_EQ(cells(), 64);
    // A cell's tag is a hundred times its address plus one, and its button has one more: A1 is
    // 200, A7 is 800 with button 801, and A3's button is 401.
    auto* a1 = qobject_cast<CaptionPanel*>(FindControlByTag(panel, 200, 0));
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->x(), 4);
    EXPECT_EQ(a1->width(), 43);
    EXPECT_GT(a1->y(), 4) << "one column";
    // In one column all 64 cells stand below each other with a gap of one pixel, and the panel has
    // to ask for that height.
    EXPECT_GE(panel->minimumHeight(), 64 * (a1->height() + 1));

    panel->resize(600, 40);
    GrDaliAcStateUpdate(&ac, panel, 0, false);
    auto* a7 = qobject_cast<CaptionPanel*>(FindControlByTag(panel, 800, 0));
    auto* a7Button = qobject_cast<QToolButton*>(FindControlByTag(a7, 801, 0));
    auto* a3Button = qobject_cast<QToolButton*>(FindControlByTag(panel, 401, 1));
    ASSERT_TRUE(a7 && a7Button && a3Button);
    EXPECT_EQ(a7->width(), 58) << "ten columns";
    // Cells of 58 pixels with a gap of one repeat every 59, so A7 begins at 417, still in the
    // first row.
    EXPECT_EQ(a7->x(), 7 * 59 + 4);
    EXPECT_EQ(a7->y(), 4);
    EXPECT_EQ(a7Button->text(), "A7");
    EXPECT_TRUE(a7Button->isEnabled());
    EXPECT_EQ(a7->palette().color(QPalette::Window), QColor(166, 202, 240));
    EXPECT_TRUE(a7Button->toolTip().contains("<- A7 <- AC0"));
    // An address without an entry is shown in brackets, disabled and with no tooltip.
    EXPECT_EQ(a3Button->text(), "(A3)");
    EXPECT_FALSE(a3Button->isEnabled());
    EXPECT_TRUE(a3Button->toolTip().isEmpty());
}

// Opens the dialog for one scope. The device is held by reference and must outlive it.
struct ShownForm {
    explicit ShownForm(TTOLKElement& e, bool online = true) : form(nullptr, e, online) {
        form.show();
        // Lets the show and layout events run before a test looks at visibility.
        QApplication::processEvents();
    }
    // A test that ends or fails with the dialog open still closes it the way Cancel does.
    ~ShownForm() {
        if (form.isVisible()) form.reject();
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void Advance() {
        ASSERT_TRUE(form.AdvanceBitBtn->isVisible());
        form.AdvanceBitBtn->click();
        QApplication::processEvents();
    }
    TDALIACConfigForm form;
};

TEST_F(DaliAcConfigForm, AcActiveShowsWriteAndCancelPutsItBack) {
    auto e = Gateway();
    TTOLKObject& obj = *ACObject(*e);
    const std::vector<uint8_t> before = obj.MemConfig;
    {
        ShownForm shown(*e);
        TDALIACConfigForm& f = shown.form;
        EXPECT_FALSE(f.DaliACcfgGroup->isVisible()) << "service settings wait for Advance";
        EXPECT_FALSE(f.WriteButton->isVisible());
        EXPECT_TRUE(f.DALICfgBtn->isVisible());
        shown.Advance();
        EXPECT_FALSE(f.AdvanceBitBtn->isVisible());
        EXPECT_TRUE(f.DaliACcfgGroup->isVisible());
        EXPECT_TRUE(f.DaliACStateGroup->isVisible());
        EXPECT_TRUE(f.DaliACcfgACPresentBox->isChecked());
        EXPECT_FALSE(f.DaliACcfgACActiveBox->isChecked());
        EXPECT_EQ(obj.MemConfigState, msRead) << "showing the settings changes nothing";
        CheckPicture(f, "dali_ac_config_form.png");

        f.DaliACcfgACActiveBox->click();
        // The box sets bit 0x40 of the flags: 0x81 becomes 0xC1.
        EXPECT_EQ(obj.MemConfig[5], 0xC1);
        EXPECT_EQ(obj.MemConfigState, kChanged);
        EXPECT_TRUE(f.WriteButton->isVisible());
        EXPECT_TRUE(f.DbgDaliACCfg->text().startsWith("DaliACCfg:"));
        f.CancelButton->click();
    }
    // All bytes are compared, not only the edited one, after the dialog is gone.
    EXPECT_EQ(obj.MemConfig, before);
    EXPECT_EQ(obj.MemConfigState, msRead);
}

TEST_F(DaliAcConfigForm, WriteAndOkKeepTheEdits) {
    auto e = Gateway();
    TTOLKObject& obj = *ACObject(*e);
    {
        ShownForm shown(*e);
        shown.Advance();
        // This box is bit 0x20 of the same byte, giving 0xA1.
        shown.form.DaliACcfgPwrCclNtfBox->click();
        shown.form.WriteButton->click();
        EXPECT_EQ(obj.MemConfigState, 32);
        EXPECT_FALSE(shown.form.WriteButton->isVisible());
        // Cancel after a write keeps what is being written: the device is getting it.
        shown.form.CancelButton->click();
    }
    EXPECT_EQ(obj.MemConfig[5], 0xA1);
    EXPECT_EQ(obj.MemConfigState, 32);

    // Puts the object back to read and clears the display flag, so that what the offline dialog
    // does to both can be seen.
    obj.MemConfigState = msRead;
    e->ZmenaZobrazeni = false;
    {
        ShownForm shown(*e, false);
        shown.Advance();
        // The third box is bit 2 of byte 6, so 0x03 becomes 0x07.
        shown.form.DaliACcfgDDActiveBox[2]->click();
        EXPECT_FALSE(shown.form.WriteButton->isVisible()) << "offline nothing is written now";
        shown.form.OKButton->click();
        EXPECT_EQ(shown.form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(obj.MemConfig[6], 0x07);
    // OK offline keeps the edit as changed but not written.
    EXPECT_EQ(obj.MemConfigState, kChanged);
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(DaliAcConfigForm, CombosOfTheAdvancedSettings) {
    auto e = Gateway();
    TTOLKObject& obj = *ACObject(*e);
    ShownForm shown(*e);
    TDALIACConfigForm& f = shown.form;
    shown.Advance();
    EXPECT_EQ(f.DaliACcfgDevShortAddrCombo->currentText(), "Mask");
    EXPECT_EQ(f.DaliACcfgDDRepArcCombo->currentText(), "1 = Only once");
    EXPECT_EQ(f.DaliACcfgDDMapCombo->currentIndex(), 0);
    EXPECT_EQ(f.DaliACcfgDevOpModeCombo->currentText(), "0x00 standard mode");

    f.DaliACcfgDDMapCombo->setCurrentIndex(f.DaliACcfgDDMapCombo->findText("Reg0-1;Reg0-2;Reg1-1;Reg1-2;"));
    EXPECT_EQ(obj.MemConfig[7], 0x92) << "0x80 in bits 6-7, bits 0-5 kept";
    // The item data is the address byte itself, so items are found by value and not by position.
    f.DaliACcfgDevShortAddrCombo->setCurrentIndex(f.DaliACcfgDevShortAddrCombo->findData(14));
    EXPECT_EQ(obj.MemConfig[4], 14);
    f.DaliACcfgDevOpModeCombo->setCurrentIndex(f.DaliACcfgDevOpModeCombo->findData(0x81));
    EXPECT_EQ(obj.MemConfig[3], 0x81);
    f.DaliACcfgDevGroupBox[7]->click();
    // The last group box is bit 7, and the other groups stay clear.
    EXPECT_EQ(obj.MemConfig[2], 0x80);

    // An odd short address is none the combo offers: nothing is selected.
    obj.MemConfig[4] = 0x0F;
    f.DaliACcfgACActiveBox->click();  // any edit refreshes the controls
    EXPECT_EQ(f.DaliACcfgDevShortAddrCombo->currentIndex(), -1);
    // Showing an empty selection must not write anything back over the byte.
    EXPECT_EQ(obj.MemConfig[4], 0x0F);
    EXPECT_EQ(f.DaliACcfgDDnoDimmLabel->text().toStdString(), LngText(nullptr, "DALIAC/DACDDNoDimm") + ": 2");
}

TEST_F(DaliAcConfigForm, TheLampConfigurationOpensWithoutThisDialogsEdits) {
    auto e = Gateway();
    TTOLKObject& obj = *ACObject(*e);
    ShownForm shown(*e);
    TDALIACConfigForm& f = shown.form;
    auto* mode = Tagged<QComboBox>(f.DALICfgGroup, kDaliPOnTagMode);
    mode->setCurrentIndex(mode->findData(0x300));
    ASSERT_EQ(obj.MemConfig[9], 0x03);
    ASSERT_TRUE(f.ChangeObjDaliAC);
    int opened = 0;
    // Takes the place of the lamp dialog and checks what it would be given. The edit to mode 3 has
    // to be gone by then, with byte 9 back at 0x01.
    f.OpenDaliCfg = [&](TTOLKElement& device, QWidget* owner, bool online) {
        ++opened;
        EXPECT_EQ(&device, e.get());
        EXPECT_EQ(owner, &f);
        EXPECT_TRUE(online);
        EXPECT_EQ(obj.MemConfig[9], 0x01) << "dropped before the lamp dialog opens";
        EXPECT_EQ(obj.MemConfigState, msRead);
        obj.MemConfig[8] = 0x2F;  // the lamp dialog changes the controller
        return 1;
    };
    f.DALICfgBtn->click();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(f.ChangeObjDaliAC);
    // The lamp dialog changed only the low byte, so the word is now 0x012F and the mode is still
    // 1.
    EXPECT_EQ(ComboSelectedData(mode), 0x100) << "the controls show the configuration again";
    // What the lamp dialog left is the new starting point of Cancel.
    f.CancelButton->click();
    // Cancel would bring back 0x1B if the dialog still held the copy taken when it opened.
    EXPECT_EQ(obj.MemConfig[8], 0x2F);
}

TEST_F(DaliAcConfigForm, WithoutControllerOrWithAShortConfigurationItSaysSo) {
    auto none = MakeDaliDevice(DaliDeviceSpec().Id(0x3A0101).WithAC(false));
    {
        ShownForm shown(*none);
        EXPECT_FALSE(shown.form.DALICfgGroup->isVisible());
        EXPECT_FALSE(shown.form.DALICfgBtn->isVisible());
        EXPECT_FALSE(shown.form.AdvanceBitBtn->isVisible());
        EXPECT_TRUE(shown.form.NoteLabel->isVisible());
        EXPECT_EQ(shown.form.NoteLabel->text().toStdString(), LngText(nullptr, "DALIAC/DACNoConfig"));
    }
    // Seven bytes end with byte 6: the flags and the channel bits are there, the channel settings
    // and the power-on word are not.
    auto e = Gateway({0x08, 0, 0, 0, 0, 0x80, 0x01});
    TTOLKObject& obj = *ACObject(*e);
    ShownForm shown(*e);
    shown.Advance();
    TDALIACConfigForm& f = shown.form;
    EXPECT_TRUE(f.NoteLabel->isVisible());
    EXPECT_TRUE(f.DaliACcfgACActiveBox->isEnabled());
    EXPECT_TRUE(f.DaliACcfgDDActiveBox[0]->isEnabled());
    EXPECT_FALSE(f.DaliACcfgDDMapCombo->isEnabled()) << "byte 7 is missing";
    EXPECT_EQ(f.DaliACcfgDDMapCombo->currentIndex(), -1);
    EXPECT_FALSE(Tagged<QComboBox>(f.DALICfgGroup, kDaliPOnTagMode)->isEnabled());
    // Moved from code although disabled: the edit must neither lengthen the configuration nor mark
    // it as changed.
    f.DaliACcfgDDMapCombo->setCurrentIndex(2);
    EXPECT_EQ(obj.MemConfig.size(), 7u);
    EXPECT_EQ(obj.MemConfigState, msRead);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
