// The second-generation regulator's setup dialog offscreen: the pages in their order, the opening
// page, the device box reaching base byte 27 and the name memory on OK, the regulator name edit,
// the repeater list, the template combo, the controller restore on Cancel, the state request of
// an online opening, the state timer's tick and the registry.
#include "gui/devices/lightreg/luvo2_setup_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "core/devices/dali_ac.h"
#include "core/devices/device_template_list.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/retr_choice.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"
#include "tests/gui/support/label_edit_checks.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// The fixture works on state shared through the test context: the template list, the debug flag
// and the list of shown messages. SetUp empties the templates and messages, so a count or text
// checked in a test comes from that test alone. TearDown switches debug mode off again, because
// several tests expect the template combo and the log to be hidden. A test that changes other
// context state has to restore it itself.
class Luvo2SetupFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().deviceTemplates.Items.clear();
        TestCtx().messages->shown.clear();
    }
    void TearDown() override {
        Ctx().deviceTemplates.Items.clear();
        Ctx().appModeFlags.DbgMode = false;
    }

    // Returns the texts and empties the list, so each call reports only the messages shown since
    // the previous call. Two checks in a row therefore never see the same message twice.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        TestCtx().messages->shown.clear();
        return texts;
    }

    // Two DALI regulators of 22 bytes behind a device of the second layout.
    static std::unique_ptr<TTOLKElementLuvo2> Device() {
        auto device = MakeLuvo2Device(0x070000, {20, 20});
        for (int i = 2; i <= 3; ++i) {
            // Objects 2 and 3 are the regulators, after the PIR at 0 and the light at 1. The
            // object index is thus the regulator's zero-based number plus 2, which the name and
            // tab checks below rely on.
            TTOLKObject* o = device->ObjectOfIndex(i);
            o->MemConfig.resize(22, 0);
            o->MemConfig[1] = 0x80;
        }
        return device;
    }
};

TEST_F(Luvo2SetupFormTest, DeviceBoxReachesByteTwentySevenAndTheNameMemory) {
    auto device = Device();
    device->MemBase.Mem[27] = 0x09;  // programming off, control on, no visibility stored
    device->NastavNazev(-1, "Office");
    // Naming the device may leave its own mark on the name memory. Starting from msRead makes the
    // later check meaningful, since only a change made after this point can move the state away
    // from it.
    device->MemOBJName.State = msRead;
    const Bytes objects0 = device->ObjectOfIndex(0)->MemConfig;
    // The third argument selects online opening, the fourth the page shown first. Here 6 gives the
    // settings page; other tests use 1 for the light page, 3 for a regulator's tab and 100 for the
    // state page.
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    form.show();
    EXPECT_TRUE(Shown().empty());

    QTabWidget* pages = form.PageControl;
    ASSERT_EQ(pages->count(), 8);
    EXPECT_EQ(pages->widget(0), form.StatePage);
    EXPECT_EQ(pages->widget(1), form.SettingsPage);
    EXPECT_EQ(pages->widget(2), form.PirPage);
    EXPECT_EQ(pages->widget(3), form.LightPage);
    // All four regulator tabs exist at fixed positions after the four common pages, and those
    // without a regulator are only hidden. Page indices therefore do not shift with the number of
    // regulators. Only the first tab carries the word; the others show just their number.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(pages->widget(4 + r), form.RegTabs[static_cast<size_t>(r)]);
        EXPECT_EQ(pages->tabText(4 + r), r == 0 ? QString("Regulator [1]") : QString(" [%1]").arg(r + 1));
        EXPECT_EQ(pages->isTabVisible(4 + r), r < 2) << "one tab per regulator in use";
    }
    EXPECT_EQ(pages->tabText(1), QString::fromStdString(LngText(nullptr, "Base/Config/Setting")));
    EXPECT_EQ(pages->currentWidget(), form.SettingsPage) << "object 6 opens the settings page";
    EXPECT_EQ(form.LabelEdit0->text(), "Office");
    EXPECT_FALSE(form.ManProgBox->isChecked());
    EXPECT_TRUE(form.ManProgBox->isEnabled()) << "the device offers manual programming";
    EXPECT_EQ(form.SearchCombo->currentIndex(), -1) << "no visibility stored: no entry of the list";
    EXPECT_EQ(form.SearchCombo->placeholderText(), QString::fromStdString(LngText(nullptr, "Config/SearchModeNotSet"))) << "said in words";
    EXPECT_EQ(form.SearchCombo->count(), 3);
    EXPECT_FALSE(form.RegChNameEdit->isVisible());
    EXPECT_FALSE(form.TemplateCombo->isVisible()) << "debug mode is off";
    EXPECT_FALSE(form.AdvanceBitBtn->isVisible());
    EXPECT_FALSE(form.ServicePanel->isVisible());
    EXPECT_FALSE(form.LogList->isVisible()) << "debug functions are off";
    EXPECT_TRUE(form.StateTimer->isActive());
    CheckPicture(form, "luvo2_setup_settings.png");

    form.LabelEdit0->setText("Meeting room");
    // QLineEdit emits textEdited only for typing, not for setText, so the signal is sent by hand
    // to stand for the user's edit.
    emit form.LabelEdit0->textEdited("Meeting room");
    form.ManProgBox->click();
    form.SearchCombo->setCurrentIndex(1);
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Traced from 0x09, which is 8 + 1: switching programming on replaces the 8 with 4, control
    // keeps its 1, and list entry 1 is stored as 2 in the top two bits. That makes 4 + 1 + 128 =
    // 133. The entry is stored one higher because 0 means that no visibility is stored.
    EXPECT_EQ(device->MemBase.Mem[27], 4 + 1 + 64 * 2);
    EXPECT_EQ(device->MemBase.State, msChange);
    EXPECT_EQ(device->Nazev(-1, false, false, false), "Meeting room");
    EXPECT_NE(device->MemOBJName.State, msRead) << "the name memory is marked to write";
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig, objects0);
    // The edits touched base memory and names only, so no object's configuration may be marked for
    // writing.
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) EXPECT_EQ(o->MemConfigState, msRead) << o->Index;
    EXPECT_TRUE(device->ZmenaZobrazeni);
}

// Without a visibility stored the list shows its number; a change elsewhere in the box keeps it.
TEST_F(Luvo2SetupFormTest, VisibilityNotStoredStaysUnlessChosen) {
    auto device = Device();
    device->MemBase.Mem[27] = 0x09;
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    form.show();
    ASSERT_EQ(form.SearchCombo->currentIndex(), -1);
    form.ManControlBox->click();
    form.OKButton->click();
    // The mask 0xC0 covers the two visibility bits. An unselected list has index -1, and OK must
    // leave these bits at 0 rather than store some entry.
    EXPECT_EQ(device->MemBase.Mem[27] & 0xC0, 0) << "no visibility written";
    EXPECT_NE(device->MemBase.Mem[27], 0x09) << "the control switch was written";
}

TEST_F(Luvo2SetupFormTest, RegulatorTabCarriesTheRegulatorPageAndItsName) {
    auto device = Device();
    device->NastavNazev(3, "Window row");
    TLuvo2SetupForm form(nullptr, *device, false, 3);
    int regulatorRefreshes = 0;
    // The counter is attached after construction but before show. The single refresh expected
    // below therefore covers both showing the form and the one change of regulator tab.
    form.Hooks.UpdateRegliPage = [&regulatorRefreshes] { ++regulatorRefreshes; };
    form.show();
    EXPECT_EQ(form.PageControl->currentWidget(), form.RegTabs[1]) << "object 3 is regulator [2]";
    // One sheet serves all regulators and is moved into whichever regulator tab is current, so its
    // parent tells which regulator is being edited.
    EXPECT_EQ(form.RegSheet->parentWidget(), form.RegTabs[1]);
    EXPECT_EQ(form.model.VybranaRegli, 1);
    EXPECT_TRUE(form.RegChNameEdit->isVisible());
    EXPECT_EQ(form.RegChNameEdit->text(), "Window row");

    form.PageControl->setCurrentWidget(form.RegTabs[0]);
    EXPECT_EQ(form.RegSheet->parentWidget(), form.RegTabs[0]);
    EXPECT_EQ(form.model.VybranaRegli, 0);
    EXPECT_EQ(regulatorRefreshes, 1);
    form.RegChNameEdit->setText("Door row");
    emit form.RegChNameEdit->textEdited("Door row");
    // Changed names are tracked as a bit mask by object index, not by regulator number: regulator
    // 0 is object 2, hence bit 2, value 4.
    EXPECT_EQ(form.model.ChangeJmenoKanalu, 1u << 2);
    // Leaving the regulator tab hides the name edit before OK. The typed name must already be held
    // by the model by then, and regulator [2], whose name was not edited, must keep its own.
    form.PageControl->setCurrentWidget(form.PirPage);
    EXPECT_FALSE(form.RegChNameEdit->isVisible());
    form.OKButton->click();
    EXPECT_EQ(device->Nazev(2, false, false, false), "Door row");
    EXPECT_EQ(device->Nazev(3, false, false, false), "Window row");
}

TEST_F(Luvo2SetupFormTest, DeviceAndRegulatorNamesHoldWhatTheirSlotsKeep) {
    auto device = Device();
    TLuvo2SetupForm form(nullptr, *device, false, 3);
    form.show();
    EXPECT_EQ(TypeTooLongLabel(form.LabelEdit0), SlotLabel());
    EXPECT_EQ(TypeTooLongLabel(form.RegChNameEdit), SlotLabel());
    // What the edits kept after the overlong input must reach the device unchanged, so OK may not
    // shorten the names any further.
    form.OKButton->click();
    EXPECT_EQ(QString::fromStdString(device->Nazev(-1, false, false, false)), SlotLabel());
    EXPECT_EQ(QString::fromStdString(device->Nazev(3, false, false, false)), SlotLabel());
}

TEST_F(Luvo2SetupFormTest, RepeaterListGrowsWhenSwitchedOn) {
    auto device = Device();
    device->MemBase.Mem[29] = 0x82;
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    form.show();
    ASSERT_TRUE(form.RetrGroup->isVisible()) << "the family repeats";
    EXPECT_FALSE(form.RetrActiveBox->isChecked());
    EXPECT_FALSE(form.RetrCombo->isEnabled());
    EXPECT_LT(form.RetrCombo->count(), 10);
    form.RetrActiveBox->click();
    EXPECT_EQ(form.RetrCombo->count(), 1 + TRetrChoice::kGroups * TRetrChoice::kSlots);
    EXPECT_TRUE(form.RetrCombo->isEnabled());
    // RetrCfgData packs bytes 29 to 31 with byte 29 on top, so the mask picks that byte's top two
    // and lowest two bits. Switching on turns 0x82 into 0x42: the top pair goes from 10 to 01
    // while the low pair stays 10.
    EXPECT_EQ(form.model.RetrCfgData & 0xC30000, 0x420000);
    form.RetrCombo->setCurrentIndex(2);  // after the factory entry: group 0, second repeater
    EXPECT_EQ(form.model.RetrCfgData, 0x42000A);
    form.OKButton->click();
    EXPECT_EQ((Bytes{device->MemBase.Mem.begin() + 29, device->MemBase.Mem.begin() + 32}), (Bytes{0x42, 0x00, 0x0A}));
}

TEST_F(Luvo2SetupFormTest, TemplateComboSavesAndApplies) {
    Ctx().appModeFlags.DbgMode = true;
    // A template of another family must stay out of the combo yet survive in the stored list,
    // where it is looked for again after a new one is saved.
    Ctx().deviceTemplates.Items = {"Template9401;(other family);OC0=01;"};
    auto device = Device();
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    std::vector<QString> asked;
    // Replaces the question to the user: it records the title, the prompt and the suggested text,
    // then answers at once, so no dialog waits for input.
    form.AskText = [&asked](const QString& title, const QString& prompt, const QString& value) {
        asked = {title, prompt, value};
        return std::optional<QString>("Office");
    };
    int pirRefreshes = 0;
    form.Hooks.UpdatePirPage = [&pirRefreshes] { ++pirRefreshes; };
    form.show();
    EXPECT_TRUE(form.TemplateCombo->isVisible());
    EXPECT_TRUE(form.AdvanceBitBtn->isVisible());
    EXPECT_TRUE(form.AdvanceBitBtn->isEnabled()) << "the service panel has its tabs";
    ASSERT_EQ(form.TemplateCombo->count(), 1);
    EXPECT_EQ(form.TemplateCombo->itemText(0), "New templates");
    EXPECT_EQ(form.TemplateCombo->placeholderText(), "Settings templates") << "says what the list holds";

    // A cancelled description stores nothing.
    const auto answer = form.AskText;
    form.AskText = [](const QString&, const QString&, const QString&) { return std::optional<QString>(); };
    // QComboBox emits activated only when the user picks an entry, so the test emits it itself.
    // Entry 0 is the one that creates a template.
    emit form.TemplateCombo->activated(0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(form.TemplateCombo->count(), 1);
    form.AskText = answer;

    emit form.TemplateCombo->activated(0);
    EXPECT_EQ(asked, (std::vector<QString>{"Creating new template", "Put description of teplate", "My setting"}));
    EXPECT_EQ(Shown(), std::vector<std::string>{"New template created."});
    ASSERT_EQ(form.TemplateCombo->count(), 2);
    EXPECT_EQ(form.TemplateCombo->itemText(1), "Office") << "named by its description, not its bytes";
    EXPECT_TRUE(form.TemplateCombo->itemData(1).toString().startsWith("(Office);OC0=438000"));
    // The selection is cleared after use, which lets the combo show its placeholder again.
    EXPECT_EQ(form.TemplateCombo->currentIndex(), -1);
    EXPECT_EQ(Ctx().deviceTemplates.Items.back(), "Template9401;(other family);OC0=01;");

    // This entry has no item data, so its template has to be taken from the text. In it, XX stands
    // for a byte to be left alone.
    form.TemplateCombo->addItem("(raw);OC0=XX00;");
    emit form.TemplateCombo->activated(2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Template used."});
    EXPECT_EQ(pirRefreshes, 1);
    form.OKButton->click();
    // The configuration was 43 80 00, as the saved template showed. Applying XX00 keeps the first
    // byte, 0x43 or 67, sets the second to 0, and leaves the third, which the template does not
    // reach.
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig, (Bytes{67, 0x00, 0x00}));
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfigState, msChange);
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfigState, msRead);
}

TEST_F(Luvo2SetupFormTest, CancelRestoresTheControllerAndOnlineStateOpeningReadsAtOnce) {
    auto device = MakeLuvo2Device(0x9E2456, {20, 8});
    TTOLKObject* ac = device->ObjectOfIndex(3);
    // Only bytes added by the resize get 0x11; existing ones keep their values. The snapshot is
    // therefore taken afterwards, from the complete 16 bytes.
    ac->MemConfig.resize(16, 0x11);
    const Bytes before = ac->MemConfig;
    {
        TLuvo2SetupForm form(nullptr, *device, true, 100);
        int ticks = 0;
        form.Hooks.StateTimerTick = [&ticks] { ++ticks; };
        form.show();
        EXPECT_EQ(form.PageControl->currentWidget(), form.StatePage);
        EXPECT_EQ(device->ObjectOfIndex(0)->MemStateState, 1) << "the PIR's state is requested at once";
        EXPECT_EQ(form.model.OldState, 0);
        // The manual clock does not drive the QTimer, so the test advances the time by one
        // interval and then calls the tick itself.
        TestCtx().clock->Advance(TLuvo2SetupModel::kStateTimerMs);
        form.StateTimerTick();
        EXPECT_EQ(ticks, 1);

        // The controller is changed directly in the model and flagged as changed, as an edit on
        // its page would leave it. This gives Cancel something to undo.
        form.model.DaliAC->SetACCfgByte(4, 0x99, 0xFF);
        form.model.ChangeObjDaliAC = true;
        form.CancelButton->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.StateTimer->isActive());
    }
    // Compared after the form is destroyed, so neither Cancel nor the destructor may leave the
    // edit in the device.
    EXPECT_EQ(ac->MemConfig, before);
}

TEST_F(Luvo2SetupFormTest, TheElementOpensTheDialogThroughTheRegistry) {
    RegisterLuvo2SetupForm(Ctx().settingsDialogs);
    auto device = Device();
    bool seen = false;
    // The handler has to be set up before the call below, which returns only once the dialog is
    // closed. The flag proves that the dialog really opened and that the result came from its OK
    // button.
    WhenTheDialogOpens<TLuvo2SetupForm>([&seen](TLuvo2SetupForm& form) {
        seen = true;
        EXPECT_EQ(form.PageControl->currentWidget(), form.LightPage) << "object 1 opens the light page";
        form.OKButton->click();
    });
    EXPECT_EQ(device->Nastaveni(false, 1), mrOk);
    EXPECT_TRUE(seen);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
