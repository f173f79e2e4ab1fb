/*
 * Defines the one LensView that frame fetches overwrite, zeroed at start.
 */
#include "lens_view.h"

LensView liveViewLens = {};
