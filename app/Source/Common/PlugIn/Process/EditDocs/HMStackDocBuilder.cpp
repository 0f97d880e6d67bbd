// The application's stack-document builder: a photo's document, catalogue record and settings
// (or its migrated develop settings); the portrait steps keep their inputs in the settings bytes.
#include "HMStackDocBuilder.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <atomic>

#include "HMPhotoBuilder.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVCoreStatics.h"
#include "QVDoc.h"
#include "QVDocRawData.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "PCEditDocsLog.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"

namespace {
// Guards the journal, its switch and the face finder below, which all builders share.
QMutex sHMStackDocBuilderLock;
QStringList sHMStackDocBuilderCalls;
bool sHMStackDocBuilderJournal = false;
std::function<QList<QByteArray>()> sHMStackDocBuilderFaces;

}  // namespace

HMStackDocBuilder::HMStackDocBuilder() = default;

HMStackDocBuilder::~HMStackDocBuilder() = default;

void HMStackDocBuilder::record(const QString& call) {
  QMutexLocker lock(&sHMStackDocBuilderLock);
  // Nothing is kept until a test calls clearCalls, so the list does not grow in normal use.
  if (sHMStackDocBuilderJournal) sHMStackDocBuilderCalls.append(call);
}

QStringList HMStackDocBuilder::calls() {
  QMutexLocker lock(&sHMStackDocBuilderLock);
  return sHMStackDocBuilderCalls;
}

void HMStackDocBuilder::clearCalls() {
  QMutexLocker lock(&sHMStackDocBuilderLock);
  sHMStackDocBuilderCalls.clear();
  // Clearing also starts the journal, and nothing turns it off again.
  sHMStackDocBuilderJournal = true;
}

void HMStackDocBuilder::setFaceFinder(std::function<QList<QByteArray>()> finder) {
  QMutexLocker lock(&sHMStackDocBuilderLock);
  // An empty finder sends findFaces back to the portrait group.
  sHMStackDocBuilderFaces = std::move(finder);
}

int HMStackDocBuilder::loadDocLrMigration(const QVExploreKey& key, PCStackDocCtrlr* controller, bool migrate) {
  QVPhotoLocation* location = nullptr;
  int err = QVPhotoLocationFactory::initialize(key, &location);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  err = loadDocLrMigration(location, controller, migrate);
  PC_LOG_FAILURE(err);
  // The location was made for this call only, so its reference is given up on success and on
  // failure alike.
  location->Release();
  return err;
}

int HMStackDocBuilder::loadDocLrMigration(QVPhotoLocation* location, PCStackDocCtrlr* controller, bool migrate) {
  record(QStringLiteral("loadDocLrMigration"));
  if (!location) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  setKey(location->exploreKey());
  setPath(location->path().path());
  // A load cancelled beforehand skips reading the document and carries 1007 on. Without a progress
  // object the load counts as not cancelled.
  const bool cancelledBefore = cancelProgress() && QVProgressGetCancel(cancelProgress());
  int err = cancelledBefore ? 1007 : loadDoc(location->path().path());
  // Set again so that the builder ends up with the location's path, whatever loadDoc left there.
  setPath(location->path().path());

  // The catalogue's record of the photo: its identifier and metadata.
  QString guid;
  // The catalogue is asked for only while it runs. Otherwise the identifier stays empty, no
  // metadata is set, and the load goes on.
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (catalogue && location->exploreKey().isValid()) {
    QVExploreBaseItem* item = nullptr;
    const int read = catalogue->readCopy(location->exploreKey(), QVExploreService::kReadMetadata, &item);
    // Takes over the reference from readCopy, so the item is released on each way out. A failed
    // read is logged but does not change the result.
    QVRef<QVExploreBaseItem> held(item);
    PC_LOG_FAILURE(read);
    if (read == 0 && item) {
      guid = item->guid();
      if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
        QVRef<QVExploreMetadataProperties> metadata(media->metadataCopy());
        setMetaData(metadata.get());
      }
    }
  }

  // The settings: the photo's record, or a host catalogue's develop settings moved into the
  // controller when the photo has none.
  QVRef<QVNDPresetWrapper> settings;
  bool migrated = false;
  if (err == 0) {
    HMPhotoBuilder photoBuilder;
    photoBuilder.setProgress(cancelProgress());
    photoBuilder.setKeepComposite(useMergedComposite);
    photoBuilder.setLoadAllLayers(loadAllLayers);
    photoBuilder.setSixteenBit(load16Bit);
    photoBuilder.setThreadCount(threadCount);
    photoBuilder.setApplyLensCorrection(applyLensCorrection);
    photoBuilder.migrateLrSettingsSwitch = migrate;
    photoBuilder.setStackController(controller);
    QVNDPresetWrapper* found = nullptr;
    err = photoBuilder.loadPhotoSettings(guid, found);
    settings = QVRef<QVNDPresetWrapper>(found);
    // Migration counts only with a controller to receive the settings; without one, the ordinary
    // settings below are used.
    migrated = controller && photoBuilder.settingsMigrated;
    if (migrated) setMigrated(true);
    PC_LOG_FAILURE(err);
  }
  // Asked again because the cancel may have come during the load. It replaces any earlier result,
  // so a load that failed and was then cancelled returns 1007.
  const bool cancelled = cancelProgress() && QVProgressGetCancel(cancelProgress());
  if (cancelled) err = 1007;
  // err is not tested for a reason of order: if the photo builder fails, the settings carried by
  // the document are still handed over, and its code is still returned. Empty settings data counts
  // as none.
  if (!cancelled && !migrated) {
    if (settings && !settings->data().isEmpty()) {
      QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(settings->data()));
      setPhotoSettings(data.get());
    } else if (QVDocPhotoSettingsRef own = doc() ? QVDocGetPhotoSettings(doc()) : nullptr) {
      if (CFDataRef data = QVDocPhotoSettingsGetData(own)) setPhotoSettings(data);
    }
  }
  logLoadInfo(0, QFileInfo(location->path().path()).fileName(), err);
  return err;
}

int HMStackDocBuilder::createDocCtrlr(PCStackDocCtrlr*& outCtrlr) {
  record(QStringLiteral("createDocCtrlr"));
  return QVCoreStackDocBuilder::createDocCtrlr(outCtrlr);
}

namespace {
// Only looks the group up and makes nothing. Null stands for a missing controller, stack or group,
// or a group of another type.
QVCoreStackGroupPortrait* PortraitGroupOf(QVCoreStackDocCtrlr* controller, int stackIndex) {
  QVCoreStackCtrlr* stack = controller ? controller->localImageStackCtrlr(stackIndex) : nullptr;
  return stack ? dynamic_cast<QVCoreStackGroupPortrait*>(stack->groupWithClassID(int(PCModel::kGroupPortrait)))
               : nullptr;
}
}  // namespace

int HMStackDocBuilder::makePortraitGroup(QVCoreStackDocCtrlr* controller, int stackIndex) {
  record(QStringLiteral("makePortraitGroup %1").arg(stackIndex));
  QVCoreStackCtrlr* stack = controller ? controller->localImageStackCtrlr(stackIndex) : nullptr;
  // 1005 means no controller, 1003 no stack at that index.
  if (!stack) return controller ? 1003 : 1005;
  QVCoreStackGroup* group = nullptr;
  return stack->makeGroup(PCModel::groupClassID(PCModel::kGroupPortrait), group);
}

int HMStackDocBuilder::findFaces(QVCoreStackDocCtrlr* controller, QList<QByteArray>& outFaces) {
  std::function<QList<QByteArray>()> finder;
  {
    // The finder is copied under the lock and called outside it. The mutex is not recursive, so a
    // finder that called back into the journal would otherwise block for good.
    QMutexLocker lock(&sHMStackDocBuilderLock);
    finder = sHMStackDocBuilderFaces;
  }
  // A controller without a portrait group gives 0 and an empty list. A finder's faces are returned
  // even without a controller, together with 1005.
  int err = controller ? 0 : 1005;
  outFaces.clear();
  if (finder) {
    outFaces = finder();
  } else if (QVCoreStackGroupPortrait* group = PortraitGroupOf(controller, 0)) {
    // The faces of the photo's side file, one entry per face found (its rectangle as text).
    err = group->findFaces(controller->localImageStackCtrlr(0));
    // Each entry is the face's index as text, so three faces give "0", "1" and "2".
    for (int i = 0; i < group->numDetectedFaces(); ++i) outFaces.append(QByteArray::number(i));
  }
  record(QStringLiteral("findFaces %1").arg(outFaces.size()));
  return err;
}

int HMStackDocBuilder::insertBundleAtIndex(QVCoreStackDocCtrlr* controller, const QByteArray& face, int index) {
  record(QStringLiteral("insertBundleAtIndex %1").arg(index));
  if (!controller) return 1005;
  // A face the portrait group found goes into the stack; a test's face is kept in the settings.
  QVCoreStackGroupPortrait* group = PortraitGroupOf(controller, 0);
  // With a group, the first remaining face is taken and the face argument is not used.
  if (QVCoreStackBundle* found = group ? group->faceAtIndex(0) : nullptr) {
    QVRef<QVCoreStackBundle> held(found);
    // Balances the release by held, which keeps the bundle alive while it moves from the group to
    // the stack.
    found->AddRef();
    int err = controller->localImageStackCtrlr(0)->insertBundleAtIndex(group, found, index);
    // Removed only after a successful insert, so the next call finds the next face at index 0.
    // After a failed insert the face stays in the group.
    if (err == 0) err = group->removeFace(found);
    return err;
  }
  // The face goes in front: "AB" before settings "CD" gives "ABCD". The index plays no part here.
  controller->setSettings(face + controller->settings());
  return 0;
}

int HMStackDocBuilder::createPresetArchive(QVCoreStackDocCtrlr* controller, int /*index*/, CFDataRef& outData) {
  record(QStringLiteral("createPresetArchive"));
  outData = nullptr;
  if (!controller) return 1005;
  const QByteArray& settings = controller->settings();
  // CFDataCreate copies the bytes, so later changes to the settings do not reach the archive.
  // Empty settings give an empty archive, not an error.
  outData = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(settings.constData()), CFIndex(settings.size()));
  return outData ? 0 : 1001;
}
