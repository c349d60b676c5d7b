/*
 * Opens the identification window over a real main window and feeds it hand-made messages, with no
 * radio involved. A HeardTx is added to the project's elements, its message goes through the port
 * into the port's table, and RefreshStep, called by the tests themselves, carries the table into
 * the grid. The device services are set in the shared context before a main window is built. The
 * context also holds the settings file name, the debug flags and the placement port, so tests that
 * change these put them back. Table rows count from 1, grid rows from 0.
 */
#include "gui/main/ident_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <memory>

#include "core/model/cmdi_state.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/radio_message.h"
#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/program_context.h"
#include "core/model/project_places_port.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/main_window_core.h"
#include "gui/app/qt_project_places_port.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/ident_grid_delegate.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "tests/gui/support/event_loop.h"
#include "tests/gui/support/typed_prompt_answers.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A transmitter heard while searching, outside the project.
class HeardTx final : public TTOLKElement {
public:
    // One object with the element's own ID, pointing back to the element that owns it. laSearch200
    // is what puts the transmitter outside the project until something takes it in.
    explicit HeardTx(int32_t id) {
        ID = id;
        Platny = true;
        ArrayIdent = laSearch200;
        CMDIMode = cmdiTxOnly;
        IDNum = 1;
        Objects = std::make_unique<TTOLKObject>();
        Objects->Parent = this;
        Objects->ID = id;
    }
    int32_t DejTyp(const TTOLKObject*, bool) override { return 0; }
    // Answers for its own ID only; any other gives null, whatever the second argument says.
    TTOLKObject* ObjectOfTxID(int32_t id, bool) override { return id == ID ? Objects.get() : nullptr; }
};

// Follows one window through its life: compact when opened from the tree, kept by a second open,
// grown by the first message, and gone with its table after closing.
TEST(IdentForm, OpensCompactAndGrowsWithTheFirstTransmitter) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm main;
    ASSERT_TRUE(main.IsBuilt());
    // Declared after the main window, so it is destroyed first, while the core it was given still
    // exists.
    TQtIdentFormPort port(*main.Core(), &main);
    port.ShowIdentForm(nullptr, kIdentOpenFromTree);
    TIdentForm* form = port.Form();
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_GE(form->width(), 600);
    EXPECT_FALSE(form->IdentGrid->isVisible()) << "only the header until a transmitter is heard";
    // With the grid hidden the window is exactly as high as its header.
    EXPECT_EQ(form->height(), form->IdentTopPanel->height());
    EXPECT_TRUE(port.IdentFormActive());
    EXPECT_TRUE(port.IdentFormOpenedFromTree());
    EXPECT_EQ(form->IdentFiltrTabControl->currentIndex(), kIdentTabAll);

    // A second open keeps the one window.
    port.ShowIdentForm(nullptr, kIdentOpenFromMenu);
    // Pointers to the form taken before a second open therefore stay good.
    EXPECT_EQ(port.Form(), form);

    ASSERT_NE(ProjectElements(), nullptr);
    // The list takes the element over and returns it as its base type; the cast holds because a
    // HeardTx was handed in on the same line.
    HeardTx& tx = static_cast<HeardTx&>(
        *ProjectElements()->Add(std::make_unique<HeardTx>(0x5A0101)));
    TTOLKMessage m;
    m.DevID = tx.ID;
    m.MsgType = 2;
    m.MsgData[0] = 7;
    m.MsgData[1] = 2;
    m.MsgData[2] = 0x80;
    m.MsgData[6] = 0x10;
    m.RSSI = -55;
    // The message comes with the object it belongs to, as the receiving side would have looked it
    // up by ID.
    port.IdentFormAddMessage(m, tx.Objects.get(), 0);
    ASSERT_EQ(port.Table().HighestRow(), 1) << "taken";
    ASSERT_NE(main.Core()->RFKernel->HledejID(0x5A0101), nullptr);
    // The table has had the entry since the message; the grid and the window's height follow with
    // this step.
    form->RefreshStep();
    QApplication::processEvents();
    ASSERT_EQ(port.Table().HighestRow(), 1);
    EXPECT_TRUE(form->IdentGrid->isVisible());
    EXPECT_GT(form->height(), form->IdentTopPanel->height());
    ASSERT_EQ(form->IdentGrid->rowCount(), 1);
    EXPECT_EQ(form->IdentGrid->item(0, 3)->text().trimmed(), "5A0101");
    // HeardTx sets no name, and the name column then shows the ID in brackets.
    EXPECT_EQ(form->IdentGrid->item(0, 4)->text().trimmed(), "[5A0101]");
    EXPECT_EQ(form->IdentGrid->currentRow(), 0) << "moved to the top and selected";
    EXPECT_EQ(port.IdentFormSelectedID(), 0x5A0101);
    // isVisibleTo asks about the button's own state within the form, whether or not the form
    // itself is on screen.
    EXPECT_TRUE(form->IdentInfoAddButton->isVisibleTo(form)) << "outside the project: the add button";
    SaveTestPicture(form->grab(), "ident_form.png");

    port.CloseIdentForm();
    // The form pointer taken above must not be used after the close.
    EXPECT_EQ(port.Form(), nullptr);
    EXPECT_FALSE(port.IdentFormActive());
    EXPECT_TRUE(port.Table().Empty()) << "closing empties the table";
}

// The announcing message of the first test with the ID and the signal strength left open. Bytes
// not set here keep what TTOLKMessage starts with.
TTOLKMessage IniMessage(int32_t id, int rssi) {
    TTOLKMessage m;
    m.DevID = id;
    m.MsgType = 2;
    m.MsgData[0] = 7;
    m.MsgData[1] = 2;
    m.MsgData[2] = 0x80;  // initialisation, acknowledge requested: the direct path
    m.MsgData[6] = 0x10;
    m.RSSI = rssi;
    return m;
}

// -100 stands for a missing cell. A cell that has no icon data reads as 0, because toInt of an
// empty QVariant gives 0.
int Icon(const QTableWidget& grid, int row, int col) {
    const QTableWidgetItem* item = grid.item(row, col);
    return item ? item->data(TIdentGridDelegate::kIconRole).toInt() : -100;
}

// Emits aboutToShow by hand, so that whatever the form prepares when its menu opens is done
// without a menu on screen. The action is looked for in the popup first and then in the whole
// form; null if neither has it.
QAction* Option(TIdentForm& form, const char* name) {
    emit form.IdentConfigPopup->aboutToShow();
    return form.IdentConfigPopup->findChild<QAction*>(name) ? form.IdentConfigPopup->findChild<QAction*>(name)
                                                             : form.findChild<QAction*>(name);
}

// The stored options shape the window; the signal grid and the information group show the
// selected transmitter; option changes and column widths go back to the settings file.
TEST(IdentForm, SettingsSignalGridAndInformationGroup) {
    // The file has to be written before the window opens, as the stored options are read for its
    // first layout. The folder is declared before the main window and so outlives it.
    TempFolder work;
    Ctx().settingsFileName = work / "settings.ini";
    TempFolder::WriteFile(Ctx().settingsFileName,
                          "[Identification]\nMode=3\nRowCount=1\nColNameW=200\nListening/FormWidth=700\n");
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm main;
    ASSERT_TRUE(main.IsBuilt());
    TQtIdentFormPort port(*main.Core(), &main);
    port.ShowIdentForm(nullptr, kIdentOpenFromMenu);
    TIdentForm* form = port.Form();
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    // 700 and 200 come from FormWidth and ColNameW in the file; column 0 has no key there and
    // keeps its built-in 21.
    EXPECT_EQ(form->width(), 700);
    EXPECT_EQ(form->IdentGrid->columnWidth(4), 200);
    EXPECT_EQ(form->IdentGrid->columnWidth(0), 21);
    EXPECT_FALSE(form->IdentGrid->horizontalHeaderItem(0)->icon().isNull()) << "the battery heading's icon";
    EXPECT_TRUE(form->IdentInfoGroup->isVisible());
    EXPECT_TRUE(form->IdentRssiGroup->isVisible());
    // Nothing is selected yet: the groups are shown but empty, and the select button is visible
    // but disabled.
    EXPECT_FALSE(form->IdentInfoBottonPanel->isVisibleTo(form)) << "no transmitter selected";
    EXPECT_FALSE(form->IdentRssiGrid->isEnabled());
    EXPECT_FALSE(form->IdentInfoAddButton->isVisibleTo(form)) << "one of the two buttons in their place";
    EXPECT_TRUE(form->IdentInfoLeftButton->isVisibleTo(form));
    EXPECT_FALSE(form->IdentInfoLeftButton->isEnabled());
    // Kept from the stored RowCount=1, to compare with the height for sixteen rows further down.
    const int oneRow = form->IdentGrid->height();

    // One transmitter at -55 dBm now fills both groups, as it becomes the current row with the
    // first refresh.
    HeardTx& tx = static_cast<HeardTx&>(*ProjectElements()->Add(std::make_unique<HeardTx>(0x5A0101)));
    TTOLKMessage m = IniMessage(tx.ID, -55);
    port.IdentFormAddMessage(m, tx.Objects.get(), 0);
    form->RefreshStep();
    ASSERT_EQ(form->CurrentDevID(), 0x5A0101);
    const QTableWidget& grid = *form->IdentGrid;
    EXPECT_EQ(Icon(grid, 0, 0), 1) << "battery good";
    EXPECT_EQ(Icon(grid, 0, 1), 5) << "-55 dBm";
    EXPECT_EQ(Icon(grid, 0, 2), 0) << "no repeater";
    EXPECT_EQ(Icon(grid, 0, 3), 12) << "the selected row";
    EXPECT_EQ(Icon(grid, 0, 4), 8) << "outside the project";
    EXPECT_TRUE(grid.item(0, 0)->data(TIdentGridDelegate::kColourRole).value<QColor>().isValid())
        << "yellow after the initialisation message";
    const QTableWidget& rssi = *form->IdentRssiGrid;
    EXPECT_TRUE(rssi.isEnabled());
    EXPECT_EQ(rssi.item(0, 0)->text(), "    Tx");
    EXPECT_EQ(Icon(rssi, 0, 0), 12);
    // The signal grid uses the same icon numbers as the list: 12 marks the selected one in its
    // heading row, and 5 is again the picture for -55 dBm.
    EXPECT_EQ(Icon(rssi, 1, 0), 5);
    EXPECT_FALSE(rssi.isColumnHidden(7)) << "eight paths with acknowledged messages";
    EXPECT_NE(form->IdentInfoGroup->title().indexOf("[ID: 5A0101]"), -1);
    EXPECT_TRUE(form->IdentInfoBottonPanel->isVisibleTo(form));
    EXPECT_NE(form->IdentInfoText->text().indexOf("[5A0101]"), -1) << "the name in full";
    EXPECT_TRUE(form->IdentInfoAddButton->isEnabled());
    // The layout settles in the event loop; before that the text would still have its old height.
    QApplication::processEvents();
    EXPECT_GE(form->IdentInfoText->height(), form->IdentInfoText->sizeHint().height()) << "the information whole";
    EXPECT_LT(form->IdentInfoAddButton->x(), form->IdentInfoDeleteButton->x() / 2) << "in the select button's place";
    SaveTestPicture(form->grab(), "ident_form_groups.png");

    // Options: signal group off, sixteen rows, dBm.
    QAction* rssiShow = Option(*form, "IdentPopupRssiShow");
    ASSERT_NE(rssiShow, nullptr);
    EXPECT_TRUE(rssiShow->isChecked());
    // The action is checked, so triggering it unchecks it and hides the group at once.
    rssiShow->trigger();
    EXPECT_FALSE(form->IdentRssiGroup->isVisibleTo(form));
    QAction* rows16 = Option(*form, "IdentPopupSize16");
    ASSERT_NE(rows16, nullptr);
    rows16->trigger();
    // Going from one row to sixteen adds fifteen row heights; asking for more than ten leaves room
    // for what the layout takes away.
    EXPECT_GT(form->IdentGrid->height(), oneRow + 10 * form->IdentGrid->verticalHeader()->defaultSectionSize());
    // The cell's text changes with the option itself, without another RefreshStep.
    Option(*form, "IdentPopupdBm")->trigger();
    EXPECT_TRUE(grid.item(0, 1)->text().contains("dBm"));
    EXPECT_FALSE(Option(*form, "IdentPopupAddTx")->isVisible()) << "only with debug function $10";
    // Column 5 is the one stored as ColTypeW, looked for in the file below.
    form->IdentGrid->setColumnWidth(5, 150);

    port.CloseIdentForm();
    // Read only after the close, so that what is saved on closing is in the file too.
    std::ifstream in(Ctx().settingsFileName);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The two options changed above take Mode from 3 to 5: in binary from 011 to 101, one bit
    // cleared and one set, the lowest kept. ColNameW was not touched and has to survive the
    // saving.
    EXPECT_NE(text.find("Mode=5"), std::string::npos) << text;
    EXPECT_NE(text.find("RowCount=16"), std::string::npos) << text;
    EXPECT_NE(text.find("ColTypeW=150"), std::string::npos) << text;
    EXPECT_NE(text.find("ColNameW=200"), std::string::npos) << text;
    // The folder goes with the test, so the context must not keep a path into it.
    Ctx().settingsFileName.clear();
}

// The main window shown with its identification window opened from the menu (the window core
// holds the port: the trees ask it for a dragged row) and a new transmitter heard announcing
// itself, current in the window.
struct IdentOverMain {
    // A constructor cannot use ASSERT, so a missing form is only stepped over here, and the tests
    // check the pointer before they use it.
    explicit IdentOverMain(int32_t id) {
        main.show();
        auto owned = std::make_unique<TQtIdentFormPort>(*main.Core(), &main);
        // The plain pointer is taken before the port moves into the core, which owns it from then
        // on.
        port = owned.get();
        main.Core()->SetIdentFormPort(std::move(owned));
        port->ShowIdentForm(nullptr, kIdentOpenFromMenu);
        form = port->Form();
        tx = &static_cast<HeardTx&>(*ProjectElements()->Add(std::make_unique<HeardTx>(id)));
        TTOLKMessage m = IniMessage(id, -70);
        port->IdentFormAddMessage(m, tx->Objects.get(), 0);
        if (form) form->RefreshStep();
    }
    // The main window is the only member that owns anything: the port belongs to its core, and the
    // transmitter to the project's element list.
    TMainForm main;
    TQtIdentFormPort* port = nullptr;
    TIdentForm* form = nullptr;
    HeardTx* tx = nullptr;
};

// The add button drops the row onto the project tree, which takes the transmitter into the
// project; a device dragged from the project tree onto the window joins the table.
TEST(IdentForm, AddButtonTakesTheTransmitterIntoTheProjectAndTreeDropsJoin) {
    // Goes both ways with one transmitter: from the window into the project by the button, then
    // from the project tree back into the window by a drop.
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    IdentOverMain w(0x5A0102);
    TMainForm& main = w.main;
    ASSERT_TRUE(main.IsBuilt());
    // The base port stands in for the one with a dialog; a modal dialog would keep the click below
    // from returning.
    Ctx().SetProjectPlacesPort(std::make_unique<IProjectPlacesPort>());  // no placement dialog
    TQtIdentFormPort& port = *w.port;
    TIdentForm* form = w.form;
    ASSERT_NE(form, nullptr);
    HeardTx& tx = *w.tx;
    ASSERT_EQ(form->CurrentDevID(), 0x5A0102);
    ASSERT_TRUE(form->IdentInfoAddButton->isVisibleTo(form));
    form->IdentInfoAddButton->click();
    // It is the same element as before, now a member of the project list, so the reference stays
    // good.
    EXPECT_TRUE(tx.IsInArray(laProject)) << "taken into the project";
    // The entry leaves the table with the next refresh, not with the click.
    form->RefreshStep();
    EXPECT_TRUE(port.Table().Empty()) << "a new transmitter that joined the project leaves the table";

    // Dragged from the project tree, where adding selected it.
    auto* tree = main.findChild<TDeviceTreeView*>("ProjectTreeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->Tree()->Selected(), nullptr);
    // The source widget decides: the window's own grid is refused even for a real drop.
    EXPECT_FALSE(form->TreeDrop(form->IdentGrid, true)) << "only trees drop here";
    // The second argument tells a drop from a drag still moving: false only answers whether the
    // tree would be accepted, true adds its selected device.
    EXPECT_TRUE(form->TreeDrop(tree, false));
    EXPECT_TRUE(port.Table().Empty()) << "a drag over adds nothing";
    EXPECT_TRUE(form->TreeDrop(tree, true));
    EXPECT_EQ(port.Table().HighestRow(), 1);
    // Now in the project, the transmitter may stand in the table again, because it was put there
    // as a project device.
    EXPECT_EQ(port.Table().EntryAtRow(1)->DevID, 0x5A0102);
    port.CloseIdentForm();
}

// The placement dialog that taking a transmitter in opens stands over the identification
// window, which stays on top of the main window: owned by the main window it opened hidden
// behind it, and the window, blocked by it, seemed to hang.
TEST(IdentForm, ThePlacementDialogOpensOverTheIdentificationWindow) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    IdentOverMain w(0x5A0103);
    ASSERT_TRUE(w.main.IsBuilt());
    // The port is given the main window, yet the dialog's owner has to turn out to be the
    // identification window.
    Ctx().SetProjectPlacesPort(std::make_unique<TQtProjectPlacesPort>(&w.main));
    TIdentForm* form = w.form;
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->CurrentDevID(), 0x5A0103);
    form->activateWindow();
    // activateWindow only asks the window system; this makes the form Qt's active window even
    // where no window manager answers.
    QApplication::setActiveWindow(form);
    QWidget* owner = nullptr;
    bool opened = false;
    // Queued before the click, because the dialog runs its own event loop inside click(). The
    // timer fires in that loop, notes the owner while the dialog exists, and rejects it so that
    // click() can return.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            owner = dialog->parentWidget();
            dialog->reject();
        }
    });
    form->IdentInfoAddButton->click();
    EXPECT_TRUE(opened) << "taking a transmitter in asks for its placement";
    EXPECT_EQ(owner, form);
    // The Qt port holds a pointer to the main window, which ends with this test, so it is replaced
    // before that.
    Ctx().SetProjectPlacesPort(std::make_unique<IProjectPlacesPort>());
    w.port->CloseIdentForm();
}

// The add-by-ID box is there only with debug function $10; a text that names no transmitter is
// refused with a message and adds nothing. A cell whose text is cut shows it whole as its hint.
TEST(IdentForm, AddByIDRefusesUnknownTextsAndCutCellsHint) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm main;
    ASSERT_TRUE(main.IsBuilt());
    TQtIdentFormPort port(*main.Core(), &main);
    port.ShowIdentForm(nullptr, kIdentOpenFromMenu);
    TIdentForm* form = port.Form();
    ASSERT_NE(form, nullptr);
    // Set before the menu is prepared, since the action's visibility is decided in aboutToShow.
    Ctx().appModeFlags.DbgFcnEn = 0x10;
    QAction* addTx = Option(*form, "IdentPopupAddTx");
    ASSERT_NE(addTx, nullptr);
    EXPECT_TRUE(addTx->isVisible());
    // An ID of no transmitter keeps the box on it, naming it, with the text to mend.
    QString preset;
    // Registered before the trigger, which does not return until the prompt is closed. Ok() gives
    // false because the prompt refuses the text and stays open, so Cancel has to end it.
    WhenTheTypedPromptOpens([&preset](TTypedPromptAnswer& box) {
        preset = box.Text();
        box.Type("12345G");
        EXPECT_FALSE(box.Ok()) << "the box stays";
        EXPECT_EQ(box.Text(), "12345G");
        box.Cancel();
    });
    // The list of messages is shared, so only the growth by one is checked and not its whole
    // length.
    const size_t shownBefore = TestCtx().messages->shown.size();
    addTx->trigger();
    EXPECT_EQ(preset, "??????");
    ASSERT_EQ(TestCtx().messages->shown.size(), shownBefore + 1);
    std::string caption = LngText(nullptr, "SearchTab/InputID");
    caption.pop_back();  // the prompt's colon
    // The message is headed by the prompt's own caption: its colon is taken off above and put back
    // here with a space after it.
    EXPECT_EQ(TestCtx().messages->shown.back().text, caption + ": " + LngText(nullptr, "Listening/AddTxNotValid"));
    EXPECT_TRUE(port.Table().Empty());
    // Back to no debug function, as the flags live in the shared context.
    Ctx().appModeFlags.DbgFcnEn = 0;

    HeardTx& tx = static_cast<HeardTx&>(*ProjectElements()->Add(std::make_unique<HeardTx>(0x5A0103)));
    TTOLKMessage m = IniMessage(tx.ID, -60);
    port.IdentFormAddMessage(m, tx.Objects.get(), 0);
    form->RefreshStep();
    // The hint depends on the width a cell really has, so the window has to be shown and laid out
    // first.
    form->show();
    QApplication::processEvents();
    QTableWidget& grid = *form->IdentGrid;
    EXPECT_EQ(form->CellHint(0, 0), LngText(nullptr, "Listening/BatteryGood").c_str()) << "cut in its narrow column";
    // The same text is tried at two widths: 400 pixels hold "[5A0103]" and give no hint, 30 cut it
    // and give the whole text.
    grid.setColumnWidth(4, 400);
    EXPECT_EQ(form->CellHint(0, 4), QString()) << "a text that fits has no hint";
    grid.setColumnWidth(4, 30);
    EXPECT_EQ(form->CellHint(0, 4), "[5A0103]");
    // Shown when the mouse rests on the cell.
    const QRect cell = grid.visualRect(grid.model()->index(0, 4));
    // visualRect is in the viewport's coordinates, so the event goes to the viewport and not to
    // the table; the second point is the same place on the screen, where the tip is shown.
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "[5A0103]");
    port.CloseIdentForm();
}

// The project menu opens the whole window, listening to project and new devices alike.
TEST(IdentForm, ProjectMenuOpensTheWholeWindow) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm main;
    ASSERT_TRUE(main.IsBuilt());
    main.show();
    QAction* item = main.Actions()->Action("MenuIdentifikace");
    ASSERT_NE(item, nullptr);
    // A disabled action ignores trigger(), so the test waits until the program enables the menu
    // item, for five seconds at the most.
    ASSERT_TRUE(RunUntil([&] { return item->isEnabled(); }, 5000));
    item->trigger();
    // The window was opened by the program and not through a port of the test, so it is looked up
    // among the main window's children.
    auto* form = main.findChild<TIdentForm*>();
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    // No transmitter has been heard, and still the grid is there: opening from the menu skips the
    // compact form that the tree's tool starts with.
    EXPECT_TRUE(form->IdentGrid->isVisibleTo(form)) << "not compact";
    EXPECT_EQ(form->IdentFiltrTabControl->currentIndex(), kIdentTabAll);
    form->close();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
