// RefObj: one opened module object in the driver's mirror of the module's object tree
// (module, sources, items, data objects), with its children and its capability list.
// Nodes are found again by serial after every wait, since the module's events may remove
// them while the driver waits. UI thread only.
#pragma once

#include "heron_module.h"

#include <cstdint>

struct RefObj {
    DeviceObject* object; // owned
    uint32_t id;          // the id it was opened under; 0x8000 for the module
    RefObj* parent;       // none for the module
    uint32_t childCount;
    RefObj** children; // heap array of childCount nodes, owned; none when empty
    uint32_t capCount;
    CapInfo* capArray; // heap array of capCount records, owned; none until read
    uint64_t serial;   // unique for the process's life, never reused
};

constexpr uint32_t kModuleNodeId = 0x8000;

// The module node's initial state: no object, id 0x8000, no parent, no children, no
// capabilities. Registers the node as live.
void InitRefObj(RefObj* node);

// A new node, registered as live, with the id and parent given; null when memory is short.
RefObj* allocateNode(uint32_t id, RefObj* parent);
// Unregisters the node and frees its object, capability array, child array and itself (not
// its children).
void releaseNode(RefObj* node);

// The live node of that serial, or null once it has been released.
RefObj* liveNode(uint64_t serial);
