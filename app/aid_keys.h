// The keys of the "Live View" window's aids and what each asks for: Z magnify, the arrows move
// the magnified region, Esc back to 1x, A autofocus, "," and "." a focus step near and far
// (Shift the large step, Ctrl the small one), P peaking (Shift+P its colour, Ctrl+P its
// sensitivity), H histogram, C clipping, G grid, O onion skin, + and - its share.
#pragma once

#include "control/lens_control.h"

#include <Qt>

enum class AidAction {
    None,
    Magnify,
    MagnifyOff,
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
    AutoFocus,
    FocusNear,
    FocusFar,
    TogglePeaking,
    NextPeakingColour,
    NextPeakingSensitivity,
    ToggleHistogram,
    ToggleClipping,
    NextGrid,
    ToggleOnionSkin,
    MoreOnionSkin,
    LessOnionSkin,
};

struct AidKey {
    AidAction action = AidAction::None;
    // The step of FocusNear and FocusFar.
    control::FocusStepSize step = control::FocusStepSize::Medium;
};

// The action of a key pressed with these modifiers; None for a key the aids do not use.
AidKey aidKey(int key, Qt::KeyboardModifiers modifiers);
