/*
 * Implements the helpers that every SDK test fixture builds on. Each test resets the simulation
 * and starts the SDK, then terminates it afterwards. CameraTest then opens a camera, registers
 * EventCollector::handle with its collector as the context, and sends shots to the PC. Shots and
 * recordings only trigger work in the SDK; the resulting item events arrive through the Qt event
 * loop, so callers wait for them with waitUntil. Deliveries keep their item handles until
 * releaseAll, unless releaseOnDelivery is set. Downloads are copied out of a memory stream, and
 * JPEG bytes are decoded with libjpeg, whose errors long-jump back instead of exiting.
 */
#include "sdk_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <csetjmp>
#include <jpeglib.h>

namespace sdk_test {
namespace {

// base is the first member, which lets the library's error pointer be cast back to the whole
// ErrorManager in onJpegError.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces the default error exit, which would end the process, with a jump back to the setjmp in
// decompress.
void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void silence(j_common_ptr) {}

// Only C objects between setjmp and longjmp; rows go into a preallocated buffer.
bool decompress(const unsigned char* data, size_t size, DecodedImage* image) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    errors.base.output_message = silence;
    // setjmp returns nonzero only when onJpegError jumps here. Destroying the decompressor then
    // frees what libjpeg allocated before the failure.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Set after reading the header and before starting, so every decoded image comes out as three
    // bytes per pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image->width = static_cast<int>(info.output_width);
    image->height = static_cast<int>(info.output_height);
    // Sized once from the output dimensions: a 640×360 frame takes 691200 bytes.
    image->rgb.resize(size_t{info.output_width} * info.output_height * 3);
    while (info.output_scanline < info.output_height) {
        // output_scanline advances with each read, so this points at the next row's place in the
        // buffer.
        JSAMPROW row = image->rgb.data() + size_t{info.output_scanline} * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

// The 10 ms timer wakes processEvents even when no event comes, so the condition and the deadline
// are checked again. The condition is tested before the deadline, so a condition that already
// holds returns true even when the timeout is zero.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QTimer wakeUp;
    wakeUp.start(10);
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

std::optional<DecodedImage> decodeJpeg(const unsigned char* data, size_t size) {
    DecodedImage image;
    if (!decompress(data, size, &image))
        return std::nullopt;
    return image;
}

// context is the collector registered in CameraTest::SetUp. The item's name and size are read
// before any release, and the thread id lets tests check which thread delivered the event.
KcsError EventCollector::handle(uint32_t event, KcsRef item, void* context) {
    auto* collector = static_cast<EventCollector*>(context);
    DirectoryItemInfo info = itemInfo(item);
    collector->deliveries.push_back(
        Delivery{event, item, std::this_thread::get_id(), info.fileName, info.size});
    // The handle is still stored after this release, so the test must not use it afterwards.
    if (collector->releaseOnDelivery)
        KcsRelease(item);
    return KCS_OK;
}

// Releases only the handles that were not released at delivery, so each item is released exactly
// once before the list is emptied.
void EventCollector::releaseAll() {
    if (!releaseOnDelivery) {
        for (const Delivery& delivery : deliveries)
            KcsRelease(delivery.item);
    }
    deliveries.clear();
}

void SdkTest::SetUp() {
    // Resetting before initializing gives each test the factory state; a failing ASSERT here stops
    // the test before its body runs.
    kestrel_sim::reset();
    ASSERT_EQ(KcsInitializeSDK(), KCS_OK);
}

void SdkTest::TearDown() {
    KcsTerminateSDK();
}

KcsRef SdkTest::openCamera(int index) {
    KcsRef list = nullptr;
    KcsRef camera = nullptr;
    // EXPECT rather than ASSERT because the function returns a value; on failure, camera may come
    // back as nullptr.
    EXPECT_EQ(KcsGetCameraList(&list), KCS_OK);
    EXPECT_EQ(KcsGetChildAtIndex(list, index, &camera), KCS_OK);
    EXPECT_EQ(KcsOpenSession(camera), KCS_OK);
    KcsRelease(list);
    return camera;
}

void SdkTest::sendShotsToPc(KcsRef camera) {
    const int32_t toPc = KCS_SAVE_TO_HOST;
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_SAVE_TO, 0, sizeof toPc, &toPc), KCS_OK);
    EXPECT_EQ(KcsSetCapacity(camera, Capacity{0x7FFFFFFF, 0x1000, 1}), KCS_OK);
}

void CameraTest::SetUp() {
    SdkTest::SetUp();
    camera = openCamera();
    ASSERT_EQ(
        KcsSetObjectEventHandler(camera, KCS_EVENT_ALL_OBJECT, &EventCollector::handle, &collector),
        KCS_OK);
    sendShotsToPc(camera);
}

void CameraTest::shoot(size_t count) {
    // The target is taken before the command, so earlier items are not counted. >= lets a shot
    // announce more than count items.
    size_t expected = collector.deliveries.size() + count;
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_OK);
    ASSERT_TRUE(waitUntil([&] { return collector.deliveries.size() >= expected; }));
}

void CameraTest::setProperty(uint32_t id, int32_t value) {
    ASSERT_EQ(KcsSetPropertyData(camera, id, 0, sizeof value, &value), KCS_OK);
}

int32_t CameraTest::property(uint32_t id) {
    // An unlikely sentinel makes a failed read visible in the test's comparison.
    int32_t value = -12345;
    EXPECT_EQ(KcsGetPropertyData(camera, id, 0, sizeof value, &value), KCS_OK);
    return value;
}

// Ignores the cancel flag and returns OK, so the download runs to its end.
KcsError recordProgress(uint32_t percent, void* context, int32_t*) {
    static_cast<std::vector<uint32_t>*>(context)->push_back(percent);
    return KCS_OK;
}

Bytes downloadToMemory(KcsRef item, std::vector<uint32_t>* progress) {
    KcsRef stream = nullptr;
    EXPECT_EQ(KcsCreateMemoryStream(0, &stream), KCS_OK);
    if (progress != nullptr) {
        EXPECT_EQ(
            KcsSetProgressCallback(stream, &recordProgress, KCS_PROGRESS_PERIODICALLY, progress),
            KCS_OK);
    }
    // Asks for the item's full size, then copies the stream's bytes out before releasing it,
    // because the pointer belongs to the stream.
    EXPECT_EQ(KcsDownload(item, itemInfo(item).size, stream), KCS_OK);
    void* pointer = nullptr;
    uint64_t length = 0;
    EXPECT_EQ(KcsGetPointer(stream, &pointer), KCS_OK);
    EXPECT_EQ(KcsGetLength(stream, &length), KCS_OK);
    auto* bytes = static_cast<unsigned char*>(pointer);
    Bytes copy(bytes, bytes + length);
    KcsRelease(stream);
    return copy;
}

DirectoryItemInfo itemInfo(KcsRef item) {
    // Zero-initialized, so a failed query yields an empty name and size 0.
    DirectoryItemInfo info{};
    EXPECT_EQ(KcsGetDirectoryItemInfo(item, &info), KCS_OK);
    return info;
}

} // namespace sdk_test
