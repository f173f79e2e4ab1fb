// Object events reach the program only on the UI thread, through posted messages.
#include "sdk_test_support.h"

#include <QCoreApplication>

using namespace sdk_test;

namespace {

// Checks when, where and with what the SDK calls the object event handler set up by the CameraTest
// fixture. The collector records each delivery's event code, file name, item handle and thread.
// Tests compare that thread with the test's own and count handles through
// kestrel_sim::liveHandles. Before shooting, they change the announce event, the handler or the
// number of extra items.
class EventDeliveryTest : public CameraTest {};

TEST_F(EventDeliveryTest, EventsArriveDuringDispatchNotInsideTheCommand) {
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_OK);
    // Right after the command returns, nothing has arrived. The event comes only while waitUntil
    // runs the event loop.
    EXPECT_TRUE(collector.deliveries.empty());
    ASSERT_TRUE(waitUntil([&] { return collector.deliveries.size() == 1; }));
    const Delivery& delivery = collector.deliveries[0];
    EXPECT_EQ(delivery.event, KCS_EVENT_ITEM_CREATED);
    // The handler ran on the thread running the test.
    EXPECT_EQ(delivery.thread, std::this_thread::get_id());
    EXPECT_EQ(delivery.fileName, "KST_0001.JPG");
}

TEST_F(EventDeliveryTest, DelayedEventsAreStillDeliveredOnTheUiThread) {
    // A time factor of 0.01 delays the event, yet it still arrives on this thread.
    kestrel_sim::setTimeFactor(0.01);
    shoot();
    EXPECT_EQ(collector.deliveries[0].thread, std::this_thread::get_id());
}

TEST_F(EventDeliveryTest, EachEventCarriesAFreshItemHandleForTheHandlerToRelease) {
    shoot();
    shoot();
    ASSERT_EQ(collector.deliveries.size(), 2u);
    EXPECT_NE(collector.deliveries[0].item, collector.deliveries[1].item);
    int before = kestrel_sim::liveHandles();
    collector.releaseAll();
    // Releasing the two handles lowers the live count by two, so each event carried its own
    // handle.
    EXPECT_EQ(kestrel_sim::liveHandles(), before - 2);
}

TEST_F(EventDeliveryTest, AnnounceEventIsSettable) {
    // The announce event can be set to any code, including a raw value.
    for (uint32_t event : {KCS_EVENT_ITEM_TRANSFER_REQUEST, 0x20Au}) {
        kestrel_sim::setAnnounceEvent(event);
        shoot();
        EXPECT_EQ(collector.deliveries.back().event, event);
    }
}

TEST_F(EventDeliveryTest, NoHandlerNoEventButTheCameraKeepsThePicture) {
    // With a null handler nothing is delivered, but the picture stays in the buffer.
    ASSERT_EQ(KcsSetObjectEventHandler(camera, KCS_EVENT_ALL_OBJECT, nullptr, nullptr), KCS_OK);
    ASSERT_EQ(KcsSendCommand(camera, KCS_CMD_TAKE_PICTURE, 0), KCS_OK);
    QCoreApplication::processEvents();
    EXPECT_TRUE(collector.deliveries.empty());
    EXPECT_EQ(kestrel_sim::bufferFileNames(), std::vector<std::string>{"KST_0001.JPG"});
}

TEST_F(EventDeliveryTest, ExtraItemsAreAnnouncedAfterTheShotsFiles) {
    kestrel_sim::setExtraItems(2);
    // Extra items take the shot's name with _1 and _2 appended, and they are announced after its
    // file.
    shoot(3);
    ASSERT_EQ(collector.deliveries.size(), 3u);
    EXPECT_EQ(collector.deliveries[0].fileName, "KST_0001.JPG");
    EXPECT_EQ(collector.deliveries[1].fileName, "KST_0001_1.JPG");
    EXPECT_EQ(collector.deliveries[2].fileName, "KST_0001_2.JPG");
}

} // namespace
