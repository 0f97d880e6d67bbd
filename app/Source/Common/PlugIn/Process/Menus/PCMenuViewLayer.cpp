// The edit module's Layer menu: layers added from files or as colour fills, deleted, duplicated,
// reset, merged and aligned; the Filters submenu of the filter plug-ins by category, listed as it opens.
#include <QAction>
#include <QPointer>
#include <QTimer>

#include "HMHostConfig.h"
#include "PCController.h"
#include "PCMenuView.h"
#include "PCPhotoshopPluginMgr.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVShortcutManager.h"

namespace {
// The user's assignment for deleting the target layer (no fixed key of its own).
constexpr int kDeleteLayerShortcut = 287;
}  // namespace

// Entries for features the host config doesn't support are not made at all, so any lookup by key,
// such as the one in validateLayerMenu, has to allow for a null action. The handlers capture a
// copy of the controller pointer, so they don't depend on this method's locals.
void PCMenuView::buildLayerMenu() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QMenu* layer = makeMenu(kLayerMenu, tr("Layer"));
  PCController* c = fController;
  if (config->supportsAddLayers())
    addItem(layer, kLayerAddFromFile, QVMenuText::kLayerMenuAddLayerFromFile, QVKeySequence::kAddLayerFromFile(),
            [c] { c->insertLayer(); });
  if (config->supportsColorFillLayers()) {
    addItem(layer, kLayerAddColorFill, QVMenuText::kLayerMenuAddColorFillLayer, QKeySequence(),
            [c] { c->insertColorFillLayer(); });
    addItem(layer, kLayerEditColorFill, QVMenuText::kLayerMenuEditColorFill, QKeySequence(),
            [c] { c->editColorFillLayer(); });
  }
  // Closes the group of add and fill entries. With neither feature supported there is no such
  // group, and a separator here would stand first in the menu.
  if (config->supportsAddLayers() || config->supportsColorFillLayers()) layer->addSeparator();
  // The target layer is asked for when the entry is chosen, not when the menu is built, so the
  // layer deleted is the target at that moment.
  QAction* remove = addItem(layer, kLayerDelete, QVMenuText::kLayerMenuDelete, QKeySequence(),
                            [c] { c->deleteLayer(c->targetLayer()); });
  QVShortcutManager::instance()->attachShortcutKey(remove, kDeleteLayerShortcut);
  addItem(layer, kLayerDuplicate, QVMenuText::kLayerMenuDuplicate, QVKeySequence::kDuplicateLayer(),
          [c] { c->duplicateLayer(); });
  addItem(layer, kLayerResetProperties, QVMenuText::kLayerMenuResetLayerProperties, QKeySequence(),
          [c] { c->resetLayerProperties(); });
  if (config->supportsMergeLayers()) {
    layer->addSeparator();
    addItem(layer, kLayerMerge, QVMenuText::kLayerMenuMergeLayer, QVKeySequence::kMergeLayer(),
            [c] { c->mergeLayer(); });
    addItem(layer, kLayerMergeVisible, QVMenuText::kLayerMenuMergeVisible, QVKeySequence::kMergeVisibleLayers(),
            [c] { c->mergeVisible(); });
    addItem(layer, kLayerStamp, QVMenuText::kLayerMenuNewStampedLayer, QVKeySequence::kNewStampedLayer(),
            [c] { c->newStampedLayer(); });
  }
  if (config->supportsAlignVisibleLayers()) {
    layer->addSeparator();
    addItem(layer, kLayerAlignVisible, QVMenuText::kLayerMenuAlignVisibleLayers, QKeySequence(),
            [c] { c->alignLayers(); });
  }
  if (config->supportsThirdPartyPlugins()) {
    layer->addSeparator();
    QMenu* filters = makeSubMenu(layer, kFiltersMenu, tr("Filters"));
    // The submenu starts empty and gets its contents just before it shows, so the plug-in manager
    // isn't started while the menus are being built.
    connect(filters, &QMenu::aboutToShow, this, [this, filters] { fillFiltersMenu(filters); });
  }
}

// Pairs each entry's key with the controller predicate that decides whether it is enabled. An
// entry added in buildLayerMenu needs a row here too, or this pass leaves its state alone.
void PCMenuView::validateLayerMenu() {
  struct Rule {
    int key;
    bool (PCController::*can)() const;
  };
  // Two keys may share a predicate: adding from a file and adding a colour fill both follow
  // canAddNewLayer.
  const Rule rules[] = {
      {kLayerDuplicate, &PCController::canDuplicateLayer},    {kLayerMerge, &PCController::canMergeLayer},
      {kLayerMergeVisible, &PCController::canMergeAllLayers}, {kLayerStamp, &PCController::canStampLayer},
      {kLayerAddFromFile, &PCController::canAddNewLayer},     {kLayerDelete, &PCController::canDeleteLayer},
      {kLayerResetProperties, &PCController::canResetLayerProperties},
      {kLayerAlignVisible, &PCController::canAlignLayers},
      {kLayerAddColorFill, &PCController::canAddNewLayer},     {kLayerEditColorFill, &PCController::canEditColorFillLayer},
  };
  // Tested before the predicate in the && below, so with no document open the predicates aren't
  // called and the entries found are disabled.
  const bool open = documentOpen();
  for (const Rule& rule : rules)
    if (QAction* entry = action(rule.key)) entry->setEnabled(open && (fController->*rule.can)());
}

void PCMenuView::fillFiltersMenu(QMenu* filters) {
  PCPhotoshopPluginMgr* plugins = PCPhotoshopPluginMgr::sharedInstance();
  plugins->initialize();
  // The previous opening's entries have to go first, or the list would be appended again each time
  // the submenu opens.
  filters->clear();
  if (!plugins->hasPlugins()) {
    filters->addAction(tr("No Filters Found"))->setEnabled(false);
    return;
  }
  PCController* c = fController;
  const auto run = [c](const QString& name) { c->runPSPluginWithName(name); };
  // A std::map iterates in key order, so the categories appear sorted by name whatever order the
  // plug-ins were found in.
  const std::map<QString, QStringList> categories = plugins->createCategoryNameMap();
  for (const auto& [name, members] : categories) {
    // A category with no members is itself something to run: a key "A" with an empty list becomes
    // a plain entry that runs "A", while "B" with two members becomes a submenu of two entries,
    // each running its own name.
    if (members.isEmpty()) {
      // The name is copied into the handler because the map is gone once this method returns. The
      // form name = name is needed since C++17 doesn't allow a structured binding to be captured
      // directly.
      connect(filters->addAction(name), &QAction::triggered, this, [run, name = name] { run(name); });
      continue;
    }
    QMenu* category = filters->addMenu(name);
    // Made afresh as the menu opens: traced as the menus made once are.
    if (fTracing)
      connect(category, &QMenu::aboutToShow, this, [this, shown = QPointer<QMenu>(category)] {
        // aboutToShow comes before the menu is on screen, so the trace is put off until control
        // returns to the event loop. The QPointer turns null if the submenu is destroyed in
        // between.
        QTimer::singleShot(0, this, [shown] { traceShownMenu(shown); });
      });
    for (const QString& member : members)
      connect(category->addAction(member), &QAction::triggered, this, [run, member] { run(member); });
  }
}
