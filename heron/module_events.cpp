// The event procedures of the four object kinds: child events change the tree, capability
// events read the list again, the rest write their messages to standard output.
#include "capability_access.h"
#include "module_callbacks.h"
#include "object_tree.h"
#include "platform/standard_output.h"

#include <string>

namespace {

// Which event procedure was entered; it picks the name shown in messages and which events each
// kind accepts.
enum class NodeKind { Module, Source, Item, Data };

const char* kindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::Module:
        return "Module";
    case NodeKind::Source:
        return "Source";
    case NodeKind::Item:
        return "Item";
    case NodeKind::Data:
        return "Data";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

// E.g. "Event_AddChild to Data object is not supported."
void notSupported(const char* event, NodeKind kind) {
    platform::stdPutLine(std::string(event) + " to " + kindName(kind) +
                         " object is not supported.\n");
}

void capabilityValueChanged(uint64_t data) {
    platform::stdPrintf("The value of Capability(CapID=0x%llX) was changed.\n",
                        static_cast<unsigned long long>(data));
}

void childAdded(RefObj* node, NodeKind kind, uint32_t id) {
    if (kind == NodeKind::Data) {
        notSupported("Event_AddChild", kind);
        return;
    }
    // The driver uses one camera, the module's first: once a source is open, no other is.
    if (kind == NodeKind::Module && node->childCount != 0)
        return;
    // Null when opening fails or the node went during the open; enumeration is skipped then.
    RefObj* child = addChildNode(node, id);
    // Modules and sources have their own children enumerated at once; items are opened without
    // that.
    if (child != nullptr && kind != NodeKind::Item)
        enumChildren(child);
}

// Events only a camera (source) reports; false for the others.
bool sourceEvent(uint32_t event, uint64_t data) {
    switch (event) {
    case HMD_EVENT_ADD_PREVIEW_IMAGE:
        // The preview image arrives as a source event but is reported as an item event.
        notSupported("Event_AddPreviewImage", NodeKind::Item);
        return true;
    case HMD_EVENT_PREVIEW_READY:
        // Accepted without any message.
        return true;
    case HMD_EVENT_VIDEO_ADDED:
        platform::stdPrintf("a Video object(ID=0x%llX) added in card.\n",
                            static_cast<unsigned long long>(data));
        return true;
    case HMD_EVENT_RECORDING_ERROR:
        platform::stdPrintf("Recording was stopped by error(%lld).\n",
                            static_cast<long long>(data));
        return true;
    case HMD_EVENT_FIRST_CAPTURE_DONE:
        platform::stdPutLine("1st Capture Complete.");
        return true;
    case HMD_EVENT_MIRROR_UP_CANCELLED:
        platform::stdPutLine("MirrorUp Cancel Complete.");
        return true;
    case HMD_EVENT_MOVIE_RECORD_DONE:
        platform::stdPutLine("Movie Record  Complete.");
        return true;
    default:
        return false;
    }
}

void handleEvent(void* reference, NodeKind kind, uint32_t event, uint64_t data) {
    // Activity is noted before the lookup, so even events for removed nodes count as a sign from
    // the module.
    noteModuleActivity();
    RefObj* node = referencedNode(reference);
    // The serial no longer names a live node: the object was closed and the event is dropped.
    if (node == nullptr)
        return;
    // Only the low 32 bits of data serve as a child id; the full value stays for the messages.
    const auto childId = static_cast<uint32_t>(data);
    switch (event) {
    case HMD_EVENT_CHILD_ADDED:
        childAdded(node, kind, childId);
        return;
    case HMD_EVENT_CHILD_REMOVED:
        if (kind == NodeKind::Data)
            notSupported("Event_RemoveChild", kind);
        else
            removeChild(node, childId);
        return;
    case HMD_EVENT_WARMING_UP:
        notSupported("Event_WarmingUp", kind);
        return;
    case HMD_EVENT_WARMED_UP:
        notSupported("Event_WarmedUp", kind);
        return;
    case HMD_EVENT_CAPS_CHANGED:
    case HMD_EVENT_CAPS_RELOADED:
        // The change message is printed only for data objects and only when the list was read
        // again; other kinds refresh without output.
        if (rereadCapabilities(node) && kind == NodeKind::Data)
            capabilityValueChanged(data);
        return;
    // Kinds other than data ignore orphaned children without a message.
    case HMD_EVENT_ORPHANED_CHILDREN:
        if (kind == NodeKind::Data)
            notSupported("Event_OrphanedChildren", kind);
        return;
    case HMD_EVENT_CAP_VALUE_CHANGED:
        capabilityValueChanged(data);
        return;
    default:
        // Source-only events are tried here. Any event sourceEvent does not know, and any unknown
        // event on another kind, prints the unknown-event line.
        if (kind == NodeKind::Source && sourceEvent(event, data))
            return;
        platform::stdPutLine(std::string("Detected unknown Event to the ") + kindName(kind) +
                             " object.\n");
    }
}

} // namespace

// Each public procedure only tags its kind, so all four share one dispatcher.
void moduleEventProc(void* reference, uint32_t event, uint64_t data) {
    handleEvent(reference, NodeKind::Module, event, data);
}

void sourceEventProc(void* reference, uint32_t event, uint64_t data) {
    handleEvent(reference, NodeKind::Source, event, data);
}

void itemEventProc(void* reference, uint32_t event, uint64_t data) {
    handleEvent(reference, NodeKind::Item, event, data);
}

void dataEventProc(void* reference, uint32_t event, uint64_t data) {
    handleEvent(reference, NodeKind::Data, event, data);
}
