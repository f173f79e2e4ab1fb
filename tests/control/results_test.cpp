// What a command gives back and signals: the files it wrote (name, size and SHA-256 equal to
// the file's bytes), the picture delivered into memory, the signals of a capture in order, and
// the idle notification once the last command has ended.
#include "control/camera_globals.h"
#include "control_fixture.h"

#include "camera/camera.h"
#include "platform/message_loop.h"
#include "state/shared_state.h"

#include <QDir>
#include <QFileInfo>

using control::Command;
using control::CommandResult;
using control::Make;
using control::SavedFile;
using Outcome = control::CommandResult::Outcome;

namespace {

constexpr uint32_t kUnannouncedEvent = 0x0299;

// Every file of the result is on the PC with the size and digest the result gives.
void expectFilesAsOnDisk(const CommandResult& result) {
    for (const SavedFile& file : result.files) {
        SCOPED_TRACE(file.name.toStdString());
        EXPECT_FALSE(file.name.isEmpty());
        EXPECT_EQ(file.size, QFileInfo(file.name).size());
        EXPECT_EQ(file.sha256, ControlTest::sha256OfFile(file.name));
        EXPECT_EQ(file.sha256.size(), 32);
    }
}

QStringList namesOf(const CommandResult& result, Make make) {
    QStringList names;
    for (const SavedFile& file : result.files)
        if (file.make == make)
            names << file.name;
    return names;
}

} // namespace

TEST_F(ControlTest, FilesOfEachCaptureAreTheFilesOnThePc) {
    struct Case {
        const char* name;
        int kestrel;
        int heron;
        bool twoFiles;
        Command command;
        int kestrelFiles;
        int heronFiles;
    };
    const Case cases[] = {
        {"Kestrel To File", 1, 0, false, Command::TakePictureToFile, 1, 0},
        {"Kestrel To File, raw and JPEG", 1, 0, true, Command::TakePictureToFile, 2, 0},
        {"Kestrel Take Picture, raw beside", 1, 0, true, Command::TakePicture, 1, 0},
        {"Kestrel Take Picture", 1, 0, false, Command::TakePicture, 0, 0},
        {"Heron To File, raw and JPEG", 0, 1, true, Command::TakePictureToFile, 0, 2},
        {"Heron Take Picture, raw beside", 0, 1, true, Command::TakePicture, 0, 1},
        {"Both", 1, 1, false, Command::Both, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCameras();
        auto control = openCameras(c.kestrel, c.heron);
        if (c.twoFiles)
            chooseTwoFileQuality(*control);
        // The first capture fills savedFileNames, so that none of its names can pass for the
        // second's.
        control->takePictureToFile();
        const CommandResult result = control->request(c.command);
        ASSERT_EQ(result.outcome, Outcome::Done);
        EXPECT_EQ(namesOf(result, Make::Kestrel).size(), c.kestrelFiles);
        EXPECT_EQ(namesOf(result, Make::Heron).size(), c.heronFiles);
        expectFilesAsOnDisk(result);
        if (c.command == Command::TakePicture) {
            const std::vector<unsigned char> camera =
                c.kestrel ? kestrel_sim::lastPictureBytes() : heron().lastPictureBytes();
            EXPECT_EQ(result.picture, QByteArray(reinterpret_cast<const char*>(camera.data()),
                                                 static_cast<qsizetype>(camera.size())));
        }
    }
}

// A capture's signals: started, its transfer from 0 on, its file, then its end; idle follows
// once it has returned.
TEST_F(ControlTest, CaptureSignalsInOrder) {
    auto control = openCameras(1, 0);
    kestrel_sim::setPictureSize(3 << 20);
    const SignalTrail trail(*control);
    const CommandResult result = control->request(Command::TakePictureToFile);
    ASSERT_EQ(result.outcome, Outcome::Done);
    ASSERT_EQ(result.files.size(), 1);
    const QStringList& texts = trail.texts;
    ASSERT_GE(texts.size(), 5) << texts.join(u',').toStdString();
    EXPECT_EQ(texts.first(), QStringLiteral("started"));
    EXPECT_EQ(texts[1], QStringLiteral("progress 0"));
    EXPECT_EQ(texts[texts.size() - 3], QStringLiteral("progress 100"));
    EXPECT_EQ(texts[texts.size() - 2], QStringLiteral("file ") + result.files[0].name);
    EXPECT_EQ(texts.last(), QStringLiteral("finished"));
    EXPECT_GT(texts.filter(QStringLiteral("progress")).size(), 2);
    EXPECT_TRUE(waitUntil([&] { return texts.last() == QLatin1String("idle"); }));
}

TEST_F(ControlTest, FailedCaptureSignalsItsError) {
    auto control = openCameras(1, 0);
    kestrel_sim::failCallWith("KcsSendCommand", KCS_CMD_TAKE_PICTURE, KCS_ERR_COMMAND_REFUSED);
    const SignalTrail trail(*control);
    const CommandResult result = control->request(Command::TakePictureToFile);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.error, QStringLiteral("capture error"));
    EXPECT_TRUE(result.files.isEmpty());
    EXPECT_EQ(trail.texts, QStringList({"started", "progress 0", "capture error", "finished"}));
}

// idle comes once no command runs: not from inside a command that started before the previous
// one's idle was delivered, and once after the last one.
TEST_F(ControlTest, IdleAfterTheLastCommand) {
    auto control = openCameras(1, 0);
    theCamera->downloadTimeoutMs = 100;
    std::vector<bool> busyAtIdle;
    QObject::connect(control.get(), &control::CameraControl::idle, control.get(),
                     [&] { busyAtIdle.push_back(control->busy()); });
    control->takePictureToFile();
    kestrel_sim::setAnnounceEvent(kUnannouncedEvent);
    control->takePicture();
    EXPECT_TRUE(busyAtIdle.empty());
    ASSERT_TRUE(waitUntil([&] { return !busyAtIdle.empty(); }));
    bool markerDelivered = false;
    platform::postMessage([&] { markerDelivered = true; });
    ASSERT_TRUE(waitUntil([&] { return markerDelivered; }));
    EXPECT_EQ(busyAtIdle, std::vector<bool>({false}));
}

// A session folder: the names are the session's, the files read back from the folder.
TEST_F(ControlTest, FilesInASessionFolderAreReadBackThere) {
    auto control = openCameras(1, 1);
    const QString folder = QString::fromStdString(workDir.path()) + QStringLiteral("/shoot");
    ASSERT_TRUE(QDir().mkdir(folder));
    naming::Session session;
    session.folder = folder.toStdString();
    std::string error;
    session.nameTemplate = naming::FileNameTemplate::parse("{n:2}", error);
    control->fileNamer().setSession(session);
    const CommandResult result = control->request(Command::Both);
    ASSERT_EQ(result.outcome, Outcome::Done);
    EXPECT_EQ(namesOf(result, Make::Kestrel), QStringList{QStringLiteral("01.JPG")});
    EXPECT_EQ(namesOf(result, Make::Heron), QStringList{QStringLiteral("02.jpg")});
    for (const SavedFile& file : result.files) {
        SCOPED_TRACE(file.name.toStdString());
        const QString path = folder + QLatin1Char('/') + file.name;
        EXPECT_EQ(file.size, QFileInfo(path).size());
        EXPECT_EQ(file.sha256, ControlTest::sha256OfFile(path));
    }
    EXPECT_EQ(workDir.files(), std::vector<std::string>{"heron.hmd"});
}
