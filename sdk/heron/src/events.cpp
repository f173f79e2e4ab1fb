/*
 * Queues events and UI requests as work that runs during a poll. EventWork delivers its event once
 * and is done. UiRequestWork retries every 10 ms (scaled) until an open module object has a UI
 * request procedure, then asks it once and keeps the answer. The filters pick their recipients at
 * delivery time, not when the work is queued.
 */
#include "events.h"

#include "call.h"
#include "module_state.h"

namespace heron_module {
namespace {

// How often a UI request looks again for a procedure to answer it, at time factor 1.
constexpr double kUiRetryMilliseconds = 10;

class EventWork : public Work {
  public:
    EventWork(ObjectFilter target, uint32_t event, uint64_t data)
        : target_(std::move(target)), event_(event), data_(data) {}
    std::optional<Clock::time_point> run() override {
        deliverEvent(target_, event_, data_);
        return std::nullopt;
    }

  private:
    ObjectFilter target_;
    uint32_t event_;
    uint64_t data_;
};

class UiRequestWork : public Work {
  public:
    UiRequestWork(uint32_t type, std::string prompt, std::string detail)
        : type_(type), prompt_(std::move(prompt)), detail_(std::move(detail)) {}
    std::optional<Clock::time_point> run() override;

  private:
    uint32_t type_;
    std::string prompt_;
    std::string detail_;
};

// An empty text is passed as 0. The pointer refers to a string held by the work object, so it
// stays valid for the whole procedure call.
uint64_t textPointer(const std::string& text) {
    return text.empty() ? 0 : reinterpret_cast<uintptr_t>(text.c_str());
}

std::optional<Clock::time_point> UiRequestWork::run() {
    std::vector<uint64_t> modules = state().objects.matching([](const OpenObject& object) {
        return object.type == HMD_OBJECT_MODULE && object.uiRequest.procedure != 0;
    });
    // With no procedure to ask, the request waits rather than being dropped.
    if (modules.empty())
        return Clock::now() + scaledDelay(kUiRetryMilliseconds);
    // Only the first matching module is asked, even when several have a procedure.
    Procedure procedure = state().objects.find(modules.front())->uiRequest;
    UiRequest request{type_, 0, 0, textPointer(prompt_), textPointer(detail_)};
    uint32_t answer = procedurePointer<HmdUiRequestProc>(procedure.procedure)(
        reinterpret_cast<void*>(static_cast<uintptr_t>(procedure.reference)), &request);
    state().uiAnswers.push_back(answer);
    return std::nullopt;
}

} // namespace

ObjectFilter sourcesOf(int camera) {
    return [camera](const OpenObject& object) {
        return object.type == HMD_OBJECT_SOURCE && object.camera == camera;
    };
}

ObjectFilter objectWithHandle(uint64_t handle) {
    return [handle](const OpenObject& object) { return object.handle == handle; };
}

void queueEvent(ObjectFilter target, uint32_t event, uint64_t data, Clock::duration delay) {
    state().work.add(Clock::now() + delay,
                     std::make_unique<EventWork>(std::move(target), event, data));
}

void deliverEvent(const ObjectFilter& target, uint32_t event, uint64_t data) {
    // The handles are collected first and each object is looked up again before its call, so an
    // object closed by an earlier procedure is skipped.
    for (uint64_t handle : state().objects.matching(target)) {
        OpenObject* object = state().objects.find(handle);
        if (object == nullptr || object->event.procedure == 0)
            continue;
        Procedure procedure = object->event;
        procedurePointer<HmdEventProc>(procedure.procedure)(
            reinterpret_cast<void*>(static_cast<uintptr_t>(procedure.reference)), event, data);
    }
}

void queueUiRequest(uint32_t type, const std::string& prompt, const std::string& detail) {
    // The request is due at once, but it reaches the program at the next poll.
    state().work.add(Clock::now(), std::make_unique<UiRequestWork>(type, prompt, detail));
}

} // namespace heron_module
