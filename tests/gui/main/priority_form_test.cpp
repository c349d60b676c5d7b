// The channel priority dialog: which channels it shows, what offline leaves usable, and what
// a set writes into the object.
#include "gui/main/priority_form.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "core/model/language.h"
#include "gui/common/range_slider.h"
#include "tests/core/workspace/priority_test_devices.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

class PriorityFormTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }
};

TEST_F(PriorityFormTest, OnlineSetsTheNewLevelAndMarksTheKnownOne) {
    // The device has three channels and -1 shows them all, so groups 1 to 3 are visible and group
    // 4 is not. Groups count from 1 and objects from 0: group 1 belongs to object 0.
    auto device = MakePriorityDevice(3);
    // The low byte is the known level, so the label and the bar's mark show 5.
    device->ObjectOfIndex(0)->Priority = 0x08000005;
    TPriorityForm form(*device, true, -1);
    form.show();
    EXPECT_EQ(form.RefreshTimer->interval(), 200);
    EXPECT_TRUE(form.RefreshTimer->isActive());
    EXPECT_TRUE(form.ReadStateButton->isVisible());
    const auto& ch1 = form.ChannelControls(1);
    EXPECT_EQ(ch1.levelLabel->text(), "5");
    EXPECT_EQ(ch1.bar->SelEnd(), 5);
    EXPECT_TRUE(form.ChannelControls(3).group->isVisible());
    EXPECT_FALSE(form.ChannelControls(4).group->isVisible());
    CheckPicture(form, "priority_form.png");

    ch1.bar->setValue(9);  // the edit follows the track bar
    EXPECT_EQ(ch1.edit->value(), 9);
    ch1.setButton->click();
    // The new level 9 goes into the third byte, while the low byte keeps the known 5. The top byte
    // changes from 08 to 20.
    EXPECT_EQ(device->ObjectOfIndex(0)->Priority, 0x20090005u);
    EXPECT_EQ(ch1.bar->SelEnd(), 5);  // still the known level until the device confirms

    form.ReadStateButton->click();
    // The last channel's object is checked, so the read must reach every channel and not just the
    // first.
    EXPECT_EQ(device->ObjectOfIndex(2)->Priority >> 24, 2u);
}

TEST_F(PriorityFormTest, OfflineOneChannel) {
    auto device = MakePriorityDevice(4);
    // The last argument is an object index counted from 0, so 2 shows group 3 alone.
    TPriorityForm form(*device, false, 2);
    form.show();
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(form.ChannelControls(c).group->isVisible(), c == 3) << c;
    const auto& ch = form.ChannelControls(3);
    EXPECT_FALSE(ch.edit->isEnabled());
    EXPECT_FALSE(ch.setButton->isEnabled());
    EXPECT_FALSE(form.ReadStateButton->isVisible());
    // No level is known for this channel, so the label shows a question mark and not 0.
    EXPECT_EQ(ch.levelLabel->text(), "?");
    CheckPicture(form, "priority_form_offline.png");
}

TEST_F(PriorityFormTest, ShowPriorityDialogGivesTheResult) {
    auto device = MakePriorityDevice(1);
    WhenTheDialogOpens<TPriorityForm>([](TPriorityForm& f) { f.OKButton->click(); });
    EXPECT_EQ(ShowPriorityDialog(device.get(), true, -1), QDialog::Accepted);
    // Without a device the call returns Rejected, so callers need no check of their own.
    EXPECT_EQ(ShowPriorityDialog(nullptr, true, -1), QDialog::Rejected);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
