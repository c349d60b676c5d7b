// The PIR, light and regulator pages of the first-generation sensor's setup dialog offscreen: a user
// edits all three and presses OK; a light threshold that is no number; the state display's refresh
// of the trimmer values; what the firmware versions show.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "gui/devices/lightreg/luvo_light_page.h"
#include "gui/devices/lightreg/luvo_pir_page.h"
#include "gui/devices/lightreg/luvo_regli_page.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/luvo_spin_edit.h"
#include "gui/devices/lightreg/luvo_tx_group.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

class LuvoPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
        // Sensor firmware 70, radio firmware 0x0205: every control of these pages is offered.
        device->MemConfig.Mem[30] = 70;
        TTOLKObject* pir = device->ObjectOfIndex(0);
        pir->MemConfig = {67, 0x90, 0x20, 12, 100, 40, 0x84, 0x52};
        pir->MemState = {0x08, 0x08, 21, 169, 200, 0};
        pir->MemStateTime = 46000.5;
        TTOLKObject* regli = device->ObjectOfIndex(2);
        regli->MemConfig = {19, 0x94, 0x03, 120, 120, 160, 50, 0x80 | 20, 40, 75, 65, 0x80 | 5, 0x21, 0x05};
    }
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        TestCtx().messages->shown.clear();
        return texts;
    }
    // The messages shown since, each without the name of its field ("Field: "), which every
    // refused typed value is said with.
    static std::vector<std::string> ShownWithoutField() {
        std::vector<std::string> texts = Shown();
        for (std::string& text : texts) {
            const size_t colon = text.find(": ");
            EXPECT_NE(colon, std::string::npos) << "the message names its field: " << text;
            if (colon != std::string::npos) text.erase(0, colon + 2);
        }
        return texts;
    }
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        emit edit->editingFinished();  // leaving the edit applies at once (Return would press OK)
    }
    static void Choose(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    const Bytes& Cfg(int index) const { return device->ObjectOfIndex(index)->MemConfig; }

    std::unique_ptr<TTOLKElementLuvo> device = MakeLuvoDevice();
};

TEST_F(LuvoPagesTest, AUserEditsTheThreePagesAndOkWritesThem) {
    TLuvoSetupForm form(nullptr, *device, false);
    form.show();
    TLuvoPirPage& pir = *form.PirSheet;
    TLuvoLightPage& light = *form.LightSheet;
    TLuvoRegliPage& regli = *form.RegliSheet;
    form.PageControl->setCurrentWidget(form.PirPage);
    EXPECT_EQ(pir.LightEdit->Edit->text(), "20");
    EXPECT_EQ(pir.TimeEdit->Edit->text(), "15.0");
    EXPECT_EQ(pir.TimeLabel->text(), "PIR time");
    EXPECT_TRUE(pir.PonBox->isVisible());
    EXPECT_TRUE(pir.TModeBox->isVisible());
    EXPECT_EQ(regli.InitLevelEdit->Edit->text(), "80.0");
    CheckPicture(form, "luvo_pir_page.png");

    Type(pir.LightEdit->Edit, "400");
    Type(pir.TimeEdit->Edit, "1:00");
    pir.SensEdit->setFocus();
    pir.SensEdit->selectAll();
    QTest::keyClicks(pir.SensEdit, "200");
    EXPECT_TRUE(pir.PirChangeTimer->isActive()) << "typing waits for the pause";
    QTRY_COMPARE_WITH_TIMEOUT(form.model.NastaveniPIR[6], 128, 20000);  // the insensitivity stays within 8..128
    EXPECT_EQ(pir.SensEdit->text(), "200") << "what was typed stays until the box takes it";
    EXPECT_EQ(pir.TimeEdit->Edit->text(), "1:00");
    Choose(pir.ModeCombo, 1);  // switch on only: the off action goes
    EXPECT_FALSE(pir.OffGroup->isVisible());
    EXPECT_EQ(pir.TimeLabel->text(), "Time of the switch-on");
    pir.PonBox->click();
    Choose(pir.OnCombos[0], 3);  // low
    Type(regli.InitLevelEdit->Edit, "50.5");
    regli.NormalTimeEdit->Up->click();

    form.PageControl->setCurrentWidget(form.LightPage);
    EXPECT_EQ(Shown(), std::vector<std::string>{
                           "Insensitivity: \"200\" is outside what this field holds (8 to 128): it keeps 128."})
        << "the kept insensitivity is said before another page shows";
    EXPECT_EQ(form.PageControl->currentWidget(), form.PirPage);
    form.PageControl->setCurrentWidget(form.LightPage);
    ASSERT_EQ(form.PageControl->currentWidget(), form.LightPage) << "said once";
    light.TxGroup->TxBox->click();
    EXPECT_TRUE(light.TxGroup->RepeatBox->isChecked()) << "Tx checks Repeat too";

    form.PageControl->setCurrentWidget(form.RegliPage);
    EXPECT_EQ(regli.PwrCombo->currentIndex(), 3);
    EXPECT_TRUE(regli.PeriodCombo->isVisible());
    EXPECT_EQ(regli.RampLabels[1]->text(), "Manual control");
    EXPECT_FALSE(regli.PeriodCombo->isHidden());
    EXPECT_TRUE(regli.ParamGroup->isVisible());
    CheckPicture(form, "luvo_regli_page.png");
    regli.Low.Edit->Up->click();  // low = normal: both go up
    EXPECT_EQ(regli.Normal.Edit->Edit->text(), regli.Low.Edit->Edit->text());
    Choose(regli.PwrCombo, 4);    // restore
    regli.OffsetBar->setValue(150);
    EXPECT_EQ(regli.OffsetValue->text(), "+25.0 %");
    Choose(regli.AutoCombo, 2);   // automatic off
    regli.MinBar->setValue(0);
    EXPECT_FALSE(regli.Off.Edit->isVisible());
    EXPECT_FALSE(regli.OffTimeEdit->isVisible());

    ASSERT_TRUE(form.isVisible());
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Cfg(0), (Bytes{67, 0x90, 0x40, 21, 169, 128, 0x83, 0x00}));
    EXPECT_EQ(Cfg(1), (Bytes{83, 0x94, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Cfg(2), (Bytes{19, 0x94 | 0x20, 0x00, 121, 121, 101, 50, 0x80 | 20, 0, 0x80 | 75, 66, 0x80 | 5, 0x21, 50}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(device->ObjectOfIndex(i)->MemConfigState, msChange) << i;
}

// Every digit typed into the insensitivity box stays; a number beyond 8..128 is kept at the
// nearest and said at the first OK, the dialog staying on the box; a value within is taken.
TEST_F(LuvoPagesTest, AnInsensitivityBeyondItsBoxIsKeptAtTheNearestAndSaid) {
    struct Case {
        const char* keys;
        uint8_t stored;
        const char* said;  // at the first OK, empty when it closes
    };
    const Case cases[] = {
        {"150", 128, "Insensitivity: \"150\" is outside what this field holds (8 to 128): it keeps 128."},
        {"99999999", 128, "Insensitivity: \"99999999\" is outside what this field holds (8 to 128): it keeps 128."},
        {"-5", 8, "Insensitivity: \"-5\" is outside what this field holds (8 to 128): it keeps 8."},
        {"100", 100, ""},
    };
    for (const Case& c : cases) {
        device->ObjectOfIndex(0)->MemConfig = {67, 0x90, 0x20, 12, 100, 40, 0x84, 0x52};
        TLuvoSetupForm form(nullptr, *device, false);
        form.show();
        form.PageControl->setCurrentWidget(form.PirPage);
        QSpinBox* sens = form.PirSheet->SensEdit;
        sens->setFocus();
        sens->selectAll();
        QTest::keyClicks(sens, c.keys);
        EXPECT_EQ(sens->text(), c.keys) << "no key is dropped";
        form.OKButton->click();
        if (*c.said) {
            EXPECT_EQ(Shown(), std::vector<std::string>{c.said});
            ASSERT_TRUE(form.isVisible()) << c.keys;
            EXPECT_EQ(form.focusWidget(), sens) << c.keys;
            EXPECT_EQ(sens->value(), c.stored) << c.keys;
            form.OKButton->click();
        }
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.keys;
        EXPECT_EQ(Shown(), std::vector<std::string>{}) << c.keys << ": said once";
        EXPECT_EQ(Cfg(0)[5], c.stored) << c.keys;
    }
}

// A light that is no number stays red in its edit, its byte unchanged, without a word until OK;
// a time typed beside it and a box clicked meanwhile are taken as the user put them.
TEST_F(LuvoPagesTest, ALightThatIsNoNumberIsSaidAtOkAndChangesNothing) {
    TLuvoSetupForm form(nullptr, *device, false);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TLuvoPirPage& pir = *form.PirSheet;
    form.PageControl->setCurrentWidget(form.PirPage);
    pir.LightEdit->Edit->setFocus();
    pir.LightEdit->Edit->selectAll();
    QTest::keyClicks(pir.LightEdit->Edit, "abc");
    pir.TimeEdit->Edit->setFocus();
    pir.TimeEdit->Edit->selectAll();
    QTest::keyClicks(pir.TimeEdit->Edit, "2:00");
    form.Fields.TakeAll();  // the pause in typing
    EXPECT_TRUE(Shown().empty()) << "no word while typing";
    EXPECT_EQ(form.model.NastaveniPIR[5], 100) << "the light keeps its byte";
    EXPECT_EQ(form.model.NastaveniPIR[4], 33) << "two minutes";
    EXPECT_EQ(pir.LightEdit->Edit->text(), "abc");
    EXPECT_EQ(pir.TimeEdit->Edit->text(), "2:00");
    EXPECT_TRUE(pir.TimeEdit->Edit->hasFocus()) << "the focus stays where the user put it";

    pir.TModeBox->click();
    EXPECT_TRUE(pir.TModeBox->isChecked());
    EXPECT_EQ(pir.LightEdit->Edit->text(), "abc") << "showing the page keeps the text to mend";

    form.OKButton->click();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Light threshold: Neplatná hodnota"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Cfg(0), (Bytes{67, 0x90, 0x20, 12, 100, 40, 0x84, 0x52})) << "nothing written";
}

// OK while a typed PIR value cannot be read: the dialog stays open on the PIR page with the value
// selected in its edit and the message, and writes nothing, not even the other changes; again so
// when the value had already been refused and the state display refreshed since. Mended, OK writes
// everything.
TEST_F(LuvoPagesTest, OkWithAnUnreadablePirValueStaysOpenAndWritesNothing) {
    struct Case {
        const char* name;
        bool light;
        const char* mended;
        size_t byte;
        uint8_t value;
    };
    const Case cases[] = {
        {"light", true, "400", 4, 169},
        {"time", false, "1:00", 3, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device = MakeLuvoDevice();
        SetUp();
        const Bytes base = device->MemBase.Mem;
        const Bytes names = device->MemOBJName.Mem;
        const Bytes pirCfg = Cfg(0);
        TLuvoSetupForm form(nullptr, *device, false);
        form.show();
        form.activateWindow();
        TLuvoPirPage& pir = *form.PirSheet;
        QLineEdit* edit = c.light ? pir.LightEdit->Edit : pir.TimeEdit->Edit;
        form.PageControl->setCurrentWidget(form.PirPage);
        edit->selectAll();
        QTest::keyClicks(edit, "abc");
        form.LabelEdit->selectAll();
        QTest::keyClicks(form.LabelEdit, "Corridor");
        form.ManProgBox->click();
        form.PageControl->setCurrentWidget(form.RegliPage);
        // Leaving the page over the unreadable text is refused with the same word.
        EXPECT_EQ(ShownWithoutField(), std::vector<std::string>{"Neplatná hodnota"});

        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            form.OKButton->click();
            EXPECT_EQ(ShownWithoutField(), std::vector<std::string>{"Neplatná hodnota"});
            EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
            EXPECT_NE(form.result(), QDialog::Accepted);
            EXPECT_EQ(form.PageControl->currentWidget(), form.PirPage);
            EXPECT_EQ(edit->text(), "abc");
            EXPECT_EQ(edit->selectedText(), "abc");
            EXPECT_EQ(device->MemBase.Mem, base);
            EXPECT_EQ(device->MemOBJName.Mem, names);
            EXPECT_EQ(Cfg(0), pirCfg);
            form.Hooks.PirPageFromState();  // the state display keeps off the refused text
            EXPECT_EQ(edit->text(), "abc");
        }

        edit->selectAll();
        QTest::keyClicks(edit, c.mended);
        form.OKButton->click();
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(Cfg(0)[c.byte], c.value);
        EXPECT_EQ(device->Nazev(-1, false, false, false), "Corridor");
        EXPECT_NE(device->MemBase.Mem, base);
    }
}

// A regulator time that cannot be read is not put back silently: it stays in its edit, selected,
// the byte keeps its value, and OK says so and waits; the time typed with its unit is read.
TEST_F(LuvoPagesTest, AnUnreadableRegulatorTimeStaysAndOkWaits) {
    TLuvoSetupForm form(nullptr, *device, false);
    form.show();
    form.activateWindow();
    TLuvoRegliPage& regli = *form.RegliSheet;
    QLineEdit* edit = regli.NormalTimeEdit->Edit;
    const Bytes before = Cfg(2);
    edit->selectAll();
    QTest::keyClicks(edit, "later");
    form.Fields.TakeAll();  // the pause in typing
    EXPECT_EQ(edit->text(), "later");
    EXPECT_EQ(Cfg(2), before);
    EXPECT_TRUE(Shown().empty()) << "no message while typing";
    form.OKButton->click();
    EXPECT_EQ(ShownWithoutField(), std::vector<std::string>{"Neplatná hodnota"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Cfg(2), before);
    EXPECT_EQ(edit->text(), "later");
    edit->selectAll();
    QTest::keyClicks(edit, "60 s");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Cfg(2)[10] & 0x7F, 21) << "one minute";
}

TEST_F(LuvoPagesTest, TheStateDisplayShowsTheTrimmersOnlyWhileNobodyTypes) {
    TTOLKObject* pirObject = device->ObjectOfIndex(0);
    pirObject->MemConfig[2] = 0x10 | 0x80 | 0x20;  // TRIM and TC
    pirObject->MemState.clear();
    TLuvoSetupForm form(nullptr, *device, false);
    form.show();
    TLuvoPirPage& pir = *form.PirSheet;
    EXPECT_EQ(pir.TimeEdit->Edit->text(), "?");
    EXPECT_EQ(pir.LightEdit->Edit->text(), "?");
    EXPECT_FALSE(pir.LightEdit->isEnabled());
    EXPECT_EQ(pir.SensEdit->value(), 8);
    EXPECT_FALSE(pir.SensEdit->isEnabled());

    pirObject->MemState = {0x08, 0x08, 21, 169, 90, 0};
    pirObject->MemStateTime = 46000.5;
    form.RegliSheet->InitLevelEdit->Edit->setFocus();
    QTest::keyClicks(form.RegliSheet->InitLevelEdit->Edit, "5");  // somebody types
    ASSERT_TRUE(form.Hooks.PirPageFromState);
    form.Hooks.PirPageFromState();
    EXPECT_EQ(pir.TimeEdit->Edit->text(), "?");
    form.Fields.TakeAll();
    form.Hooks.PirPageFromState();
    EXPECT_EQ(pir.TimeEdit->Edit->text(), "1:00");
    EXPECT_EQ(pir.LightEdit->Edit->text(), "400");
    EXPECT_EQ(pir.SensEdit->value(), 45);
    EXPECT_EQ(pir.TModeBox->toolTip(), "MODE = 90 (35 %)");
}

TEST_F(LuvoPagesTest, OlderFirmwareAndTheFamilyWithoutModeTrimmer) {
    device = MakeLuvoDevice(0x970101);
    device->MemConfig.Mem[30] = 58;
    TLuvoSetupForm form(nullptr, *device, false);
    form.show();
    form.PageControl->setCurrentWidget(form.PirPage);
    TLuvoPirPage& pir = *form.PirSheet;
    EXPECT_FALSE(pir.PonBox->isVisible());
    EXPECT_FALSE(pir.TModeBox->isVisible());
    EXPECT_FALSE(pir.TcBox->isVisible());
    form.PageControl->setCurrentWidget(form.RegliPage);
    TLuvoRegliPage& regli = *form.RegliSheet;
    EXPECT_FALSE(regli.PwrGroup->isEnabled());
    EXPECT_EQ(regli.PwrCombo->currentIndex(), 0);
    EXPECT_EQ(regli.AutoCombo->count(), 2) << "no automatic off";
    EXPECT_EQ(regli.RampLabels[1]->text(), "Decay");
    EXPECT_EQ(regli.HysteresisUnit->text(), "lx");
}

// A value typed beyond its field, the field left by a click elsewhere: the field shows the value
// it keeps, OK says that same value once, and the device stores it (the dialog opened again shows
// it).
TEST_F(LuvoPagesTest, AValueBeyondItsFieldIsShownSaidAndStoredAlike) {
    struct Case {
        const char* name;
        TLuvoSpinEdit* TLuvoRegliPage::*edit;
        const char* typed;
        const char* said;  // empty: only that it names the value the field shows
    };
    const Case cases[] = {
        {"preload", &TLuvoRegliPage::PreloadEdit, "-5",
         "Low time preload: \"-5\" is outside what this field holds (0 to 1:45:00): it keeps 0."},
        {"start level", &TLuvoRegliPage::InitLevelEdit, "-5", ""},
        {"low time", &TLuvoRegliPage::LowTimeEdit, "99999999", ""},
        {"switch-off time", &TLuvoRegliPage::OffTimeEdit, "-5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device = MakeLuvoDevice();
        SetUp();
        QString shown;
        {
            TLuvoSetupForm form(nullptr, *device, false);
            form.show();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            TLuvoRegliPage& regli = *form.RegliSheet;
            QLineEdit* edit = (regli.*c.edit)->Edit;
            form.PageControl->setCurrentWidget(edit->isVisibleTo(form.RegliPage) ? form.RegliPage : form.PirPage);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
            form.LabelEdit->setFocus();  // a click elsewhere
            shown = edit->text();
            EXPECT_NE(shown, c.typed);
            form.OKButton->click();
            const std::vector<std::string> said = Shown();
            ASSERT_EQ(said.size(), 1u);
            if (*c.said) {
                EXPECT_EQ(said[0], c.said);
            }
            EXPECT_TRUE(said[0].ends_with(": it keeps " + shown.toStdString() + "."))
                << said[0] << " / shown " << shown.toStdString();
            EXPECT_EQ(edit->text(), shown);
            ASSERT_TRUE(form.isVisible());
            form.OKButton->click();
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(Shown().empty()) << "said once";
        }
        TLuvoSetupForm again(nullptr, *device, false);
        EXPECT_EQ((again.RegliSheet->*c.edit)->Edit->text(), shown) << "the device stores what was said";
    }
}

// The pause in typing takes the insensitivity, but the text being typed stays: the keys typed
// after the pause go on the number typed, and OK says that number once.
TEST_F(LuvoPagesTest, TheInsensitivityBeingTypedKeepsItsTextThroughThePause) {
    TLuvoSetupForm form(nullptr, *device, false);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.PageControl->setCurrentWidget(form.PirPage);
    QSpinBox* sens = form.PirSheet->SensEdit;
    sens->setFocus();
    sens->selectAll();
    QTest::keyClicks(sens, "999");
    QTRY_COMPARE_WITH_TIMEOUT(form.model.NastaveniPIR[6], 128, 20000);
    EXPECT_EQ(sens->text(), "999") << "the pause keeps the text being typed";
    QTest::keyClicks(sens, "99999");
    EXPECT_EQ(sens->text(), "99999999");
    form.OKButton->click();
    EXPECT_EQ(Shown(), std::vector<std::string>{
                           "Insensitivity: \"99999999\" is outside what this field holds (8 to 128): it keeps 128."});
    EXPECT_EQ(sens->text(), "128");
    ASSERT_TRUE(form.isVisible());
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(Shown().empty()) << "said once";
    EXPECT_EQ(Cfg(0)[5], 128);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
