#include "gui/main/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "core/app/app_setup.h"
#include "core/app/init_element.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace {

TEST(MainForm, OpensTheFrame) {
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.windowTitle().isEmpty());
    EXPECT_FALSE(AppSetupObject().isInitError());
}

TEST(MainForm, WithoutALanguageFileItBuildsNothing) {
    TempFolder emptyProgramFolder;
    Ctx().programFolder = emptyProgramFolder.Path().string();
    TMainForm form;
    EXPECT_FALSE(form.IsBuilt());
    EXPECT_TRUE(AppSetupObject().isInitError());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Invalid language file! Start application aborted!\rChyba v souboru s lokalizací textů! Aplikaci nelze "
              "spustit.");
}

TEST(MainForm, FirstShowLoadsSettingsAndClosingWritesThem) {
    TempFolder tmp;
    Ctx().settingsFileName = tmp / "VORNA.ini";
    TempFolder::WriteFile(Ctx().settingsFileName, "[DeviceTemplates]\r\nDTemp0=Template1E00;(a)\r\n");
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    EXPECT_TRUE(Ctx().deviceTemplates.Items.empty());
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(Ctx().deviceTemplates.Items, std::vector<std::string>{"Template1E00;(a)"});
    EXPECT_EQ(TTOLKInitElement::InitElementCount(), 132) << "the device-type registry is built";
    form.resize(700, 400);
    form.close();
    const IniFile saved(Ctx().settingsFileName);
    EXPECT_EQ(saved.ReadInteger("Window", "Width", 0), 700);
    EXPECT_EQ(saved.ReadInteger("Window", "Height", 0), 400);
    EXPECT_EQ(saved.ReadString("DeviceTemplates", "DTemp0", ""), "Template1E00;(a)");
}

TEST(MainForm, CommunicationSetupJoinsTheSettingsPasses) {
    TempFolder tmp;
    Ctx().settingsFileName = tmp / "VORNA.ini";
    TempFolder::WriteFile(Ctx().settingsFileName,
                          "[Setup]\r\nComDrvSetup=COM /dev/ttyUSB0 SLOW\r\nComDrvSetupHistory0=COM 3\r\nCFGI=9\r\n");
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    ASSERT_NE(form.ComKernel(), nullptr);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.ComKernel()->GetSetupString(), "COM /dev/ttyUSB0 SLOW");
    form.ComKernel()->SetSetupString("TCP 10.0.0.17:9600,hall");
    form.close();
    const IniFile saved(Ctx().settingsFileName);
    EXPECT_EQ(saved.ReadString("Setup", "ComDrvSetup", ""), "TCP 10.0.0.17:9600,hall");
    EXPECT_EQ(saved.ReadString("Setup", "ComDrvSetupHistory0", ""), "COM 3");
    EXPECT_EQ(saved.ReadInteger("Setup", "CFGI", 0), 9);
}

}  // namespace
