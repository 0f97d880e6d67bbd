// "send_meta": a host photo's metadata becomes its sidecar, its develop settings wait in the
// migration cache.
#include <QFileInfo>

#include "HMConduitMgr.h"
#include "HMLrMigrationCacheMgr.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVMetaDataSidecar.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVUtilsPlist.h"

namespace {

// Takes one photo's XML body along one of two routes. A body whose "crs" dictionary has an lrId
// describes a virtual copy and goes to migrateVirtualCopy, leaving the photo's sidecar alone.
// Otherwise metaRecordOf gathers the fields, the sidecar is written, the catalogue reads the
// photo's metadata again, and a body with "crs" goes to the migration cache. The sidecar must be
// written before the catalogue reads.
CFDictionaryRef MetaDictionary(CFDictionaryRef body, CFStringRef key) {
  CFTypeRef value = body ? CFDictionaryGetValue(body, key) : nullptr;
  return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value) : nullptr;
}

}  // namespace

QVMetaDataRef HMConduitMgr::metaRecordOf(CFDictionaryRef body) {
  QVMetaDataRef meta = QVMetaDataCreate();
  if (!meta) return nullptr;
  // Absent parts are skipped, so a body with none of them gives an empty record, not null. "crs"
  // is left out because develop settings travel to the cache in the raw body.
  for (CFStringRef key : {CFSTR("exif"), CFSTR("iptc"), CFSTR("xmp"), CFSTR("ps"), CFSTR("lr")})
    if (CFDictionaryRef part = MetaDictionary(body, key)) QVMetaDataLoadCFDictionary(meta, part);
  return meta;
}

int HMConduitMgr::handleSendMeta(const QVQtServerMsg& msg) {
  const QString path = QVQtCF::toQString(QVHttpMessageGetParamString(msg.request(), CFSTR("path")));
  const QFileInfo photo(path);
  if (path.isEmpty() || path.size() > kMaxPathChars || !photo.isAbsolute() || photo.isSymLink() || !photo.isFile())
    return 1006;
  CFDataRef raw = QVHttpMessageGetRawContent(msg.request());
  QVQtCF::Ref<CFDictionaryRef> body(raw ? QVUtilsCreateDictionaryFromXMLData(nullptr, raw, 0, nullptr) : nullptr);
  // A missing or unreadable body is answered with 0 and changes nothing.
  if (!body) {
    QVLogUTF8("HMConduitMgr::handleSendMetaData -> Saving MetaData \n");
    return 0;
  }
  CFDictionaryRef crs = MetaDictionary(body.get(), CFSTR("crs"));
  CFTypeRef lrIdValue = crs ? CFDictionaryGetValue(crs, CFSTR("lrId")) : nullptr;
  // An lrId of the wrong type still counts as present and is refused below; treated as absent, it
  // would write the copy's metadata to the photo's own sidecar.
  const bool hasId = lrIdValue != nullptr;
  const QString lrId = lrIdValue && CFGetTypeID(lrIdValue) == CFStringGetTypeID() ? QVQtCF::toQString(lrIdValue) : QString();
  if (hasId && !identifierUsable(lrId)) return 1006;  // a name, never a path
  if (hasId) return migrateVirtualCopy(path, lrId, raw, body.get());

  QVMetaDataRef meta = metaRecordOf(body.get());
  if (!meta) return 1002;
  // The empty id leaves out the version part: "/p/a.jpg" gives "/p/a.zelkx".
  const QString sidecar = sidecarPath(path, QString());
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(sidecar)));
  CFIndex bytes = 0;
  int rc = QVMetaDataWriteXMPSidecar2(meta, url.get(), nullptr, 0, &bytes);
  QVMetaDataRelease(meta);
  if (rc == 1030) rc = 0;  // no field to write: nothing changed
  if (rc != 0) return rc;
  QVLogUTF8("HMConduitMgr::handleSendMetaData - > Writing out zelkx\n");

  if (QVExploreService* service = QVExploreService::sharedInstance()) {
    QVExploreBaseItem* item = nullptr;
    bool added = false;
    // Tries again only when the call succeeds without returning an item; an error ends the loop at
    // once.
    for (int attempt = 0; attempt < 5 && !item; ++attempt) {
      rc = service->discoverPhoto(QVQtPath(path), &item, &added);
      if (rc != 0) break;
    }
    if (item) {
      QVExploreKey key;
      // The sidecar is already on disk, so a failure here, or a photo that is not catalogued, is
      // logged and does not fail the request.
      const int read = service->readFileMetadataSync(QVQtPath(path), &key);
      if (read != 0) QVLogUTF8("HMConduitMgr::handleSendMetaData: the sidecar was not read (%d)\n", read);
      item->Release();
    } else {
      QVLogUTF8("HMConduitMgr::handleSendMetaData - > the photo is not in the catalogue (%d)\n", rc);
    }
  }
  if (crs) {
    QVLogUTF8("HMConduitMgr::handleSendMetaData - > Sending metadata to migration cache\n");
    rc = HMLrMigrationCacheMgr::sharedInstance()->setLrMetaDataForPhoto(raw, path);
    if (rc != 0) return rc;
  }
  QVLogUTF8("HMConduitMgr::handleSendMetaData -> Saving MetaData %s\n", sidecar.toUtf8().constData());
  return 0;
}
