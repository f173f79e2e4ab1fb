// Keeps the camera alive while operations that call into it are running. A close of the
// program inside such an operation's nested wait marks the camera as closing; the camera is
// then destroyed when the outermost of those operations returns. UI thread only.
#pragma once

#include <functional>

namespace control {

class CameraLifetime {
  public:
    explicit CameraLifetime(std::function<void()> destroyCamera);
    CameraLifetime(const CameraLifetime&) = delete;
    CameraLifetime& operator=(const CameraLifetime&) = delete;

    // The program closes: the camera goes now when no operation uses it, else when the last
    // one returns.
    void close();
    // Destroys the camera now unless that has happened already.
    void destroy();

    bool closing() const { return closing_; }
    bool destroyed() const { return destroyed_; }
    int usesInProgress() const { return users_; }

  private:
    friend class CameraUse;
    void enter() { ++users_; }
    void leave();

    std::function<void()> destroyCamera_;
    int users_ = 0;
    bool closing_ = false;
    bool destroyed_ = false;
};

// One operation's use of the camera, from its start to its return. Tests false once the
// program is closing: the operation then returns without touching the camera again.
class CameraUse {
  public:
    explicit CameraUse(CameraLifetime& lifetime);
    ~CameraUse();
    CameraUse(const CameraUse&) = delete;
    CameraUse& operator=(const CameraUse&) = delete;

    explicit operator bool() const { return !lifetime_.closing() && !lifetime_.destroyed(); }

  private:
    CameraLifetime& lifetime_;
};

} // namespace control
