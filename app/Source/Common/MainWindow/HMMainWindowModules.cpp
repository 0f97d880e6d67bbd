// The main window's modules (their start through the module manager after the tile store),
// the environments of the central area, the colour management and camera start, and the
// migration of the previous version's user data.
#include <QStackedWidget>

#include "HMBrowseServices.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "HMSoftProof.h"
#include "HMMigrateUserData.h"
#include "HMCameraMgr.h"
#include "QVColorProfile.h"
#include "QVLog.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"
#include "ui_HMMainWindow.h"

namespace {

void ModulesBreadcrumb(const char* step) {
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("HMMainWindow %1>").arg(QLatin1String(step)));
}

// The module manager's three calls in order; the first non-zero code ends them.
int StartModules(HMPluginMgr* manager, KTZHost* host, ZarvoVToolbar* well) {
  ModulesBreadcrumb("HMPluginMgr::initialize");
  int rc = manager->initialize();
  if (rc != 0) return rc;
  ModulesBreadcrumb("HMPluginMgr::loadPlugins");
  rc = manager->loadPlugins();
  if (rc != 0) return rc;
  ModulesBreadcrumb("HMPluginMgr::startupPlugins");
  return manager->startupPlugins(host, well);
}

}  // namespace

int HMMainWindow::initializePlugins() {
  ModulesBreadcrumb("initializeTileStore");
  int rc = initializeTileStore();
  if (rc == 0) {
    HMPluginMgr* manager = HMPluginMgr::sharedInstance();
    rc = StartModules(manager, this, ui->mPluginsWell);
    if (rc == 0) {
      connect(manager, &HMPluginMgr::pluginSwitched, this, &HMMainWindow::pluginSwitchedSlot, Qt::UniqueConnection);
      // The window holds the browse services' one reference from now on.
      auto* services = new HMBrowseServices();
      setBrowseServices(services);
      services->release();
    }
  }
  if (rc != 0) {
    QVLogWithParams(1, HMHostConfig::sharedInstance()->productKey(), rc, CFSTR("HMMainWindow::initializePlugins() "));
    ZarvoMessageBox::critical(this, HMHostConfig::sharedInstance()->productName(),
                              tr("Failed to initialize required components.  Please reinstall and try again."),
                              QMessageBox::Ok);
  }
  return rc;
}

void HMMainWindow::pluginSwitchedSlot(HMPlugin*) { updateWindowTitle(); }

int HMMainWindow::registerEnvironment(const QString& name, QWidget* widget) {
  if (!widget) return 0;
  // A page already in the stack (registered again, or under a second name) is not added twice.
  if (ui->mPluginStack->indexOf(widget) < 0) ui->mPluginStack->addWidget(widget);
  mEnvironments.insert(name, widget);
  return 0;
}

void HMMainWindow::setPluginEnvironment(const QString& environment) {
  QWidget* widget = mEnvironments.value(environment);
  if (!widget) {
    // The module manager only asks for registered environments; anything else changes nothing.
    const QVQtCF::Ref<CFStringRef> line(
        QVQtCF::createString(QStringLiteral("HMMainWindow::setPluginEnvironment() unregistered: ") + environment));
    QVLogWithParams(1, HMHostConfig::sharedInstance()->productKey(), 0, CFSTR("%@"), line.get());
    return;
  }
  QStackedWidget* stack = ui->mPluginStack;
  QWidget* current = stack->currentWidget();
  if (current && current != widget) {
    stack->removeWidget(current);
    current->hide();
  }
  if (stack->indexOf(widget) < 0) {
    stack->addWidget(widget);
    widget->show();
  }
  stack->setCurrentWidget(widget);
}

QString HMMainWindow::pluginEnvironment() const {
  QWidget* current = ui->mPluginStack->currentWidget();
  return current ? mEnvironments.key(current) : QString();
}

int HMMainWindow::initializeCMS() {
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  ModulesBreadcrumb("QVColorProfileInitialize");
  int rc = QVColorProfileInitialize(QVProductGetProduct(edition->productKey(), nullptr));
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  ModulesBreadcrumb("HMSoftProof");
  delete mSoftProof;
  mSoftProof = new HMSoftProof(this);
  QString screenProfile;
  HMUtils::GetWidgetColorProfileName(this, screenProfile);
  mSoftProof->initialize(screenProfile);
  ModulesBreadcrumb("HMCameraMgr::initialize");
  rc = HMCameraMgr::sharedInstance()->initialize(this);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  return 0;
}

int HMMainWindow::migrateUserData() {
  if (HMSettings::sharedInstance()->dataMigrationFromPreviousVersionFinished() != 0) return 0;
  HMMigrateUserData migration(ZarvoProgressMgr::sharedInstance());
  return migration.migrateData();
}
