/* Heron camera module: the interface of a module file (.hmd) loaded at run time.
 *
 * One export, "ModuleEntryPoint", carries every command. The module presents the equipment as
 * a tree of objects: the module object, its sources (cameras), their items (pictures and
 * movies) and the items' data objects (image, movie, thumbnail). The program opens each object
 * it uses into a DeviceObject that it allocates itself.
 *
 * Commands sent with a completion procedure complete asynchronously: the entry point accepts
 * the command (result 0) and the module reports its completion by calling the procedure once,
 * from inside a later entry-point call (normally an asynchronous poll, HMD_CMD_POLL) or during
 * the command itself. Events, progress reports, UI requests and data deliveries likewise
 * reach the program only from inside its own entry-point calls, on the calling thread.
 *
 * Every record exchanged with the module has 2-byte packing; pointers travel as 64-bit values. */
#ifndef HERON_MODULE_H
#define HERON_MODULE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define HMD_API __attribute__((visibility("default")))
#else
#define HMD_API
#endif

/* Commands */
#define HMD_CMD_POLL 0u           /* run pending work and call back; no completion procedure */
#define HMD_CMD_OPEN 1u           /* open child `param` of object into the DeviceObject in data */
#define HMD_CMD_CLOSE 2u          /* close object */
#define HMD_CMD_CAP_COUNT 3u      /* number of capabilities into *(uint32_t*)data */
#define HMD_CMD_CAP_INFO 4u       /* `param` CapInfo records into the array in data */
#define HMD_CMD_CAP_START 5u      /* start capability `param` */
#define HMD_CMD_CAP_SET 6u        /* set capability `param` */
#define HMD_CMD_CAP_GET 7u        /* get capability `param` */
#define HMD_CMD_CAP_GET_ARRAY 9u  /* get the elements of a list or array capability */
#define HMD_CMD_ENUM_CHILDREN 13u /* report every child as a child-added event */

/* Data types: what `data` carries */
#define HMD_DATA_NONE 0u
#define HMD_DATA_UNSIGNED 3u      /* an unsigned value */
#define HMD_DATA_INT32_PTR 5u     /* int32_t* */
#define HMD_DATA_UINT32_PTR 6u    /* uint32_t* */
#define HMD_DATA_TEXT_PTR 11u     /* char[HMD_TEXT_LENGTH] */
#define HMD_DATA_CALLBACK_PTR 13u /* CallbackRecord* */
#define HMD_DATA_CAP_ARRAY_PTR 15u
#define HMD_DATA_CAP_ENUM_PTR 16u
#define HMD_DATA_DEVICE_OBJECT_PTR 17u
#define HMD_DATA_CAP_INFO_PTR 18u
#define HMD_DATA_MOVIE_READ_PTR 19u

#define HMD_TEXT_LENGTH 256

/* Results */
#define HMD_OK 0
#define HMD_PENDING 1        /* accepted, completion still to come */
#define HMD_START_QUEUED 164 /* start accepted in one of four ways ... */
#define HMD_START_IN_PROGRESS 165
#define HMD_START_DEFERRED 166
#define HMD_START_REFUSED 167 /* ... or refused */
#define HMD_START_COMPLETED 168
#define HMD_ERR_CAP_COUNT_CHANGED (-124) /* capability list changed: read the count again */
#define HMD_ERR_OUT_OF_MEMORY (-118)
#define HMD_ERR_FILE_CREATE (-117)
#define HMD_ERR_INVALID_OBJECT (-110)
#define HMD_ERR_INVALID_PARAMETER (-111)
#define HMD_ERR_NOT_SUPPORTED (-112)
#define HMD_ERR_NO_CHILD (-113)
#define HMD_ERR_BUSY (-114)
#define HMD_ERR_TRANSFER (-115)
#define HMD_ERR_CANCELLED (-116)

/* Object types (DeviceObject.type) */
#define HMD_OBJECT_MODULE 1u
#define HMD_OBJECT_SOURCE 2u
#define HMD_OBJECT_ITEM 3u
#define HMD_OBJECT_DATA 4u

/* Capabilities */
enum HmdCapability {
    kCapability_ProgressProc = 0x0002,   /* procedure, set: HmdProgressProc */
    kCapability_EventProc = 0x0003,      /* procedure, set: HmdEventProc */
    kCapability_DataProc = 0x0004,       /* procedure, set on a data object: HmdDataProc */
    kCapability_UiRequestProc = 0x0005,  /* procedure, set on the module: HmdUiRequestProc */
    kCapability_Children = 0x0007,       /* list of uint32_t child ids */
    kCapability_Name = 0x0009,           /* text */
    kCapability_DataKinds = 0x000C,      /* item: unsigned mask of HMD_DATA_KIND_* */
    kCapability_Capture = 0x0011,        /* source, start: release the shutter */
    kCapability_Transfer = 0x0014,       /* data object, start: deliver through the data proc */
    kCapability_Battery = 0x0031,        /* source: integer, percent; -1 on mains power */
    kCapability_Remove = 0x0034,         /* item, start: delete it on the camera */
    kCapability_ShotOrigin = 0x0035,     /* item: unsigned HMD_SHOT_*, whose shutter took it */
    kCapability_ModuleMode = 0x8101,     /* module: unsigned, 1 remote control */
    kCapability_Quality = 0x8110,        /* source: list of NUL-terminated names */
    kCapability_Iso = 0x8117,            /* source: list of NUL-terminated names */
    kCapability_WhiteBalance = 0x8118,   /* source: list of NUL-terminated names */
    kCapability_ExposureCompensation = 0x8119, /* source: list of int32_t thirds of an EV */
    kCapability_ImageSize = 0x8157,      /* source: list of NUL-terminated names */
    kCapability_CameraType = 0x81D7,     /* source: unsigned camera type */
    kCapability_LiveView = 0x823E,       /* source: unsigned, 1 on, 0 off */
    kCapability_ContrastAf = 0x8240,     /* source: unsigned, set 0 to focus (live view only) */
    kCapability_LiveViewFrame = 0x8247,  /* source: array of bytes, the current frame */
    kCapability_FocusDrive = 0x8249,     /* source, set: one focus drive step (live view only) */
    kCapability_AfPoint = 0x824A,        /* source: unsigned HMD_POINT, centre of the AF area */
    kCapability_LiveViewZoom = 0x824B,   /* source: unsigned 1, 5 or 10 (live view only) */
    kCapability_ZoomCentre = 0x824C,     /* source: unsigned HMD_POINT (live view only) */
    kCapability_AfArea = 0x8275,         /* source: unsigned, 0 face, 1 wide, 2 normal */
    kCapability_MovieRecord = 0x8298,    /* source: unsigned, 1 recording, 0 stopped */
    kCapability_SaveTarget = 0x8305,     /* source: unsigned, HMD_SAVE_TO_* */
    kCapability_AfMode = 0x8310,         /* source: list of uint32_t AF mode codes */
    kCapability_MovieData = 0x8317,      /* movie data object: MovieReadRecord */
    kCapability_CaptureToMemory = 0x84D8 /* source, start: shutter, picture kept in memory */
};

/* Capability value types (CapInfo.type) */
#define HMD_CAP_TYPE_COMMAND 1u
#define HMD_CAP_TYPE_INTEGER 2u
#define HMD_CAP_TYPE_UNSIGNED 3u
#define HMD_CAP_TYPE_TEXT 6u
#define HMD_CAP_TYPE_ARRAY 11u
#define HMD_CAP_TYPE_LIST 12u
#define HMD_CAP_TYPE_PROCEDURE 13u
#define HMD_CAP_TYPE_RECORD 19u

/* Capability operations (CapInfo.operations) */
#define HMD_OP_GET 0x2u
#define HMD_OP_SET 0x4u
#define HMD_OP_GET_ARRAY 0x8u
#define HMD_OP_START 0x10u

/* Values */
#define HMD_SAVE_TO_CARD 0u
#define HMD_SAVE_TO_MEMORY 1u
#define HMD_CAMERA_TYPE_WITH_HEADER 69u /* live-view frames start with a 384-byte header */
#define HMD_LIVE_VIEW_HEADER_SIZE 384u
#define HMD_MOVIE_READ_SIZE_QUERY 0u /* MovieReadRecord.request */
#define HMD_MOVIE_READ_DATA 2u

/* Points of the live-view AF space (kCapability_AfPoint, kCapability_ZoomCentre): x in the
 * high 16 bits, y in the low 16 bits, each below the space's width and height. */
#define HMD_AF_SPACE_WIDTH 6000u
#define HMD_AF_SPACE_HEIGHT 4000u
#define HMD_POINT(x, y) ((((uint32_t)(x)&0xFFFFu) << 16) | ((uint32_t)(y)&0xFFFFu))
#define HMD_POINT_X(point) (((uint32_t)(point) >> 16) & 0xFFFFu)
#define HMD_POINT_Y(point) ((uint32_t)(point)&0xFFFFu)

/* Focus drive steps (kCapability_FocusDrive): a step size, toward the near end, or toward
 * infinity with HMD_FOCUS_TOWARD_INFINITY added. */
#define HMD_FOCUS_STEP_SMALL 1u
#define HMD_FOCUS_STEP_MEDIUM 2u
#define HMD_FOCUS_STEP_LARGE 3u
#define HMD_FOCUS_TOWARD_INFINITY 0x100u

/* Live-view zoom factors (kCapability_LiveViewZoom) */
#define HMD_ZOOM_1X 1u
#define HMD_ZOOM_5X 5u
#define HMD_ZOOM_10X 10u

/* Fields of the live-view frame header of camera type 69, big-endian 16-bit values in the AF
 * space: the AF area's centre, and the region of the AF space that the frame shows (the whole
 * space unless live view is zoomed). */
#define HMD_HEADER_AF_CENTRE_X 16u
#define HMD_HEADER_AF_CENTRE_Y 18u
#define HMD_HEADER_ZOOM_LEFT 32u
#define HMD_HEADER_ZOOM_TOP 34u
#define HMD_HEADER_ZOOM_WIDTH 36u
#define HMD_HEADER_ZOOM_HEIGHT 38u

/* Data kinds of an item (kCapability_DataKinds) and the ids of its data objects */
#define HMD_DATA_KIND_IMAGE 0x01u
#define HMD_DATA_KIND_MOVIE 0x04u
#define HMD_DATA_KIND_THUMBNAIL 0x08u

/* Shot origins of an item (kCapability_ShotOrigin) */
#define HMD_SHOT_BY_PROGRAM 0u
#define HMD_SHOT_ON_BODY 1u

/* DataInfo.kindFlags */
#define HMD_INFO_IMAGE 0x01u
#define HMD_INFO_THUMBNAIL 0x08u
#define HMD_INFO_FILE_DATA 0x10u

/* DataInfo.fileType */
#define HMD_FILE_JPEG 1u
#define HMD_FILE_TIFF 2u
#define HMD_FILE_RAW 4u
#define HMD_FILE_DDF 257u

/* Events (event procedure's event number; data as noted) */
#define HMD_EVENT_CHILD_ADDED 0u   /* low 32 bits: the child's id */
#define HMD_EVENT_CHILD_REMOVED 1u /* low 32 bits: the child's id */
#define HMD_EVENT_WARMING_UP 2u
#define HMD_EVENT_WARMED_UP 3u
#define HMD_EVENT_CAPS_CHANGED 4u /* read the capability list again */
#define HMD_EVENT_ORPHANED_CHILDREN 5u
#define HMD_EVENT_CAP_VALUE_CHANGED 6u /* data: the capability id */
#define HMD_EVENT_ADD_PREVIEW_IMAGE 263u
#define HMD_EVENT_PREVIEW_READY 264u
#define HMD_EVENT_VIDEO_ADDED 265u     /* data: the movie item's id */
#define HMD_EVENT_RECORDING_ERROR 266u /* data: the error */
#define HMD_EVENT_CAPS_RELOADED 267u   /* read the capability list again */
#define HMD_EVENT_FIRST_CAPTURE_DONE 268u
#define HMD_EVENT_MIRROR_UP_CANCELLED 269u
#define HMD_EVENT_MOVIE_RECORD_DONE 277u

/* UI requests (UiRequest.type) and the answers */
#define HMD_UI_OK 0u
#define HMD_UI_OK_CANCEL 1u
#define HMD_UI_YES_NO 2u
#define HMD_UI_YES_NO_CANCEL 3u
#define HMD_ANSWER_NONE 0u
#define HMD_ANSWER_OK 1u
#define HMD_ANSWER_CANCEL 2u
#define HMD_ANSWER_YES 3u
#define HMD_ANSWER_NO 4u

#pragma pack(push, 2)

/* An opened object. The program allocates it and sets clientRef before HMD_CMD_OPEN; the
 * module fills type and moduleData. */
typedef struct DeviceObject {
    uint32_t type;
    uint32_t reserved;
    uint64_t clientRef;
    uint64_t moduleData;
} DeviceObject;

/* A procedure and the reference it is called with (HMD_DATA_CALLBACK_PTR). */
typedef struct CallbackRecord {
    uint64_t procedure;
    uint64_t reference;
} CallbackRecord;

/* One capability as HMD_CMD_CAP_INFO reports it. */
typedef struct CapInfo {
    uint32_t id;
    uint32_t type;
    uint32_t reserved;
    uint32_t operations;
    char description[HMD_TEXT_LENGTH];
} CapInfo;

/* A list value (HMD_DATA_CAP_ENUM_PTR). A get fills count, current and elementSize; a get
 * array copies count elements of elementSize bytes to data, which the program supplies. */
typedef struct CapEnum {
    uint32_t reserved1;
    uint32_t count;
    uint32_t current;
    uint32_t reserved2;
    uint16_t elementSize;
    uint64_t data;
} CapEnum;

/* An array value (HMD_DATA_CAP_ARRAY_PTR), read the same way as a list. */
typedef struct CapArray {
    uint32_t reserved1;
    uint32_t count;
    uint32_t reserved2[3];
    uint16_t elementSize;
    uint16_t reserved3;
    uint64_t data;
} CapArray;

/* One piece of a delivery to the data procedure. With HMD_INFO_FILE_DATA in kindFlags the
 * piece is part of a file (total and length in bytes, remove flag at fileRemoved); without
 * it the piece is rows of an image (total rows, rows and bytesPerRow of the piece, remove
 * flag at imageRemoved). A set remove flag says the item is gone from the camera once its
 * transfer has completed. */
typedef struct DataInfo {
    uint32_t kindFlags;   /* 0 */
    uint32_t fileType;    /* 4 */
    uint32_t total;       /* 8 */
    uint32_t start;       /* 12 */
    uint32_t length;      /* 16 */
    uint32_t reserved1;   /* 20 */
    uint32_t fileRemoved; /* 24 */
    uint32_t rows;        /* 28 */
    uint32_t bytesPerRow; /* 32 */
    uint8_t reserved2[10];
    uint32_t imageRemoved; /* 46 */
} DataInfo;

/* The movie read record of kCapability_MovieData (HMD_DATA_MOVIE_READ_PTR). A get with
 * request HMD_MOVIE_READ_SIZE_QUERY answers the movie's size in `size`. A get array with
 * request HMD_MOVIE_READ_DATA reads the bytes from `offset` into `buffer`, at most `size`
 * (the buffer's capacity), and reports how many in readLength; size 0 abandons the read. */
typedef struct MovieReadRecord {
    uint32_t request;
    uint32_t offset;
    uint32_t readLength;
    uint32_t size;
    uint64_t buffer;
} MovieReadRecord;

/* A question the module asks the user; prompt and detail are texts or 0. */
typedef struct UiRequest {
    uint32_t type;
    uint32_t reserved1;
    uint32_t reserved2;
    uint64_t prompt;
    uint64_t detail;
} UiRequest;

#pragma pack(pop)

typedef void (*HmdCompletionProc)(DeviceObject* object, uint32_t command, uint32_t param,
                                  uint32_t dataType, uint64_t data, void* reference,
                                  int32_t result);
/* Progress of a transfer: done of total bytes. */
typedef void (*HmdProgressProc)(void* reference, DeviceObject* object, uint32_t capability,
                                uint32_t done, uint32_t total);
typedef void (*HmdEventProc)(void* reference, uint32_t event, uint64_t data);
typedef uint32_t (*HmdUiRequestProc)(void* reference, const UiRequest* request);
/* Answers HMD_OK to take the piece; any other answer ends the delivery with that result. */
typedef int32_t (*HmdDataProc)(void* reference, const DataInfo* info, const void* data);

typedef int32_t (*HmdEntryPoint)(DeviceObject* object, uint32_t command, uint32_t param,
                                 uint32_t dataType, uint64_t data, HmdCompletionProc completion,
                                 void* reference);

#define HMD_ENTRY_POINT_NAME "ModuleEntryPoint"

HMD_API int32_t ModuleEntryPoint(DeviceObject* object, uint32_t command, uint32_t param,
                                 uint32_t dataType, uint64_t data, HmdCompletionProc completion,
                                 void* reference);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(DeviceObject) == 24, "DeviceObject layout");
static_assert(sizeof(CallbackRecord) == 16, "CallbackRecord layout");
static_assert(sizeof(CapInfo) == 272, "CapInfo layout");
static_assert(sizeof(CapEnum) == 26, "CapEnum layout");
static_assert(sizeof(CapArray) == 32, "CapArray layout");
static_assert(sizeof(DataInfo) == 50, "DataInfo layout");
static_assert(sizeof(MovieReadRecord) == 24, "MovieReadRecord layout");
static_assert(sizeof(UiRequest) == 28, "UiRequest layout");
static_assert(offsetof(CapEnum, data) == 18, "CapEnum layout");
static_assert(offsetof(DataInfo, rows) == 28, "DataInfo layout");
static_assert(offsetof(DataInfo, imageRemoved) == 46, "DataInfo layout");
#endif

#endif /* HERON_MODULE_H */
