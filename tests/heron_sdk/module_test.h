// The fixture of the module's tests: a working directory that holds the module for the whole
// test program, the control of that module, and a test that starts from the defaults with the
// module object open and closes every object it opened.
#pragma once

#include "heron_module_sim.h"
#include "module_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace heron_test {

heron_sim::Control& control();

// Copies the module into a fresh working directory and attaches its control.
class ModuleEnvironment : public testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override;

  private:
    std::string directory_;
};

class ModuleTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Opens child `id` of the parent (the module itself for a null parent); null on failure.
    DeviceObject* open(DeviceObject* parent, uint32_t id, int32_t* result = nullptr);
    int32_t close(DeviceObject* object);
    DeviceObject* openSource();
    std::vector<uint32_t> children(DeviceObject* object);
    std::vector<CapInfo> capabilities(DeviceObject* object);
    int32_t setProcedure(DeviceObject* object, uint32_t capability, const CallbackRecord& record);
    uint32_t getUnsigned(DeviceObject* object, uint32_t capability);
    int32_t setUnsigned(DeviceObject* object, uint32_t capability, uint32_t value);
    // Polls the object (1 ms apart, 20 s at most) until the condition holds; false when it
    // never did.
    bool pollUntil(DeviceObject* object, const std::function<bool()>& condition);

    DeviceObject* module = nullptr;

  private:
    std::vector<std::unique_ptr<DeviceObject>> objects_;
};

struct DecodedJpeg {
    int width;
    int height;
    std::vector<unsigned char> rgb;
};
// The pixels of a JPEG that decodes completely, or none.
std::optional<DecodedJpeg> decodeJpeg(const std::vector<unsigned char>& bytes);
// Width and height of a JPEG that decodes completely, or none.
std::optional<std::pair<int, int>> jpegSize(const std::vector<unsigned char>& bytes);

} // namespace heron_test
