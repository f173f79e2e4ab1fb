// Blocking operations over the Heron module's asynchronous commands. Each sends its command
// with completionProc and a fresh CompletionRecord, then polls the module, paced by a WaitPacer
// (10 ms sleeps; the windows paint and answer their close once the wait lasts a moment), until
// the completion has been counted. Operations return 1 for success and 0 for failure (also for
// a null node). UI thread only; the module's procedures (events, progress, data) run inside the
// polls and may change the object tree, so nothing here holds a node across a wait without
// finding it again.
#pragma once

#include "ref_obj.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct DeliveryRecord;

// One command's completion: the counter that completionProc raises, the result it passes, and
// the delivery record of a data transfer (never released here).
struct CompletionRecord {
    uint32_t* counter;
    int32_t result;
    DeliveryRecord* pfdeliver;
};

struct CommandState;

// A command in flight and the memory the module may write when it completes. The module gets
// a token for it, never an address, so a completion that comes after the wait gave up, or a
// second completion, writes nothing into an operation that has returned: the memory stays
// with the token until the late completion arrives.
class PendingCommand {
  public:
    explicit PendingCommand(DeliveryRecord* deliver = nullptr);
    ~PendingCommand();
    PendingCommand(const PendingCommand&) = delete;
    PendingCommand& operator=(const PendingCommand&) = delete;

    void* reference() const;
    // Record of the command's data, copied to and from memory the command owns.
    void* data() const;
    // Element buffer of a get array, owned by the command while it is in flight.
    std::vector<unsigned char>& elements() const;
    // The module accepted the command (its completion is still to come).
    void markSent();

    uint32_t completions() const;
    int32_t result() const;

  private:
    uint64_t token_;
    CommandState* state_;
};

// The completion procedure passed with every command that is waited for.
void completionProc(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                    uint64_t data, void* reference, int32_t result);

// Forgets the commands whose completion never came; only once the module is unloaded.
void discardPendingCommands();

// Any procedure the module calls counts as a sign of life for the waits; so does the answer
// to a module's question, so that the time the user takes to answer is left out.
void noteModuleActivity();
// Longest time a wait goes on without any sign from the module, counted from its command,
// before it gives up.
void setCompletionWaitLimit(std::chrono::milliseconds limit);

// Size of the record data types that travel through PendingCommand::data().
constexpr std::size_t kLargestCommandRecord = 272;

int capGet(RefObj* node, uint32_t capability, uint32_t dataType, void* record, std::size_t size);
int capSetValue(RefObj* node, uint32_t capability, uint64_t value);
// What the camera answered to the set: HMD_OK when done, else the call's answer, the
// completion's result, or kNoCompletion when the wait ended without one (or there is no node).
constexpr int32_t kNoCompletion = INT32_MIN;
int32_t capSetValueAnswer(RefObj* node, uint32_t capability, uint64_t value);
int capSetRecord(RefObj* node, uint32_t capability, uint32_t dataType, const void* record,
                 std::size_t size);
int capSetNone(RefObj* node, uint32_t capability);
// Reads the elements of a list, array or movie record: `elements` (sized by the caller) is
// lent to the command and comes back filled; the record's pointer field, dataOffset bytes into
// the (packed) record, points at it meanwhile.
template <class Record>
int capGetArray(RefObj* node, uint32_t capability, uint32_t dataType, Record& record,
                std::size_t dataOffset, std::vector<unsigned char>& elements);
int enumChildren(RefObj* node);
int openObject(DeviceObject* parent, DeviceObject* object, uint32_t id);
// Starts a capability; the caller waits with waitCompletion. Stores the result when asked.
int capStart(RefObj* node, uint32_t capability, PendingCommand& pending, int32_t* resultPlace);
// Reads the capability records; count and array belong to the caller (array from malloc).
int enumCapabilities(RefObj* node, uint32_t& count, CapInfo*& array);
// Polls the node until the command has completed target times; 0 when the wait ended otherwise
// (a poll failed, the node was closed meanwhile, or the module gave no sign within the limit).
// The node is named by its serial, taken before the command was sent: the module's callbacks
// during the command itself may already have closed it.
int waitCompletion(uint64_t nodeSerial, const PendingCommand& pending, uint32_t target);
int pollModule(RefObj* node);

// The entry point, or a failure when no module is loaded.
int32_t callModule(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                   uint64_t data, HmdCompletionProc completion, void* reference);

// Whether a start's result counts as accepted (0, 1, 164, 165, 166, 168).
bool startAccepted(int32_t result);
// Whether a completion's result reports success (the start results included).
bool completionSucceeded(int32_t result);

inline uint64_t pointerValue(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

// Gets and sets through a get array: the shared part of the template above.
int sendAndWait(RefObj* node, uint32_t command, uint32_t capability, uint32_t dataType,
                PendingCommand& pending);

// Stores a pointer into a packed record's 64-bit field at the offset.
inline void setPointerField(void* record, std::size_t offset, const void* pointer) {
    const uint64_t value = pointerValue(pointer);
    std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

template <class Record>
int capGetArray(RefObj* node, uint32_t capability, uint32_t dataType, Record& record,
                std::size_t dataOffset, std::vector<unsigned char>& elements) {
    static_assert(sizeof(Record) <= kLargestCommandRecord);
    PendingCommand pending;
    pending.elements().swap(elements);
    setPointerField(&record, dataOffset, pending.elements().data());
    std::memcpy(pending.data(), &record, sizeof record);
    const int ok = sendAndWait(node, HMD_CMD_CAP_GET_ARRAY, capability, dataType, pending);
    if (!ok && pending.completions() == 0)
        return 0; // the command keeps the buffer until the module lets go of it
    std::memcpy(&record, pending.data(), sizeof record);
    elements.swap(pending.elements());
    setPointerField(&record, dataOffset, elements.data());
    return ok;
}
