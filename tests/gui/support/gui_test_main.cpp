#include <gtest/gtest.h>

#include <QApplication>

#include "gui/common/caption_width.h"
#include "gui/common/screen_fit.h"

void InstallFreshContextPerTest();

int main(int argc, char** argv) {
    // Gui tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program does: every dialog keeps its caption whole.
    TCaptionKeeper captionKeeper;
    app.installEventFilter(&captionKeeper);
    TScreenKeeper screenKeeper;  // every window opens with its frame on the screen
    app.installEventFilter(&screenKeeper);
    testing::InitGoogleTest(&argc, argv);
    InstallFreshContextPerTest();
    return RUN_ALL_TESTS();
}
