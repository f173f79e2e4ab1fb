// What a live-view frame tells besides the AF frame: the camera's AF coordinate space, where
// its AF point lies in that space and which region of the space the frame shows (the whole
// space unless the camera's live-view zoom is in use). Each driver fills liveViewLens anew with
// every frame it fetches; the window maps clicks, the magnifier and the AF outline through it.
// UI thread only.
#pragma once

#include <cstdint>

// A rectangle of the AF coordinate space; a width or height of 0 means none.
struct SpaceRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct LensView {
    // The AF coordinate space; 0 x 0 when the frame gives none.
    int32_t spaceWidth;
    int32_t spaceHeight;
    // The frame's pixel size as the camera states it (a Heron header); 0 x 0 when not stated.
    int32_t frameWidth;
    int32_t frameHeight;
    // The AF point's area, wherever its focus stands.
    SpaceRect afPoint;
    // The region of the space the frame shows.
    SpaceRect shown;
};

extern LensView liveViewLens;
