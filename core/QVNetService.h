/* Service discovery for local message servers: publish a server's port under a name, browse
   for the services of a type and resolve one to its port, on this machine only. */
#ifndef QVCORE_QVNETSERVICE_H
#define QVCORE_QVNETSERVICE_H

#include <CoreFoundation/CFString.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVNetService* QVNetServiceRef;
typedef struct __QVNetServiceRec* QVNetServiceRecRef;

/* A new service object (one reference). Releasing a publishing one withdraws its entry. */
QV_EXPORT QVNetServiceRef QVNetServiceCreate(void);
QV_EXPORT void QVNetServiceRetain(QVNetServiceRef service);
QV_EXPORT void QVNetServiceRelease(QVNetServiceRef service);
/* The system uses domain "local", type "_zarvo._tcp." and localOnly true. */
QV_EXPORT int QVNetServiceInitialize(QVNetServiceRef service, CFStringRef domain, CFStringRef name, CFStringRef type,
                                     uint16_t port, bool localOnly);
/* The server's per-launch token, stored with the published entry (set before publishing). */
QV_EXPORT int QVNetServiceSetToken(QVNetServiceRef service, CFStringRef token);
QV_EXPORT int QVNetServicePublish(QVNetServiceRef service);
/* Waits 100 ms for the first reply: -1 when none came; that service and every other one already
   answering are found. */
QV_EXPORT int QVNetServiceBrowse(QVNetServiceRef service);
/* The current service's port and address; each wait for a reply is bounded. */
QV_EXPORT int QVNetServiceResolve(QVNetServiceRef service);
/* The first found service of exactly this name (case-sensitive), else the first renamed one
   "name (N)" (a second server of that name, published while the first ran); borrowed; null
   when none. */
QV_EXPORT QVNetServiceRecRef QVNetServiceFindServiceWithName(QVNetServiceRef service, CFStringRef name);
QV_EXPORT QVNetServiceRecRef QVNetServiceGetCurrentServiceRec(QVNetServiceRef service);
QV_EXPORT int QVNetServiceSetCurrentServiceRec(QVNetServiceRef service, QVNetServiceRecRef record);

QV_EXPORT void QVNetServiceRecRetain(QVNetServiceRecRef record);
QV_EXPORT void QVNetServiceRecRelease(QVNetServiceRecRef record);
/* Host byte order; 0 until resolved. */
QV_EXPORT uint16_t QVNetServiceRecGetPort(QVNetServiceRecRef record);
/* The token a resolve found in the entry (a new string), or null when it has none. */
QV_EXPORT CFStringRef QVNetServiceRecGetTokenCopy(QVNetServiceRecRef record);

QV_EXTERN_C_END

#endif
