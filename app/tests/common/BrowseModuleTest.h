// The browse module's tests over the catalogue and preview services: a module started on a
// window host with a default photo folder and no stored state, its activation waited on until
// the location's listing is in, and the module shut down again.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <memory>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "BrowseModuleHost.h"
#include "EventWaits.h"
#include "HMSettings.h"
#include "KTZRunInfo.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"

namespace browsetest {

class ModuleTest : public ServicesTest {
 protected:
  // The default photo folder (made when missing) and a first run: no browse state stored.
  void setUpModule(const QString& defaultFolder) {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    QDir().mkpath(defaultFolder);
    HMSettings::sharedInstance()->setDefaultPhotoLocation(QVQtPath(defaultFolder, true));
    HMSettings::sharedInstance()->setBrowseState(QJsonObject());
    startModule();
  }
  void TearDown() override {
    stopModule();
    ServicesTest::TearDown();
  }
  void startModule() {
    fHost = std::make_unique<WindowHost>();
    fModule = std::make_unique<BRPlugin>();
    ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  }
  void stopModule() {
    if (fModule) {
      if (fActive) fModule->deactivate(fRun, kKTZExitModeNone);
      fModule->shutdown();
    }
    fActive = false;
    fModule.reset();
    fHost.reset();
  }
  // Activates and waits until the grid holds the listing of the location shown.
  void activate() {
    ASSERT_EQ(fModule->activate(fRun), 0);
    fActive = true;
    ASSERT_TRUE(apptest::WaitFor([&] { return controller()->filledGeneration() == controller()->gridGeneration(); },
                                 30000));
    QCoreApplication::processEvents();
  }
  void deactivate() {
    ASSERT_EQ(fModule->deactivate(fRun, kKTZExitModeNone), 0);
    fActive = false;
  }
  BRController* controller() const { return fModule->controller(); }
  BRGridController* grid() const { return controller()->gridController(); }
  QVExploreKey key(const QString& path, bool folder = false) const {
    QVExploreKey k;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path, folder), &k), 0);
    return k;
  }

  KTZRunInfo fRun;
  bool fActive = false;
  std::unique_ptr<WindowHost> fHost;
  std::unique_ptr<BRPlugin> fModule;
};

}  // namespace browsetest
