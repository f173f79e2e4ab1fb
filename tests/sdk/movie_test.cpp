// Movie recording to the camera card and the Motion-JPEG AVI it produces.
#include "sdk_test_support.h"
#include "sim_media/content_hash.h"

#include <cstring>

using namespace sdk_test;

namespace {

// Copies four bytes into a word in the host's byte order. There is no bounds check, so the caller
// must keep offset + 4 within the bytes.
uint32_t wordAt(const Bytes& bytes, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Checks the bounds first, so an offset near or past the end gives false instead of reading beyond
// the data.
bool codeAt(const Bytes& bytes, size_t offset, const char* code) {
    return offset + 4 <= bytes.size() && std::memcmp(bytes.data() + offset, code, 4) == 0;
}

// Scans every byte offset, not just chunk boundaries, and returns the first match. When the code
// is absent it returns bytes.size(), which callers test with ASSERT_LT.
size_t find(const Bytes& bytes, const char* code) {
    for (size_t offset = 0; offset + 4 <= bytes.size(); ++offset) {
        if (codeAt(bytes, offset, code))
            return offset;
    }
    return bytes.size();
}

class MovieTest : public CameraTest {
  protected:
    // The expected count is taken before starting, so the wait counts only the movie's own
    // announcement. The save target goes to the camera first because recording is refused
    // otherwise (see RecordingNeedsTheCameraCard).
    void record() {
        size_t expected = collector.deliveries.size() + 1;
        setProperty(KCS_PROP_SAVE_TO, KCS_SAVE_TO_CAMERA);
        setProperty(KCS_PROP_MOVIE_RECORD, KCS_MOVIE_START);
        // Reading the property back between start and stop shows that recording really is in
        // progress.
        EXPECT_EQ(property(KCS_PROP_MOVIE_RECORD), KCS_MOVIE_START);
        setProperty(KCS_PROP_MOVIE_RECORD, KCS_MOVIE_STOP);
        // Stop only ends the recording; the movie item is announced later as an event, so
        // waitUntil pumps the event loop until it arrives.
        ASSERT_TRUE(waitUntil([&] { return collector.deliveries.size() == expected; }));
    }
};

TEST_F(MovieTest, RecordingNeedsTheCameraCard) {
    setProperty(KCS_PROP_SAVE_TO, KCS_SAVE_TO_HOST);
    int32_t start = KCS_MOVIE_START;
    // Starting is refused as busy while shots go to the host, and the recording state stays at
    // stop.
    EXPECT_EQ(KcsSetPropertyData(camera, KCS_PROP_MOVIE_RECORD, 0, 4, &start), KCS_ERR_DEVICE_BUSY);
    EXPECT_EQ(property(KCS_PROP_MOVIE_RECORD), KCS_MOVIE_STOP);
}

TEST_F(MovieTest, NoPictureWhileRecording) {
    setProperty(KCS_PROP_SAVE_TO, KCS_SAVE_TO_CAMERA);
    setProperty(KCS_PROP_MOVIE_RECORD, KCS_MOVIE_START);
    EXPECT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_ERR_DEVICE_BUSY);
}

TEST_F(MovieTest, StopAnnouncesAMovieFileOnTheCard) {
    // The shot first takes number 0001, so the movie's 0002 shows that pictures and movies share
    // one file counter.
    shoot();
    record();
    ASSERT_EQ(collector.deliveries.size(), 2u);
    const Delivery& movie = collector.deliveries[1];
    EXPECT_EQ(movie.event, KCS_EVENT_ITEM_CREATED);
    EXPECT_EQ(movie.fileName, "KST_0002.AVI");
    EXPECT_EQ(kestrel_sim::cardFileNames().back(), "KST_0002.AVI");
    EXPECT_EQ(KcsDeleteDirectoryItem(movie.item), KCS_OK);
    EXPECT_TRUE(kestrel_sim::cardFileNames().empty());
    // The shot, saved to the PC, is still held in the camera's buffer; deleting the movie does not
    // touch it.
    EXPECT_EQ(kestrel_sim::bufferFileNames(), std::vector<std::string>{"KST_0001.JPG"});
}

// The history keeps every file made, after the camera let go of it too, with its bytes' hash.
TEST_F(MovieTest, HistoryListsEveryFileMadeAndWhetherItIsHeld) {
    setProperty(KCS_PROP_IMAGE_QUALITY, 0x00640013); // a raw file and a JPEG per shot
    // shoot(2) waits for both files of one shot, the raw and the JPEG; record then adds the third
    // item.
    shoot(2);
    record();
    const std::vector<kestrel_sim::MadeFile> made = kestrel_sim::madeFiles();
    ASSERT_EQ(made.size(), 3u);
    const std::vector<std::string> names = {"KST_0001.KR2", "KST_0001.JPG", "KST_0002.AVI"};
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Deliveries arrive in the order the files were made, so the size and hash in the history
        // can be checked against the bytes actually downloaded.
        const Bytes bytes = downloadToMemory(collector.deliveries[i].item);
        EXPECT_EQ(made[i].name, names[i]);
        EXPECT_EQ(made[i].size, bytes.size());
        EXPECT_EQ(made[i].hash, sim_media::contentHash(bytes.data(), bytes.size()));
        EXPECT_EQ(made[i].movie, i == 2);
        EXPECT_TRUE(kestrel_sim::holdsFile(made[i].serial));
    }
    EXPECT_NE(made[0].hash, made[1].hash);
    // Completing the raw's download and deleting the movie both let go of those files. The JPEG
    // stays held, and the history still lists all three until reset clears it.
    EXPECT_EQ(KcsDownloadComplete(collector.deliveries[0].item), KCS_OK);
    EXPECT_EQ(KcsDeleteDirectoryItem(collector.deliveries[2].item), KCS_OK);
    EXPECT_FALSE(kestrel_sim::holdsFile(made[0].serial));
    EXPECT_TRUE(kestrel_sim::holdsFile(made[1].serial));
    EXPECT_FALSE(kestrel_sim::holdsFile(made[2].serial));
    EXPECT_EQ(kestrel_sim::madeFiles().size(), 3u);
    kestrel_sim::reset();
    EXPECT_TRUE(kestrel_sim::madeFiles().empty());
}

TEST_F(MovieTest, MovieIsAMotionJpegAviWithAnIndex) {
    record();
    Bytes avi = downloadToMemory(collector.deliveries[0].item);
    ASSERT_TRUE(codeAt(avi, 0, "RIFF"));
    // The RIFF size counts everything after its own 8-byte header of code and size.
    EXPECT_EQ(wordAt(avi, 4), avi.size() - 8);
    ASSERT_TRUE(codeAt(avi, 8, "AVI "));
    size_t header = find(avi, "avih");
    size_t streamFormat = find(avi, "strf");
    size_t movieList = find(avi, "movi");
    ASSERT_LT(movieList, avi.size());
    // The word just before "movi" is the LIST size, counted from the "movi" code onward, so adding
    // it lands right after the list, where idx1 starts. For example, "movi" at 1000 with a size of
    // 5000 puts idx1 at 6000.
    size_t index = movieList + wordAt(avi, movieList - 4);
    ASSERT_TRUE(codeAt(avi, index, "idx1"));
    ASSERT_TRUE(header < streamFormat && streamFormat < movieList && movieList < index);
    // The avih data begins 8 bytes after its code. Its total frame count sits at data offset 16,
    // and the width and height at 32 and 36.
    uint32_t frames = wordAt(avi, header + 8 + 16);
    EXPECT_GT(frames, 0u);
    EXPECT_EQ(wordAt(avi, header + 8 + 32), 640u);
    EXPECT_EQ(wordAt(avi, header + 8 + 36), 360u);
    // The video strf holds a bitmap info header whose compression code sits at data offset 16.
    EXPECT_TRUE(codeAt(avi, streamFormat + 8 + 16, "MJPG"));
    // Each idx1 entry has 16 bytes: chunk id, flags, offset and size. The index length must
    // therefore be frames × 16.
    ASSERT_EQ(wordAt(avi, index + 4), frames * 16);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        size_t entry = index + 8 + frame * 16;
        // Entry offsets are taken relative to the "movi" code's position; every chunk found this
        // way must be a compressed video chunk, "00dc".
        size_t chunk = movieList + wordAt(avi, entry + 8);
        ASSERT_TRUE(codeAt(avi, chunk, "00dc"));
        uint32_t length = wordAt(avi, chunk + 4);
        // The chunk header's length and the index's size must agree. The JPEG then starts after
        // the chunk's 8-byte header.
        EXPECT_EQ(length, wordAt(avi, entry + 12));
        std::optional<DecodedImage> image = decodeJpeg(avi.data() + chunk + 8, length);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 640);
    }
}

// Movies of the same length have the same frames; their INFO title (model and the camera's
// name for the file) still tells them apart.
TEST_F(MovieTest, EveryMovieCarriesItsTitleSoNoTwoAreAlike) {
    record();
    record();
    const Bytes first = downloadToMemory(collector.deliveries[0].item);
    const Bytes second = downloadToMemory(collector.deliveries[1].item);
    // Both movies have the same length, so only the title can make their bytes differ.
    EXPECT_NE(first, second);
    const size_t info = find(first, "INFO");
    ASSERT_LT(info, find(first, "movi"));
    // INAM follows the INFO code directly. Its 4-byte size comes next, so the text starts at info
    // + 12 and is read up to its terminating zero.
    ASSERT_TRUE(codeAt(first, info + 4, "INAM"));
    const std::string title(reinterpret_cast<const char*>(first.data() + info + 12));
    EXPECT_EQ(title, "Kestrel KX-7 KST_0001.AVI");
}

} // namespace
