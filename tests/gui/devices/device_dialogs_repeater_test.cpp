// The repeater box of every registered setup dialog that shows it, opened offline on a device read
// from the network: its Auto box (or, where the dialog has none, its active box) clicked twice and
// OK leave the base memory as it was read, bytes and mark, and the device as an OK alone leaves it.
#include "gui/devices/device_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/gui/support/close_dialogs.h"
#include "tests/gui/support/registered_devices.h"

namespace VORNA_UNITY_ID {

namespace {

// The dialogs the registry's devices open that show the repeater box: those of the actors with
// their Auto box, the others with the active box beside the repeater list.
const std::set<std::string> kDialogsWithTheBox = {
    "TDatixSetupForm", "TDimmSetup2Form",      "TDimmSetupForm",  "TDyadSetupForm",   "TLuvo2SetupForm",
    "TOctinSetupForm", "TQuvexSetupForm",      "TRPulseSetupForm", "TRelayDesignSetupForm", "TRelaySetupForm",
    "TRollDesignSetupForm", "TRollSetupForm", "TTAnalogSetupForm", "TValveSetupForm"};

QCheckBox* BoxOf(QDialog& dialog, const char* name, const char* captionKey) {
    if (auto* named = dialog.findChild<QCheckBox*>(QString::fromLatin1(name))) return named;
    const QString caption = QString::fromStdString(LngText(nullptr, captionKey));
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == caption) return box;
    return nullptr;
}

// Everything of the device read from it, as after Read all.
void MarkAllRead(TTOLKElement& e) {
    for (int32_t id = kMemBase; id < kMemDiagLog; ++id)
        if (TTOLKMem* mem = e.GetMemP(id); mem && !mem->Mem.empty()) mem->State = msRead;
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) o->MemConfigState = msRead;
}

using DeviceDialogsRepeaterTest = RegisteredDialogsTest;

TEST_F(DeviceDialogsRepeaterTest, BoxClickedTwiceAndOkLeaveTheBytesAndMarkNothing) {
    // Base bytes 27, 29, 30 and 31.
    const struct {
        const char* what;
        uint8_t bytes[4];
    } patterns[] = {
        {"automatic, the switch never set (as the simulated devices hold it)", {0x45, 0x00, 0x00, 0x00}},
        {"manual, on, index 3 for the first repeater", {0x45, 0x42, 0x10, 0x39}},
    };
    std::vector<std::pair<int32_t, uint32_t>> devices = OneDevicePerClassAndFamily();
    // The relay and the valve drive of the simulated building the fault was met on.
    devices.emplace_back(0x2F0101, 0);
    devices.emplace_back(0x3D0103, 0);
    std::set<std::string> withBox;
    for (const auto& [id, firmware] : devices) {
        for (const auto& p : patterns) {
            // The device as read, opened twice: OK alone, then the box clicked twice and OK.
            std::unique_ptr<TTOLKElement> alone = RegisteredDeviceOf(id, firmware);
            std::unique_ptr<TTOLKElement> e = RegisteredDeviceOf(id, firmware);
            if (!alone || !e) break;
            SCOPED_TRACE(TTOLKInitElement::ElementClassTypeToStr(e->ElementClassType, true) + " " +
                         std::to_string(e->ID) + ", " + p.what);
            if (id == 0x2F0101) {
                EXPECT_EQ(e->ElementClassType, ectRelay8);
            }
            if (id == 0x3D0103) {
                EXPECT_EQ(e->ElementClassType, ectValve);
            }
            for (TTOLKElement* d : {alone.get(), e.get()}) {
                for (const size_t at : {27u, 29u, 30u, 31u}) d->MemBase.Mem[at] = p.bytes[at == 27 ? 0 : at - 28];
                MarkAllRead(*d);
                // The labels as the project tree asks for them, so that only what the dialog does is compared.
                for (TTOLKObject* o = d->Objects.get(); o; o = o->Next()) d->Nazev(o->Index, false, false, false);
            }
            const std::vector<uint8_t> base = e->MemBase.Mem;
            {
                CloseDialogs ok(TClose::OK);
                alone->Nastaveni(false, -1);
            }
            std::string dialogWithBox;
            {
                CloseDialogs ok(TClose::OK, [&dialogWithBox](QDialog& dialog) {
                    QCheckBox* box = BoxOf(dialog, "RetrAutoBox", "RetrSens/Factory");
                    if (!box || !box->isEnabled()) box = BoxOf(dialog, "RetrActiveBox", "RetrSens/Active");
                    if (!box || !box->isVisibleTo(&dialog) || !box->isEnabled()) return;
                    dialogWithBox = dialog.metaObject()->className();
                    const bool checked = box->isChecked();
                    box->click();
                    EXPECT_NE(box->isChecked(), checked);
                    box->click();
                    EXPECT_EQ(box->isChecked(), checked);
                });
                e->Nastaveni(false, -1);
            }
            if (dialogWithBox.empty()) continue;  // the box may show only for an active repeater
            withBox.insert(dialogWithBox);
            SCOPED_TRACE(dialogWithBox);
            EXPECT_EQ(e->MemBase.Mem, base) << "the base memory keeps the bytes read";
            EXPECT_EQ(e->MemBase.State, msRead) << "an OK that changes nothing marks nothing";
            EXPECT_EQ(SavedAsInProject(*e), SavedAsInProject(*alone)) << "the clicks add nothing to what OK does";
        }
    }
    EXPECT_EQ(withBox, kDialogsWithTheBox);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
