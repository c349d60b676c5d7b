// The IP gateway dialog in its alternative hardware mode: the mode switch, the listen and
// destination pages and the XML export, as an installer works them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_listen_list.h"
#include "core/model/cmdi_state.h"
#include "core/model/element_class_type.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/code_page.h"
#include "core/platform/safe_file.h"
#include "gui/devices/gateways/pcb_dest_page.h"
#include "gui/devices/gateways/pcb_keyboard_page.h"
#include "gui/devices/gateways/pcb_listen_page.h"
#include "gui/devices/gateways/pcb_setup_form.h"
#include "gui/devices/gateways/pcb_setup_page.h"
#include "gui/devices/gateways/pcb_xml_export_page.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/core/devices/gateways/gatix_project_devices.h"
#include "tests/gui/devices/gateways/pcb_form_steps.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using namespace gatix_devices;

// Counts how often the dialog took a new variant and version.
class VariantCountingPage final : public TPCBSetupPage {
public:
    // The counter belongs to the fixture and is held by reference, so its value outlives the page,
    // which the dialog owns. The page takes the relay kind and title but reports itself
    // unavailable; it is there to hear AppVariantChanged.
    explicit VariantCountingPage(int& count) : TPCBSetupPage(GatixSetupPage::Relay, "Gatix/Config/ModbusSheet/RelayTitle"), count_(count) {}
    void AppVariantChanged(TPCBSetupForm&) override { ++count_; }
    bool Available() const override { return false; }

private:
    int& count_;
};

// Works the dialog over a gateway element in memory and a project of four devices, with no
// simulated gateway running. Results are read back from the element's CfgPlus text and from files
// in the temporary folder.
class PCBHardwareModeTest : public testing::Test {
protected:
    // The language file comes first because the expected titles are looked up through Text; a
    // fatal failure here also keeps the test body from running. The work folder starts empty,
    // which the export test needs to prove that a cancelled save wrote nothing.
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp / "prog";
        Ctx().workFolder = tmp / "work";
        std::filesystem::create_directories(tmp.Path() / "work");
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml",
                              *ReadWholeFile(SourceDir() + "/tests/core/devices/gateways/fixtures/variants.xml"));
        gate->ElementClassType = ectPCB;
        gate->NastavNazev(-1, "Hall gateway");
        InstallFakeDeviceServices().project = &project;
        // Two transmitters, a relay that takes the gateway's destination message, a dimmer that does not.
        AddDevice(project, 0x2A0F10, "Wall switch", cmdiTxOnly, {{0x41, 1}});
        // Both numbers of the pair come back in the tests: 0x42 as the "[#42]" in the listen list,
        // and 3 as the second digit of the stored entry "#132A0F20;".
        AddDevice(project, 0x2A0F20, "Door contact", cmdiTxOnly, {{0x42, 3}});
        // This record aimed at the gateway's ID is what puts the relay on the destination page.
        // The dimmer gets none, so the lists of destinations must hold one device.
        AddDestinationRecord(*AddDevice(project, 0xBC0010, "Hall relay", cmdiNormal, {{1, 0}}), gate->ID, 2);
        AddDevice(project, 0xBD0010, "Dimmer", cmdiNormal, {{3, 0}});
    }
    // The fake services hold a bare pointer to the project member, so it is cleared before the
    // fixture's members are destroyed.
    void TearDown() override { InstallFakeDeviceServices().project = nullptr; }

    // The caller owns the dialog and decides when it dies. The tests that open it twice end the
    // first scope before making the second, so the second dialog must load its state from the
    // element.
    std::unique_ptr<TPCBSetupForm> Show() {
        std::vector<TPCBSetupPageFactory> factories = PCBSetupPageFactories();
        factories.push_back([this] { return std::make_unique<VariantCountingPage>(variantChanges); });
        auto form = std::make_unique<TPCBSetupForm>(nullptr, *gate, factories);
        form->show();
        return form;
    }
    template <class Page>
    static Page& PageOf(TPCBSetupForm& form) {
        return PcbPageOf<Page>(form);
    }
    // The titles of the tabs shown.
    static std::vector<std::string> Tabs(const TPCBSetupForm& form) {
        std::vector<std::string> tabs;
        for (int i = 0; i < form.PageControl1->count(); ++i)
            if (form.PageControl1->isTabVisible(i)) tabs.push_back(form.PageControl1->tabText(i).toStdString());
        return tabs;
    }
    static std::vector<std::string> Items(const QListWidget* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            // A list item without check boxes has no value under the check state role. That
            // separates "Hall relay (Relay type)", which gets no sign, from an unticked entry,
            // which gets "-".
            const bool checkable = item->data(Qt::CheckStateRole).isValid();
            items.push_back((checkable ? (item->checkState() == Qt::Checked ? "+" : "-") : "") + item->text().toStdString());
        }
        return items;
    }
    static std::string Text(const char* key) { return LngText(nullptr, key); }

    TempFolder tmp;
    std::unique_ptr<TTOLKElementPCB> gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    TTOLKElements project;
    int variantChanges = 0;
};

// The stored variant 12 and version 1.0 give the dialog its Modbus pages without a connection. The
// tab titles are recorded before the first switch and must come back in the same order after the
// second.
TEST_F(PCBHardwareModeTest, SwitchingModesTwiceRestoresTheModbusPagesAndKeyColumnsWithoutReloadingTheMap) {
    TTOLKObject& object0 = *gate->ObjectOfIndex(0);
    object0.SetSubChannel(91, 12, "Variant: 12");
    object0.SetSubChannel(93, 10, "Version: 1.0");
    auto form = Show();
    auto& keys = PageOf<TPCBKeyboardPage>(*form);
    const std::vector<std::string> modbusTabs = Tabs(*form);
    ASSERT_NE(std::find(modbusTabs.begin(), modbusTabs.end(), Text("Gatix/Config/ModbusSheet/RelayTitle")), modbusTabs.end());
    EXPECT_FALSE(keys.SubChGrid->isColumnHidden(4));
    // Opening the dialog loads the variant by itself, so the count is taken after that. Later the
    // test compares with this number and not with zero.
    const int loaded = variantChanges;

    form->ZevAvirovRadioButton->click();
    EXPECT_EQ(Tabs(*form), (std::vector<std::string>{Text("Gatix/Config/Intro"), Text("Gatix/Config/ListenSheet/Title"),
                                                     Text("Gatix/Config/KBSheet/Title"), Text("Gatix/Config/EPSheet/Title"),
                                                     Text("Gatix/Config/DestSheet/Title"), Text("Gatix/Config/ExpSheet/Title")}));
    // isHidden asks whether the widget itself was hidden, whatever tab is in front. isVisible
    // would also be false for a widget on a page that is not the current one.
    EXPECT_TRUE(form->ModbusCommGroup->isHidden());
    EXPECT_TRUE(form->ModbusAppSetupGroup->isHidden());
    EXPECT_TRUE(form->ModbusInfoPageControl->isHidden());
    EXPECT_TRUE(keys.SubChGrid->isColumnHidden(4)) << "no Modbus addresses in the hardware mode";
    // The keyboard page has to be in front before isVisible can be true for a button on it.
    form->PageControl1->setCurrentWidget(&keys);
    EXPECT_TRUE(keys.SubChAddButton->isVisible());
    form->PageControl1->setCurrentWidget(&PageOf<TPCBListenPage>(*form));
    CheckPicture(*form, "pcb_hardware_mode_listen.png");

    form->ModbusRadioButton->click();
    EXPECT_EQ(Tabs(*form), modbusTabs);
    EXPECT_FALSE(form->ModbusCommGroup->isHidden());
    EXPECT_FALSE(form->ModbusAppSetupGroup->isHidden());
    EXPECT_FALSE(form->ModbusInfoPageControl->isHidden());
    EXPECT_FALSE(keys.SubChGrid->isColumnHidden(4));
    EXPECT_TRUE(keys.SubChAddButton->isHidden());
    EXPECT_EQ(variantChanges, loaded) << "the unchanged variant is not loaded again";
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

TEST_F(PCBHardwareModeTest, AnUntickedTransmitterStaysUntickedAfterOkAndCancelKeepsTheStoredList) {
    {
        auto form = Show();
        form->ZevAvirovRadioButton->click();
        auto& listen = PageOf<TPCBListenPage>(*form);
        EXPECT_EQ(Items(listen.ListenCheckList),
                  (std::vector<std::string>{"+Door contact 1 (Door contact)[#42]", "+Wall switch 1 (Wall switch)[#41]"}));
        EXPECT_EQ(Items(PageOf<TPCBDestPage>(*form).DestList), std::vector<std::string>{"Hall relay (Relay type)"});
        listen.ListenCheckList->item(1)->setCheckState(Qt::Unchecked);
        form->OKButton->click();
    }
    // An entry is "#", the tick, one more digit and the six-digit ID. Unticking the wall switch
    // turns its first digit to 0, giving "#012A0F10;", and the entry stays in the list, so the
    // choice is remembered.
    EXPECT_EQ(gate->CfgPlus.GetText(kGatixCfgPlusListen), "#132A0F20;#012A0F10;");
    {
        auto form = Show();
        auto& listen = PageOf<TPCBListenPage>(*form);
        EXPECT_EQ(Items(listen.ListenCheckList),
                  (std::vector<std::string>{"+Door contact 1 (Door contact)[#42]", "-Wall switch 1 (Wall switch)[#41]"}));
        listen.ListenCheckList->item(0)->setCheckState(Qt::Unchecked);
        form->CancelButton->click();
    }
    EXPECT_EQ(gate->CfgPlus.GetText(kGatixCfgPlusListen), "#132A0F20;#012A0F10;") << "cancel stores nothing";
}

TEST_F(PCBHardwareModeTest, TheExportTakesThePagesAsTheyStandAndSavesAWellFormedFile) {
    FakeFileDialogs& dialogs = InstallFakeFileDialogs();
    // The value 105 is 0x69, which the export writes as ObjType "#69". The name gives the keyboard
    // grid a first row to edit.
    gate->ObjectOfIndex(1)->SetSubChannel(0, 105, "Stair");
    auto form = Show();
    form->ZevAvirovRadioButton->click();
    auto& keys = PageOf<TPCBKeyboardPage>(*form);
    auto& listen = PageOf<TPCBListenPage>(*form);
    auto& page = PageOf<TPCBXmlExportPage>(*form);
    EXPECT_EQ(page.ExportCreateButton->text().toStdString(), Text("Gatix/Config/ExpSheet/GenBtn"));
    EXPECT_FALSE(page.ExportSaveButton->isEnabled()) << "nothing to save yet";

    // Edits not yet applied anywhere: the export applies the key and stores the ticks first.
    keys.SubChGrid->setCurrentCell(0, 0);
    keys.SubChPopisEdit->setText("Stair & hall");
    // Qt emits textEdited for typing but not for setText, so the signal is sent by hand to make
    // the page treat the text as a user's edit.
    emit keys.SubChPopisEdit->textEdited(keys.SubChPopisEdit->text());
    listen.ListenCheckList->item(0)->setCheckState(Qt::Unchecked);
    form->PageControl1->setCurrentWidget(&page);
    page.ExportCreateButton->click();
    ASSERT_TRUE(page.ExportSaveButton->isEnabled());
    // The ticks are already in the element although OK was not pressed, since creating the export
    // stores them. Here item 0, the door contact, has the 0.
    EXPECT_EQ(gate->CfgPlus.GetText(kGatixCfgPlusListen), "#032A0F20;#112A0F10;");
    const QString memo = page.ExportMemo->toPlainText();
    EXPECT_TRUE(memo.contains("Index=\"1\" ObjType=\"#69\" MsgType=\"#01\" Code=\"#0000\">Stair &amp; hall</Channel>"))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains("<Dest>\n  <Device ID=\"#BC0010\" ChannelCount=\"1\">\n    <DeviceName>Hall relay</DeviceName>"));
    CheckPicture(*form, "pcb_hardware_mode_export.png");

    dialogs.answers.push_back(std::nullopt);
    page.ExportSaveButton->click();
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path() / "work")) << "cancelled: nothing written";

    const std::string file = tmp / "work/gateway.xml";
    dialogs.answers.push_back(file);
    page.ExportSaveButton->click();
    const std::optional<std::string> bytes = ReadWholeFile(file);
    ASSERT_TRUE(bytes.has_value());
    // pugixml does not decode windows-1250, so the bytes are converted to UTF-8 before parsing.
    const std::string utf8 = CodePageToUtf8(*bytes, "windows-1250");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(utf8.data(), utf8.size()));
    const pugi::xml_node root = doc.child("Korvalen");
    EXPECT_STREQ(root.attribute("type").value(), "Z9GATIX-1.0");
    const auto count = [](pugi::xml_node section) {
        return std::distance(section.children("Device").begin(), section.children("Device").end());
    };
    EXPECT_EQ(count(root.child("Local")), 1);
    EXPECT_EQ(count(root.child("Dest")), 1);
    // The unticked door contact is exported as well, so both transmitters are counted.
    EXPECT_EQ(count(root.child("Listen")), 2);
    EXPECT_TRUE(TestCtx().messages->shown.empty());

    // A folder already standing at the target path makes the write fail without depending on file
    // permissions.
    const std::string folder = tmp / "work/taken.xml";
    std::filesystem::create_directories(folder);
    dialogs.answers.push_back(folder);
    page.ExportSaveButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_NE(TestCtx().messages->shown[0].text.find(folder), std::string::npos) << "a failed write names its file";
    EXPECT_EQ(TestCtx().messages->shown[0].icon, MessageIcon::Error);

    // One request each for the cancelled, the successful and the failed save. All propose the name
    // built from the gateway's ID, and the third starts in the folder that the second one saved
    // to.
    ASSERT_EQ(dialogs.requests.size(), 3u);
    for (const FileDialogRequest& request : dialogs.requests) EXPECT_EQ(request.initialFile, "Z9GATIX_E01230.xml");
    EXPECT_EQ(dialogs.requests[2].initialFolder, tmp / "work") << "the last folder saved to";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
