// Objects behind the SDK's handles: camera list, camera, card item and live-view frame.
// Streams are declared in stream.h. The handle registry owns every object.
#pragma once

#include "camera_card.h"
#include "kcsdk.h"

#include <memory>

enum class ObjectKind { CameraList, Camera, Item, Stream, LiveViewFrame };

// The C interface names this type; each kind of handle derives from it.
struct KcsObject {
    explicit KcsObject(ObjectKind objectKind) : kind(objectKind) {}
    virtual ~KcsObject() = default;
    KcsObject(const KcsObject&) = delete;
    KcsObject& operator=(const KcsObject&) = delete;

    const ObjectKind kind;
};

namespace kestrel_sdk {

class Stream;

// The cameras connected when the list was taken.
struct CameraListObject : KcsObject {
    static constexpr ObjectKind kKind = ObjectKind::CameraList;
    explicit CameraListObject(int cameraCount) : KcsObject(kKind), count(cameraCount) {}
    const int count;
};

// One connected camera, by its position among the simulated devices.
struct CameraObject : KcsObject {
    static constexpr ObjectKind kKind = ObjectKind::Camera;
    explicit CameraObject(int deviceIndex) : KcsObject(kKind), device(deviceIndex) {}
    const int device;
};

// A file on a camera card as announced to the program; keeps its bytes shared with the card.
struct ItemObject : KcsObject {
    static constexpr ObjectKind kKind = ObjectKind::Item;
    ItemObject(int deviceIndex, CardItem cardItem)
        : KcsObject(kKind), device(deviceIndex), item(std::move(cardItem)) {}
    const int device;
    const CardItem item;
};

// A live-view frame handle: the stream its frames go into, the AF coordinate system and the
// region of it that the frame shows (the whole frame unless live view is zoomed).
struct LiveViewFrameObject : KcsObject {
    static constexpr ObjectKind kKind = ObjectKind::LiveViewFrame;
    LiveViewFrameObject(std::shared_ptr<Stream> frameStream, KcsCoordinateSystem system,
                        KcsRect shown)
        : KcsObject(kKind), stream(std::move(frameStream)), coordinates(system), zoomRect(shown) {}
    const std::shared_ptr<Stream> stream;
    KcsCoordinateSystem coordinates;
    KcsRect zoomRect;
};

} // namespace kestrel_sdk
