// The data procedure that takes a picture delivered piece by piece by the module: into one
// buffer that it leaves for the window at the last piece (memory delivery), or into a file of
// the shot, hidden and partial until it takes its name at the last piece (file delivery).
// UI thread only: the module calls it inside the driver's polls.
#pragma once

#include "heron_module.h"
#include "naming/shot.h"

#include <cstdint>
#include <memory>
#include <string>

// One picture in delivery.
struct DeliveryRecord {
    unsigned char* buffer; // memory delivery: the bytes collected so far; none at the start
    uint32_t received;     // bytes taken so far
    uint32_t total;        // the picture's length, from its first piece
    bool delivered;        // the whole picture arrived and was handed on
    bool refused;          // a piece was refused; every later piece is too
    bool toFile;           // the picture goes to a file (fileto 1 when the record is made)
    naming::Shot* shot;    // the shot the picture's file belongs to; none: no file is made
    std::string original;  // the camera's name of the picture, when the file's name needs it
    std::unique_ptr<naming::SessionFile> file; // file delivery: the file being written
};

// A delivery record registered for the data procedure: the module gets a token for it, so a
// piece that comes after the record is gone finds nothing. Frees what it collected and removes
// a file it did not complete.
class Delivery {
  public:
    explicit Delivery(naming::Shot* shot);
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

// Names of delivered pictures without a template: "Image", "Thumb" or "Unknown" by the kind
// flags and a number; and the extension of the file type.
const char* pictureBaseName(uint32_t kindFlags);
const char* fileTypeExtension(uint32_t fileType);
