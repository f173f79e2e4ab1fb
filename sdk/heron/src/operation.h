// A command the module has accepted, carried out step by step during the program's polls,
// and the work that reports its completion to the program.
#pragma once

#include "call.h"
#include "module_timing.h"
#include "work_queue.h"

#include <functional>
#include <memory>
#include <optional>

namespace heron_module {

// The real camera's answer time for a command, at time factor 1.
constexpr double kCompletionMilliseconds = 3;

class Operation {
  public:
    virtual ~Operation() = default;
    // Carries the command on. Its result once done; otherwise nothing and, in retryAt, when
    // the camera has more for it.
    virtual std::optional<int32_t> step(Clock::time_point& retryAt) = 0;
};

// A command done in one go when its time comes.
class InstantOperation : public Operation {
  public:
    explicit InstantOperation(std::function<int32_t()> action) : action_(std::move(action)) {}
    std::optional<int32_t> step(Clock::time_point&) override { return action_(); }

  private:
    std::function<int32_t()> action_;
};

// Steps the operation to its end on the calling thread, waiting on the camera's clock.
int32_t finishNow(Operation& operation);

// Runs the operation and then calls the program's completion procedure with its result;
// with `again`, the completion comes a second time at a later poll.
class CompletionWork : public Work {
  public:
    CompletionWork(const Call& call, std::unique_ptr<Operation> operation, bool again)
        : call_(call), operation_(std::move(operation)), again_(again) {}
    std::optional<Clock::time_point> run() override;

  private:
    Call call_;
    std::unique_ptr<Operation> operation_;
    bool again_;
};

// A completion whose result is already known.
class ResultWork : public Work {
  public:
    ResultWork(const Call& call, int32_t result) : call_(call), result_(result) {}
    std::optional<Clock::time_point> run() override;

  private:
    Call call_;
    int32_t result_;
};

// Something the camera does by itself at its time (a picture appears, a movie is written).
class CameraWork : public Work {
  public:
    explicit CameraWork(std::function<void()> action) : action_(std::move(action)) {}
    std::optional<Clock::time_point> run() override {
        action_();
        return std::nullopt;
    }

  private:
    std::function<void()> action_;
};

void complete(const Call& call, int32_t result);

} // namespace heron_module
