#include "gui/main/filter_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "core/model/view_filter.h"
#include "tests/support/test_context.h"

namespace {

TEST(FilterForm, ShowsTheFilterAndWritesItOnlyOnAcceptedOk) {
    TTOLKFilter filter;
    filter.DevID = {0x400000};
    filter.DevIDMask = {0xFF0000};
    filter.DevID_Enabled = true;
    filter.CFGI = 0x1F;
    TFilterForm form(nullptr, filter);
    if (qEnvironmentVariableIsSet("VORNA_GRAB")) form.grab().save("/tmp/filter_form.png");
    EXPECT_EQ(form.IDEdit->text(), "400000");
    EXPECT_EQ(form.CFGIHexLabel->text(), "0x1F");
    form.CFGIEdit->setValue(171);
    EXPECT_EQ(form.CFGIHexLabel->text(), "0xAB");
    EXPECT_EQ(filter.CFGI, 0x1F) << "nothing before OK";

    form.IDEdit->setText("400000;5X0000");
    form.IDMaskEdit->setText("FF0000;FF0000");
    const size_t before = TestCtx().messages->shown.size();
    form.OKButtonClick();
    ASSERT_EQ(TestCtx().messages->shown.size(), before + 2);
    EXPECT_EQ(TestCtx().messages->shown.back().text, "Rozdilna delka ID a Masky.");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(filter.DevID, std::vector<int32_t>{0x400000}) << "refused lists stay";

    form.IDEdit->setText("400000;510000");
    form.OKButtonClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(filter.DevID, (std::vector<int32_t>{0x400000, 0x510000}));
    EXPECT_EQ(filter.CFGI, 171);
}

}  // namespace
