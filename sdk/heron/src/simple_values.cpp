/*
 * Answers get and set calls for plain capability values. getValue picks the form of the answer
 * from the call's data type: text for names, a signed integer for battery only, and an unsigned
 * value for everything else. setValue takes the value from the call's data word. It either stores
 * it in a field or routes it to the live-view, contrast AF, movie or lens code. Both work in a
 * check phase that only validates and a run phase that also writes.
 */
#include "simple_values.h"

#include "lens_controls.h"
#include "live_view.h"
#include "module_state.h"
#include "movie.h"

#include <cstring>
#include <optional>
#include <string>

namespace heron_module {
namespace {

constexpr const char* kModuleName = "Heron Module";

// Only module, source and item objects have names; other object types report none.
std::optional<std::string> nameOf(const Target& target) {
    switch (target.object->type) {
    case HMD_OBJECT_MODULE:
        return kModuleName;
    case HMD_OBJECT_SOURCE:
        return target.camera->model;
    case HMD_OBJECT_ITEM:
        return target.item->name;
    default:
        return std::nullopt;
    }
}

// The unsigned value of a capability; none when the object has no such value.
std::optional<uint32_t> unsignedOf(const Target& target, uint32_t capability) {
    // Module mode is answered before the source check, and only by the module object.
    if (capability == kCapability_ModuleMode)
        return target.object->type == HMD_OBJECT_MODULE ? std::optional(state().moduleMode)
                                                        : std::nullopt;
    // Data kinds and shot origin are answered for any target that carries an item, whatever its
    // object type.
    if (capability == kCapability_DataKinds)
        return target.item != nullptr ? std::optional(target.item->kinds) : std::nullopt;
    if (capability == kCapability_ShotOrigin)
        return target.item != nullptr
                   ? std::optional(target.item->bodyShutter ? HMD_SHOT_ON_BODY
                                                            : HMD_SHOT_BY_PROGRAM)
                   : std::nullopt;
    // Every remaining capability is a source's value.
    if (target.object->type != HMD_OBJECT_SOURCE)
        return std::nullopt;
    const CameraState& camera = *target.camera;
    // Lens capabilities are tried first; lensCapabilityValue gives nothing for the others, so they
    // fall through to the switch.
    if (std::optional<uint32_t> lensValue = lensCapabilityValue(camera, capability))
        return lensValue;
    switch (capability) {
    case kCapability_CameraType:
        return camera.cameraType;
    case kCapability_SaveTarget:
        return camera.saveTarget;
    case kCapability_AfArea:
        return camera.settings.afArea;
    case kCapability_LiveView:
        return camera.liveView.on ? 1u : 0u;
    case kCapability_ContrastAf:
        return focusHeld(camera.liveView) ? 1u : 0u;
    case kCapability_MovieRecord:
        return camera.movie.recording ? 1u : 0u;
    // Unlisted capabilities read as 0 on a source rather than as not supported.
    default:
        return 0u;
    }
}

// Sets a plain stored value after checking its range.
int32_t setStored(uint32_t& stored, uint32_t value, uint32_t largest, Phase phase) {
    if (value > largest)
        return HMD_ERR_INVALID_PARAMETER;
    if (phase == Phase::Run)
        stored = value;
    return HMD_OK;
}

} // namespace

int32_t getValue(const Call& call, Target& target, Phase phase) {
    switch (call.dataType) {
    case HMD_DATA_TEXT_PTR: {
        std::optional<std::string> name = nameOf(target);
        if (!name)
            return HMD_ERR_NOT_SUPPORTED;
        if (phase == Phase::Run) {
            char* text = dataPointer<char>(call.data);
            // Long names are cut to HMD_TEXT_LENGTH - 1 characters plus the terminator, so the
            // program's buffer must hold HMD_TEXT_LENGTH bytes.
            size_t length = std::min(name->size(), size_t{HMD_TEXT_LENGTH - 1});
            std::memcpy(text, name->data(), length);
            text[length] = '\0';
        }
        return HMD_OK;
    }
    case HMD_DATA_INT32_PTR:
        // Battery is the only signed value, and only for targets that have a camera.
        if (call.param != kCapability_Battery || target.camera == nullptr)
            return HMD_ERR_NOT_SUPPORTED;
        if (phase == Phase::Run)
            *dataPointer<int32_t>(call.data) = target.camera->battery;
        return HMD_OK;
    default: {
        std::optional<uint32_t> value = unsignedOf(target, call.param);
        if (!value)
            return HMD_ERR_NOT_SUPPORTED;
        if (phase == Phase::Run)
            *dataPointer<uint32_t>(call.data) = *value;
        return HMD_OK;
    }
    }
}

int32_t setValue(const Call& call, Target& target, Phase phase) {
    // call.data carries the value itself. The cast result is used only after values above 32 bits
    // have been refused.
    auto value = static_cast<uint32_t>(call.data);
    if (call.data > UINT32_MAX)
        return HMD_ERR_INVALID_PARAMETER;
    if (call.param == kCapability_ModuleMode)
        return target.object->type == HMD_OBJECT_MODULE
                   ? setStored(state().moduleMode, value, 1, phase)
                   : HMD_ERR_NOT_SUPPORTED;
    if (target.object->type != HMD_OBJECT_SOURCE)
        return HMD_ERR_NOT_SUPPORTED;
    CameraState& camera = *target.camera;
    switch (call.param) {
    case kCapability_SaveTarget:
        return setStored(camera.saveTarget, value, HMD_SAVE_TO_MEMORY, phase);
    case kCapability_AfArea:
        return setStored(camera.settings.afArea, value, kAfAreaNormal, phase);
    case kCapability_LiveView:
        return switchLiveView(camera, value, phase);
    case kCapability_ContrastAf:
        return startContrastAf(camera, value, phase);
    case kCapability_MovieRecord:
        // Movie recording gets the object's camera index rather than the camera state.
        return switchMovieRecord(target.object->camera, value, phase);
    case kCapability_FocusDrive:
    case kCapability_AfPoint:
    case kCapability_LiveViewZoom:
    case kCapability_ZoomCentre:
        // The lens capabilities share one setter, which checks the value for each of them.
        return setLensCapability(camera, call.param, value, phase);
    default:
        return HMD_ERR_NOT_SUPPORTED;
    }
}

} // namespace heron_module
