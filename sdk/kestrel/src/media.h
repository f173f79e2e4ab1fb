// The picture and movie making that the stand-in cameras share, under the names the Kestrel
// camera's code uses.
#pragma once

#include "sim_media/avi_writer.h"
#include "sim_media/jpeg_encoder.h"
#include "sim_media/lens.h"
#include "sim_media/live_view_frames.h"
#include "sim_media/picture_maker.h"
#include "sim_media/rgb_image.h"
#include "sim_media/scene_layout.h"
#include "sim_media/scene_renderer.h"

namespace kestrel_sdk {

using sim_media::encodeJpeg;
using sim_media::FocusStep;
using sim_media::LensView;
using sim_media::LiveViewFrames;
using sim_media::renderStill;
using sim_media::RgbImage;
using sim_media::StillScene;
using sim_media::subjectAt;
using sim_media::SubjectPlacement;
using sim_media::withComment;
using sim_media::writeMjpegAvi;

} // namespace kestrel_sdk
