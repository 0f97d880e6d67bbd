// The edit module's document builder placeholder: a document through its format's reader and a
// controller over it; the portrait steps keep their inputs in the settings bytes.
#include "HMStackDocBuilder.h"

#include <QMutexLocker>

#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {
// Loads a photo file into a core document, builds a controller over it and records the calls in a
// process-wide journal. A load must have succeeded before createDocCtrlr can work, since that
// needs the held document. The portrait steps are static: they work on the controller passed in
// and keep face data in its settings bytes. One mutex guards both the journal and the face finder.
QMutex sHMStackDocBuilderLock;
QStringList sHMStackDocBuilderCalls;
std::function<QList<QByteArray>()> sHMStackDocBuilderFaces;
}  // namespace

HMStackDocBuilder::HMStackDocBuilder() = default;

HMStackDocBuilder::~HMStackDocBuilder() {
  if (fDoc) QVDocRelease(fDoc);
}

void HMStackDocBuilder::record(const QString& call) {
  QMutexLocker lock(&sHMStackDocBuilderLock);
  sHMStackDocBuilderCalls.append(call);
}

QStringList HMStackDocBuilder::calls() {
  QMutexLocker lock(&sHMStackDocBuilderLock);
  return sHMStackDocBuilderCalls;
}

void HMStackDocBuilder::clearCalls() {
  QMutexLocker lock(&sHMStackDocBuilderLock);
  sHMStackDocBuilderCalls.clear();
}

void HMStackDocBuilder::setFaceFinder(std::function<QList<QByteArray>()> finder) {
  QMutexLocker lock(&sHMStackDocBuilderLock);
  sHMStackDocBuilderFaces = std::move(finder);
}

int HMStackDocBuilder::loadDocLrMigration(QVPhotoLocation* location, QVCoreStackDocCtrlr* /*stack*/, bool /*migrate*/) {
  record(QStringLiteral("loadDocLrMigration"));
  if (!location) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(location->path()));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVDocRef doc = nullptr;
  const int err = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
  QVImageFormatOptionsRelease(options);
  if (err != 0) {
    // A failing reader may still have handed out a document, so its reference is dropped here.
    if (doc) QVDocRelease(doc);
    // 1007 goes back to the caller like the other codes but is not logged.
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // The old document is released only after the new one has loaded, so a failed load leaves the
  // earlier one usable.
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
  return 0;
}

int HMStackDocBuilder::createDocCtrlr(QVCoreStackDocCtrlr*& outCtrlr) {
  record(QStringLiteral("createDocCtrlr"));
  outCtrlr = nullptr;
  if (!fDoc) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // The layer test gives false for a document with one layer and true for one with three.
  return QVCoreStackDocBuilder::makeDocCtrlr(fDoc, nullptr, QVExploreKey(), QVProcessGetNumProcessors(),
                                             QVDocGetLayerCount(fDoc) > 1, false, true, nullptr, outCtrlr);
}

int HMStackDocBuilder::makePortraitGroup(QVCoreStackDocCtrlr* controller, int stackIndex) {
  record(QStringLiteral("makePortraitGroup %1").arg(stackIndex));
  return controller ? 0 : 1005;
}

int HMStackDocBuilder::findFaces(QVCoreStackDocCtrlr* controller, QList<QByteArray>& outFaces) {
  std::function<QList<QByteArray>()> finder;
  {
    QMutexLocker lock(&sHMStackDocBuilderLock);
    // The finder is copied under the lock and run after it is released: the mutex is not
    // recursive, so a finder that used the journal would otherwise deadlock.
    finder = sHMStackDocBuilderFaces;
  }
  outFaces = finder ? finder() : QList<QByteArray>();
  record(QStringLiteral("findFaces %1").arg(outFaces.size()));
  return controller ? 0 : 1005;
}

int HMStackDocBuilder::insertBundleAtIndex(QVCoreStackDocCtrlr* controller, const QByteArray& face, int index) {
  record(QStringLiteral("insertBundleAtIndex %1").arg(index));
  if (!controller) return 1005;
  // The new face goes in front of the existing bytes: inserting A and then B leaves B, A, old
  // settings. The index is only recorded.
  controller->setSettings(face + controller->settings());
  return 0;
}

int HMStackDocBuilder::createPresetArchive(QVCoreStackDocCtrlr* controller, int /*index*/, CFDataRef& outData) {
  record(QStringLiteral("createPresetArchive"));
  outData = nullptr;
  if (!controller) return 1005;
  const QByteArray& settings = controller->settings();
  // CFDataCreate copies the bytes, so the archive stays valid when the controller's settings
  // change later.
  outData = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(settings.constData()), CFIndex(settings.size()));
  return outData ? 0 : 1001;
}
