/*
 * Loads pictures and refuses a bitmap that is shorter than its own header says. ReadBitmapFile
 * reads the first 54 bytes, RequiredSize turns them into the length the file must at least have,
 * and Qt decodes the file only when it is that long. Every refusal gives a null QImage.
 */
#include "gui/common/bitmap_file.h"

#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QFile>

namespace {

// Sizes of the file header and of the two information headers the bitmap format has.
constexpr int kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
// Compressions whose pixel rows are stored plainly, one padded row after the other.
constexpr uint32_t kPlainRgb = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

// The format is little-endian; the cast to uint8_t keeps bytes from 0x80 up from turning negative
// where char is signed.
uint32_t U16(const QByteArray& b, int at) {
    return static_cast<uint8_t>(b[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}
uint32_t U32(const QByteArray& b, int at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// Bytes the file must hold for its header's promise; 0 when the header is no bitmap header.
int64_t RequiredSize(const QByteArray& head) {
    if (head.size() < kFileHeaderSize + 4 || head[0] != 'B' || head[1] != 'M') return 0;
    const int64_t pixelOffset = U32(head, 10);
    const uint32_t headerSize = U32(head, kFileHeaderSize);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bitCount = 0;
    uint32_t compression = kPlainRgb;
    int64_t imageSize = 0;
    if (headerSize == kCoreHeaderSize && head.size() >= kFileHeaderSize + int(kCoreHeaderSize)) {
        width = U16(head, 18);
        height = U16(head, 20);
        bitCount = U16(head, 24);
    } else if (headerSize >= kInfoHeaderSize && head.size() >= kFileHeaderSize + int(kInfoHeaderSize)) {
        width = static_cast<int32_t>(U32(head, 18));
        // A negative height marks rows stored top down; only its size counts here.
        height = std::llabs(static_cast<int32_t>(U32(head, 22)));
        bitCount = U16(head, 28);
        compression = U32(head, 30);
        imageSize = U32(head, 34);
    } else {
        return 0;
    }
    // Compressed rows have no computable length, so the header's own image size is taken.
    if (compression != kPlainRgb && compression != kBitFields && compression != kAlphaBitFields) {
        return pixelOffset + imageSize;
    }
    // Rows are padded to four bytes: 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16 bytes, not
    // 15.
    const int64_t rowBytes = (std::llabs(width) * bitCount + 31) / 32 * 4;
    return pixelOffset + rowBytes * height;
}

}  // namespace

QImage ReadBitmapFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const int64_t required = RequiredSize(file.read(kFileHeaderSize + kInfoHeaderSize));
    if (required <= 0 || file.size() < required) return {};
    file.close();
    QImage image;
    if (!image.load(fileName, "BMP")) return {};
    return image;
}

QImage ReadPictureFile(const QString& fileName) {
    if (fileName.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) return ReadBitmapFile(fileName);
    return QImage(fileName);
}
