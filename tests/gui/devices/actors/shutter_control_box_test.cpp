// The control and state group of the shutter setup dialog offscreen, the session kernel played
// by hand: the buttons queue their frames, the double click types the default run, the state
// moves the marks and arrows, a drive at rest moves the targets, and offline nothing works.
#include "gui/devices/actors/shutter_control_box.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <vector>

#include "core/devices/object_state_follow.h"
#include "core/model/object.h"
#include "gui/common/range_slider.h"
#include "gui/devices/actors/shutter_setup_form.h"
#include "tests/core/devices/actors/roll6_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using M = TRollSetupModel;
using B = M::TRollButton;

// Plays both the user and the session kernel for one drive. A button click leaves a frame in the
// shown channel's MemCMD and marks its state as command pending; the test then writes MemState and
// sets kObjStateRead, as a reply would, and ticks the form to see the marks, arrows and targets
// follow. The form's own timer is stopped where the test ticks, so time passes only through Tick.
// Positions and tilts count half percents from 0 to 200, the bars run the other way with fully
// open at 0, and run times count twentieths of a second.
class ShutterControlBoxTest : public Roll6Test {
protected:
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
    }
    // The state timer's ticks over `ms` of the manual clock.
    static void Tick(TRollSetupForm& form, uint32_t ms) {
        // The clock moves before each tick because the form's handler judges the age of a state by
        // it; calling the handler alone would leave the repeat reads waiting forever.
        for (uint32_t t = 0; t < ms; t += M::kObjReadMs) {
            TestCtx().clock->Advance(M::kObjReadMs);
            form.ObjReadTimerTimer();
        }
    }
};

TEST_F(ShutterControlBoxTest, ButtonsQueueFramesAndTheStateMovesMarksArrowsAndTargets) {
    auto e = Roll({kNewChannel, kNewChannel});
    TRollSetupForm form(nullptr, *e, true, 1);
    form.show();
    EXPECT_TRUE(form.ObjReadTimer->isActive());
    EXPECT_EQ(form.ObjReadTimer->interval(), 150);
    form.ObjReadTimer->stop();
    // Opening the form requests the state of both channels, not just the shown one. Marking them
    // as read afterwards stands for the kernel's answer and gives the later checks a known start.
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
        EXPECT_EQ(o->MemStateState, kObjStateReadRq) << "every channel asked for";
        o->MemStateState = kObjStateRead;
    }
    TRollControlBox& box = *form.ControlGroup;
    TTOLKObject* o = e->ObjectOfIndex(1);
    EXPECT_TRUE(box.isEnabled());
    EXPECT_FALSE(form.ReadAllStateButton->isVisible());
    EXPECT_EQ(box.EditOf(M::kGoTimeTag)->text(), "3:00");

    Type(box.EditOf(M::kGoTimeTag), "10");
    // The double click replaces the typed 10 with the default run and leaves it pending for 3000
    // ms.
    QTest::mouseDClick(box.EditOf(M::kGoTimeTag), Qt::LeftButton);
    EXPECT_EQ(box.EditOf(M::kGoTimeTag)->text(), "3:00");
    EXPECT_TRUE(box.ActProcessTimer->isActive());
    EXPECT_EQ(box.ActProcessTimer->interval(), 3000);
    box.ButtonOf(B::GoUp)->click();
    // The run time follows the command byte, high byte first: 3:00 is 180 s, times 20 is 3600, or
    // 0x0E10. The other channel's command stays empty, as a button serves the shown channel alone.
    EXPECT_EQ(o->MemCMD, (std::vector<uint8_t>{0x12, 0x0E, 0x10}));
    EXPECT_EQ(o->MemStateState, kObjStateCmdPending);
    EXPECT_TRUE(e->ObjectOfIndex(0)->MemCMD.empty());

    Type(box.EditOf(M::kActPosTag), "50");
    box.ActProcessTimerTimer();
    // The bar is upside down against the value: 0 on the bar is 200 half percents, shown as 100.0.
    // The frame below therefore carries 0x64 for the typed 50 % and 0xC8 for the tilt.
    box.ActInclBar->setValue(0);  // the thumb at the top: fully open
    EXPECT_EQ(box.EditOf(M::kActInclTag)->text(), "100.0");
    box.ButtonOf(B::GoPos)->click();
    EXPECT_EQ(o->MemCMD, (std::vector<uint8_t>{0x08, 0x64, 0xC8}));
    // A read request must not replace a queued command, or the frame would be lost before it is
    // sent.
    box.ButtonOf(B::ReadState)->click();
    EXPECT_EQ(o->MemStateState, kObjStateCmdPending) << "the command still waits";

    // The kernel's reply: running up at 30 %; then at rest at 45 % with the slats half open.
    o->MemState = {0x50, 60, 200, 0, 0, 0x10, 0x0E, 0x14, 0x02};
    o->MemStateTime = 46000.5;
    o->MemStateState = kObjStateRead;
    // One tick is enough to show the new state. Position 60 is 30 %, so the bar's selection runs
    // from 200 - 60 = 140 down to 200.
    Tick(form, M::kObjReadMs);
    EXPECT_TRUE(box.Up1Label->isEnabled());
    EXPECT_FALSE(box.Down1Label->isEnabled());
    EXPECT_EQ(box.ActPosBar->SelStart(), 140);
    EXPECT_EQ(box.ActPosBar->SelEnd(), 200);
    EXPECT_EQ(box.EditOf(M::kActPosTag)->text(), "50.0") << "the target stays while the drive runs";
    EXPECT_FALSE(box.DebugLabel->isVisible());
    // While the drive runs its state is asked for again within 2 s. Once it is at rest, the next
    // 2.1 s bring no new request, and the targets move to where it stopped: 90 is shown as 45.0
    // and puts the thumb at 200 - 90 = 110.
    Tick(form, 2000);
    EXPECT_EQ(o->MemStateState, kObjStateReadRq);
    o->MemState = {0x00, 90, 100, 0, 0, 0x10, 0x0E, 0x14, 0x02};
    o->MemStateTime = 46000.5;
    o->MemStateState = kObjStateRead;
    Tick(form, 2100);
    EXPECT_FALSE(box.Up1Label->isEnabled());
    EXPECT_EQ(box.EditOf(M::kActPosTag)->text(), "45.0");
    EXPECT_EQ(box.EditOf(M::kActInclTag)->text(), "50.0");
    EXPECT_EQ(box.ActPosBar->value(), 110);
    EXPECT_EQ(o->MemStateState, kObjStateRead);
    CheckPicture(form, "shutter_setup_online.png");

    // Another tab takes the typed run time into its own channel first.
    Type(box.EditOf(M::kGoTimeTag), "1.03");
    // The pending text must be taken before the shown channel changes, or it would land in the
    // wrong one. 1.03 s is 20.6 twentieths, kept as 21, while channel 0 still shows its own 3:00.
    form.KanalTabControl->setCurrentIndex(0);
    EXPECT_EQ(form.Model().RollObj[1].GoTimer, 21);
    EXPECT_EQ(box.EditOf(M::kGoTimeTag)->text(), "3:00");
    form.OKButton->click();
    EXPECT_FALSE(form.ObjReadTimer->isActive());
    EXPECT_EQ(o->MemConfigState, msRead) << "targets and run times are never written";
}

TEST_F(ShutterControlBoxTest, OfflineTheGroupIsDisabledAndItsButtonsDoNothing) {
    auto e = Roll({kNewChannel});
    TRollSetupForm form(nullptr, *e, false, 0);
    form.show();
    TRollControlBox& box = *form.ControlGroup;
    EXPECT_FALSE(form.ObjReadTimer->isActive());
    EXPECT_FALSE(box.isEnabled());
    EXPECT_FALSE(box.ButtonOf(B::GoStop)->isEnabled());
    EXPECT_FALSE(box.EditOf(M::kGoTimeTag)->isEnabled());
    // Called past the disabled button, whose click() would do nothing, to show that the handler
    // itself refuses to queue a frame offline.
    box.ActButtonsClick(B::GoStop);
    EXPECT_TRUE(e->ObjectOfIndex(0)->MemCMD.empty());
    EXPECT_NE(e->ObjectOfIndex(0)->MemStateState, kObjStateCmdPending);
}

TEST_F(ShutterControlBoxTest, WithoutAChannelInUseOnlyTheReadAllButtonShows) {
    std::vector<uint8_t> notInUse = kNewChannel;
    // Clears the top bit of configuration byte 1 (0xA0 becomes 0x20), which takes the channel out
    // of use and leaves the form with no tab to show.
    notInUse[1] = 0x20;
    auto e = Roll({notInUse});
    TRollSetupForm form(nullptr, *e, true, 0);
    form.show();
    form.ObjReadTimer->stop();
    EXPECT_FALSE(form.ChannelGroup->isVisible());
    EXPECT_FALSE(form.ControlGroup->isVisible());
    EXPECT_TRUE(form.ReadAllStateButton->isVisible());
    TTOLKObject* o = e->ObjectOfIndex(0);
    // Set to read first, so that the request seen after the click can only come from the button.
    // It reaches this channel although the channel is not in use.
    o->MemStateState = kObjStateRead;
    form.ReadAllStateButton->click();
    EXPECT_EQ(o->MemStateState, kObjStateReadRq);
    form.ObjReadTimerTimer();  // nothing shown, nothing done
    CheckPicture(form, "shutter_setup_no_channel.png");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
