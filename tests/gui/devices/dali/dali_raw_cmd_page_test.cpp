// The raw DALI command page and the developer pages of the DALI configuration dialog against
// the simulated gateway on the manual clock: frames sent by hand and their replies in the log,
// the driver command with its presets and listings, lamp commands from the lamp table and the
// driver's diagnostics command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <string>

#include "core/devices/dali/dali_search.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/devices/dali/dali_cfg_form.h"
#include "gui/devices/dali/dali_debug_pages.h"
#include "gui/devices/dali/dali_driver_cmd_page.h"
#include "gui/devices/dali/dali_raw_cmd_page.h"
#include "gui/devices/dali/dali_text_grid.h"
#include "tests/core/devices/dali/dali_engine_rig.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Turns both debug flags on around each test and back to 0 afterwards, so they do not carry over
// into tests that run later. gtest calls TearDown even when SetUp fails fatally, so the flags are
// reset on that path too.
class DaliRawCmdPageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().appModeFlags.DbgMode = 1;
        Ctx().appModeFlags.DbgFcnEn = 1;
    }
    void TearDown() override {
        Ctx().appModeFlags.DbgMode = 0;
        Ctx().appModeFlags.DbgFcnEn = 0;
    }
};

// The dialog shown on a rig whose timer the test steps by hand.
struct OpenForm {
    // Declared before form because form is constructed with *rig.device; in reverse, form is
    // destroyed while the rig still exists.
    DaliEngineRig rig;
    TDaliCfgForm form;
    explicit OpenForm(uint8_t features = 0) : rig({}, features), form(nullptr, *rig.device, true) {
        form.resize(1000, 720);
        form.show();
        // EXPECT is used because gtest's fatal assertions cannot be used in a constructor. The
        // wait processes events, so the timer is stopped right after it and from then on Tick does
        // the stepping.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.AutomatTimer->stop();
    }
    // Closes the dialog through its cancel path while the rig it works on is still alive.
    ~OpenForm() { form.reject(); }
    // Clock, gateway, kernel and form handler advance in this order, so the handler sees replies
    // produced in the same step. There is no wait for idle here; each test chooses its own number
    // of ticks.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            TestCtx().clock->Advance(kDaliTick);
            rig.gateway.Elapse(kDaliTick);
            rig.Kernel();
            form.AutomatTimerTimer();
        }
    }
    // Processing events lets the page change take effect before the test clicks on or measures
    // anything.
    void Show(QWidget* page) {
        form.PageControl->setCurrentWidget(page);
        QApplication::processEvents();
    }
    TDaliRawCmdPage& Raw() { return *form.RawCmdPage; }
    TDaliDebugPages& Dbg() { return *form.DebugPages; }
};

// Exactly one match is required, so a renamed entry and a duplicated one both fail here. The
// assertion leaves the helper but not the test.
void Select(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.front());
}

// setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the signal is
// emitted by hand to reach the handlers that act on one.
void Choose(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// An empty memo gives an empty string, so comparisons fail normally instead of reading past the
// list.
std::string LastLine(const QPlainTextEdit* memo) {
    const QStringList lines = memo->toPlainText().split('\n');
    return lines.isEmpty() ? std::string() : lines.back().toStdString();
}

TEST_F(DaliRawCmdPageTest, ACommandSentByHandReachesTheBusAndItsReplyIsLogged) {
    OpenForm f;
    f.rig.gateway.bus.gear = {DaliGear(0), DaliGear(1)};
    // Starting from level 0 makes the 254 seen later proof that the broadcast reached both gears.
    for (SimDaliGear& g : f.rig.gateway.bus.gear) g.level = 0;
    ASSERT_TRUE(f.form.PageControl->isTabVisible(f.form.PageControl->indexOf(f.form.tsDaliCmd)));
    f.Show(f.form.tsDaliCmd);
    TDaliRawCmdPage& p = f.Raw();
    ASSERT_EQ(p.RcmDaliCmdListBox->count(), 308);

    Select(p.RcmDaliAddressListBox, "FE - BroadCast");
    Select(p.RcmDaliCmdListBox, "0105 - RECALL MAX LEVEL");
    EXPECT_EQ(p.RcmDaliCmdListBox->toolTip().toStdString(), "ObjCmd: 04 FE 2i FF 05");
    QTest::mouseClick(p.RcmDaliSendButton, Qt::LeftButton);
    // The line is logged by the click itself, before any tick. The list shows FE, but a command
    // sets the low address bit, giving FF; the 1 in 21 is the send counter, shown as i in the
    // tooltip.
    EXPECT_EQ(LastLine(p.RcmDaliLogMemo), ">> 21 FF 05 ( RECALL MAX LEVEL)");
    EXPECT_EQ(p.RcmDaliSendSpinEdit->value(), 1);
    f.Tick(2);
    EXPECT_EQ(f.rig.Commands("21").back(), "21 FF 05");
    for (const SimDaliGear& g : f.rig.gateway.bus.gear) EXPECT_EQ(g.level, 254);
    EXPECT_TRUE(LastLine(p.RcmDaliLogMemo).starts_with("<< 01 10 00")) << LastLine(p.RcmDaliLogMemo);
    EXPECT_EQ(p.RcmDaliReplyLabel->text().toStdString(), LastLine(p.RcmDaliLogMemo));

    // A query to one gear, sent by a double click on the command.
    Select(p.RcmDaliAddressListBox, "02 - Address 1");
    Select(p.RcmDaliCmdListBox, "01A0 - QUERY ACTUAL LEVEL");
    emit p.RcmDaliCmdListBox->itemDoubleClicked(p.RcmDaliCmdListBox->currentItem());
    f.Tick(2);
    // The second send, so the counter gives 22, and address 02 becomes 03 with the low bit set.
    // The reply carries the same counter in 02 20 and ends in FE, which is 254, the level the
    // first command left in the gear.
    EXPECT_EQ(f.rig.Commands("22").back(), "22 03 A0");
    EXPECT_TRUE(LastLine(p.RcmDaliLogMemo).starts_with("<< 02 20 FE")) << LastLine(p.RcmDaliLogMemo);
    CheckPicture(f.form, "dali_raw_cmd_page.png");
}

TEST_F(DaliRawCmdPageTest, TheEditorsFollowEachOtherAndTheLevelAndDtrButtonsSendTheirValues) {
    OpenForm f;
    f.Show(f.form.tsDaliCmd);
    TDaliRawCmdPage& p = f.Raw();
    // 200 is C8h; the slider, the spin box and both tooltips must agree whichever of them was
    // moved.
    p.RcmDaliDTRTrackBar->setValue(200);
    EXPECT_EQ(p.RcmDaliDTRSpinEdit->value(), 200);
    EXPECT_TRUE(p.RcmDaliDTRSpinEdit->toolTip().startsWith("DTR = C8h\n")) << p.RcmDaliDTRSpinEdit->toolTip().toStdString();
    EXPECT_TRUE(p.RcmDaliDTRTrackBar->toolTip().startsWith("DTR = C8h\n"));
    p.RcmDaliARCSpinEdit->setValue(128);
    EXPECT_EQ(p.RcmDaliARCTrackBar->value(), 128);

    Select(p.RcmDaliAddressListBox, "82 - Group 1");
    QTest::mouseClick(p.RcmDaliDTRButton, Qt::LeftButton);
    // The first byte of CMD counts those that follow, here four. Group 1 is selected, but its 82
    // does not appear in the frame.
    EXPECT_EQ(f.rig.obj->CMD, (std::vector<uint8_t>{4, 0xFE, 0x21, 0xA3, 0xC8})) << "the DTR has no address";
    EXPECT_EQ(LastLine(p.RcmDaliLogMemo), ">> 21 A3 C8 ( DATA TRANSFER REGISTER [200])");
    // Lets the rig handle the first command before the next button is pressed.
    f.Tick();
    QTest::mouseClick(p.RcmDaliARCButton, Qt::LeftButton);
    // A direct level keeps the low address bit clear, so group 1 stays 82 where a command would
    // make it 83; the level 128 is 80h.
    EXPECT_EQ(f.rig.obj->CMD, (std::vector<uint8_t>{4, 0xFE, 0x22, 0x82, 0x80}));
    EXPECT_EQ(LastLine(p.RcmDaliLogMemo), ">> 22 82 80 ( DIRECT ARC POWER CONTROL [128])");

    // The search address only counts for the three search-address commands.
    EXPECT_FALSE(p.RcmDaliSearchAddrSpinEdit->isEnabled());
    Select(p.RcmDaliCmdListBox, "B300 - SEARCHADDRM");
    EXPECT_TRUE(p.RcmDaliSearchAddrSpinEdit->isEnabled());
    p.RcmDaliSearchAddrSpinEdit->setValue(0x123456);
    EXPECT_EQ(p.RcmDaliSearchAddrSpinEdit->toolTip().toStdString(), "SearchAddr = 123456h");
    // Of 123456h the SEARCHADDRM command carries the middle byte, 34; the high byte 12 and the low
    // byte 56 belong to the other two commands.
    EXPECT_EQ(p.RcmDaliCmdListBox->toolTip().toStdString(), "ObjCmd: 04 FE 2i B3 34");
}

TEST_F(DaliRawCmdPageTest, NothingIsSentWhileTheObjectsCommandIsPendingAndTheUserIsTold) {
    OpenForm f;
    f.Show(f.form.tsDaliCmd);
    TDaliRawCmdPage& p = f.Raw();
    // This state together with a filled CMD stands for a command that the object has not finished
    // with.
    f.rig.obj->MemStateState = 32;
    f.rig.obj->CMD = {2, 0xFE, 0x1F};
    const QString log = p.RcmDaliLogMemo->toPlainText();
    QTest::mouseClick(p.RcmDaliSendButton, Qt::LeftButton);
    EXPECT_EQ(f.rig.obj->CMD, (std::vector<uint8_t>{2, 0xFE, 0x1F}));
    // A refused send uses up no counter value, adds no log line and leaves the pending bytes as
    // they were; the reply label alone tells the user.
    EXPECT_EQ(p.RcmDaliSendSpinEdit->value(), 0);
    EXPECT_EQ(p.RcmDaliLogMemo->toPlainText(), log);
    EXPECT_EQ(p.RcmDaliReplyLabel->text().toStdString(), LngText(Ctx().lngDocument.get(), "DALIConfig/RcmBusy"));
}

TEST_F(DaliRawCmdPageTest, ThePresetFillsTheDriverCommandWhichIsSentOrWrittenToTheAddressCache) {
    OpenForm f(0x03);  // record cache and macro commands
    f.Show(f.form.tsDbgRCache);
    TDaliDriverCmdPage& c = *f.Dbg().dbgCmdPanel;
    ASSERT_TRUE(c.isVisible());
    Choose(c.dbgCmdHEXPresetCombo, "E383E000060200001F000000 - M6 Read MB0/00 0x1F bajtu");
    EXPECT_EQ(c.dbgCmdHEXEdit->text().toStdString(), "E383E000060200001F000000");
    EXPECT_EQ(c.dbgCmdHEXPresetCombo->currentIndex(), -1);
    TDALISEARCH& e = *f.form.DaliSearch();
    // The text is packed low byte first: E3 83 E0 00 becomes 0x00E083E3.
    EXPECT_EQ(e.dbgCmd[0], 0x00E083E3u) << "the edit went to the engine's developer command";

    // A text that is not a whole command sends nothing and is marked.
    f.Tick(3);
    // Counted after a few ticks, so that traffic from opening the dialog is not mistaken for a
    // send.
    const size_t before = f.rig.gateway.commands.size();
    // Sixteen hex digits make 8 bytes, while the preset above has 24 digits, or 12 bytes. Both
    // buttons must refuse the short text.
    c.dbgCmdHEXEdit->setText("E383E00006020000");
    QTest::mouseClick(c.dbgCmdButton, Qt::LeftButton);
    QTest::mouseClick(c.dbgWrRCacheBtn, Qt::LeftButton);
    EXPECT_FALSE(c.dbgCmdHEXEdit->styleSheet().isEmpty());
    EXPECT_FALSE(c.dbgCmdHEXEdit->toolTip().isEmpty());
    EXPECT_TRUE(f.rig.obj->CMD.empty());
    EXPECT_EQ(f.rig.gateway.commands.size(), before);
    EXPECT_EQ(e.AState, 0);

    c.dbgCmdHEXEdit->setText("E383E000060200001F000000");
    // The mark goes as soon as the text is whole again, without pressing a button.
    EXPECT_TRUE(c.dbgCmdHEXEdit->styleSheet().isEmpty());
    QTest::mouseClick(c.dbgWrRCacheBtn, Qt::LeftButton);
    // The click alone moves the engine into this state; the traffic to the driver follows during
    // the ticks below.
    EXPECT_EQ(e.AState, 0x70201);
    EXPECT_EQ(f.form.SearchProgressLAbel->text().toStdString(), "Writting...");
    f.Tick(30);
    EXPECT_FALSE(f.rig.gateway.queues.empty()) << "the macro went to the driver";
}

TEST_F(DaliRawCmdPageTest, TheListingCombosRefillInTheirOrder) {
    OpenForm f;
    f.Show(f.form.tsDbgRCache);
    TDaliDriverCmdPage& c = *f.Dbg().dbgCmdPanel;
    for (QComboBox* combo : {c.dbgCMD1Combo, c.dbgCMD2Combo, c.dbgCmd4Combo, c.dbgCmd7Combo}) EXPECT_FALSE(combo->isEnabled());
    // Choosing the type fills the first combo, whose choice decides the second, which in turn
    // decides the last two. The counts and texts below are the defaults this chain ends on.
    c.dbgCmdTypeCombo->setCurrentText("WR RCACHE (WR CFG)");
    EXPECT_EQ(c.dbgCMD1Combo->count(), 128);
    EXPECT_EQ(c.dbgCMD1Combo->currentText().toStdString(), "RCT 3 + RCClear");
    EXPECT_EQ(c.dbgCMD2Combo->count(), 256);
    EXPECT_EQ(c.dbgCMD2Combo->currentText().toStdString(), "CRI 00h MAKRO+Start");
    EXPECT_EQ(c.dbgCmd7Combo->currentText().toStdString(), "M-FWD16: ");
    EXPECT_EQ(c.dbgCmd4Combo->currentText().toStdString(), "M:DT8");

    c.dbgCMD2Combo->setCurrentIndex(5);  // a plain record
    EXPECT_EQ(c.dbgCmd7Combo->currentText().toStdString(), "FWD16: -,-,-");
    EXPECT_EQ(c.dbgCmd4Combo->count(), 0);
    // Changing the first combo must also empty the lists further down, or they would describe a
    // record that is no longer chosen.
    c.dbgCMD1Combo->setCurrentIndex(2);  // RCT 1 RA: no record listing
    EXPECT_EQ(c.dbgCMD2Combo->count(), 0);
    EXPECT_EQ(c.dbgCmd7Combo->count(), 0);
    c.dbgCmdTypeCombo->setCurrentText("GET STATE");
    for (QComboBox* combo : {c.dbgCMD1Combo, c.dbgCMD2Combo, c.dbgCmd4Combo, c.dbgCmd7Combo}) {
        EXPECT_EQ(combo->count(), 0);
        EXPECT_FALSE(combo->isEnabled());
    }
    EXPECT_TRUE(c.dbgCmdHEXEdit->text().isEmpty()) << "the listings do not change the command";

    // The log button puts the engine's log beside the pages and widens the dialog for it.
    const int width = f.form.width();
    QTest::mouseClick(f.Dbg().dbgShowLogBtn, Qt::LeftButton);
    EXPECT_TRUE(f.form.logMemo->isVisible());
    EXPECT_TRUE(f.form.DbgPerVarChangedLabel->isVisible());
    EXPECT_GT(f.form.width(), width);
    f.form.logMemo->appendPlainText("x");
    // The event goes to the viewport because that is the widget in which a scroll area receives
    // its mouse input. The double click clears the log, and the line added just before makes sure
    // there is something to clear.
    QTest::mouseDClick(f.form.logMemo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(f.form.logMemo->toPlainText().isEmpty());
    CheckPicture(f.form, "dali_driver_cmd_page.png");
}

TEST_F(DaliRawCmdPageTest, ALampTableCommandActsOnTheSelectedRowsLampAndTheCombosReturnToTheirTitles) {
    OpenForm f;
    f.Show(f.form.tsDbgLamps);
    f.Tick(2);
    TDaliDebugPages& d = f.Dbg();
    TDALISEARCH& e = *f.form.DaliSearch();
    // The lamp is set up directly in the engine, with no gear on the bus; grid row 3 stands for
    // Lamp(3).
    e.Lamp(3)->ShortAddr = 7;
    e.Lamp(3)->ConfigState = 3;
    EXPECT_FALSE(d.dbgLampsGrCombo->isEnabled()) << "no row chosen yet";
    d.dbgLampsGrid->setCurrentCell(3, 0);
    ASSERT_TRUE(d.dbgLampsGrCombo->isEnabled());
    EXPECT_EQ(d.dbgLampsGrCombo->currentIndex(), 0);

    f.form.AutomatTimer->stop();
    // Kept for comparison, because the grid has to change without a tick after the command.
    const QString groupsBefore = d.dbgLampsGrid->item(3, 3)->text();
    Choose(d.dbgLampsGrCombo, "02000200 - GRMASK G1");
    // Group 1 is bit 1 of the mask, which sits eight bits up in Groups: 0x02 << 8 = 0x200, the low
    // half of the entry's number.
    EXPECT_EQ(e.Lamp(3)->Groups, 0x200u);
    EXPECT_NE(d.dbgLampsGrid->item(3, 3)->text(), groupsBefore) << "the grid shows the new groups at once";
    EXPECT_EQ(d.dbgLampsGrCombo->currentIndex(), 0);
    Choose(d.dbgLampsCSCombo, "04000015 - A10");
    for (QComboBox* combo : {d.dbgLampsGrCombo, d.dbgLampsRSCombo, d.dbgLampsCSCombo}) EXPECT_EQ(combo->currentIndex(), 0);

    d.dbgLampsGrid->setCurrentCell(70, 0);  // a group slot takes no lamp command
    EXPECT_FALSE(d.dbgLampsCSCombo->isEnabled());
    CheckPicture(f.form, "dali_lamp_table_page.png");
}

TEST_F(DaliRawCmdPageTest, TheDiagnosticsCommandIsAPowerResetOrTheMeasurementSelection) {
    OpenForm f;
    f.Show(f.form.tsDaliDiag);
    f.Tick(3);
    TDaliDebugPages& d = f.Dbg();
    TDALISEARCH& e = *f.form.DaliSearch();
    d.DDiagCmdRstPwrCombo->setCurrentText("0500 Off 500ms");
    // Choosing a power reset hides the measurement combos; index 0 brings them back further down.
    for (QComboBox* combo : {d.DDiagCmdMeasCombo, d.DDiagCmdTestCombo, d.DDiagCmdClrCombo}) EXPECT_FALSE(combo->isVisible());
    QTest::mouseClick(d.DDiagCmd1Btn, Qt::LeftButton);
    // Low byte first this is B2 00 05, the same three bytes that follow the count and FE in CMD
    // below.
    EXPECT_EQ(e.dbgCmd[0], 0x0500B2u);
    EXPECT_EQ(f.rig.obj->CMD, (std::vector<uint8_t>{4, 0xFE, 0xB2, 0x00, 0x05})) << "three bytes without an address cache";
    f.Tick();

    d.DDiagCmdRstPwrCombo->setCurrentIndex(0);
    for (QComboBox* combo : {d.DDiagCmdMeasCombo, d.DDiagCmdTestCombo, d.DDiagCmdClrCombo}) EXPECT_TRUE(combo->isVisible());
    d.DDiagCmdMeasCombo->setCurrentText("2");
    d.DDiagCmdClrCombo->setCurrentText("10");
    QTest::mouseClick(d.DDiagCmd1Btn, Qt::LeftButton);
    // Low byte first this is B1 10 20 D1, so the leading byte differs from the power reset's B2
    // although the same button was pressed.
    EXPECT_EQ(e.dbgCmd[0], 0xD12010B1u);

    QTest::mouseClick(d.DDiagReadDrvDataBtn, Qt::LeftButton);
    // No tick runs in between: the button itself puts the engine into the reading state.
    EXPECT_EQ(e.AState, 1280);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
