// The byte blocks that the stand-in cameras make: pictures, frames and movies.
#pragma once

#include <memory>
#include <vector>

namespace sim_media {

using Bytes = std::vector<unsigned char>;
using SharedBytes = std::shared_ptr<const Bytes>;

} // namespace sim_media
