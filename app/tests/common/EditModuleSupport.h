// The edit module's tests: a host with the real task manager, a shown preview and its view
// controllers, a window and a recorded exit, and a module object started over the services of
// the edit documents' tests, with waits on the loads it has scheduled.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

#include "EditDocsSupport.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "KTZRunInfo.h"
#include "PCController.h"
#include "PCPlugin.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "KTZPresetBrowser.h"
#include "QVNDPresetWrapper.h"
#include "QVPhotoLocation.h"
#include "ZarvoMessageBox.h"

namespace editmoduletest {

// A photo location of a catalogued photo.
inline QVRef<QVPhotoLocation> Location(const QVExploreKey& key) {
  QVQtPath path;
  int32_t type = 0;
  QVExploreService::sharedInstance()->pathFromKey(key, &path, &type);
  return QVRef<QVPhotoLocation>(new QVPhotoLocation(key, path, false));
}

// Whether the photo of the catalogue id has a stored settings record.
inline bool HasRecord(const QString& guid) {
  QVNDPresetWrapper* stored = nullptr;
  const int err =
      QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, stored);
  QVRef<QVNDPresetWrapper> held(stored);
  return err == 0 && stored;
}

class ModuleHost : public editdocstest::TaskHost {
 public:
  ModuleHost() {
    window.resize(400, 300);
    view = new QVCoreView(&window);
    view->resize(400, 300);
    controller.setView(view);
    window.show();
  }
  QWidget* hostWindow() override { return &window; }
  QVCoreViewController* coreViewController() override { return &controller; }
  QVCoreViewControllerNav* coreViewControllerNav() override { return &nav; }
  void exitPlugin(KTZExitMode mode) override { exits << int(mode); }
  KTZDoc* targetDoc() override { return HMDocMgr::sharedInstance()->current(); }
  KTZFilmstrip* filmstrip() override { return strip; }
  KTZPresetBrowser* presetBrowser() override { return presets; }
  void setSecondaryWindowVisibilityChangedCB(std::function<void(bool)> callback) override {
    secondaryCB = std::move(callback);
  }
  bool secondaryDisplayVisible() const override { return secondaryVisible; }
  void setShowClippingEnabled(bool on) override { clipping = on; }
  bool isShowClippingEnabled() override { return clipping; }
  // A document handed over to be saved: counted, answered done.
  int exportNativeDoc(__QVDoc* doc, bool) override {
    exported += doc ? 1 : 0;
    return 0;
  }

  QWidget window;
  QVCoreView* view = nullptr;
  QVCoreViewController controller;
  QVCoreViewControllerNav nav;
  QList<int> exits;
  KTZFilmstrip* strip = nullptr;  // none unless a test gives one (borrowed)
  KTZPresetBrowser* presets = nullptr;  // none unless a test gives one (borrowed)
  bool clipping = false;
  bool secondaryVisible = false;
  std::function<void(bool)> secondaryCB;
  int exported = 0;
};

class ModuleTest : public editdocstest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    if (HasFatalFailure()) return;
    // Every box the module shows is recorded and answered OK.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      boxes << box;
      return QStringLiteral("OK");
    });
    host = std::make_unique<ModuleHost>();
    module = new PCPlugin();
    ASSERT_EQ(module->startup(host.get(), nullptr), 0);
  }
  void TearDown() override {
    if (module) {
      module->shutdown();
      delete module;
    }
    HMDocMgr::sharedInstance()->removeAllDocs();
    host.reset();
    ZarvoMessageBox::setResponder({});
    ServicesTest::TearDown();
  }
  // A run of photos: (key, add as a layer) each, the first plain one the target.
  void AddPhoto(KTZRunInfo& run, const QVExploreKey& key, bool asLayer) {
    QVRef<QVPhotoLocation> location = Location(key);
    _KTZRunInfoPhoto photo;
    photo.location = location.get();
    photo.asLayer = asLayer;
    run.addPhoto(photo);
  }
  // Runs the main loop until the module has no load outstanding (generously bounded).
  bool WaitForLoads(int ms = 60000) {
    QElapsedTimer timer;
    timer.start();
    while ((module->docLoadingCount() > 0 || module->controller()->loadingDoc()) && timer.elapsed() < ms)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The queued completions that follow the last count.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return module->docLoadingCount() == 0;
  }
  void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  std::unique_ptr<ModuleHost> host;
  QList<ZarvoMessageBoxRecord> boxes;
  PCPlugin* module = nullptr;
};

}  // namespace editmoduletest
