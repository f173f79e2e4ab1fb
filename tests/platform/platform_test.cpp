#include "output_capture.h"
#include "platform/debug_output.h"
#include "platform/dynamic_library.h"
#include "platform/file_search.h"
#include "platform/interrupt_flag.h"
#include "platform/message_loop.h"
#include "platform/standard_output.h"
#include "temp_work_dir.h"

#include <QCoreApplication>
#include <atomic>
#include <csignal>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using ::testing::ElementsAre;

TEST(OutputChannels, SinksReceiveTheExactTexts) {
    OutputCapture capture;
    platform::debugOutput("one\n");
    platform::debugPrintf("%s:%d", "two", 2);
    platform::stdPrintf("size %04llx", 0x1fULL);
    platform::stdPutLine("line");
    EXPECT_THAT(capture.debugWrites(), ElementsAre("one\n", "two:2"));
    EXPECT_EQ(capture.stdoutText(), "size 001fline\n");
}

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
    while (!done && platform::waitMessage()) {
    }
    worker.join();
    EXPECT_TRUE(ranOnUiThread);
}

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

TEST(MessageLoop, PeriodicWakeEndsABlockedWait) {
    platform::resetQuit();
    platform::PeriodicWake wake(5);
    EXPECT_TRUE(platform::waitMessage()); // returns although nothing was posted
}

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

std::atomic<int> interrupts{0};
std::atomic<int> outerInterrupts{0};

void countInterrupt(int) {
    ++interrupts;
}

void countOuterInterrupt(int) {
    ++outerInterrupts;
}

} // namespace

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
