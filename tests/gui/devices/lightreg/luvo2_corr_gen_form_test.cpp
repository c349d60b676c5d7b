// The correction-table generator dialog offscreen: what it shows at opening, the value area per
// generator, the measurement mode (value = reference - measured, a non-number marked red with OK
// disabled) and what it returns.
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

#include "core/devices/lightreg/luvo2_corr_table.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

class Luvo2CorrGenFormTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    static bool Red(const QLineEdit* edit) { return edit->palette().color(QPalette::Base) == QColor(Qt::red); }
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
    QTest::keyClicks(form.ValueEdit, "-50 lx");
    EXPECT_EQ(form.NewValue, "-50 lx");
    EXPECT_FALSE(form.OKButton->isEnabled()) << "no number";
    form.GenTypeItems[3]->click();
    EXPECT_TRUE(form.OKButton->isEnabled());
    form.GenTypeItems[0]->click();
    form.ValueEdit->setText("-50");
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

    QTest::keyClicks(form.RefEdit, "400");
    EXPECT_FALSE(Red(form.RefEdit));
    EXPECT_DOUBLE_EQ(form.rDeltaValue, 249.75);
    EXPECT_EQ(form.ValueEdit->text(), "249.80") << "four significant digits";
    EXPECT_EQ(form.NewValue, "249.80");
    EXPECT_TRUE(form.OKButton->isEnabled());

    // A measured text that is no number: red, no value, OK disabled.
    form.MeasEdit->setText("15x");
    EXPECT_TRUE(Red(form.MeasEdit));
    EXPECT_EQ(form.rMeasValue, TLuvo2CorrGenForm::kNoValue);
    EXPECT_EQ(form.rDeltaValue, TLuvo2CorrGenForm::kNoValue);
    EXPECT_TRUE(form.ValueEdit->text().isEmpty());
    EXPECT_FALSE(form.OKButton->isEnabled());
    form.MeasEdit->setText("500");
    EXPECT_FALSE(Red(form.MeasEdit));
    EXPECT_EQ(form.NewValue, "-100.000");
    EXPECT_TRUE(form.OKButton->isEnabled());
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
