#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

#include "gui/common/caption_width.h"
#include "gui/common/screen_fit.h"
#include "gui/common/spin_box_typing.h"
#include "tests/support/temp_folder.h"

void InstallFreshContextPerTest();

namespace {

// Gui tests run without a display, on one screen of an installer's laptop rather than the
// platform's default 800 x 600, which the program's windows outgrow.
std::filesystem::path WriteScreenConfig() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vorna_gui_tests_screen_" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
                        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt keeps what its file and colour dialogs last showed in the user's settings folder; the
    // tests keep theirs apart from the user's and from other test programs running at once.
    const TempFolder settings;
    setenv("XDG_CONFIG_HOME", settings.Path().c_str(), 1);
    const std::filesystem::path screen = WriteScreenConfig();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(screen.string()));
    QApplication app(argc, argv);
    std::error_code ignored;
    std::filesystem::remove(screen, ignored);  // read while the platform started
    // As the program does: every dialog keeps its caption whole, every window stays on the screen,
    // every spin box keeps what is typed into it.
    TCaptionKeeper captionKeeper;
    app.installEventFilter(&captionKeeper);
    TScreenKeeper screenKeeper;
    app.installEventFilter(&screenKeeper);
    TSpinBoxKeeper spinBoxKeeper;
    app.installEventFilter(&spinBoxKeeper);
    testing::InitGoogleTest(&argc, argv);
    InstallFreshContextPerTest();
    return RUN_ALL_TESTS();
}
