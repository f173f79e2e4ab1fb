// The environment variables as the module reads them when it is loaded. Each case runs in a
// process of its own with the environment its CTest entry gives (see CMakeLists.txt).
#include "module_test.h"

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

} // namespace
