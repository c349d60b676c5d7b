// The contact input dialog and the input analyser dialog clicked through as a user would, on
// a setup engine of an eight-input contact transmitter.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <memory>
#include <vector>

#include "core/devices/transmitters/element_octin.h"
#include "core/devices/transmitters/octin_setup.h"
#include "core/model/object.h"
#include "gui/common/shape_widget.h"
#include "gui/devices/transmitters/inp_analyse_cfg_form.h"
#include "gui/devices/transmitters/obj_contact_cfg_form.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Drives the contact dialog and the analyser dialog directly on a setup engine, without the main
// setup dialog around them. SetUp fills eight objects, hands the device to the engine and then
// writes the analyser word into the engine's shadow memory. The dialogs work on their own copies,
// so the shadows must stay unchanged until OK and remain so after Cancel. Click sends each button
// press and lets the event loop settle before the next check.
class OctinInputFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        device = MakeProjectDevice<TTOLKElementOctin>(0x860100, 8);
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
            o->ObjType = 0x41;
            o->MemConfig = {0x41, 0xD4, 0x01, 0x0B, 0x00, 0x00};
        }
        engine.SetElement(device.get());
        engine.ShadowCfgMem.assign(16, 0);
        // Bytes 8 to 11 form the analyser word, lowest byte first: 82 03 03 19 reads as
        // 0x19030382. The assign above must come first, as it sizes the memory.
        engine.ShadowCfgMem[8] = 0x82;
        engine.ShadowCfgMem[9] = 0x03;
        engine.ShadowCfgMem[10] = 0x03;
        engine.ShadowCfgMem[11] = 0x19;
    }
    // The shadow lies one place further on than the object's memory: its bytes 2 to 4 are
    // MemConfig bytes 1 to 3, 0xD4 0x01 0x0B at the start.
    std::vector<uint8_t> Shadow(int i) const {
        const auto& b = engine.ShadowObjConfig[static_cast<size_t>(i)];
        return {b[2], b[3], b[4]};
    }
    static void Click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        // click() also works on a hidden button, so visibility is checked first. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        button->click();
        QApplication::processEvents();
    }

    // Declared before the engine, so the engine, which was given this pointer, is destroyed first.
    std::unique_ptr<TTOLKElementOctin> device;
    TTOLKElementSetupOctin engine;
};

TEST_F(OctinInputFormsTest, ChoosingAButtonPairOnIn3AndApplyingWritesBothInputs) {
    // Index 2 is IN3. Choosing the pair moves the editor on to index 3, the second input of the
    // pair.
    TObjContactCfgForm form(nullptr, engine, 2);
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(form.Button(cbM3)->isVisible()) << "M3 needs the advanced level";
    EXPECT_FALSE(form.CfgICSEventGroup->isVisible());
    EXPECT_TRUE(form.CfgTxTypeShape->isVisible()) << "M1 framed";
    EXPECT_EQ(form.CfgTxTypeShape->geometry(), form.Button(cbM1)->geometry().adjusted(-1, -1, 1, 1));

    Click(form.Button(cbM2));
    EXPECT_EQ(form.CfgTxTypeShape->geometry(), form.Button(cbM2)->geometry().adjusted(-1, -1, 1, 1));
    Click(form.Button(cbKind2A));
    EXPECT_EQ(form.Editor.EditObjIndex, 3);
    EXPECT_EQ(form.Button(cbKind2A)->text(), "IN3\n\nIN4");
    EXPECT_EQ(form.CfgICSTypeShape->geometry(), form.Button(cbKind2A)->geometry().adjusted(-1, -1, 1, 1));
    EXPECT_EQ(Shadow(3), (std::vector<uint8_t>{0xD4, 0x01, 0x0B})) << "nothing written before Apply";

    // Transmission off hides its buttons; on again focuses the send type.
    Click(form.Button(cbTxEn));
    EXPECT_FALSE(form.Button(cbTxAck)->isVisible());
    EXPECT_FALSE(form.Button(cbSType1)->isVisible());
    Click(form.Button(cbTxEn));
    EXPECT_TRUE(form.Button(cbTxAck)->isVisible());

    Click(form.OKButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Apply writes both halves: 0xC2 to IN3 and 0xD1 to IN4.
    EXPECT_EQ(Shadow(3), (std::vector<uint8_t>{0xD1, 0x00, 0x0B}));
    EXPECT_EQ(Shadow(2), (std::vector<uint8_t>{0xC2, 0x00, 0x0B}));
}

TEST_F(OctinInputFormsTest, CloseLeavesTheShadowsAndTheTrackSetsThePeriod) {
    engine.ShadowObjConfig[0][3] = 0x05;  // OFF only: the period can be chosen
    TObjContactCfgForm form(nullptr, engine, 0);
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.CfgTxRepeatTrack->isVisible());
    // 11 is the 0x0B in the last configuration byte. Moving the track changes the editor's copy
    // only, so 0x0B is still there after Cancel.
    EXPECT_EQ(form.CfgTxRepeatTrack->minimum(), 11);
    EXPECT_EQ(form.CfgTxRepeatTrack->value(), 11);
    form.CfgTxRepeatTrack->setValue(20);
    EXPECT_EQ(form.Editor.ContactCfg.TXPERIOD(), 20);
    EXPECT_EQ(form.CfgTxRepeatLabel->text(), "~53 s");
    Click(form.CancelButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Shadow(0), (std::vector<uint8_t>{0xD4, 0x05, 0x0B}));
}

TEST_F(OctinInputFormsTest, AnalyserPresetsFollowTheRulesAndApplyStoresOnlyAChange) {
    {
        TInpAnalyseCfgForm form(nullptr, engine);
        form.show();
        QApplication::processEvents();
        // The long time counts in steps of 20 ms: 3 shows 60 ms, and the track at 50 shows 1000
        // ms.
        EXPECT_EQ(form.Params[2].ValueBtn->text(), "60 ms");
        Click(form.Params[0].Presets[3]);  // normal filter 100 ms: the normal long time follows
        EXPECT_EQ(form.Params[0].ValueBtn->text(), "100 ms");
        EXPECT_EQ(form.Params[2].ValueBtn->text(), "100 ms");
        form.Params[2].Track->setValue(50);
        EXPECT_EQ(form.Params[2].ValueBtn->text(), "1000 ms");
        Click(form.CancelButton);
        EXPECT_FALSE(engine.ChangeCfgMem);
        EXPECT_EQ(engine.GetInpAnCfg(), 0x19030382u);
    }
    {
        // A new form each time, because the engine is shared: Cancel above must have left its word
        // and flag untouched for this case to mean anything.
        TInpAnalyseCfgForm form(nullptr, engine);
        form.show();
        QApplication::processEvents();
        Click(form.OKButton);
        EXPECT_FALSE(engine.ChangeCfgMem) << "Apply without a change";
    }
    {
        TInpAnalyseCfgForm form(nullptr, engine);
        form.show();
        QApplication::processEvents();
        Click(form.FactoryPresetBtn);
        EXPECT_EQ(form.Params[3].ValueBtn->text(), "500 ms");
        Click(form.OKButton);
        EXPECT_TRUE(engine.ChangeCfgMem);
        EXPECT_EQ(engine.GetInpAnCfg(), TInpAnalyseCfg::kRecommended);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
