/*
 * Checks how device pictures are loaded from BMP files, scaled and turned into 128 x 128 icons.
 * Each test writes small generated pictures to a temporary folder, wraps the path in a
 * TTOLKDeviceImage and passes that object to the one TDeviceImageBitmaps, which keeps the bitmaps
 * and the icon list. The picture object itself carries only its icon index back, with -1 for no
 * icon. Distinct corner colours show which source pixel fills the background and which marks the
 * bottom-left corner.
 */
#include "gui/app/device_image_bitmaps.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <string>

#include "core/app/device_image.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

const QRgb kCorner = qRgb(0, 128, 0);
const QRgb kBottomCorner = qRgb(255, 255, 0);
const QRgb kBody = qRgb(0, 0, 255);

// A picture in the body colour whose top-left pixel is the background (mask) colour and whose
// bottom-left pixel is another, so that both corners can be followed through the scaling.
QImage TestPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBody);
    image.setPixel(0, 0, kCorner);
    image.setPixel(0, height - 1, kBottomCorner);
    return image;
}

QByteArray BmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class DeviceImageBitmapsTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const QByteArray& bytes) {
        const std::string path = folder_ / name;
        // Writing the same name again replaces the content, which lets a test change a file behind
        // a picture that is already loaded. The string may hold zero bytes, as BMP data does.
        TempFolder::WriteFile(path, bytes.toStdString());
        return path;
    }
    TempFolder folder_;
    // Created anew for each test, so icon indexes start at 0 every time.
    TDeviceImageBitmaps bitmaps_;
};

TEST_F(DeviceImageBitmapsTest, LoadingAnswersWhatHappened) {
    TTOLKDeviceImage picture(Write("Z9_40.bmp", BmpBytes(TestPicture(200, 100))));
    EXPECT_EQ(bitmaps_.origBitMap(picture), nullptr);
    // With true a first load answers 2 and a repeat answers 0, since the bitmap is already there;
    // with false the file is read again and the answer is 1. Failures are negative: -1 for
    // unreadable content, -2 for a missing file and -3 for an empty name.
    EXPECT_EQ(bitmaps_.LoadDeviceImage(picture, true), 2);
    EXPECT_EQ(bitmaps_.LoadDeviceImage(picture, true), 0);
    EXPECT_EQ(bitmaps_.LoadDeviceImage(picture, false), 1);
    ASSERT_NE(bitmaps_.origBitMap(picture), nullptr);
    EXPECT_EQ(bitmaps_.Width(picture), 200);
    EXPECT_EQ(bitmaps_.Height(picture), 100);
    // The ratio is width in percent of height: 200 * 100 / 100 = 200. Without a bitmap it is 100,
    // as for a square, although the width is then 0.
    EXPECT_EQ(bitmaps_.AspectRation(picture), 200);

    // The file turns into something else: the kept bitmap goes with it.
    Write("Z9_40.bmp", "not a bitmap");
    EXPECT_EQ(bitmaps_.LoadDeviceImage(picture, false), -1);
    EXPECT_EQ(bitmaps_.origBitMap(picture), nullptr);

    TTOLKDeviceImage missing(folder_ / "Z9_41.bmp");
    EXPECT_EQ(bitmaps_.LoadDeviceImage(missing, true), -2);
    EXPECT_EQ(bitmaps_.Width(missing), 0);
    EXPECT_EQ(bitmaps_.AspectRation(missing), 100);
    TTOLKDeviceImage unnamed("");
    EXPECT_EQ(bitmaps_.LoadDeviceImage(unnamed, true), -3);
}

TEST_F(DeviceImageBitmapsTest, UnreadableFilesGiveNoBitmapNoScaleAndNoIcon) {
    const QByteArray good = BmpBytes(TestPicture(20, 10));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        TestPicture(20, 10).save(&buffer, "PNG");
    }
    // The 40-byte cut ends inside the 54 bytes of file and info header, the later cuts inside the
    // pixels. One missing byte is enough to refuse the file, and a valid PNG under a .bmp name is
    // refused too.
    const std::pair<const char*, QByteArray> files[] = {
        {"Z9_50.bmp", QByteArray()},
        {"Z9_51.bmp", good.left(40)},
        {"Z9_52.bmp", good.left(good.size() / 2)},
        {"Z9_55.bmp", good.left(good.size() - 1)},
        {"Z9_53.bmp", QByteArray("just some text, no bitmap at all")},
        {"Z9_54.bmp", png},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        TTOLKDeviceImage picture(Write(name, bytes));
        EXPECT_EQ(bitmaps_.LoadDeviceImage(picture, true), -1);
        EXPECT_TRUE(bitmaps_.CreateBitmap(picture, 128, 128).isNull());
        EXPECT_EQ(bitmaps_.GetImg128index(picture, false), -1);
        EXPECT_EQ(picture.img128index, -1);
    }
    EXPECT_TRUE(bitmaps_.GetImgList128().empty());
}

TEST_F(DeviceImageBitmapsTest, ScaledPictureIsCentredOnItsCornerColour) {
    TTOLKDeviceImage picture(Write("Z9_40.bmp", BmpBytes(TestPicture(200, 100))));
    const QImage scaled = bitmaps_.CreateBitmap(picture, 128, 128);
    ASSERT_EQ(scaled.size(), QSize(128, 128));
    // The 200 x 100 picture shrinks to 128 x 64, so it fills rows 32 to 95 and leaves 32 rows
    // above and below. These take the top-left colour, while pixel (0, 127) keeps the source's
    // bottom-left colour.
    EXPECT_EQ(scaled.pixel(64, 31), kCorner);
    EXPECT_EQ(scaled.pixel(64, 32), kBody);
    EXPECT_EQ(scaled.pixel(64, 95), kBody);
    EXPECT_EQ(scaled.pixel(64, 96), kCorner);
    EXPECT_EQ(scaled.pixel(0, 0), kCorner);
    EXPECT_EQ(scaled.pixel(0, 127), kBottomCorner);

    // A size of 0 is worked out from the other one: 50 * 100 / 200 = 25. With both 0 the picture
    // keeps its own size.
    const QImage byWidth = bitmaps_.CreateBitmap(picture, 50, 0);
    EXPECT_EQ(byWidth.size(), QSize(50, 25));
    EXPECT_EQ(byWidth.pixel(25, 12), kBody);
    EXPECT_EQ(byWidth.pixel(0, 24), kBottomCorner);
    EXPECT_EQ(bitmaps_.CreateBitmap(picture, 0, 0).size(), QSize(200, 100));
}

TEST_F(DeviceImageBitmapsTest, PictureMuchHigherThanWideNeverDividesByZero) {
    // In whole numbers 1 * 100 / 2000 is 0, so a ratio in percent cannot serve as a divisor here.
    TTOLKDeviceImage picture(Write("Z9_40.bmp", BmpBytes(TestPicture(1, 2000))));
    EXPECT_TRUE(bitmaps_.CreateBitmap(picture, 128, 0).isNull());
    EXPECT_TRUE(bitmaps_.CreateBitmap(picture, 0, 128).isNull());  // 0 pixels wide
    const QImage square = bitmaps_.CreateBitmap(picture, 128, 128);
    ASSERT_EQ(square.size(), QSize(128, 128));
    EXPECT_EQ(square.pixel(64, 64), kCorner);  // drawn 0 pixels wide
    EXPECT_EQ(bitmaps_.GetImg128index(picture, false), 0);
}

TEST_F(DeviceImageBitmapsTest, IconIsAddedOnceAndMaskedByTheCornerColour) {
    TTOLKDeviceImage first(Write("Z9_40.bmp", BmpBytes(TestPicture(200, 100))));
    TTOLKDeviceImage second(Write("Z9_41.bmp", BmpBytes(TestPicture(10, 10))));
    // With true the call only looks the icon up and leaves the list alone; with false it adds a
    // missing icon. A repeated call returns the same index.
    EXPECT_EQ(bitmaps_.GetImg128index(first, true), -1);
    EXPECT_TRUE(bitmaps_.GetImgList128().empty());
    EXPECT_EQ(bitmaps_.GetImg128index(first, false), 0);
    EXPECT_EQ(bitmaps_.GetImg128index(first, false), 0);
    EXPECT_EQ(bitmaps_.GetImg128index(second, true), -1);
    EXPECT_EQ(bitmaps_.GetImg128index(second, false), 1);
    ASSERT_EQ(bitmaps_.GetImgList128().size(), 2u);

    const QImage icon = bitmaps_.GetImgList128()[0].toImage();
    ASSERT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(qAlpha(icon.pixel(64, 10)), 0);  // background
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    // The comparison includes alpha, so the body must be fully opaque.
    EXPECT_EQ(icon.pixel(64, 64), kBody);
}

TEST_F(DeviceImageBitmapsTest, NewFileNameDropsTheOldBitmap) {
    const std::string good = Write("Z9_40.bmp", BmpBytes(TestPicture(20, 10)));
    const std::string other = Write("Z9_41.bmp", BmpBytes(TestPicture(30, 10)));
    const std::string broken = Write("Z9_42.bmp", "BM broken");
    TTOLKDeviceImage picture(good);
    EXPECT_EQ(bitmaps_.GetImg128index(picture, false), 0);
    EXPECT_TRUE(bitmaps_.setImageFileName(picture, other, false, true));
    // Icon 0 shows the old picture, so the index has to be reset with the name.
    EXPECT_EQ(picture.img128index, -1);
    EXPECT_EQ(bitmaps_.Width(picture), 30);
    EXPECT_FALSE(bitmaps_.setImageFileName(picture, broken, false, true));
    // The failed call before this one still stored the name; that is why this one finds it
    // unchanged and succeeds.
    EXPECT_TRUE(bitmaps_.setImageFileName(picture, broken, false, false));  // same name: unchanged
    EXPECT_FALSE(bitmaps_.setImageFileName(picture, folder_ / "Z9_43.bmp", true, false));
    EXPECT_FALSE(bitmaps_.setImageFileName(picture, folder_ / "Z7_43.bmp", false, false));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
