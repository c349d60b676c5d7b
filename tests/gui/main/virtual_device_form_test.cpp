// The virtual device dialog lists the registry's types and puts planned devices into the project.
#include "gui/main/virtual_device_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "core/app/app_setup_record.h"
#include "core/app/device_services.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/real_id_holder.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "gui/main/tree_panels.h"
#include "gui/main/device_tree_view.h"
#include "tests/gui/support/event_loop.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/gui/support/main_window_start.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr const char* kNameMemory = ";DM3S3$A3=..A000;";

// Replaces the shared type registry with three known types, so the tests can count on exact list
// sizes. The two values after the class name are the ID mask and the ID bits: a device belongs to
// a type when its ID under the mask equals the bits, as 0xA40001 & 0xFF0000 = 0xA40000 does for
// ectCO2TempRh.
void FillRegistry() {
    TTOLKInitElement::ClearInitElements();
    TTOLKInitElement::AddByStr(std::string("ectCO2TempRh,$FF0000,$A40000,$00000106,$000000,$00FFFF,$00040404,,*,\"\",,") +
                               kNameMemory);
    TTOLKInitElement::AddByStr(std::string("ectTAnalog,$FF8000,$8C0000,$00000106,$000000,$00FFFF,$00040404,,*,\"\",,") +
                               kNameMemory);
    TTOLKInitElement::AddByStr(std::string("ectDimm1,$FF0000,$250000,$00000408,$000000,$00FFFF,$00010101,,*,\"\",,") +
                               kNameMemory);
}

// Searches depth first through column 0 and stops at the first item whose text contains the wanted
// text, so a label with an ID in front still matches. An invalid parent index stands for the root,
// which searches the whole model.
bool TreeHolds(const QAbstractItemModel& model, const QModelIndex& parent, const QString& text) {
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        if (index.data().toString().contains(text) || TreeHolds(model, index, text)) return true;
    }
    return false;
}

void SavePicture(QWidget& widget, const char* name) { SaveTestPicture(widget.grab(), name); }

class VirtualDeviceFormTest : public testing::Test {
protected:
    // The registry is filled before a test builds its form, which lists the types from it. The
    // fake services point at the fixture's own project, so devices made through the dialog can be
    // walked there.
    VirtualDeviceFormTest() {
        FillRegistry();
        InstallFakeDeviceServices().project = &project;
    }
    TTOLKElements project;
};

TEST_F(VirtualDeviceFormTest, GroupsFilterAndSelectionsStayInStep) {
    TVirtualDeviceForm form(nullptr);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.DeviceListbox->count(), 3);
    EXPECT_EQ(form.DeviceListView->count(), 3);
    // No type has a picture here: a tile is its name, with no empty square kept above it.
    EXPECT_LT(form.DeviceListView->visualItemRect(form.DeviceListView->item(0)).height(), 100);
    // Button 255 is the group that lets all types through, which is why the lists start with three
    // entries.
    EXPECT_TRUE(form.groupButtons->button(255)->isChecked());
    EXPECT_EQ(form.DeviceCountCombo->count(), 10);
    EXPECT_EQ(form.DeviceCountCombo->itemText(9), "10 x");
    ASSERT_NE(form.selInit, nullptr);
    EXPECT_EQ(form.DeviceListbox->currentRow(), 0);

    // Dimmers are group 32 (with 8); the CO2 sensor and the analog input are not.
    form.groupButtons->button(32)->click();
    ASSERT_EQ(form.DeviceListbox->count(), 1);
    EXPECT_EQ(form.selInit->ElementClassType, ectDimm1);
    // No registered type is in group 128. With an empty list there is nothing to create, so both
    // the add button and the count have to be disabled.
    form.groupButtons->button(128)->click();
    EXPECT_EQ(form.DeviceListbox->count(), 0);
    EXPECT_FALSE(form.DeviceAddBtn->isEnabled());
    EXPECT_FALSE(form.DeviceCountCombo->isEnabled());
    form.groupButtons->button(255)->click();

    // Choosing an icon chooses its text entry, and back.
    form.DeviceListView->setCurrentRow(2);
    TTOLKInitElement* chosen = form.selInit;
    // The two lists are compared by the registry pointer each item keeps in Qt::UserRole, not by
    // row or text; selInit has to be that same pointer.
    EXPECT_EQ(reinterpret_cast<TTOLKInitElement*>(form.DeviceListbox->currentItem()->data(Qt::UserRole).value<quintptr>()),
              chosen);
    form.DeviceListbox->setCurrentRow(0);
    EXPECT_EQ(reinterpret_cast<TTOLKInitElement*>(form.DeviceListView->currentItem()->data(Qt::UserRole).value<quintptr>()),
              form.selInit);
    EXPECT_TRUE(form.DeviceAddBtn->isEnabled());

    // Typing restarts the 200 ms wait; the list follows only once it is over.
    QTest::keyClicks(form.TypeNameFiltrEdit, "#A40001=Kitchen1");
    EXPECT_EQ(form.DeviceListbox->count(), 3) << "not before the wait";
    // RunUntil lets the event loop run, without which the wait could not end; 2000 ms is an upper
    // limit, not a fixed delay.
    EXPECT_TRUE(RunUntil([&] { return form.DeviceListbox->count() == 1; }, 2000));
    EXPECT_EQ(form.selInit->ElementClassType, ectCO2TempRh);
    EXPECT_EQ(form.DeviceNameEdit->text(), "Kitchen1");
    EXPECT_EQ(form.filter.deviceRealIDfromFilter, 0xA40001);
    SavePicture(form, "virtual_device_form.png");
}

TEST_F(VirtualDeviceFormTest, ThreeAtOnceThenTheButtonRestsOneSecond) {
    TVirtualDeviceForm form(nullptr);
    form.show();
    form.TypeNameFiltrEdit->setText("#A40001=Kitchen1");
    // The handler is called directly, so this test does not depend on the typing wait.
    form.TypeNameTimerTimer();
    ASSERT_EQ(form.DeviceListbox->count(), 1);
    // Index 2 is three devices, as the last index, 9, reads "10 x".
    form.DeviceCountCombo->setCurrentIndex(2);
    QTest::mouseClick(form.DeviceAddBtn, Qt::LeftButton);
    EXPECT_EQ(project.FirstElement() ? 3 : 0, [&] {
        int n = 0;
        for (TTOLKElement* e = project.FirstElement(); e; e = e->Dalsi.get()) ++n;
        return n;
    }());
    // Kitchen1 to Kitchen3 are used up by the three devices, so the field already offers the next
    // free number, and the count falls back to one.
    EXPECT_EQ(form.DeviceNameEdit->text(), "Kitchen4");
    EXPECT_EQ(form.DeviceCountCombo->currentIndex(), 0);
    EXPECT_FALSE(form.DeviceAddBtn->isEnabled());
    QTest::mouseClick(form.DeviceAddBtn, Qt::LeftButton);  // a second press does nothing meanwhile
    // The rest is one second of the real clock; the budget holds on a busy machine.
    EXPECT_TRUE(RunUntil([&] { return form.DeviceAddBtn->isEnabled(); }, 10000));
    int withRealID = 0;
    // The comparison adds 1 for each match. A real ID can belong to one device only, so of the
    // three made together just one may carry 0xA40001.
    for (TTOLKElement* e = project.FirstElement(); e; e = e->Dalsi.get()) withRealID += e->RealID() == 0xA40001;
    EXPECT_EQ(withRealID, 1);
}

// A real ID another planned device holds: the second Create in the same window (only the name
// typed anew) and a Create in a new window both plan the device without it and say who holds
// it; the holder keeps it.
TEST_F(VirtualDeviceFormTest, ARealIdAlreadyHeldIsSaidAgainInTheSameWindow) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    // Makes one device from a typed filter and returns its ID. Stopping AddBtnTimer skips the
    // one-second rest, and the filter handler, run by hand, has to enable the button again before
    // the click.
    const auto create = [](TVirtualDeviceForm& form, const char* text) {
        form.AddBtnTimer->stop();  // the rest after the last Create is over
        form.TypeNameFiltrEdit->setText(text);
        form.TypeNameTimerTimer();
        EXPECT_TRUE(form.DeviceAddBtn->isEnabled());
        form.DeviceAddBtn->click();
        return form.LastCreatedID;
    };
    // Looks a device up by ID and gives null when there is none. The cast makes both returns the
    // same pointer type, which the lambda's deduced return type needs.
    const auto device = [&](int32_t id) {
        for (TTOLKElement* e = project.FirstElement(); e; e = e->Dalsi.get())
            if (e->ID == id) return e;
        return static_cast<TTOLKElement*>(nullptr);
    };
    // Kept as a reference, so it follows the messages as they come: none after PlanA, one after
    // PlanB, two after PlanC.
    auto& shown = TestCtx().messages->shown;
    TVirtualDeviceForm form(nullptr);
    form.show();
    TTOLKElement* planA = device(create(form, "#A40001=PlanA"));
    ASSERT_NE(planA, nullptr);
    EXPECT_EQ(planA->RealID(), 0xA40001);
    EXPECT_TRUE(shown.empty());

    TTOLKElement* planB = device(create(form, "#A40001=PlanB"));
    ASSERT_NE(planB, nullptr);
    EXPECT_EQ(planB->Nazev(-1, false, false, false), "PlanB");
    // Zero means no real ID. The device is still created under its typed name; only the clashing
    // ID is left out.
    EXPECT_EQ(planB->RealID(), 0);
    EXPECT_EQ(planA->RealID(), 0xA40001);
    ASSERT_EQ(shown.size(), 1u) << "the same window says it too";
    EXPECT_EQ(shown[0].text, RealIDHeldNewDeviceText(0xA40001, *planA, *planB));
    EXPECT_NE(shown[0].text.find("PlanA"), std::string::npos) << shown[0].text;
    EXPECT_NE(shown[0].text.find("PlanB"), std::string::npos) << shown[0].text;

    TVirtualDeviceForm again(nullptr);
    again.show();
    TTOLKElement* planC = device(create(again, "#A40001=PlanC"));
    ASSERT_NE(planC, nullptr);
    EXPECT_EQ(planC->RealID(), 0);
    ASSERT_EQ(shown.size(), 2u) << "and a new window";
    EXPECT_EQ(shown[1].text, RealIDHeldNewDeviceText(0xA40001, *planA, *planC));
    // The result line names the new device by its ID in six hex digits and its name, also when its
    // real ID was refused.
    EXPECT_EQ(again.ResultLabel->text().toStdString(),
              LngGetTextRepl(nullptr, "VirtualDevice/Created", "%s",
                             IntToHexStrAnsi(static_cast<uint32_t>(planC->ID), 6) + " PlanC"));
}

// The name field gives the new devices their labels: it holds what a label slot keeps.
TEST_F(VirtualDeviceFormTest, TheNameHoldsWhatALabelSlotKeeps) {
    TVirtualDeviceForm form(nullptr);
    form.show();
    // The filter gives only the start of an ID and no name, so the name field is free for the
    // label typed next.
    form.TypeNameFiltrEdit->setText("#A4");
    form.TypeNameTimerTimer();
    ASSERT_EQ(form.DeviceListbox->count(), 1);
    EXPECT_EQ(TypeTooLongLabel(form.DeviceNameEdit), SlotLabel());
    form.DeviceAddBtn->click();
    ASSERT_NE(project.FirstElement(), nullptr);
    EXPECT_EQ(QString::fromStdString(project.FirstElement()->Nazev(-1, false, false, false)), SlotLabel());
}

TEST_F(VirtualDeviceFormTest, FullBlockAddsNothingAndSaysSo) {
    // Together the two elements leave no free ID in the type's virtual range: the first takes 255
    // from its start, offsets 0 to 254, and the second four from offset 252, which reaches 255.
    auto block = std::make_unique<TTOLKElement>();
    block->ID = TTOLKElement::ConvertIDtoVirtual(0xA40000);
    block->IDNum = 255;
    block->ArrayIdent = 1;
    block->Platny = true;
    project.Add(std::move(block));
    auto tail = std::make_unique<TTOLKElement>();
    tail->ID = TTOLKElement::ConvertIDtoVirtual(0xA40000) + 252;
    tail->IDNum = 4;
    tail->ArrayIdent = 1;
    tail->Platny = true;
    project.Add(std::move(tail));
    TVirtualDeviceForm form(nullptr);
    form.show();
    form.TypeNameFiltrEdit->setText("#A4");
    form.TypeNameTimerTimer();
    ASSERT_EQ(form.DeviceListbox->count(), 1);
    form.DeviceAddBtn->click();
    int n = 0;
    for (TTOLKElement* e = project.FirstElement(); e; e = e->Dalsi.get()) ++n;
    // Still the two elements put in above. The refusal is told twice, in a message and in the
    // dialog's result line.
    EXPECT_EQ(n, 2);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].caption, LngText(nullptr, "Messages/NoFreeVirtualIDTitle"));
    EXPECT_EQ(form.ResultLabel->text().toStdString(), LngText(nullptr, "VirtualDevice/CreatedNone"));
}

TEST_F(VirtualDeviceFormTest, DebugExtrasOnlyWithDebugFunctions) {
    TVirtualDeviceForm form(nullptr);
    form.show();
    QApplication::processEvents();
    // The same double click is tried with debug functions off and then on, so the switch alone
    // decides whether the extra group appears.
    form.BtnsPanelDblClick();
    EXPECT_TRUE(form.InfoGroup->isHidden());
    Ctx().appSetup.DbgFcnEn = 1;
    form.BtnsPanelDblClick();
    EXPECT_FALSE(form.InfoGroup->isHidden());
    EXPECT_FALSE(form.FactoryBox->isHidden());
    EXPECT_TRUE(form.DeviceListbox->item(0)->text().contains("\n (A40000)"));
    // These are the mask and bits of the selected first type, as FillRegistry gave them.
    EXPECT_TRUE(form.InfoMemo->toPlainText().contains("IDmask/IDbits: 0xFF0000/0xA40000"));
    EXPECT_TRUE(form.InfoGroup->title().startsWith("Popis vzoru :"));
    // The class filter keeps the analog inputs only.
    form.DeviceClassTypeCombo->setCurrentIndex(ectTAnalog);
    form.DeviceClassTypeComboClick();
    ASSERT_EQ(form.DeviceListbox->count(), 1);
    EXPECT_EQ(form.selInit->ElementClassType, ectTAnalog);
    SavePicture(form, "virtual_device_form_debug.png");
    Ctx().appSetup.DbgFcnEn = 0;
}

// From the project menu: a filter typed, the wait on the event loop, a type chosen and the
// create button put a virtual device into the project tree.
TEST(VirtualDeviceFormMenu, CreatedDeviceAppearsInTheProjectTree) {
    FillRegistry();
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.resize(900, 600);
    form.show();
    ASSERT_TRUE(WaitForStartUpProject(form)) << "the device goes into the project the window opened";
    bool driven = false;
    std::string said;
    // Queued before the menu action because trigger() blocks while the modal dialog is open. The
    // callback first waits up to 3 s for the dialog, then drives it from inside its event loop.
    QTimer::singleShot(0, [&] {
        TVirtualDeviceForm* dialog = nullptr;
        RunUntil([&] { return (dialog = dynamic_cast<TVirtualDeviceForm*>(QApplication::activeModalWidget())); }, 3000);
        if (!dialog) return;
        QTest::keyClicks(dialog->TypeNameFiltrEdit, "#8C=Boiler");
        RunUntil([&] { return dialog->DeviceListbox->count() == 1; }, 2000);
        // If the filter never narrows to one type, the steps are skipped but CloseBtn is still
        // clicked; otherwise trigger() would not return. driven then stays false and fails the
        // test outside.
        if (dialog->DeviceListbox->count() == 1) {
            dialog->DeviceListbox->setCurrentRow(0);
            QTest::mouseClick(dialog->DeviceAddBtn, Qt::LeftButton);
            driven = true;
            // Read here because the dialog is closed right after; the text is compared later, once
            // the device can be looked up.
            said = dialog->ResultLabel->text().toStdString();
        }
        dialog->CloseBtn->click();
    });
    form.Actions()->Action("MenuProjectAddVirtual")->trigger();
    ASSERT_TRUE(driven);
    TTOLKElements& devices = *TTOLKProjectFile::GetMainProject()->Elements;
    ASSERT_NE(devices.FirstElement(), nullptr);
    TTOLKElement& made = *devices.FirstElement();
    EXPECT_EQ(made.ElementClassType, ectTAnalog);
    // The window said what it made, by ID and name; closed, the tree shows it selected.
    EXPECT_EQ(said, LngGetTextRepl(nullptr, "VirtualDevice/Created", "%s",
                                   IntToHexStrAnsi(static_cast<uint32_t>(made.ID), 6) + " Boiler"));
    const TTreeNode* selected = form.Core()->ProjectTree.Selected();
    ASSERT_NE(selected, nullptr);
    // Node data is an untyped link to the element, so the check is on identity: the selected node
    // has to stand for the very device just made.
    EXPECT_EQ(asTTOLKElement(selected->Data(), true), &made);
    // The refresh is run by hand instead of waiting for its timer, and the pending events are
    // handled, before the view's model is searched.
    form.Core()->RefreshTimerTimer();
    QApplication::processEvents();
    const QAbstractItemModel& model = *form.LeftTreesPanel()->Tree("ProjectTreeView")->model();
    EXPECT_TRUE(TreeHolds(model, QModelIndex(), "Boiler"));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
