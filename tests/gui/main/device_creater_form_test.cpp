// The developer's row composer and the preset window of a device.
#include "gui/main/device_creater_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>


#include "core/app/init_element.h"
#include "core/model/element_class_type.h"
#include "gui/main/device_preset_form.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

void SavePicture(QWidget& widget, const char* name) { SaveTestPicture(widget.grab(), name); }

TEST(DeviceCreaterForm, EditsChoicesAndGeneratedRow) {
    auto device = MakeProjectDevice(0x250011, 1);
    device->ElementClassType = ectDimm1;
    TDeviceCreaterForm form(nullptr, device.get());
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.MaskEdit->text(), "FF8000");
    EXPECT_EQ(form.BitsEdit->text(), "000000");
    EXPECT_FALSE(form.ElementMemo->toPlainText().isEmpty()) << "the device's status text";

    // A typed edit is taken over by the next button: "FC" then names the family of the new bits.
    form.BitsEdit->clear();
    QTest::keyClicks(form.BitsEdit, "A40000");
    form.FCBtn->click();
    EXPECT_EQ(form.composer.Row().IDbits, 0xA40000);
    EXPECT_EQ(form.TypeNameEdit->text(), "FCS/FCA4");

    form.IDStepGroup->button(3)->click();
    EXPECT_EQ(form.composer.Row().IDStep, 4);
    form.IDNumGroup->button(9)->click();
    EXPECT_EQ(form.composer.Row().IDNum, 16);
    EXPECT_TRUE(form.IDNumGroup->button(9)->isChecked());

    // Unreadable hex becomes 0, the maximum $FFFF.
    form.MaxEdit->clear();
    QTest::keyClicks(form.MaxEdit, "zz");
    form.TemplRefreshBtnClick();
    EXPECT_EQ(form.MaxEdit->text(), "00FFFF");

    form.GenerateBtn->click();
    const QString text = form.ResultMemo->toPlainText();
    EXPECT_TRUE(text.contains(" CreateByStr('ectUnknown,$FF8000,$A40000,")) << text.toStdString();
    EXPECT_FALSE(text.contains("{%D")) << "the prefix comes expanded";
    EXPECT_EQ(form.ResultMemo->textCursor().selectedText().size(), text.size()) << "selected for copying";
    SavePicture(form, "device_creater_form.png");
}

TEST(DevicePresetForm, ListsTheDimmerRowsOnly) {
    TTOLKInitElement::ClearInitElements();
    TTOLKInitElement::AddByStr(
        "ectDimm1,$FF0000,$250000,$00000408,$000000,$00FFFF,$00010101,,*,\"\",,;DM3S3$A3=..A000;");
    TTOLKInitElement::AddByStr(
        "ectDimm1,$FF0000,$250000,$02000408,$000000,$00FFFF,$00010101,,*,\"Stairs\",,;DM3S3$A3=..A000;");
    TTOLKInitElement::AddByStr(
        "ectRelay8,$FF0000,$2F0000,$00000400,$000000,$00FFFF,$00010201,,*,\"\",,;DM3S3$A3=..A000;");
    auto device = MakeProjectDevice(0x250011, 1);
    device->ElementClassType = ectDimm1;
    TTolkDevicePresetForm form(nullptr, device.get());
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.PresetList->count(), 2);
    EXPECT_TRUE(form.PresetList->item(1)->text().endsWith("\n>> Stairs"));
    EXPECT_EQ(form.PresetList->currentRow(), 0);
    EXPECT_TRUE(form.InfoMemo->toPlainText().contains("IDmask/IDbits: 0xFF0000/0x250000"));
    form.PresetList->setCurrentRow(1);
    EXPECT_TRUE(form.InfoMemo->toPlainText().startsWith("* - Stairs"));
    form.CfgValueBtn->click();
    EXPECT_TRUE(form.UpdateNow);
    EXPECT_FALSE(form.CancelButton->text().isEmpty());
    SavePicture(form, "device_preset_form.png");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
