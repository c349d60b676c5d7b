#include "gui/main/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>

TEST(MainForm, OpensTheFrame) {
    TMainForm form;
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.windowTitle().isEmpty());
}
