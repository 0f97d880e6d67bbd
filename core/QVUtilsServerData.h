/* Port files by which the system's processes find each other's local servers, the per-launch
   token a server hands its clients through them, and the hand-over of command-line arguments
   to the application through "CmdLineArgs.plist". */
#ifndef QVCORE_QVUTILSSERVERDATA_H
#define QVCORE_QVUTILSSERVERDATA_H

#include <CoreFoundation/CFPropertyList.h>
#include <CoreFoundation/CFString.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* Product names: the product registered under that name with the current version, else the
   first product whose table key is that name ("Vintrel"); an unknown name is refused with
   1005. Files lie in the product's user-scope data folder (made 0700 when missing).

   "ServerData.plist" is an XML property list holding one dictionary: "listen_port" (integer,
   the TCP port on 127.0.0.1), "pid" (integer, the writer's process id) and, from servers of
   this system, "token" (string, the per-launch token clients must present). It is written
   whole (temporary file + rename), mode 0600. */

/* Writes the port file without a token; 0, or the code of the folder look-up or of the write
   (logged as "QVUtilsWriteServerData failed"). */
QV_EXPORT int QVUtilsWriteServerData(CFStringRef productName, uint16_t port);
/* The same with the server's token (null: no "token" key). */
QV_EXPORT int QVUtilsWriteServerData2(CFStringRef productName, uint16_t port, CFStringRef token);
/* Outputs 0 first. 0 with the values read (port = the low 16 bits of "listen_port", a missing
   key reads 0; a file that does not hold a dictionary gives 0 with the outputs 0); the read's
   error for a missing file; the folder look-up's code. */
QV_EXPORT int QVUtilsReadServerData(CFStringRef productName, uint16_t* outPort, int32_t* outPID);
/* The same, and the token (a new string) or null when the file holds none. */
QV_EXPORT int QVUtilsReadServerData2(CFStringRef productName, uint16_t* outPort, int32_t* outPID,
                                     CFStringRef* outToken);
/* Deletes the port file when this process wrote it (its "pid" is this process's and its port the
   one this process wrote last) or when the process it names no longer runs: a second server of
   the product keeps its own. The result is
   that of the folder look-up only. Port files (and the hand-over file below) are read without
   following links or blocking, regular files of at most 64 KiB; anything else gives the read's
   error. */
QV_EXPORT int QVUtilsDeleteServerData(CFStringRef productName);

/* A new per-launch token: 128 bits of the system's random source as 32 lower-case hex digits.
   0, or the system error number with *outToken null. */
QV_EXPORT int QVUtilsCreateServerToken(CFStringRef* outToken);

/* "CmdLineArgs.plist": an XML property list holding an array of strings, the arguments handed
   to the application in place of its own command line. Written whole, mode 0600. Its path is
   the product data folder's with "/Library/Group Containers/" and the group container
   identifier removed and "Zelk/user" made "Zelk", so sandboxed and unsandboxed processes name
   one file. */
/* 0, or the code of the path look-up or of the write. */
QV_EXPORT int QVUtilsWriteCmdLineArgs(CFStringRef productName, CFPropertyListRef arguments);
/* *outArguments null first. The file parsed (immutable; the caller checks that it is an array
   of strings): the file is deleted, 0. A file that does not parse stays in place: -1. A
   missing file: the read's error. */
QV_EXPORT int QVUtilsReadCmdLineArgs(CFStringRef productName, CFPropertyListRef* outArguments);

QV_EXTERN_C_END

#endif
