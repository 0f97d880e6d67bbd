// The real main window as the modules' host, for tests.
#include "HostWindowHarness.h"

#include <QStackedWidget>
#include <QStringList>

#include "DocMgrTestSupport.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "ModuleJournal.h"
#include "QVQtCF.h"
#include "ZarvoModuleButton.h"
#include "ZarvoViewModeWidget.h"
#include "ui_HMMainWindow.h"

namespace moduletest {

// Brings up a main window with the test modules running in it, takes it down again, and prints its
// view state as a line of text. Set-up stops at the first step that fails and leaves fStarted
// false, so a test checks started() before it uses the window or calls activate. The modules are
// the first member, hence registered before this body runs and destroyed after the manager and the
// window. The manager is the process-wide shared one, which a later harness replaces.
HostWindowHarness::HostWindowHarness(int edition) {
  // The edition is padded to two digits, so 1 is written as 01. The string is created here and
  // released once the configuration has read it.
  CFStringRef text =
      QVQtCF::createString(QStringLiteral("<------,%1,03,00,------>").arg(edition, 2, 10, QLatin1Char('0')));
  const int configured = HMHostConfig::sharedInstance()->initializeWithDescriptor(text);
  CFRelease(text);
  if (configured != 0) return;
  // Each harness starts a fresh manager.
  delete HMPluginMgr::exchangeSharedInstanceForTesting(new HMPluginMgr);
  fManager = HMPluginMgr::sharedInstance();
  ModuleJournal::shared().clear();
  // Connected before the modules load, so signals sent during start-up are in the journal as well.
  ModuleJournal::shared().watch(fManager);
  fWindow = std::make_unique<HMMainWindow>();
  if (fWindow->initializeCMS() != 0 || fWindow->initializePreviewViewAndPanes() != 0) return;
  // Each step returns 0 on success and the chain stops at the first failure. Start-up comes last
  // because it needs loaded modules, the finished window and its well.
  if (fManager->initialize() != 0 || fManager->loadPlugins() != 0 ||
      fManager->startupPlugins(fWindow.get(), ui()->mPluginsWell) != 0)
    return;
  fManager->setHostPlugin(HMHostConfig::sharedInstance()->defaultHostPluginID());
  fStarted = true;
}

HostWindowHarness::~HostWindowHarness() {
  docmgrtest::DocMgrRecorder::CloseAll();
  docmgrtest::DocMgrRecorder::CloseAll();
  // The manager goes before the window that holds its buttons; buttons no widget took go with
  // it, as the program's go with the process.
  // A later harness may have replaced the manager already: only the harness's own goes here.
  if (fManager && HMPluginMgr::sharedInstance() == fManager) {
    // The parentless buttons are listed before the manager goes, since its plugins are the way to
    // find them. Buttons with a parent are left out because Qt deletes them with that parent;
    // deleting them here too would free them twice.
    QList<ZarvoModuleButton*> loose;
    for (HMPlugin* plugin : fManager->plugins())
      for (ZarvoModuleButton* button : plugin->buttons())
        if (!button->parent()) loose.append(button);
    delete HMPluginMgr::exchangeSharedInstanceForTesting(nullptr);
    qDeleteAll(loose);
  }
  // Reset by hand so that the window also goes when the manager was already replaced and the block
  // above was skipped.
  fWindow.reset();
}

Ui::HMMainWindow* HostWindowHarness::ui() const { return fWindow ? fWindow->form() : nullptr; }

bool HostWindowHarness::activate(const QString& id) {
  HMPluginSwitchInfo info(id);
  if (!fManager->switchToPluginID(info)) return false;
  HMPlugin* plugin = fManager->pluginForID(id);
  // A true return from the switch is not enough; the current id must match too. It is compared
  // with the plugin's own id, not with the text passed in.
  return plugin && fManager->curPluginID() == plugin->info().pluginID;
}

namespace {
QString HostViewPageName(QStackedWidget* stack) {
  QWidget* page = stack->currentWidget();
  return page ? page->objectName() : QStringLiteral("-");
}
}  // namespace

QString HostViewHeader() {
  // The ten names follow the order of the fields in HostViewLine; a column added to one must be
  // added to the other.
  return QStringLiteral("index\tallowed\tright\tpreview\tslider\tfooter\ttoolwell\tbuttons\tchecked\tfilmstrip");
}

QString HostViewLine(HMMainWindow& window, int index, bool allowed) {
  Ui::HMMainWindow* ui = window.form();
  QStringList visible;
  for (int mode = 0; mode < ZarvoViewModeWidget::kModeCount; ++mode)
    if (ui->mViewModeWidget->isViewModeVisible(mode)) visible << QString::number(mode);
  // isHidden reports an explicit hide, not a parent that is not on screen, so the slider column is
  // right even if the window was never shown.
  const QStringList fields = {
      QString::number(index),
      QString::number(allowed ? 1 : 0),
      HostViewPageName(ui->mRightPanelStackedWidget),
      HostViewPageName(ui->mPreviewStackedWidget),
      ui->mSmallBigStackedWidget->isHidden() ? QStringLiteral("-") : HostViewPageName(ui->mSmallBigStackedWidget),
      HostViewPageName(ui->mMiddleFooterStackedWidget),
      HostViewPageName(ui->mToolWellStackedWidget),
      visible.isEmpty() ? QStringLiteral("-") : visible.join(QLatin1Char(',')),
      QString::number(ui->mViewModeWidget->viewMode()),
      QString::number(window.isFilmstripExpanded() ? 1 : 0)};
  return fields.join(QLatin1Char('\t'));
}

}  // namespace moduletest
