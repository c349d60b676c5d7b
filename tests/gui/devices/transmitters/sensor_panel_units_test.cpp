// The drawn panels of the climate and CO2 transmitters' channels show the unit of their value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <memory>

#include "core/devices/transmitters/element_co2_temp_rh.h"
#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "gui/setup/qt_sens_panel.h"
#include "gui/setup/qt_sens_panel_port.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// Draws the link panel of three channels of one element and checks that the label beside the value
// shows the unit belonging to the channel's object type. Each round sets the type, fills a new
// record, switches it to a threshold, builds the panel in a new host and releases it again.
TEST_F(TransmitterFamilyTest, ClimatePanelsShowTheirUnits) {
    Ctx().SetSensPanelPort(std::make_unique<QtSensPanelPort>());
    auto e = Device<TTOLKElementCO2TempRH>(0x8A0010, 4, ectCO2TempRh);
    const struct {
        int index;
        int32_t objType;
        const char* unit;
    } cases[] = {{0, 82, "ppm"}, {2, 80, "°C"}, {3, 81, "%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        TTOLKObject* channel = e->ObjectOfIndex(c.index);
        // The type is set before the record and the panel are made, since the expected unit goes
        // with it.
        channel->ObjType = c.objType;
        TTOLKTxRec* record = NewRecord();
        ASSERT_EQ(e->ZapisSnimacData(channel, record), 1);
        record->Data()[4] = 0x80;  // a threshold: the value edit and its unit are shown
        // The host lives for one round, and the panel is released before the host is destroyed at
        // the end of the body.
        TPanelHost host;
        host.resize(600, 150);
        ASSERT_EQ(e->GenerujSnimacPanel(&host, channel, record, 0), 1);
        auto* panel = dynamic_cast<TQtSensPanel*>(e->SensGrafika.Panel());
        ASSERT_NE(panel, nullptr);
        host.show();
        QApplication::processEvents();
        auto* unit = qobject_cast<QLabel*>(panel->Widget(TSensControl::AVValUnitLabel));
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->isVisible());
        // The degree sign is not ASCII, so the literal is decoded as UTF-8 explicitly.
        EXPECT_EQ(unit->text(), QString::fromUtf8(c.unit));
        EXPECT_GE(unit->width(), unit->sizeHint().width()) << "the unit is not cut off";
        if (c.objType == 82) CheckPicture(host, "co2_panel.png");
        EXPECT_EQ(e->UvolniSnimacPanel(), 1);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
