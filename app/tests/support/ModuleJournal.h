// The journal the placeholder modules, the recording host and the manager's signals write to:
// one line per call, in order, so a test reads the sequence of a switch.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

class HMPluginMgr;

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace moduletest {

struct JournalEntry {
  QString operation;  // "deactivate", "setViewByIndex", "pluginSwitched" ...
  QString moduleID;   // the module concerned, when there is one
  int exitMode = -1;  // the exit mode of a deactivation, -1 elsewhere
  QString detail;     // the other arguments, as text
};

class ModuleJournal {
 public:
  static ModuleJournal& shared();

  void add(const QString& operation, const QString& moduleID = QString(), int exitMode = -1,
           const QString& detail = QString());
  void clear() { fEntries.clear(); }
  const QList<JournalEntry>& entries() const { return fEntries; }
  // "operation" per entry, in order.
  QStringList operations() const;
  // Entries of one operation, in order.
  QList<JournalEntry> entriesOf(const QString& operation) const;
  int count(const QString& operation) const { return int(entriesOf(operation).size()); }
  // True when `sequence` occurs in the operations in this order (others may lie between).
  bool containsInOrder(const QStringList& sequence) const;

  // Records the manager's three signals as "pluginAboutToSwitch", "pluginDeactivated" (module
  // id and the record's exit mode) and "pluginSwitched"; and the tool manager's RemoveAllTools.
  void watch(HMPluginMgr* manager);

 private:
  QList<JournalEntry> fEntries;
};

}  // namespace moduletest
