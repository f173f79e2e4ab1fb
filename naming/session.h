// A session: the folder the pictures and movies go to, the template that names them and
// whether the camera keeps its copy. The default is the working directory, the cameras' own
// names, and each camera's copy removed once the PC's file is whole.
#pragma once

#include "file_name_template.h"

#include <filesystem>
#include <optional>
#include <string>

namespace naming {

struct Session {
    std::filesystem::path folder;                 // empty: the working directory
    std::optional<FileNameTemplate> nameTemplate; // none: the cameras' own names
    bool keepOnCamera = false;
};

// The name {session} stands for: the folder's last part (the working directory's when the
// session has no folder of its own).
std::string sessionName(const std::filesystem::path& folder);

// Empty when files can be written into the folder now, else the reason: it is missing, is no
// folder, cannot be written, or its disk is full.
std::string folderProblem(const std::filesystem::path& folder);

// The reason a file could not be made or written in the folder, from the errno of the failed
// call; name is the file's name inside the folder.
std::string fileProblem(const std::filesystem::path& folder, const std::string& name, int error);

} // namespace naming
