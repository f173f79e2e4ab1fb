// The longest waits for a camera, one per kind, the same for both makes.
#pragma once

// A capture's picture: until the camera reports it (Heron), or from the camera's last sign
// until its download ends (Kestrel).
constexpr int kPictureWaitLimitMs = 30000;
// A movie's arrival on the PC after the stop.
constexpr int kMovieWaitLimitMs = 60000;
