/*
 * Builds the stored items for one shot: a raw file, a JPEG or both, as the quality setting gives.
 * All of them share one thumbnail and a PictureOrigin from which the picture can be rendered
 * again. The shot number goes up once per shot and names every file of it. The last file written
 * becomes the camera's last picture.
 */
#include "pictures.h"

#include "heron_look.h"
#include "sim_media/picture_maker.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace heron_module {
namespace {

constexpr size_t kRawHeaderSize = 32;
constexpr int kThumbnailQuality = 80;

// Wraps the number at 10000 so names keep four digits; shot 12345 becomes HRN_2345.JPG, shot 5
// becomes HRN_0005.JPG.
std::string fileName(int number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "HRN_%04d.%s", number % 10000, extension);
    return name;
}

// Writes the value little-endian, low eight bits first, into four bytes starting at offset.
void putWord(sim_media::Bytes& bytes, size_t offset, uint32_t value) {
    for (int index = 0; index < 4; ++index)
        bytes[offset + index] = static_cast<unsigned char>(value >> (8 * index));
}

sim_media::Bytes makeRaw(PixelSize size, int number, std::optional<uint64_t> exactSize) {
    // The natural length is the 32-byte header plus 1.5 bytes per pixel; 4 by 2 pixels gives 32 +
    // 12 = 44 bytes.
    size_t natural = kRawHeaderSize + static_cast<size_t>(size.width) * size.height * 3 / 2;
    sim_media::Bytes raw(exactSize ? static_cast<size_t>(*exactSize) : natural);
    sim_media::Bytes header(kRawHeaderSize, 0);
    std::memcpy(header.data(), "HRAW", 4);
    putWord(header, 4, 1);
    putWord(header, 8, static_cast<uint32_t>(size.width));
    putWord(header, 12, static_cast<uint32_t>(size.height));
    putWord(header, 16, 12);
    putWord(header, 20, static_cast<uint32_t>(number));
    // A requested size under 32 bytes cuts the header short. Whatever follows the header, possibly
    // nothing, is filled with sensor data seeded by the shot number.
    size_t headerLength = std::min(raw.size(), header.size());
    if (headerLength != 0)
        std::memcpy(raw.data(), header.data(), headerLength);
    sim_media::fillSensorData(raw.data() + headerLength, raw.size() - headerLength,
                              static_cast<uint64_t>(number));
    return raw;
}

StoredItem shotItem(const CameraState& camera, uint32_t fileType, std::string name,
                    sim_media::Bytes bytes, const PictureOrigin& origin, bool inMemory) {
    StoredItem item;
    // Kinds set through the test control replace the default image-plus-thumbnail kinds; zero
    // means the default.
    item.kinds = camera.capture.nextKinds != 0 ? camera.capture.nextKinds
                                               : HMD_DATA_KIND_IMAGE | HMD_DATA_KIND_THUMBNAIL;
    item.fileType = fileType;
    item.inMemory = inMemory;
    item.name = std::move(name);
    item.bytes = std::make_shared<const sim_media::Bytes>(std::move(bytes));
    item.origin = origin;
    return item;
}

} // namespace

std::vector<StoredItem> makeShotItems(CameraState& camera, bool inMemory) {
    const CameraSettings& settings = camera.settings;
    ShotFiles files = shotFilesFor(settings.quality.currentName());
    PixelSize size = pixelSizeFor(settings.imageSize.currentName());
    // Incremented before use, so with shotNumber at 0 the shot is number 1.
    int number = ++camera.shotNumber;
    std::string iso = settings.iso.currentName();
    std::string whiteBalance = settings.whiteBalance.currentName();
    PictureOrigin origin{sim_media::StillScene{number, isoSpeedFor(iso), iso, tintFor(whiteBalance),
                                               whiteBalance, camera.model, camera.lens.position,
                                               settings.exposureThirds()},
                         size.width, size.height};
    std::optional<uint64_t> exactSize;
    // A picture size of zero leaves each file at its natural length.
    if (camera.capture.pictureSize != 0)
        exactSize = camera.capture.pictureSize;

    std::vector<StoredItem> items;
    if (files.raw) {
        items.push_back(shotItem(camera, HMD_FILE_RAW, fileName(number, "HRW"),
                                 makeRaw(size, number, exactSize), origin, inMemory));
    }
    if (files.jpeg) {
        std::string name = fileName(number, "JPG");
        // The raw item was pushed with a copy of origin taken before this line, so only the JPEG
        // item and the thumbnail carry this caption.
        origin.scene.caption = camera.model + " " + name;
        items.push_back(shotItem(
            camera, HMD_FILE_JPEG, name,
            sim_media::makeSizedJpeg(size.width, size.height, files.jpegQuality, origin.scene,
                                     heronStyle(), origin.scene.caption, exactSize),
            origin, inMemory));
    }
    // One thumbnail per shot, shared by every item. It is rendered after the caption is set, so it
    // shows the JPEG's caption when a JPEG is written.
    sim_media::SharedBytes thumbnail = std::make_shared<const sim_media::Bytes>(
        sim_media::makeSizedJpeg(kThumbnailWidth, kThumbnailHeight, kThumbnailQuality, origin.scene,
                                 heronStyle(), origin.scene.caption, std::nullopt));
    for (StoredItem& item : items)
        item.thumbnail = thumbnail;
    // When both files are written, the JPEG, pushed last, becomes lastPicture.
    camera.lastPicture = items.back().bytes;
    return items;
}

sim_media::Bytes picturePixels(const PictureOrigin& origin) {
    sim_media::RgbImage image =
        sim_media::renderStill(origin.width, origin.height, origin.scene, heronStyle());
    const unsigned char* first = image.row(0);
    // Copies width times height times 3 bytes from row 0, treating the rows as packed one after
    // another.
    return sim_media::Bytes(first, first + size_t{3} * image.width() * image.height());
}

sim_media::SharedBytes thumbnailOf(const StoredItem& item) {
    // Items from makeShotItems share their shot's thumbnail. Others, such as items added through
    // the test control, get a new thumbnail on each call: a blank scene captioned with the item's
    // name.
    if (item.thumbnail != nullptr)
        return item.thumbnail;
    return std::make_shared<const sim_media::Bytes>(
        sim_media::makeSizedJpeg(kThumbnailWidth, kThumbnailHeight, kThumbnailQuality,
                                 sim_media::StillScene{}, heronStyle(), item.name, std::nullopt));
}

} // namespace heron_module
