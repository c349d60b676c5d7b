// The drawn transmitter panel of a push-button channel, built by the element in a link
// dialog's host, changed by the user and read back into the link record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include <memory>

#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "gui/setup/qt_sens_panel.h"
#include "gui/setup/qt_sens_panel_port.h"
#include "tests/core/devices/transmitters/button4_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

TEST_F(Button4Test, UserChangesTheConditionOfAnUpDownStopChannel) {
    Ctx().SetSensPanelPort(std::make_unique<QtSensPanelPort>());
    auto e = Button(0x620000);
    TTOLKObject* channel = e->ObjectOfIndex(0);
    auto receiver = Button(0x400100);
    TTOLKTxRec* record = receiver->NewTxRec(16, 0);
    ASSERT_EQ(e->ZapisSnimacData(channel, record), 1);
    ASSERT_EQ(record->Data()[4] & 0x0F, 0) << "a new record chooses no button";

    TPanelHost host;
    host.resize(600, 150);
    ASSERT_EQ(e->GenerujSnimacPanel(&host, channel, record, 0), 1);
    auto* panel = dynamic_cast<TQtSensPanel*>(e->SensGrafika.Panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->SensType, 0x03001A00u);
    host.show();
    QApplication::processEvents();

    auto* box = qobject_cast<QCheckBox*>(panel->Widget(TSensControl::BSOn1Box));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "Up");
    box->click();
    CheckPicture(host, "button4_panel.png");

    // The dialog confirms with another record at hand; the panel's own one takes the condition.
    auto other = Button(0x400200);
    EXPECT_EQ(e->ZapisSnimacData(channel, other->NewTxRec(16, 0)), 1);
    EXPECT_EQ(record->Data()[4], 0x08);
    EXPECT_EQ(record->Data()[5], 0xFF);
    EXPECT_EQ(record->Data()[6], 0xFF);
    EXPECT_EQ(record->Data()[3] & 0x10, 0x10) << "the acknowledged channel keeps its flag";

    EXPECT_EQ(e->UvolniSnimacPanel(), 1);
    EXPECT_TRUE(host.findChildren<QCheckBox*>().isEmpty());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
