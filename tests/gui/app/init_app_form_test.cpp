/*
 * Checks the start-up form: its default title and label, a label text set before showing, and that
 * a mouse press hides it.
 */
#include "gui/app/init_app_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QApplication>
#include <QMouseEvent>

namespace VORNA_UNITY_ID {

TEST(InitAppForm, ShowsItsTextAndHidesOnAClick) {
    TInitAppForm form;
    EXPECT_EQ(form.windowTitle(), "Init.....");
    EXPECT_EQ(form.MainLabel->text(), "...");
    form.SetLabelText("Application launching, please wait.");
    form.ShowAndRepaint();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.MainLabel->text(), "Application launching, please wait.");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the next line can check visibility
    // without running the event loop.
    QApplication::sendEvent(&form, &press);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace VORNA_UNITY_ID
