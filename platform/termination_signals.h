// SIGTERM and SIGINT turned into a Qt signal on the UI thread: the handler only writes the
// signal's number into a pipe (safe in a handler), whose reading end a socket notifier watches.
// The previous handlers come back when the object goes. One object at a time.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  signals:
    void received(int signal);

  private:
    void readPipe();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct Previous;
    std::unique_ptr<Previous> previous_;
};

} // namespace platform
