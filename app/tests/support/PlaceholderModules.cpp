// The test modules of the six built-in kinds.
#include "PlaceholderModules.h"

#include "HMConstants.h"
#include "KTZTypes.h"
#include "ModuleJournal.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

namespace moduletest {

namespace {
// Builds the descriptions of the six module kinds and puts one PlaceholderModule per kind into the
// HMBuiltInModules table. The description functions return fresh values, which
// PlaceholderModuleSet copies into modules it owns. The factories it registers hand out plain
// pointers to those same modules, so a field set through the set's accessors also shows in the
// module a factory returned. The set must therefore outlive whoever uses those pointers.
QString Text(CFStringRef text) { return QVQtCF::toQString(text); }

// Fixes the owning module to the edit module's id, so it suits only that module's personalities.
// The name doubles as the tooltip, and an empty shortcut string gives an empty key sequence.
KTZPluginPersonality Personality(const QString& id, CFStringRef name, CFStringRef buttonText, float order,
                                 const QString& shortcut) {
  KTZPluginPersonality personality(HMConstants::kQVKTZPluginIDProcess, id);
  personality.name = Text(name);
  personality.buttonText = Text(buttonText);
  personality.toolTip = Text(name);
  personality.order = order;
  personality.shortcut = QKeySequence(shortcut);
  return personality;
}
}  // namespace

KTZPluginInfo BrowseDescription() {
  KTZPluginInfo info;
  info.pluginID = HMConstants::kQVKTZPluginIDBrowse;
  info.productKey = Text(kQVProductBrowse);
  info.buttonName = Text(kQVModuleButtonNameBrowse);
  info.shortcut = QKeySequence(QStringLiteral("Ctrl+G"));
  info.isBrowser = true;
  info.environment = kKTZPluginEnvironmentLayers;
  info.presetExtension = Text(kQVPresetExtBrowse);
  return info;
}

KTZPluginInfo EditDescription() {
  KTZPluginInfo info;
  info.pluginID = HMConstants::kQVKTZPluginIDProcess;
  info.productKey = Text(kQVProductDovraLayers);
  info.editsPhotos = true;
  info.nonDestructive = true;
  info.skipLayerChecks = true;
  info.confirmCancel = true;
  info.showSaveAndClose = true;
  info.showSync = true;
  info.showReset = true;
  info.previewer = kKTZPreviewerMain;
  info.environment = kKTZPluginEnvironmentLayers;
  info.presetExtension = Text(kQVPresetExtDovraEffects);
  // Listed out of order: the buttons follow the order values.
  info.personalities = {
      Personality(HMConstants::kQVKTZPluginIDZandrel, kQVProductZandrel, kQVModuleButtonNameZandrel, 5, QString()),
      Personality(HMConstants::kQVKTZPluginIDDevelop, kQVProductDevelop, kQVModuleButtonNameDevelop, 1,
                  QStringLiteral("Ctrl+E")),
      Personality(HMConstants::kQVKTZPluginIDDovraEffects, kQVProductDovraEffects, kQVModuleButtonNameEffects, 2,
                  QString()),
      Personality(HMConstants::kQVKTZPluginIDDovraPortrait, kQVProductDovraPortrait, kQVModuleButtonNamePortrait, 3,
                  QString()),
      Personality(HMConstants::kQVKTZPluginIDLocalAdjustments, kQVProductDovraEffects,
                  kQVModuleButtonNameLocalAdjustments, 4, QString()),
  };
  return info;
}

KTZPluginInfo ResizeDescription() {
  KTZPluginInfo info;
  info.pluginID = HMConstants::kQVKTZPluginIDResize;
  info.productKey = Text(kQVProductResize);
  info.buttonName = Text(kQVModuleButtonNameResize);
  info.shortcut = QKeySequence(QStringLiteral("Ctrl+R"));
  info.editsPhotos = true;
  info.acceptsFiles = true;
  info.environment = kKTZPluginEnvironmentLayers;
  info.presetExtension = Text(kQVPresetExtResize);
  // Built without the Personality helper, which would name the edit module as owner and set a
  // button text. Here the module and its personality share one id.
  KTZPluginPersonality personality(HMConstants::kQVKTZPluginIDResize, HMConstants::kQVKTZPluginIDResize);
  personality.name = Text(kQVProductResize);
  info.personalities = {personality};
  return info;
}

// Has the same product key and button name as BrowseDescription, so a test has to tell the two by
// module id or environment.
KTZPluginInfo LightBrowserDescription() {
  KTZPluginInfo info;
  info.pluginID = HMConstants::kQVKTZPluginIDBrowseLight;
  info.productKey = Text(kQVProductBrowse);
  info.buttonName = Text(kQVModuleButtonNameBrowse);
  info.isBrowser = true;
  info.environment = kKTZPluginEnvironmentBrowseLight;
  return info;
}

KTZPluginInfo HDRDescription() {
  KTZPluginInfo info;
  info.pluginID = HMConstants::kQVKTZPluginIDHDR;
  info.productKey = Text(kQVProductHDR);
  info.buttonName = Text(kQVModuleButtonNameHDR);
  info.editsPhotos = true;
  info.loadsOwnPhotos = true;
  info.wantsShutdown = true;
  info.environment = kKTZPluginEnvironmentLayers;
  info.presetExtension = Text(kQVPresetExtHDR);
  return info;
}

KTZPluginInfo WatermarkDescription() {
  KTZPluginInfo info;
  info.pluginID = HMConstants::kQVKTZPluginIDDovraWatermark;
  info.productKey = Text(kQVProductDovraWatermark);
  info.environment = kKTZPluginEnvironmentLayers;
  info.presetExtension = Text(kQVPresetExtDovraWatermark);
  return info;
}

PlaceholderModuleSet::PlaceholderModuleSet() {
  using Kind = HMBuiltInModules::Kind;
  // The rows must stand in the order of the Kind values, because the loop uses the kind as the
  // index; a further kind needs its own row here.
  const KTZPluginInfo descriptions[] = {BrowseDescription(),       EditDescription(), ResizeDescription(),
                                        LightBrowserDescription(), HDRDescription(),  WatermarkDescription()};
  for (int kind = 0; kind < HMBuiltInModules::kKindCount; ++kind) {
    fModules[kind] = std::make_unique<PlaceholderModule>(descriptions[kind]);
    // The lambda captures this pointer by value and returns it on each call, so a factory never
    // makes a second module and what the module recorded adds up over repeated requests. Ownership
    // stays with fModules.
    PlaceholderModule* module = fModules[kind].get();
    HMBuiltInModules::setFactory(Kind(kind), [module] { return module; });
  }
  // Only the edit module loads the photos it is handed and gives a controller back on leaving with
  // apply; the others keep both flags off.
  edit().handControllerOnDone = true;
  edit().opensHandedDocs = true;
  HMBuiltInModules::setBrowseGridViewAction(
      [] { ModuleJournal::shared().add(QStringLiteral("showGridView"), HMConstants::kQVKTZPluginIDBrowse); });
}

// The factories go first: the modules are destroyed after this body has run, so no registered
// factory is left pointing at a deleted module. The entries are cleared by kind, whoever
// registered them, so two sets should not live at the same time.
PlaceholderModuleSet::~PlaceholderModuleSet() {
  for (int kind = 0; kind < HMBuiltInModules::kKindCount; ++kind)
    HMBuiltInModules::setFactory(HMBuiltInModules::Kind(kind), nullptr);
  HMBuiltInModules::setBrowseGridViewAction(nullptr);
}

}  // namespace moduletest
