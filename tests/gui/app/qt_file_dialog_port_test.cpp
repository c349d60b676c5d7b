/*
 * Checks how a program filter string becomes a Qt filter string, and what the Qt file dialog port
 * does with a save name in a missing folder. The filter test is a table of inputs and expected
 * outputs. The dialog test runs a real modal dialog, so a repeating timer acts as the user from
 * inside the dialog's event loop. The refusal goes to the message port of the test context, which
 * is read once the dialog has ended.
 */
#include "gui/app/qt_file_dialog_port.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The input is split at the bars into pairs of description and patterns. Patterns are added in
// brackets unless the description already holds them, so "Pictures|*.bmp;*.jpg" gives "Pictures
// (*.bmp *.jpg)" while "XML (*.xml)" stays as it is. Other brackets in a description do not count
// as patterns, and a description with no pattern after it gives an empty filter.
TEST(QtFileFilter, NamesEachPatternOnceWhateverTheDescriptionHolds) {
    struct Case {
        std::string filter;
        const char* expected;
    };
    const Case cases[] = {
        {"VORNA Tamrel project files|*.z9c", "VORNA Tamrel project files (*.z9c)"},
        {"XML (*.xml)|*.xml", "XML (*.xml)"},
        {"*.xml|*.xml", "*.xml"},
        {"Pictures|*.bmp;*.jpg", "Pictures (*.bmp *.jpg)"},
        {"CSV (oddělený středníkem) (*.csv)|*.csv", "CSV (oddělený středníkem) (*.csv)"},
        {"Projects|*.z9c|All files|*.*", "Projects (*.z9c);;All files (*.*)"},
        {"Dangling description", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QtFileFilter(c.filter).toStdString(), c.expected) << c.filter;
}

// Save as with a name in a folder that is not there: the name is refused with the reason, the
// dialog asks again from the nearest folder that is there, and a cancel then leaves the project
// unsaved and nothing written.
TEST(QtFileDialogPort, SaveIntoAMissingFolderIsRefusedWithTheReason) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    Ctx().SetFileDialogPort(std::make_unique<QtFileDialogPort>());
    const TempFolder temp;
    const std::string missing = temp / "nofolder/x.z9c";
    TTOLKProjectFile project;
    project.SetChanged();

    std::vector<QString> startFolders;
    std::vector<QString> startNames;
    QTimer user;
    // FileSaveQuery blocks until the dialog ends, so the dialog can be driven only by a timer. The
    // first visit enters the bad name, the second one cancels. If the "fileNameEdit" child is not
    // found the dialog is rejected at once, so the test fails rather than hangs.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        startFolders.push_back(QDir(dialog->directory()).absolutePath());
        startNames.push_back(name ? name->text() : QString());
        if (startFolders.size() == 1 && name) {
            name->setText(QString::fromStdString(missing));
            // Invoked by name because accept is protected in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            dialog->reject();
        }
    });
    user.start(10);

    EXPECT_EQ(project.FileSaveQuery(false, true, false), mrCancel);
    user.stop();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "the refusal is said";
    const std::string text = TestCtx().messages->shown[0].text;
    EXPECT_NE(text.find(missing), std::string::npos) << text;
    EXPECT_NE(text.find("the folder " + (temp / "nofolder") + " does not exist"), std::string::npos) << text;
    ASSERT_EQ(startFolders.size(), 2u) << "the dialog asks again";
    // The missing part, "nofolder", is dropped and the dialog starts in its parent, the temp
    // folder. Both sides go through QDir so that they are compared in the same spelling.
    EXPECT_EQ(startFolders[1].toStdString(), QDir(QString::fromStdString(temp.Path().string())).absolutePath().toStdString());
    EXPECT_EQ(startNames[1], "x.z9c");
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(project.iSaved);
    EXPECT_TRUE(project.iProjectFileName.empty());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
