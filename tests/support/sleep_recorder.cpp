#include "sleep_recorder.h"

#include "platform/sleep.h"

SleepRecorder::SleepRecorder() {
    platform::setSleepHook([this](int milliseconds) { sleeps_.push_back(milliseconds); });
}

SleepRecorder::~SleepRecorder() {
    platform::setSleepHook({});
}
