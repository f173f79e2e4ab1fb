// FileNamer: the session the drivers write their pictures and movies into, the numbers its
// shots take, and where problems with its files are told. The window sets the session; the
// drivers hold a pointer to the namer and name every file through a Shot of it. Each driver
// has one of its own for today's naming in the working directory until it is given the
// program's. UI thread only.
#pragma once

#include "session.h"
#include "shot_numbers.h"

#include <cstdint>
#include <functional>
#include <string>

namespace naming {

class FileNamer {
  public:
    // Told every problem with a session file, and an empty text when a file was written.
    using Listener = std::function<void(const std::string& problem)>;

    const Session& session() const { return session_; }
    // A new session: numbering starts again after the highest number in its folder.
    void setSession(Session session);
    void setListener(Listener listener) { listener_ = std::move(listener); }

    void report(const std::string& problem);
    // The problem reported last; empty after a file was written.
    const std::string& lastProblem() const { return lastProblem_; }

    // The number of a shot in the folder: taken, or only looked at.
    uint32_t takeNumber(const Session& session);
    uint32_t peekNumber(const Session& session) const;
    // A number taken for a shot that made no file.
    void giveBackNumber(uint32_t number) { numbers_.giveBack(number); }

  private:
    Session session_;
    ShotNumbers numbers_;
    Listener listener_;
    std::string lastProblem_;
};

} // namespace naming
