#include "gui/main/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QTimer>

#include "core/app/app_setup.h"
#include "core/app/init_element.h"
#include "core/devices/device_template_list.h"
#include "core/model/program_context.h"
#include "core/model/element.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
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

TEST(MainForm, SessionKernelSendsThroughTheMessageLayerAndRunsOnItsClock) {
    TTOLKElement element;
    element.Platny = true;
    element.ArrayIdent = 2;
    element.ID = 0x2A0011;
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    TTOLKKernel* session = form.TolkKernel();
    TRF868SnifferKernel* layer = form.SnifferKernel();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(layer, nullptr);

    session->Login(&element, true);
    EXPECT_EQ(layer->pRMCmdMsg, &session->LastCmdMsg) << "the login frame went to the message layer";
    EXPECT_EQ(session->LastCMDAtt, 1);
    // The transceiver is closed: the session clock sends the frame again.
    for (int i = 0; i < 100 && session->LastCMDAtt < 2; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    EXPECT_EQ(session->LastCMDAtt, 2);

    // A reply handed over by the message layer reaches the session.
    TTOLKMessage reply;
    ResetTolkMessage(reply);
    reply.DecodeState = kMsgReplied;
    reply.MsgType = 0x91;
    reply.DevID = element.ID;
    reply.MsgData[0] = 9;
    reply.MsgData[1] = 0x91;
    reply.MsgData[8] = 0x10;
    ASSERT_TRUE(layer->OnRMMessage);
    layer->OnRMMessage(*layer, &reply);
    EXPECT_EQ(element.CMDIState, stCMDIConnect);
}

}  // namespace
