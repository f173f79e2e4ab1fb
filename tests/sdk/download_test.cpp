// Downloads into memory and file streams: exact bytes, progress, failures and cancelling.
#include "sdk_test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

using namespace sdk_test;

namespace {

// Downloads one picture through the SDK's stream calls. SetUp sets the simulated picture size to
// 3000007 bytes, shoots once and keeps the announced item. Each test creates a memory or file
// stream, downloads into it, and compares lengths and bytes with kestrel_sim::lastPictureBytes.
// Progress is recorded through KcsSetProgressCallback. Faults are injected with failCall,
// failDownloadAfter and clearFaults to check failed, cancelled and partial transfers.
class DownloadTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        kestrel_sim::setPictureSize(3 * 1000 * 1000 + 7);
        shoot();
        item = collector.deliveries[0].item;
    }

    KcsRef item = nullptr;
};

// Progress needs at least ten reports, starting at 0 and ending at 100. Being sorted with no equal
// neighbours, the values must rise strictly.
void expectCompleteProgress(const std::vector<uint32_t>& progress) {
    ASSERT_GE(progress.size(), 10u);
    EXPECT_EQ(progress.front(), 0u);
    EXPECT_EQ(progress.back(), 100u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());
}

TEST_F(DownloadTest, MemoryDownloadIsByteExactWithProgressTo100) {
    std::vector<uint32_t> progress;
    Bytes bytes = downloadToMemory(item, &progress);
    EXPECT_EQ(bytes, kestrel_sim::lastPictureBytes());
    expectCompleteProgress(progress);
    EXPECT_EQ(KcsDownloadComplete(item), KCS_OK);
}

TEST_F(DownloadTest, FileDownloadReplacesAnExistingFileByteExact) {
    QTemporaryDir directory;
    QString path = directory.filePath("KST_0001.JPG");
    {
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        // A 5,000,000-byte file is longer than the 3,000,007-byte picture, so a byte-exact result
        // shows that CREATE_ALWAYS truncates it rather than writing over its start.
        existing.write(QByteArray(5 * 1000 * 1000, 'x'));
    }
    KcsRef stream = nullptr;
    ASSERT_EQ(KcsCreateFileStream(path.toLocal8Bit().constData(), KCS_DISPOSITION_CREATE_ALWAYS,
                                  KCS_ACCESS_READ_WRITE, &stream),
              KCS_OK);
    std::vector<uint32_t> progress;
    ASSERT_EQ(KcsSetProgressCallback(stream, &recordProgress, KCS_PROGRESS_PERIODICALLY, &progress),
              KCS_OK);
    ASSERT_EQ(KcsDownload(item, itemInfo(item).size, stream), KCS_OK);
    uint64_t length = 0;
    ASSERT_EQ(KcsGetLength(stream, &length), KCS_OK);
    EXPECT_EQ(length, itemInfo(item).size);
    void* pointer = nullptr;
    // A file stream offers no memory pointer.
    EXPECT_EQ(KcsGetPointer(stream, &pointer), KCS_ERR_NOT_SUPPORTED);
    ASSERT_EQ(KcsRelease(stream), KCS_OK);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QByteArray content = written.readAll();
    Bytes expected = kestrel_sim::lastPictureBytes();
    EXPECT_EQ(Bytes(content.begin(), content.end()), expected);
    expectCompleteProgress(progress);
}

TEST_F(DownloadTest, FileThatCannotBeCreatedIsAFileError) {
    QTemporaryDir directory;
    KcsRef stream = nullptr;
    // A path that is a directory and a path inside a missing directory both fail with
    // KCS_ERR_FILE_IO.
    for (const QString& name : {directory.path(), directory.filePath("missing/KST_0001.JPG")}) {
        EXPECT_EQ(KcsCreateFileStream(name.toLocal8Bit().constData(), KCS_DISPOSITION_CREATE_ALWAYS,
                                      KCS_ACCESS_READ_WRITE, &stream),
                  KCS_ERR_FILE_IO);
    }
}

TEST_F(DownloadTest, MemoryStreamGrowsAcrossDownloads) {
    KcsRef stream = nullptr;
    // The initial size of 16 is far below the picture, so the stream has to grow.
    ASSERT_EQ(KcsCreateMemoryStream(16, &stream), KCS_OK);
    uint64_t size = itemInfo(item).size;
    ASSERT_EQ(KcsDownload(item, size, stream), KCS_OK);
    // A second download of 100 bytes appends the item's first 100 bytes after the whole picture,
    // giving size + 100.
    ASSERT_EQ(KcsDownload(item, 100, stream), KCS_OK);
    uint64_t length = 0;
    void* pointer = nullptr;
    ASSERT_EQ(KcsGetLength(stream, &length), KCS_OK);
    ASSERT_EQ(KcsGetPointer(stream, &pointer), KCS_OK);
    ASSERT_EQ(length, size + 100);
    Bytes expected = kestrel_sim::lastPictureBytes();
    auto* bytes = static_cast<unsigned char*>(pointer);
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 100, bytes + size));
    // Asking for one byte more than the item holds is an invalid parameter.
    EXPECT_EQ(KcsDownload(item, size + 1, stream), KCS_ERR_INVALID_PARAMETER);
    KcsRelease(stream);
}

TEST_F(DownloadTest, FailedNthDownloadAndCompletion) {
    // The second KcsDownload call and the first KcsDownloadComplete call fail. The failed download
    // adds nothing, so the stream ends at 2 * size.
    kestrel_sim::failCall("KcsDownload", 2, KCS_ERR_TRANSFER);
    kestrel_sim::failCall("KcsDownloadComplete", 1, KCS_ERR_INTERNAL);
    KcsRef stream = nullptr;
    ASSERT_EQ(KcsCreateMemoryStream(0, &stream), KCS_OK);
    uint64_t size = itemInfo(item).size;
    EXPECT_EQ(KcsDownload(item, size, stream), KCS_OK);
    EXPECT_EQ(KcsDownload(item, size, stream), KCS_ERR_TRANSFER);
    EXPECT_EQ(KcsDownload(item, size, stream), KCS_OK);
    uint64_t length = 0;
    ASSERT_EQ(KcsGetLength(stream, &length), KCS_OK);
    EXPECT_EQ(length, 2 * size);
    EXPECT_EQ(KcsDownloadComplete(item), KCS_ERR_INTERNAL);
    EXPECT_EQ(KcsDownloadComplete(item), KCS_OK);
    KcsRelease(stream);
}

// Records each percent and sets the cancel flag from 50 on. Returning KCS_OK means the stop comes
// from the flag, not from a failing callback.
KcsError cancelAtHalf(uint32_t percent, void* context, int32_t* cancel) {
    static_cast<std::vector<uint32_t>*>(context)->push_back(percent);
    if (percent >= 50)
        *cancel = 1;
    return KCS_OK;
}

TEST_F(DownloadTest, CancelFlagStopsTheTransfer) {
    KcsRef stream = nullptr;
    ASSERT_EQ(KcsCreateMemoryStream(0, &stream), KCS_OK);
    std::vector<uint32_t> progress;
    ASSERT_EQ(KcsSetProgressCallback(stream, &cancelAtHalf, KCS_PROGRESS_PERIODICALLY, &progress),
              KCS_OK);
    EXPECT_EQ(KcsDownload(item, itemInfo(item).size, stream), KCS_ERR_TRANSFER_CANCELLED);
    ASSERT_FALSE(progress.empty());
    // The last report is below 100, so the transfer stopped before it finished.
    EXPECT_LT(progress.back(), 100u);
    KcsRelease(stream);
}

TEST_F(DownloadTest, HalfDoneDownloadStopsAfterItsBytesOnce) {
    const uint64_t size = itemInfo(item).size;
    // The fault lets size / 2 bytes through and then fails. Those bytes stay in the stream and
    // must match the start of the picture.
    kestrel_sim::failDownloadAfter(size / 2, KCS_ERR_TRANSFER);
    KcsRef stream = nullptr;
    ASSERT_EQ(KcsCreateMemoryStream(0, &stream), KCS_OK);
    EXPECT_EQ(KcsDownload(item, size, stream), KCS_ERR_TRANSFER);
    uint64_t length = 0;
    ASSERT_EQ(KcsGetLength(stream, &length), KCS_OK);
    EXPECT_EQ(length, size / 2);
    void* pointer = nullptr;
    ASSERT_EQ(KcsGetPointer(stream, &pointer), KCS_OK);
    const Bytes expected = kestrel_sim::lastPictureBytes();
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + static_cast<long>(size / 2),
                           static_cast<unsigned char*>(pointer)));
    // The fault fires only once: the next full download succeeds and is appended after the half.
    EXPECT_EQ(KcsDownload(item, size, stream), KCS_OK);
    ASSERT_EQ(KcsGetLength(stream, &length), KCS_OK);
    EXPECT_EQ(length, size / 2 + size);
    // A fault that is set and then cleared has no effect on the next download.
    kestrel_sim::failDownloadAfter(1, KCS_ERR_TRANSFER);
    kestrel_sim::clearFaults();
    EXPECT_EQ(KcsDownload(item, size, stream), KCS_OK) << "a cleared fault is not used";
    KcsRelease(stream);
}

TEST_F(DownloadTest, DownloadFaultBeyondTheItemCopiesItAllAndStillFails) {
    const uint64_t size = itemInfo(item).size;
    // A fault point past the end lets the whole item through, yet the download still reports the
    // error.
    kestrel_sim::failDownloadAfter(size + 1, KCS_ERR_FILE_IO);
    KcsRef stream = nullptr;
    ASSERT_EQ(KcsCreateMemoryStream(0, &stream), KCS_OK);
    EXPECT_EQ(KcsDownload(item, size, stream), KCS_ERR_FILE_IO);
    uint64_t length = 0;
    ASSERT_EQ(KcsGetLength(stream, &length), KCS_OK);
    EXPECT_EQ(length, size);
    KcsRelease(stream);
}

} // namespace
