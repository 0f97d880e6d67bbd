// The grid model's life cycle, settings, search and filter nodes.
#include "BRModelAdaptor.h"

#include <QElapsedTimer>
#include <QThread>

#include "BRModelAdapterPreviewThread.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVConfig.h"
#include "QVCoreTypes.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVImageCacheParams.h"
#include "QVPreviewSvc.h"
#include "QVQtSysInfo.h"
#include "QVWidgets.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserSerialModel.h"

namespace {

// Sets up and tears down the grid model and holds the counted objects it shares: cache, search
// node and filter node. Their setters go through one helper that swaps references, and the AddRef
// getters give the caller a reference to release. The constructor obtains the services before it
// starts the preview thread, whose handler calls back into the model. For that reason both
// shutdown() and the destructor stop that thread before releasing the rest.
template <class T>
void ReplaceCounted(T*& slot, T* value) {
  if (value == slot) return;
  // Retained before the old object is released, in case the old one holds the last other reference
  // to the new one.
  if (value) value->AddRef();
  if (slot) slot->Release();
  slot = value;
}

}  // namespace

BRModelAdaptor::BRModelAdaptor() : ZarvoBrowserModel(nullptr) {
  _QVSize standard{0, 0};
  _QVSize large{0, 0};
  HMUtils::calculateMaxPreviewSize(standard, large);
  // Only the standard size becomes the limit; the large one is computed but not kept.
  mMaxPreviewSize = QSize(standard.width, standard.height);
  mFolderImage = QVWidgetsLoadImage(QStringLiteral(":/QVWidgets/Browse/BrowseFolder.png"));
  if (QVQtSysInfo::isMacPlatform()) mHiddenRootPaths << QVQtPath(QStringLiteral("/Volumes"), true);
  mExploreSvc = QVExploreService::sharedInstanceAddRef();
  mPreviewSvc = QVPreviewSvc::sharedInstanceAddRef();
  mSerialModel = new ZarvoBrowserSerialModel();
  mPreviewThread = new BRModelAdapterPreviewThread(this);
  if (mPreviewSvc) mCloudStateMachine = mPreviewSvc->getStateMachine(QString(), QStringLiteral("DevivIzuvara"));
  mPreflightWorking.store(false);
  mAdditionalKeysChangeCount.store(0);
  startPaintRecords();
}

BRModelAdaptor::~BRModelAdaptor() {
  // The preview thread calls back into this object: it ends before anything goes.
  if (mPreviewThread) {
    // Returns quickly if shutdown() has already run, because the thread's ended flag stays set.
    mPreviewThread->shutdown();
    delete mPreviewThread;
    mPreviewThread = nullptr;
  }
  ReplaceCounted(mCache, static_cast<ZarvoBrowserCache*>(nullptr));
  delete mSerialModel;
  ReplaceCounted(mSearchNode, static_cast<QVExploreSearchNode*>(nullptr));
  ReplaceCounted(mFilterNode, static_cast<QVExploreSearchNode*>(nullptr));
  releaseCataloger();
  stopPaintRecords();
  if (mExploreSvc) mExploreSvc->Release();
  if (mPreviewSvc) mPreviewSvc->Release();
}

void BRModelAdaptor::loadConfig(QVConfig* config) {
  const bool logging = config && config->valueBool(QStringLiteral("browse"), QStringLiteral("browse_model_logging"));
  // At 3, lines of level 3 and below are written. At 0, a level 1 line is dropped but a level 0
  // line still passes logLine().
  mLogLevel = logging ? 3 : 0;
}

void BRModelAdaptor::shutdown() {
  QElapsedTimer clock;
  // Polls about once a millisecond and blocks the caller meanwhile. After roughly 3 s it goes on
  // even if transforms are still counted.
  clock.start();
  while (mTransformsInFlight.load() > 0 && clock.elapsed() < 3001) QThread::msleep(1);
  if (mPreviewThread) mPreviewThread->shutdown();
  releaseCataloger();
  stopPaintRecords();
}

void BRModelAdaptor::activate() { mActive = true; }

void BRModelAdaptor::deactivate() {
  mActive = false;
  // Drops waiting jobs only: the thread keeps running, finishes a batch it has already taken and
  // accepts new jobs.
  if (mPreviewThread) mPreviewThread->clear();
  clearDrawData();
}

void BRModelAdaptor::setDiskCacheParams(const QVImageCacheParams* params) {
  // A new copy replaces the old one, so a holder of the earlier shared pointer keeps unchanged
  // values.
  mDiskCacheParams = params ? std::make_shared<const QVImageCacheParams>(*params) : nullptr;
}
void BRModelAdaptor::setCatalogCacheParams(const QVImageCacheParams* params) {
  mCatalogCacheParams = params ? std::make_shared<const QVImageCacheParams>(*params) : nullptr;
}
void BRModelAdaptor::setCache(ZarvoBrowserCache* cache) { ReplaceCounted(mCache, cache); }

QVExploreSearchNode* BRModelAdaptor::searchNodeAddRef() {
  if (!mSearchNode) {
    auto* node = new QVExploreSearchNode();
    // The setter takes its own reference and applies the RAW+JPG grouping, so the one from
    // creation is released next.
    setSearchNode(node);
    node->Release();
  }
  mSearchNode->AddRef();
  return mSearchNode;
}

void BRModelAdaptor::setSearchNode(QVExploreSearchNode* node) {
  ReplaceCounted(mSearchNode, node);
  // Written into the caller's node itself, so other holders see it. A later change of the setting
  // reaches the node only when it is set again.
  if (mSearchNode) mSearchNode->setGroupRawPlusJpg(groupRawPlusJpg());
}

QVExploreSearchNode* BRModelAdaptor::filterNodeAddRef() {
  // Unlike the search node, a filter is not made on demand, so callers must expect null.
  if (mFilterNode) mFilterNode->AddRef();
  return mFilterNode;
}

void BRModelAdaptor::setFilterNode(QVExploreSearchNode* node) { ReplaceCounted(mFilterNode, node); }

bool BRModelAdaptor::groupRawPlusJpg() {
  HMSettings* settings = HMSettings::sharedInstance();
  return settings && settings->groupRawPlusJpg();
}

void BRModelAdaptor::logLine(int level, const QString& line) const {
  if (mLogLevel >= level) HMUtils::QVLogQString(line);
}
