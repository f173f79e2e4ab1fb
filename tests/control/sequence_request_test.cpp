// A sequence's request checked against the camera: what is refused with a message, and what
// is adjusted with a warning.
#include "control/sequence_request.h"
#include "sequence_fakes.h"

#include <gtest/gtest.h>

using control::SequenceRequest;

namespace {

using namespace std::chrono_literals;

// One request, and the text its refusal must contain.
struct RequestCase {
    const char* name;
    SequenceRequest request;
    // Part of the refusal; none when the request is taken.
    const char* refusal;
};

// An empty optional leaves that field of the request unset, as the one_shot and bracket_alone
// cases need.
SequenceRequest request(std::optional<double> period, std::optional<int> count,
                        std::optional<int> shots = {}, std::optional<double> step = {}) {
    SequenceRequest asked;
    asked.period = period;
    asked.count = count;
    asked.bracketShots = shots;
    asked.bracketStep = step;
    return asked;
}

// A valid request of 1 s and two shots, so that only the delay can get it refused.
SequenceRequest delayed(double delay) {
    SequenceRequest asked = request(1, 2);
    asked.delay = delay;
    return asked;
}

void PrintTo(const RequestCase& asked, std::ostream* out) {
    *out << asked.name;
}

class RequestCheckTest : public ::testing::TestWithParam<RequestCase> {};

// The camera's compensation is at +1 EV, its shots take 0.5 s at least.
TEST_P(RequestCheckTest, RefusesWhatMakesNoSense) {
    const RequestCase& asked = GetParam();
    control::SequenceLimits limits;
    limits.shortestShot = 500ms;
    // The thirds run from -9 to +9 around a current +3, so a bracket has 6 thirds of room above
    // and 12 below.
    limits.exposure = sequence_test::exposureSteps(3);
    const control::PlanCheck check = control::checkSequenceRequest(asked.request, limits);
    if (asked.refusal == nullptr) {
        EXPECT_TRUE(check.plan.has_value()) << check.refusal.toStdString();
        return;
    }
    EXPECT_FALSE(check.plan.has_value());
    // contains matches a substring, so only the case's fragment of the message is checked.
    EXPECT_TRUE(check.refusal.contains(QLatin1String(asked.refusal)))
        << check.refusal.toStdString();
}

// NaN compares false with every number, so this case shows that a period neither above 0 nor at or
// below it is still refused.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Worked ranges at +1 EV: 3 shots at 2 EV span -1 to +3 EV, and at 7/3 EV they reach +10/3 EV. 9
// shots at 1 EV go 4 steps each side, from -3 to +5 EV, but above +1 EV only 6 thirds remain for
// those 4 steps.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestCheckTest,
    ::testing::Values(RequestCase{"one_shot", request({}, {}), nullptr},
                      RequestCase{"until_stopped", request(2, {}), nullptr},
                      RequestCase{"bracket_alone", request({}, {}, 5, 2.0 / 3), nullptr},
                      RequestCase{"count_zero", request(1, 0), "count must be at least 1"},
                      RequestCase{"count_negative", request(1, -3), "count must be at least 1"},
                      RequestCase{"count_without_period", request({}, 5), "period is needed"},
                      RequestCase{"period_zero", request(0, 5), "period must be more than 0"},
                      RequestCase{"period_negative", request(-1, 5), "period must be more than 0"},
                      RequestCase{"period_nan", request(kNan, 5), "period must be more than 0"},
                      RequestCase{"delay_negative", delayed(-1), "start delay must be 0 to"},
                      RequestCase{"shots_even", request({}, {}, 4, 1), "3, 5, 7 or 9 shots"},
                      RequestCase{"shots_eleven", request({}, {}, 11, 1), "3, 5, 7 or 9 shots"},
                      RequestCase{"step_too_small", request({}, {}, 3, 0.2), "1/3 to 3 EV"},
                      RequestCase{"step_too_large", request({}, {}, 3, 3.5), "1/3 to 3 EV"},
                      RequestCase{"step_not_thirds", request({}, {}, 3, 0.5),
                                  "whole number of thirds"},
                      // +1 EV with 3 shots at 2 EV reaches +3 EV: fits; at 2 1/3 EV it would not.
                      RequestCase{"bracket_to_plus_three", request({}, {}, 3, 2), nullptr},
                      RequestCase{"bracket_past_plus_three", request({}, {}, 3, 7.0 / 3),
                                  "the widest step that fits is +2 EV"},
                      RequestCase{"bracket_past_minus_three", request({}, {}, 9, 1),
                                  "the widest step that fits is +1/3 EV"}),
    [](const auto& info) { return std::string(info.param.name); });

// Asked for 1 s with 3 pictures a slot of 0.5 s each: raised to 1.5 s, with a warning; a step
// a hair off a third is that third.
TEST(RequestAdjustTest, APeriodTooShortIsRaisedWithAWarning) {
    control::SequenceLimits limits;
    limits.shortestShot = 500ms;
    limits.exposure = sequence_test::exposureSteps(0);
    // 3 pictures of at least 500 ms each need 1500 ms a slot, which is more than the 1 s asked. A
    // step of 0.667 EV is 2.001 thirds, taken as 2.
    const control::PlanCheck check = control::checkSequenceRequest(request(1, 3, 3, 0.667), limits);
    ASSERT_TRUE(check.plan.has_value()) << check.refusal.toStdString();
    EXPECT_EQ(check.plan->period, 1500ms);
    EXPECT_EQ(check.plan->bracketStepThirds, 2);
    // The raised period gives the only warning; rounding the step gives none.
    ASSERT_EQ(check.warnings.size(), 1);
    EXPECT_EQ(check.warnings[0].toStdString(),
              "The period was raised from 1 s to 1.5 s: the camera cannot shoot faster.");
}

} // namespace
