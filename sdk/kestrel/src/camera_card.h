// The files a simulated camera holds: on its card until the program deletes them, or in its
// buffer for the PC until the PC completes their download.
#pragma once

#include "sim_media/bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel_sdk {

using sim_media::Bytes;
using sim_media::SharedBytes;

// Image formats as coded in the image-quality property; movies get their own code.
enum ItemFormat : uint32_t {
    kFormatJpeg = 1,
    kFormatKrw = 2,
    kFormatRaw = 4,
    kFormatKr2 = 6,
    kFormatMovie = 0x100,
};

enum class Storage { Card, Buffer };

// A file the camera made, as its history keeps it: the hash of its bytes, not the bytes.
struct MadeRecord {
    uint64_t serial;
    std::string name;
    uint64_t size;
    uint64_t hash; // sim_media::contentHash
    uint32_t format;
};

struct CardItem {
    uint64_t serial = 0; // unique per card, never reused
    std::string name;    // as the camera names it, possibly hostile in tests
    SharedBytes data;
    uint32_t format = 0;
    Storage storage = Storage::Card;
};

class CameraCard {
  public:
    // Stores the item under a new serial, notes it in the history and returns that serial.
    uint64_t add(CardItem item);
    bool remove(uint64_t serial);
    bool contains(uint64_t serial) const;
    const CardItem* find(uint64_t serial) const;
    const CardItem* findByName(const std::string& name) const;
    std::vector<std::string> names(Storage storage) const;
    // Bytes of every item held, on the card and in the buffer.
    uint64_t heldBytes() const;
    // Every item added since the last clear, oldest first, whether still held or not.
    const std::vector<MadeRecord>& made() const { return made_; }
    // Empties the card and its history.
    void clear();

  private:
    std::vector<CardItem> items_;
    std::vector<MadeRecord> made_;
    uint64_t nextSerial_ = 1;
};

} // namespace kestrel_sdk
