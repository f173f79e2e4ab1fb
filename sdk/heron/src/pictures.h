// The files a Heron shot writes: JPEGs of the scene with the shot number and the settings in
// force burnt in, raw files ("HRAW" header and pseudo sensor data) that no image decoder
// accepts, and a thumbnail; and the pixels of a picture for the image-data form.
#pragma once

#include "camera_state.h"
#include "sim_media/bytes.h"

#include <vector>

namespace heron_module {

constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 106;

// The items of one shot under the settings in force, in the order the camera writes them
// (raw first); not yet stored on the camera.
std::vector<StoredItem> makeShotItems(CameraState& camera, bool inMemory);
// A picture's RGB rows, top first, made again from what it shows.
sim_media::Bytes picturePixels(const PictureOrigin& origin);
// The item's thumbnail JPEG, or a plain one for an item that came without.
sim_media::SharedBytes thumbnailOf(const StoredItem& item);

} // namespace heron_module
