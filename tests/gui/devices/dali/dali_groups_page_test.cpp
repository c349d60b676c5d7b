// The groups page of the DALI configuration dialog and the lamp editor as an installer works
// them, against the simulated gateway driver and DALI bus on the manual clock.
#include "gui/devices/dali/dali_groups_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <initializer_list>
#include <string>

#include "core/devices/dali/dali_groups_page.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "gui/common/control_tags.h"
#include "gui/common/shape_widget.h"
#include "gui/common/wrapped_note_label.h"
#include "gui/devices/dali/dali_address_panel.h"
#include "gui/devices/dali/dali_cfg_form.h"
#include "gui/devices/dali/dali_lamp_edit_form.h"
#include "tests/core/devices/dali/dali_groups_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The mask of one group: G(1) | G(3) is 0x0A. A lamp's Groups field holds this mask shifted up by
// 8 bits, so a lamp in G1 alone has 0x200.
constexpr uint32_t G(int n) { return 1u << n; }

// The tests compare captions and menu texts, so the English texts must be loaded before a form is
// built.
class DaliGroupsPageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }
};

// Joins the rows with a "|" after each, so one comparison covers number, order and text. An empty
// list gives "".
std::string Texts(const QListWidget* list) {
    std::string out;
    for (int i = 0; i < list->count(); ++i) out += list->item(i)->text().toStdString() + "|";
    return out;
}

// The items a list shows for the lamps, with the state marks the engine gave them.
std::string Items(TDALISEARCH& e, std::initializer_list<int32_t> lamps) {
    std::string out;
    // The text comes from the engine's own formatting, so a test that uses this does not depend on
    // the state marks. It proves which lamps are listed and in what order, not that the wording is
    // right.
    for (int32_t n : lamps) out += DaliGroupItemText(*e.Lamp(n)) + "|";
    return out;
}

// The dialog shown on the rig's device, its timer stopped; the test steps it.
struct ShownForm {
    TDaliCfgForm form;
    // The form works on the rig's device, so the rig must be declared before this object and
    // outlive it.
    explicit ShownForm(DaliEngineRig& rig) : form(nullptr, *rig.device, true) {
        form.show();
        form.AutomatTimer->stop();
    }
    // The body runs before the form member is destroyed, so neither the pump's hook nor the timer
    // can still reach the form while it is torn down.
    ~ShownForm() {
        TestCtx().pump->onPump = nullptr;
        form.AutomatTimer->stop();
    }
    TDALISEARCH& Engine() { return *form.DaliSearch(); }
    TDaliGroupsPage& Page() { return *form.GroupsPage; }
    // Needed after a test writes lamps straight into the engine, since the stopped timer brings
    // nothing onto the page. The lists are rebuilt first, because the state of the buttons depends
    // on what is selected in them.
    void Refresh() {
        Page().RefreshGroupLists();
        form.UpdateControls();
    }
    // The clock moves first, then the gateway, then the kernel, and the form's handler comes last
    // so that it sees what the step produced.
    void Tick(DaliEngineRig& rig, int n = 1) {
        for (int i = 0; i < n; ++i) {
            TestCtx().clock->Advance(kDaliTick);
            rig.gateway.Elapse(kDaliTick);
            rig.Kernel();
            form.AutomatTimerTimer();
        }
    }
};

// Searches by object name, because captions depend on the language and on the lamp. Actions of
// submenus are found too. The result is null when the name is missing.
QAction* Action(QMenu* menu, const char* name) {
    for (QAction* a : menu->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

TEST_F(DaliGroupsPageTest, ListsCaptionsAndMovingALampIntoAChannelsGroup) {
    // Two channels, with G1 linked to AC0 and G3 to AC1. A5 is in both groups and so appears in
    // both channel lists; A6 is in none and goes to the list of free lamps.
    DaliGroupsRig rig(2, 0x03, {{1, 0}, {3, 1}}, true, false);
    ShownForm f(rig);
    DaliGroupsGear(f.Engine(), 5, G(1) | G(3), 4, "Hall");
    DaliGroupsGear(f.Engine(), 6, 0, 3, "Desk");
    f.Refresh();
    TDaliGroupsPage& page = f.Page();
    EXPECT_EQ(Texts(page.GroupXList), "   A6 : Desk ( )|");
    EXPECT_EQ(Texts(page.GroupLists[0]), "!* A5 : Hall ( G1 G3 )|");
    EXPECT_EQ(Texts(page.GroupLists[1]), "!* A5 : Hall ( G1 G3 )|");
    EXPECT_TRUE(page.GroupLabels[0]->text().startsWith("G1 << AC0: "));
    EXPECT_TRUE(page.GroupRows[1]->isVisible());
    EXPECT_FALSE(page.GroupRows[2]->isVisible());
    // Both channels command a group, so there is nothing to warn about.
    EXPECT_FALSE(page.DebugAssignGtoDevBtn->isVisible());
    EXPECT_EQ(page.GroupXLabel->text().toStdString(), LngText(nullptr, "DALIConfig/LampGroupFree"));

    // The add buttons and the short panel act on the selected lamp, so focus and row are set
    // before the controls are updated.
    page.GroupXList->setFocus();
    page.GroupXList->setCurrentRow(0);
    f.form.UpdateControls();
    ASSERT_TRUE(page.GroupAddButtons[0]->isEnabled());
    EXPECT_TRUE(page.GroupAddButtons[1]->isEnabled()) << "every channel with a group takes the unassigned lamp";
    ASSERT_TRUE(page.ShortPanel->isVisible());
    // The low two bytes are the DALI frame for A6: the address byte is 6 * 2 + 1 = 0x0D, and 05 is
    // the command RECALL MAX LEVEL.
    EXPECT_EQ(ControlTag(page.ShortOnBtn), 0x40060D05);
    CheckPicture(f.form, "dali_groups_page.png");

    page.GroupAddButtons[0]->click();
    EXPECT_EQ(f.Engine().Lamp(6)->Groups, G(1) << 8) << "with a controller object the lamp gets exactly the group";
    EXPECT_EQ(page.GroupXList->count(), 0);
    // The lamp has moved, not been copied: it left the free list and stands after A5 here.
    EXPECT_EQ(Texts(page.GroupLists[0]), Items(f.Engine(), {5, 6}));
    // Back out of the channel's group.
    page.GroupLists[0]->setFocus();
    // Row 1 is A6, which the click above put after A5.
    page.GroupLists[0]->setCurrentRow(1);
    f.form.UpdateControls();
    ASSERT_TRUE(page.GroupDelButtons[0]->isEnabled());
    page.GroupDelButtons[0]->click();
    // G1 was its only group, so the mask becomes 0 and the lamp returns to the free list.
    EXPECT_EQ(f.Engine().Lamp(6)->Groups, 0u);
    EXPECT_EQ(Texts(page.GroupXList), Items(f.Engine(), {6}));
}

TEST_F(DaliGroupsPageTest, TheShortPanelSwitchesTheSelectedLampOnTheBus) {
    DaliGroupsRig rig(1, 0x01, {{1, 0}}, true, false);
    // The gear must also exist on the simulated bus, because the test ends by reading the level
    // the frame produced there.
    rig.gateway.bus.gear = {DaliGear(5, G(1))};
    ShownForm f(rig);
    f.Tick(rig, 5);
    DaliGroupsGear(f.Engine(), 5, G(1));
    f.Refresh();
    TDaliGroupsPage& page = f.Page();
    // The installer clicks the lamp in the channel's list.
    QApplication::processEvents();
    QListWidget* list = page.GroupLists[0];
    // Item views receive mouse input on their viewport, so the click goes there, at the middle of
    // the first row. The events processed before it let the layout settle, so that this position
    // is right.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(page.ShortPanel->isVisible());
    QWidget* rows = page.GroupLists[0]->viewport();
    EXPECT_LE(page.ShortPanel->geometry().right(), rows->mapTo(&page, QPoint(rows->width(), 0)).x()) << "at the row's right end";
    // Frames sent during start-up are dropped, so that what follows is the button's doing alone.
    rig.gateway.bus.frames.clear();
    page.ShortOnBtn->click();
    // The command goes out on a later tick, not within the click. The wait ends with the first
    // frame, or after 50 ticks (10 s), when the comparison below fails.
    for (int i = 0; i < 50 && rig.gateway.bus.FrameTexts().empty(); ++i) f.Tick(rig);
    // The address byte for A5 is 5 * 2 + 1 = 0x0B, and 05 is the command.
    EXPECT_EQ(rig.gateway.bus.FrameTexts(), (DaliTexts{"0B05"})) << "RECALL MAX LEVEL to A5";
    EXPECT_EQ(rig.gateway.bus.gear[0].level, 254);
}

TEST_F(DaliGroupsPageTest, AMarkOpensTheLampMenuWhoseItemsCommandTheEngine) {
    DaliGroupsRig rig(1, 0x01, {{1, 0}}, true, false);
    ShownForm f(rig);
    DaliGroupsGear(f.Engine(), 5, G(1), 3, "Hall");
    f.Refresh();
    // The marks belong to the address panel, so it is drawn in lamp state mode before the mark of
    // A5 is fetched.
    f.form.DrawAddressPanel(TDaliPanelMode::LampState);
    ShapeWidget* mark = f.form.SearchAddrUsedPanel->Mark(5);
    ASSERT_NE(mark, nullptr);
    // The release alone is sent, at a point just inside the mark, and that is enough to open the
    // menu.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), mark->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mark, &release);
    QMenu* menu = f.Page().LampPopupMenu;
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(Action(menu, "LampPopupTitle")->text().toStdString(), "A5 : Hall");
    EXPECT_FALSE(Action(menu, "LampPopupGroupRead")->isVisible()) << "developer items stay hidden";
    QAction* g4 = Action(menu, "LampPopupGroupSetG4");
    ASSERT_NE(g4, nullptr);
    g4->trigger();
    // Triggering the action from code does not close the popup, so the test hides it.
    menu->hide();
    // The chosen group replaces the old one: G1 is gone and the field is 0x10 << 8 = 0x1000. No
    // channel commands G4, so the lamp now stands in the free list.
    EXPECT_EQ(f.Engine().Lamp(5)->Groups, G(4) << 8);
    EXPECT_EQ(Texts(f.Page().GroupXList), " * A5 : Hall ( G4 )|") << "a change waiting to be written";
}

TEST_F(DaliGroupsPageTest, TheWarningButtonAssignsGroupsToTheChannels) {
    // Three channels, of which only AC0 has a group (G5). AC1 and AC2 command none, which turns
    // their labels red and brings up the button.
    DaliGroupsRig rig(3, 0x07, {{5, 0}}, true, false);
    ShownForm f(rig);
    f.Refresh();
    TDaliGroupsPage& page = f.Page();
    EXPECT_EQ(page.GroupLabels[1]->palette().color(QPalette::WindowText), QColor(Qt::red));
    ASSERT_TRUE(page.DebugAssignGtoDevBtn->isVisible());
    ASSERT_TRUE(page.DebugAssignGtoDevBtn->isEnabled());
    EXPECT_EQ(page.DebugAssignGtoDevBtn->text(), " ! ");
    page.DebugAssignGtoDevBtn->click();
    ASSERT_TRUE(page.GroupPopupMenu->isVisible());
    QAction* first = Action(page.GroupPopupMenu, "GroupPopupDD0Assign");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->text().contains("G0"));
    // The answer is laid in before the trigger, because the question is asked while the action
    // runs.
    TestCtx().messages->answers = {mrYes};
    first->trigger();
    page.GroupPopupMenu->hide();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].icon, MessageIcon::Question);
    TDALIAC& ac = *f.Engine().DaliACMB2;
    // The low byte is the DALI address of a group, 0x80 + 2 * group: 0x80, 0x82 and 0x84 for the
    // three channels. So G0, G1 and G2 went to AC0, AC1 and AC2 in turn, and AC0 lost its former
    // G5.
    for (uint32_t d = 0; d < 3; ++d) EXPECT_EQ(ac.GetAssignedCmdAddr(0, 0xA0 + d, true) & 0xFF, 0x80 + 2 * d) << d;
    EXPECT_FALSE(page.DebugAssignGtoDevBtn->isVisible());
    EXPECT_TRUE(page.GroupLabels[2]->text().startsWith("G2 << AC2"));
}

// The " ! " button stands while a channel commands no group. It can be pressed exactly when its
// menu (that of G0) offers a channel, with or without a lamp selected, and the note above the
// channels names the button only then; otherwise it says how a group is given, or why none can be.
TEST_F(DaliGroupsPageTest, TheWarningButtonIsUsableWhenItsMenuOffersAChannelAndTheNoteSaysSo) {
    struct Case {
        const char* what;
        bool g0OnAC0;
        bool linkTable;
        bool usable;
        const char* remedy;
    };
    // The rig links only G1 to AC1, so channels without a group remain in all three cases. What
    // varies is whether the menu of G0 still has a channel to offer.
    const Case cases[] = {
        {"G0 free", false, true, true, "DALIConfig/ChannelsNoGroupButton"},
        {"G0 already on AC0", true, true, false, "DALIConfig/ChannelsNoGroupMenu"},
        {"no link table", false, false, false, "DALIConfig/ChannelsNoGroupNoTable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaliGroupsRig rig(3, 0x07, {{1, 1}}, true, false);
        // Replaces the rig's table before the form is built. AC0 and AC1 now have groups and AC2
        // has none, so the button still stands although G0 is taken.
        if (c.g0OnAC0) SetMem6(*rig.device, DaliGroupTables({{0, 0}, {1, 1}}));
        if (!c.linkTable) {
            // Read, and it holds none.
            rig.device->MemType6 = TTOLKMem{};
            rig.device->MemBase.ReadDate = 45000.5;
        }
        ShownForm f(rig);
        TDaliGroupsPage& page = f.Page();
        for (const bool lampSelected : {false, true}) {
            SCOPED_TRACE(lampSelected ? "a lamp selected" : "no lamp");
            if (lampSelected) DaliGroupsGear(f.Engine(), 4, G(7));  // in no channel's group
            f.Refresh();
            // The refresh selects the only free lamp by itself, with no click needed. In the first
            // pass the list is empty and the row is -1.
            ASSERT_EQ(page.GroupXList->currentRow(), lampSelected ? 0 : -1);
            ASSERT_TRUE(page.DebugAssignGtoDevBtn->isVisible());
            EXPECT_EQ(page.DebugAssignGtoDevBtn->isEnabled(), c.usable);
            ASSERT_TRUE(page.ChannelsNoteLabel->isVisible());
            const QString note = page.ChannelsNoteLabel->text();
            // The note's beginning is left open; the remedy has to be its last sentence, after a
            // space.
            EXPECT_TRUE(note.endsWith(QString::fromStdString(" " + LngText(nullptr, c.remedy)))) << note.toStdString();
            EXPECT_EQ(note.contains("with the \" ! \" button"), c.usable) << note.toStdString();
        }
        // A real mouse click shows the effect for the user: a disabled button ignores it and the
        // menu stays closed.
        QTest::mouseClick(page.DebugAssignGtoDevBtn, Qt::LeftButton);
        EXPECT_EQ(page.GroupPopupMenu->isVisible(), c.usable);
        page.GroupPopupMenu->hide();
    }
}

// The note above the channels of a read device without a link table whose four channels command
// no group (as the four-channel regulator's) runs to several lines: at every size the dialog is
// given, down to its smallest, the note is as high as its lines wrapped at its width and lies
// whole inside the page, its first and its last line shown.
TEST_F(DaliGroupsPageTest, TheChannelsNoteIsWhollyVisible) {
    DaliGroupsRig rig(4, 0x0F, {}, true, false);
    // An empty table together with a read date means that the device was read and has no links, as
    // opposed to not having been read yet.
    rig.device->MemType6 = TTOLKMem{};
    rig.device->MemBase.ReadDate = 45000.5;
    ShownForm f(rig);
    for (int32_t n : {0, 1, 2}) DaliGroupsGear(f.Engine(), n, 0);
    f.Refresh();
    TDaliGroupsPage& page = f.Page();
    const QLabel* note = page.ChannelsNoteLabel;
    // The height of a wrapped text depends on its width, so one layout pass can ask for another.
    // Several rounds are run so that the geometry is final before it is measured.
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    };
    settle();
    ASSERT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().endsWith(QString::fromStdString(LngText(nullptr, "DALIConfig/ChannelsNoGroupNoTable"))))
        << note->text().toStdString();
    // Taken before the loop, because the resizes change the form and the later sizes are meant
    // relative to the opened one.
    const int width = f.form.width();
    const int height = f.form.height();
    struct Size {
        const char* what;
        int width, height;
    };
    // A size of 1 is not reached: the window stops at its minimum, which gives the smallest dialog
    // a user can make.
    const Size sizes[] = {
        {"as opened", width, height},
        {"lowest", width, 1},
        {"narrowest and lowest", 1, 1},
        {"wide", width + 400, height},
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.what);
        f.form.resize(size.width, size.height);
        settle();
        ASSERT_TRUE(note->isVisible());
        const int lines = note->heightForWidth(note->width());
        EXPECT_GE(note->height(), lines) << "wrapped at " << note->width() << " its text takes " << lines;
        // With a single line the test would prove nothing about wrapping.
        EXPECT_GT(lines, note->fontMetrics().lineSpacing()) << "more than one line";
        // The visible region leaves out what parent widgets clip, so it equals the whole rectangle
        // only when nothing is cut off.
        EXPECT_EQ(note->visibleRegion().boundingRect(), note->rect()) << "cut by the page";
        // Note and rows may have different parents, so both are mapped to the page before they are
        // compared.
        const QRect onPage(note->mapTo(&page, QPoint(0, 0)), note->size());
        EXPECT_TRUE(page.rect().contains(onPage));
        for (const QWidget* row : page.GroupRows) {
            // The geometry of a hidden row means nothing on the screen, so it is skipped.
            if (!row->isVisible()) continue;
            const QRect rowOnPage(row->mapTo(&page, QPoint(0, 0)), row->size());
            EXPECT_FALSE(rowOnPage.intersects(onPage)) << row->objectName().toStdString() << " runs over the note";
        }
        // The loop variable refers to the array element itself, so the difference is its index, 0
        // to 3, and each size gets its own picture.
        CheckPicture(f.form, "dali_groups_page_note_" + std::to_string(&size - sizes) + ".png");
    }
}

TEST_F(DaliGroupsPageTest, TheEnginesLampCommandsOpenTheLampEditor) {
    DaliGroupsRig rig(1, 0x01, {{1, 0}}, true, false);
    ShownForm f(rig);
    // A reference to the engine's entry, so the checks below see directly what the editor wrote.
    TDaliLamp& lamp = DaliGroupsGear(f.Engine(), 5, G(1), 3, "Old");
    f.Refresh();
    // Closed without "Set": nothing changes.
    WhenTheDialogOpens<TDaliLampEditForm>([](TDaliLampEditForm& e) {
        // Both a name and a group are edited, to show that neither reaches the lamp unless the
        // editor is confirmed.
        e.ActLampNameEdit->selectAll();
        QTest::keyClicks(e.ActLampNameEdit, "Lost");
        e.GroupButtons[3]->click();
    });
    f.Engine().LampConfigCmd(5, 0x07000000);
    EXPECT_EQ(lamp.Name, "Old");
    EXPECT_EQ(lamp.Groups, G(1) << 8);

    // A double click on the list renames.
    WhenTheDialogOpens<TDaliLampEditForm>([](TDaliLampEditForm& e) {
        EXPECT_FALSE(e.GroupsToolBar->isVisible()) << "renaming shows no groups";
        e.ActLampNameEdit->selectAll();
        QTest::keyClicks(e.ActLampNameEdit, "Hall");
        CheckPicture(e, "dali_lamp_edit_rename.png");
        e.OKButton->click();
    });
    // The handler is called directly, without a mouse event, so the row it acts on must be
    // selected first.
    f.Page().GroupLists[0]->setCurrentRow(0);
    f.Page().GroupListDblClick(f.Page().GroupLists[0]);
    EXPECT_EQ(lamp.Name, "Hall");
    EXPECT_EQ(Texts(f.Page().GroupLists[0]), Items(f.Engine(), {5}));
    // The list and Items share one formatting function, so the comparison above would pass even
    // with a wrong text. This one checks the wording itself.
    EXPECT_NE(Texts(f.Page().GroupLists[0]).find("A5 : Hall ( G1 )"), std::string::npos);
}

TEST_F(DaliGroupsPageTest, LampEditorAddressChange) {
    DaliGroupsRig rig(1, 0x01, {{1, 0}});
    TDALISEARCH& e = *rig.engine;
    rig.Gear(0, G(5), 3, "Known");
    TDaliLamp& moving = rig.Gear(7, G(2), 4, "Coming");
    // 0x0B is the address byte 5 * 2 + 1: the entry at A7 is a gear that still answers at A5 on
    // the bus.
    moving.OldShortAddr = 0x0B;
    {
        TDaliLampEditForm form(nullptr, rig.obj, e, 7, 0x04000000);
        form.show();
        EXPECT_EQ(form.ActLampSAPanel->text(), "A5");
        EXPECT_TRUE(form.ChangeSAPanel->isVisible());
        // An address change is already waiting for this lamp, so no second one can be chosen on
        // top of it.
        EXPECT_FALSE(form.ChangeSACombo->isEnabled());
        EXPECT_TRUE(form.ChangeSABtn->isVisible());
        EXPECT_FALSE(form.ChangeSABtn->isEnabled());
        EXPECT_EQ(form.windowTitle(), "Setup for control gear A7");
    }
    TDaliLamp& lamp = rig.Gear(4, G(1), 3, "New");
    TDaliLampEditForm form(nullptr, rig.obj, e, 4, 0x04000000);
    form.show();
    EXPECT_TRUE(form.GroupsToolBar->isVisible());
    EXPECT_TRUE(form.GroupButtons[1]->isChecked());
    EXPECT_FALSE(form.ChangeSABtn->isVisible());
    // A0 is picked by its data value. It is taken by "Known", so the button offers to replace, and
    // the warning says that the occupant will move on to A1.
    form.ChangeSACombo->setCurrentIndex(form.ChangeSACombo->findData(0));
    EXPECT_TRUE(form.ChangeSABtn->isVisible());
    EXPECT_EQ(form.ChangeSABtn->text(), "Replace");
    EXPECT_EQ(form.ChangeSAWarningLabel->text(), "CG A0 >> A1  ");
    // G1 was checked when the form opened. After the two clicks only G3 remains, as the loop over
    // all 16 buttons shows.
    form.GroupButtons[1]->click();
    form.GroupButtons[3]->click();
    for (int g = 0; g < 16; ++g) EXPECT_EQ(form.GroupButtons[static_cast<size_t>(g)]->isChecked(), g == 3) << g;
    CheckPicture(form, "dali_lamp_edit_address.png");
    form.OkFlagButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The moved lamp remembers where it came from as an address byte: 4 * 2 + 1 = 0x09 for A4. The
    // displaced one at A1 holds 0 * 2 + 1 = 0x01 for A0.
    EXPECT_EQ(e.Lamp(0)->OldShortAddr, 0x09);
    EXPECT_EQ(e.Lamp(0)->Groups, G(3) << 8);
    EXPECT_TRUE(e.Lamp(0)->LockShort);
    EXPECT_EQ(e.Lamp(1)->OldShortAddr, 0x01);
    EXPECT_EQ(e.Lamp(1)->Name, "Known");
    // The reference still points at entry 4, which the move left empty; 255 marks it as having no
    // short address.
    EXPECT_EQ(lamp.ShortAddr, 255);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
