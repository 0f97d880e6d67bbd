// The browse module's debug configuration (section "browse": grid logging, the debug menu, general
// logging) and the performance timer that "BrowseDebug" turns on at the next activation.
#include <QTimer>

#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "HMSettings.h"
#include "QVConfig.h"
#include "QVQtSysInfo.h"

namespace {
const QString kBrowseSection = QStringLiteral("browse");
}  // namespace

void BRPlugin::registerConfig() {
  QVConfig* config = QVConfig::sharedInstance();
  config->registerCallback(kBrowseSection, &BRPlugin::loadConfig);
  // The debug menu shows when the configuration or the settings ask for it, or in a debug build;
  // the configuration then says so too.
  HMSettings* settings = HMSettings::sharedInstance();
  const bool menu = config->valueBool(kBrowseSection, QStringLiteral("show_debug_menu"));
  if (!menu && settings->showDebug() == 0 && !QVQtSysInfo::isDebugBuild()) return;
  settings->setShowDebug(1);
  config->setValue(kBrowseSection, QStringLiteral("show_debug_menu"), true);
}

void BRPlugin::loadConfig(QVConfig* config) {
  BRPlugin* module = sharedInstance();
  BRController* controller = module ? module->controller() : nullptr;
  if (!config || !controller) return;
  if (controller->browseModel()) controller->browseModel()->loadConfig(config);
  BRGridController* grid = controller->gridController();
  if (grid) grid->loadConfig(config);
  const bool gridLogging = config->valueBool(kBrowseSection, QStringLiteral("grid_controller_logging"));
  if (grid) grid->setLogLevel(gridLogging ? 2 : 0);
  HMSettings::sharedInstance()->setShowDebug(
      config->valueBool(kBrowseSection, QStringLiteral("show_debug_menu")) ? 1 : 0);
  module->mGeneralLogging = config->valueBool(kBrowseSection, QStringLiteral("general_logging"));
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
  mPerformanceTimer->stop();
  mPerformanceTimer->deleteLater();
  mPerformanceTimer = nullptr;
}
