// The data source of the stand-alone edit filmstrip.
#include "QVStandaloneEditFilmstripLeader.h"

#include <utility>

#include "BRModelAdaptor.h"
#include "HMBrowseMetadataDelegate.h"
#include "HMConstants.h"
#include "HMPhotoSettingsLookup.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "IFilmstripFollower.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceMsg.h"
#include "QVStandaloneItemEditHandler.h"

// The preset service's messages of the strip's photos (its bus thread), handed to the leader on
// its own thread; cleared before the leader goes.
class QVStandaloneEditFilmstripLeader::SettingsListener : public QVNDService::Bus::IQVMessageBusListener {
 public:
  explicit SettingsListener(QVStandaloneEditFilmstripLeader* leader) : fLeader(leader) {}
  // Filters a batch on the bus thread and touches no leader state there. Only messages of kind 203
  // or 208 with a GUID pass, each posted as its own queued call, so a batch with two such messages
  // gives two photoSettingsChanged calls in the same order.
  void message(const std::vector<QVNDServiceMsg>& messages) override {
    QVStandaloneEditFilmstripLeader* leader = fLeader.load();
    if (!leader) return;
    for (const QVNDServiceMsg& msg : messages)
      if ((msg.kind == 203 || msg.kind == 208) && !msg.guid.isEmpty())
        QMetaObject::invokeMethod(leader, "photoSettingsChanged", Qt::QueuedConnection, Q_ARG(QString, msg.guid),
                                  Q_ARG(int, msg.kind));
  }
  // After this message() finds a null leader and returns at once, which matters because the
  // listener is counted and may outlive the leader's own reference to it.
  void clear() { fLeader.store(nullptr); }

 private:
  std::atomic<QVStandaloneEditFilmstripLeader*> fLeader;
};

QVStandaloneEditFilmstripLeader::QVStandaloneEditFilmstripLeader()
    : fEditHandler(new QVStandaloneItemEditHandler()), fSettingsListener(new SettingsListener(this)) {
  // The reference is held only for the call. Without a preset service the leader still works, but
  // no settings messages reach it.
  if (QVNDService* presets = QVNDService::sharedInstanceAddRef()) {
    presets->addListener(fSettingsListener);
    presets->Release();
  }
  fReprocessTimer.setObjectName(QStringLiteral("mReprocessStandalonePhotoPreviewsTimer"));
  fReprocessTimer.setInterval(1000);
  connect(&fReprocessTimer, &QTimer::timeout, this, &QVStandaloneEditFilmstripLeader::reprocessPhotoPreviews);
  // The timer runs for the leader's whole life rather than being started per change; a tick with
  // an empty list returns at once.
  fReprocessTimer.start();
}

// Ends the sources of work first (timer, then bus registration), then cuts the listener's pointer
// back before dropping the reference to it. The adaptor and the follower are borrowed, so neither
// is released here.
QVStandaloneEditFilmstripLeader::~QVStandaloneEditFilmstripLeader() {
  fReprocessTimer.stop();
  if (QVNDService* presets = QVNDService::sharedInstanceAddRef()) {
    presets->removeListener(fSettingsListener);
    presets->Release();
  }
  fSettingsListener->clear();
  fSettingsListener->Release();
  fEditHandler->Release();
  if (fView) fView->Release();
}

// The settings table is written before the follower hears of the change, because the badges it
// redraws are answered from that table through settingsBits(). A GUID that the catalogue cannot
// turn into a valid key is ignored.
void QVStandaloneEditFilmstripLeader::photoSettingsChanged(const QString& guid, int kind) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreKey key;
  if (!catalogue || catalogue->keyForGuid(guid, &key) != 0 || !key.isValid()) return;
  // Removal ends here: the entry goes and the badges are redrawn, but the picture's serial and the
  // reprocess list stay untouched.
  if (kind == 208) {
    HMPhotoSettingsLookup::sharedInstance()->clearPhotoSettings(key);
    if (fFollower) fFollower->itemMetadataChanged(key);
    return;
  }
  QVNDPresetWrapper* settings = nullptr;
  QVNDService* presets = QVNDService::sharedInstance();
  // A missing preset service counts as code 1, so it is logged and stops the update like a failed
  // read. Code 1007 stops it too, but without a log entry.
  const int rc =
      presets ? presets->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), true, settings) : 1;
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    if (settings) settings->Release();
    return;
  }
  // A successful read may still bring no settings object. The table then keeps its old entry,
  // while the redraw and the new rendering below go ahead.
  if (settings) {
    HMPhotoSettingsLookup::sharedInstance()->addPhotoSettings(key, settings);
    settings->Release();
  }
  fCalls.append(QStringLiteral("photoSettingsChanged"));
  if (fFollower) fFollower->itemMetadataChanged(key);
  invalidateFilmstripPreview(key);
  addToReprocessList(guid);
}

void QVStandaloneEditFilmstripLeader::addToReprocessList(const QString& guid) {
  // One entry per GUID: three changes to a photo between two ticks lead to a single rendering.
  if (!fReprocess.contains(guid)) fReprocess.append(guid);
}

void QVStandaloneEditFilmstripLeader::reprocessPhotoPreviews() {
  if (fReprocess.isEmpty()) return;
  // Takes the whole list and leaves an empty one, so a GUID added while these photos are rendered
  // waits for the next tick instead of changing the list being walked. The taken GUIDs are not put
  // back if the catalogue or the adaptor is absent.
  const QStringList guids = std::exchange(fReprocess, {});
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue || !fAdaptor) return;
  for (const QString& guid : guids) {
    QVExploreBaseItem* item = nullptr;
    const int rc = catalogue->readCopy(guid, 64, &item);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    // The item decides, not the code: a photo that gave no item is skipped and the rest of the
    // list goes on.
    if (!item) continue;
    QVExploreKey key;
    {
      // The key is copied out under the item's lock, since it is needed after the item has been
      // released.
      QVExploreItemLocker lock(item);
      key = item->key();
    }
    // A fresh picture under a new serial; the strip asks for it once it is made.
    const int made = fAdaptor->processPreview(item, {}, nullptr);
    if (made != 0 && made != 1007) QVLogEvent(made, __FILE__, __LINE__);
    item->Release();
    // Counts every photo that was read and handed to the adaptor, even when processPreview
    // returned an error.
    ++reprocessed;
    if (fFollower) fFollower->newImageAvailable(key);
  }
}

ZarvoBrowserItemEditHandler* QVStandaloneEditFilmstripLeader::editHandler() { return fEditHandler; }

// Each call makes another delegate and the leader keeps no pointer to it, unlike the edit handler,
// which is one object held until the destructor.
ZarvoBrowserMetadataDelegate* QVStandaloneEditFilmstripLeader::metadataDelegate() {
  return new HMBrowseMetadataDelegate(this, 100);
}

// Zero stands for both "no settings" and "cannot tell": no adaptor, an invalid key or an item that
// is no photo gives 0 before the table is asked. Both badge queries rest on this.
uint32_t QVStandaloneEditFilmstripLeader::settingsBits(const QVExploreKey& key) const {
  // The list's adaptor, which the light browser hands the leader, is its stand-alone browse model.
  if (!fAdaptor || !key.isValid() || !QVExploreService::isPhotoAnalog(fAdaptor->getTypeByID(key))) return 0;
  return HMPhotoSettingsLookup::sharedInstance()->lookupPhotoSettings(key);
}

bool QVStandaloneEditFilmstripLeader::photoHasSettings(const QVExploreKey& key) { return settingsBits(key) != 0; }

bool QVStandaloneEditFilmstripLeader::photoHasStelvoSettings(const QVExploreKey& key) {
  return (settingsBits(key) & HMPhotoSettingsLookup::kNoiseReductionBit) != 0;
}

void QVStandaloneEditFilmstripLeader::setDatasetView(QVExploreResultView* view) {
  // The new view is referenced before the old one is released, so passing the view already held
  // cannot destroy it. Null is accepted and leaves the strip without a data set.
  if (view) view->AddRef();
  if (fView) fView->Release();
  fView = view;
  if (fFollower) fFollower->datasetChanged();
}

void QVStandaloneEditFilmstripLeader::updateEditFilmstripItem(const QVExploreKey& key) {
  fCalls.append(QStringLiteral("updateEditFilmstripItem"));
  if (fFollower) fFollower->itemChanged(key);
}

void QVStandaloneEditFilmstripLeader::invalidateFilmstripPreview(const QVExploreKey& key) {
  if (!key.isValid()) return;
  fCalls.append(QStringLiteral("invalidateFilmstripPreview"));
  // A new serial makes every picture cached for the photo stale.
  if (fAdaptor) fAdaptor->makeSerial(fAdaptor->getObjectGuidByID(key));
  // Comes after makeSerial, so that a picture the follower asks for in response is matched against
  // the new serial.
  if (fFollower) fFollower->newImageAvailable(key);
}

QImage QVStandaloneEditFilmstripLeader::image(const QVExploreKey& key, const QSize& size,
                                              ZarvoBrowserRenderContext* context, bool, bool& available, int& serial) {
  // Both outputs are set before the adaptor check, so without an adaptor the caller gets a null
  // image with available true and serial 0.
  available = true;
  serial = 0;
  if (!fAdaptor) return {};
  return fAdaptor->getPhotoImage(key, size, context, false, false, available, serial);
}

void QVStandaloneEditFilmstripLeader::forgetRenderContext(ZarvoBrowserRenderContext* context) {
  if (fAdaptor) fAdaptor->forgetRenderContext(context);
}

QString QVStandaloneEditFilmstripLeader::label(const QVExploreKey& key, ZarvoBrowserLabelType type) {
  // A key outside the current view gets an empty label, even if the catalogue knows the photo.
  if (!fView || !fView->contains(key) || !QVExploreService::sRunning) return {};
  QVExploreBaseItem* item = nullptr;
  if (QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadNoDisk, &item) != 0 || !item) return {};
  QString text;
  {
    QVExploreItemLocker lock(item);
    const int32_t itemType = item->type();
    // The type check is what makes the cast below valid. A photo of 6000 by 4000 pixels reads
    // "6000x4000"; for other item types, label 23 falls through to the name.
    if (type == 23 &&
        (itemType == kExploreItemPhoto || itemType == kExploreItemVersion || itemType == kExploreItemVideo)) {
      auto* media = static_cast<QVExploreMediaItem*>(item);
      text = QStringLiteral("%1x%2").arg(media->width()).arg(media->height());
    } else {
      // The file name from the path stands in when the item has no name of its own.
      text = item->name().isEmpty() ? item->path().filename() : item->name();
    }
  }
  // Released only after the inner block has ended, because the locker must let go of the item
  // while it still exists.
  item->Release();
  return text;
}

void QVStandaloneEditFilmstripLeader::selectionChanged(const QVExploreKey& key) {
  // Invalid keys stop here, so clearing the selection does not trigger the switch to the browse
  // module that openDocFromFilmStrip makes for them.
  if (key.isValid()) openDocFromFilmStrip(key);
}

void QVStandaloneEditFilmstripLeader::doubleClick(const QVExploreKey& key) {
  if (fDoubleClick) fDoubleClick(key);
}

int QVStandaloneEditFilmstripLeader::openDocFromFilmStrip(const QVExploreKey& key) {
  // An open runs event loops: a selection made meanwhile (the same thread) is dropped.
  if (fOpening.exchange(true)) return 0;
  // Resets the flag on every way out. It is created after the exchange test, so a dropped call
  // cannot clear the flag of the open still running.
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag = false; }
  } done{fOpening};
  fCalls.append(QStringLiteral("open %1").arg(key.show()));
  int rc = 0;
  if (openForTesting) {
    rc = openForTesting(key);
  } else if (HMPluginMgr* plugins = HMPluginMgr::sharedInstance()) {
    // With neither a test hook nor a module manager, nothing is opened and the result stays 0.
    if (key.isValid()) {
      rc = plugins->openDoc(key);
    } else {
      HMPluginSwitchInfo info(HMConstants::kQVKTZPluginIDBrowse);
      plugins->switchToPluginID(info);
    }
  }
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}

QVQtPath QVStandaloneEditFilmstripLeader::getObjectPathByID(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  QVQtPath path;
  if (service) {
    // A failed lookup yields an empty path, whatever the call may have written to it.
    if (service->pathFromKey(key, &path) != 0) path = QVQtPath();
    service->Release();
  }
  return path;
}

QVExploreKey QVStandaloneEditFilmstripLeader::getObjectIDByPath(const QVQtPath& path) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  QVExploreKey key;
  if (service) {
    if (service->keyFromPath(path, &key) != 0) key = QVExploreKey();
    service->Release();
  }
  return key;
}

int QVStandaloneEditFilmstripLeader::serial(const QVExploreKey& key) { return fAdaptor ? fAdaptor->serial(key) : 0; }
