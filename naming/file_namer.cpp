/*
 * Carries out the namer's reporting and numbering. One ShotNumbers serves every shot and is asked
 * with the session's folder, template and {session} name.
 */
#include "file_namer.h"

namespace naming {
namespace {

std::filesystem::path folderOf(const Session& session) {
    return session.folder.empty() ? std::filesystem::path(".") : session.folder;
}

} // namespace

void FileNamer::setSession(Session session) {
    session_ = std::move(session);
    // Forgetting the numbers given makes the next one follow the highest number in the new folder.
    numbers_ = ShotNumbers();
}

void FileNamer::report(const std::string& problem) {
    lastProblem_ = problem;
    if (listener_)
        listener_(problem);
}

uint32_t FileNamer::takeNumber(const Session& session) {
    return numbers_.next(folderOf(session), *session.nameTemplate, sessionName(session.folder));
}

uint32_t FileNamer::peekNumber(const Session& session) const {
    return numbers_.peek(folderOf(session), *session.nameTemplate, sessionName(session.folder));
}

} // namespace naming
