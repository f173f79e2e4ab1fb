/* Kestrel Camera SDK: the C interface of the camera library.
 * Every call returns a result code, KCS_OK (0) on success. Object events and download
 * progress are delivered on the thread that dispatches the application's messages. */
#ifndef KCSDK_H
#define KCSDK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
/* Gives each entry point default symbol visibility under GCC-compatible compilers; with other
   compilers it expands to nothing. */
#define KCS_API __attribute__((visibility("default")))
#else
#define KCS_API
#endif

/* Every entry point returns KCS_OK or one of the codes below; the simulated camera's failCall can
   make any call answer any chosen code. */
typedef uint32_t KcsError;
typedef struct KcsObject* KcsRef; /* camera list, camera, item, stream or live-view frame */

/* Result codes */
#define KCS_OK 0x0000u
#define KCS_ERR_INTERNAL 0x0002u
#define KCS_ERR_OUT_OF_MEMORY 0x0003u
#define KCS_ERR_NOT_SUPPORTED 0x0007u
#define KCS_ERR_NOT_INITIALIZED 0x0010u
#define KCS_ERR_FILE_IO 0x0020u
#define KCS_ERR_PROPERTY_UNAVAILABLE 0x0050u
/* Answered for null output pointers and out-of-range arguments, such as a camera index past the
   list or an unknown shutter parameter. */
#define KCS_ERR_INVALID_PARAMETER 0x0060u
/* Answered when a handle is not registered, or is of another kind than the call needs, e.g. a
   camera handle passed as a stream. */
#define KCS_ERR_INVALID_HANDLE 0x0061u
#define KCS_ERR_DEVICE_BUSY 0x0081u
#define KCS_ERR_COMMAND_REFUSED 0x0082u
#define KCS_ERR_NO_SESSION 0x0090u
#define KCS_ERR_TRANSFER 0x00A0u
#define KCS_ERR_TRANSFER_CANCELLED 0x00A1u
/* The simulated camera answers this to live-view downloads as many times in a row as
   setNotReadyFrames asks. */
#define KCS_ERR_NOT_READY 0xA102u

/* Property ids */
#define KCS_PROP_BATTERY_LEVEL 0x0008u
#define KCS_PROP_SAVE_TO 0x000Bu
#define KCS_PROP_IMAGE_QUALITY 0x0100u
#define KCS_PROP_FOCUS_INFO 0x0104u
#define KCS_PROP_WHITE_BALANCE 0x0106u
#define KCS_PROP_ISO 0x0402u
#define KCS_PROP_EXPOSURE_COMPENSATION 0x0406u /* int32: thirds of an EV, -9 to +9 */
#define KCS_PROP_LIVE_VIEW_OUTPUT 0x0500u
#define KCS_PROP_LIVE_VIEW_AF_MODE 0x050Eu
#define KCS_PROP_MOVIE_RECORD 0x0510u
#define KCS_PROP_LIVE_VIEW_AF_POINT 0x0520u      /* KcsPoint: centre of the AF point */
#define KCS_PROP_LIVE_VIEW_ZOOM 0x0521u          /* int32: KCS_ZOOM_* */
#define KCS_PROP_LIVE_VIEW_ZOOM_POSITION 0x0522u /* KcsPoint: centre of the zoom region */
#define KCS_PROP_LIVE_VIEW_COORDINATES 0x0540u
#define KCS_PROP_LIVE_VIEW_ZOOM_RECT 0x0541u /* on a frame: KcsRect, the region it shows */

/* Data types reported by KcsGetPropertySize */
#define KCS_DATA_TYPE_INT32 8u
#define KCS_DATA_TYPE_FOCUS_INFO 101u
#define KCS_DATA_TYPE_COORDINATES 102u
#define KCS_DATA_TYPE_POINT 103u
#define KCS_DATA_TYPE_RECT 104u

/* Property values */
#define KCS_SAVE_TO_CAMERA 1
#define KCS_SAVE_TO_HOST 2
#define KCS_SAVE_TO_BOTH 3
#define KCS_OUTPUT_CAMERA_SCREEN 0x1u
#define KCS_OUTPUT_PC 0x2u
#define KCS_MOVIE_START 4
#define KCS_MOVIE_STOP 0
/* A level of -1 stands for mains power, not a charge, so readers test for it before treating the
   value as a level. */
#define KCS_BATTERY_AC_POWER (-1)
#define KCS_ZOOM_1X 1
#define KCS_ZOOM_5X 5
#define KCS_ZOOM_10X 10

/* Commands */
#define KCS_CMD_TAKE_PICTURE 0x0000u
#define KCS_CMD_SHUTTER_BUTTON 0x0004u
#define KCS_CMD_LIVE_VIEW_AF 0x0102u
#define KCS_CMD_DRIVE_FOCUS 0x0103u /* live view only: one step of the focus drive */
#define KCS_SHUTTER_OFF 0x00000
#define KCS_SHUTTER_HALFWAY 0x00001 /* with AF */
#define KCS_SHUTTER_COMPLETELY 0x00003
#define KCS_SHUTTER_HALFWAY_NO_AF 0x10001
#define KCS_SHUTTER_COMPLETELY_NO_AF 0x10003
/* Focus drive steps: negative toward the near end, positive toward infinity */
#define KCS_FOCUS_NEAR_LARGE (-3)
#define KCS_FOCUS_NEAR_MEDIUM (-2)
#define KCS_FOCUS_NEAR_SMALL (-1)
#define KCS_FOCUS_FAR_SMALL 1
#define KCS_FOCUS_FAR_MEDIUM 2
#define KCS_FOCUS_FAR_LARGE 3

/* Object events */
#define KCS_EVENT_ALL_OBJECT 0x0200u
#define KCS_EVENT_ITEM_CREATED 0x0204u
#define KCS_EVENT_ITEM_TRANSFER_REQUEST 0x0208u

/* DirectoryItemInfo.option: the picture was taken with the camera's own shutter button */
#define KCS_ITEM_OPTION_BODY_SHUTTER 0x0001u

/* Streams */
#define KCS_DISPOSITION_CREATE_ALWAYS 1u
#define KCS_ACCESS_READ_WRITE 2u
#define KCS_PROGRESS_PERIODICALLY 2u

/* Both texts sit in fixed 256-byte buffers, so each holds at most 255 characters plus the
   terminator. */
typedef struct DeviceInfo {
    char portName[256];
    char description[256]; /* the model text */
    uint32_t subtype;
    uint32_t reserved;
} DeviceInfo;

/* KcsSetCapacity refuses a bytesPerSector of zero or less and a negative freeClusters, and stores
   the record otherwise. */
typedef struct Capacity {
    int32_t freeClusters;
    int32_t bytesPerSector;
    int32_t reset;
} Capacity;

typedef struct DirectoryItemInfo {
    uint64_t size;
    uint32_t isFolder;
    uint32_t group;
    uint32_t option;
    char fileName[256];
    uint32_t format;
    uint32_t dateTime;
} DirectoryItemInfo;

/* numElements comes from the camera and can be negative or above the 128 entries of values, so
   readers clamp it to 0..128 before indexing. */
typedef struct PropertyDesc {
    int32_t form;
    int32_t access;
    int32_t numElements;
    int32_t values[128];
} PropertyDesc;

typedef struct KcsPoint {
    int32_t x;
    int32_t y;
} KcsPoint;

typedef struct KcsRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} KcsRect;

typedef struct FocusPoint {
    uint32_t valid;
    uint32_t selected;
    uint32_t focusState; /* 1 or 0x10: in focus */
    KcsRect rect;
    uint32_t reserved;
} FocusPoint;

#define KCS_MAX_FOCUS_POINTS 1053

/* pointCount is reported by the camera and may exceed KCS_MAX_FOCUS_POINTS, yet the record never
   holds more than 1053 points. */
typedef struct FocusInfo {
    KcsRect imageRect;
    uint32_t pointCount;
    FocusPoint points[KCS_MAX_FOCUS_POINTS];
    uint32_t executeMode;
} FocusInfo;

/* The AF coordinate system is set apart from the live-view pixel size, so points are scaled
   between the two. */
typedef struct KcsCoordinateSystem {
    int32_t width;
    int32_t height;
} KcsCoordinateSystem;

/* Each call gets a new item handle, which the handler releases. */
typedef KcsError (*KcsObjectEventHandler)(uint32_t event, KcsRef item, void* context);
typedef KcsError (*KcsProgressCallback)(uint32_t percent, void* context, int32_t* cancel);

KCS_API KcsError KcsInitializeSDK(void);
KCS_API KcsError KcsTerminateSDK(void);

KCS_API KcsError KcsGetCameraList(KcsRef* cameraList);
KCS_API KcsError KcsGetChildCount(KcsRef ref, uint32_t* count);
KCS_API KcsError KcsGetChildAtIndex(KcsRef ref, int32_t index, KcsRef* child);
KCS_API KcsError KcsGetDeviceInfo(KcsRef camera, DeviceInfo* info);
/* Commands, property reads and writes on a camera, capacity and live-view downloads all need this
   session first. */
KCS_API KcsError KcsOpenSession(KcsRef camera);

KCS_API KcsError KcsSetObjectEventHandler(KcsRef camera, uint32_t event,
                                          KcsObjectEventHandler handler, void* context);
/* The parameter depends on the command: a KCS_SHUTTER_* value, 1 or 0 for live-view AF, or a
   KCS_FOCUS_* step. */
KCS_API KcsError KcsSendCommand(KcsRef camera, uint32_t command, int32_t parameter);

KCS_API KcsError KcsGetPropertySize(KcsRef ref, uint32_t property, int32_t parameter,
                                    uint32_t* dataType, uint32_t* size);
KCS_API KcsError KcsGetPropertyData(KcsRef ref, uint32_t property, int32_t parameter, uint32_t size,
                                    void* data);
KCS_API KcsError KcsSetPropertyData(KcsRef ref, uint32_t property, int32_t parameter, uint32_t size,
                                    const void* data);
KCS_API KcsError KcsGetPropertyDesc(KcsRef ref, uint32_t property, PropertyDesc* desc);
KCS_API KcsError KcsSetCapacity(KcsRef camera, Capacity capacity);

KCS_API KcsError KcsGetDirectoryItemInfo(KcsRef item, DirectoryItemInfo* info);
KCS_API KcsError KcsCreateFileStream(const char* fileName, uint32_t disposition, uint32_t access,
                                     KcsRef* stream);
KCS_API KcsError KcsCreateMemoryStream(uint64_t initialSize, KcsRef* stream);
KCS_API KcsError KcsSetProgressCallback(KcsRef ref, KcsProgressCallback callback, uint32_t option,
                                        void* context);
KCS_API KcsError KcsDownload(KcsRef item, uint64_t size, KcsRef stream);
KCS_API KcsError KcsDownloadComplete(KcsRef item);
KCS_API KcsError KcsGetPointer(KcsRef stream, void** pointer);
KCS_API KcsError KcsGetLength(KcsRef stream, uint64_t* length);

KCS_API KcsError KcsCreateLiveViewImageRef(KcsRef stream, KcsRef* frame);
KCS_API KcsError KcsDownloadLiveViewImage(KcsRef camera, KcsRef frame);

KCS_API KcsError KcsDeleteDirectoryItem(KcsRef item);
/* Drops one reference; camera handles are shared, so each KcsGetChildAtIndex result needs its own
   release. */
KCS_API KcsError KcsRelease(KcsRef ref);

#ifdef __cplusplus
}
#endif

#endif /* KCSDK_H */
