// The register-map export page of the IP gateway dialog, worked as an installer works it.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_mb_export_config.h"
#include "core/devices/gateways/gatix_stored_config.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "gui/devices/gateways/pcb_export_page.h"
#include "gui/devices/gateways/pcb_setup_form.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/typed_prompt_answers.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A gateway whose stored configuration names variant 12, version 1.0, with relay block 1
// assigned to a device the project lacks.
class PCBExportPageTest : public testing::Test {
protected:
    // Sets up a gateway that already knows its variant from an earlier reading, so the export page
    // can build its table without a connection.
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp / "prog";
        Ctx().workFolder = tmp / "work";
        // The save test writes its file here and first asks whether the folder is empty, which
        // would throw if the folder did not exist.
        std::filesystem::create_directories(Ctx().workFolder);
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml",
                              *ReadWholeFile(SourceDir() + "/tests/core/devices/gateways/fixtures/variants.xml"));
        // The name has letters outside ASCII on purpose: they are one byte each in Windows-1250
        // and two in UTF-8, so the saved file shows which encoding was used.
        gate->NastavNazev(-1, "Brána žluť");
        TTOLKObject& object0 = *gate->ObjectOfIndex(0);
        object0.SetSubChannel(91, 12, "Variant: 12");
        object0.SetSubChannel(93, 10, "Version: 1.0");
        // The address is carried by the text of this entry and its number stays 0. It comes back
        // in the table as the note IP: 10.1.2.3.
        object0.SetSubChannel(99, 0, "10.1.2.3");
        // The low three bytes are the device's address, 2A0F13, which the table shows as #2A0F13
        // because no project device gives it a name.
        object0.SetSubChannel(103, 0x022A0F13, "");
    }

    std::unique_ptr<TPCBSetupForm> Show() {
        auto form = std::make_unique<TPCBSetupForm>(nullptr, *gate);
        // A fixed size keeps the layout, and with it the pictures taken below, from depending on
        // the default size of the window.
        form->resize(1200, 760);
        form->show();
        return form;
    }
    // Finds the page by its type among the dialog's pages. It returns a reference and so has
    // nothing to give back when the page is missing. It throws then, which the test library
    // reports as a failure of that test.
    static TPCBExportPage& Page(TPCBSetupForm& form) {
        for (TPCBSetupPage* page : form.Pages())
            if (auto* found = dynamic_cast<TPCBExportPage*>(page)) return *found;
        throw std::runtime_error("no export page");
    }
    // Shows the export page and back the introduction.
    static TPCBExportPage& ShowPage(TPCBSetupForm& form) {
        TPCBExportPage& page = Page(form);
        // Bringing the tab forward is what makes the page set itself up the first time. Tests that
        // need its lists filled go through here and not through Page alone.
        form.PageControl1->setCurrentWidget(&page);
        return page;
    }
    static QStringList Columns(const TPCBExportPage& page) {
        QStringList texts;
        for (int i = 0; i < page.MBExportColList->count(); ++i) texts << page.MBExportColList->item(i)->text();
        return texts;
    }
    static void Choose(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        // Setting the index from code does not send activated, which Qt keeps for a choice by the
        // user, so the page would not react without this line.
        emit combo->activated(index);
    }
    static std::string Text(const std::string& key) { return LngText(nullptr, key); }

    TempFolder tmp;
    std::unique_ptr<TTOLKElementPCB> gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
};

// Opens the dialog three times on one gateway. Each form lives in its own block and is gone before
// the next opens, so whatever one opening knows of another has passed through the gateway's stored
// settings.
TEST_F(PCBExportPageTest, ThePageIsSetUpOnItsFirstShowingOnlyAndOkStoresItsSettings) {
    {
        auto form = Show();
        TPCBExportPage& page = Page(*form);
        EXPECT_TRUE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(&page)));
        EXPECT_EQ(page.Tag(), 0);
        form->OKButton->click();
        // OK alone must not create an entry. Otherwise a user who never looked at the page would
        // find settings stored that nobody chose.
        EXPECT_FALSE(gate->CfgPlus.CodeExists(kGatixCfgPlusExport, true)) << "a page never shown stores nothing";
    }
    {
        auto form = Show();
        TPCBExportPage& page = ShowPage(*form);
        EXPECT_EQ(page.Tag(), TPCBExportPage::kSetUpTag);
        // Entry 0 stands for the user's own settings and the presets follow from 1, so the first
        // preset is what a gateway without stored settings starts with.
        EXPECT_EQ(page.MBExportPresetCombo->currentIndex(), 1);
        EXPECT_EQ(page.MBExportPresetCombo->currentText(), "All data (CSV)");
        EXPECT_EQ(page.MBExportExtendedButton->text(), "V");
        // Asks whether the group would show if the page did, so the answer depends on the folding
        // and not on the state of the window.
        EXPECT_FALSE(page.MBExportColGroup->isVisibleTo(&page)) << "the columns start folded";
        EXPECT_EQ(Columns(page).size(), 11);
        EXPECT_EQ(Columns(page).first().toStdString(), Text("Gatix/Config/ExpSheet/MBColType1"));
        EXPECT_EQ(page.MBExportDelimiterEdit->text(), ";");
        EXPECT_FALSE(page.MBExportSaveButton->isEnabled());
        CheckPicture(*form, "pcb_export_page.png");

        page.MBExportExtendedButton->click();
        EXPECT_TRUE(page.MBExportColGroup->isVisibleTo(&page));
        EXPECT_EQ(page.MBExportExtendedButton->text(), "^");
        // Eleven columns are numbered 0 to 10, so this is the last one.
        page.MBExportColList->setCurrentRow(10);
        EXPECT_FALSE(page.MBExportColDownButton->isEnabled()) << "the last column goes no further down";
        page.MBExportColDelButton->click();
        EXPECT_EQ(Columns(page).size(), 10);
        // Any departure from a preset moves the choice to entry 0. Otherwise the page would show a
        // preset's name over settings that no longer match it.
        EXPECT_EQ(page.MBExportPresetCombo->currentIndex(), 0) << "own settings now";

        // Away and back: the page keeps what was chosen.
        form->PageControl1->setCurrentIndex(0);
        ShowPage(*form);
        // Had the second showing set the page up again, the first preset and its eleven columns
        // would be back and the deletion lost.
        EXPECT_EQ(page.MBExportPresetCombo->currentIndex(), 0);
        EXPECT_EQ(Columns(page).size(), 10);
        form->OKButton->click();
    }
    EXPECT_EQ(gate->CfgPlus.GetValueDefNC(kGatixCfgPlusExport, -1), 0);
    // The columns are stored as pairs of hex digits, one pair for each: 01, 02, 04 and so on to 09
    // are the ten left after the deletion.
    EXPECT_EQ(gate->CfgPlus.GetTextNC(kGatixCfgPlusExport), R"(FF="CSV" DL=";" SC="#0E" OT="#C03FE" CT="010204050607080B0C09")");
    {
        auto form = Show();
        TPCBExportPage& page = ShowPage(*form);
        EXPECT_EQ(page.MBExportPresetCombo->currentIndex(), 0) << "read back at the next opening";
        EXPECT_FALSE(page.MBExportSaveButton->isEnabled()) << "no table to save yet";
        EXPECT_EQ(page.MBExportGrid->columnCount(), 20);
        EXPECT_EQ(Columns(page).size(), 10);
        // The third preset has nine columns, so the change is plain to see on the page before
        // Cancel throws it away.
        Choose(page.MBExportPresetCombo, 3);
        EXPECT_EQ(Columns(page).size(), 9);
        form->CancelButton->click();
    }
    EXPECT_EQ(gate->CfgPlus.GetValueDefNC(kGatixCfgPlusExport, -1), 0) << "cancel keeps what was stored";
}

TEST_F(PCBExportPageTest, AStoredPresetTextSelectsThePresetAndTheTextEditKeepsTheEntry) {
    // The number says own settings, but the text is that of the second preset. The page goes by
    // the text and selects entry 2, one more than the preset's index because entry 0 is taken.
    gate->CfgPlus.SetValue(kGatixCfgPlusExport, 0, MBExportPresets()[1].Text);
    auto form = Show();
    TPCBExportPage& page = ShowPage(*form);
    EXPECT_EQ(page.MBExportPresetCombo->currentIndex(), 2);

    QString offered;
    WhenTheTypedPromptOpens([&offered](TTypedPromptAnswer& box) {
        offered = box.Text();
        // The raw string keeps the backslash and the t as two characters, and the delimiter field
        // shows them so. SC #02 has a single bit set and ticks just the first section. CT 0105 is
        // two pairs and so two columns.
        box.Type(R"(FF="CSV" DL="\t" SC="#02" OT="#00" CT="0105")");
        EXPECT_TRUE(box.Ok());
    });
    page.MBExportPopupEdit->trigger();
    EXPECT_EQ(offered.toStdString(), MBExportPresets()[1].Text);
    EXPECT_EQ(page.MBExportPresetCombo->currentIndex(), 2) << "the text edit leaves the entry as it was";
    EXPECT_EQ(page.MBExportDelimiterEdit->text(), "\\t");
    EXPECT_EQ(Columns(page).size(), 2);
    EXPECT_EQ(page.MBExportSekceList->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(page.MBExportSekceList->item(1)->checkState(), Qt::Unchecked);

    // A blank answer changes nothing; a damaged text keeps the box on it, naming it, with the
    // text to mend, and Cancel then keeps the settings whole (a damaged column pair once dropped
    // every column after it without a word).
    const char* damaged[] = {R"(FF="CSV" DL=";" SC="#02" OT="#00" CT="01ZZ05")", R"(FF="CSV" SC="#0x" CT="01")",
                             R"(FF="CSV" SC="#02" OT="abc" CT="01")", R"(FF="CSV" CT="010")"};
    // The damaged texts fail in different places: a pair that is no hex number, a bad section
    // value, a bad type value and an odd number of digits. The blank one is the exception, as OK
    // accepts it and closes the box.
    for (const char* text : {" ", damaged[0], damaged[1], damaged[2], damaged[3]}) {
        SCOPED_TRACE(text);
        TestCtx().messages->shown.clear();
        WhenTheTypedPromptOpens([text](TTypedPromptAnswer& box) {
            box.Type(text);
            if (std::string(text) == " ") {
                EXPECT_TRUE(box.Ok());
                return;
            }
            EXPECT_FALSE(box.Ok()) << "the box stays";
            EXPECT_EQ(box.Text(), text);
            box.Cancel();
        });
        page.MBExportPopupEdit->trigger();
        // Still the two columns and the delimiter of the text accepted above. A text read halfway
        // before it was refused would show here.
        EXPECT_EQ(Columns(page).size(), 2);
        EXPECT_EQ(page.MBExportDelimiterEdit->text(), "\\t");
        if (std::string(text) != " ") {
            ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
            EXPECT_NE(TestCtx().messages->shown[0].text.find(LngText(nullptr, "Gatix/Config/ExpSheet/PresetNotRead")),
                      std::string::npos)
                << TestCtx().messages->shown[0].text;
        }
    }
}

// A text that is no list of the settings' parts (a stray word, an open quote, a part the page does
// not know) keeps the box on it with the part it could not read, and Cancel leaves the preset,
// the lists and the table as they were (every tick, the format and the delimiter used to go).
TEST_F(PCBExportPageTest, ASettingsTextThatIsNoSettingsIsRefusedAndNothingChanges) {
    auto form = Show();
    TPCBExportPage& page = ShowPage(*form);
    ASSERT_EQ(page.MBExportPresetCombo->currentText(), "All data (CSV)");
    const QStringList columns = Columns(page);
    // Counts the ticked entries of a list. The counts are taken before the bad texts and compared
    // after each of them, which catches a list that was cleared or filled on the way.
    const auto ticked = [](const QListWidget* list) {
        int count = 0;
        for (int i = 0; i < list->count(); ++i) count += list->item(i)->checkState() == Qt::Checked ? 1 : 0;
        return count;
    };
    const int parts = ticked(page.MBExportSekceList);
    const int types = ticked(page.MBExportTypeList);
    struct Case {
        const char* typed;
        const char* part;
    };
    // Each text goes with the part that the message must quote. The first has several bad parts
    // and the first of them is named. An open quote makes the part run to the end of the text. XX
    // is an unknown name, while FF is known and has a value that is not.
    const Case cases[] = {
        {"garbage <<>> \"", "garbage"},
        {R"(FF="CSV" DL=";" SC="#0E)", R"(SC="#0E)"},
        {R"(FF="CSV" XX="1")", R"(XX="1")"},
        {R"(FF="XLS")", R"(FF="XLS")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestCtx().messages->shown.clear();
        WhenTheTypedPromptOpens([&c](TTypedPromptAnswer& box) {
            box.Type(c.typed);
            EXPECT_FALSE(box.Ok()) << "the box stays";
            EXPECT_EQ(box.Text().toStdString(), c.typed);
            // A second OK on the same text has to be refused again, unlike the key prompt, which
            // corrects the number and then takes it. Each refusal gives a message, hence the two
            // counted below.
            EXPECT_FALSE(box.Ok()) << "and stays until the text is mended";
            box.Cancel();
        });
        page.MBExportPopupEdit->trigger();
        ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
        const std::string said = TestCtx().messages->shown[0].text;
        // A search from the end that may start at position 0 at the latest finds the text just at
        // the very beginning, so this checks how the message starts. What follows the quoted part
        // is left open.
        EXPECT_EQ(said.rfind(Text("Gatix/Config/ExpSheet/PresetInput") + ": This part of the settings cannot be read: " +
                                 c.part + ".",
                             0),
                  0u)
            << said;
        EXPECT_EQ(page.MBExportPresetCombo->currentText(), "All data (CSV)");
        EXPECT_EQ(Columns(page), columns);
        EXPECT_EQ(page.MBExportFormatCombo->currentText(), "CSV");
        EXPECT_EQ(page.MBExportDelimiterEdit->text(), ";");
        EXPECT_EQ(ticked(page.MBExportSekceList), parts);
        EXPECT_EQ(ticked(page.MBExportTypeList), types);
    }
    // Making the table shows that the settings in use are whole too, and not just the lists on the
    // screen.
    page.MBExportGenButton->click();
    EXPECT_EQ(page.MBExportGrid->columnCount(), columns.size());
    EXPECT_TRUE(page.MBExportMemo->toPlainText().contains("1;App;Version;92;Word;R;")) << "the table of the preset";
}

TEST_F(PCBExportPageTest, TheColumnListTakesColumnsUpToNineteen) {
    // An empty column list is a valid setting and not a damaged one: the page opens with no
    // columns and nothing to delete.
    gate->CfgPlus.SetValue(kGatixCfgPlusExport, 0, R"(FF="CSV" DL=";" SC="#02" OT="#00" CT="")");
    auto form = Show();
    TPCBExportPage& page = ShowPage(*form);
    page.MBExportExtendedButton->click();
    EXPECT_TRUE(Columns(page).isEmpty());
    EXPECT_FALSE(page.MBExportColDelButton->isEnabled());
    for (int n = 1; n <= 19; ++n) {
        ASSERT_TRUE(page.MBExportColAddCombo->isEnabled()) << n;
        // Walks through entries 1 to 13 and begins again, so columns repeat. The eighteenth pick
        // is 1 + 18 % 13 = 6 and the last is 1 + 19 % 13 = 7. Entry 0 is skipped, as the box rests
        // on it between picks.
        Choose(page.MBExportColAddCombo, 1 + n % 13);
        EXPECT_EQ(page.MBExportColList->currentRow(), n - 1) << "the new column is selected";
        // The box returns to its resting entry, so the same column can be picked twice running.
        EXPECT_EQ(page.MBExportColAddCombo->currentIndex(), 0);
    }
    EXPECT_EQ(Columns(page).size(), 19);
    EXPECT_FALSE(page.MBExportColAddCombo->isEnabled());
    EXPECT_FALSE(page.MBExportColDownButton->isEnabled());
    // The last column, 7, changes places with the 6 above it. The selection goes along to row 17,
    // where there is again a row below to move down to.
    page.MBExportColUpButton->click();
    EXPECT_EQ(page.MBExportColList->currentRow(), 17) << "the selection moves with its column";
    EXPECT_TRUE(page.MBExportColDownButton->isEnabled());
    EXPECT_EQ(page.Config().ColType[17], 7);
    EXPECT_EQ(page.Config().ColType[18], 6);
}

TEST_F(PCBExportPageTest, TheTableIsMadeShownAndSavedAsWindows1250) {
    // Stands in for the system's file dialog: the answers are used up in the order they are
    // queued, and what the page asked for is kept for the checks at the end.
    FakeFileDialogs& dialogs = InstallFakeFileDialogs();
    auto form = Show();
    TPCBExportPage& page = ShowPage(*form);
    page.MBExportGenButton->click();
    ASSERT_TRUE(page.MBExportSaveButton->isEnabled());
    ASSERT_EQ(page.MBExportGrid->columnCount(), 11);
    // The fourth column has the heading of type 5, because the preset's column list goes 01, 02,
    // 04, 05 and leaves out 03.
    EXPECT_EQ(page.MBExportGrid->horizontalHeaderItem(3)->text().toStdString(), Text("Gatix/Config/ExpSheet/MBColType5"));
    EXPECT_EQ(page.MBExportGrid->item(0, 9)->text(), "Brána žluť");
    EXPECT_EQ(page.MBExportGrid->item(2, 9)->text(), "IP: 10.1.2.3");
    EXPECT_EQ(page.MBExportGrid->item(4, 2)->text(), "Z9R8_2_config");
    EXPECT_EQ(page.MBExportGrid->item(4, 9)->text(), "#2A0F13 as Z9R8_2");
    const QStringList lines = page.MBExportMemo->toPlainText().split('\n');
    EXPECT_EQ(lines.size(), page.MBExportGrid->rowCount() + 1);
    EXPECT_TRUE(lines[1].startsWith("1;App;Version;92;Word;R;10;#E01230;;Brána žluť;")) << lines[1].toStdString();
    page.MBExportPageControl->setCurrentWidget(page.tsMBExportGrid);
    CheckPicture(*form, "pcb_export_table.png");

    // An empty answer stands for a user who closes the file dialog without choosing.
    dialogs.answers.push_back(std::nullopt);
    page.MBExportSaveButton->click();
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path() / "work")) << "cancelled: nothing written";

    const std::string file = tmp / "work/table.csv";
    dialogs.answers.push_back(file);
    page.MBExportSaveButton->click();
    const std::optional<std::string> bytes = ReadWholeFile(file);
    ASSERT_TRUE(bytes.has_value());
    // The three accented letters are the single bytes E1, 9E and 9D in Windows-1250. In UTF-8 each
    // would be two bytes and this search would fail.
    EXPECT_NE(bytes->find("Br\xE1na \x9Elu\x9D;"), std::string::npos);
    EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n");
    // The last line is ended like the others, so the number of line ends equals the number of
    // lines, heading included.
    EXPECT_EQ(std::count(bytes->begin(), bytes->end(), '\n'), lines.size());
    EXPECT_TRUE(TestCtx().messages->shown.empty());

    // The folder does not exist and the page is not expected to create it, so the write fails and
    // the user has to be told which file was not written.
    const std::string nowhere = tmp / "work/missing/table.csv";
    dialogs.answers.push_back(nowhere);
    page.MBExportSaveButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_NE(TestCtx().messages->shown[0].text.find(nowhere), std::string::npos) << "a failed write names its file";

    ASSERT_EQ(dialogs.requests.size(), 3u);
    for (const FileDialogRequest& request : dialogs.requests) {
        // The offered name is made from the gateway's radio address and is the same for the
        // cancelled, the successful and the failed save.
        EXPECT_EQ(request.initialFile, "Z9GATIX_E01230.csv");
        EXPECT_EQ(request.filter, "CSV (oddělený středníkem) (*.csv)|*.csv");
    }
    EXPECT_EQ(dialogs.requests[1].initialFolder, tmp / "work");

    // A change of the settings takes the table away.
    page.MBExportTypeList->item(0)->setCheckState(Qt::Unchecked);
    // The table no longer matches the settings once a type is unticked. It is emptied and saving
    // is locked until it is made again.
    EXPECT_FALSE(page.MBExportSaveButton->isEnabled());
    EXPECT_TRUE(page.MBExportMemo->toPlainText().isEmpty());
    EXPECT_EQ(page.MBExportPresetCombo->currentIndex(), 0);
    // The first entry of the type list stands for bit 0x100, so unticking it turns 0xC03FE into
    // 0xC02FE and leaves the other types as they were.
    EXPECT_EQ(page.Config().OBJTypes, 0xC03FE & ~0x100);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
