/*
 * The tape drives a whole module session: entryPoint reads each call's result (and, for a
 * successful open, the object's type), queues commands the module accepted with a completion,
 * records procedures set through HMD_CMD_CAP_SET, then runActions plays the tape's callbacks up to
 * End. A completion picks a queued command by index, fills its memory through completionPayload
 * and calls its completion proc. Events, progress reports and UI requests go to the procedure
 * registered on an open object picked by index. All state lives in one static Session that start
 * and finish reset. An opened object is added only after its open call's actions run, so those
 * actions cannot reach it.
 */
#include "scripted_module.h"

#include "module_tape.h"

#include <algorithm>
#include <map>
#include <vector>

namespace scripted_module {
namespace {

// A console length byte with this value means no word at all, so consoleWord returns nullopt
// rather than an empty string.
constexpr uint8_t kNoConsole = 0xFF;

struct OpenObject {
    DeviceObject* object;
    // A later CAP_SET of the same capability replaces the record; the record is copied out of the
    // program's memory when it is set.
    std::map<uint32_t, CallbackRecord> procedures; // by capability
};

struct Session {
    TapeReader tape;
    std::vector<OpenObject> objects;
    std::vector<module_tape::Pending> inFlight;
};

// A function-local static, so every entry point and callback shares one session until start or
// finish resets it.
Session& session() {
    static Session current;
    return current;
}

OpenObject* findObject(DeviceObject* object) {
    for (OpenObject& open : session().objects)
        if (open.object == object)
            return &open;
    return nullptr;
}

// The procedure registered on the object chosen by index, or a null record.
CallbackRecord procedureAt(uint8_t index, uint32_t capability) {
    // The index is taken modulo the open objects, so any byte picks one: index 5 with 3 objects
    // picks objects[2]. With no objects open, the null record makes callers skip the callback.
    std::vector<OpenObject>& objects = session().objects;
    if (objects.empty())
        return CallbackRecord{0, 0};
    const auto& procedures = objects[index % objects.size()].procedures;
    const auto found = procedures.find(capability);
    return found == procedures.end() ? CallbackRecord{0, 0} : found->second;
}

void registerProcedure(DeviceObject* object, uint32_t capability, uint32_t dataType,
                       uint64_t data) {
    OpenObject* open = findObject(object);
    if (open == nullptr)
        return;
    // HMD_DATA_NONE removes the procedure; only a callback record at a nonzero address is stored,
    // and anything else leaves the map unchanged.
    if (dataType == HMD_DATA_NONE) {
        open->procedures.erase(capability);
        return;
    }
    if (dataType != HMD_DATA_CALLBACK_PTR || data == 0)
        return;
    CallbackRecord record;
    std::memcpy(&record, module_tape::address(data), sizeof record);
    open->procedures[capability] = record;
}

void complete(TapeReader& tape) {
    const uint8_t index = tape.u8();
    std::vector<module_tape::Pending>& inFlight = session().inFlight;
    if (inFlight.empty())
        return;
    // The command is copied and erased before its completion runs, because the completion may call
    // entryPoint, which can push onto inFlight and invalidate the position. Erasing also means a
    // command is completed at most once.
    const auto position = inFlight.begin() + index % inFlight.size();
    const module_tape::Pending pending = *position;
    inFlight.erase(position);
    const int32_t result = tape.i32();
    module_tape::FromTape io(tape);
    module_tape::completionPayload(io, pending);
    pending.completion(pending.object, pending.command, pending.param, pending.dataType,
                       pending.data, pending.reference, result);
}

void event(TapeReader& tape) {
    const uint8_t index = tape.u8();
    const uint32_t number = tape.u32();
    const uint64_t data = tape.u64();
    const CallbackRecord procedure = procedureAt(index, kCapability_EventProc);
    if (procedure.procedure != 0)
        reinterpret_cast<HmdEventProc>(procedure.procedure)(
            module_tape::address(procedure.reference), number, data);
}

void progress(TapeReader& tape) {
    const uint8_t index = tape.u8();
    const uint32_t done = tape.u32();
    const uint32_t total = tape.u32();
    const CallbackRecord procedure = procedureAt(index, kCapability_ProgressProc);
    if (procedure.procedure != 0)
        reinterpret_cast<HmdProgressProc>(procedure.procedure)(
            module_tape::address(procedure.reference), nullptr, kCapability_Transfer, done, total);
}

std::string text(TapeReader& tape) {
    const std::vector<uint8_t> bytes = tape.bytes();
    // The text ends at its first NUL, and any bytes after it are dropped.
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
}

void uiRequest(TapeReader& tape) {
    const uint8_t index = tape.u8();
    const uint32_t type = tape.u32();
    const std::string prompt = text(tape);
    const std::string detail = text(tape);
    const CallbackRecord procedure = procedureAt(index, kCapability_UiRequestProc);
    // The prompt and detail strings are locals, so the pointers in the request stay valid only
    // while the callback runs.
    const UiRequest request{type, 0, 0, module_tape::pointerValue(prompt.c_str()),
                            module_tape::pointerValue(detail.c_str())};
    if (procedure.procedure != 0)
        reinterpret_cast<HmdUiRequestProc>(procedure.procedure)(
            module_tape::address(procedure.reference), &request);
}

// The callbacks of one call, up to End (or the end of the tape).
void runActions() {
    TapeReader& tape = session().tape;
    for (;;) {
        // A 0 read past the end of the tape counts as End, so an exhausted tape ends the actions.
        switch (tape.u8()) {
        case module_tape::Complete:
            complete(tape);
            break;
        case module_tape::Event:
            event(tape);
            break;
        case module_tape::Progress:
            progress(tape);
            break;
        case module_tape::UiRequest:
            uiRequest(tape);
            break;
        default:
            return;
        }
    }
}

} // namespace

void start(const uint8_t* data, std::size_t size) {
    // Clears the previous input's objects and commands in flight before the new tape is attached.
    finish();
    session().tape = TapeReader(data, size);
}

void finish() {
    session() = Session{};
}

int32_t entryPoint(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                   uint64_t data, HmdCompletionProc completion, void* reference) {
    TapeReader& tape = session().tape;
    if (tape.exhausted())
        return HMD_ERR_INVALID_OBJECT; // the tape has ended: the module is gone
    const int32_t result = tape.i32();
    // The type is read before the actions, because it follows the result in the call's record.
    const uint32_t type = command == HMD_CMD_OPEN && result == HMD_OK ? tape.u32() : 0;
    const bool taken = module_tape::accepted(command, result);
    // The command is queued before runActions, so a completion among this same call's actions can
    // already complete it.
    if (completion != nullptr && taken)
        session().inFlight.push_back(
            module_tape::describe(object, command, param, dataType, data, completion, reference));
    // The procedure is registered before the actions, so an event in the same call already reaches
    // it.
    if (command == HMD_CMD_CAP_SET && taken)
        registerProcedure(object, param, dataType, data);
    runActions();
    if (command == HMD_CMD_OPEN && result == HMD_OK && data != 0) {
        auto* opened = static_cast<DeviceObject*>(module_tape::address(data));
        opened->type = type;
        session().objects.push_back(OpenObject{opened, {}});
    }
    // Closing drops the object, and its procedures go with it.
    if (command == HMD_CMD_CLOSE && result == HMD_OK)
        std::erase_if(session().objects,
                      [object](const OpenObject& open) { return open.object == object; });
    return result;
}

std::optional<std::string> consoleWord() {
    TapeReader& tape = session().tape;
    if (tape.exhausted())
        return std::nullopt;
    const uint8_t length = tape.u8();
    if (length == kNoConsole)
        return std::nullopt;
    std::string word;
    for (uint8_t i = 0; i < length; ++i)
        word.push_back(static_cast<char>(tape.u8()));
    return word;
}

} // namespace scripted_module
