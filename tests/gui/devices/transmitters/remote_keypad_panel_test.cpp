// The drawn transmitter panels of a remote group and of a keypad, built by the elements in a
// link dialog's host and changed by the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRadioButton>

#include <memory>

#include "core/devices/transmitters/element_remo4x8.h"
#include "core/devices/transmitters/element_tkbd.h"
#include "core/model/program_context.h"
#include "gui/setup/qt_sens_panel.h"
#include "gui/setup/qt_sens_panel_port.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// Lets transmitter elements build their link panel in a host widget and checks what the user sees
// and what goes into the link record. A test fills a record with ZapisSnimacData, draws the panel
// from it with GenerujSnimacPanel, changes a control and calls ZapisSnimacData again before
// reading the bytes. UvolniSnimacPanel ends the round while the host still exists. The Qt panel
// port has to be set before a panel is built.
class RemoteKeypadPanelTest : public TransmitterFamilyTest {
protected:
    TPanelHost host;

    void SetUp() override {
        TransmitterFamilyTest::SetUp();
        Ctx().SetSensPanelPort(std::make_unique<QtSensPanelPort>());
        host.resize(600, 150);
    }
    // The cast gives null when the element has no panel or one of another kind, so callers assert
    // the result before they use it.
    static TQtSensPanel* Drawn(TTOLKTransmitterElement& e) {
        return dynamic_cast<TQtSensPanel*>(e.SensGrafika.Panel());
    }
};

TEST_F(RemoteKeypadPanelTest, GroupCOffersItsFourCodes) {
    auto e = Device<TTOLKElementRemo4x8>(0x740010, 4, ectRemo4x8);
    TTOLKObject* groupC = e->ObjectOfIndex(2);
    TTOLKTxRec* record = NewRecord();
    ASSERT_EQ(e->ZapisSnimacData(groupC, record), 1);
    ASSERT_EQ(e->GenerujSnimacPanel(&host, groupC, record, 0), 1);
    TQtSensPanel* panel = Drawn(*e);
    ASSERT_NE(panel, nullptr);
    // A child widget counts as visible once its host is shown, so the isVisible checks below need
    // this.
    host.show();
    QApplication::processEvents();

    const TSensControl radios[] = {TSensControl::BSCodeRadio0, TSensControl::BSCodeRadio1, TSensControl::BSCodeRadio2,
                                   TSensControl::BSCodeRadio3};
    const char* captions[] = {"C1", "C2", "C3", "C4"};
    for (int i = 0; i < 4; ++i) {
        auto* radio = qobject_cast<QRadioButton*>(panel->Widget(radios[i]));
        ASSERT_NE(radio, nullptr);
        EXPECT_TRUE(radio->isVisible());
        EXPECT_EQ(radio->text(), captions[i]);
        EXPECT_EQ(radio->isChecked(), i == 0) << "a new link listens to the group's first code";
    }
    qobject_cast<QRadioButton*>(panel->Widget(TSensControl::BSCodeRadio2))->click();
    CheckPicture(host, "remo4x8_panel.png");
    // The second write is made while the panel still holds the user's choice. The radio captioned
    // C3 must come out as byte 5 zero and byte 6 0xC3.
    EXPECT_EQ(e->ZapisSnimacData(groupC, record), 1);
    EXPECT_EQ(record->Data()[5], 0x00);
    EXPECT_EQ(record->Data()[6], 0xC3);
    EXPECT_EQ(e->UvolniSnimacPanel(), 1);
}

TEST_F(RemoteKeypadPanelTest, KeypadInCodeModeOffersEveryCode) {
    auto e = Device<TTOLKElementTKBD>(0x750040, 1, ectTKBD);
    TTOLKObject* channel = e->ObjectOfIndex(0);
    channel->MemConfig = {0x6A, 0xD0, 0x00, 0x0C};
    TTOLKTxRec* record = NewRecord();
    e->ZapisSnimacData(channel, record);
    record->Data()[4] = 0x08;
    // The code is stored as a binary number with its high byte first: 0x04D2 is 1234, the text the
    // combo box must show.
    record->Data()[5] = 0x04;
    record->Data()[6] = 0xD2;

    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(e->GenerujSnimacPanel(&host, channel, record, 0), 1);
    host.show();
    QApplication::processEvents();
    RecordProperty("panel_ms", static_cast<int>(clock.elapsed()));
    TQtSensPanel* panel = Drawn(*e);
    ASSERT_NE(panel, nullptr);
    auto* combo = qobject_cast<QComboBox*>(panel->Widget(TSensControl::BSCodeCombo));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->count(), 10000);
    EXPECT_EQ(combo->currentText(), "1234") << "the record's code is chosen";
    CheckPicture(host, "tkbd_panel.png");

    // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it
    // itself to act as the user.
    combo->setCurrentIndex(42);
    emit combo->activated(42);
    EXPECT_EQ(e->ZapisSnimacData(channel, record), 1);
    // The shift binds tighter than the bitwise or, so this joins the two bytes: 0x00 and 0x2A give
    // 42, the index chosen above.
    EXPECT_EQ(record->Data()[5] << 8 | record->Data()[6], 42);
    EXPECT_EQ(e->UvolniSnimacPanel(), 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
