// The driver's mirror of the module's object tree: finding a child by id, opening a child
// (with its capability list and procedures), closing a child depth first, and closing the
// whole tree at shutdown. Operations return 1 for success and 0 for failure. UI thread only.
#pragma once

#include "ref_obj.h"

#include <cstdint>

// The first child (in array order) opened under that id, or null.
RefObj* getRefFromId(RefObj* parent, uint32_t id);

// Opens child `id` of the parent's object as a new last child: its capabilities are read and
// its procedures registered. Null when it could not be opened; the new node otherwise (null
// too when the module's events removed it meanwhile).
RefObj* addChildNode(RefObj* parent, uint32_t id);
int addChild(RefObj* parent, uint32_t id);

// Closes the first child with that id and, before it, all its descendants (also those that
// the module's events open meanwhile); 0 when one of them cannot be closed (the remaining
// nodes stay in the tree). A child that the module's events remove meanwhile counts as
// removed.
int removeChild(RefObj* parent, uint32_t id);

// Closes every opened object below the module node and the module object itself. On a
// failure the nodes left are released without further commands and the result is 0.
int closeModuleTree(RefObj* moduleNode);

// Reads the node's capability list again (the module changed it): 1 on success.
int rereadCapabilities(RefObj* node);
