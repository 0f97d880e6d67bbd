// The dialog geometry and shortcut settings of the settings object: a dialog's frame and its
// splitters' dividers under keys named after the dialog's class, and the shortcut manager's
// two values. All read and written at each call.
#include <QDialog>
#include <QSplitter>

#include "HMSettings.h"

namespace {

QString ClassName(const QDialog* dialog) { return QString::fromUtf8(dialog->metaObject()->className()); }

QString SplitterKey(const QString& className, const QSplitter* splitter) {
  return QStringLiteral("%1SplitterState-%2").arg(className, splitter->objectName());
}

}  // namespace

QString HMSettings::shortcutStyleID() const {
  return directValue(QStringLiteral("ShortcutStyleID"), QString()).toString();
}

void HMSettings::setShortcutStyleID(const QString& styleID) {
  setDirectValue(QStringLiteral("ShortcutStyleID"), styleID);
}

bool HMSettings::shortcutExpandAll() const { return directValue(QStringLiteral("ShortcutExpandAll"), false).toBool(); }

void HMSettings::setShorcutExpandAll(bool expandAll) { setDirectValue(QStringLiteral("ShortcutExpandAll"), expandAll); }

void HMSettings::restoreGeometry(QDialog* dialog) {
  if (!dialog) return;
  const QString name = ClassName(dialog);
  const QByteArray geometry = directValue(name + QStringLiteral("Geometry"), QByteArray()).toByteArray();
  if (!geometry.isEmpty()) dialog->restoreGeometry(geometry);
  for (QSplitter* splitter : dialog->findChildren<QSplitter*>()) {
    const QByteArray state = directValue(SplitterKey(name, splitter), QByteArray()).toByteArray();
    if (!state.isEmpty()) splitter->restoreState(state);
  }
}

void HMSettings::saveGeometry(const QDialog* dialog) {
  if (!dialog) return;
  const QString name = ClassName(dialog);
  setDirectValue(name + QStringLiteral("Geometry"), dialog->saveGeometry());
  for (const QSplitter* splitter : dialog->findChildren<QSplitter*>())
    setDirectValue(SplitterKey(name, splitter), splitter->saveState());
}
