// A fixture with the camera open, its events recorded, and helpers to shoot and to transfer
// a picture into the test's data procedure.
#pragma once

#include "module_test.h"

#include <algorithm>

namespace heron_test {

class CaptureFixture : public ModuleTest {
  protected:
    void SetUp() override;

    // Releases the shutter and waits until the shot's items are listed; their ids.
    std::vector<uint32_t> shoot(size_t files, uint32_t capture = kCapability_Capture);
    // Opens the item's data object of that kind, registers the pieces' data and progress
    // procedures and starts the transfer: the completion's result, or the start's answer.
    int32_t transfer(uint32_t itemId, uint32_t dataId, Pieces& pieces);

    DeviceObject* source = nullptr;
    Events events;
};

} // namespace heron_test
