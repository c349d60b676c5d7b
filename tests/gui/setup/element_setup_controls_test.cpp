/*
 * Checks the helpers that fill Qt widgets from a TTOLKElementSetup and carry user input back into
 * it, using an element built in memory. Each test attaches the element first, runs an init helper
 * to load the widgets, then changes a widget and calls the matching handler by hand, because the
 * tests connect no signals. Results are read back from the setup object, whose change flags show
 * whether an edit was taken. In the last test the edited name also decides what the state panel
 * reports.
 */
#include "gui/setup/element_setup_controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/setup/element_setup.h"
#include "core/setup/retr_choice.h"
#include "gui/common/control_tags.h"

namespace VORNA_UNITY_ID {

namespace {

std::unique_ptr<TTOLKElement> ReadDevice() {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = 0x123456;
    e->MemBase.Mem.assign(40, 0);
    // The 40 bytes assigned above make index 27 valid. 0x45 is 0100 0101 in binary, the starting
    // value for the byte 27 checks.
    e->MemBase.Mem[27] = 0x45;
    e->MemBase.State = 8;
    e->MemOBJName.Mem.assign(64, 0);
    e->MemOBJName.Length = 64;
    e->Objects = std::make_unique<TTOLKObject>();
    // The back pointer stays valid after the return: moving the unique_ptr hands over ownership
    // but leaves the element at the same address.
    e->Objects->Parent = e.get();
    e->Objects->MemConfig = {0x10, 0x80};
    e->Objects->MemConfigState = 8;
    e->Objects->MemStateState = 8;
    e->ObjNum = 1;
    return e;
}

}  // namespace

TEST(ElementSetupControls, ByteBoxesShowAndWriteByte27) {
    auto e = ReadDevice();
    TTOLKElementSetup s;
    // The setup gets a raw pointer, so the element is declared before it and is destroyed after
    // it.
    s.SetElement(e.get());
    QGroupBox group;
    QCheckBox prog, control;
    QComboBox search;
    // Three placeholder entries give the init call an index 2 to put its text on.
    search.addItems({"", "", ""});
    GrBaseEnManInit(s, &group, &prog, &control);
    GrBaseEnSearchInit(s, nullptr, nullptr, &search);
    EXPECT_TRUE(prog.isChecked());
    EXPECT_TRUE(control.isChecked());
    EXPECT_EQ(search.currentIndex(), 0);
    EXPECT_EQ(search.itemText(2).toStdString(), LngText(nullptr, "Config/SearchMode2"));
    EXPECT_EQ(group.title().toStdString(), LngText(nullptr, "Config/ManualBox"));
    EXPECT_FALSE(s.ChangeBaseMem) << "setting the boxes up writes nothing";

    prog.setChecked(false);
    GrBaseEnClick(s, &prog);
    // Unchecking moves bits 2 and 3 from 01 to 10 and leaves the others alone: 0100 0101 becomes
    // 0100 1001.
    EXPECT_EQ(s.BM27BaseEn(), 0x49);
    EXPECT_TRUE(s.ChangeBaseMem);
    search.setCurrentIndex(-1);
    GrBaseEnClick(s, &search);
    EXPECT_EQ(s.BM27BaseEn(), 0x49) << "no entry selected";
    QPushButton other;
    // A widget that is none of the known controls must leave the byte as it was.
    GrBaseEnClick(s, &other);
    EXPECT_EQ(s.BM27BaseEn(), 0x49);
}

TEST(ElementSetupControls, RepeaterBoxAndList) {
    auto e = ReadDevice();
    TTOLKElementSetup s;
    s.SetElement(e.get());
    e->FWAbleFnc = 0;  // no repeater capability
    TRetrChoice choice;
    QGroupBox group;
    QCheckBox active;
    QComboBox list;
    GrRetrInitCombo(s, choice, &group, &active, &list);
    EXPECT_TRUE(group.isHidden());
    EXPECT_FALSE(active.isChecked());
    EXPECT_FALSE(list.isEnabled());
    active.setChecked(true);
    // The first widget argument is the one clicked; the box and the list follow in fixed places,
    // so the clicked one appears twice.
    GrRetrClickCombo(s, choice, &active, &active, &list);
    EXPECT_EQ(s.RetrCfgData(), 0x420000);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(list.count(), 2 + 2048 * 3) << "factory entry, the value 0 met at set-up, all groups";
    EXPECT_EQ(list.currentIndex(), 0);
    list.setCurrentIndex(4);
    GrRetrClickCombo(s, choice, &list, &active, &list);
    // The chosen entry's data is joined to the active value 0x420000, so picking a group must not
    // switch the repeater off.
    EXPECT_EQ(s.RetrCfgData(), 0x420000 | list.itemData(4).toInt());
    active.setChecked(false);
    GrRetrClickCombo(s, choice, &active, &active, &list);
    // The mask keeps bits 18 to 23. While active, 0x420000 gives 0x400000 under it; switching off
    // turns the top two bits from 01 to 10, which is 0x800000.
    EXPECT_EQ(s.RetrCfgData() & 0xFC0000, 0x800000);
    EXPECT_FALSE(list.isEnabled());
}

TEST(ElementSetupControls, NamesButtonsAndStatePanel) {
    auto e = ReadDevice();
    e->NastavNazev(-1, "Hall");
    e->MemOBJName.State = 8;
    TTOLKElementSetup s;
    s.SetElementExt(e.get(), true, -1);
    QLabel label;
    QLineEdit edit;
    GrNameInit(s, -1, &label, &edit, true);
    EXPECT_EQ(edit.text(), "Hall");
    EXPECT_EQ(ControlTag(&edit), 999);
    GrNameInit(s, 8, &label, &edit, true);
    // The tag is still the 999 left by the call for index -1.
    EXPECT_EQ(ControlTag(&edit), 999) << "index 8 does nothing";
    edit.setText("Porch");
    // No index is passed here; the edit was tied to name -1 by GrNameInit, so that call has to
    // come first.
    GrNameChange(s, &edit);
    EXPECT_TRUE(s.ChangeNameAt(-1));

    QPushButton advance;
    EXPECT_TRUE(AdvanceBtnClick(s, &advance));
    EXPECT_TRUE(s.AdvanceMode);
    EXPECT_EQ(GrGetFormCaption(s, nullptr, nullptr, nullptr).isEmpty(), false);
    // A setup with no element attached still has to give a caption.
    TTOLKElementSetup none;
    EXPECT_EQ(GrGetFormCaption(none, nullptr, nullptr, nullptr), "???");

    // The parent is declared before its children, so they are destroyed first and it never tries
    // to delete these stack objects.
    QWidget parent;
    QWidget panel(&parent);
    QLabel warning(&parent);
    QPushButton readAll(&parent);
    readAll.resize(80, 24);
    QTimer timer;
    ObjStateInit(s, &timer, 0);
    // An interval argument of 0 ends up as 200 ms.
    EXPECT_EQ(timer.interval(), 200);
    EXPECT_TRUE(timer.isActive());
    // This relies on the name edit above: the pending change sets bit 30 of the result and brings
    // the red panel and the warning text.
    const int32_t r = ObjStateProcess(s, &panel, &warning, &readAll);
    EXPECT_NE(r & (1 << 30), 0) << "the name was edited";
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(warning.text().toStdString(), LngText(nullptr, "State/DifferentSettings"));
    EXPECT_EQ(readAll.text(), " ") << "a narrow button shows its glyph only";
    EXPECT_EQ(ControlTag(&readAll), 0x8000);
    EXPECT_TRUE(readAll.isEnabled());

    QListWidget log;
    s.LogTime("", true);
    s.LogTime("build", false);
    s.LogTimeFin("done");
    LogTimeToLB(s, &log, false);
    EXPECT_GE(log.count(), 2);
    EXPECT_TRUE(log.isHidden());
}

}  // namespace VORNA_UNITY_ID
