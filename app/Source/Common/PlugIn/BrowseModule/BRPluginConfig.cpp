// The browse module's debug configuration (section "browse": grid logging, the debug menu, general
// logging), the performance timer that "BrowseDebug" turns on at the next activation, and the
// RAW+JPEG grouping preference followed by the grid.
#include <QTimer>

#include "BRCompareController.h"
#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRPreviewGeneratorBridge.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "HMEmitter.h"
#include "HMSettings.h"
#include "QVExploreSearchNode.h"
#include "QVConfig.h"
#include "QVQtSysInfo.h"

namespace {
const QString kBrowseSection = QStringLiteral("browse");
}  // namespace

void BRPlugin::registerConfig() {
  QVConfig* config = QVConfig::sharedInstance();
  // The debug menu shows when the configuration or the settings ask for it, or in a debug build;
  // the configuration then says so too (set before the callback is in place: it runs at once).
  HMSettings* settings = HMSettings::sharedInstance();
  const bool menu = config->valueBool(kBrowseSection, QStringLiteral("show_debug_menu"));
  if (menu || settings->showDebug() != 0 || QVQtSysInfo::isDebugBuild()) {
    settings->setShowDebug(1);
    config->setValue(kBrowseSection, QStringLiteral("show_debug_menu"), true);
  }
  // Once per process: the callback serves whichever module exists when the section changes.
  static bool registered = false;
  if (registered) return;
  registered = true;
  config->registerCallback(kBrowseSection, &BRPlugin::loadConfig);
}

void BRPlugin::loadConfig(QVConfig* config) {
  BRPlugin* module = existingInstance();
  BRController* controller = module ? module->controller() : nullptr;
  if (!config || !controller) return;
  if (controller->browseModel()) controller->browseModel()->loadConfig(config);
  if (controller->detailViewController()) controller->detailViewController()->loadConfig(config, QStringLiteral("primary"));
  if (controller->compareController()) controller->compareController()->loadConfig(config);
  if (controller->previewBridge()) controller->previewBridge()->loadConfig(config);
  BRGridController* grid = controller->gridController();
  if (grid) grid->loadConfig(config);
  const bool gridLogging = config->valueBool(kBrowseSection, QStringLiteral("grid_controller_logging"));
  if (grid) grid->setLogLevel(gridLogging ? 2 : 0);
  HMSettings::sharedInstance()->setShowDebug(
      config->valueBool(kBrowseSection, QStringLiteral("show_debug_menu")) ? 1 : 0);
  module->mGeneralLogging = config->valueBool(kBrowseSection, QStringLiteral("general_logging"));
  controller->setSyncDebug(config->valueBool(kBrowseSection, QStringLiteral("sync_debug")));
}

void BRPlugin::startPerformanceTimer() {
  if (HMSettings::sharedInstance()->browseDebug() == 0) return;
  if (!mPerformanceTimer) {
    mPerformanceTimer = new QTimer(this);
    mPerformanceTimer->setObjectName(QStringLiteral("mPerformanceStatsTimer"));
    connect(mPerformanceTimer, &QTimer::timeout, this, &BRPlugin::onUpdatePerformanceStats);
  }
  mPerformanceTimer->start(1000);
}

void BRPlugin::stopPerformanceTimer() {
  if (!mPerformanceTimer) return;
  if (BRController* controller = browseController()) controller->setPerformanceData(QString());
  mPerformanceTimer->stop();
  mPerformanceTimer->deleteLater();
  mPerformanceTimer = nullptr;
}

void BRPlugin::connectPreferences() {
  connect(HMEmitter::getSharedInstance(), &HMEmitter::groupRawPlusJpgPreferenceChangedSignal, this,
          &BRPlugin::onGroupRawPlusJpgChanged, Qt::UniqueConnection);
}

void BRPlugin::disconnectPreferences() {
  disconnect(HMEmitter::getSharedInstance(), &HMEmitter::groupRawPlusJpgPreferenceChangedSignal, this,
             &BRPlugin::onGroupRawPlusJpgChanged);
}

void BRPlugin::onGroupRawPlusJpgChanged() {
  BRModelAdaptor* model = mController ? mController->browseModel() : nullptr;
  QVExploreSearchNode* node = model ? model->searchNodeAddRef() : nullptr;
  if (!node) return;
  node->setGroupRawPlusJpg(HMSettings::sharedInstance()->groupRawPlusJpg());
  node->Release();
  if (BRGridController* grid = mController->gridController()) grid->scheduleRefreshGrid(100);
}
