// The fixture of the module manager tests: a fresh manager made the process-wide one, the
// placeholder modules registered, a recording host and tool bar, the stand-ins of neighbouring
// managers reset, message boxes answered, and catalogue keys for files made in the test's home.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>

#include "HMBatchMgr.h"
#include "HMConduitMgr.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "DocMgrTestSupport.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMImportPresetCmd.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMPluginWizard.h"
#include "HMProxyMgr.h"
#include "HMSettings.h"
#include "LayeredDocFixtures.h"
#include "ModuleJournal.h"
#include "PlaceholderModules.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "RecordingHost.h"
#include "WidgetTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZarvoModuleButton.h"
#include "ZarvoVToolbar.h"

namespace moduletest {

inline const QString& kBrowse = HMConstants::kQVKTZPluginIDBrowse;
inline const QString& kEdit = HMConstants::kQVKTZPluginIDProcess;
inline const QString& kResize = HMConstants::kQVKTZPluginIDResize;
inline const QString& kLayers = HMConstants::kQVKTZPluginIDDovraLayers;

class ModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ResetNeighbours();
    delete HMPluginMgr::exchangeSharedInstanceForTesting(new HMPluginMgr);
    manager = HMPluginMgr::sharedInstance();
    journal().clear();
    journal().watch(manager);
    QVExploreService::sRunning = true;
    QVExploreService::sAboutToShutdown = false;
    // An HDR merge has its default look: its chooser shows only in a test that clears it.
    HMSettings::sharedInstance()->setHDRDefaultLook(0);
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return boxAnswer;
    });
  }

  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    // Buttons no widget took (those of modules that get no place in this edition) go with the
    // records, as the program's go with the process.
    QList<ZarvoModuleButton*> loose;
    for (HMPlugin* plugin : manager->plugins())
      for (ZarvoModuleButton* button : plugin->buttons())
        if (!button->parent()) loose.append(button);
    delete HMPluginMgr::exchangeSharedInstanceForTesting(nullptr);
    qDeleteAll(loose);
    docmgrtest::DocMgrRecorder::CloseAll();
    ResetNeighbours();
    // The settings' writer thread must be idle when a case ends: the binary's exit restores the
    // environment its private home set, and a write still running would read it meanwhile.
    HMSettings::sharedInstance()->waitForFileWrites();
  }

  static void ResetNeighbours() {
    HMBatchMgr::sharedInstance()->jobRunning = false;
    HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
    conduit->host = HMConduitMgr::kHostNone;
    conduit->browse = false;
    conduit->save.clear();
    HMPluginWizard::sharedInstance()->setRunningForTesting(false);
    HMProxyMgr::sRunning = false;
    HMProxyMgr::sSmartObject = false;
    HMProxyMgr::sHostSupportsResize = false;
    HMProxyMgr::sHost = HMProxyMgr::kHostPhotoshop;
    HMProxyMgr::sPluginID.clear();
    HMProxyMgr::sScriptingData.clear();
    docmgrtest::DocMgrRecorder::CloseAll();
    HMImportPresetCmd::journal().clear();
    HMImportPresetCmd::Choosers choosers;
    choosers.category = [](bool, QString&, QString&) { return false; };
    choosers.summary = [](const QString&, const QString&) {};
    HMImportPresetCmd::setChoosersForTesting(choosers);
  }

  static ModuleJournal& journal() { return ModuleJournal::shared(); }

  // initialize, loadPlugins and startupPlugins, as the main window runs them; browse (or the
  // edition's start module) becomes the host module.
  void Start() {
    ASSERT_EQ(manager->initialize(), 0);
    ASSERT_EQ(manager->loadPlugins(), 0);
    ASSERT_EQ(manager->startupPlugins(&host, &toolBar), 0);
    manager->setHostPlugin(HMHostConfig::sharedInstance()->defaultHostPluginID());
  }

  // Makes the module with that id current through an empty request to it.
  void Activate(const QString& id) {
    HMPluginSwitchInfo info(id);
    ASSERT_TRUE(manager->switchToPluginID(info));
    ASSERT_EQ(manager->curPluginID(), manager->pluginForID(id)->info().pluginID);
  }

  // A file (or folder) in the test's home, and its catalogue key.
  static QString HomeFile(const QString& name, bool folder = false) {
    const QString path = QString::fromStdString(widgettest::HomePath()) + QLatin1Char('/') + name;
    if (folder) {
      QDir().mkpath(path);
    } else if (name.endsWith(QLatin1String(".jpg"))) {
      // A real photo: the document manager opens it.
      docmgrtest::WriteJpeg(path);
    } else {
      QFile file(path);
      file.open(QIODevice::WriteOnly);
      file.write("x");
    }
    return path;
  }
  static QVExploreKey Key(const QString& path, bool folder = false) {
    QVExploreKey key;
    QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path, folder), &key);
    return key;
  }
  static QList<QVExploreKey> PhotoKeys(const QStringList& names) {
    QList<QVExploreKey> keys;
    for (const QString& name : names) keys.append(Key(HomeFile(name)));
    return keys;
  }

  HMPluginMgr* manager = nullptr;
  // In the window's places of the document manager, for the length of the test.
  docmgrtest::DocMgrRecorder recorder;
  PlaceholderModuleSet modules;
  RecordingHost host;
  ZarvoVToolbar toolBar;
  QList<ZarvoMessageBoxRecord> boxes;
  QString boxAnswer = QStringLiteral("OK");
};

}  // namespace moduletest
