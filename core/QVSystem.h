/* System probes: the graphics card's name and video memory, the running system's version
   as one comparable number, a message to the user, opening a location in the file manager,
   and raw pixel dumps for debugging. */
#ifndef QVCORE_QVSYSTEM_H
#define QVCORE_QVSYSTEM_H

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* The graphics probe runs once per process, on the first call of either function: the cards
   of /sys/class/drm that have a display attached give the model name and video memory. */
/* A new copy of the card's model name, or NULL. */
QV_EXPORT CFStringRef QVUtilsGetVideoCardCopy(void);
/* The video memory in MB, never less than 1024. */
QV_EXPORT uint32_t QVUtilsGetVRAMAvaliableInMB(void);
/* The video memory found so far in MB; does not start the probe (0 before it ran). */
QV_EXPORT uint32_t QVUtilsGetVRAMDedicatedVideoMemoryInMB(void);
/* Always 0. */
QV_EXPORT uint32_t QVUtilsGetVRAMDedicatedSystemMemoryInMB(void);
QV_EXPORT uint32_t QVUtilsGetVRAMSharedSystemMemoryInMB(void);

/* The kernel release "major.minor.patch" printed as "%ld.%ld.%ld", the dots removed and the
   digits read as hexadecimal: 6.1.0 gives 0x610. */
QV_EXPORT uint32_t QVUtilsGetOSVersion(void);

/* Formats the text (CoreFoundation format rules) and hands title and text to the registered
   message-box handler, which shows a modal box with one OK button and returns when it is
   closed. Without a handler the core has no windows: title and text are written to standard
   error and the call returns at once. Any thread. */
QV_EXPORT void QVUtilsMessageBoxOK(CFStringRef title, CFStringRef format, ...);

/* The application's one message-box handler: called with the title and the formatted text on
   the thread that asked; it returns when the user has closed the box. A NULL handler removes
   it (standard error again). The handler must not call QVUtilsSetMessageBoxHandler itself. */
typedef void (*QVUtilsMessageBoxHandler)(void* context, CFStringRef title, CFStringRef text);
QV_EXPORT void QVUtilsSetMessageBoxHandler(QVUtilsMessageBoxHandler handler, void* context);

/* Asks the desktop to open the URL with its default application (xdg-open, started
   directly, never through a shell); a folder opens in the file manager. 0; -1 when the
   URL's text cannot be made; 1005 for NULL; the system error number when xdg-open cannot
   be started. */
QV_EXPORT int QVUtilsLaunchFileBrowserAtLocation(CFURLRef url);

/* Writes height * (width * bitsPerChannel * channels / 8) bytes of pixels, without header,
   to "<prefix>-<GRAY|RGB|CMYK><width>x<height>x<bits>bit.raw" in folder (0600, an existing
   file of that name replaced). Reports nothing. */
QV_EXPORT void QVUtilsDumpMemoryAsImage(const void* pixels, int32_t width, int32_t height, int32_t bitsPerChannel,
                                        int32_t channels, CFStringRef prefix, CFURLRef folder);
QV_EXPORT void QVUtilsDumpMemoryAsImageUTF8(const void* pixels, int32_t width, int32_t height, int32_t bitsPerChannel,
                                            int32_t channels, const char* prefix, const char* folderPath);

QV_EXTERN_C_END

#endif
