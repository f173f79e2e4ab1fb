/*
 * Counts the camera uses in progress and runs the destroy callback once: at close when no use
 * runs, or when the last use leaves after close.
 */
#include "camera_lifetime.h"

#include <utility>

namespace control {

CameraLifetime::CameraLifetime(std::function<void()> destroyCamera)
    : destroyCamera_(std::move(destroyCamera)) {}

void CameraLifetime::close() {
    closing_ = true;
    if (users_ == 0)
        destroy();
}

void CameraLifetime::destroy() {
    if (destroyed_)
        return;
    // Set before the callback runs, so a destroy reached again from inside it returns at once.
    destroyed_ = true;
    destroyCamera_();
}

void CameraLifetime::leave() {
    --users_;
    if (users_ == 0 && closing_)
        destroy();
}

CameraUse::CameraUse(CameraLifetime& lifetime) : lifetime_(lifetime) {
    lifetime_.enter();
}

CameraUse::~CameraUse() {
    lifetime_.leave();
}

} // namespace control
