// The first-generation sensor's setup dialog offscreen: the element box reaching base byte 27 and
// the name memory on OK, Cancel, the debug area and its width, the template combo, the
// configuration-memory viewer and the registry.
#include "gui/devices/lightreg/luvo_setup_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/devices/device_template_list.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Checks how the setup dialog carries edits from its controls to the sensor's memory images. The
// form works on a model with shadows of the object configurations; OK moves the changes into the
// device and marks each changed memory msChange, while untouched ones stay msRead. The tests read
// those states and the raw bytes afterwards. Prompts, the memory viewer and a page refresh are
// replaced through the form's callbacks, so no second window has to be answered.
class LuvoSetupFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        device->NastavNazev(-1, "Office");
        // Set after the name, so that the tests start with the names counted as read whatever
        // state naming left behind.
        device->MemOBJName.State = msRead;
        device->MemBase.Mem[27] = 0x46;  // programming on, control off, visible permanently
    }
    void TearDown() override { Ctx().appModeFlags.DbgMode = false; }

    // Hands over the messages and empties the list, so each call returns only what was said since
    // the one before.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        TestCtx().messages->shown.clear();
        return texts;
    }

    std::unique_ptr<TTOLKElementLuvo> device = MakeLuvoDevice();
};

TEST_F(LuvoSetupFormTest, ElementBoxReachesByteTwentySevenAndTheNameMemoryOnOk) {
    TLuvoSetupForm form(nullptr, *device, false);
    form.show();
    EXPECT_EQ(form.windowTitle().toStdString(), device->Nazev(255, false, false, false));
    EXPECT_EQ(form.LabelEdit->text(), "Office");
    EXPECT_TRUE(form.ManProgBox->isChecked());
    EXPECT_FALSE(form.ManControlBox->isChecked());
    EXPECT_EQ(form.SearchCombo->currentIndex(), 0);
    EXPECT_EQ(form.SearchCombo->count(), 3);
    EXPECT_EQ(form.width(), TLuvoSetupForm::kNarrowWidth);
    EXPECT_FALSE(form.AdvanceBitBtn->isVisible()) << "debug mode only";
    EXPECT_FALSE(form.TemplateCombo->isVisible());
    EXPECT_TRUE(form.PageControl->isVisible());
    EXPECT_TRUE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.PirPage)));
    EXPECT_TRUE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.RegliPage)));
    CheckPicture(form, "luvo_setup.png");

    // Selecting the text first makes the typed name replace "Office" instead of being added to it.
    form.LabelEdit->selectAll();
    QTest::keyClicks(form.LabelEdit, "Corridor");
    form.ManProgBox->click();
    form.ManControlBox->click();
    form.SearchCombo->setCurrentIndex(1);  // invisible
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // In pairs of bits, 0x46 is 01 00 01 10 and 0x89 is 10 00 10 01: the three edits swap three
    // pairs, and bits 5-4, which no control here changed, stay 0.
    EXPECT_EQ(device->MemBase.Mem[27], 0x89);
    EXPECT_EQ(device->MemBase.State, msChange);
    EXPECT_EQ(device->Nazev(-1, false, false, false), "Corridor");
    EXPECT_TRUE(device->ZmenaZobrazeni);
    // The element box belongs to the base and name memories, so the configurations of the three
    // objects must not be marked for writing.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(device->ObjectOfIndex(i)->MemConfigState, msRead) << i;
}

TEST_F(LuvoSetupFormTest, CancelAndAnUnchangedOkLeaveTheDevice) {
    // Copies of both memories, to compare whole images instead of single bytes.
    const Bytes base = device->MemBase.Mem;
    const Bytes names = device->MemOBJName.Mem;
    {
        // The inner scope destroys the cancelled form before the second one is built from the same
        // device.
        TLuvoSetupForm form(nullptr, *device, false);
        form.show();
        form.ManControlBox->click();
        QTest::keyClicks(form.LabelEdit, "X");
        form.CancelButton->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(device->MemBase.Mem, base);
    EXPECT_EQ(device->MemOBJName.Mem, names);
    TLuvoSetupForm form(nullptr, *device, false);
    form.show();
    form.OKButton->click();
    // OK compares before it marks: with nothing edited, the base memory is not queued for writing.
    EXPECT_EQ(device->MemBase.State, msRead);
    EXPECT_EQ(device->MemOBJName.Mem, names);
    // The display flag is true after an unchanged OK too, so it cannot be used to tell whether
    // anything was edited.
    EXPECT_TRUE(device->ZmenaZobrazeni);
}

TEST_F(LuvoSetupFormTest, DebugModeOffersTheDebugAreaAndTemplates) {
    Ctx().appModeFlags.DbgMode = true;
    // A stored template is a numbered key, a description in brackets, then one OCn entry in hex
    // for each object it covers. This one has no OC1, so applying it must leave object 1 alone.
    Ctx().deviceTemplates.Items = {"Template9501;(Dark corridor);OC0=4381;OC2=13C1;"};
    TLuvoSetupForm form(nullptr, *device, false);
    int refreshed = 0;
    // Counts calls from before the form is shown. The single call expected later therefore also
    // means that neither showing the form nor toggling the debug area refreshes the page.
    form.Hooks.UpdateRegliPage = [&refreshed] { ++refreshed; };
    // Stands in for the text prompt and accepts the offered description; an empty optional would
    // mean that the user cancelled.
    form.AskText = [](const QString& title, const QString& prompt, const QString& value) -> std::optional<QString> {
        EXPECT_EQ(title, "Creating new template");
        EXPECT_EQ(prompt, "Put description of teplate");
        EXPECT_EQ(value, "My setting");
        return std::optional<QString>(value);  // the offered description taken
    };
    form.show();
    ASSERT_TRUE(form.AdvanceBitBtn->isVisible());
    ASSERT_TRUE(form.TemplateCombo->isVisible());
    // Entry 0 creates a template, so stored ones start at index 1.
    EXPECT_EQ(form.TemplateCombo->count(), 2);
    EXPECT_EQ(form.TemplateCombo->itemText(0), "New templates");
    EXPECT_EQ(form.TemplateCombo->itemText(1), "Dark corridor") << "named by its description, not its bytes";
    // The item's data leaves out the leading key, which is renumbered when templates are added.
    EXPECT_EQ(form.TemplateCombo->itemData(1).toString(), "(Dark corridor);OC0=4381;OC2=13C1;");
    EXPECT_EQ(form.TemplateCombo->itemData(1, Qt::ToolTipRole).toString(), "(Dark corridor);OC0=4381;OC2=13C1;");
    EXPECT_EQ(form.TemplateCombo->placeholderText(), "Settings templates") << "says what the list holds";

    form.AdvanceBitBtn->click();
    EXPECT_EQ(form.width(), TLuvoSetupForm::kWideWidth);
    EXPECT_TRUE(form.CfgMemButton->isVisible());
    CheckPicture(form, "luvo_setup_advanced.png");
    form.AdvanceBitBtn->click();
    EXPECT_EQ(form.width(), TLuvoSetupForm::kNarrowWidth);
    EXPECT_FALSE(form.DebugArea->isVisible());

    // Applying a template fills the shadows and the pages again.
    emit form.TemplateCombo->activated(1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Template used."});
    EXPECT_EQ(refreshed, 1);
    // OC2=13C1 means bytes 0x13 and 0xC1. The shadow has the second one at index 2, one place
    // further than the object's own configuration, where it is byte 1 after OK.
    EXPECT_EQ(form.model.NastaveniRegLi[2], 0xC1);
    EXPECT_TRUE(form.model.ChangeObjRegLi);
    EXPECT_FALSE(form.model.ChangeObjLight);
    // With no current entry a QComboBox shows its placeholder again, and the list acts as a menu
    // of commands, not as a setting.
    EXPECT_EQ(form.TemplateCombo->currentIndex(), -1);

    // A cancelled description stores nothing.
    const auto answer = form.AskText;
    form.AskText = [](const QString&, const QString&, const QString&) { return std::optional<QString>(); };
    // The signal is emitted by hand, because QComboBox raises activated only for a user's choice
    // and not for setCurrentIndex.
    emit form.TemplateCombo->activated(0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Ctx().deviceTemplates.Items.size(), 1u);
    EXPECT_EQ(form.TemplateCombo->currentIndex(), -1);
    form.AskText = answer;

    // Storing one puts it first, under the default description.
    emit form.TemplateCombo->activated(0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"New template created."});
    ASSERT_EQ(Ctx().deviceTemplates.Items.size(), 2u);
    EXPECT_TRUE(Ctx().deviceTemplates.Items[0].starts_with("Template9501;(My setting);OC0=43"));
    // The new template takes number 9501, so the older one moves on to 9502 with its contents
    // unchanged.
    EXPECT_EQ(Ctx().deviceTemplates.Items[1], "Template9502;(Dark corridor);OC0=4381;OC2=13C1;");
    EXPECT_EQ(form.TemplateCombo->count(), 3);

    form.OKButton->click();
    // Only the applied template marks object 2 for writing, and this happens at OK; until then the
    // change is in the model's shadow.
    EXPECT_EQ(device->ObjectOfIndex(2)->MemConfigState, msChange);
    EXPECT_EQ(device->ObjectOfIndex(2)->MemConfig[1], 0xC1);
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfigState, msRead);
}

// The test plays the part of the communication by setting the memory's state itself, and calls the
// timer's handler directly instead of waiting for it.
TEST_F(LuvoSetupFormTest, ViewerShowsTheConfigurationMemoryOnceItIsRead) {
    Ctx().appModeFlags.DbgMode = true;
    device->MemConfig.State = msChange;  // an edit waits to be written
    TLuvoSetupForm form(nullptr, *device, true);
    std::vector<Bytes> shown;
    // Keeps a copy of each image shown, so the number of entries is the number of times the viewer
    // was opened.
    form.ShowMemory = [&shown](Bytes& bytes) { shown.push_back(bytes); };
    form.show();
    // Opening the dialog must not start a new read here, which would overwrite the edit still
    // waiting to be written.
    EXPECT_EQ(device->MemConfig.State, msChange) << "the pending write is kept";
    device->MemConfig.State = msRead;
    form.AdvanceBitBtn->click();
    form.CfgMemButton->click();
    // The button shows nothing by itself: it requests a fresh read, and a later tick opens the
    // viewer when the state is msRead again.
    EXPECT_EQ(device->MemConfig.State, msPresent) << "read again";
    form.StateTimerTick();
    EXPECT_TRUE(shown.empty()) << "not read yet";
    // A new byte marks this image as the one read after the click, before the state reports the
    // read as finished.
    device->MemConfig.Mem[5] = 0x5A;
    device->MemConfig.State = msRead;
    form.StateTimerTick();
    // The second tick finds the memory still read but must not open the viewer again, as one click
    // is good for one showing.
    form.StateTimerTick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], device->MemConfig.Mem);
}

TEST_F(LuvoSetupFormTest, SettingsOfTheElementOpenTheDialog) {
    RegisterLuvoSetupForm(Ctx().settingsDialogs);
    bool opened = false;
    // Has to be arranged before Nastaveni is called, which returns only with the dialog's result;
    // the callback presses OK to close it.
    WhenTheDialogOpens<TLuvoSetupForm>([&opened](TLuvoSetupForm& form) {
        opened = true;
        EXPECT_FALSE(form.model.Online);
        EXPECT_EQ(form.model.Prvek->ElementClassType, ectLuvo);
        form.OKButton->click();
    });
    EXPECT_EQ(device->Nastaveni(false, 0), mrOk);
    // The flag proves that the registered form really came up, which the returned mrOk alone would
    // not.
    EXPECT_TRUE(opened);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
