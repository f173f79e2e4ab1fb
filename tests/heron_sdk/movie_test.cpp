// Movies: recording, the movie item the stop makes, the size query, reads in pieces of the
// buffer's size, abandoning, movies of hundreds of megabytes, and the hash of their padding.
#include "capture_support.h"
#include "sim_media/content_hash.h"

#include <cstring>

using namespace heron_test;

namespace {

// The buffer size of every read: 5 << 20 = 5,242,880 bytes (5 MiB).
constexpr uint32_t kBuffer = 5u << 20;

class MovieTest : public CaptureFixture {
  protected:
    // Records a movie and waits for its item; the item's id.
    uint32_t record() {
        // The camera refuses to record without live view, so live view goes on first.
        EXPECT_EQ(setUnsigned(source, kCapability_LiveView, 1), HMD_OK);
        EXPECT_EQ(setUnsigned(source, kCapability_MovieRecord, 1), HMD_OK);
        // Checks the simulated camera's state, not just the module's answer.
        EXPECT_EQ(control().capabilityValue(kCapability_MovieRecord), 1);
        // Stopping is what makes the movie item, which is announced by a VIDEO_ADDED event that
        // pollUntil waits for.
        EXPECT_EQ(setUnsigned(source, kCapability_MovieRecord, 0), HMD_OK);
        EXPECT_TRUE(pollUntil(source, [&] { return events.count(HMD_EVENT_VIDEO_ADDED) == 1; }));
        // The id is the data of the last received event, which here is the VIDEO_ADDED one; 0 when
        // nothing came.
        return events.received.empty() ? 0 : static_cast<uint32_t>(events.received.back().second);
    }
    // Opens the item and then its movie data child; both are kept by the fixture and closed at
    // teardown.
    DeviceObject* movieData(uint32_t item) { return open(open(source, item), HMD_DATA_KIND_MOVIE); }
    // A size query returns the movie's byte count in record.size and reads no data.
    uint32_t sizeQuery(DeviceObject* data) {
        MovieReadRecord record{};
        record.request = HMD_MOVIE_READ_SIZE_QUERY;
        EXPECT_EQ(run(data, HMD_CMD_CAP_GET, kCapability_MovieData, HMD_DATA_MOVIE_READ_PTR,
                      address(&record)),
                  HMD_OK);
        return record.size;
    }
    // Reads the movie in buffer-sized pieces; the read lengths the camera reported.
    std::vector<uint32_t> readAll(DeviceObject* data, uint32_t total,
                                  std::vector<unsigned char>& movie) {
        // One buffer is reused for every piece; each piece is appended to movie before the next
        // read overwrites it.
        std::vector<unsigned char> buffer(kBuffer);
        MovieReadRecord record{HMD_MOVIE_READ_DATA, 0, 0, kBuffer, address(buffer.data())};
        std::vector<uint32_t> lengths;
        // offset advances by each reported length. A zero length ends the loop early, so a module
        // that stops short cannot make it spin. With 12 MiB and a 5 MiB buffer the lengths are 5,
        // 5 and 2 MiB.
        while (record.offset < total) {
            EXPECT_EQ(run(data, HMD_CMD_CAP_GET_ARRAY, kCapability_MovieData,
                          HMD_DATA_MOVIE_READ_PTR, address(&record)),
                      HMD_OK);
            if (record.readLength == 0)
                break;
            movie.insert(movie.end(), buffer.begin(), buffer.begin() + record.readLength);
            record.offset += record.readLength;
            lengths.push_back(record.readLength);
        }
        return lengths;
    }
};

TEST_F(MovieTest, RecordingNeedsLiveViewAndKeepsTheCameraBusy) {
    // Before live view is on, a recording is answered busy.
    EXPECT_EQ(setUnsigned(source, kCapability_MovieRecord, 1), HMD_ERR_BUSY);
    ASSERT_EQ(setUnsigned(source, kCapability_LiveView, 1), HMD_OK);
    ASSERT_EQ(setUnsigned(source, kCapability_MovieRecord, 1), HMD_OK);
    // While recording, both a still capture and turning live view off are answered busy.
    EXPECT_EQ(run(source, HMD_CMD_CAP_START, kCapability_Capture), HMD_ERR_BUSY);
    EXPECT_EQ(setUnsigned(source, kCapability_LiveView, 0), HMD_ERR_BUSY);
    EXPECT_EQ(getUnsigned(source, kCapability_MovieRecord), 1u);
}

TEST_F(MovieTest, TheStopMakesAMotionJpegMovieItem) {
    uint32_t id = record();
    EXPECT_EQ(events.count(HMD_EVENT_CHILD_ADDED), 1);
    EXPECT_EQ(children(source), std::vector<uint32_t>{id});
    std::vector<heron_sim::Item> items = control().items();
    ASSERT_EQ(items.size(), 1u);
    // The movie item carries only the movie kind and is not kept in camera memory.
    EXPECT_EQ(items[0].kinds, HMD_DATA_KIND_MOVIE);
    EXPECT_FALSE(items[0].inMemory);
    const std::vector<unsigned char>& movie = items[0].bytes;
    ASSERT_GT(movie.size(), 12u);
    // RIFF at byte 0 and AVI at byte 8 form the AVI container header; bytes 4 to 7 hold the RIFF
    // size.
    EXPECT_EQ(std::memcmp(movie.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(movie.data() + 8, "AVI ", 4), 0);
    DeviceObject* item = open(source, id);
    EXPECT_EQ(getUnsigned(item, kCapability_DataKinds), HMD_DATA_KIND_MOVIE);
    // The item's only child is its movie data, whose id is the data kind itself.
    EXPECT_EQ(children(item), std::vector<uint32_t>{HMD_DATA_KIND_MOVIE});
}

TEST_F(MovieTest, EveryMovieCarriesItsTitleSoNoTwoAreAlike) {
    record();
    // Cleared so that the second record() waits for a fresh VIDEO_ADDED count of 1 and returns the
    // second id.
    events.received.clear();
    record();
    const std::vector<heron_sim::Item> items = control().items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0].bytes, items[1].bytes);
    const std::string movie(items[0].bytes.begin(), items[0].bytes.end());
    // The title sits in the INFO list's INAM chunk, which must come before the movi data.
    const size_t info = movie.find("INFOINAM");
    ASSERT_NE(info, std::string::npos);
    EXPECT_LT(info, movie.find("movi"));
    // Skipping 12 bytes passes "INFOINAM" (8 bytes) and the chunk's 4-byte size; c_str stops the
    // string at the title's terminating zero.
    EXPECT_EQ(std::string(movie.c_str() + info + 12), "Heron H-1 HRN_0001.MOV");
}

TEST_F(MovieTest, AMovieIsReadInPiecesOfTheBuffersSize) {
    // The simulator pads the movie to 12 MiB, which is 12,582,912 bytes.
    control().setMovieSize(12u << 20);
    uint32_t id = record();
    DeviceObject* data = movieData(id);
    uint32_t total = sizeQuery(data);
    EXPECT_EQ(total, 12u << 20);
    std::vector<unsigned char> movie;
    // 12 MiB read 5 MiB at a time: 5 + 5 + 2 MiB.
    EXPECT_EQ(readAll(data, total, movie), (std::vector<uint32_t>{kBuffer, kBuffer, 2u << 20}));
    EXPECT_EQ(movie, control().items()[0].bytes);
    // Each piece costs exactly one read on the camera side.
    EXPECT_EQ(control().movieReads(), 3);
    // The RIFF size counts every byte after the first 8, so padding the file to 12 MiB must raise
    // it to total - 8.
    uint32_t riffSize = 0;
    std::memcpy(&riffSize, movie.data() + 4, 4);
    EXPECT_EQ(riffSize, total - 8) << "the padding lies inside the movie";
}

TEST_F(MovieTest, AReadWithSizeZeroAbandonsTheCopy) {
    DeviceObject* data = movieData(record());
    // A read with no buffer and a zero size.
    MovieReadRecord record{HMD_MOVIE_READ_DATA, 0, 99, 0, 0};
    EXPECT_FALSE(control().movieReadAbandoned());
    ASSERT_EQ(run(data, HMD_CMD_CAP_GET_ARRAY, kCapability_MovieData, HMD_DATA_MOVIE_READ_PTR,
                  address(&record)),
              HMD_OK);
    // The abandon is answered OK with nothing read, and no camera read is counted.
    EXPECT_EQ(record.readLength, 0u);
    EXPECT_TRUE(control().movieReadAbandoned());
    EXPECT_EQ(control().movieReads(), 0);
}

TEST_F(MovieTest, RequestsThatDoNotFitAreRefused) {
    DeviceObject* data = movieData(record());
    std::vector<unsigned char> buffer(16);
    // A data read through plain CAP_GET is refused; data is read through CAP_GET_ARRAY.
    const MovieReadRecord gets[] = {{HMD_MOVIE_READ_DATA, 0, 0, 0, 0}};
    // Through CAP_GET_ARRAY, a size query and a data read without a buffer address are both
    // refused.
    const MovieReadRecord reads[] = {{HMD_MOVIE_READ_SIZE_QUERY, 0, 0, 16, address(buffer.data())},
                                     {HMD_MOVIE_READ_DATA, 0, 0, 16, 0}};
    // send without a completion checks the immediate answer, which is where these refusals come
    // back.
    for (MovieReadRecord record : gets)
        EXPECT_EQ(send(data, HMD_CMD_CAP_GET, kCapability_MovieData, HMD_DATA_MOVIE_READ_PTR,
                       address(&record), nullptr),
                  HMD_ERR_INVALID_PARAMETER);
    for (MovieReadRecord record : reads)
        EXPECT_EQ(send(data, HMD_CMD_CAP_GET_ARRAY, kCapability_MovieData, HMD_DATA_MOVIE_READ_PTR,
                       address(&record), nullptr),
                  HMD_ERR_INVALID_PARAMETER);
}

TEST_F(MovieTest, AHostileReadLengthIsReportedAsSet) {
    // The simulated camera reports one byte more than the 5 MiB buffer.
    control().setMovieReadLength(kBuffer + 1);
    DeviceObject* data = movieData(record());
    std::vector<unsigned char> buffer(64);
    MovieReadRecord record{HMD_MOVIE_READ_DATA, 0, 0, 64, address(buffer.data())};
    ASSERT_EQ(run(data, HMD_CMD_CAP_GET_ARRAY, kCapability_MovieData, HMD_DATA_MOVIE_READ_PTR,
                  address(&record)),
              HMD_OK);
    // The camera's reported length is passed through unchanged, even though it exceeds the 64-byte
    // buffer; only the buffer's first bytes are checked.
    EXPECT_EQ(record.readLength, kBuffer + 1);
    EXPECT_EQ(std::memcmp(buffer.data(), "RIFF", 4), 0);
}

TEST_F(MovieTest, AMovieOfHundredsOfMegabytesIsReadToItsEnd) {
    // 300,000,001 bytes is 57 full 5 MiB pieces (298,844,160 bytes) plus a last piece of 1,155,841
    // bytes.
    const uint32_t size = 300'000'001;
    control().setMovieSize(size);
    DeviceObject* data = movieData(record());
    ASSERT_EQ(sizeQuery(data), size);
    std::vector<unsigned char> buffer(kBuffer, 0xEE);
    MovieReadRecord record{HMD_MOVIE_READ_DATA, 0, 0, kBuffer, address(buffer.data())};
    uint64_t total = 0;
    while (record.offset < size) {
        ASSERT_EQ(run(data, HMD_CMD_CAP_GET_ARRAY, kCapability_MovieData, HMD_DATA_MOVIE_READ_PTR,
                      address(&record)),
                  HMD_OK);
        // A zero length here would make the loop run forever, so it stops the test.
        ASSERT_GT(record.readLength, 0u);
        total += record.readLength;
        record.offset += record.readLength;
    }
    EXPECT_EQ(total, size);
    // The last read is the remainder, 1,155,841 bytes.
    EXPECT_EQ(record.readLength, size % kBuffer);
    // A read starting exactly at the end succeeds and returns a length of 0.
    record.offset = size;
    ASSERT_EQ(run(data, HMD_CMD_CAP_GET_ARRAY, kCapability_MovieData, HMD_DATA_MOVIE_READ_PTR,
                  address(&record)),
              HMD_OK);
    EXPECT_EQ(record.readLength, 0u) << "nothing past the end";
}

TEST_F(MovieTest, RemovingTheMovieDeletesIt) {
    uint32_t id = record();
    // Removal is a START of the Remove capability on the item object. The simulator's item list
    // empties at once, while the CHILD_REMOVED event only arrives through polling.
    ASSERT_EQ(run(open(source, id), HMD_CMD_CAP_START, kCapability_Remove), HMD_OK);
    EXPECT_TRUE(control().items().empty());
    EXPECT_TRUE(pollUntil(source, [&] { return events.count(HMD_EVENT_CHILD_REMOVED) == 1; }));
}

// The history keeps every file made, after the camera let go of it too, with its bytes' hash.
TEST_F(MovieTest, HistoryListsEveryFileMadeAndWhetherItIsHeld) {
    // Saving to memory puts the shot's item in the camera's memory, as made[0].inMemory confirms.
    ASSERT_EQ(setUnsigned(source, kCapability_SaveTarget, HMD_SAVE_TO_MEMORY), HMD_OK);
    const std::vector<uint32_t> shot = shoot(1);
    ASSERT_EQ(shot.size(), 1u);
    const std::vector<unsigned char> picture = control().items()[0].bytes;
    control().setMovieSize(6u << 20); // padded beyond what the camera stores
    const uint32_t movieId = record();
    const std::vector<unsigned char> movie = control().items()[1].bytes;
    const std::vector<unsigned char> added = {1, 2, 3};
    // An item added directly to the simulator also enters the history, named with a DAT extension.
    const uint32_t addedId = control().addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_TIFF, false, added);
    Pieces pieces;
    // Transferring the picture from memory is what makes the camera let go of it, which holdsItem
    // checks below.
    ASSERT_EQ(transfer(shot[0], HMD_DATA_KIND_IMAGE, pieces), HMD_OK);

    // Files are listed in the order they were made, and their names number 0001 to 0003 across
    // kinds.
    const std::vector<heron_sim::MadeFile> made = control().madeFiles();
    ASSERT_EQ(made.size(), 3u);
    const std::vector<unsigned char>* bytes[] = {&picture, &movie, &added};
    const uint32_t ids[] = {shot[0], movieId, addedId};
    const char* names[] = {"HRN_0001.JPG", "HRN_0002.MOV", "HRN_0003.DAT"};
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(made[i].id, ids[i]);
        EXPECT_EQ(made[i].name, names[i]);
        EXPECT_EQ(made[i].size, bytes[i]->size());
        // Each hash must equal the hash of the bytes the item holds, including the movie's
        // padding.
        EXPECT_EQ(made[i].hash, sim_media::contentHash(bytes[i]->data(), bytes[i]->size()));
    }
    EXPECT_EQ(made[0].kinds, HMD_DATA_KIND_IMAGE | HMD_DATA_KIND_THUMBNAIL);
    EXPECT_TRUE(made[0].inMemory);
    EXPECT_EQ(made[1].kinds, HMD_DATA_KIND_MOVIE);
    EXPECT_EQ(made[1].size, 6u << 20);
    EXPECT_EQ(made[2].fileType, HMD_FILE_TIFF);
    EXPECT_FALSE(control().holdsItem(shot[0])) << "delivered from the camera's memory";
    EXPECT_TRUE(control().holdsItem(movieId));
    EXPECT_TRUE(control().holdsItem(addedId));
    // The reset clears the history as well.
    control().reset();
    EXPECT_TRUE(control().madeFiles().empty());
}

TEST_F(MovieTest, AStopThatMakesNoMovie) {
    // The stop ends the recording without making an item.
    control().setMovieCreatesNoItem(true);
    ASSERT_EQ(setUnsigned(source, kCapability_LiveView, 1), HMD_OK);
    ASSERT_EQ(setUnsigned(source, kCapability_MovieRecord, 1), HMD_OK);
    ASSERT_EQ(setUnsigned(source, kCapability_MovieRecord, 0), HMD_OK);
    // One poll gives any pending event the chance to arrive; none should.
    EXPECT_EQ(poll(source), HMD_OK);
    EXPECT_TRUE(children(source).empty());
    EXPECT_EQ(events.count(HMD_EVENT_VIDEO_ADDED), 0);
}

} // namespace

// The history hashes a movie's zero padding without feeding it byte by byte; the hash must be
// the one of the bytes.
TEST(ContentHashTest, ZerosHashAsTheirBytes) {
    const std::vector<unsigned char> lead = {'R', 'I', 'F', 'F'};
    // Counts of zeros from none and a few up to one past 4096.
    for (size_t zeros : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{255}, size_t{4097}}) {
        SCOPED_TRACE(zeros);
        std::vector<unsigned char> bytes = lead;
        bytes.resize(lead.size() + zeros, 0);
        sim_media::ContentHash hash;
        // Feeding the lead and then addZeros must give the same hash as hashing the whole buffer
        // at once.
        hash.add(lead.data(), lead.size());
        hash.addZeros(zeros);
        EXPECT_EQ(hash.value(), sim_media::contentHash(bytes.data(), bytes.size()));
    }
}
