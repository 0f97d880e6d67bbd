/* The local message format: HTTP/1.1-style requests and responses with parameters and
   XML, packed, JSON, binary or HTML bodies, written to and read from byte streams. */
#ifndef QVCORE_QVHTTPMESSAGE_H
#define QVCORE_QVHTTPMESSAGE_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVHttpMessage* QVHttpMessageRef;
typedef struct __QVStream* QVStreamRef;

/* Methods, parameters, content types, the handshake of the URI "server" and the fields of
   a response record. */
QV_EXPORT extern const CFStringRef kHTTPMethodGet;      /* "GET" */
QV_EXPORT extern const CFStringRef kHTTPMethodPut;      /* "PUT" */
QV_EXPORT extern const CFStringRef kParamCmd;           /* "cmd" */
QV_EXPORT extern const CFStringRef kContentTypeXML;     /* "text/xml; charset=UTF8" */
QV_EXPORT extern const CFStringRef kContentTypePacked;  /* "packed/packed" */
QV_EXPORT extern const CFStringRef kContentTypeBinary;  /* "application/octet-stream" */
QV_EXPORT extern const CFStringRef kContentTypeJson;    /* "application/json" */
QV_EXPORT extern const CFStringRef kURIServer;          /* "server" */
QV_EXPORT extern const CFStringRef kCmdConnect;         /* "connect" */
QV_EXPORT extern const CFStringRef kCmdConnectListener; /* "connect_listener" */
QV_EXPORT extern const CFStringRef kCmdMessage;         /* "message" */
QV_EXPORT extern const CFStringRef kParamConnectionID;  /* "connection-id" */
QV_EXPORT extern const CFStringRef kParamDirect;        /* "direct" */
QV_EXPORT extern const CFStringRef kParamTaskID;        /* "task-id" */
QV_EXPORT extern const CFStringRef kParamName;          /* "name" */
QV_EXPORT extern const CFStringRef kParamMsgName;       /* "msg_name" */
QV_EXPORT extern const CFStringRef kParamID;            /* "id" */
QV_EXPORT extern const CFStringRef kParamAPIVersion;    /* "api-version" */
/* "token": the per-launch secret of a server, sent with the first request of every
   connection (port file key of the same name). */
QV_EXPORT extern const CFStringRef kParamToken;
QV_EXPORT extern const CFStringRef kBaseResponseResult; /* "result" */
QV_EXPORT extern const CFStringRef
    kBaseResponseConnectionID; /* "connection-id", the same object as kParamConnectionID */

/* ---- creation and lifetime (the requester owns and releases request and response) ---- */
/* An empty response message (status 200), for reading a response into. */
QV_EXPORT QVHttpMessageRef QVHttpMessageCreate(void);
/* A GET request for uri with the parameter "cmd" (none when cmd is null); null for a null uri. */
QV_EXPORT QVHttpMessageRef QVHttpMessageCreateRequest(CFStringRef uri, CFStringRef cmd);
QV_EXPORT QVHttpMessageRef QVHttpMessageCreateResponse(void);
QV_EXPORT void QVHttpMessageRetain(QVHttpMessageRef message);
QV_EXPORT void QVHttpMessageRelease(QVHttpMessageRef message);

/* ---- parameters (each replaces an earlier value of the same name) ---- */
QV_EXPORT int QVHttpMessageAddParamString(QVHttpMessageRef message, CFStringRef name, CFStringRef value);
QV_EXPORT int QVHttpMessageAddParamInt(QVHttpMessageRef message, CFStringRef name, int32_t value);
/* One pair per element, all with the same name (arg=a&arg=b). */
QV_EXPORT int QVHttpMessageAddParams(QVHttpMessageRef message, CFStringRef name, CFArrayRef values);

/* ---- content ---- */
QV_EXPORT int QVHttpMessageSetContentInt(QVHttpMessageRef message, CFStringRef key, int32_t value);
QV_EXPORT int QVHttpMessageSetContentString(QVHttpMessageRef message, CFStringRef key, CFStringRef value);
QV_EXPORT int QVHttpMessageSetContentValue(QVHttpMessageRef message, CFStringRef key, CFTypeRef value);
/* A dictionary holding a CFData under "raw" becomes a packed body; any other an XML body. */
QV_EXPORT int QVHttpMessageSetContent(QVHttpMessageRef message, CFDictionaryRef dictionary);
QV_EXPORT int QVHttpMessageSetContentBinary(QVHttpMessageRef message, CFDataRef data);
QV_EXPORT int QVHttpMessageSetContentJson(QVHttpMessageRef message, CFDataRef data);
QV_EXPORT int QVHttpMessageSetResponseCode(QVHttpMessageRef message, int32_t code);

/* ---- transfer ---- */
/* Reads one message into message (whose own kind, request or response, decides how the
   start line is read). -1 for an empty start line, 1026 for a start line without its
   words or a peer over a limit, else the stream's result. */
QV_EXPORT int QVHttpMessageRead(QVHttpMessageRef message, QVStreamRef stream);
/* Writes the whole message in one write (large bodies follow their head at once). */
QV_EXPORT int QVHttpMessageWrite(QVHttpMessageRef message, QVStreamRef stream);
/* Writes response to the stream request was read from. */
QV_EXPORT int QVHttpMessageSendResponse(QVHttpMessageRef request, QVHttpMessageRef response);

/* ---- reading parts (all borrowed) ---- */
QV_EXPORT CFStringRef QVHttpMessageGetUri(QVHttpMessageRef message);
QV_EXPORT CFStringRef QVHttpMessageGetParamCmd(QVHttpMessageRef message);
/* The parameter when it is a string; for a repeated parameter its first value; else null. */
QV_EXPORT CFStringRef QVHttpMessageGetParamString(QVHttpMessageRef message, CFStringRef name);
/* The stored value: a string, a number or an array of values. */
QV_EXPORT CFTypeRef QVHttpMessageGetParamRaw(QVHttpMessageRef message, CFStringRef name);
/* A new 32-bit number from the value's leading integer text; null when missing. */
QV_EXPORT CFNumberRef QVHttpMessageGetParamNumberCopy(QVHttpMessageRef message, CFStringRef name);
QV_EXPORT int32_t QVHttpMessageGetParamInt(QVHttpMessageRef message, CFStringRef name);
QV_EXPORT double QVHttpMessageGetParamDouble(QVHttpMessageRef message, CFStringRef name);
/* A new array: empty when missing, the values of a repeated parameter, or one element. */
QV_EXPORT CFArrayRef QVHttpMessageGetParamAsArrayCopy(QVHttpMessageRef message, CFStringRef name);
/* The body as a dictionary (XML or packed bodies), cached; null otherwise. */
QV_EXPORT CFDictionaryRef QVHttpMessageGetContent(QVHttpMessageRef message);
QV_EXPORT CFDataRef QVHttpMessageGetRawContent(QVHttpMessageRef message);
QV_EXPORT CFStringRef QVHttpMessageGetRawContentType(QVHttpMessageRef message);
QV_EXPORT bool QVHttpMessageIsBinaryContent(QVHttpMessageRef message);

QV_EXTERN_C_END

#endif
