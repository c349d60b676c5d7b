// The light calibration bound to a host's controls offscreen: what the controls show as the
// sequence runs, the events they forward, the grid, and the table on the clipboard.
#include "gui/devices/lightreg/light_calib_controls.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include "core/devices/lightreg/light_calib.h"
#include "core/model/firmware_flags.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The part of a host dialog that holds the calibration's controls.
struct Host {
    // The controls are children of the widget, which deletes them, so the struct holds plain
    // pointers and needs no destructor.
    Host() {
        auto* grid = new QGridLayout(&widget);
        start = new QPushButton(&widget);
        out = new QComboBox(&widget);
        intLight = new QLineEdit(&widget);
        extLight = new QLineEdit(&widget);
        minus = new QPushButton("-", &widget);
        plus = new QPushButton("+", &widget);
        table = new QTableWidget(&widget);
        grid->addWidget(start, 0, 0);
        grid->addWidget(out, 0, 1);
        grid->addWidget(intLight, 1, 0);
        grid->addWidget(extLight, 1, 1);
        grid->addWidget(minus, 2, 0);
        grid->addWidget(plus, 2, 1);
        grid->addWidget(table, 3, 0, 1, 2);
        widget.resize(560, 320);
    }
    QWidget widget;
    QPushButton* start;
    QComboBox* out;
    QLineEdit* intLight;
    QLineEdit* extLight;
    QPushButton* minus;
    QPushButton* plus;
    QTableWidget* table;
};

class LightCalibControlsTest : public ::testing::Test {
protected:
    // The controls are handed over before Init, which fills them with their starting state.
    // External light comes before internal in the argument list; both are line edits, so the
    // compiler wouldn't notice a swap.
    void SetUp() override {
        LoadEnglishWith("");
        device->FWAbleFnc |= fwMultiObjCmd;
        device->ObjectOfType(83)->MemConfig = {83, 0x81, 0x00, 0x40, 0x00, 0x3F, 0x80, 0x3F, 0xC0};
        controls.GraphicsAssign(host.start, host.out, host.table, host.minus, host.plus, host.extLight,
                                host.intLight);
        controls.Init();
        host.widget.show();
    }
    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = host.table->item(row, column);
        return item ? item->text() : QString();
    }
    // The header of the first column doubles as the display of the sequence's state.
    QString StateCell() const { return host.table->horizontalHeaderItem(0)->text(); }

    // The order of these members matters: calib works on device, and controls refers to calib and
    // to host's widgets, so each is built after what it uses and destroyed before it.
    std::unique_ptr<TTOLKElementLuvo2> device = MakeLuvo2Device(0x9E2000, {20});
    TLIGHTCALIB calib{device.get()};
    Host host;
    TLightCalibControls controls{calib};
};

TEST_F(LightCalibControlsTest, ControlsFollowTheSequenceAndForwardTheUsersEvents) {
    EXPECT_EQ(host.start->text(), "Start");
    // Output levels run from 200 for 100 % down in steps of 20, so 90 % is 180 and the eleven
    // entries end at 0.
    EXPECT_EQ(host.out->count(), 11);
    EXPECT_EQ(host.out->currentData().toInt(), 200);
    EXPECT_EQ(host.out->itemText(1), "90.0 %");
    EXPECT_FALSE(host.out->isEnabled());
    EXPECT_FALSE(host.extLight->isEnabled());
    EXPECT_TRUE(host.intLight->isReadOnly());
    EXPECT_EQ(host.intLight->text(), "?");
    EXPECT_FALSE(host.plus->isEnabled());
    EXPECT_EQ(host.table->columnCount(), 5);
    EXPECT_EQ(host.table->horizontalHeaderItem(2)->text(), "Int.meření[lux]");
    EXPECT_EQ(host.table->columnWidth(0), 80);
    EXPECT_EQ(host.table->rowCount(), 1) << "an empty table shows one empty row";
    EXPECT_EQ(StateCell(), "0");

    host.start->click();
    EXPECT_EQ(host.start->text(), "Stop");
    EXPECT_TRUE(host.out->isEnabled());
    EXPECT_TRUE(host.extLight->isEnabled());
    // The click only starts the sequence; the state moves on when Process is called, which the
    // test does by hand instead of through a timer.
    controls.Process(200);
    EXPECT_EQ(StateCell(), "11");
    EXPECT_EQ(device->GetCmdForObjectString(true, true, false), "82F1108202A800820440C8000D");

    // The device has answered and the light is read: the sensor's 100 lux times 2.0 and 1.5.
    calib.AState = 32;
    calib.LightIntFin = 300;
    calib.ATime = TestCtx().clock->TickMs() + 3000;
    calib.ATimeOn = true;
    controls.Process(200);
    EXPECT_EQ(host.intLight->text(), "300.000");
    EXPECT_EQ(StateCell(), "32 -3s");

    // Typing: yellow while a number, red while not; leaving the edit takes the value.
    host.extLight->setFocus();
    // The x makes the text no number, which turns the edit red and locks the buttons. Removing it
    // leaves 41, and the added 0 makes the 410 that Return hands over.
    QTest::keyClicks(host.extLight, "41x");
    EXPECT_EQ(host.extLight->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_FALSE(host.plus->isEnabled());
    QTest::keyClick(host.extLight, Qt::Key_Backspace);
    EXPECT_EQ(host.extLight->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_TRUE(host.plus->isEnabled());
    EXPECT_TRUE(host.minus->isEnabled());
    QTest::keyClicks(host.extLight, "0");
    QTest::keyClick(host.extLight, Qt::Key_Return);
    EXPECT_EQ(calib.LightExtFin, 410.0f);
    EXPECT_EQ(host.extLight->text(), "410.000");
    EXPECT_EQ(host.extLight->palette().color(QPalette::Base), QColor(Qt::white));

    // "-" stores the reading, selects it and asks for the output 20 lower.
    host.minus->click();
    // The table showed one row even when it was empty, so the row count alone wouldn't prove that
    // a reading was stored.
    EXPECT_EQ(calib.UsedRows(), 1);
    EXPECT_EQ(host.table->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "100 % (0)");
    EXPECT_EQ(Cell(0, 1), "100.000");
    // The difference between external and internal light: 410 - 300 = 110.
    EXPECT_EQ(Cell(0, 4), "110.0");
    EXPECT_TRUE(host.table->item(0, 0)->isSelected());
    EXPECT_EQ(host.out->currentData().toInt(), 180);
    // Asking for a new output sends the sequence back to state 20, and both light values are
    // emptied because they belonged to the old level.
    EXPECT_EQ(calib.AState, 20);
    EXPECT_EQ(StateCell(), "20");
    EXPECT_EQ(host.intLight->text(), "?");
    EXPECT_EQ(host.extLight->text(), "");
    CheckPicture(host.widget, "light_calib_controls.png");

    // Choosing an output in the list asks for it.
    host.out->setCurrentIndex(host.out->findData(100));
    EXPECT_EQ(calib.OutputLevelRQ, 100);

    // The table on the clipboard.
    controls.TabelToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), calib.TabelToClipboard());
    EXPECT_NE(QGuiApplication::clipboard()->text().indexOf("\r\n1;100 %;100.000;300.000;410.000;110.0;\r\n"), -1);

    host.start->click();
    // Stopping also goes through the sequence, so Process runs twice before the button and the
    // locked controls are checked.
    controls.Process(200);
    controls.Process(200);
    EXPECT_EQ(host.start->text(), "Start");
    EXPECT_FALSE(host.out->isEnabled());
    EXPECT_FALSE(host.plus->isEnabled());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
