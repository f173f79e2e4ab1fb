// The Qt application the window's picture decoding runs in (offscreen; image plugins loaded).
#pragma once

void ensureDecoderApplication();
