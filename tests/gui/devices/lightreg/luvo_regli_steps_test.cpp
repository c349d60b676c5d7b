// The regulator page of the first-generation sensor as the simulated building's 950100 holds it:
// a value its device keeps in steps (a light as a device float, a time as a code of the time
// table, the start level in halves of a percent), typed between two steps, is shown, said and
// stored as the step kept; one typed on a step is taken without a word.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/sim/lightreg/sim_luvo_device.h"
#include "tests/sim/sim_radio_device.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "gui/devices/lightreg/luvo_regli_page.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/luvo_spin_edit.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kBuildingSensor = 0x950100;

// The sensor with the firmware and object configurations the simulated installation gives it.
std::unique_ptr<TTOLKElementLuvo> BuildingSensor() {
    std::unique_ptr<TTOLKElementLuvo> device = MakeLuvoDevice(kBuildingSensor);
    SimRadioDevice radio(kBuildingSensor);
    std::vector<SimDeviceObjects::Object> objects(3);
    GiveLuvoFirstGeneration(radio, objects);
    for (int i = 0; i < 3; ++i) device->ObjectOfIndex(i)->MemConfig = objects[static_cast<size_t>(i)].config;
    device->MemConfig.Mem[30] = 70;
    return device;
}

std::vector<std::string> Said() {
    std::vector<std::string> texts;
    for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
    TestCtx().messages->shown.clear();
    return texts;
}

TEST(LuvoRegliSteps, AValueBetweenStepsIsShownSaidOnceAndStoredAsTheStepKept) {
    struct Case {
        const char* name;
        TLuvoSpinEdit* TLuvoRegliPage::*edit;  // null: the switch-off light
        int byte;                              // of the regulator's configuration
        const char* typed;
        const char* shown;
        int stored;     // the byte's value (of a time, bits 0-6)
        const char* said;  // the whole message, "" for no word
    };
    const Case cases[] = {
        {"switch-off light", nullptr, 6, "1700", "1728", 203,
         "Switch-off light: \"1700\" is not a value this field holds: it keeps 1728."},
        {"switch-off light on a step", nullptr, 6, "1728", "1728", 203, ""},
        {"normal time", &TLuvoRegliPage::NormalTimeEdit, 10, "11", "12.0", 11,
         "Normal time: \"11\" is not a value this field holds: it keeps 12.0."},
        {"normal time on a step", &TLuvoRegliPage::NormalTimeEdit, 10, "60", "1:00", 21, ""},
        {"start level", &TLuvoRegliPage::InitLevelEdit, 5, "50.3", "50.5", 101,
         "Initial level [%]: \"50.3\" is not a value this field holds: it keeps 50.5."},
        {"start level on a step", &TLuvoRegliPage::InitLevelEdit, 5, "50", "50.0", 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
        std::unique_ptr<TTOLKElementLuvo> device = BuildingSensor();
        {
            TLuvoSetupForm form(nullptr, *device, false);
            form.show();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            TLuvoRegliPage& regli = *form.RegliSheet;
            QLineEdit* edit = c.edit ? (regli.*c.edit)->Edit : regli.Off.Edit->Edit;
            form.PageControl->setCurrentWidget(edit->isVisibleTo(form.RegliPage) ? form.RegliPage : form.PirPage);
            if (!c.edit) {
                EXPECT_EQ(edit->text(), "1600") << "the installation's switch-off light";
            }
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
            form.LabelEdit->setFocus();  // a click elsewhere
            EXPECT_EQ(edit->text(), c.shown) << "left, the field shows what the device keeps";
            EXPECT_TRUE(Said().empty()) << "nothing is said before OK";
            form.OKButton->click();
            const std::vector<std::string> said = Said();
            if (*c.said) {
                ASSERT_EQ(said.size(), 1u);
                EXPECT_EQ(said[0], c.said);
                EXPECT_TRUE(said[0].ends_with(": it keeps " + edit->text().toStdString() + "."))
                    << "said as shown: " << said[0];
                ASSERT_TRUE(form.isVisible()) << "OK stays once to say it";
                EXPECT_EQ(edit->text(), c.shown);
                form.OKButton->click();
                EXPECT_TRUE(Said().empty()) << "said once";
            } else {
                EXPECT_TRUE(said.empty()) << said.front();
            }
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
        const int mask = c.byte == 10 ? 0x7F : 0xFF;
        EXPECT_EQ(device->ObjectOfIndex(2)->MemConfig[static_cast<size_t>(c.byte)] & mask, c.stored)
            << "the device stores the step said";
        TLuvoSetupForm again(nullptr, *device, false);
        QLineEdit* edit = c.edit ? (again.RegliSheet->*c.edit)->Edit : again.RegliSheet->Off.Edit->Edit;
        EXPECT_EQ(edit->text(), c.shown) << "reopened, the dialog shows what was said";
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
