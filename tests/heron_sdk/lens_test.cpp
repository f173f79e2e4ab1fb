// The lens: the focus drive, the AF point and the live-view zoom as capabilities of the camera,
// refused where the camera cannot take them; contrast AF focusing on what lies under the AF
// area; the frame header reporting the AF area's centre and the region a frame shows.
#include "lens_fixture.h"

#include <algorithm>

using namespace heron_test;

namespace {

using LensTest = LensFixture;
using heron_sim::ScenePart;

const CapInfo* find(const std::vector<CapInfo>& records, uint32_t id) {
    auto found = std::find_if(records.begin(), records.end(),
                              [id](const CapInfo& record) { return record.id == id; });
    return found == records.end() ? nullptr : &*found;
}

TEST_F(LensTest, TheCameraListsTheLensCapabilities) {
    const std::pair<uint32_t, uint32_t> expected[] = {
        {kCapability_FocusDrive, HMD_OP_SET},
        {kCapability_AfPoint, HMD_OP_GET | HMD_OP_SET},
        {kCapability_LiveViewZoom, HMD_OP_GET | HMD_OP_SET},
        {kCapability_ZoomCentre, HMD_OP_GET | HMD_OP_SET}};
    std::vector<CapInfo> records = capabilities(source);
    for (auto [id, operations] : expected) {
        const CapInfo* record = find(records, id);
        ASSERT_NE(record, nullptr) << std::hex << id;
        EXPECT_EQ(record->type, HMD_CAP_TYPE_UNSIGNED) << std::hex << id;
        EXPECT_EQ(record->operations, operations) << std::hex << id;
    }
    EXPECT_EQ(getUnsigned(source, kCapability_AfPoint), HMD_POINT(3000, 2000));
    EXPECT_EQ(getUnsigned(source, kCapability_LiveViewZoom), HMD_ZOOM_1X);
    uint32_t value = 0;
    EXPECT_EQ(
        run(source, HMD_CMD_CAP_GET, kCapability_FocusDrive, HMD_DATA_UINT32_PTR, address(&value)),
        HMD_ERR_NOT_SUPPORTED);
}

TEST_F(LensTest, FocusDriveStepsTheLensNearOrFarInThreeSizes) {
    liveView(1);
    const std::pair<uint32_t, int> steps[] = {
        {HMD_FOCUS_STEP_LARGE, -50},
        {HMD_FOCUS_STEP_MEDIUM, -10},
        {HMD_FOCUS_STEP_SMALL, -2},
        {HMD_FOCUS_STEP_SMALL | HMD_FOCUS_TOWARD_INFINITY, 2},
        {HMD_FOCUS_STEP_MEDIUM | HMD_FOCUS_TOWARD_INFINITY, 10},
        {HMD_FOCUS_STEP_LARGE | HMD_FOCUS_TOWARD_INFINITY, 50}};
    for (auto [step, change] : steps) {
        int before = control().lensPosition();
        EXPECT_EQ(setUnsigned(source, kCapability_FocusDrive, step), HMD_OK) << step;
        EXPECT_EQ(control().lensPosition(), before + change) << step;
    }
    control().setLensPosition(3);
    ASSERT_EQ(setUnsigned(source, kCapability_FocusDrive, HMD_FOCUS_STEP_MEDIUM), HMD_OK);
    EXPECT_EQ(control().lensPosition(), 0);
}

// Without live view the camera is busy for the drive and the zoom; the AF point is a setting
// it takes at any time.
TEST_F(LensTest, DriveAndZoomAreRefusedWithoutLiveView) {
    const int before = control().lensPosition();
    const std::pair<uint32_t, uint32_t> refused[] = {{kCapability_FocusDrive, HMD_FOCUS_STEP_SMALL},
                                                     {kCapability_LiveViewZoom, HMD_ZOOM_5X},
                                                     {kCapability_ZoomCentre, HMD_POINT(100, 100)}};
    for (auto [capability, value] : refused)
        EXPECT_EQ(setUnsigned(source, capability, value), HMD_ERR_BUSY) << std::hex << capability;
    EXPECT_EQ(control().lensPosition(), before);
    EXPECT_EQ(getUnsigned(source, kCapability_LiveViewZoom), HMD_ZOOM_1X);
    EXPECT_EQ(setUnsigned(source, kCapability_AfPoint, HMD_POINT(100, 100)), HMD_OK);
    EXPECT_EQ(getUnsigned(source, kCapability_AfPoint), HMD_POINT(100, 100));
}

TEST_F(LensTest, ValuesOutOfRangeAreRefused) {
    liveView(1);
    const std::pair<uint32_t, uint32_t> refused[] = {
        {kCapability_FocusDrive, 0},
        {kCapability_FocusDrive, 4},
        {kCapability_FocusDrive, HMD_FOCUS_TOWARD_INFINITY},
        {kCapability_FocusDrive, HMD_FOCUS_TOWARD_INFINITY | 4},
        {kCapability_FocusDrive, 0x200 | HMD_FOCUS_STEP_SMALL},
        {kCapability_FocusDrive, 0xFFFFFFFF},
        {kCapability_AfPoint, HMD_POINT(6000, 0)},
        {kCapability_AfPoint, HMD_POINT(0, 4000)},
        {kCapability_AfPoint, 0xFFFFFFFF},
        {kCapability_LiveViewZoom, 0},
        {kCapability_LiveViewZoom, 2},
        {kCapability_LiveViewZoom, 6},
        {kCapability_LiveViewZoom, 100},
        {kCapability_ZoomCentre, HMD_POINT(6000, 10)},
        {kCapability_ZoomCentre, HMD_POINT(10, 4000)}};
    const int before = control().lensPosition();
    for (auto [capability, value] : refused)
        EXPECT_EQ(setUnsigned(source, capability, value), HMD_ERR_INVALID_PARAMETER)
            << std::hex << capability << " " << value;
    EXPECT_EQ(control().lensPosition(), before);
    EXPECT_EQ(getUnsigned(source, kCapability_AfPoint), HMD_POINT(3000, 2000));
    EXPECT_EQ(getUnsigned(source, kCapability_LiveViewZoom), HMD_ZOOM_1X);
    EXPECT_EQ(getUnsigned(source, kCapability_ZoomCentre), HMD_POINT(3000, 2000));
}

// Contrast AF puts the lens where the nearest thing under the AF area is sharp; the header
// then reports focus until the lens or the AF point moves.
TEST_F(LensTest, ContrastAfFocusesOnWhatLiesUnderTheAfArea) {
    liveView(1);
    fetchBytes();
    for (ScenePart part : {ScenePart::Product, ScenePart::Background, ScenePart::Subject}) {
        heron_sim::AfSpacePoint target = control().scenePoint(part);
        ASSERT_EQ(setUnsigned(source, kCapability_AfPoint, HMD_POINT(target.x, target.y)), HMD_OK);
        EXPECT_EQ(control().afTargetLensPosition(), control().sharpLensPosition(part));
        ASSERT_EQ(setUnsigned(source, kCapability_ContrastAf, 0), HMD_OK);
        EXPECT_EQ(control().lensPosition(), control().sharpLensPosition(part));
    }
    EXPECT_EQ(fetchBytes()[48], 2);
    ASSERT_EQ(setUnsigned(source, kCapability_FocusDrive, HMD_FOCUS_STEP_SMALL), HMD_OK);
    EXPECT_EQ(fetchBytes()[48], 0);
    ASSERT_EQ(setUnsigned(source, kCapability_ContrastAf, 0), HMD_OK);
    EXPECT_EQ(fetchBytes()[48], 2);
    ASSERT_EQ(setUnsigned(source, kCapability_AfPoint, HMD_POINT(200, 200)), HMD_OK);
    EXPECT_EQ(fetchBytes()[48], 0);
}

// The header gives the AF area's centre in the AF space: the AF point, moved so that the area
// of the AF area mode in force fits inside.
TEST_F(LensTest, TheHeaderReportsTheAfAreasCentre) {
    struct Case {
        uint32_t areaMode;
        uint32_t point;
        std::pair<uint32_t, uint32_t> centre;
    };
    const Case cases[] = {
        {2, HMD_POINT(3000, 2000), {3000, 2000}}, {2, HMD_POINT(1234, 567), {1234, 567}},
        {2, HMD_POINT(0, 0), {300, 200}},         {2, HMD_POINT(5999, 3999), {5700, 3800}},
        {1, HMD_POINT(0, 0), {2400, 1600}},       {0, HMD_POINT(5999, 0), {5550, 450}}};
    liveView(1);
    for (const Case& entry : cases) {
        ASSERT_EQ(setUnsigned(source, kCapability_AfArea, entry.areaMode), HMD_OK);
        ASSERT_EQ(setUnsigned(source, kCapability_AfPoint, entry.point), HMD_OK);
        std::vector<unsigned char> frame = fetchBytes();
        EXPECT_EQ(std::make_pair(headerField(frame, HMD_HEADER_AF_CENTRE_X),
                                 headerField(frame, HMD_HEADER_AF_CENTRE_Y)),
                  entry.centre)
            << "mode " << entry.areaMode << " point " << std::hex << entry.point;
    }
}

} // namespace
