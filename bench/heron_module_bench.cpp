// The stand-in Heron module at memory speed (time factor 0): a 50 MB picture delivered to a
// data procedure in 64 KiB and 1 MiB pieces, and a 500 MB movie read through a 5 MiB buffer,
// each against plain memcpy of the same bytes in the same pieces, measured in the same run;
// and the memory the movie read takes, which must not grow with the movie. Each measured run
// must have received every byte of the camera's picture or movie; else the benchmark ends with
// status 1 and the reason. --quick: a 5 MB picture, movies of 5 and 50 MB and few runs.
#include "bench_support.h"
#include "heron_module_sim.h"
#include "sim_media/content_hash.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// One configuration: the picture and movie sizes in bytes, and the number of measured runs whose
// best time counts.
struct Sizes {
    uint32_t pictureBytes;
    uint32_t movieBytes;
    int runs;
};

// Sizes are in decimal megabytes, so 500,000,000 bytes, which still fits in uint32_t.
constexpr Sizes kFull{50u * 1000 * 1000, 500u * 1000 * 1000, 5};
constexpr Sizes kQuick{5u * 1000 * 1000, 50u * 1000 * 1000, 2};
// 5 << 20 = 5,242,880 bytes is what each movie read may fill, and readMovie stops at any
// readLength above it.
constexpr uint32_t kMovieBuffer = 5u << 20;
// The bound on each wait for a command's completion, and on the wait for a recorded movie to
// appear.
constexpr std::chrono::seconds kCommandLimit{30};

// Set once in main from the loaded module, and every command goes through it.
HmdEntryPoint entry = nullptr;
// Only onCompletion writes completions and lastCompletion. run compares the count from before a
// command with the count after it, so commands must be sent one at a time.
int completions = 0;
int32_t lastCompletion = HMD_OK;

// The procedure passed with each command keeps only the count and the last result.
void onCompletion(DeviceObject*, uint32_t, uint32_t, uint32_t, uint64_t, void*, int32_t result) {
    ++completions;
    lastCompletion = result;
}

// Pointers reach the module as 64-bit integers in the data argument.
template <typename T> uint64_t address(T* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

std::string commandText(uint32_t command, uint32_t param) {
    return "command " + std::to_string(command) + " (" + std::to_string(param) + ")";
}

// Sends the command with the completion procedure and polls until it has completed; the
// command must be accepted and succeed.
void run(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType = 0,
         uint64_t data = 0) {
    // The count is taken before sending, so a completion is seen whether it arrives within the
    // entry call (the loop never runs) or during a later poll.
    const int before = completions;
    const int32_t result = entry(object, command, param, dataType, data, onCompletion, nullptr);
    requireValid(result == HMD_OK,
                 commandText(command, param) + " refused with " + std::to_string(result));
    const auto deadline = std::chrono::steady_clock::now() + kCommandLimit;
    while (completions == before) {
        // Polling drives the module. HMD_PENDING only means the command has not finished, so the
        // loop keeps going.
        const int32_t polled = entry(object, HMD_CMD_POLL, 0, 0, 0, nullptr, nullptr);
        requireValid(polled == HMD_OK || polled == HMD_PENDING,
                     "a poll failed with " + std::to_string(polled));
        // The deadline is checked after each poll, so a command that never completes ends the
        // benchmark instead of hanging it.
        requireValid(std::chrono::steady_clock::now() < deadline,
                     commandText(command, param) + " did not complete");
    }
    requireValid(lastCompletion == HMD_OK,
                 commandText(command, param) + " completed with " + std::to_string(lastCompletion));
}

// The caller allocates the object and passes its address for the module to fill. A null parent
// opens the module itself, as main does.
std::unique_ptr<DeviceObject> open(DeviceObject* parent, uint32_t id) {
    auto object = std::make_unique<DeviceObject>();
    const int32_t result = entry(parent, HMD_CMD_OPEN, id, HMD_DATA_DEVICE_OBJECT_PTR,
                                 address(object.get()), nullptr, nullptr);
    requireValid(result == HMD_OK, "object " + std::to_string(id) + " cannot be opened");
    return object;
}

// What the camera made last; the benchmark needs it to have made one.
heron_sim::MadeFile lastMade(heron_sim::Control& control, std::size_t before, uint64_t size) {
    const std::vector<heron_sim::MadeFile> made = control.madeFiles();
    // The list must have grown and its newest entry must have the size asked for, for example
    // 5,000,000 bytes for a quick picture.
    requireValid(made.size() > before && made.back().size == size,
                 "the camera made no file of " + std::to_string(size) + " bytes");
    return made.back();
}

// Where the data procedure puts the picture: a buffer as large as the whole picture, the count
// received and whether a piece did not fit.
struct Sink {
    std::vector<unsigned char> buffer;
    size_t received = 0;
    bool overrun = false;
};

int32_t collect(void* reference, const DataInfo* info, const void* data) {
    auto* sink = static_cast<Sink*>(reference);
    uint32_t length = info->length;
    // The piece is compared with the room left, not with received plus length. If a 1 MiB piece
    // arrives with 500,000 bytes of room, overrun is set and the piece is refused.
    if (length > sink->buffer.size() - sink->received) {
        sink->overrun = true;
        return HMD_ERR_INVALID_PARAMETER;
    }
    std::memcpy(sink->buffer.data() + sink->received, data, length);
    sink->received += length;
    return HMD_OK;
}

// Source and target are allocated outside the timed part. Only the piecewise copy is timed.
double plainCopySeconds(size_t total, size_t piece, int runs) {
    std::vector<unsigned char> from(total, 0x5A);
    std::vector<unsigned char> to(total);
    return bestSeconds(runs, [&] {
        // The last piece may be shorter: 5,000,000 bytes in 1 MiB pieces gives four full pieces
        // and one of 805,696.
        for (size_t offset = 0; offset < total; offset += piece)
            std::memcpy(to.data() + offset, from.data() + offset, std::min(piece, total - offset));
        keepAlive(to.data());
    });
}

void deliveryRatios(heron_sim::Control& control, DeviceObject* source, const Sizes& sizes) {
    control.setPictureSize(sizes.pictureBytes);
    const std::size_t before = control.madeFiles().size();
    // The picture's id comes from the control's list of made files, not from the capture command.
    run(source, HMD_CMD_CAP_START, kCapability_Capture);
    const heron_sim::MadeFile picture = lastMade(control, before, sizes.pictureBytes);
    auto item = open(source, picture.id);
    auto image = open(item.get(), HMD_DATA_KIND_IMAGE);
    Sink sink{std::vector<unsigned char>(sizes.pictureBytes), 0, false};
    // The data procedure and its reference travel by address in a CallbackRecord. sink and record
    // must outlive every transfer below.
    CallbackRecord record{reinterpret_cast<uintptr_t>(&collect), address(&sink)};
    run(image.get(), HMD_CMD_CAP_SET, kCapability_DataProc, HMD_DATA_CALLBACK_PTR,
        address(&record));
    // This check runs after each measured transfer: no overrun, every byte received, and the
    // camera's content hash.
    const auto receivedWhole = [&] {
        requireValid(!sink.overrun && sink.received == sizes.pictureBytes &&
                         sim_media::contentHash(sink.buffer.data(), sink.received) == picture.hash,
                     "the data procedure did not receive the camera's picture");
    };
    for (uint32_t piece : {64u << 10, 1u << 20}) {
        heron_sim::DeliveryShape shape;
        shape.pieces = {piece};
        // This shape holds for every transfer in this pass of the loop.
        control.setDeliveryShape(shape);
        double module = bestSeconds(
            sizes.runs, [&] { run(image.get(), HMD_CMD_CAP_START, kCapability_Transfer); },
            [&] {
                // The buffer is cleared untimed before each run, so bytes from the run before
                // cannot pass the check.
                sink.received = 0;
                std::fill(sink.buffer.begin(), sink.buffer.end(), 0);
            },
            receivedWhole);
        double plain = plainCopySeconds(sizes.pictureBytes, piece, sizes.runs);
        std::printf("picture %u MB in %4u KiB pieces: %.1f ms, memcpy %.1f ms, ratio %.2f\n",
                    sizes.pictureBytes / 1000000, piece >> 10, module * 1e3, plain * 1e3,
                    ratio(module, plain));
    }
}

// Reads the movie from offset 0 to its end through the buffer; the bytes read, also when a
// read returns nothing before the end (then the read stops there). With hash, the bytes go
// into it.
uint64_t readMovie(DeviceObject* movie, uint32_t size, std::vector<unsigned char>& buffer,
                   sim_media::ContentHash* hash = nullptr) {
    // One record serves every read. The module sets readLength, and the loop moves offset on by
    // it.
    MovieReadRecord record{HMD_MOVIE_READ_DATA, 0, 0, kMovieBuffer, address(buffer.data())};
    uint64_t total = 0;
    while (record.offset < size) {
        run(movie, HMD_CMD_CAP_GET_ARRAY, kCapability_MovieData, HMD_DATA_MOVIE_READ_PTR,
            address(&record));
        // A read of zero, or one longer than the buffer, ends the loop early, so the caller sees a
        // total below size.
        if (record.readLength == 0 || record.readLength > kMovieBuffer)
            break;
        if (hash != nullptr)
            hash->add(buffer.data(), record.readLength);
        total += record.readLength;
        record.offset += record.readLength;
    }
    keepAlive(buffer.data());
    return total;
}

void movieRatio(heron_sim::Control& control, DeviceObject* source, uint32_t size, int runs) {
    control.setMovieSize(size);
    const std::size_t before = control.madeFiles().size();
    // Live view on, then recording started and stopped, makes the camera record a movie of the
    // size set above.
    run(source, HMD_CMD_CAP_SET, kCapability_LiveView, HMD_DATA_UNSIGNED, 1);
    run(source, HMD_CMD_CAP_SET, kCapability_MovieRecord, HMD_DATA_UNSIGNED, 1);
    run(source, HMD_CMD_CAP_SET, kCapability_MovieRecord, HMD_DATA_UNSIGNED, 0);
    const auto deadline = std::chrono::steady_clock::now() + kCommandLimit;
    // The movie may only appear after some polls. If none does, lastMade ends the benchmark.
    while (control.madeFiles().size() == before && std::chrono::steady_clock::now() < deadline)
        entry(source, HMD_CMD_POLL, 0, 0, 0, nullptr, nullptr);
    const heron_sim::MadeFile made = lastMade(control, before, size);
    auto item = open(source, made.id);
    auto movie = open(item.get(), HMD_DATA_KIND_MOVIE);
    std::vector<unsigned char> buffer(kMovieBuffer);
    sim_media::ContentHash hash;
    // One untimed read through the hash proves the content. The timed reads below only count
    // bytes.
    requireValid(readMovie(movie.get(), size, buffer, &hash) == size && hash.value() == made.hash,
                 "the movie read does not give the camera's movie");
    // The peak is reset and the baseline taken after the buffer and the first read exist, so
    // growth counts only what the timed reads add.
    resetPeakResident();
    size_t resident = residentBytes();
    uint64_t read = 0;
    double module = bestSeconds(
        runs, [&] { read = readMovie(movie.get(), size, buffer); }, {},
        [&] { requireValid(read == size, "a movie read stopped before the movie's end"); });
    size_t growth = peakResidentBytes() - resident;
    std::vector<unsigned char> from(kMovieBuffer, 0x5A);
    double plain = bestSeconds(runs, [&] {
        // Every chunk is copied over the same 5 MiB buffer, as the module's reads reuse it, with
        // the last chunk cut to what remains.
        for (uint32_t offset = 0; offset < size; offset += kMovieBuffer)
            std::memcpy(buffer.data(), from.data(), std::min(kMovieBuffer, size - offset));
        keepAlive(buffer.data());
    });
    std::printf("movie %3u MB through 5 MiB: %.1f ms, memcpy %.1f ms, ratio %.2f, "
                "peak memory +%.1f MB\n",
                size / 1000000, module * 1e3, plain * 1e3, ratio(module, plain), growth / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    const Sizes& sizes = quickRun(argc, argv) ? kQuick : kFull;
    enterScratchDirectory(std::filesystem::temp_directory_path() / "heron-module-bench");
    // attach and dlopen are both given this copied file's path.
    std::filesystem::copy_file(HERON_MODULE_FILE, "heron.hmd");
    const std::string path = (std::filesystem::current_path() / "heron.hmd").string();
    heron_sim::Control* control = heron_sim::attach(path);
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    requireValid(control != nullptr && module != nullptr, "the Heron module cannot be loaded");
    entry = reinterpret_cast<HmdEntryPoint>(dlsym(module, HMD_ENTRY_POINT_NAME));
    requireValid(entry != nullptr, "the Heron module has no entry point");
    control->reset();
    auto moduleObject = open(nullptr, 0);
    // An empty CapEnum is sent first. Then the list points at one id with count 1, so the array
    // get writes the first child into sourceId.
    CapEnum list{};
    run(moduleObject.get(), HMD_CMD_CAP_GET, kCapability_Children, HMD_DATA_CAP_ENUM_PTR,
        address(&list));
    uint32_t sourceId = 0;
    list.data = address(&sourceId);
    list.count = 1;
    run(moduleObject.get(), HMD_CMD_CAP_GET_ARRAY, kCapability_Children, HMD_DATA_CAP_ENUM_PTR,
        address(&list));
    auto source = open(moduleObject.get(), sourceId);
    deliveryRatios(*control, source.get(), sizes);
    // The movie is read first at a tenth of its size (50 MB full, 5 MB quick), then whole, so the
    // two memory growths can be compared.
    movieRatio(*control, source.get(), sizes.movieBytes / 10, sizes.runs);
    movieRatio(*control, source.get(), sizes.movieBytes, sizes.runs);
    return 0;
}
