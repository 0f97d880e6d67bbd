// The C functions over ExtCtrlr.
#include "QVExtCtrlr.h"

#include "ExtCtrlr.h"

namespace {

// Puts a C interface over ExtCtrlr by casting alone: the opaque handle is the object's own
// pointer. The create call hands out a new object, the release call gives that reference back, and
// the rest forward to the method. A null handle is accepted throughout: actions do nothing,
// queries answer null, 0 or false, and the run and the wait return -1.
ExtCtrlr* Of(QVExtCtrlrRef controller) { return reinterpret_cast<ExtCtrlr*>(controller); }

}  // namespace

QVExtCtrlrRef QVExtCtrlrCreate(void) { return reinterpret_cast<QVExtCtrlrRef>(new ExtCtrlr()); }

void QVExtCtrlrRelease(QVExtCtrlrRef controller) {
  if (controller) Of(controller)->Release();
}

int QVExtCtrlrRun(QVExtCtrlrRef controller, CFStringRef productID, CFStringRef pluginID, CFStringRef documentPath,
                  CFDataRef presetData, bool storeBuild, QVExtCtrlrCompletion completion, void* context) {
  if (!controller) return -1;
  // The lambda keeps the function and its context as plain pointers, so the context has to stay
  // valid until the run has ended. A null completion is skipped.
  return Of(controller)->Run(productID, pluginID, documentPath, presetData, storeBuild,
                             [completion, context](bool failed, CFDataRef jpeg, CFDataRef preset) {
                               if (completion) completion(context, failed, jpeg, preset);
                             });
}

CFDataRef QVExtCtrlrGetPresetData(QVExtCtrlrRef controller) {
  return controller ? Of(controller)->GetPresetData() : nullptr;
}

int QVExtCtrlrGetRunResult(QVExtCtrlrRef controller) { return controller ? Of(controller)->GetRunResult() : 0; }

void QVExtCtrlrDone(QVExtCtrlrRef controller, bool cancelled) {
  if (controller) Of(controller)->Done(cancelled);
}

bool QVExtCtrlrRunning(QVExtCtrlrRef controller) { return controller && Of(controller)->Running(); }

int QVExtCtrlrWaitDoneRunning(QVExtCtrlrRef controller) {
  return controller ? Of(controller)->WaitDoneRunning() : -1;
}

void QVExtCtrlrSetLaunchUrl(QVExtCtrlrRef controller, CFStringRef path) {
  if (controller) Of(controller)->SetLaunchUrl(path);
}

void QVExtCtrlrSetLaunchAppStoreUrl(QVExtCtrlrRef controller, CFStringRef path) {
  if (controller) Of(controller)->SetLaunchAppStoreUrl(path);
}
