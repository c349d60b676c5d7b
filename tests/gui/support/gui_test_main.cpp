#include <gtest/gtest.h>

#include <QApplication>

void InstallFreshContextPerTest();

int main(int argc, char** argv) {
    // Gui tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    InstallFreshContextPerTest();
    return RUN_ALL_TESTS();
}
