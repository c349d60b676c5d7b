// The radio range page: a device put into a slot with its add button, the slot's labels, the
// neighbour panels and the delete button.
#include "gui/main/radio_range_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "core/app/app_setup_record.h"
#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/program_context.h"
#include "core/radio/detect_rssi_data.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/radio_range.h"
#include "gui/app/device_location.h"
#include "gui/main/main_form.h"
#include "gui/main/middle_pages.h"
#include "tests/support/project_builder.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(RadioRangeView, AddButtonFillsASlotAndDeleteEmptiesIt) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.resize(1400, 800);
    form.show();
    QApplication::processEvents();
    TMainWindowCore& core = *form.Core();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* device = project_builder::AddDevice(project, 0xBC0011, 1);
    ASSERT_NE(device, nullptr);
    // The route has a single repeater, and the zeros leave the other places unused. The slot's
    // title therefore names just 2A0001 between its arrows.
    device->RID.SetRouteIDs(0x2A0001, 0, 0, 0);
    core.RefreshTrees();
    TMiddlePages& pages = *form.MiddlePageControl();
    pages.setCurrentWidget(pages.DosahTab());
    QApplication::processEvents();
    // Showing the page switches the window's view mode, and the checks below rely on that mode
    // being active.
    ASSERT_EQ(core.ViewMode, 9);
    TRadioRangeView& view = *form.RadioRangeView();
    EXPECT_TRUE(view.OfflineMemo()->isVisible()) << "the transceiver is closed";
    EXPECT_FALSE(view.ScanButton()->isVisible());
    EXPECT_EQ(view.Group(2)->title(), "2 - no device");
    EXPECT_FALSE(view.Group(2)->Inner()->isVisible());

    // The add button takes the device selected in the left tree, so the selection has to come
    // first. A negative result would mean that the ID is not in the tree.
    ASSERT_GE(core.LeftTreeSearchAndSelectID(device->ID, &core.ProjectTree), 0);
    // One click fills two slots: the device goes into slot 4 and the repeater from its route into
    // slot 3.
    form.RadioRange()->DosahRF4AddBtn(true);
    EXPECT_EQ(form.RadioRange()->SlotID(4), device->ID);
    EXPECT_EQ(form.RadioRange()->SlotID(3), 0x2A0001) << "its repeater below it";
    TDosahGroup& slot4 = *view.Group(4);
    EXPECT_EQ(slot4.title(), "4 - [ID: BC0011] (Route:->2A0001->)");
    EXPECT_TRUE(slot4.Inner()->isVisible());
    EXPECT_EQ(slot4.IdLabel()->text(), "BC0011");
    EXPECT_FALSE(slot4.AddButton()->isVisible());
    EXPECT_TRUE(slot4.DeleteButton()->isVisible());
    EXPECT_FALSE(slot4.NeighbourPanel(4)->isVisible()) << "its own panel";
    EXPECT_TRUE(slot4.NeighbourPanel(3)->isVisible());
    // A neighbour panel shows only for another slot that is filled. In slot 4 that leaves panel 3:
    // panel 4 is the slot itself, and slot 1 is empty.
    EXPECT_FALSE(slot4.NeighbourPanel(1)->isVisible()) << "slot 1 is empty";
    // Slot 4 lists slot 3 below it.
    EXPECT_TRUE(slot4.NumberLabel(3)->isVisible());
    EXPECT_EQ(slot4.NumberLabel(3)->text(), "3:");
    // Nothing has been measured yet. The unknown value is four question marks padded with spaces
    // to eight characters, and the spaces are part of the expected text.
    EXPECT_EQ(slot4.ValueLabel(3)->text(), "????    ");
    EXPECT_EQ(view.Group(3)->NameLabel()->text(), "[ID: 2A0001]") << "a repeater outside the project";

    // Clicking slot 3's panel of slot 1 ticks it; slot 1 is empty, so nothing shows yet.
    QLabel& panel = *view.Group(4)->NeighbourPanel(3);
    const QPoint centre = panel.rect().center();
    // The release is sent straight to the label without a press before it, as the panel reacts to
    // the release alone.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, panel.mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The old state is read first, because a click flips the flag rather than setting it. The
    // panel is slot 4's for neighbour 3, which gives the indexes 4 and 3.
    const bool before = form.RadioRange()->DosahData[4].ShowLine[3];
    QApplication::sendEvent(&panel, &release);
    EXPECT_NE(form.RadioRange()->DosahData[4].ShowLine[3], before);

    slot4.DeleteButton()->click();
    EXPECT_EQ(form.RadioRange()->SlotID(4), 0);
    EXPECT_EQ(slot4.title(), "4 - no device");
    EXPECT_TRUE(slot4.AddButton()->isVisible());
    // Painting the whole window once makes sure that drawing works with the slot emptied again.
    // The content of the picture is not compared.
    const QImage shot = form.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST(RadioRangeView, GraphModeDrawsTheSlotsSymbolsAndTheirLinesByValue) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.resize(1400, 800);
    form.show();
    QApplication::processEvents();
    TMainWindowCore& core = *form.Core();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* device = project_builder::AddDevice(project, 0xBC0011, 1);
    ASSERT_NE(device, nullptr);
    device->RID.SetRouteIDs(0x2A0001, 0, 0, 0);
    core.RefreshTrees();
    TMiddlePages& pages = *form.MiddlePageControl();
    pages.setCurrentWidget(pages.DosahTab());
    QApplication::processEvents();
    TRadioRangeView& view = *form.RadioRangeView();
    TRadioRange& range = *form.RadioRange();
    EXPECT_FALSE(view.GraphBox()->isVisible()) << "without the developers' bit the table only";

    ASSERT_GE(core.LeftTreeSearchAndSelectID(device->ID, &core.ProjectTree), 0);
    range.DosahRF4AddBtn(true);
    ASSERT_EQ(range.SlotID(3), 0x2A0001);
    // A finished detection: slot 4's device at index 1, its repeater at 2; every pair -70.
    TDetectRssiData& detect = range.Sniffer->Detect;
    // The detection numbers its devices in its own order, not by slot. The view matches them by
    // ID, so index 1 belongs to slot 4 and index 2 to slot 3.
    detect.ID = {0, device->ID, 0x2A0001, 0, 0};
    detect.DetectRssi.fill(-70);

    // Bit 0x80 makes the graph box available, but the view reads it only in ViewUpdate. The
    // picture still stays hidden until the box is checked.
    Ctx().appSetup.DbgFcnEn = 0x80;
    view.ViewUpdate();
    ASSERT_TRUE(view.GraphBox()->isVisible());
    EXPECT_FALSE(view.LocationImage()->isVisible());
    view.GraphBox()->setChecked(true);
    EXPECT_TRUE(view.LocationImage()->isVisible());
    ASSERT_NE(view.Location(), nullptr);

    EXPECT_TRUE(view.Symbol(4).Visible);
    EXPECT_TRUE(view.Symbol(3).Visible);
    EXPECT_FALSE(view.Symbol(1).Visible) << "an empty slot";
    EXPECT_EQ(view.Symbol(3).Text, "[ID: 2A0001]");
    EXPECT_EQ(view.SymbolImage(3), 1) << "the repeater's family";
    EXPECT_EQ(view.SymbolImage(1), 14) << "an empty slot";

    // The value has travelled from the detection's pair of indexes 1 and 2 to the pair of slots 4
    // and 3, which is what the lines are drawn from.
    ASSERT_EQ(range.DosahData[4].RssiTo[3], -70);
    // Lines lie in one row of numbers, first slot times 5 plus second slot: 4 to 3 is 23, and 3 to
    // 4 is 19. The reference is used again after later updates, so ViewUpdate must change the
    // lines in place.
    const TDeviceLocEntity& heard = view.Line(4 * 5 + 3);
    EXPECT_TRUE(heard.Visible);
    EXPECT_TRUE(view.Line(3 * 5 + 4).Visible);
    EXPECT_FALSE(view.Line(4 * 5 + 1).Visible) << "slot 1 is empty";
    EXPECT_FALSE(view.Line(4 * 5 + 4).Visible);
    EXPECT_EQ(heard.TextBackgroundColor, 0x008000u) << "-70 is green";

    // Halfway between slots 3 and 4 the picture shows the green line.
    const QImage& picture = view.Location()->LayerFinal;
    ASSERT_FALSE(picture.isNull());
    // The point lies on the line between the two symbols, so it has to move if the layout of the
    // slots changes.
    EXPECT_EQ(picture.pixelColor(100, 260), QColor(0, 0x80, 0));

    // Heard on the route without a measured strength is a thin silver line, not the red of a
    // pair out of range; an unknown value draws none.
    detect.DetectRssi.fill(-127);
    view.ViewUpdate();
    EXPECT_TRUE(heard.Visible);
    EXPECT_EQ(heard.TextBackgroundColor, 0xC0C0C0u);
    EXPECT_EQ(view.Location()->LayerFinal.pixelColor(100, 260), QColor(0xC0, 0xC0, 0xC0));
    // One step below -127 the value counts as unknown. The line goes, and the same point shows the
    // plain window background.
    detect.DetectRssi.fill(-128);
    view.ViewUpdate();
    EXPECT_FALSE(heard.Visible);
    EXPECT_EQ(view.Location()->LayerFinal.pixelColor(100, 260), view.LocationImage()->palette().color(QPalette::Window));
    // The line is brought back first. Otherwise it would already be hidden, and the check after
    // the delete would prove nothing.
    detect.DetectRssi.fill(-70);
    view.ViewUpdate();
    ASSERT_TRUE(heard.Visible);

    // The device leaves slot 4: its symbol and lines go.
    range.DosahRF1DelBtnClick(4);
    EXPECT_FALSE(view.Symbol(4).Visible);
    EXPECT_FALSE(heard.Visible);
    EXPECT_EQ(view.SymbolImage(4), 14);
    view.GraphBox()->setChecked(false);
    // The setting lives in the shared context and not in the window, so the test clears the bit
    // before it ends.
    Ctx().appSetup.DbgFcnEn = 0;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
