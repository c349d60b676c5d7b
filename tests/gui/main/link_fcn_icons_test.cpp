// The program's own pictures of link functions: every image a link record can ask for exists,
// the grids draw it, and the action kinds of the link dialogs each have their own.
#include "gui/main/link_fcn_icons.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QTableWidget>

#include <set>
#include <string>
#include <vector>

#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "gui/main/action_images.h"
#include "gui/main/link_grid_delegate.h"

namespace VORNA_UNITY_ID {

namespace {

bool HasInk(const QPixmap& picture) {
    const QImage image = picture.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

// Pixels of a rectangle that are neither white nor the grid's grey lines.
int ColouredPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() > 60) ++count;
        }
    }
    return count;
}

TEST(LinkFcnIcons, EveryImageARecordCanAskForIsDrawn) {
    const std::vector<QPixmap> icons = LinkFcnIcons();
    std::set<uint32_t> missing;
    std::set<uint32_t> used;
    // Every message type, function code, enabled and locked flag and state of a record.
    for (int type = 0; type < 16; ++type) {
        for (int fnc = 0; fnc < 256; ++fnc) {
            for (const uint8_t flags : {0x00, 0x40, 0x80, 0xC0}) {
                for (const int32_t state : {trsREAD, trsFREE, trsEDIT, trsDELE}) {
                    uint32_t image =
                        TTOLKTxRec::GetFcnImageIndex3(static_cast<uint8_t>(flags | type), static_cast<uint8_t>(fnc), state);
                    for (; image != 0; image >>= 8) {
                        const uint32_t index = image & 0xFF;
                        if (index == 0) continue;
                        used.insert(index);
                        if (index >= icons.size() || icons[index].isNull() || !HasInk(icons[index])) missing.insert(index);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "no picture for image " << (missing.empty() ? 0 : *missing.begin());
    EXPECT_EQ(used, (std::set<uint32_t>{1, 2, 3, 4, 6, 7, 8, 9, 14, 15, 16, 17}));

    // Each function has its own picture, and a disabled record's differs from an enabled one's.
    std::set<std::vector<uchar>> seen;
    for (const int index : {6, 7, 8, 9, 14, 15, 16, 17}) {
        const QImage image = icons[static_cast<size_t>(index)].toImage().convertToFormat(QImage::Format_ARGB32);
        const std::vector<uchar> bytes(image.constBits(), image.constBits() + image.sizeInBytes());
        EXPECT_TRUE(seen.insert(bytes).second) << "image " << index << " looks like another one";
    }
    EXPECT_EQ(icons[6].size(), QSize(kLinkFcnIconSize, kLinkFcnIconSize));
}

TEST(LinkFcnIcons, TheGridDrawsTheLayersOfARowAtTheFunctionCellsLeftEdge) {
    QTableWidget grid(2, 5);
    grid.setItemDelegate(new TLinkGridDelegate(&grid, LinkFcnIcons()));
    grid.verticalHeader()->setDefaultSectionSize(20);
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    grid.setColumnWidth(3, 200);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 5; ++col) grid.setItem(row, col, new QTableWidgetItem(col == 3 ? "     " : ""));
    }
    // Row 0: an enabled ordinary link, read, locked. Row 1: no image.
    grid.item(0, 3)->setData(TLinkGridDelegate::kValueRole, QVariant::fromValue<qint64>(0x03010006));
    grid.resize(700, 120);
    grid.show();
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect cell0 = grid.visualRect(grid.model()->index(0, 3));
    const QRect cell1 = grid.visualRect(grid.model()->index(1, 3));
    const QRect icon0(cell0.left(), cell0.top() + 1, kLinkFcnIconSize, kLinkFcnIconSize);
    EXPECT_GT(ColouredPixels(shot, icon0), 10) << "the function picture of row 0";
    EXPECT_EQ(ColouredPixels(shot, QRect(cell1.left(), cell1.top() + 1, kLinkFcnIconSize, kLinkFcnIconSize)), 0);
    EXPECT_EQ(ColouredPixels(shot, QRect(cell0.left() + 24, cell0.top(), 100, cell0.height())), 0)
        << "the text beside the picture stays clear";
}

TEST(LinkFcnIcons, EachActionKindOfTheLinkDialogsHasItsOwnPicture) {
    std::set<std::vector<uchar>> seen;
    // Kinds 0..4 (one, two, three buttons, percent, analog) and their greyed forms.
    for (const int index : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12}) {
        const QImage image = ActionImageListIcon(index).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull()) << index;
        const std::vector<uchar> bytes(image.constBits(), image.constBits() + image.sizeInBytes());
        EXPECT_TRUE(seen.insert(bytes).second) << "action image " << index << " looks like another one";
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
