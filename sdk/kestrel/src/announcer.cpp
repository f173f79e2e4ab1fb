/*
 * Schedules the announcement of a card item and, when it runs, hands the program's handler a new
 * item handle. Nothing is delivered if the SDK was terminated in the meantime, if the item has
 * left the card, or if the handler does not take that event kind.
 */
#include "announcer.h"

#include "delivery_scheduler.h"
#include "handle_registry.h"
#include "sdk_state.h"

namespace kestrel_sdk {
namespace {

bool handles(uint32_t registered, uint32_t event) {
    // Masking keeps the high byte: 0x0204 & 0xFF00 is 0x0200, so item-created reaches an
    // all-object handler.
    return registered == event ||
           (registered == KCS_EVENT_ALL_OBJECT && (event & 0xFF00u) == KCS_EVENT_ALL_OBJECT);
}

// Runs on the UI thread; an item deleted meanwhile or a missing handler means no event.
void deliver(int deviceIndex, uint64_t serial, uint32_t event) {
    SdkState& state = sdk();
    if (!state.initialized)
        return;
    Device& device = state.devices[deviceIndex];
    const CardItem* item = device.card.find(serial);
    if (!device.handler || !handles(device.handler->event, event) || item == nullptr)
        return;
    // Copied so the handler may replace or clear device.handler during the call without losing its
    // own function and context.
    EventHandlerRegistration registration = *device.handler;
    KcsRef ref = registry().add(std::make_shared<ItemObject>(deviceIndex, *item));
    registration.handler(event, ref, registration.context);
}

} // namespace

void announceItem(int deviceIndex, uint64_t serial, uint32_t event, Clock::duration delay) {
    scheduler().schedule(delay,
                         [deviceIndex, serial, event] { deliver(deviceIndex, serial, event); });
}

} // namespace kestrel_sdk
