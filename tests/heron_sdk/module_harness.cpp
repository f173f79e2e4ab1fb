/*
 * Loads the module file found in the working directory and calls it through its single entry
 * point. Each call to the entry point goes through send, which counts how deeply calls are nested
 * while it runs. Every callback first calls checkPlace. checkPlace counts a callback as misplaced
 * when it arrives outside any send, or on a thread other than the one that initialised this file's
 * statics. run sends a command and, when the module accepts it, polls until the completion
 * callback fires, then returns the completion's result. The procedure makers pair a static
 * callback with the address of the test's record, and the module calls the callback back with that
 * address.
 */
#include "module_harness.h"

#include <chrono>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace heron_test {
namespace {

int callDepth = 0;
int misplaced = 0;
const std::thread::id testThread = std::this_thread::get_id();

void checkPlace() {
    if (callDepth == 0 || std::this_thread::get_id() != testThread)
        ++misplaced;
}

// This takes the first entry ending in ".hmd" in readdir order, and that order is unspecified; a
// name that is just ".hmd" is skipped by the length check.
std::string firstModuleFile() {
    DIR* directory = opendir(".");
    if (directory == nullptr)
        throw std::runtime_error("working directory cannot be read");
    std::string found;
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".hmd") == 0) {
            found = name;
            break;
        }
    }
    closedir(directory);
    // An absolute path is built because dlopen treats a name without a slash as a library to
    // search for, not as a file in the working directory.
    char directoryName[4096];
    if (found.empty() || getcwd(directoryName, sizeof directoryName) == nullptr)
        throw std::runtime_error("no module file in the working directory");
    return std::string(directoryName) + "/" + found;
}

// Only the last completion is kept: each call bumps count, which waitFor watches, and overwrites
// result, command and param.
void onCompletion(DeviceObject*, uint32_t command, uint32_t param, uint32_t, uint64_t,
                  void* reference, int32_t result) {
    checkPlace();
    auto* completion = static_cast<Completion*>(reference);
    ++completion->count;
    completion->result = result;
    completion->command = command;
    completion->param = param;
}

void onEvent(void* reference, uint32_t event, uint64_t data) {
    checkPlace();
    auto* events = static_cast<Events*>(reference);
    events->received.emplace_back(event, data);
    if (events->react)
        events->react(event, data);
}

int32_t onData(void* reference, const DataInfo* info, const void* data) {
    checkPlace();
    auto* pieces = static_cast<Pieces*>(reference);
    pieces->infos.push_back(PieceInfo{info->kindFlags, info->fileType, info->total, info->start,
                                      info->length, info->fileRemoved, info->rows,
                                      info->bytesPerRow, info->imageRemoved});
    bool fileData = (info->kindFlags & HMD_INFO_FILE_DATA) != 0;
    // File data gives its length directly, while image data is measured in rows; for example, 4
    // rows of 3072 bytes append 12288 bytes.
    size_t length = fileData ? info->length : size_t{info->rows} * info->bytesPerRow;
    const auto* bytes = static_cast<const unsigned char*>(data);
    pieces->bytes.insert(pieces->bytes.end(), bytes, bytes + length);
    // This records how many completions the transfer had received when the piece arrived, so a
    // test can tell whether the pieces came before the completion.
    if (pieces->transfer != nullptr)
        pieces->completionsBefore = pieces->transfer->count;
    size_t turn = pieces->infos.size() - 1;
    // answers is indexed by piece number: with answers {HMD_OK, X}, the second piece returns X,
    // and every piece after the list's end returns HMD_OK.
    return turn < pieces->answers.size() ? pieces->answers[turn] : HMD_OK;
}

void onProgress(void* reference, DeviceObject*, uint32_t, uint32_t done, uint32_t total) {
    checkPlace();
    static_cast<Pieces*>(reference)->progress.emplace_back(done, total);
}

uint32_t onUiRequest(void* reference, const UiRequest* request) {
    checkPlace();
    auto* requests = static_cast<UiRequests*>(reference);
    requests->types.push_back(request->type);
    // The prompt is carried as an integer holding an address; a null address is recorded as an
    // empty string.
    const char* prompt = reinterpret_cast<const char*>(static_cast<uintptr_t>(request->prompt));
    requests->prompts.push_back(prompt == nullptr ? "" : prompt);
    return requests->answer;
}

template <typename Proc, typename T> CallbackRecord record(Proc procedure, T& reference) {
    return CallbackRecord{reinterpret_cast<uintptr_t>(procedure), address(&reference)};
}

} // namespace

HmdEntryPoint entryPoint() {
    // The static is initialised once, on the first call; if the lambda throws, the next call tries
    // again. RTLD_NOW resolves all of the module's symbols at load time, so any that are missing
    // fail here.
    static HmdEntryPoint entry = [] {
        void* module = dlopen(firstModuleFile().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            throw std::runtime_error("module cannot be loaded");
        auto found = reinterpret_cast<HmdEntryPoint>(dlsym(module, HMD_ENTRY_POINT_NAME));
        if (found == nullptr)
            throw std::runtime_error("module has no entry point");
        return found;
    }();
    return entry;
}

int32_t send(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
             uint64_t data, Completion* completion) {
    ++callDepth;
    int32_t result = entryPoint()(object, command, param, dataType, data,
                                  completion != nullptr ? onCompletion : nullptr, completion);
    --callDepth;
    return result;
}

int32_t poll(DeviceObject* object) {
    return send(object, HMD_CMD_POLL, 0, HMD_DATA_NONE, 0, nullptr);
}

// Returns the number of polls it took, 0 when the completion had already arrived, and -1 after
// pollLimit polls with no completion; the sleep is skipped once the completion has arrived.
int waitFor(DeviceObject* object, const Completion& completion, int pollLimit, int sleepMs) {
    int polls = 0;
    while (completion.count == 0) {
        if (polls == pollLimit)
            return -1;
        poll(object);
        ++polls;
        if (completion.count == 0 && sleepMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    }
    return polls;
}

int32_t run(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
            uint64_t data) {
    Completion completion;
    int32_t immediate = send(object, command, param, dataType, data, &completion);
    // A result other than HMD_OK means the command was refused at once, so no completion is
    // awaited.
    if (immediate != HMD_OK)
        return immediate;
    // 20000 polls with a 1 ms sleep after each one allow at least 20 seconds before the harness
    // gives up.
    if (waitFor(object, completion, 20000, 1) < 0)
        throw std::runtime_error("a command never completed");
    return completion.result;
}

int Events::count(uint32_t event) const {
    int found = 0;
    for (const auto& [number, data] : received)
        found += number == event ? 1 : 0;
    return found;
}

CallbackRecord eventProcedure(Events& events) {
    return record(&onEvent, events);
}
CallbackRecord dataProcedure(Pieces& pieces) {
    return record(&onData, pieces);
}
CallbackRecord progressProcedure(Pieces& pieces) {
    return record(&onProgress, pieces);
}
CallbackRecord uiRequestProcedure(UiRequests& requests) {
    return record(&onUiRequest, requests);
}

int misplacedCallbacks() {
    return misplaced;
}

} // namespace heron_test
