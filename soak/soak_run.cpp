#include "soak_run.h"

#include "camera/camera.h"
#include "heron/capability_access.h"
#include "heron/heron_state.h"
#include "image_view.h"
#include "kcsdk_sim.h"
#include "kestrel/kestrel_state.h"
#include "platform/message_loop.h"
#include "resident_memory.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <csignal>

namespace soak {
namespace {

// The waits for a camera that never answers, short at time factor 0.
constexpr int kCaptureWaitMs = 500;
constexpr int kItemWaitMs = 500;
constexpr int kMovieWaitMs = 2000;
constexpr std::chrono::milliseconds kCompletionWait{2000};
constexpr int kSettleRounds = 3;

volatile std::sig_atomic_t stopSignalled = 0;

// The Heron movie copy is running: its Ctrl+C handler is installed.
bool movieCopyRunning() {
    struct sigaction current {};
    sigaction(SIGINT, nullptr, &current);
    return current.sa_handler == &consoleCtrlHandler;
}

// Objects the driver keeps open for items still on the camera (the item and the data objects
// the camera announced for it), as its tree mirrors the camera.
int objectsForHeldItems(heron_sim::Control& heron) {
    int objects = 0;
    for (const heron_sim::OpenObject& object : heron.openObjectList())
        if (object.itemId != 0 && heron.holdsItem(object.itemId))
            ++objects;
    return objects;
}

// The memory both cameras take in this process.
int64_t cameraHeldKiB(heron_sim::Control& heron) {
    return static_cast<int64_t>((kestrel_sim::memoryHeld() + heron.memoryHeld()) / 1024);
}

// The picture the window shows: its decoded image and the bytes delivered into memory.
int64_t shownPictureKiB() {
    const auto* view = Form1->findChild<ImageView*>(QStringLiteral("Image1"));
    const qsizetype image = view != nullptr ? view->image().sizeInBytes() : 0;
    const int32_t delivered = theCamera != nullptr ? theCamera->getImageBufferSize() : 0;
    return (static_cast<int64_t>(image) + delivered) / 1024;
}

} // namespace

bool stopRequested() {
    return stopSignalled != 0;
}

void requestStop(int) {
    stopSignalled = 1;
}

SoakRun::SoakRun(const RunOptions& options, heron_sim::Control& heron, Sandbox& sandbox)
    : options_(options), heron_(heron), sandbox_(sandbox), random_(options.seed), ledger_(heron),
      injector_(heron, random_, ledger_, sandbox.root()) {}

SoakRun::~SoakRun() = default;

RunFigures SoakRun::run() {
    QElapsedTimer clock;
    clock.start();
    openWindows();
    const int warmUp = std::max(1, options_.shots / 10);
    for (int number = 0; number < options_.shots && !stopRequested(); ++number) {
        step(number);
        if (number + 1 >= warmUp)
            readMemory(number);
        if ((number + 1) % warmUp == 0)
            printProgress(number + 1, clock.elapsed());
        if (number + 1 == warmUp) {
            figures_.residentStartKiB = residentKiB();
            figures_.cameraStartKiB = cameraHeldKiB(heron_);
        }
    }
    figures_.residentEndKiB = residentKiB();
    figures_.cameraEndKiB = cameraHeldKiB(heron_);
    figures_.residentPeakKiB = peakResidentKiB();
    figures_.growthPerThousandKiB = growthPerThousandShots(memory_);
    closeWindows();
    figures_.files = verify(ledger_, sandbox_, heron_);
    figures_.faults = injector_.counts();
    figures_.messages = driver_->messages();
    figures_.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    return figures_;
}

// Resident memory after a shot, less the cameras' share and the picture the window shows (one
// picture, whatever its size). The heap gives its free pages back first: what it keeps for
// reuse rises and falls with the sizes of the pictures and frames that came and went, and is
// no memory kept.
void SoakRun::readMemory(int number) {
    figures_.heapFreeKiB = heapFreeKiB();
    giveBackFreeHeapPages();
    figures_.shownPictureKiB = shownPictureKiB();
    memory_.push_back({number, residentKiB() - cameraHeldKiB(heron_) - figures_.shownPictureKiB});
}

// A line every tenth of the run: shots done, time, resident memory and the cameras' share.
void SoakRun::printProgress(int done, qint64 elapsedMs) {
    std::printf("  %5d/%d shots, %6.1f s, resident %.1f MiB (the cameras keep %.1f MiB)\n", done,
                options_.shots, static_cast<double>(elapsedMs) / 1000.0,
                static_cast<double>(residentKiB()) / 1024.0,
                static_cast<double>(cameraHeldKiB(heron_)) / 1024.0);
    std::fflush(stdout);
}

void SoakRun::openWindows() {
    new TForm1();
    new TForm2();
    Form1->show();
    Form1->movieTransferTimeoutMs = kMovieWaitMs;
    theCamera->downloadTimeoutMs = kCaptureWaitMs;
    theCamera->itemWaitLimitMs = kItemWaitMs;
    theCamera->movieWaitLimitMs = kItemWaitMs;
    setCompletionWaitLimit(kCompletionWait);
    driver_ = std::make_unique<WindowDriver>();
    cancelCopyOnProgress();
    figures_.handlesStart = kestrel_sim::liveHandles();
    figures_.objectsStart = heron_.openObjects();
}

// Handles and open objects with the window still open, then after its close.
void SoakRun::closeWindows() {
    figures_.handlesHeldByWindow =
        (imageStreamRef != nullptr ? 1 : 0) + (liveViewStreamRef != nullptr ? 1 : 0);
    figures_.handlesEnd = kestrel_sim::liveHandles();
    figures_.objectsEnd = heron_.openObjects();
    figures_.objectsForHeldItems = objectsForHeldItems(heron_);
    Form1->close();
    delete Form2;
    delete Form1;
    settle();
    figures_.handlesAfterClose = kestrel_sim::liveHandles();
    figures_.objectsAfterClose = heron_.openObjects();
}

// A Heron movie copy armed to be cancelled gets its Ctrl+C at the first progress it reports.
void SoakRun::cancelCopyOnProgress() {
    auto* bar = Form1->findChild<QProgressBar*>(QStringLiteral("transferprogress"));
    QObject::connect(bar, &QProgressBar::valueChanged, driver_.get(), [this] {
        if (injector_.cancelArmed() && !cancelRaised_ && movieCopyRunning()) {
            cancelRaised_ = true;
            std::raise(SIGINT);
        }
    });
}

void SoakRun::step(int number) {
    const Vendor vendor = number % 2 == 0 ? Vendor::Kestrel : Vendor::Heron;
    injector_.arm(vendor, Phase::Switch, options_.faultPercent / 5);
    driver_->select(vendor);
    injector_.disarm();
    const Action action = pickAction();
    pickQuality();
    Outcome outcome = Outcome::Done;
    switch (action) {
    case Action::TakePicture:
    case Action::ToFile:
        outcome = capture(vendor, action == Action::ToFile);
        break;
    case Action::Movie:
    case Action::AutoStopMovie:
        outcome = movie(vendor, action, number);
        break;
    case Action::Both:
        injector_.arm(vendor, Phase::Capture, options_.faultPercent);
        outcome = driver_->both();
        break;
    default:
        outcome = liveView(vendor, action, number);
    }
    settle();
    injector_.disarm();
    record(number, action, outcome);
}

Action SoakRun::pickAction() {
    const int roll = randomBetween(random_, 1, 100);
    if (roll <= 32)
        return Action::TakePicture;
    if (roll <= 64)
        return Action::ToFile;
    if (roll <= 72)
        return Action::Movie;
    if (roll <= 76)
        return Action::AutoStopMovie;
    if (roll <= 82)
        return Action::LiveView;
    if (roll <= 88)
        return Action::LiveViewPicture;
    if (roll <= 94)
        return Action::LiveViewToFile;
    if (roll <= 97)
        return Action::LiveViewMovie;
    return Action::Both;
}

// Now and then another quality, a two-file one ("+") half of the time.
void SoakRun::pickQuality() {
    if (!chance(random_, 35))
        return;
    const QStringList qualities = driver_->entries("CompLevel");
    std::vector<int> twoFile;
    for (int i = 0; i < qualities.size(); ++i)
        if (qualities[i].contains(QLatin1Char('+')))
            twoFile.push_back(i);
    if (!twoFile.empty() && chance(random_, 50))
        driver_->choose("CompLevel",
                        twoFile[size_t(randomBetween(random_, 0, int(twoFile.size()) - 1))]);
    else if (!qualities.isEmpty())
        driver_->choose("CompLevel", randomBetween(random_, 0, int(qualities.size()) - 1));
}

Outcome SoakRun::capture(Vendor vendor, bool toFile) {
    injector_.arm(vendor, Phase::Capture, options_.faultPercent);
    if (toFile)
        return driver_->toFile();
    std::optional<Fingerprint> shown;
    const Outcome outcome = driver_->takePicture(shown);
    if (shown)
        ledger_.noteShown(*shown);
    return outcome;
}

Outcome SoakRun::movie(Vendor vendor, Action action, int number) {
    if (action == Action::AutoStopMovie) {
        // the timer stops the recording: the faults of the stop are armed before the start
        injector_.arm(vendor, Phase::MovieStop, options_.faultPercent);
        cancelRaised_ = false;
        return afterStop(driver_->autoStoppedMovie(), number);
    }
    injector_.arm(vendor, Phase::MovieStart, options_.faultPercent / 3);
    driver_->startMovie();
    settle();
    injector_.disarm();
    return stopMovie(vendor, number);
}

Outcome SoakRun::stopMovie(Vendor vendor, int number) {
    injector_.arm(vendor, Phase::MovieStop, options_.faultPercent);
    cancelRaised_ = false;
    return afterStop(driver_->stopMovie(), number);
}

// A copy cancelled on purpose shows the name of the partial file it keeps.
Outcome SoakRun::afterStop(Outcome outcome, int number) {
    if (!cancelRaised_ || outcome != Outcome::Done)
        return outcome;
    ledger_.noteCancelledCopy(number, driver_->movieFileName().toStdString());
    return Outcome::Cancelled;
}

// Frames, sometimes "AF", then the action of the step between two frames.
Outcome SoakRun::liveView(Vendor vendor, Action action, int number) {
    injector_.arm(vendor, Phase::LiveView, options_.faultPercent);
    Outcome outcome = Outcome::Done;
    std::vector<LiveViewStage> stages;
    stages.push_back({randomBetween(random_, 1, 4), [this] {
                          if (chance(random_, 30))
                              driver_->autoFocus();
                      }});
    const int frames = randomBetween(random_, 1, 5);
    if (action == Action::LiveViewPicture || action == Action::LiveViewToFile) {
        stages.push_back({frames, [this, vendor, action, &outcome] {
                              outcome = capture(vendor, action == Action::LiveViewToFile);
                          }});
    } else if (action == Action::LiveViewMovie) {
        stages.push_back({frames, [this, vendor] {
                              injector_.disarm();
                              injector_.arm(vendor, Phase::MovieStart, options_.faultPercent / 3);
                              driver_->startMovie();
                          }});
        stages.push_back({randomBetween(random_, 1, 5), [this, vendor, number, &outcome] {
                              injector_.disarm();
                              outcome = stopMovie(vendor, number);
                          }});
    } else {
        stages.push_back({frames, [] {}});
    }
    driver_->liveView(std::move(stages));
    return outcome;
}

void SoakRun::settle() {
    for (int round = 0; round < kSettleRounds; ++round)
        platform::processPendingMessages();
}

void SoakRun::record(int number, Action action, Outcome outcome) {
    if (options_.trace) {
        std::string faults;
        for (const std::string& fault : injector_.armedSinceLastCall())
            faults += " [" + fault + "]";
        std::printf("step %d: %s, %s%s -> %s\n", number,
                    vendorName(number % 2 == 0 ? Vendor::Kestrel : Vendor::Heron),
                    actionName(action), faults.c_str(), outcomeName(outcome));
        std::fflush(stdout);
    }
    ledger_.collect(number);
    ledger_.recordOutcome(number, outcome);
    ++figures_.steps;
    ++figures_.actions[actionName(action)];
    ++figures_.outcomes[outcomeName(outcome)];
}

} // namespace soak
