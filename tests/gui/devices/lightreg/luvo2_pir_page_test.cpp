// The PIR page of the second-generation regulator dialog offscreen: what it shows of the PIR and
// regulator shadows, the reaction tabs, the typed sensitivity and the write-back on OK.
#include "gui/devices/lightreg/luvo2_pir_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "gui/common/combo_data.h"
#include "gui/common/range_slider.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class Luvo2PirPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
    }

    // A second-layout device: PIR in switch-on-and-off mode, two enabled regulators whose
    // activation levels differ.
    static std::unique_ptr<TTOLKElementLuvo2> Device() {
        auto device = MakeLuvo2Device(0x070000, {20, 20});
        TTOLKObject* pir = device->ObjectOfIndex(0);
        pir->MemConfig.assign(8, 0);
        pir->MemState.clear();  // no state read yet
        pir->MemConfig[1] = 0x90;
        pir->MemConfig[2] = 0x27;
        pir->MemConfig[3] = 40;
        pir->MemConfig[4] = 100;
        pir->MemConfig[5] = 45;
        for (int i = 2; i <= 3; ++i) {
            TTOLKObject* o = device->ObjectOfIndex(i);
            o->MemConfig.assign(22, 0);
            o->MemConfig[1] = 0x80;
            o->MemConfig[20] = static_cast<uint8_t>(i == 2 ? 4 : 3);
            o->MemConfig[21] = 2;
        }
        return device;
    }

    static std::vector<std::string> Said() {
        std::vector<std::string> said;
        for (const MessageRequest& m : TestCtx().messages->shown) said.push_back(m.text);
        return said;
    }

    static void DoubleClick(QWidget* w) {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    // Shows the dialog in front, then the insensitivity edit as a user does: a double click on the
    // sensitivity value.
    static QLineEdit* ShowSensEdit(TLuvo2SetupForm& form) {
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form, 20000));
        QLineEdit* edit = form.PirControls->SensEdit;
        EXPECT_TRUE(edit->isHidden());
        DoubleClick(form.PirControls->SensValueLabel);
        EXPECT_TRUE(edit->isVisible());
        return edit;
    }

    // Types into the edit key by key, its text selected first.
    static void TypeInto(QLineEdit* edit, const std::string& keys) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(keys));
    }

    static void Choose(QComboBox* combo, int data) {
        const int index = ComboSelectData(combo, data);
        ASSERT_GE(index, 0) << data;
        emit combo->activated(index);
    }
};

TEST_F(Luvo2PirPageTest, ReactionOnTabTwoAndTheTimeReachOnlyTheirObjectsOnOk) {
    auto device = Device();
    TLuvo2SetupForm form(nullptr, *device, false, 0);
    form.show();
    TLuvo2PirPage& page = *form.PirControls;
    EXPECT_EQ(form.PageControl->currentWidget(), form.PirPage);
    ASSERT_TRUE(page.RegControlGroup->isVisible());
    ASSERT_EQ(page.RegControlTabSet->count(), 3);
    EXPECT_EQ(page.RegControlTabSet->tabText(0), "All regulators");
    EXPECT_EQ(page.RegControlTabSet->tabText(2), " [2]") << "the caption of regulator tab [2]";
    EXPECT_EQ(page.ActCombos[0]->currentIndex(), -1) << "the regulators differ";
    EXPECT_EQ(ComboSelectedData(page.DeactCombos[0]), 2);
    EXPECT_EQ(ComboSelectedData(page.TimeCombo), 40);
    EXPECT_EQ(page.SensValueLabel->text(), "100");
    EXPECT_TRUE(page.DeactGroup->isVisible());
    EXPECT_TRUE(page.ActCombos[3]->isVisible()) << "second layout: dimmer-time actions";

    Choose(page.TimeCombo, 50);
    page.RegControlTabSet->setCurrentIndex(2);
    EXPECT_EQ(page.SelectedTab(), 2);
    EXPECT_EQ(ComboSelectedData(page.ActCombos[0]), 3);
    Choose(page.DeactCombos[0], 3);
    Choose(page.DeactCombos[3], 1);
    form.OKButton->click();

    const TTOLKObject* pir = device->ObjectOfIndex(0);
    EXPECT_EQ(pir->MemConfig[3], 50);
    EXPECT_EQ(pir->MemConfigState, 16);
    const TTOLKObject* first = device->ObjectOfIndex(2);
    const TTOLKObject* second = device->ObjectOfIndex(3);
    EXPECT_EQ(first->MemConfig[21], 2);
    EXPECT_EQ(second->MemConfig[21], 3);
    EXPECT_EQ(second->MemConfig[19], 0x04);
    EXPECT_EQ(second->MemConfigState, 16);
    EXPECT_NE(first->MemConfigState, 16);
}

TEST_F(Luvo2PirPageTest, ModeTModeAndPresetsFromThePage) {
    auto device = Device();
    TLuvo2SetupForm form(nullptr, *device, false, 0);
    form.show();
    TLuvo2PirPage& page = *form.PirControls;
    TLuvo2SetupModel& m = form.model;

    // Presets of the new layout, each writing its Tag.
    EXPECT_TRUE(page.PresetButtons[2]->text().startsWith("100: "));
    page.PresetButtons[3]->click();
    EXPECT_EQ(m.NastaveniPIR[6], 40);
    EXPECT_EQ(page.SensTrack->value(), 105);

    // Switch-on-only hides the deactivation and clears it in both regulators.
    emit page.ModeCombo->activated(1);
    EXPECT_FALSE(page.DeactGroup->isVisible());
    EXPECT_EQ(m.NastaveniRegLi[0][22], 0);
    EXPECT_EQ(m.NastaveniRegLi[1][22], 0);
    EXPECT_EQ(page.TimeLabel->text(), LngText(nullptr, "Config/PIRTimerOn").c_str());

    // TMode: one tab, reactions fixed and disabled, "?" without a state.
    ASSERT_TRUE(page.TModeBox->isVisible());
    page.TModeBox->click();
    EXPECT_EQ(page.RegControlTabSet->count(), 1);
    EXPECT_FALSE(page.ActGroup->isEnabled());
    EXPECT_EQ(page.ActCombos[0]->currentIndex(), -1);
    EXPECT_EQ(m.NastaveniRegLi[1][21], 4);
    device->ObjectOfIndex(0)->MemState = {0, 0, 0, 0, 200};
    device->ObjectOfIndex(0)->MemStateTime = 46000.5;
    form.Hooks.UpdatePirPage();
    EXPECT_EQ(ComboSelectedData(page.ActCombos[0]), 4);
    EXPECT_EQ(page.TModeBox->toolTip(), "MODE = 200 (78 %)");

    QCoreApplication::processEvents();  // the layouts take the changed captions
    SaveTestPicture(form.grab(), "luvo2_pir_page.png");
}

TEST_F(Luvo2PirPageTest, TypedSensitivityIsAppliedByTheTimerOrOnLeavingAndLimited) {
    auto device = Device();
    TLuvo2SetupForm form(nullptr, *device, false, 0);
    form.show();
    TLuvo2PirPage& page = *form.PirControls;
    TLuvo2SetupModel& m = form.model;
    EXPECT_TRUE(page.SensEdit->isHidden());
    EXPECT_EQ(page.SensTrack->minimum(), 57) << "the band alone";
    page.PirSensValueLabelDblClick();
    EXPECT_FALSE(page.SensEdit->isHidden());
    EXPECT_EQ(page.SensTrack->minimum(), 17);
    EXPECT_EQ(page.SensTrack->maximum(), 137);

    page.SensEdit->setText("45");
    emit page.SensEdit->textEdited("45");
    page.PirChangeTimerTimer();
    EXPECT_FALSE(m.ChangeObjPIR) << "the value it holds changes nothing";

    page.SensEdit->setText("300");
    emit page.SensEdit->textEdited("300");
    EXPECT_TRUE(page.PirChangeTimer->isActive());
    EXPECT_EQ(page.PirChangeTimer->interval(), 1500);
    page.PirChangeTimerTimer();  // the timer's time-out
    EXPECT_EQ(m.NastaveniPIR[6], 128);
    EXPECT_TRUE(m.ChangeObjPIR);
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "a kept value waits for OK in the field's hint";
    const std::string kept = "\"300\" is outside what this field holds (8 to 128): it keeps 128.";
    EXPECT_EQ(page.SensEdit->toolTip().toStdString(), kept);
    // OK says it once, naming the field, and stays on it; the next OK would take it.
    form.OKButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Insensitivity: " + kept);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.focusWidget(), page.SensEdit);
    TestCtx().messages->shown.clear();

    page.SensEdit->setText("x");
    emit page.SensEdit->textEdited("x");
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(page.SensEdit, &left);  // leaving the field while the timer runs
    EXPECT_FALSE(page.PirChangeTimer->isActive());
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "the field turns red; the focus stays where the user put it";
    EXPECT_EQ(m.NastaveniPIR[6], 128);

    // OK over the value that cannot be read says so, naming the field, and stays open on it,
    // writing nothing.
    const std::vector<uint8_t> stored = device->ObjectOfIndex(0)->MemConfig;
    form.OKButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Insensitivity: Neplatná hodnota") << "the field is named";
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(page.SensEdit->text(), "x");
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig, stored);
    page.SensEdit->setText("40");
    emit page.SensEdit->textEdited("40");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig[5], 40);
}

// The insensitivity edit a double click on the sensitivity value shows, as a user takes it: keys
// typed into it, the typing pause, OK. The pause stores a number and leaves the text being typed
// as it stands; OK says once, naming the field, what was not taken as typed, with the field showing
// the value the device then stores; a text that is no number keeps the dialog on it and stores
// nothing.
TEST_F(Luvo2PirPageTest, TheInsensitivityTypedKeyByKeyIsShownSaidAndStoredAlike) {
    const auto kept = [](const std::string& typed, const std::string& value) {
        return "Insensitivity: \"" + typed + "\" is outside what this field holds (8 to 128): it keeps " + value + ".";
    };
    struct Case {
        std::string keys;
        std::string more;  // typed after the pause
        std::vector<std::string> said;  // at the first OK
        std::string shown;
        uint8_t stored;
    };
    const Case cases[] = {
        {"999", "", {kept("999", "128")}, "128", 128},
        {"-5", "", {kept("-5", "8")}, "8", 8},
        {"abc", "", {"Insensitivity: Neplatná hodnota"}, "abc", 45},
        {"999", "99", {kept("99999", "128")}, "128", 128},
        {"70", "", {}, "70", 70},
    };
    for (const Case& c : cases) {
        const std::string typed = c.keys + c.more;
        TestCtx().messages->shown.clear();
        auto device = Device();
        TLuvo2SetupForm form(nullptr, *device, false, 0);
        TLuvo2PirPage& page = *form.PirControls;
        QLineEdit* edit = ShowSensEdit(form);
        EXPECT_EQ(edit->text(), "45");

        // The pause is the dialog's; it is shortened so that the test waits less for it.
        page.PirChangeTimer->setInterval(10);
        TypeInto(edit, c.keys);
        ASSERT_TRUE(page.PirChangeTimer->isActive()) << typed;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.PirChangeTimer->isActive(); }, 20000)) << typed;
        EXPECT_EQ(edit->text().toStdString(), c.keys) << typed << ": the text being typed stays";
        EXPECT_TRUE(Said().empty()) << typed << ": the pause says nothing, the keys stay where the user types";
        EXPECT_EQ(QApplication::focusWidget(), edit) << typed;
        QTest::keyClicks(edit, QString::fromStdString(c.more));  // on after the pause, the text not selected
        EXPECT_EQ(edit->text().toStdString(), typed);

        form.OKButton->click();
        EXPECT_EQ(Said(), c.said) << typed;
        EXPECT_EQ(form.isVisible(), !c.said.empty()) << typed << ": a word said keeps the dialog on the field";
        if (form.isVisible()) {
            EXPECT_EQ(QApplication::focusWidget(), edit) << typed;
            EXPECT_EQ(edit->text().toStdString(), c.shown) << typed << ": the field shows what the message says";
            form.OKButton->click();
        }
        const bool refused = c.shown != std::to_string(c.stored);
        EXPECT_EQ(form.isVisible(), refused) << typed << ": a second OK takes a kept value";
        EXPECT_EQ(Said().size(), c.said.size() * (refused ? 2 : 1)) << typed << ": a kept value is said once";
        EXPECT_EQ(edit->text().toStdString(), c.shown) << typed;
        if (refused) form.reject();
        EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig[5], c.stored) << typed;
        EXPECT_EQ(device->ObjectOfIndex(0)->MemConfigState == 16, c.stored != 45) << typed;
    }
}

// Another page over a typed insensitivity is refused as OK refuses it, the PIR page staying in
// front on the field: a text that is no number every time, a value kept at the nearest once.
TEST_F(Luvo2PirPageTest, AnotherPageOverATypedInsensitivityIsRefusedAsOkRefusesIt) {
    struct Case {
        const char* keys;
        std::string said;
        const char* shown;
        bool leavesAtSecond;
    };
    const Case cases[] = {
        {"abc", "Insensitivity: Neplatná hodnota", "abc", false},
        {"999", "Insensitivity: \"999\" is outside what this field holds (8 to 128): it keeps 128.", "128", true},
    };
    for (const Case& c : cases) {
        TestCtx().messages->shown.clear();
        auto device = Device();
        TLuvo2SetupForm form(nullptr, *device, false, 0);
        QLineEdit* edit = ShowSensEdit(form);
        TypeInto(edit, c.keys);

        form.PageControl->setCurrentWidget(form.SettingsPage);
        EXPECT_EQ(Said(), std::vector<std::string>{c.said}) << c.keys;
        EXPECT_EQ(form.PageControl->currentWidget(), form.PirPage) << c.keys;
        EXPECT_EQ(QApplication::focusWidget(), edit) << c.keys;
        EXPECT_EQ(edit->text(), c.shown) << c.keys;
        form.PageControl->setCurrentWidget(form.SettingsPage);
        EXPECT_EQ(form.PageControl->currentWidget() == form.SettingsPage, c.leavesAtSecond) << c.keys;
        EXPECT_EQ(Said().size(), c.leavesAtSecond ? 1U : 2U) << c.keys;
    }
}

TEST_F(Luvo2PirPageTest, TrimmerWithoutStateShowsAQuestionAndADisabledPirIsNoPage) {
    auto device = Device();
    device->ObjectOfIndex(0)->MemConfig[2] = 0x30;
    {
        TLuvo2SetupForm form(nullptr, *device, false, 0);
        form.show();
        TLuvo2PirPage& page = *form.PirControls;
        EXPECT_TRUE(page.TrimBox->isChecked());
        EXPECT_FALSE(page.TimeCombo->isEnabled());
        EXPECT_EQ(page.TimeCombo->currentIndex(), -1);
        EXPECT_EQ(page.TimeCombo->placeholderText(), "?");
        EXPECT_FALSE(page.LightCombo->isEnabled());
    }
    device->ObjectOfIndex(0)->MemConfig[1] = 0x00;
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.PirPage)));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
