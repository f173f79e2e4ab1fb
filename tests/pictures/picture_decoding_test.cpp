// Picture decoding on hostile headers: a JPEG whose frame header claims more pixels than Qt
// allows one image is refused before anything is allocated, as Qt refuses other formats.
// The tests lower Qt's limit to 1 MB (512 x 512 pixels of 4 bytes) to stay small.
#include "errors.h"
#include "image_decoding.h"
#include "jpeg_decoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

QByteArray smallJpeg() {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(0xFF336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "JPG"));
    return bytes;
}

// The same JPEG with the frame header (SOF0) claiming width x height pixels.
QByteArray claiming(QByteArray jpeg, int width, int height) {
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

class PictureDecoding : public ::testing::Test {
  protected:
    void SetUp() override { QImageReader::setAllocationLimit(1); }
    void TearDown() override { QImageReader::setAllocationLimit(256); }
};

} // namespace

TEST_F(PictureDecoding, PictureBeyondTheAllocationLimitIsRefused) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool decoded;
    };
    const Case cases[] = {
        {"the picture as made", 64, 48, true},
        {"just within the limit", 512, 512, true},
        {"just beyond", 512, 513, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = claiming(smallJpeg(), c.width, c.height);
        const auto length = static_cast<int32_t>(jpeg.size());
        const QImage direct = decodeJpeg(bytesOf(jpeg), length);
        EXPECT_EQ(direct.isNull(), !c.decoded);
        if (c.decoded) {
            EXPECT_EQ(direct.size(), QSize(c.width, c.height));
        }
        EXPECT_EQ(decodePicture(bytesOf(jpeg), length).isNull(), !c.decoded);
    }
}

TEST_F(PictureDecoding, LiveViewFrameBeyondTheLimitRaisesTheDecodeError) {
    const QByteArray jpeg = claiming(smallJpeg(), 513, 512);
    EXPECT_THROW(decodeLiveViewFrame(bytesOf(jpeg), static_cast<int32_t>(jpeg.size()), QSize()),
                 ImageDecodeError);
}
