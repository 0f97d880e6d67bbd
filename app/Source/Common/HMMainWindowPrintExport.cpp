// Export of the active content through the host: the current document saved under a new name,
// and a bare image document a module made, saved through the window's save path.
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "QVDoc.h"
#include "QVLog.h"

namespace {

void PrintExportLog(int code, const char* where) {
  if (code != 0 && code != 1007) QVLogWithParams(1, HMHostConfig::sharedInstance()->productKey(), code, CFSTR("%s"), where);
}

}  // namespace

int HMMainWindow::quickExportActiveContent(const __CFData* presetData) {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  if (!doc) PrintExportLog(1026, "HMMainWindow::quickExportActiveContent() ");
  // The export preset's record belongs to the settings-and-presets service, which has none yet:
  // the data is not handed on.
  (void)presetData;
  const int code = HMDocMgr::sharedInstance()->saveAs(doc, nullptr, true, true);
  PrintExportLog(code, "HMMainWindow::quickExportActiveContent() ");
  return code;
}

int HMMainWindow::exportNativeDoc(__QVDoc* image, bool secondOption) {
  QVRef<HMDoc> doc(new HMDoc());
  int code = doc->loadNativeDoc(image, kHMDocLoadNew, -1, kKTZPreviewerNone, false);
  if (code != 0) {
    PrintExportLog(code, "HMMainWindow::exportNativeDoc() ");
    return code;
  }
  if (image && QVDocGetMetaData(image) && doc->nativeDoc()) QVDocSetMetaData(doc->nativeDoc(), QVDocGetMetaData(image));
  code = HMDocMgr::sharedInstance()->saveAs(doc.get(), nullptr, true, secondOption);
  PrintExportLog(code, "HMMainWindow::exportNativeDoc() ");
  return code;
}
