// Fixtures and helpers for the stand-in SDK's tests: a started SDK with an open camera, an
// event collector, condition waits, downloads and JPEG decoding.
#pragma once

#include "kcsdk.h"
#include "kcsdk_sim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sdk_test {

using Bytes = std::vector<unsigned char>;

// Dispatches the application's messages until the condition holds; false on timeout.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

struct DecodedImage {
    int width = 0;
    int height = 0;
    Bytes rgb;
};
std::optional<DecodedImage> decodeJpeg(const unsigned char* data, size_t size);
inline std::optional<DecodedImage> decodeJpeg(const Bytes& bytes) {
    return decodeJpeg(bytes.data(), bytes.size());
}

// Object events as the handler received them; the item handles are kept for the test.
struct Delivery {
    uint32_t event;
    KcsRef item;
    std::thread::id thread;
    std::string fileName;
    uint64_t size;
};

class EventCollector {
  public:
    static KcsError handle(uint32_t event, KcsRef item, void* context);
    void releaseAll();

    std::vector<Delivery> deliveries;
    bool releaseOnDelivery = false;
};

// Reset simulation, time factor 0, SDK started; terminated again afterwards.
class SdkTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The first camera of a fresh list, session opened; the list is released.
    KcsRef openCamera(int index = 0);
    // Shots of the camera go to the PC: save target 2 and the PC's capacity.
    static void sendShotsToPc(KcsRef camera);
};

// An open first camera whose object events go to collector and whose shots go to the PC.
class CameraTest : public SdkTest {
  protected:
    void SetUp() override;

    // Takes a picture and waits until count more items have been announced.
    void shoot(size_t count = 1);
    void setProperty(uint32_t property, int32_t value);
    int32_t property(uint32_t property);

    KcsRef camera = nullptr;
    EventCollector collector;
};

// Downloads the whole item into a new memory stream; the percentages reported go to progress.
Bytes downloadToMemory(KcsRef item, std::vector<uint32_t>* progress = nullptr);
DirectoryItemInfo itemInfo(KcsRef item);
KcsError recordProgress(uint32_t percent, void* context, int32_t* cancel);

} // namespace sdk_test
