// Plays the program against the Heron module: loads the first .hmd file of the working
// directory, sends commands with a completion procedure and polls until they complete, and
// records what the module hands to the program's procedures. Every procedure checks that the
// module calls it on the test's thread from inside an entry-point call.
#pragma once

#include "heron_module.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace heron_test {

// The module file that the working directory holds (the first .hmd found), loaded once.
HmdEntryPoint entryPoint();

template <typename T> uint64_t address(T* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

// What the completion procedure received for one command.
struct Completion {
    int count = 0;
    int32_t result = 0;
    uint32_t command = 0;
    uint32_t param = 0;
};

// The entry point with a completion procedure that fills completion, or without one.
int32_t send(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
             uint64_t data, Completion* completion);
int32_t poll(DeviceObject* object);
// Polls (sleeping `sleepMs` between polls) until the completion has come: the number of polls
// it took, or -1 when it did not come within the limit.
int waitFor(DeviceObject* object, const Completion& completion, int pollLimit = 100000,
            int sleepMs = 0);
// Sends with the completion procedure and waits (polls 1 ms apart, 20 s at most): the
// immediate answer when it is not 0, else the completion's result.
int32_t run(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType = 0,
            uint64_t data = 0);

// The program's procedures, with the test's own reactions.
struct Events {
    std::vector<std::pair<uint32_t, uint64_t>> received;
    std::function<void(uint32_t event, uint64_t data)> react;
    int count(uint32_t event) const;
};
// A DataInfo's fields, aligned for the test to read.
struct PieceInfo {
    uint32_t kindFlags;
    uint32_t fileType;
    uint32_t total;
    uint32_t start;
    uint32_t length;
    uint32_t fileRemoved;
    uint32_t rows;
    uint32_t bytesPerRow;
    uint32_t imageRemoved;
};
struct Pieces {
    std::vector<PieceInfo> infos;
    std::vector<unsigned char> bytes;                    // file data or rows, appended in order
    std::vector<int32_t> answers;                        // answered in turn; 0 once they run out
    std::vector<std::pair<uint32_t, uint32_t>> progress; // done, total
    int completionsBefore = -1; // completions the transfer had when the last piece came
    const Completion* transfer = nullptr;
};
struct UiRequests {
    std::vector<uint32_t> types;
    std::vector<std::string> prompts;
    uint32_t answer = HMD_ANSWER_OK;
};

CallbackRecord eventProcedure(Events& events);
CallbackRecord dataProcedure(Pieces& pieces);
CallbackRecord progressProcedure(Pieces& pieces);
CallbackRecord uiRequestProcedure(UiRequests& requests);

// Calls of procedures the module made outside an entry-point call or from another thread.
int misplacedCallbacks();

} // namespace heron_test
