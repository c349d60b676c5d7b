// The light page of the second-generation regulator's setup dialog offscreen: the error panel of a
// device without the correction record until the generator makes it, editing points by keyboard,
// OK writing the record list and the light configuration, the factor controls and the
// calibration tool's toggle.
#include "gui/devices/lightreg/luvo2_light_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTabWidget>

#include "core/devices/lightreg/luvo2_corr_points.h"
#include "core/devices/lightreg/luvo2_corr_table.h"
#include "core/model/app_mode_flags.h"
#include "core/model/device_floats.h"
#include "core/model/memory_image.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/devices/lightreg/luvo2_corr_gen_form.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/typed_prompt_answers.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class Luvo2LightPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
    }
    void TearDown() override {
        Ctx().appModeFlags.DbgFcnEn = 0;
        Ctx().decimalSeparator = '.';
    }

    // Second layout with LIGHT2, LCS, LCORRNEW and CORRSUN; two DALI regulators; a 12-byte light
    // configuration in correction mode 2 (the table is shown); an empty configuration memory.
    static std::unique_ptr<TTOLKElementLuvo2> Device() {
        auto device = MakeLuvo2Device(0x070000, {20, 20});
        for (int i = 2; i <= 3; ++i) {
            TTOLKObject* o = device->ObjectOfIndex(i);
            o->MemConfig.resize(22, 0);
            o->MemConfig[1] = 0x80;
        }
        device->ObjectOfIndex(1)->MemConfig = {83, 0x90, 0x02, 0x3F, 0x80, 0x3D, 0x85, 0x3F, 0x80, 0, 0, 0};
        SetReadMemory(device->MemConfig, std::vector<uint8_t>(128, 0xFF));
        device->IDNum = 2;
        return device;
    }

    static void Key(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    static uint16_t Word(const TTOLKCfgRecord& rec, int at) {
        return static_cast<uint16_t>(rec.GetData(at, 0) | (rec.GetData(at + 1, 0) << 8));
    }
};

TEST_F(Luvo2LightPageTest, GeneratorMakesTheRecordKeyboardEditsPointsAndOkWritesTheList) {
    auto device = Device();
    TLuvo2SetupForm form(nullptr, *device, false, 1);
    form.show();
    TLuvo2LightPage* page = form.LightSheet;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(form.PageControl->currentWidget(), form.LightPage);
    EXPECT_TRUE(page->TableGroup->isVisible());
    EXPECT_TRUE(page->ErrorPanel->isVisible());
    EXPECT_EQ(page->ErrorPanel->text(), "No data");
    EXPECT_FALSE(page->Grid->isVisible());
    EXPECT_FALSE(page->ModeCombo->isHidden());
    EXPECT_EQ(page->ModeCombo->currentData().toInt(), 2);

    std::string offered;
    page->RunGenerator = [&offered](TLuvo2CorrGenForm& gen) {
        offered = gen.InitValue100;
        gen.GenType = cgtExponential55;
        gen.NewValue = "400";
        return true;
    };
    page->GenButton->click();
    EXPECT_TRUE(form.model.ChangeCfgRec);
    TTOLKCfgRecord* rec = Luvo2CorrRecord(form.model.CfgRec);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetDataLen(), 44);
    EXPECT_FALSE(page->ErrorPanel->isVisible());
    EXPECT_TRUE(page->Grid->isVisible());
    ASSERT_EQ(page->Grid->rowCount(), 10) << "10 % .. 100 % with the new correction form";
    EXPECT_EQ(page->Grid->item(0, 1)->text(), "10 %");
    EXPECT_EQ(page->Grid->currentRow(), 9);
    EXPECT_EQ(page->Grid->currentColumn(), kCorrColDelta);
    EXPECT_EQ(page->Series[0]->count(), 10);
    EXPECT_FALSE(page->Series[3]->isVisible()) << "LCORR is 1.0";
    const TLuvo2CorrPoint top = Luvo2CorrPoint(cgtExponential55, 400, 10);
    EXPECT_EQ(Word(*rec, 42), top.B);

    // F2 on A of the first row (point 1), Enter moves to B, Enter edits it, Enter moves on.
    std::vector<QString> prompts;
    const auto answer = [&prompts](const QString& text) {
        WhenTheTypedPromptOpens([&prompts, text](TTypedPromptAnswer& box) {
            EXPECT_EQ(box.Title().toStdString(), kCorrEditCaption);
            prompts.push_back(box.Prompt());
            box.Type(text);
            EXPECT_TRUE(box.Ok());
        });
    };
    Ctx().decimalSeparator = ',';
    page->Grid->setCurrentCell(0, kCorrColA);
    answer("12,5");
    Key(page->Grid, Qt::Key_F2);
    EXPECT_EQ(Word(*rec, 4), FloatToWordFloat(12.5));
    Key(page->Grid, Qt::Key_Return);
    EXPECT_EQ(page->Grid->currentColumn(), kCorrColB);
    EXPECT_EQ(page->Grid->currentRow(), 0);
    EXPECT_EQ(page->HexPanel->text().toStdString(), CorrWordHex(Word(*rec, 6)));
    answer("50");
    Key(page->Grid, Qt::Key_Return);
    EXPECT_EQ(Word(*rec, 6), FloatToWordFloat(50));
    Key(page->Grid, Qt::Key_Return);
    EXPECT_EQ(page->Grid->currentRow(), 1);
    EXPECT_EQ(page->Grid->currentColumn(), kCorrColA);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].toStdString(), "Zadejte novou hodnotu osvětlení přístroje při svitu 10 %:");
    EXPECT_EQ(prompts[1].toStdString(), "Zadejte novou hodnotu osvětlení ref.plochy při svitu 10 %:");
    form.resize(form.sizeHint());
    CheckPicture(form, "luvo2_light_page.png");

    ASSERT_TRUE(form.Apply());
    TTOLKCfgRecord::Head written = TTOLKCfgRecord::SearchCfgRec(device.get(), 0, 2, 1);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetDataLen(), 44);
    EXPECT_EQ(Word(*written, 4), FloatToWordFloat(12.5));
    EXPECT_EQ(Word(*written, 6), FloatToWordFloat(50));
    EXPECT_EQ(Word(*written, 42), top.B);
    EXPECT_EQ(device->MemConfig.State, msChange);
}

// A correction point typed in its box: a text that is no number keeps the box on it, named, until
// Cancel; one beyond what the point's device float holds shows the nearer end, said once, and
// the second OK stores it; Cancel and the old text store nothing.
TEST_F(Luvo2LightPageTest, ACorrectionPointTypedIsTakenKeptOrRefused) {
    auto device = Device();
    TLuvo2SetupForm form(nullptr, *device, false, 1);
    form.show();
    TLuvo2LightPage* page = form.LightSheet;
    page->RunGenerator = [](TLuvo2CorrGenForm& gen) {
        gen.GenType = cgtExponential55;
        gen.NewValue = "400";
        return true;
    };
    page->GenButton->click();
    TTOLKCfgRecord* rec = Luvo2CorrRecord(form.model.CfgRec);
    ASSERT_NE(rec, nullptr);
    struct Case {
        const char* typed;  // nullptr: Cancel
        const char* said;   // the start of the one message; nullptr: none
        const char* shown;  // the box's text after the first OK when it stays; nullptr: it closes
        double stored;      // word A of point 1 afterwards; -1: as before
    };
    const std::string prompt = "Zadejte novou hodnotu osvětlení přístroje při svitu 10 %";
    const std::string notANumber = prompt + ": \"abc\" is not a number";
    const std::string beyond = prompt + ": \"20000\" is outside";
    const Case cases[] = {
        {"abc", notANumber.c_str(), "abc", -1},
        {nullptr, nullptr, nullptr, -1},
        {"20000", beyond.c_str(), "16380", 16380},
        {"25", nullptr, nullptr, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(cancel)");
        const uint16_t before = Word(*rec, 4);
        TestCtx().messages->shown.clear();
        AnswerTheTypedPrompt(c.typed, c.shown, c.stored >= 0);
        page->EditCell(kCorrColA, 1);
        ExpectSaidOnce(c.said);
        if (c.stored < 0) {
            EXPECT_EQ(Word(*rec, 4), before);
        } else {
            EXPECT_DOUBLE_EQ(WordFloatToFloat(Word(*rec, 4)), c.stored);
            EXPECT_EQ(page->Grid->item(0, kCorrColA)->text().toStdString(), FloatToAutoStrFine(c.stored));
        }
    }
}

TEST_F(Luvo2LightPageTest, FactorControlsWriteTheLightConfigurationOnOk) {
    auto device = Device();
    device->ObjectOfIndex(1)->MemConfig[2] = 0x00;  // no correction mode: the LCORR3 tool instead of the table
    TLuvo2SetupForm form(nullptr, *device, true, 1);
    form.show();
    TLuvo2LightPage* page = form.LightSheet;
    EXPECT_FALSE(page->TableGroup->isVisible());
    EXPECT_TRUE(page->ToolGroup->isVisible());
    EXPECT_TRUE(page->TxGroup->isVisible());
    EXPECT_TRUE(page->Factors[TLuvo2LightPage::f3].Track->isVisible());
    EXPECT_FALSE(page->Factors[TLuvo2LightPage::fNew].Track->isVisible()) << "no mode chosen";
    EXPECT_EQ(page->Factors[TLuvo2LightPage::f3].Edit->text(), "1.000 x");
    EXPECT_EQ(page->Factors[TLuvo2LightPage::f3].Track->value(), 384);
    form.resize(form.sizeHint());
    CheckPicture(form, "luvo2_light_page_tool.png");

    page->Factors[TLuvo2LightPage::f3].Track->setValue(1024);
    EXPECT_EQ(page->Factors[TLuvo2LightPage::f3].Edit->text(), "32.000 x");
    page->Factors[TLuvo2LightPage::f2].Track->setValue(0);
    page->ModeCombo->setCurrentIndex(page->ModeCombo->findData(3));
    emit page->ModeCombo->activated(page->ModeCombo->currentIndex());
    EXPECT_TRUE(page->TableGroup->isVisible()) << "a mode shows the table";
    EXPECT_TRUE(page->Factors[TLuvo2LightPage::fNew].Track->isVisible());
    page->TxBox->click();  // transmit off: repeat stays as it was
    page->TxBox->click();  // on again: repeat follows
    EXPECT_TRUE(page->RepeatBox->isChecked());
    EXPECT_TRUE(form.model.ChangeObjLight);

    // The reference "<<" with 400 lx: a sensor reading of 250 lx proposes 205/128.
    form.model.LightCorr.LightSingle[0] = 250;
    form.model.LightCorr.LightSingle[3] = 250;
    EXPECT_FALSE(page->ResultButton->isVisibleTo(page->ToolGroup)) << "no reference yet";
    // A reference that is no number keeps the box on it until Cancel, which keeps none.
    TestCtx().messages->shown.clear();
    WhenTheTypedPromptOpens([](TTypedPromptAnswer& box) {
        box.Type("much");
        EXPECT_FALSE(box.Ok()) << "the box stays";
        EXPECT_EQ(box.Text(), "much");
        box.Cancel();
    });
    page->RefButton->click();
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_FALSE(page->ResultButton->isVisibleTo(page->ToolGroup)) << "still no reference";
    WhenTheTypedPromptOpens([](TTypedPromptAnswer& box) {
        box.Type("400");
        EXPECT_TRUE(box.Ok());
    });
    page->RefButton->click();
    EXPECT_EQ(page->RefPanel->text().toStdString(), FloatToAutoStrFine(400) + " lx");
    EXPECT_TRUE(page->ResultButton->isVisibleTo(page->ToolGroup));
    page->ResultButton->click();

    ASSERT_TRUE(form.Apply());
    const std::vector<uint8_t>& cfg = device->ObjectOfIndex(1)->MemConfig;
    EXPECT_EQ(cfg[1], 0x94);
    EXPECT_EQ(cfg[2], 0x03);
    EXPECT_EQ(cfg[5], 0x00);
    EXPECT_EQ(cfg[6], 0x00);
    EXPECT_EQ(cfg[7], 0x3F);
    EXPECT_EQ(cfg[8], 0xCD);
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfigState, msChange);
}

// A correction mode no item names is said in words rather than offered as an item that looks like
// a choice; it is kept until an item is chosen.
TEST_F(Luvo2LightPageTest, AModeNoItemNamesIsSaidInWordsAndKeptUntilOneIsChosen) {
    auto device = Device();
    device->ObjectOfIndex(1)->MemConfig[2] = 0x07;
    TLuvo2SetupForm form(nullptr, *device, false, 1);
    form.show();
    QComboBox* modes = form.LightSheet->ModeCombo;
    EXPECT_EQ(modes->currentIndex(), -1);
    EXPECT_EQ(modes->findData(7), -1);
    EXPECT_EQ(modes->placeholderText(), "Value 7, not one of these");
    EXPECT_EQ(modes->toolTip(),
              "The device holds the value 7, which this list has no item for. It is kept until you choose an item.");
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfig[2] & 0x0F, 7);

    modes->setCurrentIndex(modes->findData(2));
    emit modes->activated(modes->currentIndex());
    EXPECT_EQ(modes->currentData().toInt(), 2);
    EXPECT_EQ(modes->toolTip(), "") << "a chosen item needs no word";
}

TEST_F(Luvo2LightPageTest, CalibrationToolReplacesTheChartWhileShown) {
    Ctx().appModeFlags.DbgFcnEn = 1;
    auto device = Device();
    TLuvo2SetupForm form(nullptr, *device, false, 1);
    form.show();
    TLuvo2LightPage* page = form.LightSheet;
    page->RunGenerator = [](TLuvo2CorrGenForm& gen) {
        gen.GenType = cgtDefault;
        return true;
    };
    page->GenButton->click();
    EXPECT_TRUE(page->CalibButton->isVisible());
    EXPECT_TRUE(page->Chart->isVisible());
    page->CalibButton->click();
    EXPECT_TRUE(page->CalibGroup->isVisible());
    EXPECT_FALSE(page->Chart->isVisible());
    EXPECT_FALSE(page->HexPanel->isVisible());
    EXPECT_EQ(page->CalibGroup->width(), 360);
    EXPECT_GT(page->CalibOut->count(), 0);
    form.StateTimerTick();
    form.resize(form.sizeHint());
    CheckPicture(form, "luvo2_light_page_calib.png");
    page->CalibButton->click();
    EXPECT_FALSE(page->CalibGroup->isVisible());
    EXPECT_TRUE(page->Chart->isVisible());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
