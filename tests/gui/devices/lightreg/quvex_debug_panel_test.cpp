// The four-channel regulator's debug panel offscreen: the debug button widens the dialog with the
// pages and the buttons that follow them; the off-time list and the LED box reach base byte 39 on
// OK (never without the feature); the element switches write only their PIR bits; the raw bytes,
// the PIR grid and the light rows follow the objects' states; the PIR debug transmission goes to
// the first regulator; the memory viewer waits for a read configuration memory.
#include "gui/devices/lightreg/quvex_debug_panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/devices/lightreg/quvex_setup_form.h"
#include "gui/devices/lightreg/quvex_state_group.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Rows are counted from 1 here and columns from 0, so Cell(grid, 5, 1) reads item(4, 1).
// QTableWidget returns null for a cell that was given no item; that comes back as an empty string,
// so a missing cell fails a text comparison instead of crashing the test.
QString Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row - 1, column);
    return item ? item->text() : QString();
}

// Debug mode is a flag of the shared context, which outlives a test. SetUp turns it on before a
// form is built, because the debug button is hidden without it, and TearDown turns it off for the
// tests that follow.
class QuvexDebugPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().appModeFlags.DbgMode = true;
    }
    void TearDown() override { Ctx().appModeFlags.DbgMode = false; }

    // A PIR with all three elements on (byte 2 = 0x17), a light sensor and the given regulator
    // type (20: a second-generation regulator; 8: only the DALI controller); base byte 39 = 0x45.
    static std::unique_ptr<TTOLKElementQuvex> Device(uint8_t regType = 20) {
        // The channels become the device's objects in the order given: index 0 is the PIR, 1 the
        // light sensor and 2 the single regulator. The tests address them by these indexes through
        // ObjectOfIndex.
        ActorDeviceSpec spec;
        spec.id = 0x1C0010;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.config = Bytes(16, 0);
        // The two regulator types have records of different lengths, 31 bytes for type 8 and 22
        // for the other; the rest of the record stays zero.
        Bytes reg(regType == 8 ? 31 : 22, 0);
        reg[0] = regType;
        reg[1] = 0x80;
        spec.channels = {{67, 0x80, 0x17, 0x0A, 0x40, 0, 0, 0}, {83, 0x80, 0, 0, 0, 0, 0, 0, 0}, reg};
        auto device = MakeActorDevice<TTOLKElementQuvex>(spec);
        device->FWVer = spec.fwVer;
        // Forty bytes make index 39 the last valid one, the byte behind the off-time list and the
        // LED box.
        device->MemBase.Mem.resize(40, 0);
        // 0x45 is 0100 0101: the low six bits give list item 5, bit 6 is set so that a write
        // losing it shows, and bit 7, the LED box, is clear.
        device->MemBase.Mem[39] = 0x45;
        // Starting from msRead lets a test tell an untouched base memory from one that OK marked
        // msChange.
        device->MemBase.State = msRead;
        // The states the tests give are the device's.
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemStateTime = kStateReadTime;
        return device;
    }
};

TEST_F(QuvexDebugPanelTest, TheDebugButtonWidensTheDialogWithThePanelAndNarrowsItAgain) {
    // The same walk runs offline and online, because the connection decides which of the panel's
    // buttons are shown or enabled.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        auto device = Device();
        TQuvexSetupForm form(nullptr, *device, online, 0);
        form.show();
        TQuvexDebugPanel& panel = *form.DebugPart;
        ASSERT_TRUE(form.AdvanceBitBtn->isVisible());
        EXPECT_FALSE(panel.isVisible());
        // The width is taken before the click and serves both later comparisons: more than 300
        // pixels wider when open, at most 5 wider once closed again.
        const int narrow = form.width();
        form.AdvanceBitBtn->click();
        EXPECT_TRUE(panel.isVisible());
        EXPECT_GT(form.width(), narrow + 300) << "the form widens by the panel";
        EXPECT_TRUE(form.RedirectLuvo2Button->isVisible());
        // The two buttons treat a missing connection differently: the state read button
        // disappears, while the PIR transmit button stays and is disabled.
        EXPECT_EQ(panel.dbgReadStateBtn->isVisible(), online);
        EXPECT_EQ(panel.DebugTxPirBtn->isEnabled(), online);
        EXPECT_TRUE(form.StatePart->LightDbgLabel->isVisible());
        // isHidden() asks about the panel's own flag. isVisible() would also be false when a
        // parent is not showing, for instance a tab page that is not the current one.
        EXPECT_FALSE(panel.DebugPirOffTimePanel->isHidden()) << "the device has BM39";
        EXPECT_FALSE(panel.DebugPages->isTabVisible(panel.DebugPages->indexOf(panel.DaliPage)))
            << "no empty DALI page";
        EXPECT_EQ(Cell(panel.DebugLightGrid, 1, 0), "ALS (senzor)");
        // The label starts with the record's length, 08, and then prints its eight configuration
        // bytes in hex: 43 is the 67 that opens the PIR channel, 17 the byte with the element
        // bits.
        EXPECT_EQ(panel.DebugObjPirCfgLabel->text(), "PirCfg:08 43 80 17 0A 40 00 00 00");
        form.AdvanceBitBtn->click();
        EXPECT_FALSE(panel.isVisible());
        EXPECT_FALSE(form.RedirectLuvo2Button->isVisible());
        EXPECT_FALSE(form.StatePart->LightDbgLabel->isVisible());
        EXPECT_LE(form.width(), narrow + 5) << "and narrows back";
    }
}

TEST_F(QuvexDebugPanelTest, OffTimeAndLedReachByte39OnOkOnlyWithTheFeature) {
    for (const bool feature : {true, false}) {
        SCOPED_TRACE(feature ? "BM39" : "without BM39");
        auto device = Device();
        TQuvexSetupForm form(nullptr, *device, false, 0);
        form.show();
        TQuvexDebugPanel& panel = *form.DebugPart;
        if (!feature) {
            // The form has already loaded its features, so the bit is cleared in the model and the
            // page is refreshed through the hook. This gives a device without the feature while
            // its memory still holds byte 39.
            form.model.DeviceFeatures &= ~lf2BM39;
            form.Hooks.UpdatePirPage();
        }
        form.AdvanceBitBtn->click();
        EXPECT_EQ(panel.DebugPirOffTimeCombo->currentIndex(), 5) << "bits 0..5 of 0x45";
        EXPECT_FALSE(panel.DebugPirInitLEDHideBox->isChecked());
        EXPECT_EQ(!panel.DebugPirOffTimePanel->isHidden(), feature);
        // Both edits are made even in the run where the panel is hidden, since setCurrentIndex()
        // and click() work on hidden widgets. That run therefore shows that OK drops the values,
        // not merely that nobody entered them.
        panel.DebugPirOffTimeCombo->setCurrentIndex(panel.DebugPirOffTimeCombo->findText("3,5 s"));
        panel.DebugPirInitLEDHideBox->click();
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // With the feature the byte is put together as 0x80 for the ticked LED box, 0x40 kept from
        // 0x45, and 7 for the chosen item, which gives 0xC7.
        EXPECT_EQ(device->MemBase.Mem[39], feature ? 0xC7 : 0x45) << "item 7, the LED bit, bit 6 kept";
        EXPECT_EQ(device->MemBase.State, feature ? msChange : msRead);
    }
}

TEST_F(QuvexDebugPanelTest, ElementSwitchesWriteOnlyTheirPirBits) {
    auto device = Device();
    // Copied before the form exists, so the comparison after OK covers whatever opening, clicking
    // and closing do to the record.
    const Bytes before = device->ObjectOfIndex(0)->MemConfig;
    TQuvexSetupForm form(nullptr, *device, false, 0);
    form.show();
    form.AdvanceBitBtn->click();
    TQuvexDebugPanel& panel = *form.DebugPart;
    for (QCheckBox* box : panel.PirEnabledBoxes) EXPECT_TRUE(box->isChecked());
    // Box 1 stands for bit 1: 0x17 without 0x02 is 0x15. Box 2 is clicked twice, which must bring
    // its bit back and leave no trace in the result.
    panel.PirEnabledBoxes[1]->click();
    panel.PirEnabledBoxes[2]->click();
    panel.PirEnabledBoxes[2]->click();
    // The label already shows 15 before OK, so it follows the dialog's working copy; the device's
    // own record is checked after the OK click.
    EXPECT_EQ(panel.DebugObjPirCfgLabel->text(), "PirCfg:08 43 80 15 0A 40 00 00 00");
    form.OKButton->click();
    Bytes expected = before;
    // The expected record is the old one with a single byte replaced, so a change to the mode,
    // time or light bytes would fail the test as well.
    expected[2] = 0x15;
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig, expected);
    EXPECT_EQ(device->MemBase.Mem[39], 0x45) << "byte 39 untouched without an edit";
}

TEST_F(QuvexDebugPanelTest, StatesFillTheLabelsThePirGridAndTheLightRows) {
    auto device = Device();
    TQuvexSetupForm form(nullptr, *device, true, 0);
    form.show();
    form.AdvanceBitBtn->click();
    TQuvexDebugPanel& panel = *form.DebugPart;
    // Six PIR state bytes. The last one, 255, is the top of the range and has a text of its own in
    // row 10, "> 254 s", instead of a plain number of seconds.
    device->ObjectOfIndex(0)->MemState = {0x88, 0x5A, 10, 169, 3, 255};
    // The light state is built as the status byte followed by five three-byte numbers: the
    // measured value, a filler of 0.0, and the three sensors.
    Bytes light{0xD5};
    for (double lux : {388.0, 0.0, 100.0, 2000.0, 5.0})
        for (uint8_t b : Float24Bytes(lux)) light.push_back(b);
    // The filler takes up bytes 4 to 6. Dropping two of them leaves one zero at index 4, so the
    // sensors start at bytes 5, 8 and 11 and the state is 14 bytes long.
    light.erase(light.begin() + 4, light.begin() + 6);  // byte 4 between the value and the sensors
    device->ObjectOfIndex(1)->MemState = light;
    // The timer's slot is called directly, so the new states reach the labels and grids without
    // waiting for a real tick.
    form.StateGrafikaTimerTimer();

    EXPECT_EQ(panel.DebugObjPirStateLabel->text(), "Pir.State:\n88 5A 0A A9 03 FF");
    // The regulator was given no state, and a missing state reads as a question mark rather than
    // as an empty line.
    EXPECT_EQ(panel.DebugObjRegliStateLabel->text(), "Regli.State[]:\n?");
    EXPECT_EQ(Cell(panel.DebugPirStringGrid, 3, 1), "0,1,0");
    EXPECT_EQ(Cell(panel.DebugPirStringGrid, 5, 1), "1,0,1");
    EXPECT_EQ(Cell(panel.DebugPirStringGrid, 10, 1), "255 ==> > 254 s");
    EXPECT_EQ(Cell(panel.DebugLightGrid, 5, 1), "NOSEN! Sens0! Sens2! ") << "the status byte is state byte 0";
    EXPECT_EQ(Cell(panel.DebugLightGrid, 6, 1), "5 0x5");
    // Row 7 holds the measured value from bytes 1 to 3, and row 8 the first of the three sensors.
    // The label beside the state lists all three, writing the small value with two decimals.
    EXPECT_EQ(Cell(panel.DebugLightGrid, 7, 1), "388 lx");
    EXPECT_EQ(Cell(panel.DebugLightGrid, 8, 1), "100 lx");
    EXPECT_EQ(form.StatePart->LightDbgLabel->text(), "100 lx / 2000 lx / 5.00 lx");
}

TEST_F(QuvexDebugPanelTest, PirDebugTransmissionGoesToTheFirstRegulatorOnly) {
    // Type 20 gives the transmission a regulator to go to. With type 8 the device has only the
    // DALI controller, and the same click must do nothing.
    for (const uint8_t regType : {uint8_t{20}, uint8_t{8}}) {
        auto device = Device(regType);
        TQuvexSetupForm form(nullptr, *device, true, 0);
        form.show();
        form.AdvanceBitBtn->click();
        TQuvexDebugPanel& panel = *form.DebugPart;
        panel.DebugTxPirBtn->click();
        const Bytes cmd{0x04, 0xFD, 0x00, 0x02, 0xFF};
        if (regType == 20) {
            // The command is placed in object 2, the regulator, although it concerns the PIR,
            // which is object 0.
            EXPECT_EQ(device->ObjectOfIndex(2)->CMD, cmd);
            EXPECT_EQ(device->ObjectOfIndex(2)->MemStateState, 64);
            EXPECT_EQ(panel.DebugObjCmdLabel->text(), "CMD:04 FD 00 02 FF");
        } else {
            // All objects are walked, not just object 2, so a command queued on the PIR or the
            // light sensor would be noticed too.
            for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) EXPECT_NE(o->MemStateState, 64);
            EXPECT_TRUE(panel.DebugObjCmdLabel->text().isEmpty());
        }
    }
}

TEST_F(QuvexDebugPanelTest, MemoryViewerShowsACopyOnceTheMemoryIsReadAndKeepsAPendingWrite) {
    // Each case gives the connection and the memory state before the click, then the state the
    // click must leave and whether the viewer opens right away.
    struct Case {
        bool online;
        int32_t before;
        int32_t after;   // the state the click leaves
        int shownAtOnce;
    };
    // Offline nothing can be fetched, so the state stays and only a read memory is shown. Online a
    // read memory is set back to msPresent and shown once it has been read again, while msToWrite
    // is left alone so the pending write is not lost.
    const Case cases[] = {
        {false, msRead, msRead, 1},
        {false, msKnown, msKnown, 0},
        {true, msRead, msPresent, 0},
        {true, msToWrite, msToWrite, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.online) + " " + std::to_string(c.before));
        auto device = Device();
        TQuvexSetupForm form(nullptr, *device, c.online, 0);
        form.show();
        form.AdvanceBitBtn->click();
        TQuvexDebugPanel& panel = *form.DebugPart;
        int shown = 0;
        // Replacing ShowMemory keeps a real viewer from opening and counts the calls. The bytes
        // arrive by reference, and overwriting them with 0xEE would reach the device if the panel
        // passed its own memory instead of a copy.
        panel.ShowMemory = [&](std::vector<uint8_t>& bytes) {
            ++shown;
            EXPECT_EQ(bytes, device->MemConfig.Mem);
            bytes.assign(bytes.size(), 0xEE);  // nothing is taken back
        };
        const Bytes memory = device->MemConfig.Mem;
        // The state is set after the form has opened and just before the click, so the click is
        // the first thing to act on it.
        device->MemConfig.State = c.before;
        panel.ShowCfgMemButton->click();
        EXPECT_EQ(device->MemConfig.State, c.after);
        EXPECT_EQ(shown, c.shownAtOnce);
        form.StateGrafikaTimerTimer();
        // A tick while the memory is still unread must not open the viewer, and in the case shown
        // at once it must not open it a second time.
        EXPECT_EQ(shown, c.shownAtOnce);
        // Stands in for the read being finished. The two ticks after it show that the request is
        // used up by the first: the count is 1 in every case, whether the viewer opened at the
        // click or had to wait.
        device->MemConfig.State = msRead;
        form.StateGrafikaTimerTimer();
        form.StateGrafikaTimerTimer();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(device->MemConfig.Mem, memory);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
