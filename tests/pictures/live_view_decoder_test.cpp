// Live-view frames decoded into kept pictures: scaled row by row as the frame decodes, they
// come out as the whole frame decoded and then scaled; the rows are told as they become
// final; a picture someone still holds is never drawn into again; a sink that gives up ends
// the decoding cleanly.
#include "errors.h"
#include "frame_scaling.h"
#include "image_decoding.h"
#include "jpeg_decoder.h"
#include "live_view_decoder.h"
#include "test_frames.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// Encodes the frame as a JPEG of quality 90 in memory. A failed save fails the test through
// EXPECT_TRUE.
QByteArray jpegOf(const QImage& frame) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(frame.save(&buffer, "JPG", 90));
    return bytes;
}

QByteArray jpegOf(QSize size) {
    return jpegOf(patternedFrame(size));
}

// These adapt a QByteArray to the pointer and 32-bit length that the decoding functions take.
const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

int32_t lengthOf(const QByteArray& data) {
    return static_cast<int32_t>(data.size());
}

struct Decoding {
    const char* name;
    QSize frame;
    QSize view;
};

class LiveViewDecoding : public ::testing::TestWithParam<Decoding> {};

// The expected picture is built separately: the frame decoded by decodeJpeg with the view size,
// then scaledBilinear to the view. The decoder's picture must equal it exactly.
TEST_P(LiveViewDecoding, GivesTheWholeFrameScaledAndTellsTheRowsInOrder) {
    const Decoding& decoding = GetParam();
    const QByteArray jpeg = jpegOf(decoding.frame);
    const QImage whole = decodeJpeg(bytesOf(jpeg), lengthOf(jpeg), {decoding.view, false});
    const QImage expected = scaledBilinear(whole, decoding.view);

    LiveViewDecoder decoder;
    std::vector<int> told;
    QSize fullSize;
    // The callback gets the picture being filled and how many rows are final. Each call must see
    // the view size, the counts may not fall, and the last count must be the full view height.
    const QImage& picture = decoder.decode(bytesOf(jpeg), lengthOf(jpeg), decoding.view,
                                           &fullSize, [&](QImage& into, int rows) {
                                               EXPECT_EQ(into.size(), decoding.view);
                                               told.push_back(rows);
                                           });
    EXPECT_EQ(fullSize, decoding.frame);
    ASSERT_EQ(picture.size(), decoding.view);
    EXPECT_EQ(picture, expected);
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), decoding.view.height());
    // decodeLiveViewFrame must give the same picture as the decoder object.
    EXPECT_EQ(decodeLiveViewFrame(bytesOf(jpeg), lengthOf(jpeg), decoding.view), expected);
}

const Decoding kDecodings[] = {
    {"scaled_down", {1024, 576}, {640, 360}},
    {"decoded_at_half_the_size", {1280, 720}, {640, 360}},
    {"at_the_view_size", {640, 360}, {640, 360}},
    {"scaled_up", {320, 180}, {640, 360}},
    {"odd_sizes", {333, 111}, {97, 53}},
    {"narrow_view", {64, 48}, {3, 2}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, LiveViewDecoding, ::testing::ValuesIn(kDecodings),
                         [](const auto& info) { return std::string(info.param.name); });

// Each QImage kept in held shares the decoder's picture. kept is a deep copy for comparison. After
// five more decodes of a black frame, every held picture must still equal it.
TEST(LiveViewDecoder, NeverDrawsIntoAPictureStillHeld) {
    const QByteArray first = jpegOf({1024, 576});
    QImage dark(1024, 576, QImage::Format_RGB32);
    dark.fill(Qt::black);
    const QByteArray second = jpegOf(dark);

    LiveViewDecoder decoder;
    std::vector<QImage> held;
    for (int i = 0; i < 5; ++i)
        held.push_back(decoder.decode(bytesOf(first), lengthOf(first), {640, 360}));
    const QImage kept = held.front().copy();
    for (int i = 0; i < 5; ++i)
        decoder.decode(bytesOf(second), lengthOf(second), {640, 360});
    for (const QImage& picture : held)
        EXPECT_EQ(picture, kept);
}

// Both a JPEG cut to an eighth of its length and a null pointer of length zero must raise
// ImageDecodeError.
TEST(LiveViewDecoder, FrameThatDoesNotDecodeRaisesTheError) {
    const QByteArray jpeg = jpegOf({64, 48});
    LiveViewDecoder decoder;
    EXPECT_THROW(decoder.decode(bytesOf(jpeg), lengthOf(jpeg) / 8, {32, 24}), ImageDecodeError);
    EXPECT_THROW(decoder.decode(nullptr, 0, {32, 24}), ImageDecodeError);
}

// A sink that gives up part way: the error reaches the caller and the decoder's memory is given
// back (the sanitizer build's leak check sees to that).
TEST(JpegRows, SinkThatThrowsStopsTheDecoding) {
    // One row buffer of 4 bytes per pixel is handed out for every row. The sink throws once 32 or
    // more rows are reported, and that exception must leave decodeJpegRows unchanged in type.
    struct ThrowingSink : JpegRowSink {
        std::vector<uchar> row;
        bool start(QSize size) override {
            row.resize(static_cast<size_t>(size.width()) * 4);
            return true;
        }
        uchar* rowAt(int) override { return row.data(); }
        void decodedUpTo(int end) override {
            if (end >= 32)
                throw std::runtime_error("given up");
        }
    };
    const QByteArray jpeg = jpegOf({320, 240});
    ThrowingSink sink;
    EXPECT_THROW(decodeJpegRows(bytesOf(jpeg), lengthOf(jpeg), {}, sink), std::runtime_error);
}

} // namespace
