// The placement dialog on a device of the main project, as a user works it, and the places port
// that opens it for the device model.
#include "gui/app/place_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/app/qt_project_places_port.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_builder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Selects the item with the value as a user would.
void Choose(QComboBox* combo, int value) {
    // Looks the item up by its data, the place's number, because the row depends on which places
    // are listed. A failed ASSERT leaves this helper only: the calling test goes on with the old
    // selection.
    const int index = combo->findData(value);
    ASSERT_GE(index, 0) << combo->objectName().toStdString() << " has no item " << value;
    combo->setCurrentIndex(index);
}

// Section 1, floor 2, room 5: the kitchen of the test's project.
TTOLKPlace Kitchen() {
    // Matches the ID 0x010205 that SetUp adds to the project: section 1 in the third byte, floor 2
    // in the second, room 5 in the lowest.
    TTOLKPlace place;
    place.Enabled = true;
    place.Section = 1;
    place.Floor = 2;
    place.Room = 5;
    return place;
}

std::vector<QString> Texts(const QComboBox* combo) {
    std::vector<QString> texts;
    for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i));
    return texts;
}

// Works the placement dialog once the port has shown it modally, then closes it either way.
void WhenTheDialogOpens(std::function<void(TPlaceSetupForm&)> work) {
    // A zero timer fires once an event loop runs, here the one the modal dialog starts. So this
    // must be called before EditPlace, which does not return while the dialog is open. The work is
    // copied into the timer's lambda and outlives this function.
    QTimer::singleShot(0, [work] {
        auto* form = qobject_cast<TPlaceSetupForm*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "no placement dialog was shown";
            return;
        }
        work(*form);
        // A dialog that OK or Cancel has closed is left alone. One still open is rejected, or
        // EditPlace would never return and the test would hang.
        if (form->isVisible()) form->reject();
    });
}

// Gives each test a main project with one section, floor and room, and one unplaced device
// labelled "Pump". The places port is the real one, while the workspace port records what is
// reported to the project.
class PlaceSetupFormTest : public testing::Test {
protected:
    void SetUp() override {
        // The tests compare English texts, so the language is loaded first. A failed ASSERT in
        // SetUp keeps the test body from running.
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        TTOLKInitElement::FillInitElements();
        project = TTOLKProjectFile::InitMainProject();
        project->AddPlaceElement(0x010000, "Hall");
        project->AddPlaceElement(0x010200, "Ground");
        project->AddPlaceElement(0x010205, "Kitchen");
        device = project_builder::AddDevice(*project, 0xBC0001, 1);
        ASSERT_NE(device, nullptr);
        // The name memory as read from the device: a slot for the device and one per object.
        device->MemOBJName.Mem.assign(static_cast<size_t>(32 * (device->ObjNum + 1)), 0);
        // Length has to agree with the size of Mem: 32 bytes per slot, so a device with one object
        // has 2 slots and 64 bytes.
        device->MemOBJName.Length = 32 * (device->ObjNum + 1);
        device->MemOBJName.State = msRead;
        // Index -1 stands for the device itself rather than one of its objects.
        device->NastavNazev(-1, "Pump");
        device->UpdateUmisteni();
        workspace = &InstallRecordingWorkspacePort();
        Ctx().SetProjectPlacesPort(std::make_unique<TQtProjectPlacesPort>());
    }

    TTOLKProjectFile* project = nullptr;
    TTOLKElement* device = nullptr;
    RecordingWorkspacePort* workspace = nullptr;
};

TEST_F(PlaceSetupFormTest, OkStoresThePlaceAndTheProjectHearsOnce) {
    WhenTheDialogOpens([](TPlaceSetupForm& form) {
        // The placement is switched on first, then chosen from the section down. The numbers 1, 2
        // and 5 lead to the kitchen added in SetUp.
        form.SetButton->click();
        Choose(form.SectionCombo, 1);
        Choose(form.FloorCombo, 2);
        Choose(form.RoomCombo, 5);
        form.OKButton->click();
    });
    EXPECT_EQ(device->EditPlace(0), 1);
    // Comparing the whole vector also catches a second report, which would make it longer.
    EXPECT_EQ(workspace->sent, std::vector<int32_t>{0});
    const TTOLKPlace* cached = device->GetUmisteni(-1, false);
    // Section 1, floor 2 and room 5 pack to 0x010000 + 0x0200 + 0x05 = 0x010205.
    EXPECT_EQ(TEIOClass::TreeCacheGenPlaceID(0, cached), 0x010205u);
    EXPECT_TRUE(cached->Enabled);
    // Placement and label share one slot, so the label has to survive the placement being written.
    EXPECT_EQ(device->Nazev(-1, false, false, false), "Pump");
}

TEST_F(PlaceSetupFormTest, CancelStoresNothingAndSendsNothing) {
    // A full copy of the name memory, so that the comparison after Cancel covers the label and the
    // placement byte for byte.
    const std::vector<uint8_t> names = device->MemOBJName.Mem;
    WhenTheDialogOpens([](TPlaceSetupForm& form) {
        form.LabelEdit->setText("Changed");
        form.SetButton->click();
        Choose(form.SectionCombo, 1);
        form.CancelButton->click();
    });
    EXPECT_EQ(device->EditPlace(0), 0);
    EXPECT_TRUE(workspace->sent.empty());
    EXPECT_EQ(device->MemOBJName.Mem, names);
}

// A label made by the generator is the dialog's only until OK: Cancel brings the old label back.
TEST_F(PlaceSetupFormTest, GeneratedLabelIsUndoneByCancel) {
    // The device is placed before the dialog opens, so that the generator has a room name to put
    // into the label.
    device->NastavUmisteni(-1, Kitchen());
    std::string generated;
    // Capturing a local by reference works because the callback runs inside EditPlace, while the
    // variable still exists.
    WhenTheDialogOpens([&generated](TPlaceSetupForm& form) {
        form.GenLabelBtn->click();
        generated = form.LabelEdit->text().toStdString();
        form.CancelButton->click();
    });
    EXPECT_EQ(device->EditPlace(0), 0);
    EXPECT_NE(generated.find("Kitchen"), std::string::npos) << "the room is in the label: " << generated;
    EXPECT_EQ(device->Nazev(-1, false, false, false), "Pump");
    // A second dialog on the same device starts from the stored label, which shows that the
    // generated one went away with the first dialog.
    TPlaceSetupForm again(*device);
    EXPECT_EQ(again.LabelEdit->text(), "Pump");
}

// OK on a device whose name memory was never read: the user is told, nothing is stored or
// reported to the project, and the dialog stays open with what was typed and chosen.
TEST_F(PlaceSetupFormTest, OkOnANameMemoryNotReadSaysSoAndKeepsTheTypedLabel) {
    // Takes back the name memory SetUp filled, bytes and length together, and then has the
    // placement worked out again as SetUp does after its change.
    device->MemOBJName.Mem.clear();
    device->MemOBJName.Length = 0;
    device->UpdateUmisteni();
    // Drops earlier messages so that the count of one below is the warning from OK.
    TestCtx().messages->shown.clear();
    bool stayedOpen = false;
    QString kept;
    WhenTheDialogOpens([&](TPlaceSetupForm& form) {
        // Typed key by key into an edit that starts empty. The text has 16 characters, so it still
        // fits when setting a place lowers the limit to 24.
        QTest::keyClicks(form.LabelEdit, "Boiler room pump");
        form.SetButton->click();
        Choose(form.SectionCombo, 1);
        form.OKButton->click();
        // Has to be noted inside the callback, because WhenTheDialogOpens rejects a dialog that is
        // still open as soon as the callback ends.
        stayedOpen = form.isVisible();
        kept = form.LabelEdit->text();
        EXPECT_EQ(form.SectionCombo->currentData().toInt(), 1) << "the place chosen stays too";
    });
    EXPECT_EQ(device->EditPlace(0), 0) << "closed without OK in the end";
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, "Boiler room pump");
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "PlaceSetup/NameMemNotRead"));
    EXPECT_EQ(TestCtx().messages->shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(workspace->sent.empty()) << "nothing reported as changed";
    EXPECT_TRUE(device->MemOBJName.Mem.empty());
    EXPECT_FALSE(device->GetUmisteni(-1, true)->Enabled);
}

// The label edit holds what the slot keeps: 31 bytes, 24 behind a placement, fewer for a
// label that needs a code page of its own.
TEST_F(PlaceSetupFormTest, TheLabelEditHoldsWhatTheSlotKeeps) {
    // The held text is checked twice: as what the edit keeps of the typing, and as what the device
    // returns after OK.
    struct Case {
        const char* what;
        bool placed;
        QString typed;
        QString held;
    };
    // A Cyrillic letter that takes one byte in the slot's code page but two in UTF-8. One of the
    // 31 bytes goes to the code page, which leaves 30 letters.
    const QString ru(QChar(0x0436));
    const Case cases[] = {
        {"plain text", false, QString(32, 'x'), QString(31, 'x')},
        {"behind a placement", true, QString(32, 'x'), QString(24, 'x')},
        {"with a code-page byte", false, ru.repeated(32), ru.repeated(30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTOLKPlace place = Kitchen();
        // With Enabled off the section, floor and room numbers stay in the struct but take no room
        // in the slot, so the label gets all 31 bytes.
        place.Enabled = c.placed;
        // Both parts are set again for each case, since OK in the previous round stored its label
        // on the same device. The form comes after them because it reads the device when built.
        device->NastavUmisteni(-1, place);
        device->NastavNazev(-1, "");
        TPlaceSetupForm form(*device);
        EXPECT_EQ(TypeLabel(form.LabelEdit, c.typed), c.held);
        form.OKButton->click();
        EXPECT_EQ(QString::fromStdString(device->Nazev(-1, false, false, false)), c.held) << "stored whole";
    }
}

TEST_F(PlaceSetupFormTest, OnlyDevicesAndObjectsHaveADialog) {
    TQtProjectPlacesPort port;
    TTOLKObjectInfo group;
    group.EIOValue = 0x430;
    // No callback is queued here to close a dialog, so the call has to return 0 by itself without
    // opening one.
    EXPECT_EQ(port.EditPlaceDialog(group), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PlaceSetupFormTest, ControlsShowThePlacementAndFollowTheUser) {
    device->NastavUmisteni(-1, Kitchen());
    device->NastavNazev(-1, "Pump");
    TPlaceSetupForm form(*device);
    EXPECT_EQ(form.windowTitle(), QString::fromStdString("Placement - " + device->Nazev(63, true, false, false)));
    EXPECT_EQ(form.LabelEdit->text(), "Pump");
    // The limit is 24 instead of 31 because the device is placed.
    EXPECT_EQ(form.LabelEdit->maxLength(), 24);
    EXPECT_TRUE(form.SetButton->isChecked());
    EXPECT_EQ(form.SectionCombo->currentText(), "Hall");
    // The list offers "-" for no floor and the one floor the project has, not every possible
    // number.
    EXPECT_EQ(Texts(form.FloorCombo), (std::vector<QString>{"-", "Ground"}));
    EXPECT_EQ(form.RoomCombo->currentText(), "Kitchen");
    EXPECT_FALSE(form.RoomCombo->isHidden());
    EXPECT_TRUE(form.CabinetCombo->isHidden());
    EXPECT_EQ(form.DeviceGroupCombo->count(), 256);
    EXPECT_EQ(form.DefaultGroupList->count(), 8);
    EXPECT_EQ(form.UserGroupList->count(), 16);

    // A place has either a room or a cabinet: switching over hides the room list and resets room 5
    // to 0.
    form.CabinetRadio->click();
    EXPECT_TRUE(form.RoomCombo->isHidden());
    EXPECT_FALSE(form.CabinetCombo->isHidden());
    EXPECT_EQ(form.Model().EditPlace.Room, 0);
    // The row of a group is its bit in the mask: row 2 gives 1 << 2 = 0x04, and row 15 gives 1 <<
    // 15 = 0x8000.
    form.DefaultGroupList->item(2)->setCheckState(Qt::Checked);
    form.UserGroupList->item(15)->setCheckState(Qt::Checked);
    EXPECT_EQ(form.Model().EditPlace.DefGroup, 0x04);
    EXPECT_EQ(form.Model().EditPlace.UserGroup, 0x8000);
    form.RowCombo->setCurrentIndex(3);
    EXPECT_EQ(form.Model().EditPlace.Row, 3);

    // Every number becomes choosable with a double click on the middle panel.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(form.StredniPanel, &click);
    EXPECT_EQ(form.FloorCombo->count(), 256);
    EXPECT_EQ(form.CabinetCombo->count(), 128);
    // The project has no cabinet 3, so Choose finds it only after the double click has listed
    // every number.
    Choose(form.CabinetCombo, 3);
    form.CopyBtn->click();
    // The tooltip has one line per level, with the name where the project has one and the bare
    // number in brackets, as "(3)", where it has none.
    EXPECT_EQ(form.PasteBtn->toolTip(), "Paste the copied place with its default and user groups; the device group stays as it is\n >> Hall\nGround\n(3)");

    form.NoneButton->click();
    EXPECT_FALSE(form.SectionCombo->isEnabled());
    EXPECT_FALSE(form.DefaultGroupList->isEnabled());
    EXPECT_EQ(form.LabelEdit->maxLength(), 31);
    // The 31 characters fit because NoneButton has just raised the limit. Switching the placement
    // back on lowers it to 24 and cuts the last 7.
    form.LabelEdit->setText(QString(31, 'x'));
    form.SetButton->click();
    EXPECT_EQ(form.LabelEdit->text(), QString(24, 'x'));
    EXPECT_EQ(form.LabelEdit->selectedText(), QString(24, 'x')) << "the cut label is selected";
}

TEST_F(PlaceSetupFormTest, GeneratorButtonAndMenu) {
    // Group 0 is the one named "Unsorted", which the default label checked below starts with.
    device->SetDeviceGroup(0);
    project->Config.DevNameGenerator = "%p";
    {
        TPlaceSetupForm form(*device);
        EXPECT_EQ(form.GenLabelBtn->menu(), nullptr) << "no generator menu without debug mode or beta functions";
        form.GenLabelBtn->click();
        // The expected text comes from calling the generator directly, without the project's macro
        // and with the 31 characters an unplaced device may have.
        const std::string defaultLabel = GenerateDeviceLabel(project->Config, "", *device, TTOLKPlace{}, 0, 31);
        // rfind with position 0 looks at the start alone, so a result of 0 means the label begins
        // with this text.
        EXPECT_EQ(defaultLabel.rfind("Unsorted - ", 0), 0u);
        EXPECT_EQ(form.LabelEdit->text().toStdString(), defaultLabel) << "the project's macro is not used";
    }
    // Set before the second form is built, because the form built without the flag got no menu.
    Ctx().appModeFlags.BetaFcn = true;
    TPlaceSetupForm form(*device);
    ASSERT_EQ(form.GenLabelBtn->menu(), form.GenLabPopupMenu);
    // Emitted by hand so that the menu brings its check marks and visible entries up to date
    // without popping up.
    emit form.GenLabPopupMenu->aboutToShow();
    EXPECT_TRUE(form.Place1->isChecked());
    EXPECT_FALSE(form.GenLabMenuUser->isChecked());
    EXPECT_TRUE(form.GenLabMenuUser->isVisible());

    std::string asked;
    // Stands in for the input box, noting its title and the macro it offers, and answers at once
    // with a new macro.
    form.AskMacro = [&asked](const std::string& title, const std::string&, const std::string& current) {
        asked = title + "|" + current;
        return std::optional<std::string>("%i!");
    };
    form.GenLabMenuUser->trigger();
    EXPECT_EQ(asked, " Name wizard|%p");
    EXPECT_EQ(project->Config.DevNameGenerator, "%i!");
    form.GenLabelBtn->click();
    // "%i" gives the device number 0xBC0001 as hex digits, and the "!" is copied as it is.
    EXPECT_EQ(form.LabelEdit->text(), "BC0001!");
    EXPECT_TRUE(form.Model().LabelChange);

    // An empty optional is the answer of a cancelled box, as distinct from a box confirmed with
    // some text.
    form.AskMacro = [](const std::string&, const std::string&, const std::string&) { return std::nullopt; };
    form.GenLabMenuUser->trigger();
    EXPECT_EQ(project->Config.DevNameGenerator, "%i!") << "a cancelled input box changes nothing";
    // The default entry empties the project's macro without asking, so the AskMacro that cancels
    // has no effect on it.
    form.GenLabMenuDefault->trigger();
    EXPECT_EQ(project->Config.DevNameGenerator, "");
}

TEST_F(PlaceSetupFormTest, PictureShowsEveryControl) {
    TTOLKPlace place = Kitchen();
    place.DefGroup = 0x03;
    device->NastavUmisteni(-1, place);
    TPlaceSetupForm form(*device);
    form.show();
    // Lets the layout settle, since the positions measured below are final only once the shown
    // form has handled its events.
    QApplication::processEvents();
    const QPixmap picture = form.grab();
    ASSERT_FALSE(picture.isNull());
    // Each bottom right corner is mapped into the form's coordinates, so a control cut off or
    // pushed outside the form fails.
    for (QWidget* control : std::initializer_list<QWidget*>{form.OKButton, form.UserGroupList, form.ColCombo,
                                                             form.GenLabelBtn, form.SetButton})
        EXPECT_TRUE(form.rect().contains(control->mapTo(&form, control->rect().bottomRight())))
            << control->objectName().toStdString();
    // Row 7 is the last of the eight, so if its rectangle lies in the viewport of the unscrolled
    // list, the rows above it fit as well.
    const QListWidgetItem* last = form.DefaultGroupList->item(7);
    EXPECT_TRUE(form.DefaultGroupList->viewport()->rect().contains(form.DefaultGroupList->visualItemRect(last)))
        << "the eight default groups show without scrolling";
    // The picture is written to disk only when the environment variable names a folder; the checks
    // above do not depend on it.
    if (const char* folder = std::getenv("VORNA_PICTURES")) picture.save(QString(folder) + "/place_setup_form.png");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
