// The soak's measure of memory growth: memory that every shot leaves behind counts in full,
// what the window holds at one reading or another moves it little.
#include "memory_growth.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int64_t kBase = 50 * 1024;
constexpr int64_t kLargePicture = 16 * 1024;

// Builds one reading per shot from first to last inclusive, so 59 to 599 gives 541 readings, each
// holding the KiB the function returns for that shot.
std::vector<soak::MemoryReading> readings(int first, int last,
                                          const std::function<int64_t(int)>& kib) {
    std::vector<soak::MemoryReading> result;
    for (int shot = first; shot <= last; ++shot)
        result.push_back({shot, kib(shot)});
    return result;
}

TEST(MemoryGrowth, KiBPerThousandShotsAlongTheReadings) {
    struct Case {
        const char* name;
        std::function<int64_t(int)> kib;
        double expected;
    };
    // With 10 KiB more at each shot, 1000 shots add 10 x 1000 = 10000 KiB; the 16 KiB picture,
    // whether alternating or only at shot 599, is expected to move the result by no more than the
    // tolerance.
    const Case cases[] = {
        {"flat", [](int) { return kBase; }, 0},
        {"10 KiB left behind by every shot", [](int shot) { return kBase + 10 * shot; }, 10000},
        {"a large picture held at every other reading",
         [](int shot) { return kBase + (shot % 2 == 0 ? kLargePicture : 0); }, 0},
        {"a large picture held at the last reading",
         [](int shot) { return kBase + (shot == 599 ? kLargePicture : 0); }, 0},
        {"10 KiB a shot under a large picture at every other reading",
         [](int shot) { return kBase + 10 * shot + (shot % 2 == 0 ? kLargePicture : 0); }, 10000},
    };
    // Each case is checked within 1024 KiB, and its name is printed when it fails.
    for (const Case& entry : cases)
        EXPECT_NEAR(soak::growthPerThousandShots(readings(59, 599, entry.kib)), entry.expected,
                    1024)
            << entry.name;
}

TEST(MemoryGrowth, NothingToMeasureBeforeTwoShots) {
    // An empty list and a single reading must both give exactly 0.
    EXPECT_EQ(soak::growthPerThousandShots({}), 0);
    EXPECT_EQ(soak::growthPerThousandShots({{59, kBase}}), 0);
}

} // namespace
