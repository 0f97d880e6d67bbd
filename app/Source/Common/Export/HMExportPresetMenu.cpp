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
#include <QPointer>
#include <QTimer>

#include <vector>

namespace {
// The trace's "export: preset menu item TEXT|X Y W H enabled|disabled" of each entry of a shown
// menu, once it is placed (test tooling: with the start-up trace only). Of the parent menu only
// the submenu's own entry is traced.
void TraceEntries(QMenu* shown, QAction* only) {
  if (!HMUtils::startupTraceEnabled()) return;
  QPointer<QMenu> menu(shown);
  QTimer::singleShot(0, shown, [menu, only] {
    if (!menu || !menu->isVisible()) return;
    for (QAction* entry : menu->actions()) {
      if (entry->isSeparator() || (only && entry != only)) continue;
      const QRect r = menu->actionGeometry(entry);
      const QPoint at = menu->mapToGlobal(r.topLeft());
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: preset menu item %1|%2 %3 %4 %5 %6")
                                               .arg(entry->text())
                                               .arg(at.x())
                                               .arg(at.y())
                                               .arg(r.width())
                                               .arg(r.height())
                                               .arg(entry->isEnabled() ? "enabled" : "disabled"));
    }
  });
}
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
  TraceEntries(menu, nullptr);
}

QMenu* HMUtils::createExportWithPresetMenu(QMenu* parent, bool styled,
                                           const std::function<void(const std::string&)>& callback) {
  const QString title = QCoreApplication::translate("QObject", "Export with Preset");
  QMenu* menu = styled ? QVWidgetsCreateStyledMenu(title, parent) : new QMenu(title, parent);
  if (parent) {
    parent->addMenu(menu);
    QObject::connect(parent, &QMenu::aboutToShow, menu, [parent, menu]() { TraceEntries(parent, menu->menuAction()); });
  }
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, callback]() { setupExportWithPresetMenu(menu, callback); });
  return menu;
}
