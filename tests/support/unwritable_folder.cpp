/*
 * Creates the folder and sets mode 0555, and when the effective user is 0 switches the file-system
 * user to kNobody; the destructor switches back first, so the reset to mode 0755 runs with root's
 * rights.
 */
#include "unwritable_folder.h"

#include <sys/fsuid.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

} // namespace

UnwritableFolder::UnwritableFolder(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_, std::filesystem::perms(0555));
    if (::geteuid() == 0) {
        ::setfsuid(kNobody);
        switchedUser_ = true;
    }
}

UnwritableFolder::~UnwritableFolder() {
    if (switchedUser_)
        ::setfsuid(0);
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms(0755), ignored);
}
