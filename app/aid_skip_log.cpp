/*
 * Prints each reason the previous frame lacked, then remembers this frame's; a frame with no
 * reasons clears that memory.
 */
#include "aid_skip_log.h"

#include "platform/debug_output.h"

#include <algorithm>

void AidSkipLog::frameDone(const std::vector<std::string>& reasons) {
    if (reasons.empty() && previous_.empty())
        return;
    for (const std::string& reason : reasons)
        if (std::find(previous_.begin(), previous_.end(), reason) == previous_.end())
            platform::debugOutput(reason + "\n");
    previous_ = reasons;
}
