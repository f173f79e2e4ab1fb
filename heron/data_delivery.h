// The data procedure that takes a picture delivered piece by piece by the module: into one
// buffer that it leaves for the window at the last piece (memory delivery), or into a hidden
// partial file that takes its numbered name at the last piece (file delivery).
// UI thread only: the module calls it inside the driver's polls.
#pragma once

#include "heron_module.h"
#include "numbered_file.h"

#include <cstdint>
#include <memory>

// One picture in delivery.
struct DeliveryRecord {
    unsigned char* buffer; // memory delivery: the bytes collected so far; none at the start
    uint32_t received;     // bytes taken so far
    uint32_t total;        // the picture's length, from its first piece
    bool delivered;        // the whole picture arrived and was handed on
    bool refused;          // a piece was refused; every later piece is too
    bool toFile;           // the picture goes to a numbered file (fileto 1 when the record is made)
    std::unique_ptr<NumberedFile> file; // file delivery: the file being written
};

// A delivery record registered for the data procedure: the module gets a token for it, so a
// piece that comes after the record is gone finds nothing. Frees what it collected and removes
// a file it did not complete.
class Delivery {
  public:
    Delivery();
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    DeliveryRecord* record() { return &record_; }
    void* reference() const;

  private:
    uint64_t token_;
    DeliveryRecord record_{};
};

int32_t dataProc(void* reference, const DataInfo* info, const void* data);

// Frees the picture last delivered into memory, unless another driver's picture has taken
// its place in imageBuffer meanwhile (then only the memory is freed).
void releaseDeliveredPicture();

// Names of delivered pictures: "Image", "Thumb" or "Unknown" by the kind flags, and the
// extension of the file type.
const char* pictureBaseName(uint32_t kindFlags);
const char* fileTypeExtension(uint32_t fileType);
