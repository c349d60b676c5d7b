// The design-frame shutter's setup dialog offscreen: typed channel values and a button function
// written on OK, an unreadable value or one outside its field said at OK naming the field, a short configuration
// memory hiding the button page, manual commands with the state read back on the program's clock,
// the button page's labels clear of its fields whatever it shows, and the element's settings
// opening the dialog through the registry.
#include "gui/devices/actors/roll_design_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPalette>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

#include "core/devices/actors/element_roll_design.h"
#include "core/model/element_class_type.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/roll_design_button_page.h"
#include "gui/devices/actors/shutter_control_box.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/devices/actors/typing_pause.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using M = TRollDesignSetupModel;
using TRollButton = TRollControlState::TRollButton;

class RollDesignSetupFormTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    static std::unique_ptr<TTOLKElementRollDesign> Device(size_t configBytes = 40) {
        ActorDeviceSpec spec;
        spec.id = 0x340012;
        spec.classType = ectRollDesign;
        spec.channels = {{0x02, 0xA0, 0x00, 2, 20, 60, 6, 5, 15, 0x20}};
        spec.states = {{0x00, 100, 50}};
        spec.config.assign(configBytes, 0);
        return MakeActorDevice<TTOLKElementRollDesign>(spec);
    }
    // Shown with its timer stopped: the test drives every tick by hand.
    static void Show(TRollDesignSetupForm& form) {
        form.show();
        form.ObjReadTimer->stop();
    }
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Shown and active, as the user meets it: the keys go where the focus is.
    static void ShowActive(TRollDesignSetupForm& form) {
        Show(form);
        QApplication::setActiveWindow(&form);
    }
    // Keys pressed in the edit, its text selected first.
    static void TypeKeys(QLineEdit* edit, const char* keys) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }
};

TEST_F(RollDesignSetupFormTest, TypedValuesAndAButtonFunctionAreWrittenOnOk) {
    auto e = Device();
    TRollDesignSetupForm form(nullptr, *e, false);
    Show(form);
    EXPECT_EQ(form.EditOf(M::ePosScale)->text(), "1:00");
    EXPECT_FALSE(form.ControlGroup->isEnabled());
    Type(form.EditOf(M::eStepMax), "15");
    Type(form.EditOf(M::eStepOnTime), "2.01");
    Type(form.EditOf(M::ePosScale), "1:30");

    TRollDesignButtonPage& page = *form.ButtonPage;
    ASSERT_TRUE(page.isVisible());
    page.TxButtonTabControl->setCurrentIndex(1);
    EXPECT_EQ(form.EditOf(M::eStepOnTime)->text(), "2.05");  // taken on the tab change
    page.ActiveBox->click();
    page.OffBox->click();
    EXPECT_FALSE(page.ActionItems[5]->isEnabled());  // Open + Close needs both buttons
    page.ActionItems[3]->click();                    // Open
    page.ControlTab->setCurrentIndex(1);             // by position
    page.StartStepBox->click();
    Type(form.EditOf(M::eOpenPos), "40");
    Type(form.EditOf(M::eOpenIncl), "12.3");
    CheckPicture(form, "roll_design_setup.png");
    form.OKButton->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(e->Objects->MemConfig, (std::vector<uint8_t>{0x02, 0xA0, 0x00, 2, 20, 90, 41, 5, 15, 0x20}));
    const std::vector<uint8_t> second(e->MemConfig.Mem.begin() + 16, e->MemConfig.Mem.begin() + 32);
    EXPECT_EQ(second, (std::vector<uint8_t>{0, 0, 0, 0xC0, 0x05, 0, 0, 1, 0x38, 0x29, 0, 0, 80, 25, 0, 0}));
    EXPECT_EQ(e->MemConfig.State, msChange);
}

// Letters typed into a channel value, then a click into the channel name and a key: the key lands
// in the name, the letters stay red and unsaid until OK, which names the field with what the
// field's take says (the fixed text for a number) and stays on it; nothing is written meanwhile.
TEST_F(RollDesignSetupFormTest, KeysLandInTheFieldClickedAfterAnUnreadableText) {
    struct Case {
        M::TEdit edit;
        std::string said;
    };
    const std::string notTime = "\"abc\" is not a time.";
    const Case cases[] = {
        {M::ePosScale, "Travel time [s]: " + notTime},
        {M::eInclScale, "Tilt time [s]: " + notTime},
        {M::eInclHyst, "Tilt dead time [s]: " + notTime},
        {M::eStepOnTime, "Step time [s]: " + notTime},
        {M::eStepOffTime, "Step gap [s]: " + notTime},
        {M::eStepMax, "Maximum number of steps: Nelpatná hodnota"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TestCtx().messages->shown.clear();
        auto e = Device();
        TRollDesignSetupForm form(nullptr, *e, false);
        ShowActive(form);
        QLineEdit* bad = form.EditOf(c.edit);
        const QString before = bad->text();
        TypeKeys(bad, "abc");
        QTest::mouseClick(form.LabelEdit1, Qt::LeftButton);
        form.LabelEdit1->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        EXPECT_EQ(form.LabelEdit1->text(), "7") << "the key landed in the field clicked into";
        EXPECT_EQ(bad->text(), "abc");
        EXPECT_EQ(bad->palette().color(QPalette::Base), QColor(Qt::red));
        form.ObjReadTimerTimer();
        EXPECT_EQ(bad->text(), "abc");
        EXPECT_TRUE(TestCtx().messages->shown.empty()) << "nothing said before OK";
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_EQ(TestCtx().messages->shown[0].text.rfind(c.said, 0), 0u) << TestCtx().messages->shown[0].text;
        EXPECT_EQ(form.focusWidget(), bad) << "the dialog stays on the field said";
        EXPECT_EQ(e->Objects->MemConfig, Device()->Objects->MemConfig) << "nothing written while OK is refused";
        EXPECT_EQ(e->Nazev(0, false, false, false), Device()->Nazev(0, false, false, false));
        // Mended, the value goes in with the name.
        TypeKeys(bad, "7");
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(e->Nazev(0, false, false, false), "7");
        EXPECT_NE(bad->text(), before);
    }
}

// A value outside its field, typed with pauses: each pause takes the nearest, the text being
// typed stays as typed; leaving the field shows what it holds, OK says it once and the reopened
// dialog shows the same.
TEST_F(RollDesignSetupFormTest, AValueOutsideItsFieldIsKeptAndSaidOnceAtOk) {
    auto e = Device();
    TRollDesignSetupForm form(nullptr, *e, false);
    ShowActive(form);
    QLineEdit* steps = form.EditOf(M::eStepMax);
    TypeKeys(steps, "9");
    for (const char* key : {"9", "9"}) {
        PauseRunsOut(*form.ProcessTimer);
        QTest::keyClicks(steps, key);
    }
    PauseRunsOut(*form.ProcessTimer);
    EXPECT_EQ(steps->text(), "999") << "the text being typed is not replaced";
    form.ObjReadTimerTimer();
    EXPECT_EQ(steps->text(), "999");
    form.EditOf(M::eInclHyst)->setFocus();
    EXPECT_EQ(steps->text(), "255") << "left, the field shows what it holds";
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Maximum number of steps: \"999\" is outside what this field holds (0 to 255): it keeps 255.");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "said once";
    EXPECT_EQ(e->Objects->MemConfig[8], 255);
    TRollDesignSetupForm again(nullptr, *e, false);
    Show(again);
    EXPECT_EQ(again.EditOf(M::eStepMax)->text(), "255");
}

// A value of the button page that cannot be read keeps its function on the front: the tab change
// names the field; mended, the other function is shown and the typed value stays with the first.
TEST_F(RollDesignSetupFormTest, AnUnreadableButtonValueKeepsItsFunctionUntilMended) {
    auto e = Device();
    TRollDesignSetupForm form(nullptr, *e, false);
    ShowActive(form);
    TRollDesignButtonPage& page = *form.ButtonPage;
    page.ActiveBox->click();
    page.OnBox->click();
    page.ActionItems[3]->click();  // Open
    page.ControlTab->setCurrentIndex(1);
    QLineEdit* open = form.EditOf(M::eOpenPos);
    TypeKeys(open, "4x");
    page.TxButtonTabControl->setCurrentIndex(1);
    EXPECT_EQ(page.TxButtonTabControl->currentIndex(), 0);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Position: Nelpatná hodnota");
    EXPECT_EQ(form.focusWidget(), open);
    TypeKeys(open, "40");
    page.TxButtonTabControl->setCurrentIndex(1);
    EXPECT_EQ(page.TxButtonTabControl->currentIndex(), 1);
    EXPECT_EQ(open->text().toStdString(), form.Model().Texts[M::eOpenPos]);
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(e->MemConfig.Mem[12], 80) << "the first function kept the typed open position";
}

TEST_F(RollDesignSetupFormTest, TypedValueIsTakenAfterThePause) {
    auto e = Device();
    TRollDesignSetupForm form(nullptr, *e, false);
    Show(form);
    Type(form.EditOf(M::eInclHyst), "0.12");
    form.ObjReadTimerTimer();
    EXPECT_EQ(form.EditOf(M::eInclHyst)->text(), "0.12");
    PauseRunsOut(*form.ProcessTimer);
    EXPECT_EQ(form.EditOf(M::eInclHyst)->text(), "0.15");
    form.SpinOf(M::eInclHyst, true)->click();
    EXPECT_EQ(form.EditOf(M::eInclHyst)->text(), "0.2");
}

TEST_F(RollDesignSetupFormTest, ShortConfigurationMemoryHidesTheButtonPage) {
    auto e = Device(30);
    TRollDesignSetupForm form(nullptr, *e, false);
    Show(form);
    EXPECT_FALSE(form.ButtonPage->isVisible());
    form.DevicePage->ManProgBox->click();
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(e->MemConfig.Mem, std::vector<uint8_t>(30, 0));
    EXPECT_EQ(e->MemConfig.State, msRead);
}

TEST_F(RollDesignSetupFormTest, ManualCommandIsQueuedAndTheStateReadBack) {
    auto e = Device();
    TRollDesignSetupForm form(nullptr, *e, true);
    Show(form);
    TTOLKObject& o = *e->Objects;
    EXPECT_EQ(o.MemStateState, 1);  // the state is asked for on opening
    o.MemState = {0x00, 100, 50};
    o.MemStateTime = 46000.5;
    o.MemStateState = 8;
    TestCtx().clock->Advance(100);
    form.ObjReadTimerTimer();
    Type(form.ControlGroup->EditOf(M::kActPosTag), "20");
    form.ControlGroup->ButtonOf(TRollButton::GoPos)->click();
    EXPECT_EQ(o.MemCMD, (std::vector<uint8_t>{0x08, 40, 50}));
    EXPECT_EQ(o.MemStateState, 64);
    o.MemState = {0x50, 60, 50};
    o.MemStateTime = 46000.5;
    o.MemStateState = 8;
    TestCtx().clock->Advance(100);
    form.ObjReadTimerTimer();
    EXPECT_TRUE(form.ControlGroup->Up1Label->isEnabled());
    EXPECT_EQ(form.ControlGroup->EditOf(M::kActPosTag)->text(), "20.0");  // the target stays
}

// Every choice of the button page (function, buttons, action, by time or by position) leaves each
// label clear of every field: "Reverse run" once lay over the travel time.
TEST_F(RollDesignSetupFormTest, NoLabelOfTheButtonPageLiesOverAField) {
    auto e = Device();
    TRollDesignSetupForm form(nullptr, *e, false);
    Show(form);
    TRollDesignButtonPage& page = *form.ButtonPage;
    const auto layOut = [&form] {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        form.layout()->activate();
        for (QWidget* w : form.findChildren<QWidget*>())
            if (w->layout()) w->layout()->activate();
    };
    int checked = 0;
    for (int function = 0; function < 2; ++function) {
        page.TxButtonTabControl->setCurrentIndex(function);
        ASSERT_EQ(page.TxButtonTabControl->currentIndex(), function);
        if (!page.ActiveBox->isChecked()) page.ActiveBox->click();
        for (const auto& [on, off] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
            if (page.OnBox->isChecked() != on) page.OnBox->click();
            if (page.OffBox->isChecked() != off) page.OffBox->click();
            for (QRadioButton* item : page.ActionItems) {
                if (!item->isEnabled()) continue;
                item->click();
                for (int control = 0; control < 2; ++control) {
                    page.ControlTab->setCurrentIndex(control);
                    layOut();
                    SCOPED_TRACE("function " + std::to_string(function + 1) + ", ON " + std::to_string(on) + ", OFF " +
                                 std::to_string(off) + ", " + item->text().toStdString() +
                                 (control == 0 ? ", by time" : ", by position"));
                    EXPECT_EQ(LabelsOverFields(page), std::vector<std::string>{});
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
    page.ControlTab->setCurrentIndex(0);
    layOut();
    CheckPicture(form, "roll_design_buttons_by_time.png");
}

TEST_F(RollDesignSetupFormTest, TheElementsSettingsOpenThisDialog) {
    RegisterRollDesignSetupForm(Ctx().settingsDialogs);
    auto e = Device();
    WhenTheDialogOpens<TRollDesignSetupForm>([](TRollDesignSetupForm& form) {
        form.ObjReadTimer->stop();
        Type(form.LabelEdit1, "Kitchen");
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(e->Nazev(0, false, false, false), "Kitchen");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
