// The environment variables as the module reads them when it is loaded. Each case runs in a
// process of its own with the environment its CTest entry gives (see CMakeLists.txt).
#include "module_test.h"

#include <chrono>
#include <thread>

using namespace heron_test;

namespace {

struct Observed {
    size_t sources = 0;
    int32_t battery = 0;
    int32_t firstFrame = HMD_OK; // a frame get right after live view is switched on
};

Observed observe() {
    Observed seen;
    DeviceObject module{};
    EXPECT_EQ(send(nullptr, HMD_CMD_OPEN, 0, HMD_DATA_DEVICE_OBJECT_PTR, address(&module), nullptr),
              HMD_OK);
    CapEnum list{};
    EXPECT_EQ(
        run(&module, HMD_CMD_CAP_GET, kCapability_Children, HMD_DATA_CAP_ENUM_PTR, address(&list)),
        HMD_OK);
    seen.sources = list.count;
    std::vector<uint32_t> ids(list.count);
    list.data = address(ids.data());
    EXPECT_EQ(run(&module, HMD_CMD_CAP_GET_ARRAY, kCapability_Children, HMD_DATA_CAP_ENUM_PTR,
                  address(&list)),
              HMD_OK);
    DeviceObject source{};
    if (!ids.empty() && send(&module, HMD_CMD_OPEN, ids[0], HMD_DATA_DEVICE_OBJECT_PTR,
                             address(&source), nullptr) == HMD_OK) {
        run(&source, HMD_CMD_CAP_GET, kCapability_Battery, HMD_DATA_INT32_PTR,
            address(&seen.battery));
        run(&source, HMD_CMD_CAP_SET, kCapability_LiveView, HMD_DATA_UNSIGNED, 1);
        CapArray frame{};
        seen.firstFrame = send(&source, HMD_CMD_CAP_GET, kCapability_LiveViewFrame,
                               HMD_DATA_CAP_ARRAY_PTR, address(&frame), nullptr);
        send(&source, HMD_CMD_CLOSE, 0, HMD_DATA_NONE, 0, nullptr);
    }
    send(&module, HMD_CMD_CLOSE, 0, HMD_DATA_NONE, 0, nullptr);
    return seen;
}

// Unset or invalid: one camera, battery 75, a real camera's start-up of live view.
TEST(HeronEnvironment, Defaults) {
    Observed seen = observe();
    EXPECT_EQ(seen.sources, 1u);
    EXPECT_EQ(seen.battery, 75);
    EXPECT_EQ(seen.firstFrame, HMD_ERR_BUSY);
}

// HERON_SIM_CAMERAS=2, HERON_SIM_BATTERY=AC, HERON_SIM_TIME_FACTOR=0.
TEST(HeronEnvironment, Given) {
    Observed seen = observe();
    EXPECT_EQ(seen.sources, 2u);
    EXPECT_EQ(seen.battery, -1);
    EXPECT_EQ(seen.firstFrame, HMD_OK);
}

// HERON_SIM_CAMERAS=0: no source to open.
TEST(HeronEnvironment, NoCamera) {
    EXPECT_EQ(observe().sources, 0u);
}

// The origins of the items the first camera lists once it lists any, polling it for at most
// limitMs; none when it lists none by then.
std::vector<uint32_t> bodyShotOrigins(int limitMs) {
    DeviceObject module{};
    DeviceObject source{};
    std::vector<uint32_t> origins;
    EXPECT_EQ(send(nullptr, HMD_CMD_OPEN, 0, HMD_DATA_DEVICE_OBJECT_PTR, address(&module), nullptr),
              HMD_OK);
    EXPECT_EQ(
        send(&module, HMD_CMD_OPEN, 0x101, HMD_DATA_DEVICE_OBJECT_PTR, address(&source), nullptr),
        HMD_OK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    CapEnum list{};
    while (list.count == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        send(&source, HMD_CMD_POLL, 0, HMD_DATA_NONE, 0, nullptr);
        run(&source, HMD_CMD_CAP_GET, kCapability_Children, HMD_DATA_CAP_ENUM_PTR, address(&list));
    }
    std::vector<uint32_t> ids(list.count);
    list.data = address(ids.data());
    if (!ids.empty())
        run(&source, HMD_CMD_CAP_GET_ARRAY, kCapability_Children, HMD_DATA_CAP_ENUM_PTR,
            address(&list));
    for (uint32_t id : ids) {
        DeviceObject item{};
        uint32_t origin = HMD_SHOT_BY_PROGRAM;
        EXPECT_EQ(
            send(&source, HMD_CMD_OPEN, id, HMD_DATA_DEVICE_OBJECT_PTR, address(&item), nullptr),
            HMD_OK);
        run(&item, HMD_CMD_CAP_GET, kCapability_ShotOrigin, HMD_DATA_UINT32_PTR, address(&origin));
        origins.push_back(origin);
        send(&item, HMD_CMD_CLOSE, 0, HMD_DATA_NONE, 0, nullptr);
    }
    send(&source, HMD_CMD_CLOSE, 0, HMD_DATA_NONE, 0, nullptr);
    send(&module, HMD_CMD_CLOSE, 0, HMD_DATA_NONE, 0, nullptr);
    return origins;
}

// HERON_SIM_BODY_SHOTS=0.1, HERON_SIM_TIME_FACTOR=0: the camera fires on its own, a picture
// of its own shutter button.
TEST(HeronEnvironment, BodyShots) {
    const std::vector<uint32_t> origins = bodyShotOrigins(5000);
    ASSERT_FALSE(origins.empty());
    EXPECT_EQ(origins.front(), HMD_SHOT_ON_BODY);
}

// HERON_SIM_BODY_SHOTS unset or not a number of seconds above 0: ten of the periods above
// pass without a shot.
TEST(HeronEnvironment, NoBodyShots) {
    EXPECT_TRUE(bodyShotOrigins(1000).empty());
}

} // namespace
