/* Shared vocabulary of the core's C interface: the export macro, the result
   codes every operation returns, the opaque handle types and geometry records. */
#ifndef QVCORE_QVCORETYPES_H
#define QVCORE_QVCORETYPES_H

#include <CoreFoundation/CFBase.h>
#include <stdint.h>

#ifdef __cplusplus
#define QV_EXTERN_C_BEGIN extern "C" {
#define QV_EXTERN_C_END }
#else
#define QV_EXTERN_C_BEGIN
#define QV_EXTERN_C_END
#endif

#define QV_EXPORT __attribute__((visibility("default")))

/* Result codes shared by the whole system. 0 is success. */
enum {
  kQVResultOK = 0,
  kQVResultGeneric = -1,
  kQVResultInUse = -128,
  kQVResultCallerBuffer = -50, /* resize of a caller-owned buffer */
  kQVResultNoMemory = -108,
  kQVResultVersionMismatch = -6969, /* "connect" met another protocol version */
  kQVResultPeerClosed = 57,         /* the peer closed the connection */
  kQVResultConnectTimedOut = 60,    /* a connection attempt timed out */
  kQVResultUnhandled = 1001,
  kQVResultNotCreated = 1002,
  kQVResultFailed = 1003,
  kQVResultIPPUnsupported = 1004,
  kQVResultBadParam = 1005,
  kQVResultInconsistent = 1006,
  kQVResultCancelled = 1007,
  kQVResultBadICCHeader = 1015,
  kQVResultMissingEntry = 1016,
  kQVResultUnsupportedFormat = 1020,
  kQVResultUnsupported = 1025,
  kQVResultInvalidRequest = 1026,
  kQVResultDateOutOfRange = 1029,
  kQVResultCubeNotRGB = 1052,
  kQVResultBuiltInProfileName = 1056,
  kQVResultStandardProfileMissing = 1062,
  kQVResultStandardProfileMissing2 = 1067,
  kQVResultPlistWrite = 1073,
  kQVResultPlistParse = 1074,
  kQVResultTransformFailed = 1100
};

/* Opaque handles: each is the address of the core object behind it. */
struct __QVImage;
struct __QVBlitter;
struct __QVStream;
struct __QVSocket;
struct __QVThread;
struct __QVMutex;
struct __QVCondition;
struct __QVTile;
struct __QVProgress;
struct __QVLogger;
struct __QVHttpMessage;
struct __QVServer;
struct __QVServerConnection;
struct __QVFileOperation;
struct __QVNetService;
struct __QVNetServiceRec;
struct __QVColorProfile;
struct __QVColorProfileDesc;
struct __QVColorCube;
struct __QVProduct;
struct __QVDate;
struct __QVLinearImageInfo;
struct __QVCFAImageInfo;
struct __QVImagePool;
struct __QVUnzip;

/* Geometry records. Integer rectangles have inclusive right and bottom edges
   (x + width - 1); float rectangles are half-open. */
typedef struct _QVPoint {
  int32_t x, y;
} _QVPoint;
typedef struct _QVPointF {
  float x, y;
} _QVPointF;
typedef struct _QVSize {
  int32_t width, height;
} _QVSize;
typedef struct _QVSizeF {
  float width, height;
} _QVSizeF;
typedef struct _QVRect {
  int32_t x, y, width, height;
} _QVRect;
typedef struct _QVRectF {
  float x, y, width, height;
} _QVRectF;
typedef struct _QVVec3 {
  int32_t x, y, z;
} _QVVec3;
typedef struct _QVVec3F {
  float x, y, z;
} _QVVec3F;
typedef struct _QVVec4 {
  int32_t x, y, z, w;
} _QVVec4;
typedef struct _QVVec4F {
  float x, y, z, w;
} _QVVec4F;
typedef struct _QVTriangle {
  _QVPoint p1, p2, p3;
} _QVTriangle;
typedef struct _QVTriangleF {
  _QVPointF p1, p2, p3;
} _QVTriangleF;
typedef struct _QVQuad {
  _QVPointF p[4];
} _QVQuad; /* top-left, top-right, bottom-right, bottom-left */
typedef struct QVOrientation {
  float translationX, translationY, scaleX, scaleY, centerX, centerY, angle;
} QVOrientation;
typedef struct QVPreviewScene {
  float x, y, width, height, magnificationX, magnificationY;
} QVPreviewScene;

#endif
