// The keyboard emulator, percent emulator and transmitted-data pages of the IP gateway dialog
// and its value-set editor, worked as an installer works them against a simulated gateway.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/sub_channel.h"
#include "core/platform/safe_file.h"
#include "core/radio/com_kernel.h"
#include "gui/devices/gateways/pcb_ip_from_transceiver.h"
#include "gui/devices/gateways/pcb_keyboard_page.h"
#include "gui/devices/gateways/pcb_percent_emulator_page.h"
#include "gui/devices/gateways/pcb_setup_form.h"
#include "gui/devices/gateways/pcb_tdata_page.h"
#include "gui/devices/gateways/wexa_variant_editor.h"
#include "tests/gui/devices/gateways/pcb_form_steps.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/event_loop.h"
#include "tests/gui/support/typed_prompt_answers.h"
#include "tests/sim/gatix_modbus_sim.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A plain copy of one sub-channel: its code, its value and its text. Being a copy, it can be taken
// before the dialog opens and compared after OK, when the object's own list may have changed. The
// defaulted comparison covers all three fields.
struct Sub {
    int32_t code;
    int32_t type;
    std::string desc;
    bool operator==(const Sub&) const = default;
};
// The test library prints a failed comparison through this operator, so a wrong entry reads as
// 7/362/Stair (code 7, value 0x016A) instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Sub& s) { return out << s.code << "/" << s.type << "/" << s.desc; }

// Follows the object's linked list from its head, so the result has the list's own order and a
// comparison fails on a wrong order as well as on a wrong entry. An object without sub-channels
// gives an empty vector.
std::vector<Sub> SubsOf(const TTOLKObject& o) {
    std::vector<Sub> subs;
    for (const TTOLKSubChannel* s = o.SubChannel.get(); s; s = s->Next()) subs.push_back({s->Code, s->Value(), s->Text()});
    return subs;
}

// Holds the temporary folders, the gateway element under edit and, for the tests that start it,
// the simulated gateway. The dialog is a local of each test and works on the element by reference,
// so it is gone before the element is.
class PCBEmulatorPagesTest : public testing::Test {
protected:
    // The English texts must load first, because many expectations below compare English wording.
    // A failed assertion here is fatal and keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp / "prog";
        Ctx().workFolder = tmp / "work";
        // Variant 12, which the simulated gateway is built from, is described in this fixture
        // file. It has to lie under the program folder set above before a register map is loaded.
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml",
                              *ReadWholeFile(SourceDir() + "/tests/core/devices/gateways/fixtures/variants.xml"));
        gate->NastavNazev(-1, "Hall gateway");
    }
    // The address menu test points the shared context at a kernel on its own stack. That kernel is
    // dead by the time this runs, so the pointer must not be left for the next test.
    void TearDown() override { Ctx().comKernel = nullptr; }

    // A gateway of variant 12, version 1.0: 4 keyboard emulators (data 3000, step 2), 4 percent
    // emulators (3100, step 3), 2 transmitted-data sets (3200, step 11).
    void StartGateway() {
        // The simulator is laid out from the same variant data that the dialog reads, so the
        // addresses on both sides agree. The version is held in tenths: 10 stands for 1.0.
        // Assertions of this kind need a function that returns void, which is why the helper hands
        // its result over in the sim member.
        TZ9GatixCfgRegMap layout;
        ASSERT_GT(LoadCfgRegMap(layout, 12, 10).Result, 0);
        GatixSimIdentity identity;
        identity.version = 10;
        identity.radioId = 0xE01230;
        sim = std::make_unique<GatixModbusSim>(layout, identity);
        ASSERT_TRUE(sim->Start());
    }

    // The dialog shown, connected to the simulated gateway when there is one.
    std::unique_ptr<TPCBSetupForm> Show() {
        // Sub-channels a test wants the dialog to find must be set on the gateway before this
        // call, since the form is built from the element here.
        auto form = std::make_unique<TPCBSetupForm>(nullptr, *gate);
        form->Session.AnswerTimeoutMs = 1000;
        form->show();
        // Without a started simulator the address is left alone, and the test works the dialog
        // unconnected.
        if (sim) form->ModbusIPAddressEdit->setText(QString::fromStdString(sim->HostText()));
        return form;
    }
    template <class Page>
    static Page& PageOf(TPCBSetupForm& form) {
        return PcbPageOf<Page>(form);
    }
    static void Settle(TPCBSetupForm& form) { SettlePcbForm(form); }
    static void Click(TPCBSetupForm& form, QAbstractButton* button) { ClickAndSettle(form, button); }
    // The step that brings the register map into the dialog. Tests look at the pages before it to
    // see the state without a map, and after it to see the emulators the map describes. It needs a
    // running simulator.
    static void Check(TPCBSetupForm& form) {
        Click(form, form.ModbusCheckReadButton);
        ASSERT_TRUE(form.Session.ModbusConnectOK);
    }
    static QString Cell(const QTableWidget* grid, int r, int c) {
        // A table cell has no item until one is set, so a null item counts as an empty text.
        const QTableWidgetItem* item = grid->item(r, c);
        return item ? item->text() : QString();
    }
    static QStringList Column(const QTableWidget* grid, int c) {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r) texts << Cell(grid, r, c);
        return texts;
    }
    // Types over the old content: with everything selected, the first key replaces it. Typing an
    // empty text would send no key at all and leave the old content, so that case presses
    // Backspace on the selection instead.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
        else QTest::keyClicks(edit, text);
    }
    // A whole text at once, as pasted (typing stores every readable stage on its way).
    static void Paste(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        // Setting the text from code makes Qt send textChanged but not textEdited, which is kept
        // for the user's own edits. Handlers of textEdited would miss the paste without this line.
        emit edit->textEdited(text);
    }
    // The writes the gateway received (function 6 or 16).
    std::vector<GatixSimRequest> Writes() const {
        // Picks the writes from everything the simulator logged since its last ClearRequests, in
        // order of arrival. A test that counts them must clear the log after the check and before
        // its click, and must have started the simulator.
        std::vector<GatixSimRequest> writes;
        for (const GatixSimRequest& r : sim->Requests())
            if (r.function == 6 || r.function == 16) writes.push_back(r);
        return writes;
    }

    TempFolder tmp;
    // The radio address is the one StartGateway gives the simulator. The tests reach the keyboard
    // object as index 1, and the percent and data objects by their types 92 and 25.
    std::unique_ptr<TTOLKElementPCB> gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    // Stays null until StartGateway. Show takes null to mean that there is nothing to connect to.
    std::unique_ptr<GatixModbusSim> sim;
};

TEST_F(PCBEmulatorPagesTest, KeyListFollowsTheMapAddsDeletesAndWritesAKeysStateWord) {
    StartGateway();
    // Key 7 lies beyond the four emulators of the map, so it stands for a key the gateway cannot
    // emulate. Its value has a high byte of 1 over the low byte 0x68 (104), which lets the type
    // change below show that the high byte survives.
    gate->ObjectOfIndex(1)->SetSubChannel(7, 0x0168, "Stair");
    auto form = Show();
    auto& page = PageOf<TPCBKeyboardPage>(*form);
    QTableWidget* grid = page.SubChGrid;
    EXPECT_EQ(Column(grid, 0), QStringList{"7"});
    EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(&page))) << "no emulators without a map";

    Check(*form);
    EXPECT_TRUE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(&page)));
    // The key that was there keeps its row and the map's four keys are appended, so here a row
    // number is not a key code: row 0 is key 7 and row 2 is key 1.
    EXPECT_EQ(Column(grid, 0), (QStringList{"7", "0", "1", "2", "3"}));
    EXPECT_EQ(Column(grid, 3), (QStringList{"Stair", "Z9EKBD_1", "Z9EKBD_2", "Z9EKBD_3", "Z9EKBD_4"}));
    // The address is the start of the data plus twice the key: key 3 gives 3000 + 2 * 3 = 3006.
    // Key 7 has no register and shows a dash.
    EXPECT_EQ(Column(grid, 4), (QStringList{"-", "3000", "3002", "3004", "3006"}));
    EXPECT_EQ(Column(grid, 2), (QStringList{"4", "4", "4", "4", "4"}));
    // A tab widget hides the pages that are not in front, and isVisible is false for a child of a
    // hidden page whatever its own state. The page has to come forward before any visibility check
    // below means something.
    form->PageControl1->setCurrentWidget(&page);

    grid->setCurrentCell(0, 0);
    EXPECT_TRUE(page.SubChDelButton->isVisible()) << "a key without emulator may go";
    EXPECT_FALSE(page.SubChAddButton->isVisible()) << "the Modbus mode adds keys by the map";
    EXPECT_FALSE(page.EkbdChMDGroup->isVisible());
    EXPECT_EQ(page.SubChGroup->title().toStdString(), " " + LngText(nullptr, "Gatix/Config/KBSheet/Item") + " 7 [#0007] ");
    page.SubChTypeCombo->setCurrentIndex(1);
    // Choosing an entry from code does not send activated, which Qt keeps for a choice by the
    // user, so it is sent by hand. The low byte goes from 0x68 to 0x6A and the stored type from
    // 0x0168 to 0x016A.
    emit page.SubChTypeCombo->activated(1);
    EXPECT_EQ(page.Keys().Rows[0].Type, 0x016A) << "the high byte stays";
    EXPECT_EQ(Cell(grid, 0, 2), "2");

    grid->setCurrentCell(2, 0);
    EXPECT_FALSE(page.SubChDelButton->isVisible());
    ASSERT_TRUE(page.EkbdChMDGroup->isVisible());
    EXPECT_EQ(page.EkbdChMDReg1Label->text(), "3002");
    // The boxes make up one word: state 0 gives 0x01, state 3 gives 0x08 and the initial box 0x10,
    // together 0x19, or 25 as the log line below also writes it.
    page.StateBoxes[0]->setChecked(true);
    page.StateBoxes[3]->setChecked(true);
    page.InitBox->setChecked(true);
    EXPECT_EQ(page.EkbdChMDReg1Edit->text(), "$0019");
    CheckPicture(*form, "pcb_keyboard_page.png");
    // Drops the requests of the connection check, so that the count below belongs to this one
    // click.
    sim->ClearRequests();
    Click(*form, page.EkbdChMDWriteButton);
    const std::vector<GatixSimRequest> writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    // One word goes out with function 6, the Modbus write of a single register. The percent and
    // data pages send several words and are expected to use function 16.
    EXPECT_EQ(writes[0].function, 6);
    EXPECT_EQ(writes[0].start, 3002);
    EXPECT_EQ(writes[0].words, std::vector<uint16_t>{0x19});
    EXPECT_EQ(sim->Reg(3002), 0x19);
    EXPECT_TRUE(form->Memo1->toPlainText().contains("Ekbd Write 3002 - #0019 (25)"));
    EXPECT_TRUE(page.EkbdChMDWriteButton->isEnabled());

    // Adding: a text that is no code keeps the box on it and adds nothing; a code above the
    // mode's maximum shows that maximum, said once, and OK adds it; an existing code is chosen.
    const auto add = [&](const std::function<void(TTypedPromptAnswer&)>& work) {
        WhenTheTypedPromptOpens([work](TTypedPromptAnswer& box) {
            EXPECT_TRUE(box.Prompt().endsWith(" (0-19)")) << box.Prompt().toStdString();
            work(box);
        });
        // The add button is hidden in the Modbus mode, as checked above, so its handler is called
        // directly instead of through a click.
        page.SubChAddButtonClick();
    };
    TestCtx().messages->shown.clear();
    // A text that merely begins with a number counts as no number too: 12a is not taken as 12.
    for (const char* refused : {"abc", "-", "12a"}) {
        SCOPED_TRACE(refused);
        add([refused](TTypedPromptAnswer& box) {
            box.Type(refused);
            EXPECT_FALSE(box.Ok()) << "the box stays";
            EXPECT_EQ(box.Text(), refused) << "the text stays for the user to mend";
            box.Cancel();
        });
        EXPECT_EQ(grid->rowCount(), 5) << "nothing added";
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_NE(TestCtx().messages->shown[0].text.find("\"" + std::string(refused) + "\" is not a number"), std::string::npos)
            << TestCtx().messages->shown[0].text;
        TestCtx().messages->shown.clear();
    }
    // The first OK replaces 300 by the maximum, 19, and keeps the box open so that the user sees
    // the change. The second OK takes the 19 without another message, hence the single message
    // counted below.
    add([](TTypedPromptAnswer& box) {
        box.Type("300");
        EXPECT_FALSE(box.Ok());
        EXPECT_EQ(box.Text(), "19");
        EXPECT_TRUE(box.Ok()) << "said once, then taken";
    });
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_NE(TestCtx().messages->shown[0].text.find("\"300\" is outside what this field holds (0 to 19): it keeps 19."),
              std::string::npos)
        << TestCtx().messages->shown[0].text;
    EXPECT_EQ(Column(grid, 0).last(), "19");
    // The five rows before it are 0 to 4, so the added key stands in row 5 and is selected, with a
    // default name made of the translated word and its code.
    EXPECT_EQ(grid->currentRow(), 5);
    EXPECT_EQ(Cell(grid, 5, 3).toStdString(), LngText(nullptr, "Gatix/Config/KBSheet/DefName") + " 19");
    // Key 1 is there already. Entering its code selects its row, number 2, instead of making a
    // second entry with the same code.
    add([](TTypedPromptAnswer& box) {
        box.Type("1");
        EXPECT_TRUE(box.Ok());
    });
    EXPECT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(grid->currentRow(), 2);
    grid->setCurrentCell(5, 0);
    EXPECT_FALSE(page.EkbdChMDGroup->isVisible()) << "key 19 has no emulator";
    Type(page.SubChPopisEdit, "Garage");
    // Row 5 is the last one, so after the deletion the selection has to fall back to row 4. Key 19
    // and its new description must then be missing from what OK stores.
    Click(*form, page.SubChDelButton);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->currentRow(), 4) << "the new last row";

    // The hardware mode: no address column, keys added freely.
    form->ZevAvirovRadioButton->click();
    EXPECT_TRUE(grid->isColumnHidden(4));
    EXPECT_TRUE(page.SubChAddButton->isVisible());
    // The current row is now key 3, which has an emulator and could not be deleted in the Modbus
    // mode. In the hardware mode it may go.
    EXPECT_TRUE(page.SubChDelButton->isVisible());
    form->ModbusRadioButton->click();
    EXPECT_FALSE(grid->isColumnHidden(4));

    form->OKButton->click();
    // The stored list is in the order of the codes, with key 7 last, although it came first in the
    // grid. The map's keys are stored with type 104, which is 0x68.
    EXPECT_EQ(SubsOf(*gate->ObjectOfIndex(1)), (std::vector<Sub>{{0, 104, "Z9EKBD_1"},
                                                                 {1, 104, "Z9EKBD_2"},
                                                                 {2, 104, "Z9EKBD_3"},
                                                                 {3, 104, "Z9EKBD_4"},
                                                                 {7, 0x016A, "Stair"}}));
}

TEST_F(PCBEmulatorPagesTest, PercentEmulatorRowsPanelAndTwoWordWrite) {
    StartGateway();
    TTOLKObject& percent = *gate->ObjectOfType(92);
    percent.SetSubChannel(0, 92, "Hall");
    percent.SetSubChannel(1, 92, "Stairs");
    // Channel 7 has no emulator in the map of four, so it plays the part that key 7 plays in the
    // keyboard test. Channels 2 and 3 are left out for the map to supply.
    percent.SetSubChannel(7, 92, "Garden");
    auto form = Show();
    auto& page = PageOf<TPCBPercentEmulatorPage>(*form);
    QTableWidget* grid = page.Grid;
    EXPECT_EQ(Column(grid, 0), (QStringList{"0", "1", "7"}));
    EXPECT_EQ(Column(grid, 4), (QStringList{"-", "-", "-"}));
    Check(*form);
    form->PageControl1->setCurrentWidget(&page);
    // Unlike the key list, this grid puts the map's missing channels in their place by code: 2 and
    // 3 come before 7, and the channel without emulator ends in row 4.
    EXPECT_EQ(Column(grid, 0), (QStringList{"0", "1", "2", "3", "7"}));
    EXPECT_EQ(Column(grid, 1), (QStringList{"#0000", "#0001", "#0002", "#0003", "#0007"}));
    // Descriptions that were there stay, and just the added channels take the map's names. Those
    // names count from one, so channel 2 is called Z9EPerc_3.
    EXPECT_EQ(Column(grid, 3), (QStringList{"Hall", "Stairs", "Z9EPerc_3", "Z9EPerc_4", "Garden"}));
    // Three registers lie between one channel and the next: channel 3 is at 3100 + 3 * 3 = 3109.
    EXPECT_EQ(Column(grid, 4), (QStringList{"3100", "3103", "3106", "3109", "-"}));
    EXPECT_EQ(Cell(grid, 0, 2).toStdString(), LngText(nullptr, "Gatix/Config/EPSheet/EPType0"));

    // Deleting and writing exclude each other: a channel with an emulator shows the register
    // panel, and the one without it shows the delete button.
    for (int r = 0; r < 5; ++r) {
        grid->setCurrentCell(r, 0);
        EXPECT_EQ(page.DelButton->isVisible(), r == 4) << r;
        EXPECT_EQ(page.MDGroup->isVisible(), r != 4) << r;
    }
    grid->setCurrentCell(1, 0);
    EXPECT_EQ(page.EpercChMDReg1Label->text(), "3103");
    EXPECT_EQ(page.EpercChMDReg2Label->text(), "3104");
    // The sliders run upside down: the level is 200 less the slider position. Position 0 gives 200
    // (0xC8) and position 100 gives 100 (0x64), which together fill the first word as $C864.
    page.EPercChMDVal1Track->setValue(0);
    page.EPercChMDVal2Track->setValue(100);
    page.StateBoxes[0]->setChecked(true);
    page.StateBoxes[3]->setChecked(true);
    page.InitBox->setChecked(true);
    EXPECT_EQ(page.EPercChMDReg1Edit->text(), "$C864");
    EXPECT_EQ(page.EPercChMDReg2Edit->text(), "$0903");
    EXPECT_EQ(page.EPercChMDVal1Label->text().toStdString(), LevelToPercentText(200));
    CheckPicture(*form, "pcb_percent_emulator_page.png");
    sim->ClearRequests();
    Click(*form, page.EPercChMDWriteButton);
    std::vector<GatixSimRequest> writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    // Both words must travel in one function 16 request. Two single writes would let the gateway
    // see a new first word beside an old second one.
    EXPECT_EQ(writes[0].function, 16);
    EXPECT_EQ(writes[0].start, 3103);
    EXPECT_EQ(writes[0].words, (std::vector<uint16_t>{0xC864, 0x0903}));
    // The log joins the words with the first one on top: 0xC864 * 65536 + 0x0903 = 3361999107.
    EXPECT_TRUE(form->Memo1->toPlainText().contains("EPerc Write 3103 - #C8640903 (3361999107)"));

    // Typed words are written as they stand and the controls follow them.
    Type(page.EPercChMDReg1Edit, "$C800");
    Type(page.EPercChMDReg2Edit, "$0801");
    sim->ClearRequests();
    Click(*form, page.EPercChMDWriteButton);
    writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].words, (std::vector<uint16_t>{0xC800, 0x0801}));
    // The typed $C800 is read back through the same turned scale: 200 - 0xC8 = 0 for the first
    // slider and 200 - 0 = 200 for the second.
    EXPECT_EQ(page.EPercChMDVal1Track->value(), 0);
    EXPECT_EQ(page.EPercChMDVal2Track->value(), 200);
    EXPECT_EQ(page.EPercChMDVal1Label->text().toStdString(), LevelToPercentText(200));
    EXPECT_TRUE(page.StateBoxes[0]->isChecked());
    // $0801 lacks two of the bits that $0903 had, and box 3 goes out with them while box 0 stays.
    EXPECT_FALSE(page.StateBoxes[3]->isChecked());
    EXPECT_TRUE(page.InitBox->isChecked()) << "the initial message is no state bit";

    // A word that does not fit a register is not written as some other word.
    Type(page.EPercChMDReg1Edit, "70000");
    sim->ClearRequests();
    Click(*form, page.EPercChMDWriteButton);
    // 70000 is above 65535, and cut to 16 bits it would go out as 4464. The whole request list has
    // to be empty, not just its writes.
    EXPECT_TRUE(sim->Requests().empty());
    ASSERT_FALSE(TestCtx().messages->shown.empty());
    // Looks at the last message, since the list was not cleared earlier in this test.
    EXPECT_NE(TestCtx().messages->shown.back().text.find("\"70000\""), std::string::npos);
    EXPECT_EQ(page.EPercChMDVal1Track->value(), 0) << "the controls stay";

    // Editing a description, deleting the channel without emulator, and OK.
    grid->setCurrentCell(2, 0);
    Type(page.ChDescEdit, "Terrace");
    EXPECT_EQ(Cell(grid, 2, 3), "Terrace");
    grid->setCurrentCell(4, 0);
    page.DelButton->click();
    EXPECT_EQ(grid->rowCount(), 4);
    form->OKButton->click();
    // The new byte is the old 0xD0 with 0x08 added. The test of OK without a connection expects
    // 0xD0 to stay, so a known map is what makes the difference.
    EXPECT_EQ(percent.MemConfig[1], 0xD8);
    EXPECT_EQ(percent.MemConfigState, msChange) << "the channels' byte changed from $D0: it is to be written";
    EXPECT_EQ(SubsOf(percent), (std::vector<Sub>{{0, 92, "Hall"}, {1, 92, "Stairs"}, {2, 92, "Terrace"}, {3, 92, "Z9EPerc_4"}}));
}

TEST_F(PCBEmulatorPagesTest, TransmittedDataSendsTheValueSetAfterACheck) {
    StartGateway();
    // Just the second set gets a stored name. The first has to be supplied by the map, so the grid
    // shows one name from each source.
    gate->ObjectOfType(25)->SetSubChannel(1, 25, "Meter");
    auto form = Show();
    auto& page = PageOf<TPCBTDataPage>(*form);
    EXPECT_FALSE(page.TDataChMDWriteButton->isEnabled()) << "sending waits for a check";
    Check(*form);
    form->PageControl1->setCurrentWidget(&page);
    EXPECT_EQ(Column(page.Grid, 3), (QStringList{"Z9T_Data_1", "Meter"}));
    EXPECT_EQ(Column(page.Grid, 1), (QStringList{"#0", "#1"}));
    page.Grid->setCurrentCell(1, 0);
    EXPECT_EQ(page.ChGroup->title(), " Z9T_Data (1)");
    ASSERT_TRUE(page.MDGroup->isVisible());
    const auto& columns = page.TDataVar->Columns();
    // A set takes eleven registers, so set 1 begins at 3200 + 11 * 1 = 3211 and its last column,
    // the transmit word, lies at 3221.
    EXPECT_EQ(columns[0].Addr->text(), "3211");
    EXPECT_EQ(columns[10].Name->text(), "Transmit ");
    EXPECT_TRUE(columns[10].Value->isVisible());

    // A negative number is stored as its 16-bit two's complement: -1 becomes 0xFFFF. The hex field
    // of the same column follows while the text is being typed.
    Type(columns[2].Value, "-1");
    EXPECT_EQ(columns[2].Hex->text(), "#FFFF");
    Type(columns[3].Hex, "#12");
    page.TDataChMDInitBox->click();
    // The box has no word of its own in the set. It works through the last column, whose value it
    // turns to 3.
    EXPECT_EQ(columns[10].Value->text(), "3");
    CheckPicture(*form, "pcb_tdata_page.png");
    sim->ClearRequests();
    Click(*form, page.TDataChMDWriteButton);
    const std::vector<GatixSimRequest> writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].function, 16);
    EXPECT_EQ(writes[0].start, 3211);
    // The whole set goes out in one request, with the columns nobody touched sent as 0 and the
    // transmit word last.
    EXPECT_EQ(writes[0].words, (std::vector<uint16_t>{0, 0, 0xFFFF, 0x12, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(sim->Regs(3211, 11), writes[0].words);
    EXPECT_TRUE(form->Memo1->toPlainText().contains(
        "TData Write 3211 - 0000, 0000, FFFF, 0012, 0000, 0000, 0000, 0000, 0000, 0000, 0003, "));
    EXPECT_TRUE(page.TDataChMDWriteButton->isEnabled());
}

TEST_F(PCBEmulatorPagesTest, ValueSetEditsStoreAsTypedAndBadTextGivesWayOnLeaving) {
    // The editor is worked here without a dialog. The box and the button belong to the group, and
    // the group is declared before the editor so that it outlives it.
    QGroupBox group;
    auto* box = new QCheckBox(&group);
    auto* button = new QPushButton(&group);
    TWexaVariantEditor editor(&group, box, button, true);
    TGatixElement node;
    node.MBType = 19;
    node.MBAddr = 3200;
    ASSERT_EQ(editor.setGatixElement(&node), 1);
    const auto& c = editor.Columns();
    // One edit of one column. The stored word is checked right after the paste, the shown value
    // after the field is left.
    struct Case {
        int column;
        bool hex;
        const char* text;
        uint16_t stored;
        const char* valueAfterLeaving;
    };
    // The cases run in this order on one editor and build on each other: abc in column 1 leaves
    // the -1 of the first case, and 00 in column 5 leaves the 7 entered just before. Column 4 does
    // take a zero. Column 0 turns 0x1F (31) into 15, and column 10 ends at 1 when given $00.
    const Case cases[] = {
        {1, false, "-1", 0xFFFF, "-1"},    {0, true, "#1F", 15, "15"},   {1, false, "abc", 0xFFFF, "-1"},
        {4, false, "0", 0, "0"},           {5, false, "7", 7, "7"},      {5, false, "00", 7, "7"},
        {10, true, "$00", 1, "1"},
    };
    for (const Case& k : cases) {
        QLineEdit* edit = k.hex ? c[static_cast<size_t>(k.column)].Hex : c[static_cast<size_t>(k.column)].Value;
        Paste(edit, k.text);
        EXPECT_EQ(edit->text(), k.text) << "the typed text stays while typing";
        EXPECT_EQ(editor.Values().iData[static_cast<size_t>(k.column)], k.stored) << k.text;
        // No focus moves and no Return key is pressed here, so Qt would not send this signal by
        // itself.
        emit edit->editingFinished();
        // Looks at the decimal field even when the hex field was edited, because both show the
        // same word of the set.
        EXPECT_EQ(c[static_cast<size_t>(k.column)].Value->text(), k.valueAfterLeaving) << k.text;
    }
    EXPECT_EQ(c[1].Hex->text(), "#FFFF");
    Paste(c[2].Value, "12x");
    // The field still holds 12x and has not been left. Building the data has to settle it first,
    // or the text on the screen and the words sent would differ. The result is the number of
    // words, eleven.
    EXPECT_EQ(editor.CreateTxData(), 11) << "commits the pending edit first";
    EXPECT_EQ(c[2].Value->text(), "0") << "the bad text gave way";

    // The same editor is given an element of another type, 18 instead of 19. This set shows no
    // eleventh column, so column 10 has to disappear and column 9 to stay.
    TGatixElement received;
    received.MBType = 18;
    received.MBAddr = 2700;
    editor.setGatixElement(&received);
    EXPECT_EQ(c[0].Name->text(), "Index ") << "the editor serves transmitted data";
    // The group was never shown, so isVisible would be false for all its fields. isHidden tells
    // which of them were hidden on purpose.
    EXPECT_TRUE(c[10].Value->isHidden());
    EXPECT_FALSE(c[9].Value->isHidden());
}

// Without a map of the gateway the dialog knows nothing of its emulators: byte 1 stays as the
// device gave it and nothing is marked for writing (a cleared byte would switch them off).
TEST_F(PCBEmulatorPagesTest, OkWithoutAConnectionKeepsTheChannelsAndByte1WhileNoMapDescribesTheGateway) {
    struct Case {
        bool storedVariant;
        uint8_t percentByte1;
        uint8_t dataByte1;
    };
    // The expected bytes are the same in both rounds: a stored variant number that leads to no map
    // must count for as little as no stored variant.
    for (const Case& c : {Case{false, 0xD0, 0x90}, Case{true, 0xD0, 0x90}}) {
        // A fresh gateway for each round, so that the second does not start from what the first
        // one stored. The dialog of the first round is already closed by then.
        gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
        if (c.storedVariant) {
            // A variant that no variant file describes.
            gate->ObjectOfIndex(0)->SetSubChannel(91, 77, "Variant: 77");
            gate->ObjectOfIndex(0)->SetSubChannel(93, 10, "Version: 1.0");
        }
        TTOLKObject& percent = *gate->ObjectOfType(92);
        TTOLKObject& data = *gate->ObjectOfType(25);
        percent.SetSubChannel(2, 0x0194, "Blinds");
        // Channel 9 would lie outside a map of four emulators. With no map to measure it by, it
        // has to survive OK like the others.
        percent.SetSubChannel(9, 92, "Lights");
        data.SetSubChannel(0, 25, "Meter");
        gate->ObjectOfIndex(1)->SetSubChannel(3, 105, "Door");
        const std::vector<Sub> percentSubs = SubsOf(percent);
        const std::vector<Sub> dataSubs = SubsOf(data);
        auto form = Show();
        form->OKButton->click();
        EXPECT_EQ(SubsOf(percent), percentSubs);
        EXPECT_EQ(SubsOf(data), dataSubs);
        EXPECT_EQ(SubsOf(*gate->ObjectOfIndex(1)), (std::vector<Sub>{{3, 105, "Door"}}));
        EXPECT_EQ(percent.MemConfig[1], c.percentByte1) << c.storedVariant;
        EXPECT_EQ(data.MemConfig[1], c.dataByte1) << c.storedVariant;
        EXPECT_EQ(percent.MemConfigState, msRead) << c.storedVariant;
        EXPECT_EQ(data.MemConfigState, msRead) << c.storedVariant;
    }
}

TEST_F(PCBEmulatorPagesTest, TheAddressMenuTakesTheTransceiversTcpAddress) {
    auto form = Show();
    // The menu's owner is found by its object name as a plain QObject and then cast. The cast
    // keeps a null pointer null, so the check below still catches a missing owner.
    auto* menu = static_cast<TPCBIPFromTransceiver*>(form->findChild<QObject*>("TcpIpAddrPopupOwner"));
    ASSERT_NE(menu, nullptr);
    // The handler for the opening of the menu is called directly, which prepares the entry without
    // a menu popping up and waiting for the user.
    menu->TcpIpAddrPopupPopup();
    EXPECT_FALSE(menu->TcpIpAddrFromRFIPopup->isVisible()) << "no transceiver";

    TRF868ComKernel kernel;
    kernel.DrvData.DrvSetupString = "TCP 10.1.2.3";
    Ctx().comKernel = &kernel;
    menu->TcpIpAddrPopupPopup();
    EXPECT_TRUE(menu->TcpIpAddrFromRFIPopup->isVisible());
    EXPECT_EQ(menu->TcpIpAddrFromRFIPopup->text().toStdString(),
              LngGetTextRepl(nullptr, "PopupMenu/EthIPFromRFI", "%i", "10.1.2.3"));
    menu->TcpIpAddrFromRFIPopup->trigger();
    EXPECT_EQ(form->ModbusIPAddressEdit->text(), "10.1.2.3");
    // The taken address is left selected as a whole, so the next key typed replaces it.
    EXPECT_EQ(form->ModbusIPAddressEdit->selectedText(), "10.1.2.3");

    kernel.DrvData.DrvSetupString = "COM /dev/ttyUSB0";
    // The setup string is read again at each opening, so a changed connection shows at once. One
    // that does not begin with TCP has no address to offer.
    menu->TcpIpAddrPopupPopup();
    EXPECT_FALSE(menu->TcpIpAddrFromRFIPopup->isVisible());
}

}  // namespace

namespace {

TEST_F(PCBEmulatorPagesTest, WithoutAKeyboardObjectTheKeyPageStaysHiddenAndOkChangesNothingThere) {
    // Built with 1 in place of the fixture's 4, the gateway has no keyboard object at index 1.
    gate = MakeGateway<TTOLKElementPCB>(0xE01230, 1);
    auto form = Show();
    auto& keys = PageOf<TPCBKeyboardPage>(*form);
    auto& percent = PageOf<TPCBPercentEmulatorPage>(*form);
    // Brings up the emulator pages without a map, so the key page can be missing just for want of
    // its object. The percent page is checked as the counterpart.
    form->ZevAvirovRadioButton->click();
    EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(&keys)));
    EXPECT_TRUE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(&percent))) << "the hardware mode's page";
    form->OKButton->click();
    EXPECT_EQ(gate->ObjectOfIndex(0)->MemConfig, (std::vector<uint8_t>{0x4D, 0xD8, 0x0D, 0x00}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
