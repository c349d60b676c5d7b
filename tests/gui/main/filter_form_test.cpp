#include "gui/main/filter_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "core/model/language.h"
#include "core/model/view_filter.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The "Refresh Filter" box keeps its fixed caption and says in its hint what it does.
TEST(FilterForm, RefreshFilterBoxSaysWhatItHides) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    TTOLKFilter filter;
    TFilterForm form(nullptr, filter);
    EXPECT_EQ(form.RefreshFilterBox->text(), "Refresh Filter");
    const QString hint = form.RefreshFilterBox->toolTip();
    EXPECT_EQ(hint.toStdString(), LngText(nullptr, "LogTab/RefreshFilterHint"));
    EXPECT_FALSE(hint.isEmpty());
}

TEST(FilterForm, ShowsTheFilterAndWritesItOnlyOnAcceptedOk) {
    TTOLKFilter filter;
    filter.DevID = {0x400000};
    filter.DevIDMask = {0xFF0000};
    filter.DevID_Enabled = true;
    filter.CFGI = 0x1F;
    TFilterForm form(nullptr, filter);
    if (qEnvironmentVariableIsSet("VORNA_GRAB")) SaveTestPicture(form.grab(), "filter_form.png");
    EXPECT_EQ(form.IDEdit->text(), "400000");
    EXPECT_EQ(form.CFGIHexLabel->text(), "0x1F");
    form.CFGIEdit->setValue(171);
    EXPECT_EQ(form.CFGIHexLabel->text(), "0xAB");
    EXPECT_EQ(filter.CFGI, 0x1F) << "nothing before OK";

    // A mask that does not read leaves its ID without one: refused, the dialog stays.
    form.IDEdit->setText("400000;510000");
    form.IDMaskEdit->setText("FF0000;FX0000");
    const size_t before = TestCtx().messages->shown.size();
    form.OKButtonClick();
    ASSERT_EQ(TestCtx().messages->shown.size(), before + 2);
    EXPECT_EQ(TestCtx().messages->shown[before].text, "Neplatna maska ID : FX0000");
    EXPECT_EQ(TestCtx().messages->shown.back().text, "Rozdilna delka ID a Masky.");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(filter.DevID, std::vector<int32_t>{0x400000}) << "refused lists stay";

    // An ID that does not read is said and left out; the rest is taken.
    form.IDEdit->setText("5X0000;510000");
    form.IDMaskEdit->setText("FF0000;FFFF00");
    form.OKButtonClick();
    ASSERT_EQ(TestCtx().messages->shown.size(), before + 3);
    EXPECT_EQ(TestCtx().messages->shown.back().text, "Neplatne ID : 5X0000");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(filter.DevID, std::vector<int32_t>{0x510000});
    EXPECT_EQ(filter.DevIDMask, std::vector<int32_t>{0xFFFF00});
    EXPECT_EQ(filter.CFGI, 171);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
