/*
 * Carries out the transfer start on an image or thumbnail data object. planTransfer checks the
 * call with checkTransfer and, on success, returns a Transfer operation whose step runs during
 * later polls. Each step checks the call again. The first step fixes a Delivery from the stored
 * item and the camera's delivery shape: payload, total, form and piece sizes. Every step then
 * sends each piece whose due time (start plus transferTime of the piece's end) has passed,
 * reporting progress after each one. Transfer keeps the offset and piece index across steps, and
 * drops an item marked removeAfter only after its last piece has been delivered.
 */
#include "delivery.h"

#include "capability_commands.h"
#include "module_state.h"
#include "pictures.h"
#include "procedures.h"
#include "stored_items.h"

#include <algorithm>

namespace heron_module {
namespace {

// Bounds for the default piece size. For example, a 4,000,000-byte picture divided by 20 gives
// 200,000, which is inside the bounds; a 500,000-byte picture gives 25,000, which is raised to
// 65,536.
constexpr uint32_t kSmallestPiece = 64u << 10;
constexpr uint32_t kLargestPiece = 1u << 20;
// Pictures arrive in about this many pieces, so that progress moves visibly.
constexpr uint32_t kPiecesPerPicture = 20;
// Bytes per row of the image-data form for a picture whose pixels the camera does not know.
constexpr uint32_t kPlainRowBytes = 1024;

// Used both at planning and at each step, so a transfer whose object has since closed, or has lost
// its data procedure, ends with that failure. A thumbnail needs no stored bytes, only a full image
// does.
int32_t checkTransfer(const Call& call, Target& target) {
    const CapabilityEntry* entry = nullptr;
    if (int32_t result = checkCapabilityCall(call, target, entry))
        return result;
    if (target.object->type != HMD_OBJECT_DATA)
        return HMD_ERR_NOT_SUPPORTED;
    bool image = target.object->id == HMD_DATA_KIND_IMAGE;
    if (image && target.item->bytes == nullptr)
        return HMD_ERR_NOT_SUPPORTED;
    return target.object->data.procedure == 0 ? HMD_ERR_INVALID_PARAMETER : HMD_OK;
}

// What one delivery sends and in which form, fixed when it begins.
struct Delivery {
    // Extra bytes past total, added to the length of the last piece; in the rows form it is
    // rounded up to whole rows.
    sim_media::SharedBytes payload; // padded for a last piece that reaches past the total
    uint64_t total = 0;             // bytes
    bool rows = false;
    uint32_t bytesPerRow = 1;
    uint32_t kindFlags = 0;
    uint32_t fileType = 0;
    bool removeAfter = false;
    uint64_t overrun = 0;
    // Piece sizes in order; once they run out, the last size repeats.
    std::vector<uint32_t> pieces;
};

// Pixels at 3 bytes each when the picture's origin is known (width 6000 gives a row of 18000);
// otherwise the file bytes themselves, with rows of kPlainRowBytes.
sim_media::Bytes rowData(const StoredItem& item, bool thumbnail, uint32_t& naturalRow) {
    if (item.origin) {
        PictureOrigin origin = *item.origin;
        if (thumbnail) {
            origin.width = kThumbnailWidth;
            origin.height = kThumbnailHeight;
        }
        naturalRow = static_cast<uint32_t>(origin.width) * 3;
        return picturePixels(origin);
    }
    naturalRow = kPlainRowBytes;
    const sim_media::SharedBytes file = thumbnail ? thumbnailOf(item) : item.bytes;
    return *file;
}

// The bytes of a delivery that are not the file as it is: rows of the image-data form, or a
// copy with room for a last piece that reaches past the total.
sim_media::SharedBytes paddedPayload(Delivery& delivery, const StoredItem& item, bool thumbnail,
                                     const sim_media::Bytes& file,
                                     const heron_sim::DeliveryShape& shape) {
    sim_media::Bytes bytes;
    if (delivery.rows) {
        uint32_t naturalRow = 0;
        bytes = rowData(item, thumbnail, naturalRow);
        delivery.bytesPerRow = shape.bytesPerRow != 0 ? shape.bytesPerRow : naturalRow;
        // Rounds up to whole rows and pads the rest with zeros. For example, 2500 bytes at 1024
        // per row gives 3 rows, so 3072 bytes; an overrun of 100 becomes 1024.
        uint64_t rowCount = (bytes.size() + delivery.bytesPerRow - 1) / delivery.bytesPerRow;
        bytes.resize(rowCount * delivery.bytesPerRow);
        delivery.overrun = (shape.overrun + delivery.bytesPerRow - 1) / delivery.bytesPerRow *
                           delivery.bytesPerRow;
    } else {
        bytes = file;
        delivery.overrun = shape.overrun;
    }
    // The total counts the padded rows but never the overrun, which is appended after it.
    delivery.total = bytes.size();
    bytes.resize(bytes.size() + delivery.overrun);
    return std::make_shared<const sim_media::Bytes>(std::move(bytes));
}

Delivery prepare(const StoredItem& item, uint32_t dataId, const heron_sim::DeliveryShape& shape) {
    bool thumbnail = dataId == HMD_DATA_KIND_THUMBNAIL;
    Delivery delivery;
    delivery.rows = shape.imageRows;
    // A thumbnail never removes the picture; only the full image of an item in memory does.
    delivery.removeAfter = item.inMemory && !thumbnail;
    uint32_t kind = thumbnail ? HMD_INFO_THUMBNAIL : HMD_INFO_IMAGE;
    delivery.kindFlags =
        shape.kindFlags != 0 ? shape.kindFlags : (delivery.rows ? kind : kind | HMD_INFO_FILE_DATA);
    delivery.fileType =
        shape.fileType != 0 ? shape.fileType : (thumbnail ? HMD_FILE_JPEG : item.fileType);
    sim_media::SharedBytes file = thumbnail ? thumbnailOf(item) : item.bytes;
    // With nothing to pad, the payload shares the file's bytes instead of building a new buffer.
    if (!delivery.rows && shape.overrun == 0) {
        delivery.payload = file;
        delivery.total = file->size();
    } else {
        delivery.payload = paddedPayload(delivery, item, thumbnail, *file, shape);
    }
    delivery.pieces = shape.pieces;
    if (delivery.pieces.empty()) {
        // When the test sets no sizes, a single size of total/20, kept within the bounds, serves
        // for every piece.
        delivery.pieces.push_back(
            std::clamp(static_cast<uint32_t>(delivery.total / kPiecesPerPicture), kSmallestPiece,
                       kLargestPiece));
    }
    return delivery;
}

class Transfer : public Operation {
  public:
    explicit Transfer(const Call& call) : call_(call) {}
    std::optional<int32_t> step(Clock::time_point& retryAt) override;

  private:
    uint64_t pieceLength() const;
    DataInfo pieceInfo(uint64_t length) const;
    // Hands one piece to the data procedure: its answer, or a failure of the object.
    int32_t deliverPiece(uint64_t length);

    Call call_;
    uint64_t handle_ = 0;
    int camera_ = -1;
    uint32_t itemId_ = 0;
    std::optional<Delivery> delivery_;
    Clock::time_point start_{};
    uint64_t offset_ = 0;
    size_t piece_ = 0;
};

// In the rows form the size is rounded down to whole rows, never below one row; it is then cut to
// what remains. For example, a size of 100000 at 18000 bytes per row gives 90000. Only the final
// piece is extended by the overrun.
uint64_t Transfer::pieceLength() const {
    const Delivery& delivery = *delivery_;
    uint64_t wanted = delivery.pieces[std::min(piece_, delivery.pieces.size() - 1)];
    if (delivery.rows)
        wanted = std::max<uint64_t>(wanted / delivery.bytesPerRow, 1) * delivery.bytesPerRow;
    uint64_t length = std::min(std::max<uint64_t>(wanted, 1), delivery.total - offset_);
    return offset_ + length == delivery.total ? length + delivery.overrun : length;
}

// The rows form counts total and start in rows, but length in bytes, and sends file type 0. The
// file form counts everything in bytes. Both cut the values to 32 bits.
DataInfo Transfer::pieceInfo(uint64_t length) const {
    const Delivery& delivery = *delivery_;
    DataInfo info{};
    info.kindFlags = delivery.kindFlags;
    info.fileType = delivery.rows ? 0 : delivery.fileType;
    if (delivery.rows) {
        info.total = static_cast<uint32_t>(delivery.total / delivery.bytesPerRow);
        info.start = static_cast<uint32_t>(offset_ / delivery.bytesPerRow);
        info.length = static_cast<uint32_t>(length);
        info.rows = static_cast<uint32_t>(length / delivery.bytesPerRow);
        info.bytesPerRow = delivery.bytesPerRow;
        info.imageRemoved = delivery.removeAfter ? 1 : 0;
    } else {
        info.total = static_cast<uint32_t>(delivery.total);
        info.start = static_cast<uint32_t>(offset_);
        info.length = static_cast<uint32_t>(length);
        info.fileRemoved = delivery.removeAfter ? 1 : 0;
    }
    return info;
}

// Looks up the object by its handle on every piece, so a closed object or a cleared procedure ends
// the delivery. The pointer starts at offset_; the padding keeps an overrun piece inside the
// payload.
int32_t Transfer::deliverPiece(uint64_t length) {
    OpenObject* object = state().objects.find(handle_);
    if (object == nullptr)
        return HMD_ERR_INVALID_OBJECT;
    Procedure procedure = object->data;
    if (procedure.procedure == 0)
        return HMD_ERR_INVALID_PARAMETER;
    DataInfo info = pieceInfo(length);
    sim_media::SharedBytes payload = delivery_->payload;
    int32_t answer = procedurePointer<HmdDataProc>(procedure.procedure)(
        reinterpret_cast<void*>(static_cast<uintptr_t>(procedure.reference)), &info,
        payload->data() + offset_);
    // Every answer is kept, including failures, so tests can read what the program returned.
    state().dataProcAnswers.push_back(answer);
    return answer;
}

std::optional<int32_t> Transfer::step(Clock::time_point& retryAt) {
    Target target;
    if (int32_t result = checkTransfer(call_, target))
        return result;
    // The delivery is fixed once, on the first step; later steps resume from offset_.
    if (!delivery_) {
        handle_ = target.object->handle;
        camera_ = target.object->camera;
        itemId_ = target.item->id;
        delivery_ = prepare(*target.item, target.object->id, target.camera->capture.delivery);
        start_ = Clock::now();
    }
    while (offset_ < delivery_->total) {
        uint64_t length = pieceLength();
        // The min is needed because the last piece's length includes the overrun, which does not
        // count as progress.
        uint64_t end = std::min(offset_ + length, delivery_->total);
        Clock::time_point due = start_ + transferTime(end);
        // A piece not yet due ends this step with its due time as the retry point; no piece is
        // sent early.
        if (Clock::now() < due) {
            retryAt = due;
            return std::nullopt;
        }
        if (int32_t answer = deliverPiece(length))
            return answer;
        offset_ = end;
        ++piece_;
        reportProgress(handle_, kCapability_Transfer, static_cast<uint32_t>(offset_),
                       static_cast<uint32_t>(delivery_->total));
    }
    // Reached only when every piece was accepted, because a nonzero answer returns above.
    if (delivery_->removeAfter)
        dropItem(camera_, itemId_);
    return HMD_OK;
}

} // namespace

// A failed check is the call's answer, and no operation is created.
Plan planTransfer(const Call& call) {
    Target target;
    if (int32_t result = checkTransfer(call, target))
        return Plan{result, nullptr};
    return Plan{HMD_OK, std::make_unique<Transfer>(call)};
}

} // namespace heron_module
