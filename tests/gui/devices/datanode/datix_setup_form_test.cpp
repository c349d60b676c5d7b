// The data node setup dialog offscreen: what opening shows, the device box and the repeater list,
// settings templates through the device-template list, the list that does not fit, the advanced
// view and that the node's Nastaveni opens it through the registry.
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/datix_test_page.h"
#include "gui/devices/datanode/datix_tx_setup_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "core/devices/device_template_list.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/place.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/retr_choice.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Opens the node's settings dialog on a prepared node, works its controls and then compares the
// node's base memory, object settings and names. The form edits its own State, and OK carries the
// changes to the node and marks the touched memories as changed, so many checks look at both
// sides. Opening may already leave a message. Templates and messages live in the shared context,
// so they are emptied before a test, and the message log is drained on reading so that each check
// sees only what came since the last one.
class DatixSetupFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().deviceTemplates.Items.clear();
        TestCtx().messages->shown.clear();
    }
    // The template list belongs to the shared context and would otherwise carry over into tests of
    // other classes.
    void TearDown() override { Ctx().deviceTemplates.Items.clear(); }

    // Returns the texts and empties the log, so a second call right after the first gives an empty
    // list. Some calls are made only to throw earlier messages away.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        TestCtx().messages->shown.clear();
        return texts;
    }
};

// Object 0 has 14 bytes where the other tests give a data channel 15. The dialog must report this,
// still open with the length it found, and not repair anything on OK.
TEST_F(DatixSetupFormTest, OpeningShowsTheDeviceAndReportsAShortDataChannelOnce) {
    auto node = DatixSetupNode({Cfg(24, 14, 0x11), Cfg(25, 8), Cfg(25, 8), Cfg(25, 8), Cfg(1, 2), Cfg(1, 2)});
    // 0xC5 is 11 00 01 01 in pairs of bits. The top pair 11 gives search index 2, and the pairs 01
    // at the bottom mean switched on: programming in bits 2-3, control in bits 0-1.
    node->MemBase.Mem[27] = 0xC5;  // search mode 2, manual programming and control on
    node->NastavNazev(-1, "Meter hall");
    const uint8_t factory[] = {0x42, 0x00, 0x00};  // the factory repeater setting
    std::copy(std::begin(factory), std::end(factory), node->MemBase.Mem.begin() + 29);
    TDatixSetupForm form(nullptr, *node, false, 0);
    // The message is expected before show, so it is the constructor that checks the data.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Neplatna data nastaveni kanalu DATA!"});
    form.show();
    EXPECT_EQ(form.State.NastaveniDATA[0].Length, 14);
    EXPECT_EQ(form.LabelEdit0->text(), "Meter hall");
    EXPECT_EQ(form.SearchCombo->currentIndex(), 2);
    EXPECT_TRUE(form.ManProgBox->isChecked());
    EXPECT_TRUE(form.ManControlBox->isVisible()) << "firmware 0x0118";
    EXPECT_EQ(form.PageControl->currentWidget(), form.SettingsPage);
    EXPECT_TRUE(form.WizardBtn->isVisible());
    EXPECT_FALSE(form.TesterShowBtn->isVisible());
    EXPECT_FALSE(form.DebugPanel->isVisible());
    // Index 0 is the factory setting, followed by one entry for each slot of each group. A stored
    // code outside this set would add one more entry.
    EXPECT_EQ(form.RetrCombo->count(), 1 + TRetrChoice::kGroups * TRetrChoice::kSlots);
    EXPECT_EQ(form.RetrCombo->currentIndex(), 0);
    EXPECT_TRUE(form.RetrActiveBox->isChecked());
    EXPECT_EQ(form.DebugGrid->item(2, 0)->text(), "MaxVar");
    EXPECT_EQ(form.DebugGrid->item(2, 1)->text(), "4");
    EXPECT_EQ(form.DebugGrid->item(5, 1)->text(), "16");
    EXPECT_EQ(form.DebugGrid->item(6, 1)->text(), "256") << "the configuration image's length";
    CheckPicture(form, "datix_setup.png");

    // OK without a change writes nothing but the redisplay mark.
    const Bytes base = node->MemBase.Mem, config = node->MemConfig.Mem;
    // Cleared first, so that the mark found at the end can only come from this OK.
    node->ZmenaZobrazeni = false;
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(node->MemBase.Mem, base);
    EXPECT_EQ(node->MemBase.State, msRead);
    EXPECT_EQ(node->MemConfig.Mem, config);
    EXPECT_EQ(node->MemConfig.State, msRead);
    // Goes through the linked list of objects, because each one has a memory state of its own
    // beside the two memories of the node.
    for (TTOLKObject* o = node->Objects.get(); o; o = o->Next()) EXPECT_EQ(o->MemConfigState, msRead) << o->Index;
    EXPECT_TRUE(node->ZmenaZobrazeni);
}

// Bytes 29-31 that hold no repeater setting (neither switched on nor off, as a node that never
// had one set reads back) are not shown as a repeater code: the list says so in words and stays
// off; checking the box starts the factory setting. A setting the node holds is shown as read.
TEST_F(DatixSetupFormTest, RepeaterBytesThatHoldNoSettingAreSaidInWords) {
    // The top two bits of the first byte decide: 0x42 begins with 01, on, and 0x82 with 10, off.
    // 0x00 begins with 00 and 0xC2 with 11, so neither counts as a setting, even when a valid code
    // such as 0x0A follows. For a code without an entry the list shows the remaining bits:
    // 0x42123F without its top pair is 0x2123F.
    const struct {
        Bytes stored;
        bool given;
        bool active;
        const char* shown;  // the list's text
    } cases[] = {
        {{0x00, 0x00, 0x00}, false, false, ""},
        {{0x00, 0x00, 0x07}, false, false, ""},
        {{0xC2, 0x00, 0x0A}, false, false, ""},
        {{0x42, 0x00, 0x0A}, true, true, "0/Second"},
        {{0x82, 0x00, 0x0A}, true, false, "0/Second"},
        {{0x42, 0x12, 0x3F}, true, true, "??2123F??"},  // a setting no list entry has
    };
    const std::string notGiven = LngText(nullptr, "DATIX/Setup/RetrNotGiven");
    ASSERT_FALSE(notGiven.empty());
    for (const auto& c : cases) {
        // The three bytes are joined into one number, the form in which State.RetrCfgData holds
        // them, to tell the cases apart in a failure report.
        SCOPED_TRACE(static_cast<int>(c.stored[0] << 16 | c.stored[1] << 8 | c.stored[2]));
        auto node = DatixSetupNode();
        std::copy(c.stored.begin(), c.stored.end(), node->MemBase.Mem.begin() + 29);
        TDatixSetupForm form(nullptr, *node, false, 0);
        form.show();
        EXPECT_EQ(form.RetrActiveBox->isChecked(), c.active);
        // The box stays usable even with no setting, since checking it is the way to start one.
        EXPECT_TRUE(form.RetrActiveBox->isEnabled());
        EXPECT_EQ(form.RetrCombo->isEnabled(), c.active);
        if (c.given) {
            EXPECT_EQ(form.RetrCombo->currentText().toStdString(), c.shown);
        } else {
            // With index -1 Qt shows the placeholder text, so the words appear without being an
            // entry that could be chosen.
            EXPECT_EQ(form.RetrCombo->currentIndex(), -1);
            EXPECT_EQ(form.RetrCombo->placeholderText().toStdString(), notGiven);
            EXPECT_EQ(form.RetrCombo->toolTip().toStdString(), LngText(nullptr, "DATIX/Setup/RetrNotGivenHint"));
            // The picture and the click are tried only for the case with three zero bytes; the
            // other two without a setting end here.
            if (c.stored[2] != 0) continue;
            CheckPicture(form, "datix_setup_no_repeater.png");
            form.RetrActiveBox->click();
            EXPECT_TRUE(form.RetrCombo->isEnabled());
            EXPECT_EQ(form.RetrCombo->currentIndex(), 0) << "the factory setting";
            // Switched on, 01 in the top bits, with the factory code: 0x42 followed by two zero
            // bytes.
            EXPECT_EQ(form.State.RetrCfgData, 0x420000);
        }
    }
}

// Follows a repeater code that has no entry, and the device box, from the stored bytes through
// State into the base memory.
TEST_F(DatixSetupFormTest, DeviceBoxAndRepeaterReachTheBaseMemory) {
    auto node = DatixSetupNode();
    node->MemBase.Mem[27] = 0x45;
    const uint8_t unknown[] = {0x42, 0x12, 0x3F};  // a repeater code no list entry has
    std::copy(std::begin(unknown), std::end(unknown), node->MemBase.Mem.begin() + 29);
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    EXPECT_TRUE(form.RetrActiveBox->isChecked());
    // The unknown code gets an entry of its own right after the factory setting, which moves the
    // regular repeaters down by one.
    EXPECT_EQ(form.RetrCombo->currentIndex(), 1);
    EXPECT_EQ(form.RetrCombo->itemText(1), "??2123F??");
    EXPECT_TRUE(form.RetrCombo->isEnabled());
    // Filling the controls from the memory emits the same signals as a user's change, so this
    // guards against the form marking itself as changed while opening.
    EXPECT_FALSE(form.State.ChangeConfig) << "showing the stored setting changes nothing";

    form.RetrActiveBox->click();
    EXPECT_FALSE(form.RetrCombo->isEnabled());
    // Only the top pair of bits turns from 01 to 10. The code 0x2123F stays, so switching on again
    // brings back the same repeater.
    EXPECT_EQ(form.State.RetrCfgData, 0x82123F);
    form.RetrActiveBox->click();
    EXPECT_TRUE(form.RetrCombo->isEnabled());
    EXPECT_EQ(form.State.RetrCfgData, 0x42123F);
    // Entry 0 is the factory setting, 1 the unknown code, 2 the first repeater and 3 the second,
    // whose code is 0x0A.
    form.RetrCombo->setCurrentIndex(3);  // group 0, second repeater
    EXPECT_EQ(form.State.RetrCfgData, 0x42000A);

    form.ManControlBox->click();
    form.SearchCombo->setCurrentIndex(2);
    form.LabelEdit0->setText("Boiler");
    emit form.LabelEdit0->textEdited("Boiler");
    form.OKButton->click();
    // 0x45 is 01 00 01 01. Control off turns the lowest pair into 10, search index 2 turns the top
    // pair into 11, and programming keeps its 01: 11 00 01 10 is 0xC6.
    EXPECT_EQ(node->MemBase.Mem[27], 0xC6);
    EXPECT_EQ((Bytes{node->MemBase.Mem.begin() + 29, node->MemBase.Mem.begin() + 32}), (Bytes{0x42, 0x00, 0x0A}));
    EXPECT_EQ(node->MemBase.State, msChange);
    EXPECT_EQ(node->Nazev(-1, false, false, false), "Boiler");
}

// A node whose search visibility was never stored shows it as its number, and a change of the other
// base settings keeps it unstored.
TEST_F(DatixSetupFormTest, AnUnstoredSearchVisibilityIsSaidInWordsAndKept) {
    auto node = DatixSetupNode();
    node->MemBase.Mem[27] = 0x05;  // no search mode, manual programming and control on
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    // The top pair of bits is 00, which belongs to no entry, as the stored pair is one higher than
    // the index. No entry may be selected, or OK could store a choice the user never made.
    EXPECT_EQ(form.SearchCombo->currentIndex(), -1);
    EXPECT_EQ(form.SearchCombo->placeholderText(), QString::fromStdString(LngText(nullptr, "Config/SearchModeNotSet")));
    form.ManProgBox->click();
    form.OKButton->click();
    // 0x05 becomes 0x09: the programming pair in bits 2-3 goes from 01 to 10, and the search pair
    // stays 00.
    EXPECT_EQ(node->MemBase.Mem[27], 0x09);
}

// The device's label typed one character too long for its slot stops at what the slot keeps.
TEST_F(DatixSetupFormTest, TheDeviceLabelHoldsWhatItsSlotKeeps) {
    auto node = DatixSetupNode();
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    EXPECT_EQ(TypeTooLongLabel(form.LabelEdit0), SlotLabel());
    form.OKButton->click();
    EXPECT_EQ(QString::fromStdString(node->Nazev(-1, false, false, false)), SlotLabel());
}

// Each label edit of the node (the device's, a data channel's) holds exactly what the name slot
// it is stored into keeps: with a placement in the slot or without, in a code page of its own or in
// UTF-8, typed too long; OK stores what the edit shows, to the character.
TEST_F(DatixSetupFormTest, EachLabelEditHoldsWhatItsOwnSlotKeeps) {
    struct Case {
        // -1 is the device's own label, a positive number the label of that data channel.
        int32_t label;
        bool placed;
        QString typed;
    };
    const QString ascii(40, 'L');
    const QString czech = QString::fromUtf8("Žluťoučký kůň úpěl ďábelské ódy ve sklepě");
    const QString greek = QString::fromUtf8("Φωτισμός διαδρόμου στον πρώτο όροφο");
    const QString cjk = QString::fromUtf8("走廊照明一楼走廊照明二楼走廊照明三楼");
    // The typed texts cover both ways of storing: one byte per letter, and UTF-8 with several
    // bytes per character, where the cut must not fall inside a character.
    const Case cases[] = {
        {-1, false, ascii}, {-1, true, ascii}, {-1, true, czech}, {-1, false, greek},
        {1, false, ascii},  {1, true, ascii},  {1, true, czech},  {1, true, cjk},  {1, false, cjk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.label) + (c.placed ? " placed " : " ") + c.typed.toStdString());
        auto node = DatixSetupNode({Cfg(24, 15), Cfg(25, 8), Cfg(25, 8), Cfg(1, 2)});
        if (c.placed) {
            TTOLKPlace place{};
            place.Enabled = true;
            place.Section = 1;
            place.Room = 5;
            // The placement is stored before the form is made, because it takes part of the slot
            // and so shortens the room the edit has to allow.
            ASSERT_GE(node->NastavUmisteni(c.label, place), 0);
        }
        const int32_t room = LabelRoom(*node, c.label);
        ASSERT_EQ(room, c.placed ? kLabelRoomWithPlace : kLabelRoom);
        // The last argument picks the page to start on: 0 for the device's label, 1 for a channel,
        // whose edit sits on the transmit page.
        TDatixSetupForm form(nullptr, *node, false, c.label < 0 ? 0 : 1);
        form.show();
        // The device's edit is a member of the form, while a channel's edit is looked up by its
        // number and tag. The cast gives null if the control found is no line edit, which the next
        // assertion catches.
        QLineEdit* edit = c.label < 0 ? form.LabelEdit0
                                      : qobject_cast<QLineEdit*>(form.TxSetupPage->TxGroupControl(
                                            c.label, TDatixTxSetupPage::kTagLabelEdit));
        ASSERT_NE(edit, nullptr);
        const QString held = TypeLabel(edit, c.typed);
        // The expected text is worked out from the slot's room alone, independently of the edit,
        // so the edit and the slot cannot be wrong in the same way unnoticed.
        EXPECT_EQ(held.toStdString(), LabelKeptPart(c.typed.toStdString(), room)) << "what the slot keeps";
        // Makes sure that the typed text really was too long. Without it a case could pass with
        // nothing cut.
        EXPECT_LT(held.size(), c.typed.size());
        form.OKButton->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        // The qualified name calls the base class's version and goes past any override, so the
        // stored label itself is compared.
        EXPECT_EQ(node->TTOLKElement::Nazev(c.label, false, false, false), held.toStdString()) << "stored whole";
    }
}

// Creates a template from the current settings, then applies one that changes a single byte. The
// order matters: creating renumbers the list, and the texts of the dialog box are checked before
// the box is replaced by one that is cancelled.
TEST_F(DatixSetupFormTest, TemplatesAreCreatedFirstAndAppliedByteForByte) {
    Ctx().deviceTemplates.Items = {"TemplateAE01;(one);OC0=18;", "Template2101;(relay)", "TemplateAE02;(two);OC0=18;"};
    auto node = DatixSetupNode();
    TDatixSetupForm form(nullptr, *node, false, 0);
    std::vector<QString> asked;
    // Stands in for the input box, which would otherwise wait for a user, and notes what it was
    // asked with.
    form.AskText = [&asked](const QString& title, const QString& prompt, const QString& value) {
        asked = {title, prompt, value};
        return std::optional<QString>("Meter");
    };
    form.show();
    // One entry for creating plus the two AE01 and AE02 templates. The one numbered 2101 is for
    // another device and is left out, and the shown text drops the leading name.
    ASSERT_EQ(form.TemplateCombo->count(), 3);
    EXPECT_EQ(form.TemplateCombo->itemText(2), "(two);OC0=18;");

    emit form.TemplateCombo->activated(0);
    EXPECT_EQ(asked, (std::vector<QString>{"Creating new template", "Put description of teplate", "My setting"}));
    EXPECT_EQ(Shown(), std::vector<std::string>{"New template created."});
    const std::string created = "(Meter);OC0=181111111111111111111111111111;OC1=0180;";
    // The new template takes number AE01, the old ones move to AE02 and AE03 in their order, and
    // the template of the other device is kept behind them.
    EXPECT_EQ(Ctx().deviceTemplates.Items,
              (std::vector<std::string>{"TemplateAE01;" + created, "TemplateAE02;(one);OC0=18;",
                                        "TemplateAE03;(two);OC0=18;", "Template2101;(relay)"}));
    // The list goes back to no selection, so it does not look as if a template were in force.
    EXPECT_EQ(form.TemplateCombo->currentIndex(), -1);

    // A cancelled box takes the default description.
    form.AskText = [](const QString&, const QString&, const QString&) { return std::optional<QString>(); };
    emit form.TemplateCombo->activated(0);
    EXPECT_TRUE(Ctx().deviceTemplates.Items[0].starts_with("TemplateAE01;(My setting);")) << Ctx().deviceTemplates.Items[0];
    // Throws away the message about the second creation, so that the next check sees only the one
    // about using a template.
    Shown();

    // XX leaves a byte as it is and 80 replaces the one after it, so only byte 1 of object 0
    // changes.
    form.TemplateCombo->addItem("(raw);OC0=XX80;");
    // A copy, taken before the template is applied, since applying writes into the same State.
    const auto before = form.State.NastaveniDATA[0].Bytes;
    emit form.TemplateCombo->activated(form.TemplateCombo->count() - 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Template used."});
    form.OKButton->click();
    Bytes want(before.begin(), before.begin() + 15);
    want[1] = 0x80;
    EXPECT_EQ(node->ObjectOfIndex(0)->MemConfig, want);
    EXPECT_EQ(node->ObjectOfIndex(0)->MemConfigState, msChange);
    EXPECT_EQ(node->ObjectOfIndex(1)->MemConfigState, msChange) << "every data object is written back";
    EXPECT_EQ(node->ObjectOfIndex(4)->MemConfigState, msRead) << "the template has no relay bytes";
}

TEST_F(DatixSetupFormTest, ARecordListThatDoesNotFitKeepsTheDialogOpen) {
    // The second argument makes the configuration memory only 48 bytes long. The six records added
    // below carry 36 bytes of data by themselves, and together with the rest the list no longer
    // fits.
    auto node = DatixSetupNode({}, 48);
    const Bytes config = node->MemConfig.Mem;
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    for (int i = 0; i < 6; ++i) {
        const Bytes data(6, 'x');
        TTOLKCfgRecord::AddRec(form.State.CfgRec, kDatixRecVariable, 1000)->WriteData(data, 6);
    }
    // Set by hand, because the records went straight into State and no page has marked the list as
    // changed.
    form.State.ChangeCfgMem = true;
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Shown(), std::vector<std::string>{LngText(nullptr, "DATIX/Setup/CfgMemFull")});
    // Nothing is written in part: memory and state stay as they were, and the records remain in
    // the dialog so that the user can remove some and press OK again.
    EXPECT_EQ(node->MemConfig.Mem, config);
    EXPECT_EQ(node->MemConfig.State, msRead);
    EXPECT_NE(TTOLKCfgRecord::GetRecOfIndex(form.State.CfgRec, kDatixRecVariable, 7), nullptr) << "records kept";
}

// Goes through the dialog's frame on a node that is online: pages added from outside, the page
// shown first, the advanced view and the reading of the configuration memory for the editor.
TEST_F(DatixSetupFormTest, PagesStartPageAdvancedViewAndMemoryEditor) {
    auto node = DatixSetupNode();
    TDatixSetupForm form(nullptr, *node, true, 2);
    int refreshed = 0;
    // Made without a parent and not deleted here, as the tab widget takes ownership of the pages
    // added to it.
    auto* extra = new QWidget();
    auto* records = new QWidget();
    QWidget* test = form.TestPage;  // the dialog's own test page
    form.AddPage(extra, "Extra", TDatixSetupForm::PageRole::Normal, [&refreshed] { ++refreshed; });
    form.AddPage(records, "Records", TDatixSetupForm::PageRole::Advanced, {});
    EXPECT_EQ(refreshed, 1) << "a page fills itself when added";
    // Called once the pages are in place and before show, so the dialog appears with the right
    // page in front.
    form.ShowStartPage();
    form.show();
    EXPECT_EQ(form.PageControl->currentWidget(), static_cast<QWidget*>(form.TxSetupPage))
        << "object 2 is a data transmit channel";
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(records)));
    EXPECT_TRUE(form.PageControl->isTabVisible(form.PageControl->indexOf(test))) << "online";

    // This special value asks for the test page instead of an object's page. The callback has to
    // be set before ShowStartPage, which is what calls it.
    form.StartObjIndex = TDatixSetupForm::kTestStartIndex;
    bool opened = false;
    form.TestPageOpened = [&opened] { opened = true; };
    form.ShowStartPage();
    EXPECT_EQ(form.PageControl->currentWidget(), test);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(form.StateTimer->isActive());
    EXPECT_EQ(form.StateTimer->interval(), TDatixSetupForm::kStateTimerMs);
    // From here on the test calls the ticks itself, so the running timer must not add any in
    // between. It is stopped again after each click that may start it.
    form.StateTimer->stop();

    form.SetAdvanced(true);
    EXPECT_TRUE(form.DebugPanel->isVisible());
    EXPECT_TRUE(form.PageControl->isTabVisible(form.PageControl->indexOf(records)));
    CheckPicture(form, "datix_setup_advanced.png");

    // The memory editor opens once the requested read has arrived.
    std::vector<Bytes> shown;
    // Takes the place of the real editor and copies the bytes, so that the number of openings and
    // their content can be checked afterwards.
    form.ShowMemory = [&shown](std::vector<uint8_t>& bytes) { shown.push_back(bytes); };
    // The memory waits to be written. Asking for a read now would replace the user's change with
    // the device's old content, so the click must leave the state alone.
    node->MemConfig.State = msToWrite;
    form.ShowCfgMemButton->click();
    EXPECT_EQ(node->MemConfig.State, msToWrite) << "a change waiting is not read over";
    form.StateTimer->stop();
    node->MemConfig.State = msRead;
    form.ShowCfgMemButton->click();
    // The click only asks for the read by changing the state. The tick that follows finds it still
    // unfinished and opens nothing.
    EXPECT_EQ(node->MemConfig.State, msPresent);
    form.StateTimer->stop();
    form.StateTimerTick();
    EXPECT_TRUE(shown.empty());
    // Plays the arrival of the data. The next tick opens the editor and ends the request, so a
    // further tick does not open it a second time.
    node->MemConfig.State = msRead;
    form.StateTimerTick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], node->MemConfig.Mem);
    form.StateTimerTick();
    EXPECT_EQ(shown.size(), 1u);
    form.SetAdvanced(false);
    EXPECT_FALSE(form.DebugPanel->isVisible());
}

TEST_F(DatixSetupFormTest, TheNodesSettingsOpenThisDialog) {
    RegisterDatixSetupForm(Ctx().settingsDialogs);
    auto node = DatixSetupNode();
    // The callback is set first because Nastaveni returns only after the dialog has closed. It
    // types a label and presses OK, which shows that the dialog found through the registry works
    // on this very node.
    WhenTheDialogOpens<TDatixSetupForm>([](TDatixSetupForm& form) {
        form.LabelEdit0->setText("Pump room");
        emit form.LabelEdit0->textEdited("Pump room");
        form.OKButton->click();
    });
    EXPECT_EQ(node->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(node->Nazev(-1, false, false, false), "Pump room");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
