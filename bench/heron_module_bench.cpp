// The stand-in Heron module at memory speed (time factor 0): a 50 MB picture delivered to a
// data procedure in 64 KiB and 1 MiB pieces, and a 500 MB movie read through a 5 MiB buffer,
// each against plain memcpy of the same bytes in the same pieces, measured in the same run;
// and the memory the movie read takes, which must not grow with the movie.
#include "bench_support.h"
#include "heron_module_sim.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kPictureBytes = 50u * 1000 * 1000;
constexpr uint32_t kMovieBytes = 500u * 1000 * 1000;
constexpr uint32_t kMovieBuffer = 5u << 20;
constexpr int kRuns = 5;

HmdEntryPoint entry = nullptr;
int completions = 0;

void onCompletion(DeviceObject*, uint32_t, uint32_t, uint32_t, uint64_t, void*, int32_t) {
    ++completions;
}

template <typename T> uint64_t address(T* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

// Sends the command with the completion procedure and polls until it has completed.
int32_t run(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType = 0,
            uint64_t data = 0) {
    int before = completions;
    int32_t result = entry(object, command, param, dataType, data, onCompletion, nullptr);
    while (result == HMD_OK && completions == before)
        entry(object, HMD_CMD_POLL, 0, 0, 0, nullptr, nullptr);
    return result;
}

std::unique_ptr<DeviceObject> open(DeviceObject* parent, uint32_t id) {
    auto object = std::make_unique<DeviceObject>();
    entry(parent, HMD_CMD_OPEN, id, HMD_DATA_DEVICE_OBJECT_PTR, address(object.get()), nullptr,
          nullptr);
    return object;
}

struct Sink {
    std::vector<unsigned char> buffer;
    size_t received = 0;
};

int32_t collect(void* reference, const DataInfo* info, const void* data) {
    auto* sink = static_cast<Sink*>(reference);
    uint32_t length = info->length;
    std::memcpy(sink->buffer.data() + sink->received, data, length);
    sink->received += length;
    return HMD_OK;
}

double plainCopySeconds(size_t total, size_t piece) {
    std::vector<unsigned char> from(total, 0x5A);
    std::vector<unsigned char> to(total);
    return bestSeconds(kRuns, [&] {
        for (size_t offset = 0; offset < total; offset += piece)
            std::memcpy(to.data() + offset, from.data() + offset, std::min(piece, total - offset));
        keepAlive(to.data());
    });
}

void deliveryRatios(heron_sim::Control& control, DeviceObject* source) {
    control.setPictureSize(kPictureBytes);
    run(source, HMD_CMD_CAP_START, kCapability_Capture);
    std::vector<heron_sim::Item> items = control.items();
    auto item = open(source, items.back().id);
    auto image = open(item.get(), HMD_DATA_KIND_IMAGE);
    Sink sink{std::vector<unsigned char>(kPictureBytes), 0};
    CallbackRecord record{reinterpret_cast<uintptr_t>(&collect), address(&sink)};
    run(image.get(), HMD_CMD_CAP_SET, kCapability_DataProc, HMD_DATA_CALLBACK_PTR,
        address(&record));
    for (uint32_t piece : {64u << 10, 1u << 20}) {
        heron_sim::DeliveryShape shape;
        shape.pieces = {piece};
        control.setDeliveryShape(shape);
        double module = bestSeconds(
            kRuns, [&] { run(image.get(), HMD_CMD_CAP_START, kCapability_Transfer); },
            [&] { sink.received = 0; });
        double plain = plainCopySeconds(kPictureBytes, piece);
        std::printf("picture 50 MB in %4u KiB pieces: %.1f ms, memcpy %.1f ms, ratio %.2f\n",
                    piece >> 10, module * 1e3, plain * 1e3, module / plain);
    }
}

void movieRatio(heron_sim::Control& control, DeviceObject* source, uint32_t size) {
    control.setMovieSize(size);
    size_t before = control.items().size();
    run(source, HMD_CMD_CAP_SET, kCapability_LiveView, HMD_DATA_UNSIGNED, 1);
    run(source, HMD_CMD_CAP_SET, kCapability_MovieRecord, HMD_DATA_UNSIGNED, 1);
    run(source, HMD_CMD_CAP_SET, kCapability_MovieRecord, HMD_DATA_UNSIGNED, 0);
    while (control.items().size() == before)
        entry(source, HMD_CMD_POLL, 0, 0, 0, nullptr, nullptr);
    auto item = open(source, control.items().back().id);
    auto movie = open(item.get(), HMD_DATA_KIND_MOVIE);
    std::vector<unsigned char> buffer(kMovieBuffer);
    resetPeakResident();
    size_t resident = residentBytes();
    double module = bestSeconds(kRuns, [&] {
        MovieReadRecord record{HMD_MOVIE_READ_DATA, 0, 0, kMovieBuffer, address(buffer.data())};
        while (record.offset < size) {
            run(movie.get(), HMD_CMD_CAP_GET_ARRAY, kCapability_MovieData, HMD_DATA_MOVIE_READ_PTR,
                address(&record));
            record.offset += record.readLength;
        }
        keepAlive(buffer.data());
    });
    size_t growth = peakResidentBytes() - resident;
    std::vector<unsigned char> from(kMovieBuffer, 0x5A);
    double plain = bestSeconds(kRuns, [&] {
        for (uint32_t offset = 0; offset < size; offset += kMovieBuffer)
            std::memcpy(buffer.data(), from.data(), std::min(kMovieBuffer, size - offset));
        keepAlive(buffer.data());
    });
    std::printf("movie %3u MB through 5 MiB: %.1f ms, memcpy %.1f ms, ratio %.2f, "
                "peak memory +%.1f MB\n",
                size / 1000000, module * 1e3, plain * 1e3, module / plain, growth / 1e6);
}

} // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / "heron-module-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(HERON_MODULE_FILE, dir / "heron.hmd",
                               std::filesystem::copy_options::overwrite_existing);
    std::string path = (dir / "heron.hmd").string();
    heron_sim::Control* control = heron_sim::attach(path);
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (control == nullptr || module == nullptr)
        return 1;
    entry = reinterpret_cast<HmdEntryPoint>(dlsym(module, HMD_ENTRY_POINT_NAME));
    control->reset();
    auto moduleObject = open(nullptr, 0);
    CapEnum list{};
    run(moduleObject.get(), HMD_CMD_CAP_GET, kCapability_Children, HMD_DATA_CAP_ENUM_PTR,
        address(&list));
    uint32_t sourceId = 0;
    list.data = address(&sourceId);
    list.count = 1;
    run(moduleObject.get(), HMD_CMD_CAP_GET_ARRAY, kCapability_Children, HMD_DATA_CAP_ENUM_PTR,
        address(&list));
    auto source = open(moduleObject.get(), sourceId);
    deliveryRatios(*control, source.get());
    movieRatio(*control, source.get(), kMovieBytes / 10);
    movieRatio(*control, source.get(), kMovieBytes);
    return 0;
}
