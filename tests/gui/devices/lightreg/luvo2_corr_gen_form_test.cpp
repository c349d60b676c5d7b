// The correction-table generator dialog offscreen: what it shows at opening, the value area per
// generator, the measurement mode (value = reference - measured, a missing light marked red with
// OK disabled), what it returns, and how each typed value is taken or said at OK.
#include "gui/devices/lightreg/luvo2_corr_gen_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

#include "core/devices/lightreg/luvo2_corr_table.h"
#include "gui/common/typed_fields.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/devices/actors/typing_pause.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class Luvo2CorrGenFormTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    static bool Red(const QLineEdit* edit) { return edit->palette().color(QPalette::Base) == QColor(Qt::red); }

    // Types the text over what the field holds, key by key, and waits out the typing pause.
    static void TypeAndPause(TLuvo2CorrGenForm& form, QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        auto* fields = form.findChild<TTypedFields*>();
        ASSERT_NE(fields, nullptr);
        ASSERT_NE(fields->PauseTimer(), nullptr);
        PauseRunsOut(*fields->PauseTimer());
    }

    // The texts of the messages shown since the last look.
    static std::vector<std::string> Said() {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        TestCtx().messages->shown.clear();
        return texts;
    }
};

TEST_F(Luvo2CorrGenFormTest, OpensOnTheExponential55WithTheOfferedValue) {
    TLuvo2CorrGenForm form;
    form.InitValue100 = "250.5";
    form.ActMeasure = "120";
    form.show();
    EXPECT_EQ(form.windowTitle(), "Generate the correction table");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.GenType, cgtExponential55);
    EXPECT_TRUE(form.GenTypeItems[2]->isChecked());
    EXPECT_EQ(form.GenTypeItems[2]->text(), "Exponential from level 55");
    EXPECT_EQ(form.ValueEdit->text(), "250.5");
    EXPECT_EQ(form.NewValue, "250.5");
    EXPECT_EQ(form.MeasEdit->text(), "120");
    EXPECT_EQ(form.ValueLabel->text(), "Correction at 100 % [lx]");
    EXPECT_TRUE(form.ValueEdit->isVisible());
    EXPECT_TRUE(form.CalcButton->isVisible());
    EXPECT_FALSE(form.RefEdit->isVisible());
    EXPECT_FALSE(form.MeasEdit->isVisible());
    EXPECT_TRUE(form.OKButton->isEnabled());
    CheckPicture(form, "luvo2_corr_gen_form.png");

    // The value area shows only for the generators that need a value.
    for (int type = 1; type <= 5; ++type) {
        form.GenTypeItems[type - 1]->click();
        EXPECT_EQ(form.GenType, type);
        EXPECT_EQ(form.ValuePanel->isVisible(), type != cgtDefault) << type;
    }
    // A typed value is returned as typed; the default table needs none.
    form.GenTypeItems[0]->click();
    form.ValueEdit->clear();
    TypeAndPause(form, form.ValueEdit, "-50 lx");
    EXPECT_EQ(form.NewValue, "-50 lx");
    EXPECT_EQ(form.rDeltaValue, TLuvo2CorrGenForm::kNoValue) << "no number";
    EXPECT_TRUE(Red(form.ValueEdit));
    Said();
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible()) << "OK says the text that is no number";
    EXPECT_EQ(Said().size(), 1u);
    form.GenTypeItems[3]->click();
    EXPECT_TRUE(form.OKButton->isEnabled());
    form.GenTypeItems[0]->click();
    TypeAndPause(form, form.ValueEdit, "-50");
    EXPECT_TRUE(form.OKButton->isEnabled());
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.GenType, cgtLinear);
    EXPECT_EQ(form.NewValue, "-50");
}

TEST_F(Luvo2CorrGenFormTest, MeasurementModeComputesReferenceLessMeasured) {
    TLuvo2CorrGenForm form;
    form.InitValue100 = "";
    form.ActMeasure = "150.25";
    form.show();
    EXPECT_EQ(form.ValueEdit->text(), "0") << "an empty offer shows 0";
    form.CalcButton->click();
    EXPECT_TRUE(form.MeasureMode());
    EXPECT_FALSE(form.CalcButton->isVisible());
    EXPECT_TRUE(form.RefEdit->isVisible());
    EXPECT_TRUE(form.MeasEdit->isVisible());
    EXPECT_TRUE(form.WarningMark->isVisible());
    EXPECT_FALSE(form.WarningMark->isEnabled());
    EXPECT_TRUE(form.ValueEdit->isReadOnly());
    EXPECT_TRUE(form.ValueEdit->text().isEmpty());
    EXPECT_FALSE(form.OKButton->isEnabled()) << "no reference yet";
    EXPECT_TRUE(Red(form.RefEdit));
    EXPECT_FALSE(Red(form.MeasEdit));
    CheckPicture(form, "luvo2_corr_gen_form_measure.png");

    TypeAndPause(form, form.RefEdit, "400");
    EXPECT_FALSE(Red(form.RefEdit));
    EXPECT_DOUBLE_EQ(form.rDeltaValue, 249.75);
    EXPECT_EQ(form.ValueEdit->text(), "249.80") << "four significant digits";
    EXPECT_EQ(form.NewValue, "249.80");
    EXPECT_TRUE(form.OKButton->isEnabled());

    // A measured text that is no number: red, no value, OK disabled.
    TypeAndPause(form, form.MeasEdit, "15x");
    EXPECT_TRUE(Red(form.MeasEdit));
    EXPECT_EQ(form.rMeasValue, TLuvo2CorrGenForm::kNoValue);
    EXPECT_EQ(form.rDeltaValue, TLuvo2CorrGenForm::kNoValue);
    EXPECT_TRUE(form.ValueEdit->text().isEmpty());
    TypeAndPause(form, form.MeasEdit, "500");
    EXPECT_FALSE(Red(form.MeasEdit));
    EXPECT_EQ(form.NewValue, "-100.000");
    EXPECT_TRUE(form.OKButton->isEnabled());
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// Each typed field at OK: a number is taken as typed; one beyond what the table holds is kept as the
// nearest, shown and said once naming the field; a text that is no number keeps the dialog on its
// field, said each time. In measurement mode the correction follows the lights taken (a light that
// is no number leaves OK disabled: see below).
TEST_F(Luvo2CorrGenFormTest, OkTakesEachTypedValueOrSaysItNamingTheField) {
    struct Case {
        bool measure;
        const char* field;  // "value", "ref" or "meas"
        const char* text;
        const char* said;   // the start of the first OK's message, "" for none
        const char* shown;  // what the field shows after the first OK
        bool okAgain;       // a second OK closes
        const char* newValue;
    };
    const Case cases[] = {
        {false, "value", "250.5", "", "250.5", true, "250.5"},
        {false, "value", "abc", "Correction at 100 % [lx]: \"abc\" is not a number", "abc", false, ""},
        {false, "value", "99999999", "Correction at 100 % [lx]: \"99999999\" is outside what this field holds (-16380 to 16380): it keeps 16380.", "16380", true, "16380"},
        {false, "value", "-99999999999", "Correction at 100 % [lx]: \"-99999999999\" is outside", "-16380", true, "-16380"},
        {true, "ref", "400", "", "400", true, "250.00"},
        {true, "ref", "99999", "Reference light [lx]: \"99999\" is outside what this field holds (0 to 16380): it keeps 16380.", "16380", true, "16230"},
        {true, "meas", "-5", "Measured light [lx]: \"-5\" is outside what this field holds (0 to 16380): it keeps 0.", "0", true, "400.00"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.field) + " " + c.text;
        TLuvo2CorrGenForm form;
        form.InitValue100 = "10";
        form.ActMeasure = "150";
        form.show();
        QApplication::setActiveWindow(&form);
        if (c.measure) {
            form.CalcButton->click();
            if (std::string(c.field) == "meas") TypeAndPause(form, form.RefEdit, "400");
        }
        QLineEdit* edit = std::string(c.field) == "value" ? form.ValueEdit
                          : std::string(c.field) == "ref" ? form.RefEdit
                                                           : form.MeasEdit;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, c.text);
        EXPECT_EQ(edit->text(), c.text) << what << ": the text typed stays as typed";
        Said();
        ASSERT_TRUE(form.OKButton->isEnabled()) << what << ": OK may say what waits";
        form.OKButton->click();
        const std::vector<std::string> said = Said();
        if (*c.said == 0) {
            EXPECT_TRUE(said.empty()) << what;
            EXPECT_EQ(form.result(), QDialog::Accepted) << what;
        } else {
            ASSERT_EQ(said.size(), 1u) << what;
            EXPECT_EQ(said[0].rfind(c.said, 0), 0u) << said[0];
            EXPECT_TRUE(form.isVisible()) << what;
            EXPECT_EQ(edit->text(), c.shown) << what;
            form.OKButton->click();
            EXPECT_EQ(Said().size(), c.okAgain ? 0u : 1u) << what << ": a kept value is said once";
            EXPECT_EQ(form.isVisible(), !c.okAgain) << what;
        }
        if (c.okAgain) {
            EXPECT_EQ(form.NewValue, c.newValue) << what;
        }
    }
}

// Measuring, OK is offered exactly when the correction can be worked out, at every key typed: a
// light that is no number, or none, turns its field red and OK off, nothing is said; a light
// beyond what the table holds is kept and works it out.
TEST_F(Luvo2CorrGenFormTest, MeasuringOkIsOfferedExactlyWhenTheCorrectionCanBeWorkedOut) {
    struct Case {
        const char* ref;
        const char* meas;
        bool ok;
        bool refRed, measRed;
        const char* value;  // the correction the value field shows
    };
    const Case cases[] = {
        {"x", "150", false, true, false, ""},
        {"400", "150", true, false, false, "250.00"},
        {"400", "15x", false, false, true, ""},
        {"", "150", false, true, false, ""},
        {"4x00", "150", false, true, false, ""},
        {"99999", "150", true, false, false, "16230"},
    };
    TLuvo2CorrGenForm form;
    form.InitValue100 = "10";
    form.ActMeasure = "150";
    form.show();
    QApplication::setActiveWindow(&form);
    form.CalcButton->click();
    for (const Case& c : cases) {
        const std::string what = std::string(c.ref) + " / " + c.meas;
        for (auto [edit, text] : {std::pair{form.MeasEdit, c.meas}, std::pair{form.RefEdit, c.ref}}) {
            edit->setFocus();
            edit->selectAll();
            if (*text) QTest::keyClicks(edit, text);
            else QTest::keyClick(edit, Qt::Key_Delete);
        }
        // No pause waited for: each key was taken.
        EXPECT_EQ(form.OKButton->isEnabled(), c.ok) << what;
        EXPECT_EQ(Red(form.RefEdit), c.refRed) << what;
        EXPECT_EQ(Red(form.MeasEdit), c.measRed) << what;
        EXPECT_EQ(form.ValueEdit->text().toStdString(), c.value) << what;
        EXPECT_EQ(TLuvo2CorrGenValues::Valid(form.rDeltaValue), c.ok) << what;
        EXPECT_TRUE(Said().empty()) << what << ": the red field says it, no message";
    }
    // With a reference that works the correction out, OK returns it.
    form.RefEdit->selectAll();
    QTest::keyClicks(form.RefEdit, "400");
    ASSERT_TRUE(form.OKButton->isEnabled());
    form.OKButton->click();
    EXPECT_TRUE(Said().empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.NewValue, "250.00");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
