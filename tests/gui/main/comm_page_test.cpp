// The communication page's raw traffic log: a double click on it empties it.
#include "gui/main/comm_page.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace VORNA_UNITY_ID {

namespace {

TEST(CommPage, ADoubleClickOnTheTrafficLogEmptiesIt) {
    TCommPage page;
    page.resize(500, 300);
    page.show();
    QPlainTextEdit& memo = *page.TextLog();
    EXPECT_EQ(memo.objectName(), "Memo2");
    memo.setPlainText("ToPC 0A 01\nToRF 0B 02");

    // A double click elsewhere on the page leaves it alone.
    QTest::mouseDClick(page.LogGrid()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(memo.toPlainText().isEmpty());

    page.PageControl()->setCurrentIndex(1);
    QTest::mouseDClick(memo.viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(memo.toPlainText().isEmpty());
    memo.appendPlainText("ToPC 0C");
    EXPECT_EQ(memo.toPlainText().toStdString(), "ToPC 0C") << "the log goes on after it";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
