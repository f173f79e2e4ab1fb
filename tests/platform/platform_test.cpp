/*
 * Tests of the platform layer: captured debug and standard output, the posted-work message loop
 * with its quit flag and periodic wake, restricted dispatch, file search, dynamic library loading
 * and signal handlers. The quit flag is shared by the whole process. Each message-loop test calls
 * resetQuit first so that a quit left over from an earlier test does not end its waits.
 * dispatchUntil pairs a PeriodicWake with a deadline, so a wait that never gets posted work still
 * returns and the test cannot hang.
 */
#include "output_capture.h"
#include "platform/debug_output.h"
#include "platform/dynamic_library.h"
#include "platform/file_search.h"
#include "platform/interrupt_flag.h"
#include "platform/message_loop.h"
#include "platform/standard_output.h"
#include "temp_work_dir.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using ::testing::ElementsAre;

// Each debugOutput or debugPrintf call arrives as one separate write with no added newline. %04llx
// of 0x1f gives "001f", and stdPutLine adds the newline.
TEST(OutputChannels, SinksReceiveTheExactTexts) {
    OutputCapture capture;
    platform::debugOutput("one\n");
    platform::debugPrintf("%s:%d", "two", 2);
    platform::stdPrintf("size %04llx", 0x1fULL);
    platform::stdPutLine("line");
    EXPECT_THAT(capture.debugWrites(), ElementsAre("one\n", "two:2"));
    EXPECT_EQ(capture.stdoutText(), "size 001fline\n");
}

// done is a plain bool because it is both written (by posted work) and read on this thread.
// ranOnUiThread is atomic because the check that the work ran on this thread is what the test
// asserts.
TEST(MessageLoop, PostedWorkFromAnotherThreadRunsInsideTheWait) {
    platform::resetQuit();
    std::atomic<bool> ranOnUiThread{false};
    bool done = false;
    const auto uiThread = std::this_thread::get_id();
    std::thread worker([&] {
        platform::postMessage([&] {
            ranOnUiThread = std::this_thread::get_id() == uiThread;
            done = true;
        });
    });
    // waitMessage returns false once quit is requested, which also ends the loop.
    while (!done && platform::waitMessage()) {
    }
    worker.join();
    EXPECT_TRUE(ranOnUiThread);
}

// After requestQuit every later wait returns false, including a second one, until resetQuit clears
// the flag.
TEST(MessageLoop, QuitEndsEveryWait) {
    platform::resetQuit();
    platform::postMessage([] { platform::requestQuit(); });
    int dispatches = 0;
    while (platform::waitMessage())
        ++dispatches;
    EXPECT_GE(dispatches, 1);
    EXPECT_FALSE(platform::waitMessage());
    platform::resetQuit();
    EXPECT_FALSE(platform::quitRequested());
}

// Nothing is posted, so only the wake can make this wait return true.
TEST(MessageLoop, PeriodicWakeEndsABlockedWait) {
    platform::resetQuit();
    platform::PeriodicWake wake(5);
    EXPECT_TRUE(platform::waitMessage()); // returns although nothing was posted
}

namespace {

// Dispatches until the condition holds; false when the deadline passed first.
template <class Condition> bool dispatchUntil(Condition condition) {
    // The wake keeps waitMessage from blocking forever, so the 5-second deadline is checked. The
    // condition is tested once more at the end because it may have become true during the last
    // dispatch.
    const platform::PeriodicWake wake(5);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition() && std::chrono::steady_clock::now() < deadline && platform::waitMessage()) {
    }
    return condition();
}

} // namespace

// Timers run inside a restricted dispatch; posted work waits for its end and then runs in the
// order posted, also behind work posted after the end.
TEST(RestrictedDispatch, HoldsPostedWorkBackUntilItEndsThenRunsItInOrder) {
    // Items 1 and 2 are posted inside the restricted dispatch and held there while the zero-delay
    // timer runs. Item 3, posted after the block ends, must still run after them.
    platform::resetQuit();
    std::vector<int> ran;
    bool timerRan = false;
    {
        platform::RestrictedDispatch dispatch;
        EXPECT_TRUE(platform::restrictedDispatchActive());
        platform::postMessage([&ran] { ran.push_back(1); });
        QTimer::singleShot(0, [&timerRan] { timerRan = true; });
        platform::postMessage([&ran] { ran.push_back(2); });
        dispatch.dispatch();
        dispatch.dispatch();
        EXPECT_TRUE(timerRan);
        EXPECT_TRUE(ran.empty());
    }
    EXPECT_FALSE(platform::restrictedDispatchActive());
    platform::postMessage([&ran] { ran.push_back(3); });
    // The count streamed on failure shows how many items ran before the deadline.
    EXPECT_TRUE(dispatchUntil([&ran] { return ran.size() == 3; })) << "ran " << ran.size();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

// Held work that waits for work held behind it (a download waiting for its own events) does
// not wait in vain: the held items are let go one dispatch at a time.
TEST(RestrictedDispatch, HeldWorkCanWaitForWorkHeldBehindIt) {
    // The first held item dispatches on its own until the second has run. This only succeeds
    // because held items are let go one dispatch at a time, so the second is released inside the
    // first's nested loop.
    platform::resetQuit();
    bool secondRan = false;
    bool firstSawSecond = false;
    {
        platform::RestrictedDispatch dispatch;
        platform::postMessage([&] { firstSawSecond = dispatchUntil([&] { return secondRan; }); });
        platform::postMessage([&secondRan] { secondRan = true; });
        dispatch.dispatch();
    }
    EXPECT_TRUE(dispatchUntil([&secondRan] { return secondRan; }));
    EXPECT_TRUE(firstSawSecond);
}

// TempWorkDir is also the current directory, as currentDirectory shows. "a.hmd" is found although
// "b.hmd" was written first. A size of 4 is too small for the path, which gives nullopt.
TEST(FileSearch, FindsTheFirstFileWithTheEnding) {
    TempWorkDir dir;
    std::ofstream("b.hmd") << "x";
    std::ofstream("a.hmd") << "x";
    std::ofstream("note.txt") << "x";
    std::ofstream(".hmd") << "x"; // the ending alone is no module name
    EXPECT_EQ(platform::findFileEndingWith(dir.path(), ".hmd"), "a.hmd");
    EXPECT_EQ(platform::findFileEndingWith(dir.path(), ".dll"), std::nullopt);
    EXPECT_EQ(platform::currentDirectory(4096), dir.path());
    EXPECT_EQ(platform::currentDirectory(4), std::nullopt);
    EXPECT_EQ(platform::joinPath("/a", "b"), "/a/b");
    EXPECT_TRUE(platform::fileExists("a.hmd"));
    EXPECT_FALSE(platform::fileExists("c.hmd"));
}

// KCSDK_LIBRARY_PATH comes from the build. After unload the library reports not loaded. A path
// that cannot load gives an error text and null for every symbol.
TEST(DynamicLibrary, LoadsResolvesAndReportsFailures) {
    platform::DynamicLibrary library(KCSDK_LIBRARY_PATH);
    ASSERT_TRUE(library.isLoaded()) << library.error();
    EXPECT_NE(library.symbol("KcsInitializeSDK"), nullptr);
    EXPECT_EQ(library.symbol("NoSuchEntryPoint"), nullptr);
    library.unload();
    EXPECT_FALSE(library.isLoaded());

    platform::DynamicLibrary missing("/nonexistent/module.hmd");
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_FALSE(missing.error().empty());
    EXPECT_EQ(missing.symbol("KcsInitializeSDK"), nullptr);
}

namespace {

// Atomic counters, so that the signal handlers only touch lock-free state.
std::atomic<int> interrupts{0};
std::atomic<int> outerInterrupts{0};

void countInterrupt(int) {
    ++interrupts;
}

void countOuterInterrupt(int) {
    ++outerInterrupts;
}

} // namespace

// std::raise returns only after the handler has run, so the counts can be checked right away. The
// inner guard takes SIGINT while it lives, and its destructor puts the outer guard's handler back.
TEST(SignalGuard, HandlesTheSignalWhileItLivesThenRestoresThePreviousHandler) {
    const platform::SignalGuard outer(SIGINT, countOuterInterrupt);
    {
        const platform::SignalGuard guard(SIGINT, countInterrupt);
        std::raise(SIGINT);
        EXPECT_EQ(interrupts, 1);
        EXPECT_EQ(outerInterrupts, 0);
    }
    std::raise(SIGINT);
    EXPECT_EQ(interrupts, 1);
    EXPECT_EQ(outerInterrupts, 1);
}
