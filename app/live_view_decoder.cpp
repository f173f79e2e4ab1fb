#include "live_view_decoder.h"

#include "aligned_image.h"
#include "errors.h"
#include "jpeg_decoder.h"

// Puts a frame's rows where they end up: straight into a free picture when the frame decodes
// at the view's size, through the scaler row by row when it can, else into the decoder's own
// buffer, scaled once the frame is whole.
class LiveViewDecoder::ViewSink : public JpegRowSink {
  public:
    ViewSink(LiveViewDecoder& decoder, QSize pixels, const RowsReady& rowsReady)
        : decoder_(decoder), pixels_(pixels), rowsReady_(rowsReady) {}

    QImage* picture() const { return picture_; }
    bool wholeFirst() const { return mode_ == Mode::Whole; }

    bool start(QSize size) override {
        QImage* into = &decoder_.decoded_;
        if (pixels_.isEmpty() || size == pixels_) {
            mode_ = Mode::Straight;
            into = &decoder_.freePicture(size);
        } else if (FrameScaler::scalesRows(size, pixels_)) {
            mode_ = Mode::Scaled;
            picture_ = &decoder_.freePicture(pixels_);
            return !picture_->isNull() &&
                   decoder_.scaler_.startRows(size, *picture_, kJpegRowsPerRead);
        } else if (!reusableFor(decoder_.decoded_, size)) {
            decoder_.decoded_ = aids::alignedImage(size, QImage::Format_RGB32,
                                                   aids::kDecodedRowOffset);
        }
        if (into->isNull())
            return false;
        picture_ = mode_ == Mode::Straight ? into : nullptr;
        bits_ = into->bits();
        stride_ = into->bytesPerLine();
        return true;
    }

    uchar* rowAt(int y) override {
        return mode_ == Mode::Scaled ? decoder_.scaler_.rowAt(y) : bits_ + y * stride_;
    }

    void decodedUpTo(int end) override {
        if (mode_ == Mode::Whole)
            return;
        const int ready = mode_ == Mode::Scaled ? decoder_.scaler_.rowsArrived(end) : end;
        if (rowsReady_)
            rowsReady_(*picture_, ready);
    }

  private:
    enum class Mode { Straight, Scaled, Whole };

    LiveViewDecoder& decoder_;
    QSize pixels_;
    const RowsReady& rowsReady_;
    Mode mode_ = Mode::Whole;
    QImage* picture_ = nullptr;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
};

QImage& LiveViewDecoder::decode(const unsigned char* bytes, int32_t length, QSize pixels,
                                QSize* fullSize, const RowsReady& rowsReady) {
    ViewSink sink(*this, pixels, rowsReady);
    QSize jpegSize;
    QSize* size = fullSize != nullptr ? fullSize : &jpegSize;
    const bool decoded = decodeJpegRows(bytes, length, {pixels, false, size}, sink);
    if (!decoded)
        decodeWithPlugins(bytes, length, size);
    if (decoded && !sink.wholeFirst())
        return *sink.picture();
    QImage& picture = fromWhole(pixels);
    if (rowsReady)
        rowsReady(picture, picture.height());
    return picture;
}

const QImage& LiveViewDecoder::decodeWhole(const unsigned char* bytes, int32_t length,
                                           QSize* fullSize) {
    QSize jpegSize;
    if (!decodeJpegInto(bytes, length, {QSize(), false, &jpegSize}, decoded_))
        decodeWithPlugins(bytes, length, &jpegSize);
    if (fullSize != nullptr)
        *fullSize = jpegSize;
    return decoded_;
}

// What libjpeg-turbo cannot decode, through Qt's image plugins into the decoder's buffer, in
// 32-bit colour.
void LiveViewDecoder::decodeWithPlugins(const unsigned char* bytes, int32_t length,
                                        QSize* size) {
    decoded_ = QImage();
    if (bytes != nullptr && length > 0)
        decoded_.loadFromData(bytes, length);
    if (decoded_.isNull())
        throw ImageDecodeError();
    if (decoded_.format() != QImage::Format_RGB32 && decoded_.format() != QImage::Format_ARGB32)
        decoded_.convertTo(QImage::Format_RGB32);
    *size = decoded_.size();
}

// The decoder's buffer at the view's pixels: a frame of that size changes places with a free
// picture, unscaled.
QImage& LiveViewDecoder::fromWhole(QSize pixels) {
    if (pixels.isEmpty() || decoded_.size() == pixels) {
        QImage& picture = freeSlot();
        std::swap(picture, decoded_);
        return picture;
    }
    QImage& picture = freePicture(pixels);
    scaler_.scale(decoded_, picture);
    return picture;
}

// The first picture no one else holds; when the view and its copies hold them all, the last,
// which is then made anew.
QImage& LiveViewDecoder::freeSlot() {
    for (QImage& picture : pictures_)
        if (picture.isNull() || picture.isDetached())
            return picture;
    return pictures_.back();
}

QImage& LiveViewDecoder::freePicture(QSize pixels) {
    QImage& free = freeSlot();
    if (!reusableFor(free, pixels))
        free = aids::alignedImage(pixels, QImage::Format_RGB32, aids::kDecodedRowOffset);
    return free;
}
