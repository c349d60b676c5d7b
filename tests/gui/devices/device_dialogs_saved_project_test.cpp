// A saved project stays saved while the user only looks: the trees walked over a device of every
// class, and every registered setup dialog opened from the tree and closed with Cancel or with an
// OK that changed nothing, at once or after a state read came while it was open. The window's title loses its "*" only by a save, so a step that marks
// the project changed without a change would keep asking to save a project that is saved.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/device_services.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/tree_setup.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_tool_panel.h"
#include "gui/devices/device_dialogs.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/main_form.h"
#include "gui/main/middle_pages.h"
#include "gui/main/tree_panels.h"
#include "tests/gui/support/close_dialogs.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/sim/lightreg/sim_quvex_objects.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int kClassTypes = 64;
// Classes no device of the registry or an ID alone makes (the counter, the heating regulator):
// their own tests give them the device data their dialogs need.
const std::set<int32_t> kOwnDialogTests = {ectTCnt, ectFervo};
// Devices whose OK still stores something the user did not change (left to their families):
// the dimmers with a DALI controller write a value into byte 6 of a controller configuration
// that holds none, and the single-board gateway makes its sub-channel list.
const std::set<int32_t> kOKStoresUnasked = {0x320101, 0x330101, 0x390101, 0x3A0101, 0x3B0101, 0xE00100};

class SavedProjectWalk : public testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = SourceDir();
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->IsBuilt());
        RegisterDeviceDialogs(Ctx().settingsDialogs);
        TTOLKInitElement::FillInitElements();
        form->resize(1000, 640);
        form->show();
        QApplication::processEvents();
        core = form->Core();
        // The start's new project is the one the test fills: no later one takes its place.
        core->AutoOpenProjectFile.clear();
        project = TTOLKProjectFile::GetMainProject();
        for (const auto& [id, firmware] : OneDevicePerClassAndFamily()) {
            std::unique_ptr<TTOLKElement> e = RegisteredDeviceOf(id, firmware);
            if (!e) continue;
            const bool quvex = e->ElementClassType == ectQuvex;
            AddDevice(std::move(e));
            // The four-channel regulator's row knows only its PIR and light sensor; a device
            // read announces its regulators and DALI controller too.
            if (quvex) AddDevice(GrownQuvex(id + 1, firmware));
        }
        core->RefreshTrees();
        core->ProjectTreeSetup.NodeCmd(50, nullptr);
        Settle();
        ASSERT_EQ(project->SaveToFile(folder / "walk.z9c"), 0);
        Settle();
        ASSERT_TRUE(project->iSaved);
    }
    void TearDown() override {
        if (form) form->close();
        form.reset();
    }
    void AddDevice(std::unique_ptr<TTOLKElement> e) {
        if (!e) return;
        e->ArrayIdent = 2;
        e->TreeCacheUpdate(-1);
        devices.push_back(project->Elements->Add(std::move(e)));
    }
    // A four-channel regulator as a read of the simulated one leaves it: seven objects with their
    // configurations and state images.
    static std::unique_ptr<TTOLKElement> GrownQuvex(int32_t id, uint32_t firmware) {
        std::unique_ptr<TTOLKElement> e = RegisteredDeviceOf(id, firmware);
        if (!e) return nullptr;
        SimQuvexObjects::Grow(*e);
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
            if (o->MemState.empty()) o->MemState.assign(16, 0);
            o->MemConfigState = o->MemStateState = msRead;
        }
        return e;
    }
    // The window's timers run their steps.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            core->RefreshTimerTimer();
            QApplication::processEvents();
        }
    }
    // Every row of the view clicked, one after the other.
    void ClickEveryRow(TDeviceTreeView& view) {
        for (TTreeNode* n = view.Tree()->GetFirstNode(); n; n = n->GetNext()) {
            const QModelIndex index = view.IndexOf(n);
            view.scrollTo(index);
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
            Settle();
        }
    }

    TempFolder folder;
    std::unique_ptr<TMainForm> form;
    TMainWindowCore* core = nullptr;
    TTOLKProjectFile* project = nullptr;
    std::vector<TTOLKElement*> devices;
};

TEST_F(SavedProjectWalk, WalkingTheTreesLeavesItSaved) {
    TMiddlePages& middle = *form->MiddlePageControl();
    for (QWidget* page : {middle.InfoTab(), middle.VazbyTab(), middle.SearchTab()}) {
        middle.setCurrentWidget(page);
        Settle();
        for (TTreesPanel* panel : {form->LeftTreesPanel(), form->RightTreesPanel()})
            for (TDeviceTreeView* view : panel->findChildren<TDeviceTreeView*>())
                if (view->isVisible()) {
                    SCOPED_TRACE(view->objectName().toStdString());
                    ClickEveryRow(*view);
                    EXPECT_TRUE(project->iSaved) << "a walk over the tree marked the project changed";
                }
    }
}

// What a state read brings while a dialog is open: each object's state image, other than it was,
// read; the device's memories read again with the same bytes.
void StateReadArrives(TTOLKElement& e) {
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        for (size_t i = 1; i < o->MemState.size(); ++i) o->MemState[i] = static_cast<uint8_t>(o->MemState[i] + i);
        o->MemStateState = msRead;
    }
    for (int32_t m = 0; m < 10; ++m)
        if (TTOLKMem* mem = e.GetMemP(m); mem && mem->State == msRead) mem->ReadDate += 1.0 / 24;
}

// What of the device is marked to be written: its memories and its objects' configurations.
std::vector<int32_t> WriteMarks(TTOLKElement& e) {
    std::vector<int32_t> marks;
    for (int32_t m = 0; m < 10; ++m)
        if (TTOLKMem* mem = e.GetMemP(m); mem && mem->State == msChange) marks.push_back(m);
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next())
        if (o->MemConfigState == msChange) marks.push_back(100 + o->Index);
    return marks;
}

TEST_F(SavedProjectWalk, SetupsClosedWithoutAChangeLeaveItSaved) {
    std::set<int32_t> opened;
    for (TTOLKElement* e : devices) {
        // Closed at once, and after a state read came while the dialog was open.
        for (const bool stateRead : {false, true}) {
            for (const TClose how : {TClose::Cancel, TClose::OK}) {
                if (how == TClose::OK && kOKStoresUnasked.count(e->ID)) continue;
                SCOPED_TRACE(TTOLKInitElement::ElementClassTypeToStr(e->ElementClassType, true) + " " +
                             std::to_string(e->ID) + (how == TClose::OK ? ", OK" : ", Cancel") +
                             (stateRead ? " after a state read" : ""));
                const std::vector<int32_t> marks = WriteMarks(*e);
                std::vector<std::string> seen;
                {
                    CloseDialogs close(how, [e, stateRead](QDialog&) {
                        if (stateRead) StateReadArrives(*e);
                    });
                    core->ProjectTreeSetup.ttpEIOCmd(ttpSetupButton, e);
                    seen = close.seen;
                }
                Settle();
                if (!seen.empty()) opened.insert(e->ElementClassType);
                EXPECT_TRUE(project->iSaved) << "the project is marked changed";
                EXPECT_EQ(WriteMarks(*e), marks) << "the device is marked to be written";
                project->iSaved = true;
            }
        }
    }
    for (int32_t classType = 0; classType < kClassTypes; ++classType) {
        if (!Ctx().settingsDialogs.Has(classType) || kOwnDialogTests.count(classType)) continue;
        EXPECT_TRUE(opened.count(classType)) << TTOLKInitElement::ElementClassTypeToStr(classType, true)
                                             << ": no device opened its dialog";
    }
}

// The watch does not hide a change: a setting stored while the dialog is open, then OK, marks the
// project changed as before.
TEST_F(SavedProjectWalk, AnOKThatStoredAChangeMarksItChanged) {
    TTOLKElement* valve = nullptr;
    for (TTOLKElement* e : devices)
        if (e->ElementClassType == ectValve) valve = e;
    ASSERT_NE(valve, nullptr);
    QTimer change;
    change.setSingleShot(true);
    change.setInterval(0);
    QObject::connect(&change, &QTimer::timeout, [valve] { valve->MemBase.Mem[40] ^= 1; });
    change.start();
    CloseDialogs close(TClose::OK);
    core->ProjectTreeSetup.ttpEIOCmd(ttpSetupButton, valve);
    Settle();
    ASSERT_FALSE(close.seen.empty());
    EXPECT_FALSE(project->iSaved) << "the stored change is not told";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
