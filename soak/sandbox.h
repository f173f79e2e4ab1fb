// The soak's own directory: its folder "work" is the program's working directory, holding
// the Heron module as a link to the module file, so that the program loads the instance the
// soak controls. Whatever the program writes outside "work" shows as a stray entry.
#pragma once

#include <QTemporaryDir>
#include <string>
#include <vector>

namespace soak {

class Sandbox {
  public:
    // keep: the directory stays after the run (its path is printed).
    Sandbox(const std::string& modulePath, bool keep);

    bool valid() const { return valid_; }
    std::string root() const;
    std::string work() const;
    std::string modulePath() const { return modulePath_; }

    // Regular files of the working directory, the module left out, by name.
    std::vector<std::string> workFiles() const;
    // Paths below the sandbox that are neither the working directory nor inside it.
    std::vector<std::string> strayEntries() const;
    // The module link is still in place and leads to the module file.
    bool moduleIntact() const;

    static constexpr const char* kModuleName = "heron.hmd";

  private:
    QTemporaryDir dir_;
    std::string modulePath_;
    bool valid_ = false;
};

} // namespace soak
