#include "gui/app/qt_message_port.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include "core/model/language.h"

namespace VORNA_UNITY_ID {

namespace {

struct Shown {
    QString title;
    int answer = 0;
    int width = 0;
};

// Shows `request` and closes the box the way `press` says (or by Escape), noting its title.
Shown ShowAndPress(const MessageRequest& request, QMessageBox::StandardButton press) {
    Shown shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown.title = box->windowTitle();
        shown.width = box->width();
        if (QAbstractButton* button = box->button(press)) button->click();
        else box->reject();
    });
    QtMessagePort port;
    shown.answer = port.ShowMessage(request);
    return shown;
}

}  // namespace

// A box that names no caption bears the program's; the pressed button is the answer, and a box
// closed without one answers as its escape button.
TEST(QtMessagePort, CaptionAndAnswers) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    MessageRequest request;
    request.text = "The network port must be a number";
    request.buttons = mbtYes | mbtNo | mbtCancel;
    request.defaultResult = mrYes;
    Shown shown = ShowAndPress(request, QMessageBox::No);
    EXPECT_EQ(shown.title.toStdString(), LngText(nullptr, "MainForm/Caption"));
    EXPECT_FALSE(shown.title.isEmpty());
    EXPECT_EQ(shown.answer, mrNo);

    request.caption = "Light regulator";
    shown = ShowAndPress(request, QMessageBox::NoButton);
    EXPECT_EQ(shown.title, "Light regulator");
    EXPECT_EQ(shown.answer, mrCancel) << "closed without a button";
}

// A short text under a long title (the copy items' "!Not supported!" under the program's
// caption): the box is as wide as its whole title needs, not only its text.
TEST(QtMessagePort, AShortTextLeavesTheTitleWhole) {
    MessageRequest request;
    request.text = "!Not supported!";
    for (const char* title : {"", "Copy channel settings (2F0201/0 >> 2F0202/1)"}) {
        request.caption = title;
        const Shown shown = ShowAndPress(request, QMessageBox::Ok);
        const int titleWidth =
            QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(shown.title);
        EXPECT_GT(shown.width, titleWidth) << shown.title.toStdString();
    }
}

}  // namespace VORNA_UNITY_ID
