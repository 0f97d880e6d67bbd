// The "Export with Preset" submenu and its filling at each showing.
#include "HMExportPresetMenu.h"

#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "QVWidgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <vector>

namespace {
// The trace's "export: preset menu item TEXT|X Y W H enabled|disabled" lines (test tooling).
const QString kTracePrefix = QStringLiteral("export: preset menu item");
}  // namespace

void setupExportWithPresetMenu(QMenu* menu, const std::function<void(const std::string&)>& callback) {
  if (!menu) return;
  // The previous showing's entries go, and their connections with them.
  menu->clear();
  std::vector<HMExportParams2*> presets;
  const int code = HMExportMgr::sharedInstance()->getPresets(presets);
  if (code != 0 && code != 1007)
    QVLogUTF8("setupExportWithPresetMenu: the export presets could not all be loaded (%d)", code);
  for (HMExportParams2* preset : presets) {
    QAction* action = menu->addAction(preset->name());
    action->setShortcut(QKeySequence());
    const std::string presetID = preset->presetUuid();
    QObject::connect(action, &QAction::triggered, action, [callback, presetID]() {
      if (callback) callback(presetID);
    });
    preset->Release();
  }
  HMUtils::traceMenuEntries(menu, kTracePrefix);
}

QMenu* HMUtils::createExportWithPresetMenu(QMenu* parent, bool styled,
                                           const std::function<void(const std::string&)>& callback) {
  const QString title = QCoreApplication::translate("QObject", "Export with Preset");
  QMenu* menu = styled ? QVWidgetsCreateStyledMenu(title, parent) : new QMenu(title, parent);
  if (parent) {
    parent->addMenu(menu);
    QObject::connect(parent, &QMenu::aboutToShow, menu, [parent, menu]() { HMUtils::traceMenuEntries(parent, kTracePrefix, menu->menuAction()); });
  }
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, callback]() { setupExportWithPresetMenu(menu, callback); });
  return menu;
}
