/*
 * Builds small bitmap files byte by byte, writes them to a temp folder and checks that
 * ReadBitmapFile gives a picture for the complete ones and a null image for the rest. Bitmap makes
 * the well-formed data; the table then cuts or alters copies of it.
 */
#include "gui/common/bitmap_file.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>
#include <string>

#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

// Writes the lowest byte first, as the bitmap format asks. An offset of 54 in four bytes becomes
// 36 00 00 00, and a height of -2, cast to unsigned, becomes FE FF FF FF. The array must already
// be long enough.
void PutLe(QByteArray& b, int at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 3 x 2 bitmap of 24 bits per pixel: rows of 9 bytes padded to 12. A negative height stores
// the rows top-down; a 12-byte header is the old short form.
QByteArray Bitmap(int32_t height, uint32_t headerSize = 40) {
    const int rows = height < 0 ? -height : height;
    const int offset = 14 + static_cast<int>(headerSize);
    // With the 40-byte header and two rows this is 14 + 40 + 24 = 78 bytes, pixels starting at 54;
    // with the 12-byte header it is 50 bytes, pixels starting at 26.
    QByteArray b(offset + 12 * rows, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLe(b, 2, static_cast<uint32_t>(b.size()), 4);
    PutLe(b, 10, static_cast<uint32_t>(offset), 4);
    PutLe(b, 14, headerSize, 4);
    // The short header holds width and height in two bytes each, so the plane count and the bit
    // depth lie at other offsets than in the long one.
    if (headerSize == 12) {
        PutLe(b, 18, 3, 2);
        PutLe(b, 20, static_cast<uint32_t>(height), 2);
        PutLe(b, 22, 1, 2);
        PutLe(b, 24, 24, 2);
    } else {
        PutLe(b, 18, 3, 4);
        PutLe(b, 22, static_cast<uint32_t>(height), 4);
        PutLe(b, 26, 1, 2);
        PutLe(b, 28, 24, 2);
    }
    for (int i = offset; i < b.size(); ++i) b[i] = static_cast<char>(0x40);
    return b;
}

TEST(BitmapFile, CompleteBitmapsLoadAndCutOnesDoNot) {
    TempFolder folder;
    QByteArray hugeWidth = Bitmap(2);
    // The header now claims rows of about 6.4 billion bytes, more than 32 bits can count, while
    // the file still has 78 bytes. A size check done in 32 bits could wrap round and let it pass.
    PutLe(hugeWidth, 18, 0x7FFFFFFF, 4);
    const struct {
        const char* name;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"bottom_up.bmp", Bitmap(2), true},
        {"top_down.bmp", Bitmap(-2), true},
        {"short_header.bmp", Bitmap(2, 12), true},
        {"one_byte_short.bmp", Bitmap(2).left(Bitmap(2).size() - 1), false},
        {"short_header_cut.bmp", Bitmap(2, 12).left(30), false},
        {"header_only.bmp", Bitmap(2).left(20), false},
        {"huge_width.bmp", hugeWidth, false},
        {"empty.bmp", QByteArray(), false},
        {"text.bmp", QByteArray("BM but nothing more of a bitmap"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        TempFolder::WriteFile(path, c.bytes.toStdString());
        const QImage image = ReadBitmapFile(QString::fromStdString(path));
        EXPECT_EQ(!image.isNull(), c.loads);
        if (c.loads) {
            EXPECT_EQ(image.size(), QSize(3, 2));
        }
    }
    EXPECT_TRUE(ReadBitmapFile(QString::fromStdString(folder / "missing.bmp")).isNull());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
