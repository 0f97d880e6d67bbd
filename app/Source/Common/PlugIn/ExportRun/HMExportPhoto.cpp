// The export photo's settings list, its name and the sizes it will have, read from the catalogue,
// its stack controller and its resize settings.
#include "HMExportPhoto.h"

#include <algorithm>

#include "GDStackDocCtrlr.h"
#include "GDStackSettings.h"
#include "HMConstants.h"
#include "PCStackDocCtrlr.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtCF.h"

#include <QFileInfo>

namespace {
// The catalogue's record of a key (one reference), null without the service or the item.
QVRef<QVExploreBaseItem> ExportPhotoRecord(const QVExploreKey& key, int32_t level) {
  // The running flag is read first, so asking for a name or size without a catalogue does not call
  // sharedInstance.
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (!catalogue || !key.isValid()) return {};
  QVExploreBaseItem* item = nullptr;
  const int err = catalogue->readCopy(key, level, &item);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  // Takes over the reference readCopy hands out, where the setters' QVRef::Retain adds one.
  return QVRef<QVExploreBaseItem>(err == 0 ? item : nullptr);
}

bool ExportPhotoFirstWithPrefix(const std::vector<HMExportPhoto::NDESettings>& list, const QString& prefix,
                                QString& outKey, CFDataRef& outData) {
  outData = nullptr;
  // List order decides between entries with the same prefix. setNDESettings appends, so setting an
  // entry again moves it behind the others.
  for (const HMExportPhoto::NDESettings& entry : list)
    if (entry.key.startsWith(prefix, Qt::CaseSensitive)) {
      outKey = entry.key;
      outData = entry.data;
      return true;
    }
  return false;
}
}  // namespace

HMExportPhoto::~HMExportPhoto() {
  if (fDoc) QVDocRelease(fDoc);
  fSource = QVRef<QVPhotoLocation>();
  fMetadata = QVRef<QVExploreMetadataProperties>();
  fStack = QVRef<QVCoreStackDocCtrlr>();
  // The entries hold plain CFDataRefs, which the vector's own destruction would not release.
  clearSettings();
  dropRender();
}

void HMExportPhoto::setNativeDoc(QVDocRef doc) {
  // Retained before the old one is released: if the same document is set again and this is its
  // last reference, the reverse order would free it.
  if (doc) QVDocRetain(doc);
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
}

void HMExportPhoto::setNDESettings(const QString& key, CFDataRef data) {
  // The new data may be the very object the old entry holds, so it is retained before that entry
  // lets go.
  if (data) CFRetain(data);
  for (auto it = fSettings.begin(); it != fSettings.end(); ++it)
    if (it->key == key) {
      if (it->data) CFRelease(it->data);
      // Erasing invalidates the iterator, hence the break; keys are unique here, so there is no
      // second match to look for.
      fSettings.erase(it);
      break;
    }
  fSettings.push_back({key, data});
  // A size computed from the settings before does not hold for the new ones.
  fFilteredRectCache = _QVRect{0, 0, 0, 0};
}

bool HMExportPhoto::getNDESettings(const QString& key, CFDataRef& outData) const {
  outData = nullptr;
  for (const NDESettings& entry : fSettings)
    if (entry.key == key) {
      outData = entry.data;
      // A key stored with null data also gives true, so callers still have to check outData.
      return true;
    }
  return false;
}

bool HMExportPhoto::getDevelopSettings(QString& outKey, CFDataRef& outData) const {
  return ExportPhotoFirstWithPrefix(fSettings, HMConstants::kQVKTZPluginIDProcess, outKey, outData);
}

bool HMExportPhoto::getResizeSettings(QString& outKey, CFDataRef& outData) const {
  return ExportPhotoFirstWithPrefix(fSettings, HMConstants::kQVKTZPluginIDResize, outKey, outData);
}

CFDataRef HMExportPhoto::developSettings() const {
  QString key;
  CFDataRef data = nullptr;
  getDevelopSettings(key, data);
  return data;
}

CFDataRef HMExportPhoto::resizeSettings() const {
  QString key;
  CFDataRef data = nullptr;
  getResizeSettings(key, data);
  return data;
}

void HMExportPhoto::clearSettings() {
  for (NDESettings& entry : fSettings)
    if (entry.data) CFRelease(entry.data);
  fSettings.clear();
  fFilteredRectCache = _QVRect{0, 0, 0, 0};
}

bool HMExportPhoto::containsEdit(int outputFileType) const {
  if (outputFileType == kFileTypeDNG) return true;
  if (developSettings()) return true;
  // A stack controller of another class does not count as an edit.
  return dynamic_cast<PCStackDocCtrlr*>(fStack.get()) != nullptr;
}

bool HMExportPhoto::rect(_QVRect& r) const {
  r = _QVRect{0, 0, 0, 0};
  // Metadata wins over the open document, and gives true even if its sides are 0; filteredRect
  // therefore tests for emptiness itself.
  if (fMetadata) {
    r = _QVRect{0, 0, fMetadata->width(), fMetadata->height()};
    return true;
  }
  if (fDoc) {
    r = QVDocGetBounds(fDoc);
    return true;
  }
  return false;
}

int64_t HMExportPhoto::peakPixels() const {
  _QVRect own{0, 0, 0, 0};
  rect(own);
  // Widened before multiplying: 50000 x 50000 is 2.5 billion, beyond a 32-bit int. If rect found
  // nothing, the sides are 0 and so is the product.
  int64_t pixels = int64_t(own.width) * own.height;
  _QVRect out{0, 0, 0, 0};
  // A 6000 x 4000 photo has 24 million pixels; resized to 12000 x 8000 it counts as 96 million,
  // while a smaller output leaves it at 24.
  if (containsResize() && filteredRect(out)) pixels = std::max(pixels, int64_t(out.width) * out.height);
  return pixels;
}

bool HMExportPhoto::filteredRect(_QVRect& r) const {
  r = _QVRect{0, 0, 0, 0};
  // A size really produced goes before the computed ones, and clearing the settings does not reset
  // it.
  if (!QVRectEmpty(fResizedRect)) {
    r = fResizedRect;
    return true;
  }
  if (!QVRectEmpty(fFilteredRectCache)) {
    r = fFilteredRectCache;
    return true;
  }
  // The controller's answer is final here: the resize settings below are not applied to it.
  if (fStack) {
    r = fFilteredRectCache = QVRectFToQVRectISQ(fStack->filteredImageRectAt100());
    return true;
  }
  // The whole photo, and the size its develop settings give it, as the catalogue keeps them (its
  // record's cropped size is the one the settings give).
  _QVRect bounds{0, 0, 0, 0};
  rect(bounds);
  bool developed = false;
  if (QVRef<QVExploreBaseItem> record = ExportPhotoRecord(fKey, QVExploreService::kReadMetadata)) {
    // Declared after the record, so it unlocks before the record's reference is dropped.
    QVExploreItemLocker lock(record.get());
    auto* still = dynamic_cast<QVExplorePhoto*>(record.get());
    if (still && still->postCropWidth() > 0 && still->postCropHeight() > 0) {
      r = fFilteredRectCache = _QVRect{0, 0, still->postCropWidth(), still->postCropHeight()};
      developed = true;
    } else if (QVRectEmpty(bounds)) {
      auto* media = dynamic_cast<QVExploreMediaItem*>(record.get());
      if (QVExploreMetadataProperties* metadata = media ? media->metadataCopy() : nullptr) {
        bounds = _QVRect{0, 0, metadata->width(), metadata->height()};
        // metadataCopy hands over a reference, which is given back once the size is read.
        metadata->Release();
      }
    }
  }
  // The resize works on the cropped size where there is one: a 6000 x 4000 photo cropped to 5000 x
  // 4000 is resized from 5000 x 4000.
  const _QVRect from = developed ? r : bounds;
  if (CFDataRef resize = resizeSettings()) {
    GDStackSettings settings;
    const _QVRectF source{0, 0, float(from.width), float(from.height)};
    if (GDStackDocCtrlr::availableSettingsArchive(resize, source, settings) != 0) return false;
    r = fFilteredRectCache = QVRectFToQVRectISQ(settings.filteredRect());
    return !QVRectEmpty(r);
  }
  if (developed) return true;
  if (QVRectEmpty(bounds)) return false;
  // Not cached, so metadata or a document set later still changes the answer.
  r = bounds;
  return true;
}

QString HMExportPhoto::nameFromKey(const QVExploreKey& key) {
  QVRef<QVExploreBaseItem> record = ExportPhotoRecord(key, 32);
  if (!record) return {};
  QVExploreItemLocker lock(record.get());
  // The returned string is made before the lock is let go.
  return record->name();
}

QString HMExportPhoto::name() const {
  QString name;
  if (fKey.isValid()) name = nameFromKey(fKey);
  // A location with a valid key is asked for its catalogue name alone; if that is empty, its file
  // name is not tried and the search moves on to the controller.
  if (name.isEmpty() && fSource)
    name = fSource->exploreKey().isValid() ? nameFromKey(fSource->exploreKey())
                                           : QFileInfo(fSource->path().path()).fileName();
  if (name.isEmpty() && fStack) name = QFileInfo(fStack->path()).fileName();
  if (name.isEmpty() && fDoc)
    if (CFStringRef docName = QVDocGetName(fDoc)) name = QVQtCF::toQString(docName);
  return name;
}

void HMExportPhoto::dropRender() {
  if (fRender) QVDocRelease(fRender);
  // Nulled so that a second call, such as the destructor's, does not release the document again.
  fRender = nullptr;
  fExportCtrlr = QVRef<QVCoreStackDocCtrlr>();
}
