// The resize module's context of its preset browser's context menu.
#include "GDPresetBrowserContextMenuContext.h"

#include <QUndoCommand>

#include "GDMenuController.h"
#include "GDMenuView.h"
#include "GDPlugin.h"
#include "IQVPreferences.h"
#include "KTZHost.h"
#include "QVLog.h"
#include "QVQtPath.h"

// Installs itself in the browser at once, preparing it before the context is set. The plugin is a
// plain pointer and must outlive this object and its callbacks. The browser is held in a QPointer,
// which turns null if the browser goes first.
GDPresetBrowserContextMenuContext::GDPresetBrowserContextMenuContext(GDPlugin* plugin, ZarvoPresetBrowser* browser,
                                                                     PushUndo pushUndo, std::function<void()> done)
    : fPlugin(plugin), fBrowser(browser), fPushUndo(std::move(pushUndo)), fDone(std::move(done)) {
  if (fBrowser) {
    fBrowser->prepareMenuContext();
    fBrowser->setMenuContext(this);
  }
}

GDPresetBrowserContextMenuContext::~GDPresetBrowserContextMenuContext() {
  // If the browser is already gone there is nothing to take the context out of.
  if (fBrowser) fBrowser->removeMenuContext(this);
}

QWidget* GDPresetBrowserContextMenuContext::parent() {
  KTZHost* host = fPlugin ? fPlugin->host() : nullptr;
  if (host && host->hostWindow()) return host->hostWindow();
  return fBrowser ? fBrowser->window() : nullptr;
}

// Owns the command from here on, so the caller must not use it after the call.
void GDPresetBrowserContextMenuContext::pushUndoCommand(QUndoCommand* command) {
  // Handed over: without a push it is kept nowhere.
  if (fPushUndo)
    fPushUndo(command);
  else
    delete command;
}

IQVPreferences* GDPresetBrowserContextMenuContext::makePreferences() {
  KTZHost* host = fPlugin ? fPlugin->host() : nullptr;
  IQVPreferences* preferences = host ? host->getSharedPreferences() : nullptr;
  // The caller releases what it gets; without this reference it would give up one that belongs to
  // the host.
  if (preferences) preferences->AddRef();
  return preferences;
}

// The callback copies the plugin and done and not this, so it may run after the context is gone.
// The menu is looked up when it runs, not when it is made. done runs just when the menu reports
// that the command was triggered.
IQVPresetBrowserMenuContext::PresetCallback GDPresetBrowserContextMenuContext::presetCommand(int menuKey) {
  GDPlugin* plugin = fPlugin;
  std::function<void()> done = fDone;
  return [plugin, menuKey, done](const QString& preset) {
    GDMenuController* menus = plugin ? plugin->menus() : nullptr;
    if (menus && menus->view()->triggerPreset(menuKey, preset) && done) done();
  };
}

IQVPresetBrowserMenuContext::PresetCallback GDPresetBrowserContextMenuContext::usePresetCallback() {
  return presetCommand(GDMenuView::kApplyPresetMenu);
}

IQVPresetBrowserMenuContext::PresetCallback GDPresetBrowserContextMenuContext::updatePresetCallback() {
  return presetCommand(GDMenuView::kUpdatePresetMenu);
}

IQVPresetBrowserMenuContext::PresetCallback GDPresetBrowserContextMenuContext::renamePresetCallback() {
  return presetCommand(GDMenuView::kRenamePresetMenu);
}

// The question before deleting comes from the menu's handler, so none is asked here.
IQVPresetBrowserMenuContext::PresetCallback GDPresetBrowserContextMenuContext::deletePresetCallback() {
  return presetCommand(GDMenuView::kDeletePresetMenu);
}

IQVPresetBrowserMenuContext::PresetCallback GDPresetBrowserContextMenuContext::exportPresetCallback() {
  return presetCommand(GDMenuView::kExportPresetMenu);
}

IQVPresetBrowserMenuContext::Callback GDPresetBrowserContextMenuContext::importPresetCallback() {
  GDPlugin* plugin = fPlugin;
  std::function<void()> done = fDone;
  return [plugin, done] {
    GDMenuController* menus = plugin ? plugin->menus() : nullptr;
    if (menus && menus->view()->trigger(GDMenuView::kSettingsImportPresets) && done) done();
  };
}

// Goes straight to the host and not through the menu, so done does not run. A failure is logged
// without a message, and 1007 is not logged.
IQVPresetBrowserMenuContext::ExportCategoryCallback GDPresetBrowserContextMenuContext::exportPresetCategoryCallback() {
  GDPlugin* plugin = fPlugin;
  return [plugin](const QString& category, const QString& destination) {
    KTZHost* host = plugin ? plugin->host() : nullptr;
    if (!host) return;
    if (const int err = host->exportPresetCategory(category.toStdString(), QVQtPath(destination));
        err != 0 && err != 1007)
      QVLogEvent(err, __FILE__, __LINE__);
  };
}
