// HeronCamera construction and destruction: the module file, the module object with its
// capabilities and procedures, the first camera with its type and name; at the end every
// opened object closed and the module unloaded.
#include "heron_camera.h"

#include "capability_access.h"
#include "capability_lookup.h"
#include "heron_state.h"
#include "module_callbacks.h"
#include "module_loader.h"
#include "object_tree.h"
#include "platform/debug_output.h"
#include "state/fixed_text.h"

#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kModuleModeRemote = 1;

} // namespace

HeronCamera::HeronCamera() {
    platform::debugOutput("Heron constructor called\n");
    std::string path;
    if (!findModuleFile(path) || !loadModule(path)) {
        platform::debugOutput("Failed in loading \"Heron Module\".\n");
        return;
    }
    if (!openModule())
        return;
    openCamera();
}

// Opens the module object, reads its capabilities and registers its procedures. On a failure
// the module node is released and moduleRef is none.
bool HeronCamera::openModule() {
    moduleRef = static_cast<RefObj*>(std::malloc(sizeof(RefObj)));
    if (moduleRef == nullptr) {
        platform::debugOutput("There is not enough memory.");
        return false;
    }
    InitRefObj(moduleRef);
    platform::debugOutput("InitRefObj\n");
    moduleRef->object = static_cast<DeviceObject*>(std::calloc(1, sizeof(DeviceObject)));
    if (moduleRef->object == nullptr) {
        platform::debugOutput("There is not enough memory.");
        releaseModuleNode();
        return false;
    }
    moduleRef->object->clientRef = pointerValue(moduleRef);
    if (!openObject(nullptr, moduleRef->object, 0)) {
        platform::debugOutput("Module object can't be opened.\n");
        std::free(moduleRef->object);
        moduleRef->object = nullptr;
        releaseModuleNode();
        return false;
    }
    platform::debugOutput("module object opened\n");
    if (!enumCapabilities(moduleRef, moduleRef->capCount, moduleRef->capArray)) {
        platform::debugOutput("Failed in enumeration of capabilities.");
        releaseModuleNode();
        platform::debugOutput("get enumcapabilities failed\n");
        return false;
    }
    if (moduleRef->capArray == nullptr)
        moduleRef->capCount = 0;
    platform::debugOutput("enumcapabilities\n");
    if (!setCallbacks(moduleRef)) {
        platform::debugOutput("Failed in setting a call back function.");
        releaseModuleNode();
        return false;
    }
    platform::debugOutput("call back function set\n");
    return true;
}

// Sets the module mode, finds the first camera, opens it and reads its type and name.
void HeronCamera::openCamera() {
    if (checkCapOperation(moduleRef, kCapability_ModuleMode, HMD_OP_SET) &&
        !capSetValue(moduleRef, kCapability_ModuleMode, kModuleModeRemote))
        platform::debugOutput("Failed in setting kCapability_ModuleMode.");
    uint32_t ulsrcid = 0;
    if (!getSourceId(moduleRef, &ulsrcid)) {
        platform::debugOutput("source not found\n");
        return;
    }
    if (ulsrcid == 0) {
        platform::debugOutput("oops no heron cameras\n");
        cameraName[0] = '\0';
        return;
    }
    platform::debugPrintf("ulsrcid is %ld\n", static_cast<long>(ulsrcid));
    heronCount = 1;
    sourceId = ulsrcid;
    if (findSource() == nullptr) {
        const int opened = addChild(moduleRef, ulsrcid);
        platform::debugOutput(opened ? "Source object is opened.\n"
                                     : "Source object can't be opened.\n");
    }
    if (findSource() == nullptr) {
        heronCount = 0;
        return;
    }
    closeOtherSources();
    capGet(sourceRef, kCapability_CameraType, HMD_DATA_UINT32_PTR, &cameratype, sizeof cameratype);
    platform::debugPrintf("cameratype is %ld\n", static_cast<long>(cameratype));
    char name[HMD_TEXT_LENGTH] = {};
    if (findSource() != nullptr &&
        capGet(sourceRef, kCapability_Name, HMD_DATA_TEXT_PTR, name, sizeof name)) {
        name[sizeof name - 1] = '\0';
        copyText(cameraName, name);
    } else {
        platform::debugOutput("get camera name failed\n");
    }
}

// Closes the sources other than the camera's: the module's event for another source may have
// come first and opened it.
void HeronCamera::closeOtherSources() {
    uint32_t kept = 0;
    while (kept < moduleRef->childCount) {
        const uint32_t id = moduleRef->children[kept]->id;
        if (id == sourceId || !removeChild(moduleRef, id))
            ++kept;
    }
}

RefObj* HeronCamera::findSource() {
    sourceRef = moduleRef != nullptr && sourceId != 0 ? getRefFromId(moduleRef, sourceId) : nullptr;
    return sourceRef;
}

// Start-up failed: closes what was opened (the objects the module's events opened meanwhile,
// then the module object), releases the nodes and unloads the module.
void HeronCamera::releaseModuleNode() {
    closeModuleTree(moduleRef);
    releaseNode(moduleRef);
    moduleRef = nullptr;
    unloadModule();
    discardPendingCommands();
}

HeronCamera::~HeronCamera() {
    if (moduleRef == nullptr)
        return;
    if (!closeModuleTree(moduleRef))
        platform::debugOutput("Module object can not be closed.\n");
    unloadModule();
    discardPendingCommands();
    releaseNode(moduleRef);
    moduleRef = nullptr;
    sourceRef = nullptr;
    platform::debugOutput("This program has terminated.\n");
}
