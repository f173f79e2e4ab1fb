/*
 * Maps a key and its modifiers to an aid action. Only the focus keys and P read the modifiers;
 * every other key is looked up without them, so Shift+H still toggles the histogram.
 */
#include "aid_keys.h"

namespace {

using control::FocusStepSize;

// Shift gives the large step, Ctrl the small one, neither the medium.
FocusStepSize stepFor(Qt::KeyboardModifiers modifiers) {
    // Shift is tested first, so Shift+Ctrl gives the large step.
    if (modifiers & Qt::ShiftModifier)
        return FocusStepSize::Large;
    if (modifiers & Qt::ControlModifier)
        return FocusStepSize::Small;
    return FocusStepSize::Medium;
}

AidAction peakingAction(Qt::KeyboardModifiers modifiers) {
    // As with focus steps, Shift wins over Ctrl, so Ctrl+Shift+P changes the colour.
    if (modifiers & Qt::ShiftModifier)
        return AidAction::NextPeakingColour;
    if (modifiers & Qt::ControlModifier)
        return AidAction::NextPeakingSensitivity;
    return AidAction::TogglePeaking;
}

// Keys whose action does not depend on the modifiers.
AidAction plainAction(int key) {
    switch (key) {
    case Qt::Key_Z:
        return AidAction::Magnify;
    case Qt::Key_Escape:
        return AidAction::MagnifyOff;
    case Qt::Key_Left:
        return AidAction::MoveLeft;
    case Qt::Key_Right:
        return AidAction::MoveRight;
    case Qt::Key_Up:
        return AidAction::MoveUp;
    case Qt::Key_Down:
        return AidAction::MoveDown;
    case Qt::Key_A:
        return AidAction::AutoFocus;
    case Qt::Key_H:
        return AidAction::ToggleHistogram;
    case Qt::Key_C:
        return AidAction::ToggleClipping;
    case Qt::Key_G:
        return AidAction::NextGrid;
    case Qt::Key_O:
        return AidAction::ToggleOnionSkin;
    // Each pair, + with = and - with _, is listed together so that the key works with or without
    // Shift.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return AidAction::MoreOnionSkin;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return AidAction::LessOnionSkin;
    default:
        return AidAction::None;
    }
}

} // namespace

// With Shift, "," and "." arrive as "<" and ">" on many keyboards.
AidKey aidKey(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return {AidAction::FocusNear, stepFor(modifiers)};
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return {AidAction::FocusFar, stepFor(modifiers)};
    case Qt::Key_P:
        // The step only matters for FocusNear and FocusFar; every other action carries Medium.
        return {peakingAction(modifiers), FocusStepSize::Medium};
    default:
        return {plainAction(key), FocusStepSize::Medium};
    }
}
