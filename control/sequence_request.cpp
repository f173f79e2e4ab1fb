/*
 * Validates a SequenceRequest against the camera's limits and turns it into a SequencePlan. A
 * RequestCheck runs the checks in a fixed order, each filling in part of the plan. The first
 * failure records its refusal text and stops the rest, while a warning can be added without
 * refusing. The order matters: the period check uses the bracket's shot count, and the range check
 * uses its step, so both run after checkBracket.
 */
#include "sequence_request.h"

#include "exposure_names.h"

#include <algorithm>
#include <cmath>

namespace control {

namespace {

using std::chrono::milliseconds;

// One week, 604800 s, is the ceiling for both the period and the start delay.
constexpr double kLongestSeconds = 7 * 24 * 3600.0;
constexpr int kMostSlots = 1000000;
// Slack for decimal input of thirds: 0.33 counts as 1/3, because 1/3 - 0.01 is below 0.33.
constexpr double kThirdTolerance = 0.01;

bool inSeconds(double value) {
    return std::isfinite(value) && value >= 0 && value <= kLongestSeconds;
}

// Rounds to the nearest millisecond: 0.0004 s gives 0 ms, and 1.0006 s gives 1001 ms.
milliseconds toMilliseconds(double seconds) {
    return milliseconds(std::llround(seconds * 1000));
}

// Uses up to six significant digits, so 1500 ms reads "1.5 s".
QString secondsText(milliseconds time) {
    return QString::number(time.count() / 1000.0, 'g', 6) + QStringLiteral(" s");
}

// The checks fill the plan in turn; the first refusal ends them.
class RequestCheck {
  public:
    RequestCheck(const SequenceRequest& request, const SequenceLimits& limits)
        : request_(request), limits_(limits) {}

    PlanCheck run();

  private:
    bool checkCount();
    bool checkPeriod();
    bool checkDelay();
    bool checkBracket();
    bool checkBracketRange();
    bool refuse(const QString& text);

    const SequenceRequest& request_;
    const SequenceLimits& limits_;
    SequencePlan plan_;
    PlanCheck result_;
};

PlanCheck RequestCheck::run() {
    plan_.target = request_.target;
    if (checkCount() && checkBracket() && checkPeriod() && checkDelay() && checkBracketRange())
        result_.plan = plan_;
    return result_;
}

bool RequestCheck::refuse(const QString& text) {
    result_.refusal = text;
    return false;
}

bool RequestCheck::checkCount() {
    if (!request_.count) {
        // Without a count, a request with a period runs until stopped (count 0), and one without a
        // period takes a single slot.
        plan_.count = request_.period ? 0 : 1;
        return true;
    }
    if (*request_.count < 1)
        return refuse(QStringLiteral("The count must be at least 1; leave it out to shoot until "
                                     "stopped."));
    if (*request_.count > kMostSlots)
        return refuse(QStringLiteral("The count can be at most %1.").arg(kMostSlots));
    plan_.count = *request_.count;
    return true;
}

bool RequestCheck::checkBracket() {
    if (!request_.bracketShots && !request_.bracketStep)
        return true;
    // Either field alone makes a bracket: a missing shot count defaults to 3, and a missing step
    // to 1 EV.
    plan_.bracketShots = request_.bracketShots.value_or(3);
    if (plan_.bracketShots < 3 || plan_.bracketShots > 9 || plan_.bracketShots % 2 == 0)
        return refuse(QStringLiteral("A bracket takes 3, 5, 7 or 9 shots."));
    const double step = request_.bracketStep.value_or(1.0);
    if (!std::isfinite(step) || step < 1.0 / 3 - kThirdTolerance || step > 3 + kThirdTolerance)
        return refuse(QStringLiteral("The bracket step must be 1/3 to 3 EV."));
    plan_.bracketStepThirds = static_cast<int>(std::lround(step * 3));
    // The step must lie within 0.03 thirds of a whole third. 0.67 EV gives 2.01 thirds, which
    // rounds to 2 and passes. 0.5 EV gives 1.5 thirds, which lround makes 2; it is refused because
    // it is 0.5 away.
    if (std::abs(step * 3 - plan_.bracketStepThirds) > 3 * kThirdTolerance)
        return refuse(QStringLiteral("The bracket step must be a whole number of thirds of an EV "
                                     "(1/3, 2/3, 1, 1 1/3 ...)."));
    return true;
}

// A period shorter than the camera needs for a slot's pictures is raised to what it needs.
bool RequestCheck::checkPeriod() {
    // Without a period, only count 1 passes.
    if (!request_.period) {
        if (plan_.count != 1)
            return refuse(QStringLiteral("A period is needed for more than one shot."));
        return true;
    }
    // Zero is refused here even though inSeconds accepts it.
    if (!inSeconds(*request_.period) || *request_.period <= 0)
        return refuse(QStringLiteral("The period must be more than 0 and at most %1 s.")
                          .arg(kLongestSeconds, 0, 'f', 0));
    plan_.period = toMilliseconds(*request_.period);
    // Each picture of a bracket needs the camera's shortest shot. 5 shots at 800 ms need 4000 ms,
    // so a 3 s period is raised to 4 s with a warning.
    const milliseconds shortest = limits_.shortestShot * plan_.bracketShots;
    if (plan_.period < shortest) {
        result_.warnings << QStringLiteral("The period was raised from %1 to %2: the camera "
                                           "cannot shoot faster.")
                                .arg(secondsText(plan_.period), secondsText(shortest));
        plan_.period = shortest;
    }
    return true;
}

bool RequestCheck::checkDelay() {
    // A missing delay means the first slot is due at once.
    const double delay = request_.delay.value_or(0);
    if (!inSeconds(delay))
        return refuse(
            QStringLiteral("The start delay must be 0 to %1 s.").arg(kLongestSeconds, 0, 'f', 0));
    plan_.delay = toMilliseconds(delay);
    return true;
}

// Every picture of the bracket needs a step the camera lists, around the compensation in force.
bool RequestCheck::checkBracketRange() {
    if (!plan_.bracketed())
        return true;
    const ExposureSteps& steps = limits_.exposure;
    if (!steps.known())
        return refuse(QStringLiteral("The camera does not tell its exposure compensation: no "
                                     "bracket."));
    // reach is the outermost offset; 5 shots at 2 thirds reach 4 thirds either side. Only the two
    // ends are looked up in the camera's list.
    const auto fits = [&steps](int stepThirds, int shots) {
        const int reach = stepThirds * (shots / 2);
        return steps.thirds.contains(steps.currentThirds() - reach) &&
               steps.thirds.contains(steps.currentThirds() + reach);
    };
    if (fits(plan_.bracketStepThirds, plan_.bracketShots))
        return true;
    // Searches downward from one third below the requested step for the widest step whose ends the
    // camera lists; reaching 0 means no step fits.
    int widest = plan_.bracketStepThirds - 1;
    while (widest > 0 && !fits(widest, plan_.bracketShots))
        --widest;
    const QString around =
        QStringLiteral("A bracket of %1 at %2 EV around %3 EV goes past what "
                       "the camera can set (%4 to %5 EV)")
            .arg(plan_.bracketShots)
            .arg(exposureName(plan_.bracketStepThirds))
            .arg(exposureName(steps.currentThirds()))
            .arg(exposureName(*std::min_element(steps.thirds.begin(), steps.thirds.end())))
            .arg(exposureName(*std::max_element(steps.thirds.begin(), steps.thirds.end())));
    if (widest == 0)
        return refuse(around + QStringLiteral("; no step fits."));
    return refuse(
        around + QStringLiteral("; the widest step that fits is %1 EV.").arg(exposureName(widest)));
}

} // namespace

// Each call builds a fresh RequestCheck, so nothing carries over from one request to the next.
PlanCheck checkSequenceRequest(const SequenceRequest& request, const SequenceLimits& limits) {
    return RequestCheck(request, limits).run();
}

} // namespace control
