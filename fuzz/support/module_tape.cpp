/*
 * describe captures a command's arguments together with the buffer the module fills for it, so
 * that the completion payload can be written to a tape or read back from one. accepted decides
 * whether a completion is still due for a command. The FromTape and ToTape block methods copy
 * those buffers from the tape or onto it.
 */
#include "module_tape.h"

#include <algorithm>

namespace module_tape {

Pending describe(DeviceObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                 uint64_t data, HmdCompletionProc completion, void* reference) {
    // By default there is no buffer and no capacity.
    Pending pending{object, command, param, dataType, data, completion, reference, nullptr, 0};
    if (data == 0)
        return pending;
    if (command == HMD_CMD_CAP_INFO && dataType == HMD_DATA_CAP_INFO_PTR) {
        pending.buffer = static_cast<unsigned char*>(address(data));
        // A capability info request has room for param entries; with param 4, the capacity is 4 *
        // sizeof(CapInfo).
        pending.capacity = uint64_t{param} * sizeof(CapInfo);
    } else if (command == HMD_CMD_CAP_GET_ARRAY && dataType == HMD_DATA_CAP_ARRAY_PTR) {
        CapArray array;
        std::memcpy(&array, address(data), sizeof array);
        pending.buffer = static_cast<unsigned char*>(address(array.data));
        // Computed in 64 bits, so a large count times element size does not overflow.
        pending.capacity = uint64_t{array.count} * array.elementSize;
    } else if (command == HMD_CMD_CAP_GET_ARRAY && dataType == HMD_DATA_CAP_ENUM_PTR) {
        CapEnum list;
        std::memcpy(&list, address(data), sizeof list);
        pending.buffer = static_cast<unsigned char*>(address(list.data));
        pending.capacity = uint64_t{list.count} * list.elementSize;
    } else if (command == HMD_CMD_CAP_GET_ARRAY && dataType == HMD_DATA_MOVIE_READ_PTR) {
        MovieReadRecord read;
        std::memcpy(&read, address(data), sizeof read);
        pending.buffer = static_cast<unsigned char*>(address(read.buffer));
        pending.capacity = read.size;
    }
    // Without a buffer, the capacity is zeroed, so block copies nothing.
    if (pending.buffer == nullptr)
        pending.capacity = 0;
    return pending;
}

bool accepted(uint32_t command, int32_t result) {
    if (result == HMD_OK || result == HMD_PENDING)
        return true;
    // Besides OK and pending, a start command's queued, in-progress, deferred and completed
    // results also count as accepted.
    return command == HMD_CMD_CAP_START &&
           (result == HMD_START_QUEUED || result == HMD_START_IN_PROGRESS ||
            result == HMD_START_DEFERRED || result == HMD_START_COMPLETED);
}

void FromTape::block(unsigned char* buffer, uint64_t capacity, uint64_t) {
    const std::vector<uint8_t> bytes = tape_.bytes();
    // Copies at most capacity bytes. A shorter tape block leaves the rest of the buffer as it was.
    if (buffer != nullptr && !bytes.empty())
        std::memcpy(buffer, bytes.data(), std::min<uint64_t>(bytes.size(), capacity));
}

void ToTape::block(unsigned char* buffer, uint64_t, uint64_t used) {
    // Records the used bytes cut to the largest block; a null buffer is recorded as an empty
    // block.
    const uint64_t kept = std::min(used, largest_);
    tape_.bytes(buffer, buffer != nullptr ? kept : 0);
}

} // namespace module_tape
