/*
 * Gives the module's tests their shared setup. A global environment copies the built module into a
 * fresh temporary directory, makes that the working directory and attaches the simulator's
 * control, which control() then hands to every test. Each test resets that control and opens the
 * module object. It keeps each object that open() opens in objects_, so TearDown can close them
 * newest first and check that nothing stays open and that no procedure was called out of place.
 * The capability helpers go through run, which waits for the completion, and a small libjpeg
 * decoder lets tests inspect the pictures.
 */
#include "module_test.h"

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <jpeglib.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace heron_test {
namespace {

// Set by ModuleEnvironment::SetUp; while it is still null, control() throws.
heron_sim::Control* attached = nullptr;

// libjpeg's error manager followed by a jump target; onJpegError casts info->err back to this
// struct, which works because base is its first member.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process, so a corrupt or truncated JPEG
// jumps back to decode's setjmp instead.
void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Decodes into RGB, three bytes per pixel, one scanline at a time; returns false on any libjpeg
// error.
bool decode(const std::vector<unsigned char>& bytes, DecodedJpeg& image) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    // setjmp returns nonzero only when onJpegError jumps back here; the decompressor is destroyed
    // on that path too.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Asks libjpeg for RGB output whatever the file's colour space, so the three-byte stride below
    // holds.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // Example: an output 2400 pixels wide gives 7200 bytes a row, and scanline n is written
    // starting at byte 7200 * n.
    size_t rowBytes = size_t{info.output_width} * 3;
    image.rgb.assign(rowBytes * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {image.rgb.data() + rowBytes * info.output_scanline};
        jpeg_read_scanlines(&info, rows, 1);
    }
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

// Throws when ModuleEnvironment::SetUp has not attached a control yet.
heron_sim::Control& control() {
    if (attached == nullptr)
        throw std::runtime_error("the module has no control");
    return *attached;
}

void ModuleEnvironment::SetUp() {
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is kept in a
    // writable string.
    std::string pattern = (fs::temp_directory_path() / "heron-module-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    // The copy takes the .hmd extension so it is the file that the harness's entryPoint looks for
    // in the working directory.
    fs::copy_file(HERON_MODULE_FILE, fs::path(directory_) / "heron.hmd");
    // Switching the working directory is what makes that lookup find this copy.
    fs::current_path(directory_);
    attached = heron_sim::attach(directory_ + "/heron.hmd");
}

// Removal errors are ignored so that cleanup cannot fail the test run.
void ModuleEnvironment::TearDown() {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

// The reset comes first so each test starts from the simulator's defaults; the module object is
// then opened with a null parent and id 0.
void ModuleTest::SetUp() {
    control().reset();
    module = open(nullptr, 0);
    ASSERT_NE(module, nullptr);
}

void ModuleTest::TearDown() {
    // Closes newest first so children go before their parents; the answers are not checked.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        send(it->get(), HMD_CMD_CLOSE, 0, HMD_DATA_NONE, 0, nullptr);
    // Only objects opened through open() are closed above, so this count also catches objects a
    // test opened with send and left open.
    EXPECT_EQ(control().openObjects(), 0);
    EXPECT_EQ(misplacedCallbacks(), 0);
    control().reset();
}

DeviceObject* ModuleTest::open(DeviceObject* parent, uint32_t id, int32_t* result) {
    auto object = std::make_unique<DeviceObject>();
    // A recognisable reference that the module is expected to leave untouched.
    object->clientRef = 0xC1;
    // Sent without a completion procedure; the immediate answer is the result.
    int32_t answer =
        send(parent, HMD_CMD_OPEN, id, HMD_DATA_DEVICE_OBJECT_PTR, address(object.get()), nullptr);
    if (result != nullptr)
        *result = answer;
    // On failure the unique_ptr frees the object and null is returned.
    if (answer != HMD_OK)
        return nullptr;
    // The module holds this object's address, and the unique_ptr keeps that address stable until
    // the test ends.
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

int32_t ModuleTest::close(DeviceObject* object) {
    return send(object, HMD_CMD_CLOSE, 0, HMD_DATA_NONE, 0, nullptr);
}

DeviceObject* ModuleTest::openSource() {
    // Opens the first source the module lists; null when no source is listed.
    std::vector<uint32_t> sources = children(module);
    return sources.empty() ? nullptr : open(module, sources.front());
}

// This is a two-step read. CAP_GET fills count and elementSize, then CAP_GET_ARRAY copies into the
// buffer that list.data points at. The result is empty when ids are not 4 bytes each or when
// either call fails.
std::vector<uint32_t> ModuleTest::children(DeviceObject* object) {
    CapEnum list{};
    if (run(object, HMD_CMD_CAP_GET, kCapability_Children, HMD_DATA_CAP_ENUM_PTR, address(&list)) !=
            HMD_OK ||
        list.elementSize != 4)
        return {};
    std::vector<uint32_t> ids(list.count);
    list.data = address(ids.data());
    if (run(object, HMD_CMD_CAP_GET_ARRAY, kCapability_Children, HMD_DATA_CAP_ENUM_PTR,
            address(&list)) != HMD_OK)
        return {};
    // The count after the second call decides the length of the result.
    ids.resize(list.count);
    return ids;
}

std::vector<CapInfo> ModuleTest::capabilities(DeviceObject* object) {
    // The count comes first, then CAP_INFO with that count as param so the module knows how many
    // records the buffer holds.
    uint32_t count = 0;
    if (run(object, HMD_CMD_CAP_COUNT, 0, HMD_DATA_UINT32_PTR, address(&count)) != HMD_OK)
        return {};
    std::vector<CapInfo> records(count);
    if (run(object, HMD_CMD_CAP_INFO, count, HMD_DATA_CAP_INFO_PTR, address(records.data())) !=
        HMD_OK)
        return {};
    return records;
}

int32_t ModuleTest::setProcedure(DeviceObject* object, uint32_t capability,
                                 const CallbackRecord& record) {
    // The module is given the address of this local copy, not the caller's record.
    CallbackRecord copy = record;
    return run(object, HMD_CMD_CAP_SET, capability, HMD_DATA_CALLBACK_PTR, address(&copy));
}

uint32_t ModuleTest::getUnsigned(DeviceObject* object, uint32_t capability) {
    // All ones, so a failed get returns a visibly unset value as well as failing the EXPECT.
    uint32_t value = 0xFFFFFFFF;
    EXPECT_EQ(run(object, HMD_CMD_CAP_GET, capability, HMD_DATA_UINT32_PTR, address(&value)),
              HMD_OK);
    return value;
}

int32_t ModuleTest::setUnsigned(DeviceObject* object, uint32_t capability, uint32_t value) {
    // HMD_DATA_UNSIGNED carries the value itself in the data argument, not a pointer to it.
    return run(object, HMD_CMD_CAP_SET, capability, HMD_DATA_UNSIGNED, value);
}

// The condition is tested before the deadline, so one that already holds returns true without
// polling; it is tested again after each poll so the sleep can be skipped.
bool ModuleTest::pollUntil(DeviceObject* object, const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        poll(object);
        if (!condition())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Empty input is refused before libjpeg sees it.
std::optional<DecodedJpeg> decodeJpeg(const std::vector<unsigned char>& bytes) {
    DecodedJpeg image{0, 0, {}};
    if (bytes.empty() || !decode(bytes, image))
        return std::nullopt;
    return image;
}

std::optional<std::pair<int, int>> jpegSize(const std::vector<unsigned char>& bytes) {
    std::optional<DecodedJpeg> image = decodeJpeg(bytes);
    if (!image)
        return std::nullopt;
    return std::make_pair(image->width, image->height);
}

} // namespace heron_test
