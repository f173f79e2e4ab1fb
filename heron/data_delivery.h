// The data procedure that collects a picture delivered piece by piece by the module and, at
// its last piece, leaves it for the window (memory delivery) or writes it to a numbered file
// (file delivery). UI thread only: the module calls it inside the driver's polls.
#pragma once

#include "heron_module.h"

#include <cstdint>

// One picture in delivery.
struct DeliveryRecord {
    unsigned char* buffer; // the bytes collected so far; none at the start
    uint32_t received;     // bytes collected so far
    uint32_t capacity;     // bytes the buffer holds
    bool delivered;        // the whole picture arrived and was handed on
    bool refused;          // a piece was refused; every later piece is too
};

// A delivery record registered for the data procedure: the module gets a token for it, so a
// piece that comes after the record is gone finds nothing. Frees what it collected.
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
