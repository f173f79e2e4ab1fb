/*
 * Makes the files of one shot, for the program's shutter or the camera's own. It decodes the image
 * quality into one or two image parts, builds pictures from the current settings and adds extra
 * JPEG copies. It then stores them on the card or in the buffer and announces each to the PC with
 * staggered delays.
 */
#include "capture.h"

#include "announcer.h"
#include "image_quality.h"
#include "picture_factory.h"
#include "setting_names.h"

#include <cstdio>
#include <vector>

namespace kestrel_sdk {
namespace {

enum class Shutter { Program, Body };

constexpr ImagePart kExtraPart{0, kFormatJpeg, 3};

std::string cameraFileName(int number, const std::string& extension) {
    char name[32];
    // Numbers wrap at 10000 and are zero-padded: 7 gives KST_0007 and 12345 gives KST_2345.
    std::snprintf(name, sizeof name, "KST_%04d.%s", number % 10000, extension.c_str());
    return name;
}

StillScene sceneFor(const Device& device, int number) {
    int32_t iso = device.properties.value(KCS_PROP_ISO);
    int32_t whiteBalance = device.properties.value(KCS_PROP_WHITE_BALANCE);
    return StillScene{number,
                      isoSpeed(iso),
                      isoText(iso),
                      whiteBalance,
                      whiteBalanceText(whiteBalance),
                      device.model,
                      device.focus.lensPosition(),
                      device.properties.value(KCS_PROP_EXPOSURE_COMPENSATION)};
}

std::optional<uint64_t> exactSize(const Device& device) {
    // A pictureSize of 0 means no exact size is passed.
    if (device.capture.pictureSize == 0)
        return std::nullopt;
    return device.capture.pictureSize;
}

CardItem makeImage(Device& device, const ImagePart& part, const StillScene& scene, int number) {
    std::string name = cameraFileName(number, formatExtension(part.format));
    Bytes data = isJpegFormat(part.format)
                     ? makeJpegPicture(part, scene, device.model + " " + name, exactSize(device))
                     : makeRawPicture(part, number, exactSize(device));
    return CardItem{0, device.takeFileName(name), std::make_shared<const Bytes>(std::move(data)),
                    part.format};
}

// Extra files share a JPEG of the shot, or get one of their own after a raw-only shot.
void addExtraItems(Device& device, std::vector<CardItem>& items, const StillScene& scene,
                   int number) {
    SharedBytes jpeg;
    for (const CardItem& item : items) {
        if (isJpegFormat(item.format))
            jpeg = item.data;
    }
    for (int extra = 1; extra <= device.capture.extraItems; ++extra) {
        std::string name = cameraFileName(number, "JPG");
        // Inserts before the four-character extension, so KST_0007.JPG becomes KST_0007_1.JPG for
        // extra 1.
        name.insert(name.size() - 4, "_" + std::to_string(extra));
        // Built only on the first extra, so all extras share one set of bytes.
        if (jpeg == nullptr)
            jpeg = std::make_shared<const Bytes>(
                makeJpegPicture(kExtraPart, scene, device.model + " " + name, std::nullopt));
        items.push_back(CardItem{0, name, jpeg, kFormatJpeg});
    }
}

// The files of one shot: announced to the PC when the save target includes it, by the event
// the test chose for the program's shots and by a transfer request for the shots of the
// camera's own shutter button.
KcsError shoot(Device& device, Shutter shutter) {
    // A shot during movie recording is refused before the file number advances.
    if (device.movie.recording)
        return KCS_ERR_DEVICE_BUSY;
    const int32_t saveTo = device.properties.value(KCS_PROP_SAVE_TO);
    const bool forPc = saveTo == KCS_SAVE_TO_HOST || saveTo == kSaveToBoth;
    // The program's shot is refused without the PC's capacity, but the body's shot still goes
    // ahead.
    if (forPc && !device.hasHostCapacity() && shutter == Shutter::Program)
        return KCS_ERR_COMMAND_REFUSED;
    // Without the PC's capacity the body's shot stays on the card, unannounced.
    const bool toPc = forPc && device.hasHostCapacity();
    ImageQuality quality =
        decodeImageQuality(static_cast<uint32_t>(device.properties.value(KCS_PROP_IMAGE_QUALITY)));
    // The file number advances before any file is made, even if no item is announced.
    int number = ++device.fileNumber;
    StillScene scene = sceneFor(device, number);
    std::vector<CardItem> items;
    items.push_back(makeImage(device, quality.first, scene, number));
    if (quality.second)
        items.push_back(makeImage(device, *quality.second, scene, number));
    // Set before the extras are added, so it is the second part when the quality has two, and the
    // first otherwise.
    device.lastPicture = items.back().data;
    addExtraItems(device, items, scene, number);

    const uint32_t event =
        shutter == Shutter::Body ? KCS_EVENT_ITEM_TRANSFER_REQUEST : device.capture.announceEvent;
    Clock::duration delay = scaledDelay(kCaptureMilliseconds);
    for (CardItem& item : items) {
        // Items go to the buffer only when saving to the PC alone and the PC has capacity, and
        // with both targets they stay on the card.
        item.storage = toPc && saveTo == KCS_SAVE_TO_HOST ? Storage::Buffer : Storage::Card;
        item.bodyShutter = shutter == Shutter::Body;
        uint64_t serial = device.card.add(std::move(item));
        if (!toPc)
            continue;
        // The first file is announced after kCaptureMilliseconds scaled, and each next one
        // kNextFileMilliseconds later.
        announceItem(device.index, serial, event, delay);
        delay += scaledDelay(kNextFileMilliseconds);
    }
    return KCS_OK;
}

} // namespace

KcsError takePicture(Device& device) {
    return shoot(device, Shutter::Program);
}

KcsError pressBodyShutter(Device& device) {
    return shoot(device, Shutter::Body);
}

} // namespace kestrel_sdk
