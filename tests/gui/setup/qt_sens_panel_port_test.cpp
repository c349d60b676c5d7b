// The port builds the drawn transmitter panel with what a device family hands it: group codes
// to choose from, the picture and the unit, and the user's choice reaches the record.
#include "gui/setup/qt_sens_panel_port.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>

#include <memory>
#include <string>

#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "gui/setup/qt_sens_panel.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

using C = TSensControl;

// Members are initialised in the order written: the channel and the record are both taken from the
// device, so it has to come first.
class QtSensPanelPortTest : public SensTexts {
protected:
    std::unique_ptr<SensTestDevice> device = MakeSensDevice(2);
    TTOLKObject* channel = device->ObjectOfIndex(1);
    TTOLKTxRec* record = device->NewTxRec(16, 0);
    TPanelHost host;
    QtSensPanelPort port;
    std::unique_ptr<ISensPanel> built;  // freed before the host

    // A panel built by the port on a record of the setup's group holding the group code.
    TQtSensPanel* Build(const TSensPanelSetup& setup, uint16_t code) {
        // The channel is set up to match the setup: the low byte of the sensor type goes into its
        // configuration, 0x01 for 0x03C40C01.
        channel->MemConfig = {static_cast<uint8_t>(setup.SensType & 0xFF), 0x90};
        TUniSensGrafika::TxRecNew(channel, record);
        // The condition is written after TxRecNew and before Create, so the panel opens on it. The
        // group code takes two bytes, high one first: 0x0111 becomes 0x01, 0x11.
        record->Data()[4] = 0x0F;
        record->Data()[5] = static_cast<uint8_t>(code >> 8);
        record->Data()[6] = static_cast<uint8_t>(code);
        host.resize(600, 150);
        built = port.Create(&host, channel, record, setup);
        host.show();
        QApplication::processEvents();
        // The fixture keeps the ownership; the returned pointer is valid until the next Build or
        // the end of the test, and null if the port made no panel of this class.
        return dynamic_cast<TQtSensPanel*>(built.get());
    }
};

TEST_F(QtSensPanelPortTest, CodeRadiosCarryTheFamilysTagsAndCaptions) {
    TSensPanelSetup setup{0x03C40C01, "Base/Sens/", std::string(), 40, {}, {}, {}};
    // Tags run from 0xC1 to 0xC4, so the record's code 0x00C3 matches the third radio, captioned
    // C3.
    for (int32_t i = 0; i < 4; ++i) setup.CodeRadios.push_back({"C" + std::to_string(i + 1), 0xC1 + i});
    TQtSensPanel* panel = Build(setup, 0x00C3);
    ASSERT_NE(panel, nullptr);
    auto* third = qobject_cast<QRadioButton*>(panel->Widget(C::BSCodeRadio2));
    auto* first = qobject_cast<QRadioButton*>(panel->Widget(C::BSCodeRadio0));
    ASSERT_TRUE(third && first);
    EXPECT_EQ(third->text(), "C3");
    EXPECT_TRUE(third->isChecked()) << "the record's code selects its radio";
    EXPECT_TRUE(first->isVisible());

    first->click();
    // The click changes the panel's own copy; TxRecUpdate carries it to the record, where the
    // first radio's tag appears as 0x00, 0xC1.
    EXPECT_EQ(panel->TxRecUpdate(nullptr, nullptr), 1);
    EXPECT_EQ(record->Data()[5], 0x00);
    EXPECT_EQ(record->Data()[6], 0xC1);
}

TEST_F(QtSensPanelPortTest, CodeComboOffersTheFamilysItems) {
    TSensPanelSetup setup{0x03420F01, "Base/Sens/", std::nullopt, 100, {}, {}, {}};
    // The code is the low 16 bits of an item's value. Choosing "Hall" stores 0x01, 0x10, and the
    // 104 above them does not reach these two bytes.
    setup.CodeItems = {{"Hall", (104 << 16) | 0x0110}, {"Stairs", (104 << 16) | 0x0111}};
    TQtSensPanel* panel = Build(setup, 0x0111);
    ASSERT_NE(panel, nullptr);
    auto* combo = qobject_cast<QComboBox*>(panel->Widget(C::BSCodeCombo));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isVisible());
    // A count of two shows that no extra item was added for the record's code.
    ASSERT_EQ(combo->count(), 2) << "the record's code is one of the items";
    EXPECT_EQ(combo->currentText(), "Stairs");
    EXPECT_TRUE(panel->Frame.PictureFile.empty()) << "no picture handed, none loaded";

    combo->setCurrentIndex(0);
    emit combo->activated(0);
    panel->TxRecUpdate(nullptr, nullptr);
    EXPECT_EQ(record->Data()[5], 0x01);
    EXPECT_EQ(record->Data()[6], 0x10);
}

TEST_F(QtSensPanelPortTest, PictureAndUnitAreShown) {
    TempFolder folder;
    const std::string png = folder / "device.png";
    // The image is twice as high as wide, so the check on the label's width below proves that the
    // proportions are kept.
    QImage image(40, 80, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    TSensPanelSetup setup{0x4F00, "Base/Sens/", png, 50, std::string("kWh"), {}, {}};
    TQtSensPanel* panel = Build(setup, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Frame.PictureFile, png);
    auto* picture = qobject_cast<QLabel*>(panel->Widget(C::SensImg));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->width(), picture->height() / 2);
    // The unit has to arrive twice: in the panel's description of the control and in the Qt label
    // drawn from it.
    EXPECT_EQ(panel->Control(C::AVValUnitLabel).Caption, "kWh");
    EXPECT_EQ(qobject_cast<QLabel*>(panel->Widget(C::AVValUnitLabel))->text(), "kWh");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
