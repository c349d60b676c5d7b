// Identification end to end: the window opened from the tree tool bar waits with its header
// only; a transmitter of the project pressed in learning mode on the simulated air is selected
// in the left tree and the window closes. The program runs with its real ports and clock
// against the transceiver simulator over loopback TCP.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include <memory>

#include "core/app/device_services.h"
#include "core/app/init_element.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/main_window_core.h"
#include "gui/app/qt_pump_port.h"
#include "gui/main/ident_form.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "tests/gui/support/event_loop.h"
#include "tests/gui/support/main_window_start.h"
#include "tests/sim/air_transceiver.h"
#include "tests/sim/radio_air.h"
#include "tests/sim/sim_push_button.h"
#include "tests/sim/transceiver_link.h"
#include "tests/simulation/installation_file.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kButton = 0x400001;  // a four-button transmitter of the built-in registry

// The air with the transceiver and one push button in its reach, stepped every millisecond
// on the window's own thread.
class IdentOnTheAir : public testing::Test {
protected:
    IdentOnTheAir() {
        Ctx().SetClock(std::make_unique<RealClock>());
        Ctx().SetPumpPort(std::make_unique<QtPumpPort>());
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        Ctx().workFolder = work.Path().string();
        Ctx().settingsFileName = work / "VORNA.ini";
        if (TTOLKInitElement::InitElementCount() == 0) {
            AddBuiltInTxRows();
            AddBuiltInTextRows();
        }
        link.sim.SetIdentity(8, 0x40, kSimTransceiverId);
        link.freshLineOnConnect = true;
        radio = std::make_unique<AirTransceiver>(link.sim, air, kSimTransceiverId);
        air.SetDefaultRange(false);
        button = std::make_unique<SimPushButton>(air, kButton);
        air.SetRange(kSimTransceiverId, kButton, true, -52);
        clock.start();
        QObject::connect(&stepper, &QTimer::timeout, [this] {
            const auto now = static_cast<uint32_t>(clock.elapsed());
            link.Pump(0);
            air.Poll(now);
            radio->KeepTime(now);
            link.Pump(0);
        });
        stepper.start(1);
    }

    TempFolder work;
    RadioAir air;
    TransceiverLink link{TransceiverLink::Kind::Tcp, 0};
    std::unique_ptr<AirTransceiver> radio;
    std::unique_ptr<SimPushButton> button;
    QElapsedTimer clock;
    QTimer stepper;
};

TEST_F(IdentOnTheAir, TreeToolWaitsThenTheFirstPressedButtonIsSelectedInTheLeftTree) {
    auto form = std::make_unique<TMainForm>();
    ASSERT_TRUE(form->IsBuilt());
    form->resize(1280, 800);
    form->show();
    ASSERT_TRUE(WaitForStartUpProject(*form)) << "the transmitter goes into the project the window opened";
    TMainWindowCore& core = *form->Core();
    core.KomKernel->SetSetupString(link.SetupString());
    form->Actions()->Action("ToolConnect")->trigger();
    ASSERT_TRUE(RunUntil([&] { return core.RFInterfaceReady; }, 10000)) << "the transceiver answers";

    // The transmitter belongs to the project.
    TTOLKElement* device = core.RFKernel->NewIDProcess(nullptr, kButton, 0, nullptr, -1);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->CMDIMode, cmdiTxOnly);
    device->ArrayIdent = laReal;
    device->TreeCacheUpdate(-1);
    core.RefreshTrees();
    TTOLKObject* channel = core.RFKernel->HledejID(kButton);
    ASSERT_NE(channel, nullptr);
    TDeviceTree* left = core.ActiveLeftTree();
    ASSERT_NE(left, nullptr);
    auto selectedIsButton = [&] {
        const TTreeNode* node = left->Selected();
        return node && (node->Data() == channel || node->Data() == device);
    };
    if (selectedIsButton()) left->Select(left->GetFirstNode() && left->GetFirstNode()->Data() != device
                                             ? left->GetFirstNode()
                                             : nullptr);
    ASSERT_FALSE(selectedIsButton());

    auto* tool = form->findChild<QAbstractButton*>("LeftTreeToolIdentifiButton");
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(RunUntil([&] { return tool->isVisible() && tool->isEnabled(); }));
    tool->click();
    QPointer<TIdentForm> ident = form->findChild<TIdentForm*>();
    ASSERT_FALSE(ident.isNull());
    ASSERT_TRUE(RunUntil([&] { return ident->isVisible(); }));
    EXPECT_FALSE(ident->IdentGrid->isVisible()) << "only the header until a transmitter is heard";
    EXPECT_EQ(ident->height(), ident->IdentTopPanel->height());
    RunUntil([] { return false; }, 300);

    // Learning mode: the announce bit, a button code the window takes.
    button->control = 0x80;
    button->button = 0x10;
    button->Press();
    ASSERT_TRUE(RunUntil([&] { return ident.isNull() || !ident->isVisible(); }, 5000)) << "the window closes";
    EXPECT_TRUE(selectedIsButton()) << "the transmitter is selected in the left tree";
    EXPECT_TRUE(core.SnifferKernel->SearchListenMode == false) << "listening ends with the window";
    form.reset();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
