// The log of SDK calls as the camera received them, and the faults tests inject into them.
// UI thread only.
#pragma once

#include "kcsdk.h"
#include "kcsdk_sim.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrel_sdk {

// One argument of a call: handles are logged as their ids and never match failCallWith.
struct CallArg {
    long long value;
    bool handle;
};
CallArg handleArg(KcsRef ref);
inline CallArg valueArg(long long value) {
    return CallArg{value, false};
}

class CallRecorder {
  public:
    // The log keeps the most recent calls only, so that a long run does not grow without bound.
    static constexpr size_t kLogLimit = 10000;

    // Logs the call. Returns the code an injected fault answers, or KCS_OK to carry it out.
    KcsError record(const char* function, const std::vector<CallArg>& args,
                    const std::string& text = {});

    void failCall(const std::string& function, int nth, KcsError code);
    void failCallWith(const std::string& function, long long firstArgument, KcsError code);
    void clearFaults();

    std::vector<kestrel_sim::Call> log() const;
    int count(const std::string& function) const;
    void clearLog();

  private:
    struct CountedFault {
        std::string function;
        int remaining; // 0: every call
        KcsError code;
    };
    struct ArgumentFault {
        std::string function;
        long long argument;
        KcsError code;
    };
    std::optional<KcsError> countedFault(const std::string& function);
    std::optional<KcsError> argumentFault(const std::string& function,
                                          const std::vector<CallArg>& args) const;

    std::deque<kestrel_sim::Call> log_;
    std::map<std::string, int> counts_;
    std::vector<CountedFault> countedFaults_;
    std::vector<ArgumentFault> argumentFaults_;
};

CallRecorder& calls();

} // namespace kestrel_sdk
