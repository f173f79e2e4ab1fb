// Events and UI requests to the program's procedures. They are queued and reach the program
// during a later poll, each to the objects open at that moment.
#pragma once

#include "module_timing.h"
#include "open_objects.h"

#include <cstdint>
#include <functional>
#include <string>

namespace heron_module {

using ObjectFilter = std::function<bool(const OpenObject&)>;

ObjectFilter sourcesOf(int camera);
ObjectFilter objectWithHandle(uint64_t handle);

// The event to the event procedure of every open object the filter accepts, at a poll once
// the delay has passed.
void queueEvent(ObjectFilter target, uint32_t event, uint64_t data,
                Clock::duration delay = Clock::duration::zero());
// The event at once; only while the module is inside an entry-point call.
void deliverEvent(const ObjectFilter& target, uint32_t event, uint64_t data);
// A question to the UI request procedure of the first open module object that has one.
void queueUiRequest(uint32_t type, const std::string& prompt, const std::string& detail);

} // namespace heron_module
