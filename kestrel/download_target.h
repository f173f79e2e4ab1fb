// One Kestrel download's target: a session file written under a partial name until it is
// complete, or a memory stream for the window.
#pragma once

#include "kcsdk.h"
#include "naming/shot.h"

#include <memory>

// Where one download goes: a session file written under a partial name until it is
// complete, or a memory stream for the window.
struct DownloadTarget {
    bool toFile = false;
    KcsRef stream = nullptr;
    std::unique_ptr<naming::SessionFile> file;
};

// Opens the target: the shot's next partial file (fname holds its name), or a memory stream.
// The stream stays null when the file cannot be made.
DownloadTarget openTarget(const DirectoryItemInfo& info, bool toFile, naming::Shot& shot);

// Closes the target. True when the PC's copy is now complete: the file under its final name,
// which fname then holds (else no file is left behind), or the picture published for the
// window.
bool finishTarget(DownloadTarget& target, bool downloaded);
