// Sequences through the command layer with each simulated camera (no delays, a clock of the
// test's own): a bracket's pictures in the session folder, darkest first, with the compensation
// back where it was; shots to the camera card leave no file on the PC; the program's close in a
// shot's wait ends the bracket with the compensation put back; a recording camera is busy.
#include "control/sequence_engine.h"
#include "control_fixture.h"
#include "sequence_fakes.h"

#include "camera/camera.h"
#include "control/camera_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

using control::Make;
using control::SequenceSummary;

namespace {

struct MakeCase {
    const char* name;
    int kestrel;
    int heron;
};

void PrintTo(const MakeCase& make, std::ostream* out) {
    *out << make.name;
}

double meanLevel(const QString& file) {
    const QImage image = QImage(file).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull())
        return -1;
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            sum += row[x];
    }
    return sum / (static_cast<double>(image.width()) * image.height());
}

class SequenceCameraTest : public ControlTest, public ::testing::WithParamInterface<MakeCase> {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        control = openCameras(GetParam().kestrel, GetParam().heron);
        auto ownClock = std::make_unique<sequence_test::StepClock>();
        clock = ownClock.get();
        control->sequence().setClock(std::move(ownClock));
    }

    const SequenceSummary& run(const control::SequenceRequest& request) {
        const control::PlanCheck check = control->sequence().start(request);
        EXPECT_TRUE(check.plan.has_value()) << check.refusal.toStdString();
        EXPECT_TRUE(clock->runAll(1000)) << "the sequence never ended";
        return control->sequence().summary();
    }

    int exposureThirds() { return control->exposureSteps().currentThirds(); }

    std::unique_ptr<control::CameraControl> control;
    sequence_test::StepClock* clock = nullptr;
};

control::SequenceRequest fiveAtOneEv() {
    control::SequenceRequest request;
    request.bracketShots = 5;
    request.bracketStep = 1;
    return request;
}

// In a session folder of its own: the pictures and the summary file there.
TEST_P(SequenceCameraTest, ABracketsPicturesGetBrighterAndTheCompensationGoesBack) {
    const QDir folder(QString::fromStdString(workDir.path() + "/session"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    control->fileNamer().setSession(naming::Session{folder.path().toStdString(), {}, false});
    ASSERT_TRUE(control->setExposure(1));
    const SequenceSummary& summary = run(fiveAtOneEv());
    ASSERT_EQ(summary.pictures.size(), 5) << summary.text().toStdString();
    double previous = 0;
    for (const control::SequencePicture& picture : summary.pictures) {
        const QString path = folder.filePath(picture.file.name);
        EXPECT_EQ(sha256OfFile(path), picture.file.sha256);
        const double level = meanLevel(path);
        EXPECT_GT(level, previous * 1.1) << path.toStdString();
        previous = level;
    }
    EXPECT_EQ(summary.pictures.first().exposureThirds, -5);
    EXPECT_EQ(summary.pictures.last().exposureThirds, 7);
    EXPECT_EQ(exposureThirds(), 1);
    EXPECT_EQ(QFileInfo(summary.file).dir(), folder);
    EXPECT_TRUE(QFile::exists(summary.file));
}

TEST_P(SequenceCameraTest, ShotsToTheCardLeaveNoFileOnThePc) {
    control::SequenceRequest request;
    request.period = 5;
    request.count = 3;
    request.target = control::ShotTarget::Card;
    const SequenceSummary& summary = run(request);
    EXPECT_EQ(summary.taken(), 3) << summary.text().toStdString();
    EXPECT_EQ(summary.pictures.size(), 3);
    for (const control::SequencePicture& picture : summary.pictures)
        EXPECT_TRUE(picture.file.name.isEmpty());
    for (const std::string& file : workDir.files())
        EXPECT_TRUE(file == "heron.hmd" || file.ends_with(".json")) << file;
}

TEST_P(SequenceCameraTest, TheProgramsCloseInAShotPutsTheCompensationBack) {
    ASSERT_TRUE(control->setExposure(-2));
    insideNextWait([this] { control->close(); });
    const SequenceSummary& summary = run(fiveAtOneEv());
    EXPECT_EQ(summary.ending, SequenceSummary::Ending::Closed);
    EXPECT_LE(summary.pictures.size(), 1);
    if (GetParam().kestrel == 1)
        EXPECT_EQ(kestrel_sim::propertyValue(KCS_PROP_EXPOSURE_COMPENSATION), -2);
    else
        EXPECT_EQ(heron().exposureThirds(), -2);
}

// The camera shoots nothing while it records: each slot is asked again until its period
// ends, then skipped as busy; the recording goes on.
TEST_P(SequenceCameraTest, ARecordingCameraIsBusyForEachSlot) {
    ASSERT_EQ(control->startMovie().outcome, control::CommandResult::Outcome::Done);
    control::SequenceRequest request;
    request.period = 2;
    request.count = 2;
    const SequenceSummary& summary = run(request);
    EXPECT_EQ(summary.taken(), 0) << summary.text().toStdString();
    EXPECT_EQ(summary.skippedBecause().value(QStringLiteral("camera busy")), 2);
    EXPECT_TRUE(control->movieRecording());
}

INSTANTIATE_TEST_SUITE_P(Makes, SequenceCameraTest,
                         ::testing::Values(MakeCase{"Kestrel", 1, 0}, MakeCase{"Heron", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
