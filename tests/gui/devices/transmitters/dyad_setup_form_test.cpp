// The two-in-two-out setup dialog opened through the element's settings, worked as a user works it.
#include "gui/devices/transmitters/dyad_setup_form.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/model/message_port.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "tests/core/devices/transmitters/dyad_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

using ByteList = std::vector<uint8_t>;

// Opens the setup dialog of a two-input, two-output element through Nastaveni, edits its widgets
// from a callback and then inspects the element's memory images. SetUp gives the element a read
// base image and read object configurations, so a state that differs afterwards comes from the
// dialog. Offline cases cover labels, object bits and base bytes 27 to 31, which change on OK and
// stay as they were on Cancel. The online case sets MemStateState by hand in place of the kernel
// and calls the timer handler itself, following state reads and queued commands.
class DyadSetupFormTest : public DyadTest {
protected:
    TTOLKElementDyad* d = nullptr;

    void SetUp() override {
        DyadTest::SetUp();
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
        d = AddDyad(0x851234);
        // Byte 27 packs two settings: bits 7-6 hold the search visibility and bits 3-2 the manual
        // programming, 01 for on and 10 for off. 0x45 is 01 00 01 01, so visible permanently and
        // programming on.
        d->MemBase.Mem[27] = 0x45;  // manual programming on, visible permanently
        d->MemBase.Mem[29] = 0x82;  // repeater off
        d->MemBase.State = msRead;
        d->MemOBJName.State = msRead;
        // 8 is the resting value here; an object that OK has written stands at 16, so ConfigStates
        // tells the two apart.
        for (TTOLKObject* o = d->Objects.get(); o; o = o->Next()) o->MemConfigState = 8;
    }

    // Opens the dialog through the element's settings, works it and gives the result.
    int32_t Open(bool online, const std::function<void(TDyadSetupForm&)>& work) {
        // The callback must be in place before Nastaveni, which returns a result only once the
        // dialog has closed. It holds its own copy of work.
        WhenTheDialogOpens<TDyadSetupForm>([work](TDyadSetupForm& form) { work(form); });
        return d->Nastaveni(online, 0);
    }

    // Starts at byte 27, so with the fixture's 32-byte image the result is bytes 27 to 31. The
    // image must hold at least 27 bytes, or the start iterator would lie past the end.
    ByteList Settings() const { return ByteList(d->MemBase.Mem.begin() + 27, d->MemBase.Mem.end()); }
    std::vector<int32_t> ConfigStates() const {
        std::vector<int32_t> states;
        for (TTOLKObject* o = d->Objects.get(); o; o = o->Next()) states.push_back(o->MemConfigState);
        return states;
    }
};

TEST_F(DyadSetupFormTest, ShowsTheDeviceOfflineAndOkWithoutEditWritesNothing) {
    TempFolder folder;
    Ctx().programFolder = folder.Path().string();
    QImage picture(100, 170, QImage::Format_RGB32);
    picture.fill(Qt::lightGray);
    std::filesystem::create_directories(folder.Path() / "Img");
    // The file name carries the top byte of the device ID, 85 of 0x851234. The picture has to
    // exist before the dialog opens, as Relay1Image is checked for it below.
    ASSERT_TRUE(picture.save(QString::fromStdString((folder.Path() / "Img" / "Z9_85.bmp").string()), "BMP"));
    d->NastavNazev(-1, "Boiler");
    d->NastavNazev(2, "Pump");
    // Set back after the naming above, so that msRead at the end shows that OK stored no label.
    d->MemOBJName.State = msRead;
    d->ObjectOfIndex(0)->MemConfig[1] = 0x08 | 0x04;  // acknowledged, sent twice
    d->ObjectOfIndex(1)->MemConfig[1] = 0x10;
    d->ObjectOfIndex(3)->MemConfig[1] = 0x20;  // keeps its state
    d->ObjectOfIndex(2)->MemState = {0x01};
    d->MemBase.Mem[27] = 0x89;  // programming off, invisible
    d->MemBase.Mem[29] = 0x42;
    const ByteList before = d->MemBase.Mem;
    EXPECT_EQ(Open(false, [&](TDyadSetupForm& f) {
                  EXPECT_EQ(f.LabelEdit0->text(), "Boiler");
                  EXPECT_EQ(f.Obj[2].LabelEdit->text(), "Pump");
                  EXPECT_EQ(f.Obj[0].LabelEdit->text(), "");
                  // Objects 0 and 1 are the inputs and 2 and 3 the outputs, each kind numbered
                  // from 1, so object 2 is titled Output 1.
                  EXPECT_EQ(f.Obj[2].Group->title(), "Output 1");
                  EXPECT_EQ(f.Obj[3].PwrOnBox->text(), "Keep the state after a power failure");
                  EXPECT_EQ(f.SearchCombo->count(), 3);
                  EXPECT_EQ(f.SearchCombo->currentText(), "Invisible");
                  EXPECT_FALSE(f.ManProgBox->isChecked());
                  EXPECT_TRUE(f.RetrActiveBox->isChecked());
                  EXPECT_TRUE(f.Obj[0].AckBox->isChecked());
                  EXPECT_TRUE(f.Obj[0].RepeatBox->isChecked());
                  EXPECT_FALSE(f.Obj[0].TxBox->isChecked());
                  EXPECT_TRUE(f.Obj[1].TxBox->isChecked());
                  EXPECT_FALSE(f.Obj[1].AckBox->isChecked());
                  EXPECT_TRUE(f.Obj[3].PwrOnBox->isChecked());
                  EXPECT_FALSE(f.Obj[2].PwrOnBox->isChecked());
                  EXPECT_FALSE(f.Obj[2].TxBox->isVisible()) << "the outputs' send boxes are hidden";
                  EXPECT_TRUE(f.Obj[0].TxBox->isVisible());
                  EXPECT_FALSE(f.PlaceButton->isVisible());
                  EXPECT_FALSE(f.Relay1Image->pixmap().isNull());
                  // Bytes 30-31 $00 $00 on $851234: the group from the ID, the first repeater.
                  EXPECT_TRUE(f.RetrAutoBox->isChecked());
                  EXPECT_EQ(f.RetrGroupEdit->value(), 421);
                  EXPECT_TRUE(f.RetrRadio[0]->isChecked());
                  EXPECT_FALSE(f.RetrGroupEdit->isEnabled());
                  EXPECT_FALSE(f.RetrGroupLabel->isEnabled());
                  EXPECT_FALSE(f.RetrRadio[1]->isEnabled());
                  // Offline: state boxes shown but disabled, nothing asked of the device.
                  EXPECT_TRUE(f.Obj[2].CurReleBox->isChecked());
                  for (const auto& c : f.Obj) EXPECT_FALSE(c.CurReleBox->isEnabled());
                  EXPECT_FALSE(f.ObjReadTimer->isActive());
                  EXPECT_FALSE(f.ChangeLabels || f.ChangeConfig || f.ChangeObjConfig);
                  CheckPicture(f, "dyad_setup.png");
                  f.OKButton->click();
              }),
              mrOk);
    EXPECT_EQ(d->MemBase.Mem, before);
    EXPECT_EQ(d->MemBase.State, msRead);
    EXPECT_EQ(d->MemOBJName.State, msRead);
    EXPECT_EQ(ConfigStates(), (std::vector<int32_t>{8, 8, 8, 8}));
    for (TTOLKObject* o = d->Objects.get(); o; o = o->Next()) EXPECT_EQ(o->MemStateState, 0) << o->Index;
    // The flag is set by OK even when nothing was edited; after Cancel it stays false.
    EXPECT_TRUE(d->ZmenaZobrazeni);
}

struct RetrCase {
    const char* name;
    ByteList stored;  // bytes 30-31
    std::function<void(TDyadSetupForm&)> edit;
    ByteList written;  // bytes 27-31 after OK
};

// Bytes 30-31 pack the group and the repeater. Byte 30 is the group divided by 8 and the top three
// bits of byte 31 are the remainder: 1234 = 154 * 8 + 2 gives 154 and 0x40. The low five bits are
// 0x01, 0x0A or 0x14 for the first, second or third repeater, hence 0x4A and 0x54. Group 421 = 52
// * 8 + 5 on the first repeater gives 0x34 0xA1. Two zero bytes mean auto.
TEST_F(DyadSetupFormTest, RepeaterSettingWrittenAsShown) {
    const auto autoOff = [](TDyadSetupForm& f) { f.RetrAutoBox->click(); };
    const RetrCase cases[] = {
        {"auto off and on again", {0, 0}, [](TDyadSetupForm& f) { f.RetrAutoBox->click(); f.RetrAutoBox->click(); },
         {0x45, 0, 0x82, 0x00, 0x00}},
        {"auto off keeps the shown setting", {0, 0}, autoOff, {0x45, 0, 0x82, 0x34, 0xA1}},
        {"group 1234 on the second repeater", {0, 0},
         [](TDyadSetupForm& f) {
             f.RetrAutoBox->click();
             f.RetrGroupEdit->setValue(1234);
             f.RetrRadio[1]->click();
         },
         {0x45, 0, 0x82, 154, 0x4A}},
        {"stored setting to auto", {154, 0x4A}, [](TDyadSetupForm& f) { f.RetrAutoBox->click(); },
         {0x45, 0, 0x82, 0x00, 0x00}},
        {"active box", {154, 0x4A}, [](TDyadSetupForm& f) { f.RetrActiveBox->click(); },
         {0x45, 0, 0x42, 154, 0x4A}},
        {"third repeater", {154, 0x4A}, [](TDyadSetupForm& f) { f.RetrRadio[2]->click(); },
         {0x45, 0, 0x82, 154, 0x54}},
    };
    for (const RetrCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one element, so each starts by restoring the bytes and the state the
        // previous OK may have changed. Byte 28 needs no reset, since it stays 0 in each expected
        // result.
        d->MemBase.Mem[27] = 0x45;
        d->MemBase.Mem[29] = 0x82;
        d->MemBase.Mem[30] = c.stored[0];
        d->MemBase.Mem[31] = c.stored[1];
        d->MemBase.State = msRead;
        EXPECT_EQ(Open(false, [&](TDyadSetupForm& f) {
                      c.edit(f);
                      f.OKButton->click();
                  }),
                  mrOk);
        EXPECT_EQ(Settings(), c.written);
        // Auto off and on again changes no byte: an OK that changes nothing marks nothing.
        const bool unchanged = c.written == ByteList{0x45, 0, 0x82, c.stored[0], c.stored[1]};
        EXPECT_EQ(d->MemBase.State, unchanged ? msRead : msChange);
        EXPECT_EQ(ConfigStates(), (std::vector<int32_t>{8, 8, 8, 8})) << "objects untouched";
    }
}

// While auto is on, the fields show the group from the ID and the first repeater, but the manual
// choice is kept aside. Here 77 on the third repeater gives way to 421 on the first and returns
// when auto goes off, not the stored 1234.
TEST_F(DyadSetupFormTest, AutoRemembersTheManualSetting) {
    d->MemBase.Mem[30] = 154;
    d->MemBase.Mem[31] = 0x4A;
    Open(false, [&](TDyadSetupForm& f) {
        EXPECT_FALSE(f.RetrAutoBox->isChecked());
        EXPECT_TRUE(f.RetrGroupEdit->isEnabled());
        EXPECT_EQ(f.RetrGroupEdit->value(), 1234);
        EXPECT_TRUE(f.RetrRadio[1]->isChecked());
        f.RetrGroupEdit->setValue(77);
        f.RetrRadio[2]->click();
        f.RetrAutoBox->click();
        EXPECT_EQ(f.RetrGroupEdit->value(), 421);
        EXPECT_TRUE(f.RetrRadio[0]->isChecked());
        EXPECT_FALSE(f.RetrRadio[2]->isEnabled());
        f.RetrAutoBox->click();
        EXPECT_EQ(f.RetrGroupEdit->value(), 77);
        EXPECT_TRUE(f.RetrRadio[2]->isChecked());
        EXPECT_TRUE(f.RetrRadio[2]->isEnabled());
        EXPECT_EQ(f.RetrGroupID, 77);
        // The repeater is held as 1, 2 or 4 rather than as the radio button's index, so index 2
        // gives 4.
        EXPECT_EQ(f.RetrID, 4);
    });
}

TEST_F(DyadSetupFormTest, SearchItemAndManualProgramming) {
    EXPECT_EQ(Open(false, [&](TDyadSetupForm& f) {
                  EXPECT_TRUE(f.ManProgBox->isChecked());
                  f.ManProgBox->click();
                  f.SearchCombo->setCurrentIndex(2);
                  // setCurrentIndex does not emit activated, which Qt keeps for a choice by the
                  // user, so the test emits it.
                  emit f.SearchCombo->activated(2);
                  f.OKButton->click();
              }),
              mrOk);
    // From 0x45, item 2 sets bits 7-6 to 11 and programming off turns bits 3-2 from 01 to 10; the
    // low bits 01 stay, which gives 0xC9.
    EXPECT_EQ(Settings(), (ByteList{0xC9, 0, 0x82, 0, 0}));
}

// With 28 bytes the image ends at byte 27, so the repeater bytes 29 to 31 do not exist. The dialog
// then shows auto on and the repeater off, and edits to them must neither grow the image nor write
// past its end. Only manual programming is stored, 0x45 to 0x49.
TEST_F(DyadSetupFormTest, ShortBaseImageGetsOnlyByte27) {
    d->MemBase.Mem.resize(28);
    d->MemBase.Length = 28;
    EXPECT_EQ(Open(false, [&](TDyadSetupForm& f) {
                  EXPECT_TRUE(f.RetrAutoBox->isChecked());
                  EXPECT_FALSE(f.RetrActiveBox->isChecked());
                  f.ManProgBox->click();
                  f.RetrActiveBox->click();
                  f.RetrAutoBox->click();
                  f.RetrGroupEdit->setValue(900);
                  f.OKButton->click();
              }),
              mrOk);
    ASSERT_EQ(d->MemBase.Mem.size(), 28u);
    EXPECT_EQ(d->MemBase.Mem[27], 0x49);
    EXPECT_EQ(d->MemBase.State, msChange);
}

TEST_F(DyadSetupFormTest, OkWritesLabelsAndObjectBitsOfAllFourObjects) {
    d->ObjectOfIndex(3)->MemConfig[1] = 0x21;  // a bit the dialog does not show stays
    EXPECT_EQ(Open(false, [&](TDyadSetupForm& f) {
                  f.Obj[2].LabelEdit->setText("Pump");
                  f.LabelEdit0->setText("Boiler");
                  f.Obj[0].AckBox->click();
                  f.Obj[1].RepeatBox->click();
                  f.Obj[1].TxBox->click();
                  f.Obj[2].PwrOnBox->click();
                  f.Obj[3].PwrOnBox->click();
                  f.OKButton->click();
              }),
              mrOk);
    EXPECT_EQ(d->Nazev(-1, false, false, false), "Boiler");
    EXPECT_EQ(d->Nazev(2, false, false, false), "Pump");
    // With true as the second argument an unlabelled channel is read as its default name, so Input
    // 1 shows that no text was stored for it.
    EXPECT_EQ(d->Nazev(0, true, false, false), "Input 1") << "an empty label stays empty";
    std::vector<uint8_t> bits;
    for (TTOLKObject* o = d->Objects.get(); o; o = o->Next()) bits.push_back(o->MemConfig[1]);
    // Object 0 gets acknowledge 0x08, object 1 repeat 0x04 plus send 0x10, object 2 the power
    // failure bit 0x20. Object 3 loses 0x20 from 0x21 and keeps 0x01.
    EXPECT_EQ(bits, (ByteList{0x08, 0x14, 0x20, 0x01}));
    EXPECT_EQ(ConfigStates(), (std::vector<int32_t>{16, 16, 16, 16}));
    EXPECT_EQ(d->MemBase.State, msRead) << "no device setting edited";
}

// A label typed one character too long for its slot stops at what the slot keeps.
TEST_F(DyadSetupFormTest, LabelFieldsHoldWhatTheirSlotsKeep) {
    std::vector<QString> held;
    EXPECT_EQ(Open(false, [&](TDyadSetupForm& f) {
                  held.push_back(TypeTooLongLabel(f.LabelEdit0));
                  for (const auto& object : f.Obj) held.push_back(TypeTooLongLabel(object.LabelEdit));
                  f.OKButton->click();
              }),
              mrOk);
    // Five fields: the device's label, which is label -1 below, and those of the four objects.
    EXPECT_EQ(held, std::vector<QString>(5, SlotLabel()));
    for (const int32_t label : {-1, 0, 1, 2, 3})
        EXPECT_EQ(QString::fromStdString(d->Nazev(label, false, false, false)), SlotLabel()) << "label " << label;
}

TEST_F(DyadSetupFormTest, CancelAfterEditsWritesNothing) {
    const ByteList before = d->MemBase.Mem;
    const ByteList names = d->MemOBJName.Mem;
    EXPECT_EQ(Open(false, [&](TDyadSetupForm& f) {
                  // One edit for each kind of data the dialog holds: names, object bits, base byte
                  // 27 and the repeater bytes.
                  f.LabelEdit0->setText("Boiler");
                  f.Obj[0].AckBox->click();
                  f.ManProgBox->click();
                  f.RetrAutoBox->click();
                  f.CancelButton->click();
              }),
              mrCancel);
    EXPECT_EQ(d->MemBase.Mem, before);
    EXPECT_EQ(d->MemOBJName.Mem, names);
    EXPECT_EQ(d->ObjectOfIndex(0)->MemConfig[1], 0);
    EXPECT_EQ(ConfigStates(), (std::vector<int32_t>{8, 8, 8, 8}));
    EXPECT_FALSE(d->ZmenaZobrazeni);
}

TEST_F(DyadSetupFormTest, OnlineStatesAreReadFollowedAndSwitched) {
    // MemStateState is 1 for a requested read, 8 for a state that was read and 64 for a queued
    // command. Opening online turns 0 and 8 into 1 but must keep 64, or object 2's command would
    // be lost to a read request.
    const int32_t states[] = {0, 8, 64, 8};
    for (int i = 0; i < 4; ++i) d->ObjectOfIndex(i)->MemStateState = states[i];
    d->ObjectOfIndex(3)->MemState = {0x01};
    EXPECT_EQ(Open(true, [&](TDyadSetupForm& f) {
                  std::vector<int32_t> asked;
                  for (TTOLKObject* o = d->Objects.get(); o; o = o->Next()) asked.push_back(o->MemStateState);
                  EXPECT_EQ(asked, (std::vector<int32_t>{1, 1, 64, 1})) << "a pending command is left alone";
                  EXPECT_TRUE(f.ObjReadTimer->isActive());
                  EXPECT_EQ(f.ObjReadTimer->interval(), 100);
                  EXPECT_TRUE(f.Obj[3].CurReleBox->isEnabled());
                  EXPECT_TRUE(f.Obj[3].CurReleBox->isChecked()) << "shown from the state held";
                  // Ticking the boxes from held states must not count as a click, or opening the
                  // dialog would switch the outputs.
                  for (TTOLKObject* o = d->Objects.get(); o; o = o->Next()) EXPECT_TRUE(o->MemCMD.empty());

                  // The kernel read objects 0 and 3: only their boxes follow.
                  TTOLKObject& in = *d->ObjectOfIndex(0);
                  TTOLKObject& out = *d->ObjectOfIndex(3);
                  // Bit 0 carries the state, so 0x41 ticks the box and 0x00 clears it.
                  in.MemState = {0x41};
                  in.MemStateState = 8;
                  out.MemState = {0x00};
                  out.MemStateState = 8;
                  // New data with MemStateState still at 1: the box must wait for 8 and not follow
                  // the bytes alone.
                  d->ObjectOfIndex(1)->MemState = {0x01};
                  f.ObjReadTimerTimer();
                  EXPECT_TRUE(f.Obj[0].CurReleBox->isChecked());
                  EXPECT_FALSE(f.Obj[3].CurReleBox->isChecked());
                  EXPECT_FALSE(f.Obj[1].CurReleBox->isChecked()) << "not read yet";
                  EXPECT_TRUE(f.ObjReadTimer->isActive());
                  for (TTOLKObject* o = d->Objects.get(); o; o = o->Next()) EXPECT_TRUE(o->MemCMD.empty());
                  // This also ends object 2's 64, the last thing besides object 1's read that kept
                  // the timer running.
                  for (TTOLKObject* o = d->Objects.get(); o; o = o->Next()) o->MemStateState = 8;
                  f.ObjReadTimerTimer();
                  EXPECT_TRUE(f.Obj[1].CurReleBox->isChecked());
                  EXPECT_FALSE(f.ObjReadTimer->isActive()) << "all read";

                  f.Obj[3].CurReleBox->click();
                  // 0x1F switches on and 0x0F off. The click also sets 64 and restarts the timer,
                  // so that the box can follow the state read after the command.
                  EXPECT_EQ(out.MemCMD, ByteList{0x1F});
                  EXPECT_EQ(out.MemStateState, 64);
                  EXPECT_TRUE(f.ObjReadTimer->isActive());
                  f.Obj[2].CurReleBox->click();
                  // The second click replaces the waiting 0x1F by 0x0F, so one command is left,
                  // the latest.
                  f.Obj[2].CurReleBox->click();
                  EXPECT_EQ(d->ObjectOfIndex(2)->MemCMD, ByteList{0x0F});
                  f.CancelButton->click();
              }),
              mrCancel);
    EXPECT_EQ(d->ObjectOfIndex(3)->MemCMD, ByteList{0x1F}) << "Cancel leaves the command queued";
    EXPECT_EQ(d->ObjectOfIndex(3)->MemStateState, 64);
    EXPECT_FALSE(d->ZmenaZobrazeni);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
