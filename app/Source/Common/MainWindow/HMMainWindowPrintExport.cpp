// Print and export of the active content through the host: the print controller over the
// browse module, the current document saved under a new name, a bare image document a module
// made saved through the window's save path, and documents exported through the export dialog.
#include <CoreFoundation/CFData.h>

#include <vector>

#include "BRController.h"
#include "BRPlugin.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMExportMgr.h"
#include "HMExportPhoto.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVPrintController.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {

// Codes 0 and 1007 are passed over, so callers can hand in every result without testing it first.
void PrintExportLog(int code, const char* where) {
  if (code != 0 && code != 1007) QVLogWithParams(1, HMHostConfig::sharedInstance()->productKey(), code, CFSTR("%s"), where);
}

}  // namespace

void HMMainWindow::printActiveContent() {
  HMPlugin* module = HMPluginMgr::sharedInstance()->curPlugin();
  if (!module) return;
  // Made before the module test: a request that prints nothing still leaves the controller.
  if (!mPrintController) mPrintController = new QVPrintController(BRPlugin::sharedInstance()->controller(), this);
  // Other modules print nothing. The controller is kept in mPrintController and used again for the
  // next request.
  if (module->isBrowseOrBrowseLite() || module->isProcess() || module->isResize()) mPrintController->print();
}

int HMMainWindow::quickExportActiveContent(const __CFData* presetData) {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  if (!doc) PrintExportLog(1026, "HMMainWindow::quickExportActiveContent() ");
  QVRef<QVNDPresetWrapper> preset;
  // Without preset data the wrapper stays null, and saveAs is called with a null preset.
  if (presetData) {
    // QByteArray copies the bytes here, so the wrapper does not depend on how long the caller
    // keeps the CFData.
    const QByteArray bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(presetData)),
                           int(CFDataGetLength(presetData)));
    preset = QVRef<QVNDPresetWrapper>(new QVNDPresetWrapper(bytes, QString()));
    preset->setUsage(1);
  }
  const int code = HMDocMgr::sharedInstance()->saveAs(doc, preset.get(), true, true);
  PrintExportLog(code, "HMMainWindow::quickExportActiveContent() ");
  return code;
}

int HMMainWindow::exportNativeDoc(__QVDoc* image, bool secondOption) {
  // A temporary document that lives only for this call; the reference releases it on each return
  // path.
  QVRef<HMDoc> doc(new HMDoc());
  int code = doc->loadNativeDoc(image, kHMDocLoadNew, -1, kKTZPreviewerNone, false);
  if (code != 0) {
    PrintExportLog(code, "HMMainWindow::exportNativeDoc() ");
    return code;
  }
  // The source's metadata is set on the loaded native document before the save, and only when both
  // exist.
  if (image && QVDocGetMetaData(image) && doc->nativeDoc()) QVDocSetMetaData(doc->nativeDoc(), QVDocGetMetaData(image));
  code = HMDocMgr::sharedInstance()->saveAs(doc.get(), nullptr, true, secondOption);
  PrintExportLog(code, "HMMainWindow::exportNativeDoc() ");
  return code;
}

// Builds one photo per entry, hands them all to the export manager, then releases them. An entry
// whose stack copy fails stops everything: if the second of three fails, the third is not read, no
// export starts and the first is still released below.
int HMMainWindow::exportDocs(const std::vector<KTZHost::ExportEntry>& entries, bool copyStack, bool background) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  const bool backgroundSupported = HMHostConfig::sharedInstance()->supportsBackgroundExport();
  std::vector<HMExportPhoto*> photos;
  int code = 0;
  for (const KTZHost::ExportEntry& entry : entries) {
    // The reference owns the photo until Detach, so leaving the loop early releases a photo that
    // has not reached the list.
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(entry.key);
    photo->setNativeDoc(entry.nativeDoc);
    if (entry.settingsData) photo->setNDESettings(entry.settingsKey, entry.settingsData);
    if (entry.stackDocCtrlr) {
      QVCoreStackDocCtrlr* copy = nullptr;
      code = entry.stackDocCtrlr->createCopy(copyStack, &copy);
      if (code != 0) {
        PrintExportLog(code, "HMMainWindow::exportDocs() ");
        break;
      }
      photo->setStackDocCtrlr(copy);
      // Gives up this function's own reference to the copy, now that the photo has been given it.
      copy->Release();
    }
    photo->setUsesCallerSettings(true);
    if (entry.key.isValid()) {
      QVExploreBaseItem* read = nullptr;
      const int readCode = catalogue->readCopy(entry.key, QVExploreService::kReadMetadata, &read);
      // Takes over the item from readCopy, so it is released at the end of the block; after a read
      // that gave nothing it is null.
      const QVRef<QVExploreBaseItem> item(read);
      // A failed read is logged; the photo goes without the catalogue's metadata.
      PrintExportLog(readCode, "HMMainWindow::exportDocs() ");
      // Null for a missing item as well as for one that is not a media item; either way the
      // metadata step is skipped.
      auto* media = dynamic_cast<QVExploreMediaItem*>(item.get());
      const QVRef<QVExploreMetadataProperties> properties(media ? media->metadataCopy() : nullptr);
      if (properties) {
        // The photo gets a copy of the properties, so changes to its metadata do not reach the
        // object obtained from the item.
        const QVRef<QVExploreMetadataProperties> copied(properties->copy());
        photo->setMetadata(copied.get());
      }
    }
    // Ownership moves to the plain pointer list, which the release loop after the export gives
    // back.
    photos.push_back(photo.Detach());
  }
  if (code == 0) {
    // Runs in the background only when the caller asks for it and the edition supports it;
    // otherwise the request falls back to false without an error.
    code = HMExportMgr::sharedInstance()->exportPhotosNdeSettingsPath(photos, nullptr, this,
                                                                      backgroundSupported && background, true, true);
    PrintExportLog(code, "HMMainWindow::exportDocs() ");
  }
  // Runs after success and failure alike. It drops this function's references, so the export
  // manager must hold its own to any photo it goes on using.
  for (HMExportPhoto* photo : photos) photo->Release();
  photos.clear();
  // Code 1007 shows no message box, yet the caller still receives it as the result.
  if (code != 0 && code != 1007)
    ZarvoMessageBox::critical(ZarvoMainWindow::activeWindow(), tr("Export Error"),
                              tr("Export failed. Error: %1.").arg(code), QMessageBox::Ok);
  return code;
}
