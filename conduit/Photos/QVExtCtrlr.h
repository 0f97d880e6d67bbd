/* The extension controller through C, as the photo editing controller drives it: create, run,
   the settings of the run, wait for the application to apply, done, release. */
#ifndef ZELK_QVEXTCTRLR_H
#define ZELK_QVEXTCTRLR_H

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct __QVExtCtrlr* QVExtCtrlrRef;
/* Called once at the end of the run on the controller's listener thread. */
typedef void (*QVExtCtrlrCompletion)(void* context, bool failed, CFDataRef jpeg, CFDataRef presetData);

QVExtCtrlrRef QVExtCtrlrCreate(void);
void QVExtCtrlrRelease(QVExtCtrlrRef controller);
int QVExtCtrlrRun(QVExtCtrlrRef controller, CFStringRef productID, CFStringRef pluginID, CFStringRef documentPath,
                  CFDataRef presetData, bool storeBuild, QVExtCtrlrCompletion completion, void* context);
/* Borrowed; null without a run. */
CFDataRef QVExtCtrlrGetPresetData(QVExtCtrlrRef controller);
/* The run's "plugin_result" once the application ended it (0 before): -128 when cancelled. */
int QVExtCtrlrGetRunResult(QVExtCtrlrRef controller);
void QVExtCtrlrDone(QVExtCtrlrRef controller, bool cancelled);
bool QVExtCtrlrRunning(QVExtCtrlrRef controller);
int QVExtCtrlrWaitDoneRunning(QVExtCtrlrRef controller);
void QVExtCtrlrSetLaunchUrl(QVExtCtrlrRef controller, CFStringRef path);
void QVExtCtrlrSetLaunchAppStoreUrl(QVExtCtrlrRef controller, CFStringRef path);

#ifdef __cplusplus
}
#endif

#endif
