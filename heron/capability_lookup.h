// Lookups in a node's capability list, and the id of the module's first source (camera).
// The lookups send no command; a record found is valid until the next wait.
#pragma once

#include "ref_obj.h"

#include <cstdint>
#include <vector>

// The node's first capability record with that id, or null.
CapInfo* getCapInfo(RefObj* node, uint32_t capability);
// 1 when the capability exists and its operations share a bit with the mask, else 0.
int checkCapOperation(RefObj* node, uint32_t capability, uint32_t operations);
// 1 when the capability exists with that type and the operations of the mask, else 0.
int hasCapability(RefObj* node, uint32_t capability, uint32_t type, uint32_t operations);

// 1 and the id of the first source listed by the module node's children capability, or 0.
int getSourceId(RefObj* moduleNode, uint32_t* sourceId);

enum class IdList { Failed, CountZero, NoElements, Read };
// Reads a list capability of u32 ids (children): a get for the count, a get array for the ids.
// CountZero when the get counts none, NoElements when the get array returns none.
IdList readIdList(RefObj* node, uint32_t capability, std::vector<uint32_t>& ids);
