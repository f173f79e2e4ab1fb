/*
 * Records a session with a real module as a tape. entryPoint receives each driver call, passes it
 * to the real entry point, and writes the call's result, the actions the module took during the
 * call, and an End marker. Callbacks the driver registers through capability sets are swapped for
 * recorder wrappers. Those wrappers log events, progress, UI requests and completions into the
 * current frame, then call the original procedure. Each entryPoint call pushes a frame, so actions
 * taken during the real call are gathered apart and appended after the result; frame 0 is the
 * whole tape. All state is one function-static Recording that start resets, except the piece sink.
 */
#include "module_recorder.h"

#include "module_tape.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace module_recorder {
namespace {

// Byte that noteNoConsole writes into the current frame.
constexpr uint8_t kNoConsole = 0xFF;

// A procedure the driver registered, and the object it was registered on.
struct Registered {
    DeviceObject* object;
    // Copied by value from the driver's record when the procedure is registered.
    CallbackRecord original;
};

struct Recording {
    HmdEntryPoint real = nullptr;
    uint64_t largestBlock = 0;
    // A stack of frames: the back collects actions of the innermost call under way, and the front
    // is the finished tape.
    std::vector<TapeWriter> frames = std::vector<TapeWriter>(1); // [0]: the whole tape
    std::vector<DeviceObject*> objects;
    // Commands still waiting for completion. A Complete entry records a position in this vector,
    // so removing entries shifts the positions of later ones down.
    std::vector<module_tape::Pending*> inFlight;
    // Owns every Pending for the whole recording, so the reference handed to the module stays
    // valid after its entry leaves inFlight.
    std::deque<std::unique_ptr<module_tape::Pending>> commands;
    // deque::push_back keeps references to existing elements valid, so the Registered and
    // substitute addresses already given to the module survive later registrations.
    std::deque<std::unique_ptr<Registered>> registrations;
    std::deque<CallbackRecord> substitutes;
    PieceSink pieces;
};

Recording& recording() {
    static Recording current;
    return current;
}

TapeWriter& frame() {
    return recording().frames.back();
}

// An object not in the list yields the list's size, which during an open call is exactly the index
// the object gets once it is added.
uint8_t objectIndex(DeviceObject* object) {
    const std::vector<DeviceObject*>& objects = recording().objects;
    const auto found = std::find(objects.begin(), objects.end(), object);
    return static_cast<uint8_t>(found - objects.begin());
}

// Stands in for the driver's completion. It records the command's position in inFlight at this
// moment (the list size if the command is absent), the result and the payload, then calls the
// driver's procedure with the driver's own reference.
void completion(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                uint64_t data, void* reference, int32_t result) {
    auto* pending = static_cast<module_tape::Pending*>(reference);
    std::vector<module_tape::Pending*>& inFlight = recording().inFlight;
    const auto position = std::find(inFlight.begin(), inFlight.end(), pending);
    frame().u8(module_tape::Complete);
    frame().u8(static_cast<uint8_t>(position - inFlight.begin()));
    frame().i32(result);
    // Blocks longer than largestBlock are cut to it on the tape.
    module_tape::ToTape io(frame(), recording().largestBlock);
    module_tape::completionPayload(io, *pending);
    if (position != inFlight.end())
        inFlight.erase(position);
    pending->completion(object, command, param, dataType, data, pending->reference, result);
}

void event(void* reference, uint32_t number, uint64_t data) {
    auto* registered = static_cast<Registered*>(reference);
    frame().u8(module_tape::Event);
    frame().u8(objectIndex(registered->object));
    frame().u32(number);
    frame().u64(data);
    reinterpret_cast<HmdEventProc>(registered->original.procedure)(
        module_tape::address(registered->original.reference), number, data);
}

// Only done and total are recorded; the capability is passed to the driver but not logged.
void progress(void* reference, DeviceObject* object, uint32_t capability, uint32_t done,
              uint32_t total) {
    auto* registered = static_cast<Registered*>(reference);
    frame().u8(module_tape::Progress);
    frame().u8(objectIndex(registered->object));
    frame().u32(done);
    frame().u32(total);
    reinterpret_cast<HmdProgressProc>(registered->original.procedure)(
        module_tape::address(registered->original.reference), object, capability, done, total);
}

// A null pointer and an empty text are both recorded as zero bytes. Otherwise at most
// HMD_TEXT_LENGTH bytes are kept, without the terminator.
void text(uint64_t address) {
    const char* value = static_cast<const char*>(module_tape::address(address));
    if (value == nullptr)
        frame().bytes(nullptr, 0);
    else
        frame().bytes(value, strnlen(value, HMD_TEXT_LENGTH));
}

// Records the request's type and texts; the driver's answer is returned to the module but not
// written here.
uint32_t uiRequest(void* reference, const UiRequest* request) {
    auto* registered = static_cast<Registered*>(reference);
    frame().u8(module_tape::UiRequest);
    frame().u8(objectIndex(registered->object));
    frame().u32(request->type);
    text(request->prompt);
    text(request->detail);
    return reinterpret_cast<HmdUiRequestProc>(registered->original.procedure)(
        module_tape::address(registered->original.reference), request);
}

// Pieces do not go on the tape; they go only to the sink.
int32_t dataPiece(void* reference, const DataInfo* info, const void* data) {
    auto* registered = static_cast<Registered*>(reference);
    if (recording().pieces && info != nullptr) {
        const bool fileData = (info->kindFlags & HMD_INFO_FILE_DATA) != 0;
        // File data uses its stated length; other data uses rows times bytesPerRow, computed in 64
        // bits. For example, 4000 rows of 6000 bytes gives 24,000,000.
        const uint64_t length = fileData ? info->length : uint64_t{info->rows} * info->bytesPerRow;
        recording().pieces(*info, data, length);
    }
    return reinterpret_cast<HmdDataProc>(registered->original.procedure)(
        module_tape::address(registered->original.reference), info, data);
}

// Only these four capabilities get wrappers; any other procedure record passes through untouched.
const void* wrapperFor(uint32_t capability) {
    switch (capability) {
    case kCapability_ProgressProc:
        return reinterpret_cast<const void*>(&progress);
    case kCapability_EventProc:
        return reinterpret_cast<const void*>(&event);
    case kCapability_DataProc:
        return reinterpret_cast<const void*>(&dataPiece);
    case kCapability_UiRequestProc:
        return reinterpret_cast<const void*>(&uiRequest);
    default:
        return nullptr;
    }
}

// The driver's procedure record for the module, with the recorder's procedure in its place.
uint64_t substituteProcedure(DeviceObject* object, uint32_t capability, uint64_t data) {
    const void* wrapper = wrapperFor(capability);
    // A capability without a wrapper, or a null record address, is sent to the module unchanged.
    if (wrapper == nullptr || data == 0)
        return data;
    CallbackRecord original;
    std::memcpy(&original, module_tape::address(data), sizeof original);
    // A record with no procedure is also passed on unchanged.
    if (original.procedure == 0)
        return data;
    Recording& state = recording();
    state.registrations.push_back(std::make_unique<Registered>(Registered{object, original}));
    // The substitute points at the wrapper, with the Registered entry as its reference, so the
    // wrapper can find the object and the original procedure.
    state.substitutes.push_back(
        CallbackRecord{module_tape::pointerValue(wrapper),
                       module_tape::pointerValue(state.registrations.back().get())});
    return module_tape::pointerValue(&state.substitutes.back());
}

} // namespace

// The sink is moved out and back because assigning a fresh Recording would clear it along with
// everything else.
void start(HmdEntryPoint real, uint64_t largestBlock) {
    PieceSink pieces = std::move(recording().pieces);
    recording() = Recording{};
    recording().pieces = std::move(pieces);
    recording().real = real;
    recording().largestBlock = largestBlock;
}

// Meant to be called once every entryPoint call has returned, when only frame 0 remains.
std::vector<uint8_t> take() {
    return recording().frames.front().take();
}

void setPieceSink(PieceSink sink) {
    recording().pieces = std::move(sink);
}

int32_t entryPoint(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                   uint64_t data, HmdCompletionProc completionProc, void* reference) {
    Recording& state = recording();
    module_tape::Pending* pending = nullptr;
    // Only calls that carry a completion procedure get a Pending. The real module then receives
    // the completion wrapper, with the Pending as its reference.
    if (completionProc != nullptr) {
        state.commands.push_back(std::make_unique<module_tape::Pending>(module_tape::describe(
            object, command, param, dataType, data, completionProc, reference)));
        pending = state.commands.back().get();
        state.inFlight.push_back(pending);
    }
    uint64_t sent = data;
    if (command == HMD_CMD_CAP_SET && dataType == HMD_DATA_CALLBACK_PTR)
        sent = substituteProcedure(object, param, data);
    // The frame is pushed before the real call so that callbacks during the call write into it
    // rather than into the caller's frame.
    state.frames.emplace_back();
    const int32_t result = state.real(object, command, param, dataType, sent,
                                      pending != nullptr ? completion : nullptr, pending);
    TapeWriter actions = std::move(state.frames.back());
    state.frames.pop_back();
    // A command the module did not accept is dropped from inFlight, so it no longer counts in the
    // positions of later Complete entries.
    if (pending != nullptr && !module_tape::accepted(command, result))
        std::erase(state.inFlight, pending);
    frame().i32(result);
    // For an open command, data holds the DeviceObject's address, and its type is recorded right
    // after the result.
    if (command == HMD_CMD_OPEN && result == HMD_OK)
        frame().u32(static_cast<DeviceObject*>(module_tape::address(data))->type);
    frame().append(actions.data());
    frame().u8(module_tape::End);
    // The object is added only after its record is complete. A close removes it, so later objects'
    // indexes shift down by one.
    if (command == HMD_CMD_OPEN && result == HMD_OK)
        state.objects.push_back(static_cast<DeviceObject*>(module_tape::address(data)));
    if (command == HMD_CMD_CLOSE && result == HMD_OK)
        std::erase(state.objects, object);
    return result;
}

void noteNoConsole() {
    frame().u8(kNoConsole);
}

} // namespace module_recorder
