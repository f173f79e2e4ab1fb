/*
 * Makes a unique temporary directory, its folder work and a symlink in work named kModuleName
 * pointing at the module's absolute path; valid_ records whether all three succeeded. The queries
 * list what is in work, list anything in the root besides work, and check that the link still
 * leads where it was made to lead.
 */
#include "sandbox.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace soak {

Sandbox::Sandbox(const std::string& modulePath, bool keep)
    : dir_(QDir::tempPath() + QStringLiteral("/camera-soak-XXXXXX")),
      modulePath_(fs::absolute(modulePath).string()) {
    // With keep, the directory is left behind when the sandbox is destroyed.
    dir_.setAutoRemove(!keep);
    std::error_code error;
    // create_symlink is called in its error_code form, which does not throw, so the comma
    // expression reads its success from error.
    valid_ = dir_.isValid() && fs::create_directory(work(), error) &&
             (fs::create_symlink(modulePath_, work() + "/" + kModuleName, error), !error);
}

std::string Sandbox::root() const {
    return dir_.path().toStdString();
}

std::string Sandbox::work() const {
    return root() + "/work";
}

std::vector<std::string> Sandbox::workFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(work(), error)) {
        const std::string name = entry.path().filename().string();
        // Every entry but the module link is listed, whatever its type.
        if (name != kModuleName)
            names.push_back(name);
    }
    return names;
}

std::vector<std::string> Sandbox::strayEntries() const {
    std::vector<std::string> stray;
    std::error_code error;
    // An unreadable root leaves the list empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(root(), error))
        if (entry.path() != fs::path(work()))
            stray.push_back(entry.path().string());
    return stray;
}

bool Sandbox::moduleIntact() const {
    std::error_code error;
    const fs::path link = work() + "/" + kModuleName;
    // Comparing against the stored absolute path catches a link that has been replaced or pointed
    // elsewhere.
    return fs::is_symlink(link, error) && fs::read_symlink(link, error) == modulePath_;
}

} // namespace soak
