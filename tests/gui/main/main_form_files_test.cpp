/*
 * Drives the main window's project files from start to close: the project opened at start, a
 * dropped file, the recent files menu, saving, and closing with unsaved changes. Commands go in as
 * real Qt events or triggered actions, while questions and file dialogs are answered by fakes
 * whose answers are set beforehand. Work that the window puts off to its refresh steps is waited
 * for by running the event loop until a condition holds. The main project is replaced along the
 * way, so the tests fetch it again instead of keeping a pointer.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/app_mode_flags.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/file_process_panel.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "gui/main/middle_pages.h"
#include "gui/main/tree_panels.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_builder.h"
#include "tests/gui/support/event_loop.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

TTOLKProjectFile* Main() { return TTOLKProjectFile::GetMainProject(); }

// A picture for a reviewer, when VORNA_GRAB_DIR names a folder.
void Grab(QWidget& widget, const char* name) {
    if (const char* dir = std::getenv("VORNA_GRAB_DIR")) widget.grab().save(QString(dir) + "/" + name + ".png");
}

// Saves a throwaway project with the given number of devices and returns its path. Addresses count
// up from BC0011, so 25 devices end at BC0029, the address the progress line is checked for later.
std::string WriteProject(const TempFolder& folder, const std::string& name, int devices) {
    TTOLKInitElement::FillInitElements();
    TTOLKProjectFile project;
    for (int i = 0; i < devices; ++i) project_builder::AddDevice(project, 0xBC0011 + i, static_cast<uint32_t>(i + 1));
    const std::string path = folder / name;
    EXPECT_EQ(project.SaveToFile(path), 0);
    return path;
}

// Sends the enter event first, as a real drag does, and drops only if the window accepted it. Both
// events are handled before the call returns, so the mime data on the stack lives long enough. A
// failed assertion here leaves only this helper, not the calling test.
void Drop(TMainForm& form, const std::string& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
}

TEST(MainFormFiles, StartsANewProjectOnceThenOpensADroppedProjectAndKeepsItsFiles) {
    TempFolder work;
    Ctx().settingsFileName = work / "VORNA.ini";
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    TMainWindowCore& core = *form.Core();
    int opens = 0;
    int32_t openedOnTick = 0;
    // The probe runs with the steps that show a project, so its count tells how many projects were
    // opened so far: one at the start, two after the drop, three after the recent file.
    core.ProjectViewSteps.Add("probe", {}, [&] {
        ++opens;
        openedOnTick = Ctx().diagCounters[0];
    });
    const TTOLKProjectFile* initial = Main();
    form.resize(900, 600);
    form.show();
    ASSERT_TRUE(RunUntil([&] { return opens > 0; }));
    EXPECT_NE(Main(), initial);
    EXPECT_EQ(openedOnTick, 21) << "the start-up project waits for the 21st refresh step";
    EXPECT_TRUE(core.AutoOpenProjectFile.empty());
    // Runs well past the 21st step, to show that the start-up project is not opened a second time.
    RunUntil([&] { return Ctx().diagCounters[0] > 40; });
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(form.isEnabled());
    // A null cursor means that each override set during the opening was also restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form.LeftTreesPanel()->Tree("ProjectTreeView")->isVisible());

    // A dropped project file opens after Yes, with the progress panel the debug functions show.
    Ctx().appModeFlags.DbgFcnEn = 1;
    const std::string file = WriteProject(work, "dropped.z9c", 25);
    // The answer is set before the drop, because the question comes later, from the event loop.
    TestCtx().messages->answers = {mrYes};
    Drop(form, file);
    EXPECT_EQ(Main()->iProjectFileName, "") << "nothing is asked inside the drop";
    ASSERT_TRUE(RunUntil([&] { return Main()->iProjectFileName == file; }));
    ASSERT_FALSE(TestCtx().messages->shown.empty());
    EXPECT_NE(TestCtx().messages->shown.back().text.find(file), std::string::npos);
    EXPECT_EQ(opens, 2);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The progress panel: centred at its size, its detail line for developers.
    TFileProcessPanel& panel = *form.FileProcessPanel();
    EXPECT_TRUE(panel.isHidden()) << "the load's last call hid it";
    // The hidden panel still holds its last figures: 24 of 25 devices is 96 %.
    EXPECT_EQ(panel.Caption()->text(), "96 %");
    EXPECT_TRUE(panel.Detail()->text().startsWith("BC0029  24 / 25")) << panel.Detail()->text().toStdString();
    // Shown by hand with no load running, which is the state the refresh step has to clear up.
    panel.ShowCentred(true);
    EXPECT_EQ(panel.size(), QSize(463, 177));
    // The panel's geometry is in its parent's coordinates, so it is compared with the form's own
    // rectangle and not with its place on the screen.
    EXPECT_EQ(panel.geometry().center().x(), form.rect().center().x());
    Grab(form, "file_process_panel");
    QApplication::processEvents();
    RunUntil([&] { return panel.isHidden(); }, 1000);
    EXPECT_TRUE(panel.isHidden()) << "the next refresh step hides a panel left behind";

    // The recent files: the dropped file heads the menu, and its item opens it again.
    TMainActions& actions = *form.Actions();
    EXPECT_TRUE(actions.Action("MenuFileOpenRecentFiles")->isEnabled());
    QAction* first = actions.Action("MenuFileOpenRecentFile1");
    EXPECT_EQ(first->text().toStdString(), file);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isEnabled());
    // The start-up project had no file name, so the dropped file is the only entry.
    EXPECT_FALSE(actions.Action("MenuFileOpenRecentFile2")->isVisible());
    // The menus are opened with popup, which returns at once, where exec would block the test
    // until they were closed.
    actions.Menu("MenuFile")->popup(form.mapToGlobal(QPoint(10, 10)));
    actions.Menu("MenuFileOpenRecentFiles")->popup(form.mapToGlobal(QPoint(200, 60)));
    QApplication::processEvents();
    Grab(*actions.Menu("MenuFileOpenRecentFiles"), "recent_files_menu");
    actions.Menu("MenuFileOpenRecentFiles")->hide();
    actions.Menu("MenuFile")->hide();
    first->trigger();
    EXPECT_EQ(opens, 3);
    EXPECT_EQ(Main()->iProjectFileName, file);

    // Closing with unsaved changes and Cancel keeps the window.
    Main()->SetChanged();
    // Closing a changed project asks first. Cancel must leave both the window and the unsaved mark
    // as they were; the No given afterwards lets the same window close.
    TestCtx().messages->answers = {mrCancel};
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(Main()->iSaved);
    TestCtx().messages->answers = {mrNo};
    form.close();
    EXPECT_FALSE(form.isVisible());
}

TEST(MainFormFiles, FileCommandsRunFromTheirActions) {
    TempFolder work;
    FakeFileDialogs& dialogs = InstallFakeFileDialogs();
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.show();
    QApplication::processEvents();
    TMainActions& actions = *form.Actions();
    // File Open would take the start-up project still pending.
    form.Core()->AutoOpenProjectFile.clear();
    for (const char* name : {"MenuFileNew", "MenuFileOpen", "ToolOpen", "MenuFileSave", "ToolSave", "MenuFileSaveAs",
                             "DbgRecentFileBtn"})
        EXPECT_TRUE(actions.Action(name)->isEnabled()) << name;

    actions.Action("ToolOpen")->trigger();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_FALSE(dialogs.requests[0].save);
    // The project has no file yet, so the save command has to ask for a name. The change is made
    // first, so the saved mark checked below must come from this save.
    Main()->SetChanged();
    dialogs.answers = {work / "saved.z9c"};
    actions.Action("ToolSave")->trigger();
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_TRUE(dialogs.requests[1].save);
    EXPECT_TRUE(Main()->iSaved);
    EXPECT_EQ(actions.Action("MenuFileOpenRecentFile1")->text().toStdString(), work / "saved.z9c");
    const TTOLKProjectFile* saved = Main();
    // New replaces the project object itself, so the pointer kept from before serves only for
    // comparison.
    actions.Action("MenuFileNew")->trigger();
    EXPECT_NE(Main(), saved);
    EXPECT_TRUE(Main()->IsNewProject());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
