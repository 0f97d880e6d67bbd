// The albums menus' entries on the screen, for the program tests.
#include "BRAlbumsMenuTrace.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "HMUtils.h"

namespace {

void TraceEntries(QMenu* menu, const QString& prefix) {
  if (!menu->isVisible()) return;
  for (QAction* entry : menu->actions()) {
    if (entry->isSeparator() || !entry->isVisible()) continue;
    if (entry->menu()) BRAlbumsMenuTrace::traceWhenShown(entry->menu(), prefix);
    const QRect r = menu->actionGeometry(entry);
    const QPoint at = menu->mapToGlobal(r.topLeft());
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
            .arg(prefix)
            .arg(at.x())
            .arg(at.y())
            .arg(r.width())
            .arg(r.height())
            .arg(entry->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
            .arg(entry->text().remove(QLatin1Char('&'))));
  }
}

}  // namespace

void BRAlbumsMenuTrace::traceWhenShown(QMenu* menu, const QString& prefix) {
  if (!menu || !HMUtils::startupTraceEnabled() || menu->property("albumsTraced").toBool()) return;
  menu->setProperty("albumsTraced", true);
  QObject::connect(menu, &QMenu::aboutToShow, menu,
                   [menu, prefix] { QTimer::singleShot(0, menu, [menu, prefix] { TraceEntries(menu, prefix); }); });
  // A menu about to show, or on the screen already, is traced once the event loop runs.
  QTimer::singleShot(0, menu, [menu, prefix] { TraceEntries(menu, prefix); });
}
