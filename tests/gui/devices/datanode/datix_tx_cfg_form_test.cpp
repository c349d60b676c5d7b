// The transmit editor of a data object offscreen, on the data node's setup dialog: switching a
// variable source on and choosing its message type reaches the element on OK; the buttons the
// editor offers by firmware; a group of the transmit setup page driven by the setting.
#include "gui/devices/datanode/datix_tx_cfg_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <string>
#include <vector>

#include "core/devices/datanode/datix_tx_cfg.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/common/control_tags.h"
#include "gui/common/glyph_pictures.h"
#include "gui/common/shape_widget.h"
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/datix_tx_cfg_group.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Compares pixels, since a QIcon says nothing of the glyph it was made from. Both images become
// ARGB32 so that a difference in format alone cannot tell them apart, and the icon is asked for
// the glyph's own size to avoid scaling. The isNull check keeps a name without a picture from
// passing, because two null images compare equal.
bool ShowsGlyph(const QPushButton* button, const char* name) {
    const QImage glyph = GlyphPicture(name).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = button->icon().pixmap(glyph.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    return !glyph.isNull() && shown == glyph;
}

// Loads the English texts and empties the message list, which lives in the shared test context and
// would otherwise carry over from an earlier test. T fetches a text by its key, so the
// expectations follow the language data and not a copy of its wording.
class DatixTxCfgFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
    }
    static std::string T(const std::string& key) { return LngText(nullptr, key); }
};

}  // namespace

// Follows one setting all the way: the editor changes cfg, SaveToConfig puts it into form.State,
// and OK of the setup dialog writes it into the node's object.
TEST_F(DatixTxCfgFormTest, VariableSwitchedOnWithSelectionOneReachesTheElement) {
    auto node = DatixSetupNode({Cfg(24, 15), Cfg(25, 8), Cfg(25, 8), Cfg(25, 8), Cfg(1, 2)});
    node->FWVer = 0x0112;
    // Variable 1 gets type 31 (FLOAT) and variable 2 type 30 (INT32). The test later picks
    // variable 2, so the message type it expects is that of an INT32.
    DatixSetVariables(*node, {31, 30});
    TDatixSetupForm form(nullptr, *node, false, 1);
    // The index -1 ties cfg to no object yet; the 1 passed to ShowDatixTxEditor does that, and
    // SaveToConfig then writes block 1.
    TDATIXTXCFG cfg(form.State, -1);

    // The steps are handed over before the editor is shown, because ShowDatixTxEditor returns only
    // when the dialog closes. They must therefore end with a click on OK or Cancel.
    WhenTheDialogOpens<TDatixTxCfgForm>([&](TDatixTxCfgForm& editor) {
        EXPECT_EQ(editor.windowTitle().toStdString(), LngChannelName(1) + " - " + T("DATIX/ObjData/Config/TxSource"));
        EXPECT_FALSE(editor.TypeGroup->isVisible()) << "transmission is off";
        EXPECT_FALSE(editor.ParamGroup->isVisible());
        EXPECT_FALSE(editor.VarList->isVisible());
        EXPECT_FALSE(editor.MsgList->isVisible());
        // The list offers five numbers although just two variables are defined, so a variable can
        // be chosen before it exists.
        EXPECT_EQ(editor.VarList->count(), 5) << "variables 0 to MaxVar";
        EXPECT_EQ(editor.MsgList->count(), 3);
        EXPECT_EQ(editor.MsgList->itemData(1).toInt(), 129);
        EXPECT_EQ(editor.OKButton->text().toStdString(), T("Buttons/Apply"));
        EXPECT_FALSE(editor.OKAllButton->isVisible());

        // One click both switches transmission on and makes a variable its source, which is why
        // the type group appears together with the list.
        editor.VarButton->click();
        EXPECT_TRUE(editor.VarList->isVisible());
        EXPECT_EQ(editor.VarList->currentIndex(), 1) << "variable 1 is the first choice";
        EXPECT_TRUE(editor.TypeGroup->isVisible());
        EXPECT_TRUE(editor.SelButtons[1]->isVisible()) << "a number variable offers selection 1";
        EXPECT_FALSE(editor.SelButtons[2]->isVisible());

        // The variable is chosen before the selection, as the message type comes from both: INT32
        // with selection 1 gives 6.
        editor.VarList->setCurrentIndex(2);
        editor.SelButtons[1]->click();
        EXPECT_EQ(cfg.MsgType(), 6);
        EXPECT_EQ(editor.SelButtons[1]->text().toStdString(), T("DATIX/ObjData/Config/TxMsgTypeAV1"));
        EXPECT_EQ(editor.SelButtons[0]->text().toStdString(), T("DATIX/ObjData/Config/TxMsgTypeAV0"));
        EXPECT_TRUE(editor.TypeLabel->text().contains(QString::fromStdString(T("DATIX/ObjData/Config/TxMsgTypeAV1"))));
        const QRect frame = editor.SelShape->geometry();
        EXPECT_TRUE(editor.SelShape->isVisible());
        EXPECT_TRUE(frame.contains(editor.SelButtons[1]->geometry())) << "the active selection is framed";

        editor.SpacingTrack->setValue(7);
        editor.RepeatButton->click();
        EXPECT_TRUE(editor.Repeat10xButton->isVisible());
        EXPECT_TRUE(editor.Repeat10xButton->text().contains("(10 min)"));
        // The editor works on the very cfg held here, so its texts can be compared while the
        // dialog is still open.
        EXPECT_EQ(editor.ParamLabel->text().toStdString(), cfg.txParam);
        CheckPicture(editor, "datix_tx_cfg.png");
        editor.OKButton->click();
    });
    ASSERT_EQ(ShowDatixTxEditor(&form, cfg, 1, node.get()), mrOk);
    // The editor leaves form.State alone; this call writes the block and raises ChangeObjDATA.
    cfg.SaveToConfig();
    const TDatixObjCfg& block = form.State.NastaveniDATA[1];
    // 0x94 is 0x90 for transmission plus 0x04 for repeat.
    EXPECT_EQ(block.Byte(1), 0x94) << "both transmit bits and repeat";
    // Byte 6 holds the number of the chosen variable.
    EXPECT_EQ(block.Byte(6), 2);
    EXPECT_EQ(block.Byte(7), 0x47);
    EXPECT_TRUE(form.State.ChangeObjDATA);

    // Until this click the node still has its old configuration. DejTyp afterwards works the type
    // out from the node's own data and must arrive at the 6 the editor showed.
    form.OKButton->click();
    TTOLKObject* object = node->ObjectOfIndex(1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->MemConfig[1], 0x94);
    EXPECT_EQ(node->DejTyp(object, false), 6) << "an INT32 variable with selection 1 sends AV1";
}

TEST_F(DatixTxCfgFormTest, OlderFirmwareOffersTheTemplateWithSelectionZeroOnly) {
    auto node = DatixSetupNode({Cfg(24, 15), Cfg(25, 8), Cfg(1, 2)});
    node->FWVer = 0x0110;
    TDatixSetupForm form(nullptr, *node, false, 0);
    TDATIXTXCFG cfg(form.State, -1);
    WhenTheDialogOpens<TDatixTxCfgForm>([&](TDatixTxCfgForm& editor) {
        editor.MsgButton->click();
        // The low byte 0x81 is 129, the data of row 1 in the message list, and the high byte 0x90
        // is the same pair of transmit bits as in the test above.
        EXPECT_EQ(cfg.txSetup, 0x90000081u);
        EXPECT_TRUE(editor.MsgList->isVisible());
        EXPECT_FALSE(editor.VarList->isVisible());
        EXPECT_EQ(editor.MsgList->currentIndex(), 1);
        EXPECT_TRUE(editor.SelButtons[0]->isVisible());
        for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(editor.SelButtons[i]->isVisible()) << i;
        EXPECT_FALSE(editor.CutButton->isVisible());

        editor.DevelopMode = true;
        // Setting DevelopMode changes a field and redraws nothing, so the view is updated by hand
        // before looking.
        editor.UpdateView();
        EXPECT_FALSE(editor.SelButtons[2]->isVisible()) << "developer mode needs firmware 0x0112 too";
        // The source button is a toggle: a second click on the active source switches transmission
        // off and hides what depends on it.
        editor.MsgButton->click();
        EXPECT_FALSE(cfg.TxEnabled());
        EXPECT_FALSE(editor.TypeGroup->isVisible());
        editor.CancelButton->click();
    });
    EXPECT_EQ(ShowDatixTxEditor(&form, cfg, 1, node.get()), mrCancel);
    EXPECT_FALSE(form.State.ChangeObjDATA) << "the caller saves only on OK";
}

TEST_F(DatixTxCfgFormTest, GroupOfTheSetupPageFollowsTheSetting) {
    // No dialog and no node here: grUpdateConfig finds the controls by their tags, so a bare group
    // with the right tags is enough. The tags must match those it looks for, or a control is left
    // untouched.
    TDatixSetupState state;
    state.NastaveniDATA[1].Length = 8;
    // Byte 6 names variable 3 while the transmit bits stay zero, so the source is known but
    // transmission is off.
    state.NastaveniDATA[1].SetByte(6, 3);
    QGroupBox group;
    SetControlTag(&group, 1);
    auto* caption = new QLabel(&group);
    SetControlTag(caption, 30);
    auto* source = new QPushButton(&group);
    SetControlTag(source, 32);
    // The text "x" is there to be erased, as the button must show its glyph alone.
    auto* onOff = new QPushButton("x", &group);
    SetControlTag(onOff, 21);
    auto* summary = new QLabel(&group);
    SetControlTag(summary, 22);
    auto* name = new QPushButton(&group);
    SetControlTag(name, 12);
    // A child widget counts as invisible while its parent is hidden, so without this the isVisible
    // checks below could not succeed.
    group.show();

    TDATIXTXCFG cfg(state, 1);
    grUpdateConfig(cfg, &group);
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(source->isVisible());
    EXPECT_FALSE(name->isVisible());
    EXPECT_TRUE(ShowsGlyph(onOff, "BTN_OFF"));
    EXPECT_EQ(onOff->text(), "");
    EXPECT_EQ(summary->text().toStdString(), T("Base/Config/TxDisabled") + "\n\n");

    // Does what the editor's variable button does, without the editor.
    cfg.edClick(TDATIXTXCFG::tagVarButton);
    Ctx().appModeFlags.DbgFcnEn = 1;
    grUpdateConfig(cfg, &group);
    EXPECT_TRUE(ShowsGlyph(onOff, "BTN_ON_BLUE"));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text().toStdString(), T("DATIX/ObjData/Config/TxVarNo"));
    EXPECT_EQ(source->text().toStdString(), cfg.varName);
    EXPECT_TRUE(name->isVisible()) << "developer mode";
    EXPECT_EQ(name->toolTip().toStdString(), cfg.varName);
    EXPECT_TRUE(summary->text().startsWith(QString::fromStdString(T("Base/Config/TxDisabled"))))
        << "variable 3 is not defined: nothing is sent";
    // The flag belongs to the shared context and outlives the test, so it is put back, which also
    // shows the name button disappearing again.
    Ctx().appModeFlags.DbgFcnEn = 0;
    grUpdateConfig(cfg, &group);
    EXPECT_FALSE(name->isVisible());
}

}  // namespace VORNA_UNITY_ID
