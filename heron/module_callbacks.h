// The procedures the driver hands to the module for each opened object (progress, events, UI
// requests) and their registration. The module calls them only from inside the driver's own
// entry-point calls; each gets its node's serial as the reference, so that a call for a node
// that is gone finds nothing. UI thread only.
#pragma once

#include "ref_obj.h"

#include <cstdint>

// Registers the node's procedures: progress when the node has a settable capability 2, then
// by the object's type the event procedure (3) and, on the module, the UI request procedure
// (5). 1 on success, 0 at the first registration that fails.
int setCallbacks(RefObj* node);
// Clears the registrations of setCallbacks before the node is closed (null node: 0).
int resetCallbacks(RefObj* node);

void progressProc(void* reference, DeviceObject* object, uint32_t capability, uint32_t done,
                  uint32_t total);
void moduleEventProc(void* reference, uint32_t event, uint64_t data);
void sourceEventProc(void* reference, uint32_t event, uint64_t data);
void itemEventProc(void* reference, uint32_t event, uint64_t data);
void dataEventProc(void* reference, uint32_t event, uint64_t data);
uint32_t uiRequestProc(void* reference, const UiRequest* request);

// The live node that a procedure's reference names, or null.
RefObj* referencedNode(void* reference);

// The transfer bar's value for done of total: twice the ceiling of 50 x done / total.
uint32_t progressPercentage(uint32_t done, uint32_t total);
