// The edit module object's flattening of the edit for a host (on its own worker) and the input
// file it names.
#include "HMDoc.h"
#include "KTZHost.h"
#include "PCEditDocsLog.h"
#include "PCPlugin.h"
#include "PCPluginQuickExportThread.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreDocExporter.h"

int PCPlugin::quickExportImpl(QVDocRef& out, bool exportDoc) { return flattenEdit(fActiveDoc, out, exportDoc); }

int PCPlugin::flattenEdit(HMDoc* doc, QVDocRef& out, bool exportDoc) {
  out = nullptr;
  if (!doc || !doc->nativeDoc() || !fDocCtrlr) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  PCStackDocCtrlr* copy = nullptr;
  if (int err = fDocCtrlr->createCopyPC(copy)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVRef<PCStackDocCtrlr> held(copy);
  QVCoreDocExportParams params;
  params.setDestColorProfile(doc->colorProfile());
  QVDocRef own = doc->nativeDoc();
  params.density = QVDocGetDensityX(own);
  params.densityUnit = QVDocGetDensityUnit(own);
  // The worker is waited for inside prepare; it goes when the module's events next turn.
  auto* worker = new PCPluginQuickExportThread();
  worker->setExportParams(params);
  QVDocRef made = nullptr;
  const int err = worker->prepare(host() ? host()->hostWindow() : nullptr, copy, made);
  worker->deleteLater();
  if (err) return err;
  out = made;
  if (exportDoc && host()) {
    if (const int exported = host()->exportNativeDoc(made, false); exported != 0 && exported != 1007)
      PC_LOG_FAILURE(exported);
  }
  return 0;
}

int PCPlugin::inputFilePath(QVExploreKey& key, QVQtPath& path) {
  if (!fActiveDoc) return 0;
  key = fActiveDoc->exploreKey();
  path = fActiveDoc->docPath();
  if (path.isEmpty()) path = QVQtPath(fActiveDoc->displayName());
  return 0;
}
