// Inputs the fuzz targets found. Qt's BMP reader, reading from memory, accepts a file that ends
// before its pixel rows and hands back a picture of whatever the heap held, so the same project
// bytes give different atlases from run to run. Read from a file, the same bytes are refused.

#include "platform/Image.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk {
namespace {

// A BMP header that promises one row of 29301 pixels, then no pixel data.
const QByteArray& bmpWithoutPixels()
{
    static const unsigned char bytes[] = {0x42, 0x4d, 0x4a, 0x00, 0x00, 0x30, 0x40, 0x00, 0x00, 0x00, 0x36, 0x00,
                                          0x00, 0x00, 0x70, 0x69, 0x63, 0x74, 0x75, 0x72, 0xff, 0xff, 0x01, 0x00,
                                          0x01, 0x00, 0x00, 0x00, 0x00, 0xc8, 0x64, 0x00, 0xc8, 0x00, 0x00};
    static const QByteArray data(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return data;
}

TEST(ImageDecoding, refusesAPictureThatEndsBeforeItsPixelsFromMemoryAsFromAFile)
{
    EXPECT_TRUE(Image::fromData(bmpWithoutPixels()).isNull());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cut-off.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bmpWithoutPixels()), bmpWithoutPixels().size());
    file.close();
    EXPECT_TRUE(Image::fromFile(path).isNull());
}

} // namespace
} // namespace lk
