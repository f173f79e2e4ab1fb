// Runs steps inside the window's live-view loop: each step once the given number of new frames
// has been shown since the previous one, then live view ends. A run that takes longer than its
// limit ends live view and names the step it did not reach.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

namespace app_test {

class LiveViewSteps : public QObject {
    Q_OBJECT

  public:
    explicit LiveViewSteps(int framesBetween = 2);

    LiveViewSteps& then(std::function<void()> step);
    // Clicks "LiveView" and returns once live view has ended. True when every step ran.
    bool run();
    // The step that was not reached, when the run timed out.
    QString notReached() const;

  private:
    void poll();

    std::vector<std::function<void()>> steps_;
    int framesBetween_;
    int framesSeen_ = 0;
    qint64 lastKey_ = 0;
    std::size_t next_ = 0;
    bool timedOut_ = false;
    QTimer timer_;
};

} // namespace app_test
