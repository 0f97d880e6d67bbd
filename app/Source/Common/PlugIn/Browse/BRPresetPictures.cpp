// The browse module's preset pictures.
#include "BRPresetPictures.h"

#include <utility>

#include "IHMMainWindow.h"
#include "PCPresetThumbnails.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocBuilder.h"
#include "QVLog.h"
#include "QVNDModelAdapter.h"
#include "QVQtCF.h"
#include "TWStyleSource.h"
#include "ZarvoPresetBrowserController.h"

namespace {
// The photo's document with its settings, developed once at the pictures' size so the copies the
// presets are applied to start from its small render; null (and the error) when it cannot be made.
QVRef<PCStackDocCtrlr> PresetPicturesDoc(const QVQtPath& path, const QByteArray& settings, int* outError) {
  QVCoreStackDocBuilder builder;
  *outError = builder.loadDoc(path.path());
  if (*outError != 0) return QVRef<PCStackDocCtrlr>();
  QVQtCF::Ref<CFDataRef> archive(QVQtCF::createData(settings));
  if (!settings.isEmpty()) builder.setPhotoSettings(archive.get());
  PCStackDocCtrlr* made = nullptr;
  *outError = builder.createDocCtrlr(made);
  QVRef<PCStackDocCtrlr> doc(made);
  if (*outError != 0 || !doc) return QVRef<PCStackDocCtrlr>();
  if (TWStyleSource::render(doc.get(), PCPresetThumbnails::kPictureSide).isNull()) {
    *outError = 1003;
    return QVRef<PCStackDocCtrlr>();
  }
  return doc;
}
}  // namespace

BRPresetPictures::BRPresetPictures(QObject* parent) : QObject(parent) {}

BRPresetPictures::~BRPresetPictures() {
  // A build still running is waited for: the services it reads go at quit. What it posts to this
  // object is dropped with it.
  if (fWorker.joinable()) fWorker.join();
}

void BRPresetPictures::show(const QString& guid, const QVQtPath& path, const QByteArray& settings) {
  const QString shown = guid + QLatin1Char('\n') + QString::fromLatin1(settings.toBase64());
  if (shown == fShown) return;
  fShown = shown;
  fPath = path;
  fSettings = settings;
  ++fGeneration;
  // One build at a time: the newest request starts when the running one ends.
  if (!fBuilding) startBuild();
}

void BRPresetPictures::clear() {
  fShown.clear();
  ++fGeneration;
  if (fThumbnails) fThumbnails->clear();
}

void BRPresetPictures::startBuild() {
  if (fWorker.joinable()) fWorker.join();  // ended: its result was taken
  fBuilding = true;
  fBuildGeneration = fGeneration;
  // A thread of its own: the document is handed over under the lock, then the main thread told.
  fWorker = std::thread([this, path = fPath, settings = fSettings] {
    int err = 0;
    QVRef<PCStackDocCtrlr> doc = PresetPicturesDoc(path, settings, &err);
    if (err != 0 && err != 1007) QVLogEvent(err, __FILE__, __LINE__);
    {
      std::lock_guard<std::mutex> hold(fLock);
      fBuilt = std::move(doc);
    }
    QMetaObject::invokeMethod(this, &BRPresetPictures::photoBuilt, Qt::QueuedConnection);
  });
}

void BRPresetPictures::photoBuilt() {
  fBuilding = false;
  if (fWorker.joinable()) fWorker.join();
  QVRef<PCStackDocCtrlr> doc;
  {
    std::lock_guard<std::mutex> hold(fLock);
    doc = std::move(fBuilt);
  }
  if (fBuildGeneration != fGeneration) {
    // Asked for another photo meanwhile: that one is built now (nothing after a clear).
    if (!fShown.isEmpty()) startBuild();
    return;
  }
  if (!doc) {
    emit photoFailed(1003);
    return;
  }
  if (!fThumbnails) {
    IHMMainWindow* window = IHMMainWindow::shared();
    if (!window || !window->presetBrowserModel() || !window->presetBrowserController()) return;
    fThumbnails = new PCPresetThumbnails(window->presetBrowserModel(), window->presetBrowserController(), this);
  }
  fThumbnails->render(doc.get(), 0);
}
