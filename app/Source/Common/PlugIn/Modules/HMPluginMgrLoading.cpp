// The module manager's start and end: creating the modules the edition allows, starting them
// with the host and building the tool bar, shutting them down, and the bundle loader.
#include <QDir>
#include <QSignalMapper>
#include <QSizePolicy>

#include <algorithm>

#include "HMBuiltInModules.h"
#include "HMModuleHost.h"
#include "HMPlugin.h"
#include "HMPluginBundleSearch.h"
#include "HMPluginConfig.h"
#include "HMPluginDeactivateInfo.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginSwitchInfo.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPluginInterface.h"
#include "KTZSettings.h"
#include "QVExploreService.h"
#include "QVWidgets.h"
#include "ZarvoMessageBox.h"
#include "ZarvoModuleButton.h"
#include "ZarvoNestedToolButton.h"
#include "ZarvoVToolbar.h"

int HMPluginMgr::initialize() {
  HMPluginMgrAssertMainThread();
  qRegisterMetaType<HMPluginDeactivateInfo>("HMPluginDeactivateInfo");
  if (!fExploreService) fExploreService = QVExploreService::sharedInstanceAddRef();
  return 0;
}

namespace {
// How a kind's record is prepared once its object is attached.
enum class ModuleButtons { ConfigAndButton, Internal };

void LoadBuiltInModule(HMPluginMgr& manager, HMBuiltInModules::Kind kind, ModuleButtons buttons) {
  KTZPluginInterface* module = HMBuiltInModules::create(kind);
  if (!module) {
    HMPluginMgrNote(QStringLiteral("HMPluginMgr::loadPlugins() %1 not built").arg(HMBuiltInModules::kindName(kind)));
    return;
  }
  QVRef<HMPlugin> plugin(new HMPlugin);
  plugin->setInstance(module);
  if (buttons == ModuleButtons::Internal) {
    plugin->loadInternal();
  } else {
    plugin->initPluginConfig();
    plugin->loadButton();
  }
  manager.appendPlugin(plugin.get());
}
}  // namespace

int HMPluginMgr::loadPlugins() {
  HMPluginMgrAssertMainThread();
  using Kind = HMBuiltInModules::Kind;
  HMHostConfig* config = HMHostConfig::sharedInstance();
  if (config->mBrowseModuleIncluded) LoadBuiltInModule(*this, Kind::Browse, ModuleButtons::ConfigAndButton);
  if (!config->resizeStandalone()) LoadBuiltInModule(*this, Kind::Edit, ModuleButtons::Internal);
  LoadBuiltInModule(*this, Kind::Resize, ModuleButtons::Internal);
  if (config->defaultHostPluginID() == HMConstants::kQVKTZPluginIDBrowseLight)
    LoadBuiltInModule(*this, Kind::LightBrowser, ModuleButtons::ConfigAndButton);
  if (config->hdrStandalone()) LoadBuiltInModule(*this, Kind::HDR, ModuleButtons::ConfigAndButton);
  LoadBuiltInModule(*this, Kind::Watermark, ModuleButtons::ConfigAndButton);
  return 0;
}

int HMPluginMgr::startupPlugin(KTZHost* host, HMPlugin* plugin) {
  KTZPluginInterface* module = plugin ? plugin->instance() : nullptr;
  if (!module) return 1005;
  KTZSettings* settings = HMUtils::CreateSettingsForProduct(plugin->info().productKey);
  HMPlugin* const outer = fStartingPlugin;
  fStartingPlugin = plugin;
  const int result = module->startup(host, settings);
  fStartingPlugin = outer;
  return result;
}

int HMPluginMgr::startupPlugins(KTZHost* host, ZarvoVToolbar* toolBar) {
  HMPluginMgrAssertMainThread();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  fHost = host;
  fModuleHost = dynamic_cast<HMModuleHost*>(host);
  fToolBar = toolBar;
  if (fToolBar) fToolBar->setFitsButtons(false);
  if (!fSignalMapper) fSignalMapper = new QSignalMapper(this);
  fPersonalities.clear();

  // 1. Start every module; those that started and have buttons are offered.
  int result = 0;
  QMap<QString, HMPlugin*> started;
  for (HMPlugin* plugin : fPlugins) {
    result = startupPlugin(host, plugin);
    if (result != 0) {
      HMPluginMgrLog(result, QStringLiteral("HMPluginMgr::startupPlugins() %1").arg(plugin->info().pluginID));
      continue;
    }
    if (plugin->buttons().isEmpty()) continue;
    fPluginsWithButtons.append(plugin);
    started.insert(plugin->info().pluginID, plugin);
  }

  // 2. Browse: its buttons in the tool bar, its first one answering its shortcut.
  if (HMPlugin* browse = started.value(HMConstants::kQVKTZPluginIDBrowse)) {
    addModuleButtons(browse->buttons());
    if (ZarvoModuleButton* button = browseButton()) {
      button->setShortcutActivatedEnabled(true);
      connect(button, &ZarvoToolButton::shortcutActivated, this, &HMPluginMgr::onBrowseShortcutActivated);
      connect(button, &ZarvoToolButton::shortuctActivatedAmbiguously, this, &HMPluginMgr::onBrowseShortcutActivated);
    }
  }

  // 3. Edit: its personality buttons gathered under one nested "Edit" button.
  if (HMPlugin* edit = started.value(HMConstants::kQVKTZPluginIDProcess)) {
    const bool effects = config->effectsStandalone();
    const QString iconPath = effects ? QStringLiteral(":/QVWidgets/ModuleToolButtons/ModuleEffects.png")
                                     : QStringLiteral(":/QVWidgets/ModuleToolButtons/ModuleEdit.png");
    const QString defaultPersonality =
        effects ? HMConstants::kQVKTZPluginIDDovraEffects : HMConstants::kQVKTZPluginIDDevelop;
    const QImage image = QVWidgetsLoadImage(iconPath);
    if (config->supportsEditButton()) {
      fEditButton = new ZarvoNestedToolButton(image, fToolBar);
      fEditButton->setText(QCoreApplication::translate("HMPluginMgr", "Edit"));
      fEditButton->setToolTip(QCoreApplication::translate("HMPluginMgr", "Edit Photo"));
      connect(fEditButton, &QAbstractButton::clicked, fSignalMapper, qOverload<>(&QSignalMapper::map));
      const QList<ZarvoModuleButton*> buttons = edit->buttons();
      addModuleButtons(buttons);
      fEditButton->setupPopupMenu();
      fEditButton->setMinimumHeight(48);
      fEditButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
      for (ZarvoModuleButton* button : buttons) {
        if (button->personalityID() == defaultPersonality) {
          fEditButton->setDefaultToolButton(button);
          fEditButton->setCurrentToolButton(button);
          fPersonalities.insert(defaultPersonality, KTZPluginPersonality(button->moduleID(), button->personalityID()));
          fSignalMapper->setMapping(fEditButton, defaultPersonality);
        }
        fEditButton->addToolButton(button);
      }
      if (fToolBar) {
        fToolBar->addButton(fEditButton);
        fToolBar->setMinimumHeight(fToolBar->count() * fEditButton->minimumHeight());
      }
    }
  }

  // 4. Resize: its first button in the host's lower right tool well.
  if (config->supportsResize()) {
    if (HMPlugin* resize = started.value(HMConstants::kQVKTZPluginIDResize)) {
      ZarvoModuleButton* button = resize->buttons().value(0);
      if (button) {
        addModuleButtonToRightBottomUtilityToolWell(button, 0);
        button->setShortcutActivatedEnabled(true);
        connect(button, &ZarvoToolButton::shortcutActivated, button, &QAbstractButton::click);
        connect(button, &ZarvoToolButton::shortuctActivatedAmbiguously, button, &QAbstractButton::click);
      }
    }
  }

  // 5. The filter tester's buttons, when there is one.
  if (HMPlugin* tester = started.value(HMConstants::kQVKTZPluginIDFilterTest)) addModuleButtons(tester->buttons());

  setPluginsEnabled(true, -1);
  if (fHost) fHost->setToolWellButtonLabelsVisible(fHost->toolWellButtonLabelsVisible());

  std::stable_sort(fPluginsWithButtons.begin(), fPluginsWithButtons.end(),
                   [](HMPlugin* a, HMPlugin* b) { return HMPlugin::compareByName(a, b, nullptr) < 0; });
  connect(fSignalMapper, &QSignalMapper::mappedString, this, &HMPluginMgr::switchToPluginSlot, Qt::UniqueConnection);

  if (result != 0) HMPluginMgrLog(result, QStringLiteral("HMPluginMgr::startupPlugins()"));
  return result;
}

void HMPluginMgr::shutdown() {
  HMPluginMgrAssertMainThread();
  if (fCurPlugin) {
    HMPluginSwitchInfo empty;
    deactivatePlugin(empty);
  }
  for (HMPlugin* plugin : fPlugins)
    if (plugin->info().wantsShutdown && plugin->instance()) plugin->instance()->shutdown();
}

int HMPluginMgr::loadPlugin(QFileInfo& fileInfo) {
  QVRef<HMPlugin> plugin(new HMPlugin);
  QString message;
  const int result = plugin->load(fileInfo, message);
  if (result != 0) {
    fLoadErrors += message + QLatin1Char('\n');
    HMPluginMgrLog(result, QStringLiteral("HMPluginMgr::loadPlugin() ") + fileInfo.absoluteFilePath());
    return result;
  }
  const QString productModule = HMHostConfig::sharedInstance()->mProductPluginID;
  const KTZPluginInfo& info = plugin->info();
  if (!productModule.isEmpty() && productModule != info.pluginID && !info.loadInEveryProduct) {
    // Dropped: no widget will take its buttons, so they go with the record.
    const QList<ZarvoModuleButton*> buttons = plugin->buttons();
    plugin = QVRef<HMPlugin>();
    qDeleteAll(buttons);
    return 0;
  }
  appendPlugin(plugin.get());
  return 0;
}

int HMPluginMgr::loadPluginsAtPath(QString& folder) {
  // The search prepares the bundles' pattern and, like the rest of the application, loads
  // nothing it finds: code from a folder would run whatever lies there.
  (void)HMPluginBundlePattern();
  QList<QFileInfo> found;
  return HMPluginBundleSearch(folder, &found);
}

void HMPluginMgr::reportPluginLoadFailure() {
  if (fLoadErrors.isEmpty()) return;
  ZarvoMessageBox::warning(nullptr, HMHostConfig::sharedInstance()->productName(), fLoadErrors, QMessageBox::Ok);
  fLoadErrors.clear();
}
