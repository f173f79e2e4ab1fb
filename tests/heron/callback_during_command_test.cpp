// A module may call back during any command, not only during its polls: an event that closes
// the very object a command addresses arrives before the command returns. The driver must
// not touch the closed object's node afterwards, and the camera keeps working.
#include "heron_fixture.h"

#include "heron/module_callbacks.h"
#include "heron/ref_obj.h"

namespace {

struct Interference {
    const char* name;
    uint32_t command;
    uint32_t param;
    bool anyParam;
    uint32_t objectType;
};

HmdEntryPoint moduleEntry = nullptr;
const Interference* planned = nullptr;
bool fired = false;

void* procedureReference(const RefObj* node) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(node->serial));
}

// Removes the addressed object's node through its parent's event procedure, as the module's
// child-removed event does.
void removeAddressed(DeviceObject* object) {
    const auto* node = reinterpret_cast<const RefObj*>(static_cast<uintptr_t>(object->clientRef));
    const RefObj* parent = node->parent;
    if (parent->object->type == HMD_OBJECT_SOURCE)
        sourceEventProc(procedureReference(parent), HMD_EVENT_CHILD_REMOVED, node->id);
    else
        itemEventProc(procedureReference(parent), HMD_EVENT_CHILD_REMOVED, node->id);
}

bool matches(const DeviceObject* object, uint32_t command, uint32_t param) {
    return !fired && planned != nullptr && object != nullptr && command == planned->command &&
           (planned->anyParam || param == planned->param) && object->type == planned->objectType;
}

// The module carries out the command and, before returning, reports the addressed object
// removed. A close is answered by the removal itself, which closes the object.
int32_t interferingEntry(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                         uint64_t data, HmdCompletionProc completion, void* reference) {
    if (!matches(object, command, param))
        return moduleEntry(object, command, param, dataType, data, completion, reference);
    fired = true;
    if (command == HMD_CMD_CLOSE) {
        removeAddressed(object);
        return HMD_OK;
    }
    const int32_t result =
        moduleEntry(object, command, param, dataType, data, completion, reference);
    removeAddressed(object);
    return result;
}

} // namespace

TEST_F(HeronTest, ObjectClosedByTheModuleDuringACommandOnIt) {
    const Interference cases[] = {
        {"item closed while its data kinds are read", HMD_CMD_CAP_GET, kCapability_DataKinds, false,
         HMD_OBJECT_ITEM},
        {"item closed while its image object opens", HMD_CMD_OPEN, HMD_DATA_KIND_IMAGE, false,
         HMD_OBJECT_ITEM},
        {"item closed while its children are listed", HMD_CMD_ENUM_CHILDREN, 0, true,
         HMD_OBJECT_ITEM},
        {"image closed while its data procedure is set", HMD_CMD_CAP_SET, kCapability_DataProc,
         false, HMD_OBJECT_DATA},
        {"image closed while its transfer starts", HMD_CMD_CAP_START, kCapability_Transfer, false,
         HMD_OBJECT_DATA},
        {"image closed while it is being closed", HMD_CMD_CLOSE, 0, true, HMD_OBJECT_DATA},
    };
    for (const Interference& c : cases) {
        SCOPED_TRACE(c.name);
        auto camera = openCamera();
        moduleEntry = entryPoint;
        entryPoint = interferingEntry;
        planned = &c;
        fired = false;
        camera->takePicture();
        entryPoint = moduleEntry;
        planned = nullptr;
        EXPECT_TRUE(fired);
        camera->takePicture();
        EXPECT_EQ(camera->captureOk, 1);
    }
}
