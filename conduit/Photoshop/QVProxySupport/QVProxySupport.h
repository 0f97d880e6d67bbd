/* The conduit client that plug-ins of host catalogue applications call to hand photos to the
   application and get the files it wrote back: a plain C interface over an opaque handle. */
#ifndef QVPROXYSUPPORT_QVPROXYSUPPORT_H
#define QVPROXYSUPPORT_QVPROXYSUPPORT_H

#include <CoreFoundation/CoreFoundation.h>
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QVPROXY_EXPORT __attribute__((visibility("default")))

typedef struct __QVProxyCommunicator* QVProxyCommunicatorRef;

/* What several photos are run as: 1 a batch that pauses on the first photo, 2 one that pauses on
   every photo, 3 the portrait batch with automatic settings for every face; 0 nothing. */
typedef int32_t QVBatchAction;
enum { kQVBatchActionNone = 0, kQVBatchActionPauseOnFirst = 1, kQVBatchActionPauseOnEvery = 2, kQVBatchActionAIAuto = 3 };

/* A communicator for the product (its key in the product table), the module to run and the host's
   name; handed out also when the product is unknown (Connect then fails). One reference. */
QVPROXY_EXPORT QVProxyCommunicatorRef QVProxyCommunicatorCreate(CFStringRef productKey, CFStringRef pluginID,
                                                                CFStringRef host);
/* The same, with the product key and module read from the property list of that name beside this
   library ("zelkConfig" or "zarvoConfig": "ProductKey", "Plugins"/"KTZPluginID"). */
QVPROXY_EXPORT QVProxyCommunicatorRef QVProxyCommunicatorCreateFromResource(int32_t resourceID, CFStringRef name,
                                                                            CFStringRef host);
QVPROXY_EXPORT void QVProxyCommunicatorRelease(QVProxyCommunicatorRef communicator);
/* Finds the running application (or starts it), waits until it is ready and asks whether it takes
   the request: 0, 1003 when it is not found, not ready or refuses, 1016 for an unknown product. */
QVPROXY_EXPORT int QVProxyCommunicatorConnect(QVProxyCommunicatorRef communicator);
/* Sends the photos (absolute paths) and waits until the application's session ends: 0, 1007 when it
   was cancelled there or the application stopped answering, 1003 when it failed, 1006 for no
   photos, 1026 for no array. */
QVPROXY_EXPORT int QVProxyCommunicatorProcessImages(QVProxyCommunicatorRef communicator, CFArrayRef paths);
/* Where the edited photo is saved (borrowed), or null. */
QVPROXY_EXPORT CFStringRef QVProxyCommunicatorGetSavePath(QVProxyCommunicatorRef communicator);
/* The files the session wrote (borrowed), or null. */
QVPROXY_EXPORT CFArrayRef QVProxyCommunicatorResultImages(QVProxyCommunicatorRef communicator);
QVPROXY_EXPORT void QVProxyCommunicatorSetBatchAction(QVProxyCommunicatorRef communicator, QVBatchAction action);
/* How long a session may run, in seconds (3600 unless set; 0 keeps it). */
QVPROXY_EXPORT void QVProxyCommunicatorSetSessionTimeout(QVProxyCommunicatorRef communicator, uint32_t seconds);
/* Whether the extension (lower case, without the dot) is a camera raw file's. */
QVPROXY_EXPORT bool QVProxyCommunicatorIsRawExtension(CFStringRef extension);
/* Whether the extension is "raw" in any letter case. */
QVPROXY_EXPORT bool QVProxyCommunicatorIsFujiExtension(CFStringRef extension);

#ifdef __cplusplus
}
#endif

#endif
