// The colour table filter's choice of table and its reading.
#include "QVCoreFilterColorTable.h"

#include <QMutex>
#include <QMutexLocker>

#include "QVCoreStackItem.h"
#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "render/QVStackColorTable.h"

namespace {
// Turns a colour table's category, name and user flag into a file path through an installed
// finder, then loads that file. One finder serves every caller: setFinder replaces it and find
// copies it, both under the same lock. loadTable and check go through the same lookup and load, so
// they agree on which tables are usable, while checkText parses text that has no file.
QMutex gColorTableFinderLock;
// Hold gColorTableFinderLock while using the returned reference.
QVCoreFilterColorTable::Finder& ColorTableFinder() {
  static QVCoreFilterColorTable::Finder finder;
  return finder;
}
}  // namespace

void QVCoreFilterColorTable::setFinder(Finder finder) {
  QMutexLocker hold(&gColorTableFinderLock);
  ColorTableFinder() = std::move(finder);
}

bool QVCoreFilterColorTable::find(const QString& category, const QString& name, bool user, QString& path) {
  // The finder is copied under the lock and called after its release, so a slow finder holds up
  // nobody and one that calls setFinder does not deadlock.
  Finder finder;
  {
    QMutexLocker hold(&gColorTableFinderLock);
    finder = ColorTableFinder();
  }
  // With no finder installed, nothing is found.
  return finder && finder(category, name, user, path);
}

QString QVCoreFilterColorTable::category(const QVCoreStackItem* item) {
  return item ? QVQtCF::toQString(item->paramCFString(CFSTR("ColorTableCategory"))) : QString();
}

QString QVCoreFilterColorTable::name(const QVCoreStackItem* item) {
  return item ? QVQtCF::toQString(item->paramCFString(CFSTR("ColorTableName"))) : QString();
}

bool QVCoreFilterColorTable::user(const QVCoreStackItem* item) {
  return item && item->paramBool(CFSTR("ColorTableUser"));
}

namespace {
int LoadChosen(const QString& category, const QString& name, bool user, std::shared_ptr<const QVStackColorTable>& out,
               QString* why) {
  QString path;
  if (!QVCoreFilterColorTable::find(category, name, user, path)) {
    // A table the extras no longer hold: the bundle keeps its name and renders as none.
    QVLogUTF8("QVCoreFilterColorTable: no LUT \"%s\" in \"%s\" (1005)", qPrintable(name), qPrintable(category));
    if (why) *why = QStringLiteral("it is no longer in the extras");
    return kQVResultBadParam;
  }
  return stackcolortable::Load(path, out, why);
}
}  // namespace

int QVCoreFilterColorTable::loadTable(const QVCoreStackItem* item, std::shared_ptr<const QVStackColorTable>& out,
                                      QString* why) {
  // Cleared before the first exit, so the caller does not keep the table of an earlier choice when
  // the name is empty or not found.
  out.reset();
  const QString table = name(item);
  // No name means no table was chosen, which is a success with out left null; a name that is not
  // found is an error.
  if (table.isEmpty()) return 0;
  return LoadChosen(category(item), table, user(item), out, why);
}

int QVCoreFilterColorTable::check(const QString& category, const QString& name, bool user, QString* why) {
  // Loaded only for the result code and the reason; the table is dropped on return.
  std::shared_ptr<const QVStackColorTable> table;
  return LoadChosen(category, name, user, table, why);
}

int QVCoreFilterColorTable::checkText(const QByteArray& text, bool threeDL, QString* why) {
  QVStackColorTable table;
  return stackcolortable::Parse(text, threeDL, table, why);
}
