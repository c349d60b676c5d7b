// Every setup dialog the program registers, opened offline as the tree's setup command opens it
// and closed with Cancel: the project is not told it changed, and the device is as it was.
#include "gui/devices/device_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/app/element_xml.h"
#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/close_dialogs.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int kClassTypes = 64;
// Classes no device of the registry or an ID alone makes (the counter, the heating regulator):
// their own tests give them the device data their dialogs need, and press Cancel there.
const std::set<int32_t> kOwnCancelTests = {ectTCnt, ectFervo};

using DeviceDialogsCancelTest = RegisteredDialogsTest;

TEST_F(DeviceDialogsCancelTest, CancelLeavesTheProjectAndTheDeviceAsTheyWere) {
    RecordingWorkspacePort& project = InstallRecordingWorkspacePort();
    const TSettingsDialogRegistry& registry = Ctx().settingsDialogs;
    std::set<int32_t> opened;
    for (const auto& [id, firmware] : OneDevicePerClassAndFamily()) {
        std::unique_ptr<TTOLKElement> e = RegisteredDeviceOf(id, firmware);
        if (!e) continue;
        SCOPED_TRACE(TTOLKInitElement::ElementClassTypeToStr(e->ElementClassType, true) + " " + std::to_string(e->ID));
        // The labels as the project tree asks for them (a device may make its channels' parts
        // when first asked), so that only what the dialog does is compared.
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) e->Nazev(o->Index, false, false, false);
        const std::string before = SavedAsInProject(*e);
        TestCtx().messages->shown.clear();
        project.sent.clear();
        project.posted.clear();
        int32_t result = 0;
        std::vector<std::string> seen;
        {
            CloseDialogs cancel(TClose::Cancel);
            result = e->Nastaveni(false, -1);
            seen = cancel.seen;
        }
        if (!seen.empty()) opened.insert(e->ElementClassType);
        EXPECT_NE(result, 1) << "Cancel is no confirmation";
        EXPECT_TRUE(project.sent.empty() && project.posted.empty()) << "the project is not told it changed";
        EXPECT_EQ(SavedAsInProject(*e), before) << "the device is as it was";
    }
    for (int32_t classType = 0; classType < kClassTypes; ++classType) {
        if (!registry.Has(classType) || kOwnCancelTests.count(classType)) continue;
        EXPECT_TRUE(opened.count(classType)) << TTOLKInitElement::ElementClassTypeToStr(classType, true)
                                             << ": no device opened its dialog";
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
