// The setup dialog of the eight-input contact transmitter, shown offscreen on a fixture
// device: its rows, pairs and forced advanced level, the first page, the state rows, and what
// OK and Cancel do to the element after edits in the input and analyser dialogs.
#include "gui/devices/transmitters/octin_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/transmitters/element_octin.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/bgr_color.h"
#include "gui/common/shape_widget.h"
#include "gui/devices/transmitters/inp_analyse_cfg_form.h"
#include "gui/devices/transmitters/obj_contact_cfg_form.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Shows the main setup dialog without blocking and checks its rows, pages and buttons against a
// device filled by hand. MakeDevice gives each input the same configuration and marks the memories
// as read (8), so kToWrite afterwards marks what OK has changed. The input and analyser dialogs
// are opened from it as a user would, and their results wait in the main dialog until its own OK.
// State changes are played by setting MemState and calling the timer handler.
constexpr int kToWrite = 16;
const std::vector<uint8_t> kFresh = {0xD4, 0x01, 0x0B};
const std::vector<uint8_t> kNormal = {0x01, 0x00, 0x01, 0x00};
// Differs from kNormal in the second byte only, which is what the dialog takes as the active
// input.
const std::vector<uint8_t> kActive = {0x01, 0x01, 0x01, 0x00};

class OctinSetupFormTest : public ::testing::Test {
protected:
    void SetUp() override { MakeDevice(8); }
    // The device counts its contact inputs from its objects when its setup starts.
    void MakeDevice(int inputs) {
        LoadEnglishWith("");
        // Replaces any earlier device, so a form still open on the old one must be gone by then.
        device = MakeProjectDevice<TTOLKElementOctin>(0x860100, inputs);
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
            o->ObjType = 0x41;
            SetInput(o->Index, kFresh);
            o->MemConfigState = 8;
        }
        // Bytes 8 to 11 hold the analyser word, 82 03 03 19, so the memory needs at least 12 bytes
        // for the analyser to be usable.
        device->MemConfig.Mem = {0, 0, 0, 0, 0, 0, 0, 0, 0x82, 0x03, 0x03, 0x19, 0, 0, 0, 0};
        device->MemConfig.State = 8;
        device->MemOBJName.Mem.assign(32 * 10, 0);
        device->MemOBJName.Length = 32 * 10;
    }
    // cfg must hold three bytes; they become bytes 1 to 3, between the object type 0x41 and two
    // zero bytes.
    void SetInput(int i, const std::vector<uint8_t>& cfg) {
        device->ObjectOfIndex(i)->MemConfig = {0x41, cfg[0], cfg[1], cfg[2], 0x00, 0x00};
    }
    std::unique_ptr<TOctinSetupForm> Open(bool online, int32_t startObjIndex) {
        // The form works on the device by reference and must be destroyed before the device is
        // replaced.
        auto form = std::make_unique<TOctinSetupForm>(nullptr, *device, online, startObjIndex);
        form->show();
        QApplication::processEvents();
        return form;
    }
    static int VisibleCount(const std::vector<QWidget*>& widgets) {
        int n = 0;
        // isVisible is false for a widget on a tab page that is not current, so the page has to be
        // selected before its widgets are counted.
        for (QWidget* w : widgets) n += w->isVisible() ? 1 : 0;
        return n;
    }

    std::unique_ptr<TTOLKElementOctin> device;
};

TEST_F(OctinSetupFormTest, FourContactsShowFourSettingsAndFourStateRows) {
    MakeDevice(4);
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemState = kNormal;
    auto form = Open(false, 0);
    form->PageControl->setCurrentWidget(form->ElementSheet);
    QApplication::processEvents();
    std::vector<QWidget*> modes, names, bevels, states;
    for (int i = 0; i < 8; ++i) {
        modes.push_back(form->CfgRows[i].TypeBtn);
        names.push_back(form->CfgRows[i].NameEdit);
        bevels.push_back(form->CfgRows[i].Bevel);
    }
    EXPECT_EQ(VisibleCount(modes), 4);
    EXPECT_EQ(VisibleCount(names), 4);
    EXPECT_EQ(VisibleCount(bevels), 4);
    EXPECT_TRUE(form->CfgRows[3].TypeBtn->isVisible());
    EXPECT_FALSE(form->CfgRows[4].TxTypeBtn->isVisible());
    form->PageControl->setCurrentWidget(form->StateSheet);
    QApplication::processEvents();
    for (int i = 0; i < 8; ++i) states.push_back(form->StateRows[i].Bevel);
    EXPECT_EQ(VisibleCount(states), 4);
    EXPECT_FALSE(form->StateRows[4].NameLabel->isVisible());
    EXPECT_EQ(form->StateRows[1].NameLabel->text().toStdString(), LngChannelName(1));
}

TEST_F(OctinSetupFormTest, AnM2PairOnIn1AndIn2SharesOneModeButton) {
    // 0xC2 on the first input and 0xD1 on the second mark an M2 pair. The second row then carries
    // the shared controls and the first row's are hidden.
    SetInput(0, {0xC2, 0x00, 0x0B});
    SetInput(1, {0xD1, 0x00, 0x0B});
    auto form = Open(false, 0);
    // Without this the events buttons would be hidden for each row, and their absence on IN1 would
    // say nothing about the pair.
    form->AdvanceBitBtn->click();  // the events column
    QApplication::processEvents();
    const auto& in1 = form->CfgRows[0];
    const auto& in2 = form->CfgRows[1];
    EXPECT_FALSE(in1.TypeBtn->isVisible());
    EXPECT_FALSE(in1.TxTypeBtn->isVisible());
    EXPECT_FALSE(in1.NameEdit->isVisible());
    EXPECT_FALSE(in1.ICSTypeBtn->isVisible());
    EXPECT_TRUE(in1.ICSTypeBtn->text().isEmpty());
    EXPECT_TRUE(in2.ICSTypeBtn->isVisible());
    EXPECT_TRUE(in2.TypeBtn->isVisible());
    EXPECT_FALSE(in2.Bevel->isVisible());
    const QRect span = in2.TypeBtn->geometry();
    EXPECT_LT(span.top(), in1.InLabel->geometry().top()) << "the mode button reaches over IN1's row";
    EXPECT_GT(span.bottom(), in2.InLabel->geometry().bottom());
    EXPECT_FALSE(in2.TypeBtn->icon().isNull());
    EXPECT_TRUE(form->CfgRows[2].TypeBtn->isVisible() && form->CfgRows[2].ICSTypeBtn->isVisible());
    form->PageControl->setCurrentWidget(form->ElementSheet);
    QApplication::processEvents();
    CheckPicture(*form, "octin_setup_settings.png");
    form->PageControl->setCurrentWidget(form->StateSheet);
    QApplication::processEvents();
    CheckPicture(*form, "octin_setup_states.png");
}

TEST_F(OctinSetupFormTest, AnNcInputSwitchesAdvancedModeOnAndLocksTheButton) {
    // Bit 7 of the middle byte makes the input NC: 0x81 against the fresh 0x01. One such input
    // brings the events column to the other rows too, and the level cannot be switched back while
    // it is there.
    SetInput(2, {0xD4, 0x81, 0x0B});
    auto form = Open(false, 0);
    EXPECT_TRUE(form->ESetup->AdvanceMode);
    EXPECT_FALSE(form->AdvanceBitBtn->isEnabled());
    EXPECT_TRUE(form->InpCfgEventsLabel->isVisible());
    EXPECT_TRUE(form->CfgRows[0].ICSTypeBtn->isVisible());
}

// Start index 100 opens the state page and 0 the settings page. States are requested only when the
// dialog is online and on the state page, as 1 in MemStateState.
TEST_F(OctinSetupFormTest, TheFirstPageAndTheStateRequestFollowTheStartIndex) {
    struct Case {
        bool online;
        int32_t start;
        bool statePage;
        int requested;
    };
    for (const Case c : {Case{true, 100, true, 1}, Case{true, 0, false, 0}, Case{false, 100, true, 0}}) {
        // A new device for each case, so that a request from the previous one cannot remain. The
        // previous form has already gone with its loop pass.
        SetUp();
        auto form = Open(c.online, c.start);
        // A timer step during the checks could alter the states, so the timer is stopped.
        form->StateTimer->stop();
        EXPECT_EQ(form->PageControl->currentWidget() == form->StateSheet, c.statePage) << c.start;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(device->ObjectOfIndex(i)->MemStateState, c.requested) << "online " << c.online << " input " << i;
    }
}

TEST_F(OctinSetupFormTest, AnActiveInputColoursItsFrameAtOnceAndItsPictureOneStepLater) {
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemState = kNormal;
    auto form = Open(false, 100);
    // With the timer stopped, the steps are exactly the calls made below. The frame follows on the
    // first step, the picture from 100 to 104 on the second.
    form->StateTimer->stop();
    const auto& in1 = form->StateRows[0];
    const QColor normalFrame = in1.InputStatusShape->brush().color();
    EXPECT_EQ(in1.TypeImage->property("tag").toInt(), 100);

    device->ObjectOfIndex(0)->MemState = kActive;
    form->StateTimerTimer();
    EXPECT_NE(in1.InputStatusShape->brush().color(), normalFrame);
    EXPECT_EQ(in1.TypeImage->property("tag").toInt(), 100) << "still the normal picture";
    form->StateTimerTimer();
    EXPECT_EQ(in1.TypeImage->property("tag").toInt(), 104) << "the active picture";
}

TEST_F(OctinSetupFormTest, TheDeveloperWarningIsThePlainTextAsItStands) {
    auto form = Open(false, 0);
    // Only messages from the clicks below are to be counted.
    TestCtx().messages->shown.clear();
    form->AdvanceBitBtnClick(form->DevelopBtn);
    // The text is expected in Czech although the English texts are loaded, so it does not pass
    // through the language table.
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "!!! Byl aktivován vývojařský režim. Mohou být dostupné funkce nastavení, které přístroj nemusí mít "
              "podporovány!!!");
    form->AdvanceBitBtnClick(form->DevelopBtn);  // off again: no message
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
}

TEST_F(OctinSetupFormTest, AShortConfigurationMemoryDisablesTheAnalyserAndKeepsTheMemory) {
    // Nine bytes reach only the first byte of the analyser word at 8 to 11, so there is no whole
    // word to show or edit.
    device->MemConfig.Mem = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto form = Open(false, 0);
    EXPECT_FALSE(form->InpCfgFOffBtn->isEnabled());
    EXPECT_FALSE(form->InpCfgHOnBtn->isEnabled());
    // Called directly, because click() on a disabled button does nothing and would not reach the
    // handler's own check.
    form->InpCfgBtnClick();  // no dialog opens
    form->OKButton->click();
    EXPECT_EQ(device->MemConfig.Mem, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(device->MemConfig.State, 8);
}

// The edits of the closing cases: IN3 to M2 in the contact dialog, the normal filter to
// 100 ms in the analyser dialog, the device's and IN1's names.
class OctinSetupFormEdits : public OctinSetupFormTest {
protected:
    void Edit(TOctinSetupForm& form) {
        form.PageControl->setCurrentWidget(form.ElementSheet);
        QApplication::processEvents();
        // Each callback is set just before the click that opens its dialog, so that it meets the
        // right one.
        WhenTheDialogOpens<TObjContactCfgForm>([](TObjContactCfgForm& d) {
            d.Button(cbM2)->click();
            d.OKButton->click();
        });
        form.CfgRows[2].TypeBtn->click();
        WhenTheDialogOpens<TInpAnalyseCfgForm>([](TInpAnalyseCfgForm& d) {
            d.Params[0].Presets[3]->click();
            d.OKButton->click();
        });
        form.InpCfgFOffBtn->click();
        // The main dialog shows the accepted value at once, while the device's memory still holds
        // the old word.
        EXPECT_EQ(form.InpCfgFOffBtn->text(), "100 ms") << "the button follows the new word";
        form.LabelEdit0->setText("Hall");
        form.CfgRows[0].NameEdit->setText("Door");
    }
};

TEST_F(OctinSetupFormEdits, OkWritesTheInputTheAnalyserWordAndTheNames) {
    auto form = Open(false, 0);
    Edit(*form);
    form->OKButton->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const TTOLKObject* in3 = device->ObjectOfIndex(2);
    EXPECT_EQ(in3->MemConfigState, kToWrite);
    EXPECT_NE(in3->MemConfig, (std::vector<uint8_t>{0x41, 0xD4, 0x01, 0x0B, 0x00, 0x00}));
    // Choosing M2 alone, without picking a pair, concerns only the edited input.
    EXPECT_EQ(device->ObjectOfIndex(3)->MemConfigState, 8) << "IN4 untouched";
    EXPECT_EQ(device->MemConfig.State, kToWrite);
    // The filter goes from 0x82 to 0x85, five steps of 20 ms for 100 ms. The third byte follows
    // from 3 to 5, because the normal long time is raised along with the filter.
    EXPECT_EQ(std::vector<uint8_t>(device->MemConfig.Mem.begin() + 8, device->MemConfig.Mem.begin() + 12),
              (std::vector<uint8_t>{0x85, 0x03, 0x05, 0x19}));
    EXPECT_EQ(device->Nazev(-1, false, false, false), "Hall");
    EXPECT_EQ(device->Nazev(0, false, false, false), "Door");
}

// A label typed one character too long for its slot stops at what the slot keeps.
TEST_F(OctinSetupFormTest, NameFieldsHoldWhatTheirSlotsKeep) {
    auto form = Open(false, 0);
    form->PageControl->setCurrentWidget(form->ElementSheet);
    EXPECT_EQ(TypeTooLongLabel(form->LabelEdit0), SlotLabel());
    EXPECT_EQ(TypeTooLongLabel(form->CfgRows[0].NameEdit), SlotLabel());
    form->OKButton->click();
    EXPECT_EQ(QString::fromStdString(device->Nazev(-1, false, false, false)), SlotLabel());
    EXPECT_EQ(QString::fromStdString(device->Nazev(0, false, false, false)), SlotLabel());
}

TEST_F(OctinSetupFormEdits, CancelLeavesTheElementAsItWas) {
    // Copies taken before the edits. Both inner dialogs are accepted in Edit, yet Cancel here must
    // drop their results as well as the typed names.
    const std::vector<uint8_t> cfg = device->MemConfig.Mem;
    const std::vector<uint8_t> names = device->MemOBJName.Mem;
    const std::vector<uint8_t> in3 = device->ObjectOfIndex(2)->MemConfig;
    auto form = Open(false, 0);
    Edit(*form);
    form->CancelButton->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(device->MemConfig.Mem, cfg);
    EXPECT_EQ(device->MemConfig.State, 8);
    EXPECT_EQ(device->MemOBJName.Mem, names);
    EXPECT_EQ(device->ObjectOfIndex(2)->MemConfig, in3);
    EXPECT_EQ(device->ObjectOfIndex(2)->MemConfigState, 8);
}

TEST_F(OctinSetupFormTest, TheRegistryOpensTheDialogForTheFamily) {
    device->ElementClassType = ectOctin;
    // A registry of its own, filled only by RegisterTransmitterDialogs, shows that this one call
    // is enough to reach the dialog.
    TSettingsDialogRegistry registry;
    RegisterTransmitterDialogs(registry);
    WhenTheDialogOpens<TOctinSetupForm>([](TOctinSetupForm& d) { d.CancelButton->click(); });
    EXPECT_EQ(registry.Open(*device, false, 0), mrCancel);
}

}  // namespace

namespace {

// The search-visibility list holds its three modes; no mode stored (bits 7-6 of base byte 27
// clear) is said in words and kept, and a chosen item writes its mode.
TEST_F(OctinSetupFormTest, SearchModeListShowsEveryModeTheDeviceCanHold) {
    struct Case {
        uint8_t byte27;
        const char* shown;
    };
    for (const Case& c : {Case{0x80, "Invisible"}, Case{0x40, "Visible permanently"}, Case{0x05, ""}}) {
        SCOPED_TRACE(c.byte27);
        // The base image is rebuilt for each case and byte 27 set afterwards, so an earlier OK
        // leaves nothing behind.
        device->MemBase.Mem.assign(32, 0);
        device->MemBase.Mem[27] = c.byte27;
        device->MemBase.State = 8;
        auto form = Open(false, 0);
        EXPECT_EQ(form->SearchCombo->currentText(), c.shown);
        EXPECT_EQ(form->SearchCombo->count(), 3);
        if (*c.shown == 0) {
            EXPECT_EQ(form->SearchCombo->placeholderText(), QString::fromStdString(LngText(nullptr, "Config/SearchModeNotSet")));
        }
        form->OKButton->click();
        EXPECT_EQ(device->MemBase.Mem[27], c.byte27) << "kept as it was";
    }
    auto form = Open(false, 0);
    // The device still holds 0x05 from the last case. Mode 3 in bits 7-6 adds 0xC0, which gives
    // 0xC5. The signal is emitted by hand because setCurrentIndex does not send activated.
    form->SearchCombo->setCurrentIndex(2);
    emit form->SearchCombo->activated(2);
    form->OKButton->click();
    EXPECT_EQ(device->MemBase.Mem[27], 0xC5) << "item 2 is mode 3, the other bits kept";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
