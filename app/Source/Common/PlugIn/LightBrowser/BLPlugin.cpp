// The light browser module: description, start-up with its page, menus and the first-run decision.
#include "BLPlugin.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "BLCtrlr.h"
#include "BLView.h"
#include "HMBuiltInModules.h"
#include "HMConstants.h"
#include "HMFirstRunPolicy.h"
#include "HMHostConfig.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPluginInfo.h"
#include "QVAnalytics.h"
#include "QVProduct.h"
#include "QVQtCF.h"

// Ties the light browser into the host's module life cycle: startup makes the page and hands the
// host to BLCtrlr, activate puts the menus in the bar and deactivate takes them out. The menus are
// built on the first activation and kept between activations, so the module object owns them until
// its destructor. Menu commands run through slots that forward to the shared BLCtrlr, while most
// help items go to slots of the base class.
BLPlugin::BLPlugin() : KTZPluginBase(nullptr) {}

BLPlugin* BLPlugin::sharedInstance() {
  // Made on the first call. The static is a plain pointer, so nothing deletes the module during
  // static destruction at exit.
  static BLPlugin* instance = new BLPlugin();
  return instance;
}

void BLPlugin::registerBuiltInModule() {
  // Registering creates nothing; the module is made when the factory is first called, unless
  // sharedInstance ran earlier.
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::LightBrowser, [] { return BLPlugin::sharedInstance(); });
}

BLPlugin::~BLPlugin() {
  // The menus are made without a parent, so no Qt parent deletes them. Their actions are children
  // of the menus and go with them; both pointers are null if the module was never activated.
  delete fFileMenu;
  delete fHelpMenu;
}

int BLPlugin::info(KTZPluginInfo& info) {
  info.productKey = tr("Browse Light");
  info.pluginID = HMConstants::kQVKTZPluginIDBrowseLight;
  info.environment = kKTZPluginEnvironmentBrowseLight;
  info.editsPhotos = false;
  info.isBrowser = true;
  return 0;
}

int BLPlugin::startup(KTZHost* host, KTZSettings* settings) {
  const int result = KTZPluginBase::startup(host, settings);
  // The page is made and registered whatever code the base returned; that code is only passed on
  // at the end.
  fView = new BLView(HMUtils::mainHostWindow());
  // Comes after the page is made, so the BLView constructor must not count on the host set here.
  BLCtrlr::sharedInstance()->setHost(host);
  if (host) host->registerEnvironment(kKTZPluginEnvironmentBrowseLight, fView);
  return result;
}

int BLPlugin::activate(KTZRunInfo& runInfo) {
  KTZPluginBase::activate(runInfo);
  if (!fFileMenu) buildFileMenu();
  // Building the help menu asks the host whether analytics is enabled, so it has to wait until the
  // host is known. The answer is fixed from then on, because the menu is not rebuilt.
  if (!fHelpMenu) buildHelpMenu();
  if (KTZHost* h = host()) {
    h->addMenu(fFileMenu);
    h->addMenu(fHelpMenu);
    QVQtCF::Ref<CFStringRef> feature(QVQtCF::createString(QString::fromLatin1(kQVAnalyticsBrowseModule)));
    h->trackFeature(feature.get());
  }
  return 0;
}

int BLPlugin::deactivate(KTZRunInfo& runInfo, KTZExitMode mode) {
  KTZPluginBase::deactivate(runInfo, mode);
  if (KTZHost* h = host()) {
    // Removed from the bar but not deleted, so the next activation can add the same menu again.
    if (fFileMenu) h->removeMenu(fFileMenu);
    if (fHelpMenu) h->removeMenu(fHelpMenu);
  }
  return 0;
}

bool BLPlugin::needToShowFirstRunDialog() {
  QVProductRef product = HMHostConfig::sharedInstance()->mProduct;
  // Without a product, or when the description fails, the answer is no greeting.
  if (!product) return false;
  KTZPluginInfo description;
  if (info(description) != 0) return false;
  return HMFirstRunPolicy().shouldShowFirstRunGreeting(QVProductGetID(product), description.pluginID, false);
}

void BLPlugin::openSlot() { BLCtrlr::sharedInstance()->open(); }
void BLPlugin::exportSlot() { BLCtrlr::sharedInstance()->exportBatch(); }
void BLPlugin::batchHdr() { BLCtrlr::sharedInstance()->runHdrBatch(); }
void BLPlugin::batchPortrait() { BLCtrlr::sharedInstance()->runPortraitBatch(); }
void BLPlugin::exitSlot() { BLCtrlr::sharedInstance()->quit(); }

void BLPlugin::buildFileMenu() {
  fFileMenu = new QMenu(tr("&File"));
  fFileMenu->setObjectName(QStringLiteral("BLFileMenu"));
  fOpenAction = fFileMenu->addAction(tr("&Open..."), this, &BLPlugin::openSlot);
  fOpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  HMHostConfig* config = HMHostConfig::sharedInstance();
  if (config->supportsBatchProcess()) {
    fFileMenu->addSeparator();
    // At most one batch item exists, and the action pointer of the other kind stays null.
    if (config->portraitStandalone())
      fBatchPortraitAction = fFileMenu->addAction(tr("Batch Portrait..."), this, &BLPlugin::batchPortrait);
    else
      fBatchHdrAction = fFileMenu->addAction(tr("Batch HDR..."), this, &BLPlugin::batchHdr);
  }
  // On this platform the Preferences item lives elsewhere and no separator precedes Exit.
  fExitAction = fFileMenu->addAction(tr("E&xit"), this, &BLPlugin::exitSlot);
  fExitAction->setShortcut(QKeySequence(QKeySequence::Quit));
}

// Needs fHelpMenu to exist already. The slot is typed on the base class, so only slots that
// KTZPluginBase declares can be passed.
QAction* BLPlugin::addHelpItem(const QString& text, void (KTZPluginBase::*slot)()) {
  QAction* action = fHelpMenu->addAction(text);
  connect(action, &QAction::triggered, this, slot);
  return action;
}

void BLPlugin::buildHelpMenu() {
  fHelpMenu = new QMenu(tr("Help"));
  fHelpMenu->setObjectName(QStringLiteral("BLHelpMenu"));
  // The edition's product name (the module's own description names the module).
  const QString product = HMHostConfig::sharedInstance()->productName();
  fLearningHubAction = fHelpMenu->addAction(tr("Learning Hub..."));
  connect(fLearningHubAction, &QAction::triggered, this, [] {
    // The host is looked up at each click, not captured when the menu is built; if there is none
    // at that moment, the click does nothing.
    if (KTZHost* window = HMUtils::mainHost()) window->doLearningHub();
  });
  fOnlineHelpAction = addHelpItem(tr("%1 Online Help...").arg(product), &KTZPluginBase::onBrowseOnlineHelp);
  fVideoTutorialsAction = addHelpItem(tr("Video Tutorials"), &KTZPluginBase::onVideoTutorials);
  fHelpMenu->addSeparator();
  if (HMHostConfig::sharedInstance()->supportsAutoUpdate())
    fCheckForUpdatesAction = addHelpItem(tr("Check for Updates"), &KTZPluginBase::onCheckForUpdates);
  fProvideFeedbackAction = addHelpItem(tr("Provide Feedback..."), &KTZPluginBase::onProvideFeedback);
  if (host() && host()->analyticsEnabled())
    fHelpImproveAction =
        addHelpItem(tr("Help Improve Zelk Products..."), &KTZPluginBase::onHelpImproveZarvoProducts);
  fShowLogAction = addHelpItem(tr("Show Zelk Log"), &KTZPluginBase::onShowLog);
  fAboutAction = addHelpItem(tr("About %1").arg(product), &KTZPluginBase::onAbout);
}
