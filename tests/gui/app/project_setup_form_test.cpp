// The project settings dialog on a project, as a user works it.
#include "gui/app/project_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/place.h"
#include "core/model/program_context.h"
#include "tests/support/placed.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Follows the linked list from its head through Dalsi, so comparing the result checks the order of
// the places as well as their IDs.
std::vector<uint32_t> PlaceIDs(const TTOLKProjectFile& project) {
    std::vector<uint32_t> ids;
    for (const TTOLKPlaceElement* p = project.Config.PlaceArray.get(); p; p = p->Dalsi.get()) ids.push_back(p->ID);
    return ids;
}

// The defaulted operator compares the five flags together, so one EXPECT_EQ covers the whole
// toolbar.
struct Toolbar {
    bool section, floor, room, cabinet, remove;
    bool operator==(const Toolbar&) const = default;
};

Toolbar ToolbarOf(const TProjectSetupForm& form) {
    // The values go in by position and must keep the order of the fields in Toolbar.
    return {form.SectionButton->isEnabled(), form.FloorButton->isEnabled(), form.RoomButton->isEnabled(),
            form.CabinetButton->isEnabled(), form.DeleteButton->isEnabled()};
}

int NodeCount(const QTreeWidgetItem* item) {
    // Counts the item itself, so a leaf gives 1 and a root with one section gives 2.
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i) n += NodeCount(item->child(i));
    return n;
}

// Each test gets a new, empty project of its own, held by value; the dialogs work on it directly.
class ProjectSetupFormTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        // Set apart from the loaded texts, because the dialog picks its icon set by this flag.
        Ctx().appModeFlags.Language = kLngCodeEnglish;
    }
    TTOLKProjectFile project;
};

TEST_F(ProjectSetupFormTest, EmptyProjectOffersOnlySectionAndAddsSectionOne) {
    TProjectSetupForm form(nullptr, project);
    EXPECT_EQ(form.PlaceTreeView->topLevelItemCount(), 1) << "the root only";
    EXPECT_EQ(ToolbarOf(form), (Toolbar{true, false, false, false, false}));
    // The form is never shown here, so isVisible would be false for any child. isVisibleTo tells
    // whether the button would appear along with the form.
    EXPECT_FALSE(form.CancelButton->isVisibleTo(&form));
    EXPECT_EQ(form.IconBase(), 8) << "English icon set";

    form.SectionButton->click();
    EXPECT_EQ(PlaceIDs(project), std::vector<uint32_t>{0x010000});
    QTreeWidgetItem* node = form.NodeOf(0x010000);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(form.PlaceTreeView->currentItem(), node) << "the new place is selected for naming";
    EXPECT_EQ(node->text(0), "Section 1");
    EXPECT_EQ(ToolbarOf(form), (Toolbar{true, true, false, false, true}));
    // Adding a place changes the project at once, without waiting for OK, so it already counts as
    // unsaved.
    EXPECT_FALSE(project.iSaved);

    form.FloorButton->click();
    // The new floor goes under the selected section and gets number 1, hence 0x010100. With a
    // floor selected, room and cabinet become available too.
    EXPECT_EQ(form.PlaceTreeView->currentItem(), form.NodeOf(0x010100));
    EXPECT_EQ(ToolbarOf(form), (Toolbar{true, true, true, true, true}));
    // Renamed in place, the place takes the text and the tree keeps its order by text.
    form.PlaceTreeView->currentItem()->setText(0, "Ground floor");
    // The section is the head of the list and its floor comes next, so Dalsi is the place just
    // renamed.
    EXPECT_EQ(project.Config.PlaceArray->Dalsi->Text, "Ground floor");
}

TEST_F(ProjectSetupFormTest, RoomBesideASelectedCabinetAndDeletingASectionWithAllBelow) {
    // Section 1 has floor 2 with room 3 (0x010203) and a cabinet (0x010281); section 2 is empty.
    for (uint32_t id : {0x010000u, 0x010200u, 0x010203u, 0x010281u, 0x020000u}) project.AddPlaceElement(id, {});
    TProjectSetupForm form(nullptr, project);
    form.PlaceTreeView->setCurrentItem(form.NodeOf(0x010281));
    form.RoomButton->click();
    // The new room goes to the floor of the selected cabinet, not below the cabinet, and takes the
    // number after room 3.
    EXPECT_EQ(form.PlaceTreeView->currentItem(), form.NodeOf(0x010204));
    EXPECT_EQ(form.NodeOf(0x010204)->parent(), form.NodeOf(0x010200));
    form.PlaceTreeView->setCurrentItem(form.NodeOf(0x010000));
    // Takes section 1 with its floor, both rooms and the cabinet, leaving section 2 alone.
    form.DeleteButton->click();
    EXPECT_EQ(PlaceIDs(project), std::vector<uint32_t>{0x020000});
    EXPECT_EQ(NodeCount(form.PlaceTreeView->topLevelItem(0)), 2) << "root and section 2";
    EXPECT_EQ(form.NodeOf(0x010204), nullptr);
    // The old nodes are gone, so a new section 1 gets a node again.
    form.PlaceTreeView->setCurrentItem(form.PlaceTreeView->topLevelItem(0));
    // The new section gets 3, one above the highest in use, and not the number 1 that the deletion
    // freed.
    form.SectionButton->click();
    EXPECT_EQ(PlaceIDs(project), (std::vector<uint32_t>{0x020000, 0x030000}));
    EXPECT_NE(form.NodeOf(0x030000), nullptr);
}

TEST_F(ProjectSetupFormTest, NoFreeSectionNumberIsSaidAndNothingAdded) {
    // A section number is one byte and a new one follows the highest in use, so after 0xFF there
    // is none to give.
    project.AddPlaceElement(0xFF0000, "Top");
    TProjectSetupForm form(nullptr, project);
    TestCtx().messages->shown.clear();
    form.SectionButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Neni volny index");
    EXPECT_EQ(PlaceIDs(project), std::vector<uint32_t>{0xFF0000});
}

TEST_F(ProjectSetupFormTest, GroupEditsChangeTheProjectWithoutOkAndGroupZeroIsFixed) {
    TProjectSetupForm form(nullptr, project);
    ASSERT_EQ(form.UserGroupListBox->count(), 16);
    ASSERT_EQ(form.DeviceGroupListBox->count(), 256);
    ASSERT_EQ(form.DefaultGroupListBox->count(), 8);
    // Group 0 keeps its fixed name: the edit shows it but is disabled.
    form.DeviceGroupListBox->setCurrentRow(0);
    EXPECT_FALSE(form.DeviceGroupEdit->isEnabled());
    EXPECT_EQ(form.DeviceGroupEdit->text(), "Unsorted");

    form.UserGroupListBox->setCurrentRow(15);
    form.UserGroupEdit->setFocus();
    // insert replaces the selected text, so the old name goes as a whole.
    form.UserGroupEdit->selectAll();
    form.UserGroupEdit->insert("Night");
    EXPECT_EQ(project.Config.UserGroupName[15], "Night");
    // The list row is the group's number, a space and the name, and it follows the edit without
    // OK.
    EXPECT_EQ(form.UserGroupListBox->item(15)->text(), "15 Night");
    EXPECT_FALSE(project.iSaved) << "closing by the close box must still ask to save";

    form.DeviceGroupListBox->setCurrentRow(4);
    EXPECT_TRUE(form.DeviceGroupEdit->isEnabled());
    form.DeviceGroupEdit->insert("Pumps");
    EXPECT_EQ(project.Config.DeviceGroupName[4], "Pumps");
    // Leaves the dialog without OK, which does not take the group names back.
    form.reject();
    EXPECT_EQ(project.Config.UserGroupName[15], "Night") << "no Cancel: group edits stay";
}

// Enter in a name box takes the name and leaves the dialog open, in the group boxes and on the
// project page alike.
TEST_F(ProjectSetupFormTest, EnterInANameBoxKeepsTheDialogOpen) {
    TProjectSetupForm form(nullptr, project);
    // Keyboard focus needs a shown window, unlike in the tests that only set values.
    form.show();
    form.DeviceGroupListBox->setCurrentRow(3);
    // The box receives the Enter keys, while the typing is a function of its own because the user
    // group needs its row chosen first.
    struct Case {
        const char* what;
        QWidget* box;
        std::function<void()> type;
    };
    const Case cases[] = {
        {"device group", form.DeviceGroupEdit, [&] { QTest::keyClicks(form.DeviceGroupEdit, "Pumps"); }},
        {"user group", form.UserGroupEdit, [&] {
             form.UserGroupListBox->setCurrentRow(2);
             QTest::keyClicks(form.UserGroupEdit, "Night");
         }},
        {"project name", form.ProjNameEdit, [&] { QTest::keyClicks(form.ProjNameEdit, "Villa"); }},
        {"version", form.ProjVersionEdit, [&] { QTest::keyClicks(form.ProjVersionEdit, "3"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // setFocus takes effect only in the active window, so the form is activated again for each
        // case.
        form.activateWindow();
        c.box->setFocus();
        c.type();
        QTest::keyClick(c.box, Qt::Key_Return);
        // Return and the keypad's Enter are different keys in Qt, so both are pressed.
        QTest::keyClick(c.box, Qt::Key_Enter);
        EXPECT_TRUE(form.isVisible());
        // QDialog::Rejected is 0 as well, so this line rules out an accept and the visibility
        // check above rules out a reject.
        EXPECT_EQ(form.result(), 0) << "neither accepted nor rejected";
    }
    EXPECT_EQ(project.Config.DeviceGroupName[3], "Pumps");
    EXPECT_EQ(form.DeviceGroupListBox->item(3)->text(), "3 Pumps");
    EXPECT_EQ(project.Config.UserGroupName[2], "Night");

    // A place renamed in the tree: Enter ends the renaming, not the dialog.
    form.SectionButton->click();
    // Gives the tree's name editor time to open and take the focus. It is a widget the tree
    // creates, so it is found through the focus.
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << "the new place is being named";
    // Qt opens an item editor with its text selected, so the typing replaces the default name
    // instead of adding to it.
    QTest::keyClicks(editor, "Hall");
    QTest::keyClick(editor, Qt::Key_Return);
    // The item delegate commits on Return through the event queue, so the name reaches the project
    // once the events have run.
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(project.Config.PlaceArray->Text, "Hall");
    // Enter on the tree itself leaves the dialog open as well.
    QTest::keyClick(form.PlaceTreeView, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    form.OKButton->click();
    EXPECT_EQ(project.Config.ProjName, "Villa") << "the project page is taken on OK";
}

// Deleting a place devices stand in asks first, with how many they are; No keeps everything.
TEST_F(ProjectSetupFormTest, DeletingAUsedPlaceAsksFirst) {
    // Adding the room also adds the floor and section above it, as the ID list further down shows.
    project.AddPlaceElement(0x010203, "Kitchen");
    TTOLKElement* device = project.Elements->Add(MakeProjectDevice(0x200101, 1));
    device->NastavUmisteni(-1, Placed(1, 2, 3));
    TProjectSetupForm form(nullptr, project);
    form.PlaceTreeView->setCurrentItem(form.NodeOf(0x010203));
    TestCtx().messages->shown.clear();
    // Sets the answer the fake message port gives to the question, so no message box waits for a
    // user.
    TestCtx().messages->answers = {mrNo};
    form.DeleteButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    const std::string text = TestCtx().messages->shown[0].text;
    EXPECT_NE(text.find("Kitchen"), std::string::npos) << text;
    EXPECT_NE(text.find("1 device"), std::string::npos) << "how many devices: " << text;
    EXPECT_EQ(PlaceIDs(project), (std::vector<uint32_t>{0x010000, 0x010200, 0x010203}));
    // After No, the place list and the device's own placement are both unchanged.
    EXPECT_EQ(device->GetUmisteni(-1, true)->Room, 3);

    // The room is still selected after No, so the second click asks about the same place.
    TestCtx().messages->answers = {mrYes};
    form.DeleteButton->click();
    EXPECT_EQ(PlaceIDs(project), (std::vector<uint32_t>{0x010000, 0x010200}));
    EXPECT_EQ(form.NodeOf(0x010203), nullptr);
    EXPECT_EQ(device->GetUmisteni(-1, true)->Room, 0) << "the device no longer points at the room";

    // An empty place goes at once, as before.
    TestCtx().messages->shown.clear();
    project.AddPlaceElement(0x010204, {});
    // A new form is needed, since the tree of the first one was built before room 4 was added.
    TProjectSetupForm again(nullptr, project);
    again.PlaceTreeView->setCurrentItem(again.NodeOf(0x010204));
    again.DeleteButton->click();
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_EQ(again.NodeOf(0x010204), nullptr);
}

TEST_F(ProjectSetupFormTest, OkThroughShowEditFormTakesTheProjectPageButNoPassword) {
    project.Config.ProjName = "Old";
    project.Config.Desc = {"first", "second"};
    project.Config.DefPass = "secret";
    TProjectSetupWindow window(nullptr);
    // Queued before ShowEditForm, which blocks until the dialog closes. The callback finds the
    // form as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TProjectSetupForm*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "no project settings dialog was shown";
            return;
        }
        EXPECT_EQ(form->ProjNameEdit->text(), "Old");
        // The description is kept as a list of lines; the memo joins them with line breaks, and OK
        // splits the text into lines again.
        EXPECT_EQ(form->ProjDescMemo->toPlainText(), "first\nsecond");
        EXPECT_FALSE(form->DefPassEdit->isVisibleTo(form));
        form->ProjNameEdit->setText("Villa");
        form->ProjOwnerEdit->setText("Novak");
        form->ProjVersionEdit->setValue(7);
        form->ProjDescMemo->setPlainText("one\ntwo\nthree");
        // The password box is hidden, so text that gets into it must not replace the project's
        // password.
        form->DefPassEdit->setText("typed");
        form->OKButton->click();
    });
    EXPECT_EQ(TTOLKProjectFile::ShowEditForm(&project, &window, 0), 1);
    EXPECT_FALSE(project.iSaved);
    EXPECT_EQ(project.Config.ProjName, "Villa");
    EXPECT_EQ(project.Config.Owner, "Novak");
    EXPECT_EQ(project.Config.Version, 7);
    EXPECT_EQ(project.Config.Desc, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(project.Config.DefPass, "secret");

}

// The dialog has no Cancel: its close box and Escape take a typed owner as OK does, in the same
// visit as a room deleted, and the project is to be saved.
TEST_F(ProjectSetupFormTest, ClosedByTheCloseBoxOrEscapeKeepsWhatWasTyped) {
    TProjectSetupWindow window(nullptr);
    struct Case {
        const char* how;
        std::function<void(TProjectSetupForm&)> close;
    };
    const Case cases[] = {
        {"close box", [](TProjectSetupForm& form) { form.close(); }},
        {"Escape", [](TProjectSetupForm& form) { QTest::keyClick(form.ProjOwnerEdit, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Project and window serve both cases, so each round clears the owner and puts back the
        // room that the round before deleted.
        project.Config.Owner.clear();
        project.AddPlaceElement(0x010203, "Kitchen");
        // Set last, because adding a place marks the project unsaved; false at the end then comes
        // from the dialog.
        project.iSaved = true;
        QTimer::singleShot(0, [&c] {
            auto* form = qobject_cast<TProjectSetupForm*>(QApplication::activeModalWidget());
            if (!form) {
                ADD_FAILURE() << "no project settings dialog was shown";
                return;
            }
            form->PlaceTreeView->setCurrentItem(form->NodeOf(0x010203));
            // No device stands in the kitchen, so it is deleted without a question that would hold
            // up the callback.
            form->DeleteButton->click();
            form->ProjOwnerEdit->setFocus();
            QTest::keyClicks(form->ProjOwnerEdit, "Novak");
            c.close(*form);
            // Ends the dialog by force if the case did not close it, or ShowEditForm would never
            // return.
            if (form->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                form->done(QDialog::Rejected);
            }
        });
        // The result is 1, the same as for OK, although neither way of closing presses the button.
        EXPECT_EQ(TTOLKProjectFile::ShowEditForm(&project, &window, 0), 1);
        EXPECT_EQ(project.Config.Owner, "Novak");
        EXPECT_EQ(PlaceIDs(project), (std::vector<uint32_t>{0x010000, 0x010200})) << "the room is gone";
        EXPECT_FALSE(project.iSaved);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
