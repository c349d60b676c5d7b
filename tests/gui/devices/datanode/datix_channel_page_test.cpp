// The settings page of the data node's serial port and the transmit setup page, offscreen on the
// setup dialog: protocol lock and presets, word and frame lists, the time lists at a baud rate,
// the check sum edits, and the transmit groups with their switch, editor and name buttons.
#include "gui/devices/datanode/datix_channel_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <string>
#include <vector>

#include "core/devices/datanode/datix_tx_cfg.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/name_slot.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/datix_tx_cfg_form.h"
#include "gui/devices/datanode/datix_tx_setup_page.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A data channel of 16 bytes with the given bytes set, three transmit channels and a relay.
std::unique_ptr<TTOLKElementDatix> Node(std::vector<std::pair<int, uint8_t>> bytes, int32_t fw = 0x0118) {
    // Indexes in the pairs count from the type byte at 0, the same as Byte() on the form's block.
    // Node({{1, 0xAB}}) therefore reads "18 AB 00" in the raw view, where 0x18 is the 24 passed to
    // Cfg here.
    Bytes channel = Cfg(24, 16);
    for (const auto& [index, value] : bytes) channel[static_cast<size_t>(index)] = value;
    auto node = DatixSetupNode({channel, Cfg(25, 8), Cfg(25, 8), Cfg(25, 8), Cfg(1, 2)});
    node->FWVer = fw;
    return node;
}

// With nothing selected the current index is -1, which is no item to ask data from, so -1 is
// returned instead. No expectation in these tests uses -1 as item data.
int Data(const QComboBox* combo) { return combo->currentIndex() < 0 ? -1 : ComboItemData(combo, combo->currentIndex()); }

// Sends the focus-out event straight to the edit. The edit's leave handling runs at once, and the
// test does not depend on which window or widget really holds the focus.
void Leave(QLineEdit* edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(edit, &out);
}

// The program context and the message list are shared by the tests of this process, so each test
// starts with an emptied message list and hands back the decimal point.
class DatixChannelPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
    }
    // TimeListsFollowTheBaudRateAndTheIdleTime switches the separator to a comma. Without this
    // reset the texts with decimals in later tests would change with the order of the run.
    void TearDown() override { Ctx().decimalSeparator = '.'; }
    // Looks up the expected text by key in the loaded language, so a reworded translation does not
    // break the comparisons that use it.
    static std::string T(const std::string& key) { return LngText(nullptr, key); }
};

}  // namespace

// Byte 14 carries the protocol: the low seven bits its number, 0x80 the mark that its settings are
// locked. 0x80 is thus protocol 0 locked, with item data 128, and unlocking leaves 0x00.
TEST_F(DatixChannelPageTest, FactoryProtocolLocksTheSerialControlsUntilUnlocked) {
    auto node = Node({{14, 0x80}});
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    TDatixChannelPage& page = *form.ChannelPage;
    EXPECT_EQ(Data(page.ProtocolCombo), 128);
    EXPECT_EQ(page.ProtocolCombo->currentText().toStdString(), T("ObjData/Config/ProtocolFactory"));
    EXPECT_TRUE(page.UnlockButton->isVisible());
    // These controls write bytes that the preset covers, so they must stay disabled while the mark
    // is set. The protocol list itself stays usable, as it is the other way to change the
    // protocol.
    for (QWidget* control : std::initializer_list<QWidget*>{page.BaudCombo, page.StopBitCombo, page.StartDelimCombo,
                                                            page.IdleCombo, page.CrcTypeCombo, page.CrcPolyEdit})
        EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(page.ProtocolCombo->isEnabled());
    CheckPicture(form, "datix_settings_locked.png");

    page.UnlockButton->click();
    EXPECT_EQ(form.State.NastaveniDATA[0].Byte(14), 0x00);
    EXPECT_EQ(Data(page.ProtocolCombo), 0);
    // Two entries remain for a known protocol: data 0 at index 0, and the factory preset at index
    // 1, which is chosen below. An unknown number adds a third, as the next test shows.
    EXPECT_EQ(page.ProtocolCombo->count(), 2);
    EXPECT_FALSE(page.UnlockButton->isVisible());
    EXPECT_TRUE(page.BaudCombo->isEnabled());
    EXPECT_TRUE(form.State.ChangeObjDATA);

    // Choosing the factory protocol writes its bytes and locks again; the length stays.
    page.ProtocolCombo->setCurrentIndex(1);
    // This is a reference into the form's state, so the checks below see what the page wrote there
    // without fetching the block again.
    const TDatixObjCfg& block = form.State.NastaveniDATA[0];
    const std::array<uint8_t, 14> preset = *DatixProtocolPreset(128);
    // The preset fills bytes 0 to 13, the type byte included. Byte 14 gets the protocol number
    // separately and byte 15 lies beyond both, which is why the length has to stay 16.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(block.Byte(i), preset[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(block.Byte(14), 0x80);
    EXPECT_EQ(block.Length, 16);
    EXPECT_TRUE(page.UnlockButton->isVisible());
    // The checks so far read the form's own state. From here the node's object is read, to prove
    // that OK carries the block over and marks it as changed.
    form.OKButton->click();
    EXPECT_EQ(node->ObjectOfIndex(0)->MemConfig[14], 0x80);
    EXPECT_EQ(node->ObjectOfIndex(0)->MemConfig[2], preset[2]);
    EXPECT_EQ(node->ObjectOfIndex(0)->MemConfigState, msChange);
}

TEST_F(DatixChannelPageTest, UnknownProtocolsAndPresetsFromTheList) {
    // 0x05 is a number without a preset and without the 0x80 mark. The list adds an item for it
    // whose data has the mark set, 0x05 | 0x80 = 0x85, and the missing mark shows as the "changed"
    // text in front.
    auto node = Node({{14, 0x05}});
    TDatixSetupForm form(nullptr, *node, false, 0);
    TDatixChannelPage& page = *form.ChannelPage;
    ASSERT_EQ(page.ProtocolCombo->count(), 3);
    EXPECT_EQ(page.ProtocolCombo->currentIndex(), 2);
    EXPECT_EQ(Data(page.ProtocolCombo), 0x85);
    EXPECT_EQ(page.ProtocolCombo->currentText().toStdString(),
              T("DATIX/ObjData/Config/ProtocolChanged") + " " + T("DATIX/ObjData/Config/ProtocolUnknown"));
    EXPECT_TRUE(page.BaudCombo->isEnabled()) << "not locked";

    // A protocol item of 129 applies that preset and names it in byte 14.
    form.State.NastaveniDATA[0].SetByte(14, 0x01);
    // SetByte changes the state behind the page's back, so the pages must be refreshed before the
    // list offers an item for the new number, 0x01 | 0x80 = 0x81.
    form.RefreshPages();
    ASSERT_EQ(Data(page.ProtocolCombo), 0x81);
    // The item is already the current one, and setCurrentIndex with the same index emits nothing.
    // The signal is emitted by hand to act as a choice of that item.
    emit page.ProtocolCombo->currentIndexChanged(page.ProtocolCombo->currentIndex());
    const std::array<uint8_t, 14> preset = *DatixProtocolPreset(129);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(form.State.NastaveniDATA[0].Byte(i), preset[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(form.State.NastaveniDATA[0].Byte(14), 0x81);
    EXPECT_EQ(form.State.NastaveniDATA[0].Length, 16);
    EXPECT_TRUE(form.State.ChangeObjDATA);
    // Byte 14 now carries the mark, so the "changed" text in front of the name is gone.
    EXPECT_EQ(page.ProtocolCombo->currentText().toStdString(), T("DATIX/ObjData/Config/ProtocolUnknown"));
    // The form is never shown in this test, so isVisible() would be false for every child.
    // isHidden() tells whether the button itself was hidden.
    EXPECT_FALSE(page.UnlockButton->isHidden());
}

TEST_F(DatixChannelPageTest, WordAndFrameLists) {
    // Byte 2 = 0x32 holds the baud index 3 in its high half and parity on in bit 0x02. Byte 3 =
    // 0x81 holds start delimiter mode 2 in its top two bits. Byte 5 = 0x10 is the byte order bit,
    // which firmware 0x0110 does not offer.
    auto node = Node({{1, 0x02}, {2, 0x32}, {3, 0x81}, {5, 0x10}}, 0x0110);
    TDatixSetupForm form(nullptr, *node, false, 0);
    TDatixChannelPage& page = *form.ChannelPage;
    TDatixObjCfg& block = form.State.NastaveniDATA[0];
    EXPECT_EQ(page.BaudCombo->currentText().toStdString(), "9 600 Bd");
    EXPECT_EQ(page.BaudCombo->count(), 11);
    EXPECT_EQ(Data(page.BitsCombo), 2) << "seven bits and parity";
    EXPECT_EQ(page.BitsCombo->currentText().toStdString(), "7 + " + T("DATIX/ObjData/Config/Parity"));
    EXPECT_EQ(page.ParityCombo->count(), 2) << "no 'none' item with parity on";
    EXPECT_EQ(Data(page.ParityCombo), 2);
    EXPECT_TRUE(page.ParityCombo->isEnabled());
    EXPECT_EQ(page.HandShakeLabel->text().toStdString(), T("DATIX/ObjData/Config/LongDE"));
    EXPECT_EQ(page.HandShakeCombo->currentText().toStdString(), T("DATIX/ObjData/Config/LongDE1"));
    EXPECT_EQ(Data(page.EndianCombo), 0) << "before firmware 0x0112";
    EXPECT_FALSE(page.EndianCombo->isEnabled());
    EXPECT_TRUE(page.StartCharCombo->isEnabled()) << "start delimiter mode 2";
    EXPECT_FALSE(page.EndCharCombo->isEnabled());
    EXPECT_EQ(page.StartCharCombo->count(), 256);
    EXPECT_EQ(page.StartCharCombo->itemText(10).toStdString(), "10 - \\n");
    EXPECT_EQ(page.StartCharCombo->itemText(65).toStdString(), "65 - A");
    EXPECT_EQ(page.StartCharCombo->itemText(255).toStdString(), "255 - \\xFF");
    // The lists are found by type, so a list added to the page later is checked too.
    for (QComboBox* combo : page.findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i) EXPECT_FALSE(combo->itemText(i).contains("???")) << i;

    page.ParityCombo->setCurrentIndex(1);  // odd
    // Bit 0x01 means odd: 0x32 | 0x01 = 0x33, with the baud index in the high half untouched.
    EXPECT_EQ(block.Byte(2), 0x33);
    page.BitsCombo->setCurrentIndex(0);  // 8 bits, no parity
    // Turning parity off clears 0x02 but leaves the odd bit: 0x33 becomes 0x31. The parity list
    // therefore has to show its "none" item, data 0, and ignore the bit still stored.
    EXPECT_EQ(block.Byte(2), 0x31);
    EXPECT_EQ(page.ParityCombo->count(), 3);
    EXPECT_EQ(Data(page.ParityCombo), 0);
    EXPECT_FALSE(page.ParityCombo->isEnabled());
    page.EndDelimCombo->setCurrentIndex(3);
    // The end delimiter mode sits in bits 4 and 5: 3 << 4 = 0x30, and 0x81 | 0x30 = 0xB1. The
    // start delimiter mode and the lowest bit must survive.
    EXPECT_EQ(block.Byte(3), 0xB1);
    EXPECT_TRUE(page.EndCharCombo->isEnabled());
    page.EndCharCombo->setCurrentIndex(13);
    // The character lists have 256 items in code order, so the index is the byte stored: item 13
    // writes 13.
    EXPECT_EQ(block.Byte(9), 13);
    page.CrcBitsCombo->setCurrentIndex(1);
    // Sixteen bits sets 0x40 beside the existing 0x10. The byte order bit has to survive although
    // its list is disabled and shows 0 at this firmware.
    EXPECT_EQ(block.Byte(5), 0x50) << "byte order bit kept";
    EXPECT_TRUE(form.State.ChangeObjDATA);

    form.OKButton->click();
    const std::vector<uint8_t>& stored = node->ObjectOfIndex(0)->MemConfig;
    EXPECT_EQ((std::vector<uint8_t>{stored[2], stored[3], stored[5], stored[9]}),
              (std::vector<uint8_t>{0x31, 0xB1, 0x50, 13}));
}

TEST_F(DatixChannelPageTest, TimeListsFollowTheBaudRateAndTheIdleTime) {
    Ctx().decimalSeparator = ',';
    // Byte 2 = 0xB0 is baud index 11, past the 11 items (0 to 10) on offer. No item is selected,
    // yet the time texts are still worked out from the stored 153600 baud.
    auto node = Node({{2, 0xB0}, {4, 0x02}});
    TDatixSetupForm form(nullptr, *node, false, 0);
    TDatixChannelPage& page = *form.ChannelPage;
    EXPECT_EQ(page.BaudCombo->currentIndex(), -1) << "153600 baud is not offered";
    EXPECT_EQ(page.IdleCombo->itemText(2).toStdString(), DatixIdleItemText(2, 153600, ','));
    EXPECT_EQ(page.IdleCombo->itemText(13).toStdString(), "50 ms");

    page.BaudCombo->setCurrentIndex(3);  // 9600
    // Ten bit times at 9600 baud take 10 / 9600 s = 1041.67 us, shown as 1,04 ms with the comma
    // set above. Item 13 is a fixed time and does not follow the rate.
    EXPECT_EQ(page.IdleCombo->itemText(2).toStdString(), "10*b (1,04 ms)");
    EXPECT_EQ(page.IdleCombo->currentIndex(), 2);
    EXPECT_NEAR(page.ActIdleTime, 1041.67, 0.01);
    // The transmit idle times are shares of the receive idle time: 1.56 ms is 150 % of 1.0417 ms.
    // They must be rewritten when either the rate or the idle time changes.
    EXPECT_TRUE(page.TxIdleCombo->itemText(8).endsWith("(1,56 ms)")) << page.TxIdleCombo->itemText(8).toStdString();
    page.IdleCombo->setCurrentIndex(3);  // 20 bit times
    EXPECT_EQ(form.State.NastaveniDATA[0].Byte(4), 0x03);
    // Twenty bit times are 2083 us, so the 100 % item moves from 1,04 to 2,08 ms.
    EXPECT_EQ(page.TxIdleCombo->itemText(4).toStdString(), "100 % (2,08 ms)");
}

TEST_F(DatixChannelPageTest, CheckSumEditsApplyAfterThePauseOrWhenLeft) {
    // 0x40 in byte 5 selects a 16 bit check sum. The polynomial lies in bytes 10 and 11, high byte
    // first, and the initial value in bytes 12 and 13.
    auto node = Node({{5, 0x40}, {10, 0x12}, {11, 0x34}});
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    TDatixChannelPage& page = *form.ChannelPage;
    EXPECT_EQ(page.CrcPolyEdit->text(), "0x1234");
    EXPECT_EQ(page.CrcInitEdit->text(), "0x0000");

    page.CrcPolyEdit->setText("0x8");
    // setText does not emit textEdited, so the signal is sent by hand to stand for typing and
    // start the pause timer.
    emit page.CrcPolyEdit->textEdited("0x8");
    EXPECT_TRUE(page.CrcTimer->isActive());
    EXPECT_EQ(page.CrcTimer->interval(), 3000);
    EXPECT_FALSE(form.State.ChangeObjDATA) << "nothing before the pause";
    // Leaving the field applies the text without waiting for the timer. A short hex text is filled
    // up with zeros on the right: "0x8" becomes 0x8000, stored as 0x80 and 0x00.
    Leave(page.CrcPolyEdit);
    EXPECT_FALSE(page.CrcTimer->isActive());
    EXPECT_EQ(form.State.NastaveniDATA[0].Byte(10), 0x80);
    EXPECT_EQ(form.State.NastaveniDATA[0].Byte(11), 0x00);
    EXPECT_EQ(page.CrcPolyEdit->text(), "0x8000");
    EXPECT_TRUE(form.State.ChangeObjDATA);

    page.CrcBitsCombo->setCurrentIndex(0);  // 8 bits
    EXPECT_EQ(page.CrcInitEdit->text(), "0x00");
    // Without the 0x prefix the text is read as decimal: 200 = 0xC8. With an 8 bit check sum the
    // value goes to the low byte 13, and byte 12 stays 0.
    page.CrcInitEdit->setText("200");
    emit page.CrcInitEdit->textEdited("200");
    // Calls the timer's handler directly, which spares the test the three seconds.
    page.DataCfgTimerTimer();  // the pause has passed
    EXPECT_EQ(form.State.NastaveniDATA[0].Byte(13), 200);
    EXPECT_EQ(form.State.NastaveniDATA[0].Byte(12), 0x00);
    EXPECT_EQ(page.CrcInitEdit->text(), "0xC8");
}

TEST_F(DatixChannelPageTest, RawBytesShowInTheAdvancedView) {
    auto node = Node({{1, 0xAB}});
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    TDatixChannelPage& page = *form.ChannelPage;
    EXPECT_FALSE(page.RawLabel->isVisible());
    form.SetAdvanced(true);
    EXPECT_TRUE(page.RawLabel->isVisible());
    EXPECT_TRUE(page.RawLabel->text().startsWith("18 AB 00"));
    // Two digits per byte with single blanks between: the 16 bytes of the channel give 16 parts,
    // without a trailing blank.
    EXPECT_EQ(page.RawLabel->text().split(' ').size(), 16);
    QString copied;
    // Replaces the page's hook, so the test receives the text that the double click hands out.
    page.ShowRawText = [&copied](const QString& text) { copied = text; };
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(page.RawLabel, &click);
    EXPECT_EQ(copied, page.RawLabel->text());
    CheckPicture(form, "datix_settings_advanced.png");
}

TEST_F(DatixChannelPageTest, TransmitGroupsSwitchEditAndName) {
    Bytes transmitting = Cfg(25, 8);
    transmitting[1] = 0x9C;  // on, acknowledged, repeated
    transmitting[6] = 1;
    // The objects are the data channel 0, the transmit channels 1 and 2, and a relay as 3. Groups
    // 0 to 2 therefore show, and group 3 stays hidden because the relay is no data object.
    auto node = DatixSetupNode({Cfg(24, 15), transmitting, Cfg(25, 8), Cfg(1, 2)});
    DatixSetVariables(*node, {28});
    node->NastavNazev(1, "Meter out");
    Ctx().appModeFlags.DbgFcnEn = 1;
    TDatixSetupForm form(nullptr, *node, false, 1);
    form.show();
    TDatixTxSetupPage& page = *form.TxSetupPage;
    EXPECT_EQ(form.PageControl->currentWidget(), static_cast<QWidget*>(&page)) << "object 1 transmits";
    EXPECT_TRUE(page.Groups[0]->isVisible());
    EXPECT_TRUE(page.Groups[1]->isVisible());
    EXPECT_TRUE(page.Groups[2]->isVisible());
    EXPECT_FALSE(page.Groups[3]->isVisible()) << "no fourth data object";
    // Tag 0 names the group box itself. A negative group falls back to group 0, while one past the
    // last gives null, so a caller has to check the result for high indexes.
    EXPECT_EQ(page.TxGroupControl(0, 0), page.Groups[0]);
    EXPECT_EQ(page.TxGroupControl(-3, 0), page.Groups[0]);
    EXPECT_EQ(page.TxGroupControl(7, 0), nullptr);
    auto* edit = qobject_cast<QLineEdit*>(page.TxGroupControl(1, TDatixTxSetupPage::kTagLabelEdit));
    auto* name = qobject_cast<QPushButton*>(page.TxGroupControl(1, TDatixTxSetupPage::kTagNameButton));
    auto* onOff = qobject_cast<QPushButton*>(page.TxGroupControl(1, TDatixTxSetupPage::kTagSwitch));
    auto* source = qobject_cast<QPushButton*>(page.TxGroupControl(1, TDatixTxSetupPage::kTagSourceButton));
    auto* summary = qobject_cast<QLabel*>(page.TxGroupControl(1, TDatixTxSetupPage::kTagSummary));
    ASSERT_TRUE(edit && name && onOff && source && summary);
    EXPECT_EQ(edit->text(), "Meter out");
    auto* unnamed = qobject_cast<QLineEdit*>(page.TxGroupControl(2, TDatixTxSetupPage::kTagLabelEdit));
    EXPECT_EQ(unnamed->text(), "") << "a channel without a label";
    EXPECT_EQ(TypeTooLongLabel(edit), SlotLabel()) << "what the channel's name slot keeps";
    EXPECT_TRUE(source->isVisible());
    EXPECT_TRUE(name->isVisible()) << "developer mode while transmitting";
    EXPECT_FALSE(qobject_cast<QPushButton*>(page.TxGroupControl(2, TDatixTxSetupPage::kTagSourceButton))->isVisible());
    CheckPicture(form, "datix_tx_setup.png");

    name->click();
    // The name button takes the text of its own tool tip, cut to the room of a label. The edit and
    // the form's state must both receive that same cut text.
    const QString copied = QString::fromStdString(LabelKeptPart(name->toolTip().toStdString(), kLabelRoom));
    EXPECT_EQ(edit->text(), copied);
    EXPECT_EQ(form.State.ChannelLabels[1], copied.toStdString());
    EXPECT_TRUE(form.State.ChangeLabels);

    // The switch of a transmitting object only switches it off.
    onOff->click();
    // The switch clears only the on bit: 0x9C & ~0x10 = 0x8C. The other settings stay for the next
    // time the channel is switched on.
    EXPECT_EQ(form.State.NastaveniDATA[1].Byte(1), 0x8C);
    EXPECT_TRUE(form.State.ChangeObjDATA);
    EXPECT_FALSE(source->isVisible());

    // Switched off, it opens the editor; OK saves what was edited there.
    WhenTheDialogOpens<TDatixTxCfgForm>([](TDatixTxCfgForm& editor) {
        editor.VarButton->click();
        editor.AckButton->click();
        editor.OKButton->click();
    });
    // The handler above had to be arranged before this click, since the next line already expects
    // what the editor saved. The byte goes from 0x8C to 0x9C with the on bit and to 0x94 with the
    // acknowledge bit 0x08 cleared.
    onOff->click();
    EXPECT_EQ(form.State.NastaveniDATA[1].Byte(1), 0x94) << "on, acknowledge switched off";
    EXPECT_TRUE(source->isVisible());
    // Renders the configuration afresh from the form's state, so the label is compared with what
    // is stored now and not with an earlier text.
    const TDATIXTXCFG shown(form.State, 1);
    EXPECT_EQ(summary->text(), QString::fromStdString(shown.GetConfigString()).remove('\r'));
    EXPECT_TRUE(summary->text().contains(QString::fromStdString(T("DATIX/ObjData/Config/TxMsgTypeAV0"))));

    // Cancel in the editor opened by the source button changes nothing.
    const uint8_t before = form.State.NastaveniDATA[1].Byte(6);
    WhenTheDialogOpens<TDatixTxCfgForm>([](TDatixTxCfgForm& editor) {
        editor.VarList->setCurrentIndex(2);
        editor.CancelButton->click();
    });
    source->click();
    EXPECT_EQ(form.State.NastaveniDATA[1].Byte(6), before);

    form.OKButton->click();
    EXPECT_EQ(node->ObjectOfIndex(1)->MemConfig[1], 0x94);
    const QString stored = QString::fromStdString(node->Nazev(1, false, false, false));
    // The slot may hold less than the edit showed, so the stored name is compared as a beginning
    // of the copied one. The length check keeps an empty or very short name from passing.
    EXPECT_TRUE(stored.size() > 20 && copied.startsWith(stored)) << "the label as far as its slot holds it";
    // The qualified call bypasses an override of Nazev, so this reads the base class's answer for
    // channel 2.
    EXPECT_EQ(node->TTOLKElement::Nazev(2, false, false, false), "") << "no label was made up for channel 2";
    // SetUp and TearDown do not touch this flag, so it is reset here to keep developer mode out of
    // later tests.
    Ctx().appModeFlags.DbgFcnEn = 0;
}

}  // namespace VORNA_UNITY_ID
