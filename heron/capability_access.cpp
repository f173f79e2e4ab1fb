/*
 * Turns the module's asynchronous commands into blocking calls. Each operation creates a
 * PendingCommand, whose CommandState lives in a map keyed by a token, and sends that token as the
 * command's reference together with completionProc. waitCompletion then polls the node until
 * completionProc has found the state by its token, stored the result and raised the counter. A
 * PendingCommand destroyed while its completion is still due leaves its state marked abandoned;
 * the late completion, or discardPendingCommands, removes it. A wait gives up once waitLimit
 * passes without a sign from the module, and noteModuleActivity renews that sign.
 */
#include "capability_access.h"

#include "heron_state.h"
#include "platform/clock.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"
#include "wait_pacer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

// record.counter points at counter inside the same object, so the state must never move; the
// unique_ptr in commands() keeps its address fixed while the map rehashes. data is 8-byte aligned
// for records with 64-bit fields.
struct CommandState {
    CompletionRecord record{};
    uint32_t counter = 0;
    bool sent = false;
    bool abandoned = false;
    alignas(8) unsigned char data[kLargestCommandRecord] = {};
    std::vector<unsigned char> elements;
};

namespace {

// How often enumCapabilities starts over when the count or the info read answers
// HMD_ERR_CAP_COUNT_CHANGED.
constexpr int kCapabilityCountRetries = 100;
// More capabilities than any camera has: a count beyond it is taken as a broken answer.
constexpr uint32_t kMostCapabilities = 4096;

// The default limit is 30 s. lastSign starts at static initialisation, but waits measure from the
// later of it and their own start, so an old value never shortens a wait.
std::chrono::milliseconds waitLimit{30000};
platform::SteadyTime lastSign = platform::steadyNow();

// Owns every CommandState, including abandoned ones, keyed by token.
std::unordered_map<uint64_t, std::unique_ptr<CommandState>>& commands() {
    static std::unordered_map<uint64_t, std::unique_ptr<CommandState>> pending;
    return pending;
}

// Tokens start at 1 and only grow, so a late completion never matches a newer command, and the
// null reference of polls and opens (token 0) matches none.
uint64_t nextToken() {
    static uint64_t token = 0;
    return ++token;
}

void* tokenReference(uint64_t token) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(token));
}

uint64_t referenceToken(void* reference) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(reference));
}

// The immediate answers that mean the module took the call.
bool pollAccepted(int32_t result) {
    return result == HMD_OK || result == HMD_PENDING;
}

} // namespace

// The state is registered before the command can be sent, so a completion arriving during the call
// itself already finds it.
PendingCommand::PendingCommand(DeliveryRecord* deliver) : token_(nextToken()) {
    auto state = std::make_unique<CommandState>();
    state->record = CompletionRecord{&state->counter, 0, deliver};
    state_ = state.get();
    commands()[token_] = std::move(state);
}

// A command whose completion has not come yet keeps its memory for the module.
PendingCommand::~PendingCommand() {
    // Example: sent with counter 0 keeps the state, marked abandoned; never sent, or already
    // completed, erases it now.
    if (state_->sent && state_->counter == 0)
        state_->abandoned = true;
    else
        commands().erase(token_);
}

void* PendingCommand::reference() const {
    return tokenReference(token_);
}

void* PendingCommand::data() const {
    return state_->data;
}

std::vector<unsigned char>& PendingCommand::elements() const {
    return state_->elements;
}

void PendingCommand::markSent() {
    state_->sent = true;
}

uint32_t PendingCommand::completions() const {
    return state_->counter;
}

int32_t PendingCommand::result() const {
    return state_->record.result;
}

// A late completion finds its abandoned state and erases it here, so a second completion for the
// same token finds nothing and is ignored.
void completionProc(DeviceObject*, uint32_t command, uint32_t param, uint32_t, uint64_t,
                    void* reference, int32_t result) {
    noteModuleActivity();
    const auto found = commands().find(referenceToken(reference));
    if (found == commands().end())
        return; // a completion nobody waits for: already counted, or never sent
    CommandState& state = *found->second;
    state.record.result = result;
    ++*state.record.counter;
    if (command == HMD_CMD_CAP_START && param == kCapability_Transfer &&
        state.record.pfdeliver != nullptr && fileto == 0)
        platform::stdPutLine("will not touch pfdeliver");
    // The erase comes after the count, so the state is destroyed only once this completion has
    // been fully recorded.
    if (state.abandoned)
        commands().erase(found);
}

// Only abandoned states go; states still owned by a live PendingCommand stay.
void discardPendingCommands() {
    std::erase_if(commands(), [](const auto& entry) { return entry.second->abandoned; });
}

void noteModuleActivity() {
    lastSign = platform::steadyNow();
}

void setCompletionWaitLimit(std::chrono::milliseconds limit) {
    waitLimit = limit;
}

int32_t callModule(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                   uint64_t data, HmdCompletionProc completion, void* reference) {
    if (entryPoint == nullptr)
        return HMD_ERR_NOT_SUPPORTED;
    return entryPoint(object, command, param, dataType, data, completion, reference);
}

// HMD_OK, HMD_PENDING and the four start answers, six in all.
bool startAccepted(int32_t result) {
    return result == HMD_OK || result == HMD_PENDING || result == HMD_START_QUEUED ||
           result == HMD_START_IN_PROGRESS || result == HMD_START_DEFERRED ||
           result == HMD_START_COMPLETED;
}

bool completionSucceeded(int32_t result) {
    return startAccepted(result);
}

// The wait begins with the command; the quiet time counts from it or from the module's latest
// sign after it, whichever is later.
int waitCompletion(uint64_t nodeSerial, const PendingCommand& pending, uint32_t target) {
    WaitPacer pacer;
    // The node is looked up again on each round because the poll's callbacks may close it.
    while (pending.completions() < target) {
        RefObj* live = liveNode(nodeSerial);
        if (live == nullptr)
            return 0;
        if (!pollAccepted(
                callModule(live->object, HMD_CMD_POLL, 0, HMD_DATA_NONE, 0, nullptr, nullptr)))
            return 0;
        // The completion arrives inside the poll, so checking here avoids a pause once it has been
        // counted.
        if (pending.completions() >= target)
            break;
        // Example: limit 30 s, command at t=0, last sign at t=25 s: the wait gives up after t=55
        // s.
        if (platform::steadyNow() - std::max(pacer.started(), lastSign) > waitLimit)
            return 0;
        pacer.pause();
    }
    return 1;
}

int pollModule(RefObj* node) {
    if (node == nullptr)
        return 0;
    return pollAccepted(
               callModule(node->object, HMD_CMD_POLL, 0, HMD_DATA_NONE, 0, nullptr, nullptr))
               ? 1
               : 0;
}

// Sends a get, set, get array or enumeration whose immediate answer must be 0, and waits.
int sendAndWait(RefObj* node, uint32_t command, uint32_t capability, uint32_t dataType,
                PendingCommand& pending) {
    if (node == nullptr)
        return 0;
    const uint64_t serial = node->serial;
    // With HMD_DATA_NONE no record is passed; otherwise the module reads and writes the command's
    // own memory.
    const uint64_t data = dataType == HMD_DATA_NONE ? 0 : pointerValue(pending.data());
    const int32_t result = callModule(node->object, command, capability, dataType, data,
                                      completionProc, pending.reference());
    // HMD_PENDING also counts as sent, so the destructor keeps the state for a completion that may
    // still come.
    if (pollAccepted(result))
        pending.markSent();
    // Only HMD_OK is waited for; any other answer, HMD_PENDING included, returns 0.
    if (result != HMD_OK)
        return 0;
    if (!waitCompletion(serial, pending, 1))
        return 0;
    return completionSucceeded(pending.result()) ? 1 : 0;
}

// The caller's record is copied in so that its request fields reach the module, and copied back
// only on success. A size over kLargestCommandRecord is refused before any command is sent.
int capGet(RefObj* node, uint32_t capability, uint32_t dataType, void* record, std::size_t size) {
    if (size > kLargestCommandRecord)
        return 0;
    PendingCommand pending;
    std::memcpy(pending.data(), record, size);
    const int ok = sendAndWait(node, HMD_CMD_CAP_GET, capability, dataType, pending);
    if (ok)
        std::memcpy(record, pending.data(), size);
    return ok;
}

int capSetValue(RefObj* node, uint32_t capability, uint64_t value) {
    return capSetValueAnswer(node, capability, value) == HMD_OK ? 1 : 0;
}

// The value travels directly as the command's data, so no record memory is involved.
int32_t capSetValueAnswer(RefObj* node, uint32_t capability, uint64_t value) {
    if (node == nullptr)
        return kNoCompletion;
    const uint64_t serial = node->serial;
    PendingCommand pending;
    const int32_t result = callModule(node->object, HMD_CMD_CAP_SET, capability, HMD_DATA_UNSIGNED,
                                      value, completionProc, pending.reference());
    if (pollAccepted(result))
        pending.markSent();
    // The immediate answer is returned as it is, HMD_PENDING included; in that case the state has
    // already been marked sent.
    if (result != HMD_OK)
        return result;
    if (!waitCompletion(serial, pending, 1))
        return kNoCompletion;
    return completionSucceeded(pending.result()) ? HMD_OK : pending.result();
}

int capSetRecord(RefObj* node, uint32_t capability, uint32_t dataType, const void* record,
                 std::size_t size) {
    if (size > kLargestCommandRecord)
        return 0;
    PendingCommand pending;
    std::memcpy(pending.data(), record, size);
    return sendAndWait(node, HMD_CMD_CAP_SET, capability, dataType, pending);
}

int capSetNone(RefObj* node, uint32_t capability) {
    PendingCommand pending;
    return sendAndWait(node, HMD_CMD_CAP_SET, capability, HMD_DATA_NONE, pending);
}

int enumChildren(RefObj* node) {
    PendingCommand pending;
    return sendAndWait(node, HMD_CMD_ENUM_CHILDREN, 0, HMD_DATA_NONE, pending);
}

// This call has no completion or reference, so only an immediate HMD_OK counts.
int openObject(DeviceObject* parent, DeviceObject* object, uint32_t id) {
    return callModule(parent, HMD_CMD_OPEN, id, HMD_DATA_DEVICE_OBJECT_PTR, pointerValue(object),
                      nullptr, nullptr) == HMD_OK
               ? 1
               : 0;
}

// resultPlace receives the answer even when the start is refused. If the caller destroys pending
// before the completion arrives, the state is abandoned rather than freed.
int capStart(RefObj* node, uint32_t capability, PendingCommand& pending, int32_t* resultPlace) {
    if (node == nullptr)
        return 0;
    const int32_t result = callModule(node->object, HMD_CMD_CAP_START, capability, HMD_DATA_NONE, 0,
                                      completionProc, pending.reference());
    if (resultPlace != nullptr)
        *resultPlace = result;
    if (!startAccepted(result))
        return 0;
    pending.markSent();
    return 1;
}

namespace {

// Command 3 or 4 (answers 0 or 1 count as accepted), waiting when accepted. The immediate
// result, or a failure when the wait ended without the completion.
int32_t sendCapabilityCommand(RefObj* node, uint32_t command, uint32_t param, uint32_t dataType,
                              PendingCommand& pending) {
    // The serial is taken before the call because callbacks during the call may already close the
    // node.
    const uint64_t serial = node->serial;
    const int32_t result =
        callModule(node->object, command, param, dataType, pointerValue(pending.data()),
                   completionProc, pending.reference());
    if (!pollAccepted(result))
        return result;
    pending.markSent();
    // A wait that ends without a completion, or a completion that failed, both become
    // HMD_ERR_TRANSFER.
    if (!waitCompletion(serial, pending, 1) || !completionSucceeded(pending.result()))
        return HMD_ERR_TRANSFER;
    return result;
}

} // namespace

// count and array are reset first, so every early return leaves them empty.
int enumCapabilities(RefObj* node, uint32_t& count, CapInfo*& array) {
    count = 0;
    array = nullptr;
    if (node == nullptr)
        return 0;
    const uint64_t serial = node->serial;
    for (int attempt = 0; attempt < kCapabilityCountRetries; ++attempt) {
        RefObj* live = liveNode(serial);
        if (live == nullptr)
            return 0;
        PendingCommand countCommand;
        const int32_t counted =
            sendCapabilityCommand(live, HMD_CMD_CAP_COUNT, 0, HMD_DATA_UINT32_PTR, countCommand);
        if (counted == HMD_ERR_CAP_COUNT_CHANGED)
            continue;
        // HMD_PENDING reaches this point only after a successful completion; the answer is then 1
        // with no records.
        if (counted != HMD_OK)
            return counted == HMD_PENDING ? 1 : 0;
        // The module writes the count into the command's own memory, not into the caller's count.
        std::memcpy(&count, countCommand.data(), sizeof count);
        // The node is found again because it may have been closed during the count's wait.
        live = liveNode(serial);
        if (live == nullptr || count > kMostCapabilities) {
            count = 0;
            return 0;
        }
        if (count == 0)
            return 1;
        PendingCommand records;
        // Example: count 3 gives 3 * sizeof(CapInfo) bytes. The buffer belongs to the command, so
        // it survives a wait that gives up.
        records.elements().resize(std::size_t{count} * sizeof(CapInfo));
        const int32_t read = callModule(
            live->object, HMD_CMD_CAP_INFO, count, HMD_DATA_CAP_INFO_PTR,
            pointerValue(records.elements().data()), completionProc, records.reference());
        if (read == HMD_ERR_CAP_COUNT_CHANGED)
            continue;
        if (!pollAccepted(read))
            return 0;
        records.markSent();
        if (!waitCompletion(serial, records, 1) || !completionSucceeded(records.result()))
            return 0;
        // The records are copied into memory from malloc, so the caller releases them with free.
        array = static_cast<CapInfo*>(std::malloc(records.elements().size()));
        // When malloc fails, the answer is still 1, with count 0 and no array.
        if (array == nullptr) {
            count = 0;
            return 1;
        }
        std::memcpy(array, records.elements().data(), records.elements().size());
        return 1;
    }
    // All retries saw the count change.
    return 0;
}
