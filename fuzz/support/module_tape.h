// The layout of a recorded Heron module session, shared by the recorder (seed maker) and the
// scripted module (fuzz targets). Every entry-point call is one record:
//   result (i32), for an open the object's type (u32), the actions the module took during the
//   call, End.
// An action is a callback the module made: a command's completion (the index of the command
// among those in flight, its result, what it filled in), an event, a progress report or a UI
// request (each for an open object, by its index in opening order). A callback's own
// entry-point calls follow the action that made them.
#pragma once

#include "heron_module.h"
#include "tape.h"

#include <cstdint>
#include <cstring>

namespace module_tape {

enum Action : uint8_t { End = 0, Complete = 1, Event = 2, Progress = 3, UiRequest = 4 };

// A command in flight and the memory its completion fills.
struct Pending {
    DeviceObject* object;
    uint32_t command;
    uint32_t param;
    uint32_t dataType;
    uint64_t data;
    HmdCompletionProc completion;
    void* reference;
    unsigned char* buffer; // get array and capability records: the program's buffer
    uint64_t capacity;     // its size in bytes, as the program's record gave it
};

// Reads the program's record at the time of the call: where a get array's elements go.
Pending describe(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                 uint64_t data, HmdCompletionProc completion, void* reference);

// Whether the module took the command on, so that its completion is still to come.
bool accepted(uint32_t command, int32_t result);

// Fields travel between the tape and the program's memory: FromTape fills memory from the
// tape (the scripted module), ToTape writes what the module filled in (the recorder).
class FromTape {
  public:
    explicit FromTape(TapeReader& tape) : tape_(tape) {}
    void u16(uint16_t& value) { value = tape_.u16(); }
    void u32(uint32_t& value) { value = tape_.u32(); }
    // A block of bytes into the buffer, at most capacity of them.
    void block(unsigned char* buffer, uint64_t capacity, uint64_t used);

  private:
    TapeReader& tape_;
};

class ToTape {
  public:
    explicit ToTape(TapeWriter& tape, uint64_t largestBlock)
        : tape_(tape), largest_(largestBlock) {}
    void u16(uint16_t& value) { tape_.u16(value); }
    void u32(uint32_t& value) { tape_.u32(value); }
    void block(unsigned char* buffer, uint64_t capacity, uint64_t used);

  private:
    TapeWriter& tape_;
    uint64_t largest_;
};

inline void* address(uint64_t value) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

inline uint64_t pointerValue(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

// Copies a packed record out of the program's memory, lets io work on it, copies it back.
template <class Record, class Io, class Fields>
void throughRecord(uint64_t data, Io& io, Fields fields) {
    Record record;
    std::memcpy(&record, address(data), sizeof record);
    fields(io, record);
    std::memcpy(address(data), &record, sizeof record);
}

template <class Io> void capInfoRecords(Io& io, const Pending& pending) {
    const uint64_t records = pending.capacity / sizeof(CapInfo);
    for (uint64_t i = 0; i < records; ++i) {
        CapInfo info;
        std::memcpy(&info, pending.buffer + i * sizeof info, sizeof info);
        uint32_t id = info.id, type = info.type, operations = info.operations;
        io.u32(id);
        io.u32(type);
        io.u32(operations);
        info.id = id;
        info.type = type;
        info.operations = operations;
        const uint64_t text = strnlen(info.description, sizeof info.description);
        io.block(reinterpret_cast<unsigned char*>(info.description), sizeof info.description, text);
        std::memcpy(pending.buffer + i * sizeof info, &info, sizeof info);
    }
}

template <class Io> void getPayload(Io& io, const Pending& pending) {
    switch (pending.dataType) {
    case HMD_DATA_INT32_PTR:
    case HMD_DATA_UINT32_PTR:
        throughRecord<uint32_t>(pending.data, io,
                                [](Io& fields, uint32_t& value) { fields.u32(value); });
        break;
    case HMD_DATA_TEXT_PTR: {
        auto* text = static_cast<unsigned char*>(address(pending.data));
        io.block(text, HMD_TEXT_LENGTH, strnlen(reinterpret_cast<char*>(text), HMD_TEXT_LENGTH));
        break;
    }
    case HMD_DATA_CAP_ARRAY_PTR:
        throughRecord<CapArray>(pending.data, io, [](Io& fields, CapArray& array) {
            uint32_t count = array.count;
            uint16_t elementSize = array.elementSize;
            fields.u32(count);
            fields.u16(elementSize);
            array.count = count;
            array.elementSize = elementSize;
        });
        break;
    case HMD_DATA_CAP_ENUM_PTR:
        throughRecord<CapEnum>(pending.data, io, [](Io& fields, CapEnum& list) {
            uint32_t count = list.count, current = list.current;
            uint16_t elementSize = list.elementSize;
            fields.u32(count);
            fields.u32(current);
            fields.u16(elementSize);
            list.count = count;
            list.current = current;
            list.elementSize = elementSize;
        });
        break;
    case HMD_DATA_MOVIE_READ_PTR:
        throughRecord<MovieReadRecord>(pending.data, io, [](Io& fields, MovieReadRecord& read) {
            uint32_t request = read.request, offset = read.offset, length = read.readLength,
                     size = read.size;
            fields.u32(request);
            fields.u32(offset);
            fields.u32(length);
            fields.u32(size);
            read.request = request;
            read.offset = offset;
            read.readLength = length;
            read.size = size;
        });
        break;
    default:
        break;
    }
}

// The elements of a list or array, or the bytes of a movie read, with the new count or length.
template <class Io> void getArrayPayload(Io& io, const Pending& pending) {
    uint64_t used = 0;
    switch (pending.dataType) {
    case HMD_DATA_CAP_ARRAY_PTR:
        throughRecord<CapArray>(pending.data, io, [&](Io& fields, CapArray& array) {
            uint32_t count = array.count;
            fields.u32(count);
            array.count = count;
            used = uint64_t{count} * array.elementSize;
        });
        break;
    case HMD_DATA_CAP_ENUM_PTR:
        throughRecord<CapEnum>(pending.data, io, [&](Io& fields, CapEnum& list) {
            uint32_t count = list.count;
            fields.u32(count);
            list.count = count;
            used = uint64_t{count} * list.elementSize;
        });
        break;
    case HMD_DATA_MOVIE_READ_PTR:
        throughRecord<MovieReadRecord>(pending.data, io, [&](Io& fields, MovieReadRecord& read) {
            uint32_t length = read.readLength;
            fields.u32(length);
            read.readLength = length;
            used = length;
        });
        break;
    default:
        return;
    }
    io.block(pending.buffer, pending.capacity, used < pending.capacity ? used : pending.capacity);
}

// What a completion fills in, by command and data type.
template <class Io> void completionPayload(Io& io, const Pending& pending) {
    if (pending.data == 0)
        return;
    switch (pending.command) {
    case HMD_CMD_CAP_COUNT:
        if (pending.dataType == HMD_DATA_UINT32_PTR)
            throughRecord<uint32_t>(pending.data, io,
                                    [](Io& fields, uint32_t& value) { fields.u32(value); });
        break;
    case HMD_CMD_CAP_INFO:
        capInfoRecords(io, pending);
        break;
    case HMD_CMD_CAP_GET:
        getPayload(io, pending);
        break;
    case HMD_CMD_CAP_GET_ARRAY:
        getArrayPayload(io, pending);
        break;
    default:
        break;
    }
}

} // namespace module_tape
