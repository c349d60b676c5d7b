// The data node's preset wizard offscreen: listing the preset folder (a damaged file named once,
// the others listed), the parts of a preset, saving a new one, and applying parts through the
// setup dialog's wizard button.
#include "gui/devices/datanode/datix_wizard_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <string>
#include <vector>

#include "core/devices/datanode/datix_preset_folder.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/datix_var_page.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/fake_ports.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A preset with four parts: settings of two data channels, a variable and a transmit template.
// CONFIG has 16 bytes, one more than the channel's block of 15, and starts with 99, which differs
// from the node's object type 24; the last test relies on both. Cfg 1C is 28, a UINT32.
constexpr char kPreset[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Z9DATIX>
  <WizardData Name="Meter">
    <CONFIG Data="99A1B2C3D4E5F60708090A0B0C0D0E0F" />
    <CONFIGTX2 Data="19F1" />
    <VAR1 Cfg="1C" Data="">Level</VAR1>
    <TXMSG1 Cfg="" Data="4142">ask</TXMSG1>
  </WizardData>
</Z9DATIX>
)";

// Gives each test an empty preset folder of its own. The work folder must be set before
// DatixPresetFolder is called, as the path is derived from it, and TearDown clears it because the
// context outlives the temporary folder.
class DatixWizardFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().workFolder = tmp.Path().string();
        folder = DatixPresetFolder();
        TestCtx().messages->shown.clear();
    }
    void TearDown() override { Ctx().workFolder.clear(); }

    // Takes the messages and empties the list, so each call returns what was shown since the
    // previous one.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        TestCtx().messages->shown.clear();
        return texts;
    }

    static std::vector<std::string> Texts(const QListWidget& list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list.count(); ++i) texts.push_back(list.item(i)->text().toStdString());
        return texts;
    }

    // Ticks the given rows of the parts list, counted from 0, and leaves the others as they are.
    static void Check(QListWidget& parts, const std::vector<int>& rows) {
        for (int row : rows) parts.item(row)->setCheckState(Qt::Checked);
    }

    TempFolder tmp;
    std::string folder;
};

// Four files for three outcomes: a and c are listed, b breaks off in the middle and is named in a
// message, and d is readable but holds no preset, so it is passed over without a word.
TEST_F(DatixWizardFormTest, ListsTheGoodPresetsAndNamesADamagedFileOnce) {
    TempFolder::WriteFile(folder + "/a.xml", kPreset);
    TempFolder::WriteFile(folder + "/b.xml", "<Z9DATIX><WizardData Name=\"half\"><CONFIG Data=\"11\"");
    TempFolder::WriteFile(folder + "/c.xml", std::string(kPreset).replace(std::string(kPreset).find("Meter"), 5, "Pump"));
    TempFolder::WriteFile(folder + "/d.xml", "<Z9DATIX/>");
    auto node = DatixSetupNode();
    TDatixSetupState state;
    state.Load(*node);
    TDatixWizardForm form(nullptr, DatixWizardDataOf(state, *node));
    form.show();
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("The preset file \"b.xml\" cannot be read and is not listed: ", 0), 0u) << shown[0];
    EXPECT_EQ(Texts(*form.WizardsList), (std::vector<std::string>{"Meter (a.xml)", "Pump (c.xml)"}));
    EXPECT_FALSE(form.WizardDataGroup->isVisible()) << "no preset chosen yet";
    EXPECT_FALSE(form.OKButton->isVisible());

    // The details and the OK button appear only once a preset is chosen.
    form.WizardsList->setCurrentRow(1);
    EXPECT_TRUE(form.WizardDataGroup->isVisible());
    EXPECT_TRUE(form.OKButton->isVisible());
    EXPECT_EQ(Texts(*form.WizardDataList),
              (std::vector<std::string>{"[Settings] ", "[Settings - Data transmit channel 2] ",
                                        "[Variables] Level (UINT32 (unsigned 32-bit))", "[Transmit templates] ask (41 42)"}));
    form.SelectAllBtn->click();
    for (int i = 0; i < form.WizardDataList->count(); ++i)
        EXPECT_EQ(form.WizardDataList->item(i)->checkState(), Qt::Checked);
    form.UnselectAllBtn->click();
    for (int i = 0; i < form.WizardDataList->count(); ++i)
        EXPECT_EQ(form.WizardDataList->item(i)->checkState(), Qt::Unchecked);
    CheckPicture(form, "datix_wizard.png");

    // A double click reads the folder again: a file that came meanwhile is listed.
    TempFolder::WriteFile(folder + "/0.xml", kPreset);
    // Reading the folder again drops the selection, so the details hide once more. The damaged
    // file is reported anew because this is a new reading.
    emit form.WizardsList->itemDoubleClicked(form.WizardsList->item(0));
    EXPECT_EQ(form.WizardsList->count(), 3);
    EXPECT_FALSE(form.WizardDataGroup->isVisible());
    EXPECT_EQ(Shown().size(), 1u) << "the damaged file again, once";
}

TEST_F(DatixWizardFormTest, CreateSavesTheNodeUnderTheGivenName) {
    FakeFileDialogs& dialogs = InstallFakeFileDialogs();
    auto node = DatixSetupNode();
    TDatixSetupState state;
    state.Load(*node);
    TDatixWizardForm form(nullptr, DatixWizardDataOf(state, *node));
    std::vector<QString> asked;
    std::optional<QString> answer;
    // Replaces the question for the preset's name, which would otherwise wait for a user. It
    // captures answer by reference: empty means cancelled, and the assignment further down changes
    // what the next click receives.
    form.AskText = [&](const QString& title, const QString& prompt) {
        asked.push_back(title + "|" + prompt);
        return answer;
    };

    // Cancelling the file dialog or the name writes nothing.
    dialogs.answers = {std::nullopt, folder + "/new.xml", folder + "/new.xml"};
    // The first of the three queued answers is empty, so the file dialog is cancelled and the name
    // is not asked for.
    form.CreateNewWizardBtn->click();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileDialogRequest& request = dialogs.requests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.filter, "*.xml|*.xml");
    EXPECT_EQ(request.defaultExt, "xml");
    EXPECT_EQ(request.initialFolder, folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "made for the dialog to start in";
    // Now a file is chosen but the name is cancelled. The question was asked once in total, and no
    // file may be left behind.
    form.CreateNewWizardBtn->click();
    EXPECT_EQ(asked, std::vector<QString>{"New preset|Name of the preset:"});
    EXPECT_FALSE(std::filesystem::exists(folder + "/new.xml"));

    // The name has a letter outside ASCII, so it must survive the way into the file and back as
    // UTF-8.
    answer = QString::fromUtf8("Čerpadlo");
    form.CreateNewWizardBtn->click();
    EXPECT_EQ(Texts(*form.WizardsList), std::vector<std::string>{"Čerpadlo (new.xml)"});
    const TDatixPresetRead read = DatixReadPresetFile(folder + "/new.xml");
    EXPECT_EQ(read.Preset.Name, "Čerpadlo");
    EXPECT_NE(read.Preset.Find(3001), nullptr) << "the node's variable";
    EXPECT_TRUE(Shown().empty());

    // A file that cannot be written is named in the fixed message; the list stays.
    TempFolder::WriteFile(folder + "/dir.xml/x", "");
    // The write above made dir.xml a folder, so it cannot be opened for writing as a file.
    dialogs.answers = {folder + "/dir.xml"};
    form.CreateNewWizardBtn->click();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Wizard file error! Please, check file \"" + folder + "/dir.xml\""});
    EXPECT_EQ(form.WizardsList->count(), 1);
}

TEST_F(DatixWizardFormTest, SetupDialogTakesTheCheckedPartsOnOk) {
    TempFolder::WriteFile(folder + "/a.xml", kPreset);
    auto node = DatixSetupNode();
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    ASSERT_TRUE(form.WizardBtn->isVisible());
    // A second state loaded from the same node keeps the original bytes, to compare with after
    // each run of the wizard.
    const TDatixSetupState before = [&] {
        TDatixSetupState s;
        s.Load(*node);
        return s;
    }();

    // Cancel changes nothing, even with parts checked.
    WhenTheDialogOpens<TDatixWizardForm>([&](TDatixWizardForm& wizard) {
        wizard.WizardsList->setCurrentRow(0);
        wizard.SelectAllBtn->click();
        wizard.ClearBox->setChecked(true);
        wizard.CancelButton->click();
    });
    // The click returns only after the wizard has closed, so the steps registered above have
    // already run and the state can be checked straight away.
    form.WizardBtn->click();
    EXPECT_FALSE(form.State.ChangeObjDATA);
    EXPECT_FALSE(form.State.ChangeCfgMem);
    EXPECT_EQ(form.State.NastaveniDATA[0].Bytes, before.NastaveniDATA[0].Bytes);
    // The node has variable 1 and no variable 2; the index 2 is where an applied preset would put
    // its own.
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(form.State.CfgRec, kDatixRecVariable, 2), nullptr);
    ASSERT_NE(TTOLKCfgRecord::GetRecOfIndex(form.State.CfgRec, kDatixRecVariable, 1), nullptr);

    // The data channel's settings and the variable: the variable follows the node's own.
    WhenTheDialogOpens<TDatixWizardForm>([&](TDatixWizardForm& wizard) {
        wizard.WizardsList->setCurrentRow(0);
        // Rows 0 and 2 are the first channel's settings and the variable. The second channel and
        // the template stay unticked, to show that they are left out.
        Check(*wizard.WizardDataList, {0, 2});
        wizard.OKButton->click();
    });
    form.WizardBtn->click();
    // So far the parts are only in the dialog's state, marked by the two flags; the node is
    // written when the dialog itself is accepted.
    EXPECT_TRUE(form.State.ChangeObjDATA);
    EXPECT_TRUE(form.State.ChangeCfgMem);
    const TDatixObjCfg& channel = form.State.NastaveniDATA[0];
    // The preset's first byte, 0x99, is not taken over, since it would turn the object into
    // another type.
    EXPECT_EQ(channel.Bytes[0], 24) << "the object type stays";
    EXPECT_EQ(channel.Bytes[1], 0xA1);
    EXPECT_EQ(channel.Bytes[14], 0x0E) << "up to the block's 15 bytes";
    // The preset's sixteenth byte lies beyond the block's length and is dropped, so the old value
    // remains.
    EXPECT_EQ(channel.Bytes[15], before.NastaveniDATA[0].Bytes[15]);
    EXPECT_EQ(form.State.NastaveniDATA[1].Bytes, before.NastaveniDATA[1].Bytes) << "not checked";
    // The preset calls its variable VAR1, yet it is added as number 2, because the node's own
    // variable 1 must not be overwritten.
    const TTOLKCfgRecord* added = TTOLKCfgRecord::GetRecOfIndex(form.State.CfgRec, kDatixRecVariable, 2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(DatixVarTypeOf(*added), 28);
    EXPECT_EQ(DatixVarName(*added), "Level");
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(form.State.CfgRec, kDatixRecTxMsg, 2), nullptr) << "not checked";
    EXPECT_EQ(form.VarPage->VarGrid->rowCount(), 2) << "the variables page shows it";

    // OK writes it into the node.
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(node->MemConfig.State, msChange);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
