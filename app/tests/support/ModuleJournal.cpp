// The shared journal of module calls, host calls and manager signals.
#include "ModuleJournal.h"

#include <QObject>

#include "HMPlugin.h"
#include "HMPluginDeactivateInfo.h"
#include "HMPluginMgr.h"
#include "HMToolManager.h"

namespace moduletest {

// Keeps one process-wide list of entries that modules and signal handlers append to and tests
// query by operation name or by order. Entries pile up until clear is called, so whoever starts a
// new scenario clears first. Queries return copies, except entries(), which refers to the live
// list.
ModuleJournal& ModuleJournal::shared() {
  static ModuleJournal journal;
  return journal;
}

void ModuleJournal::add(const QString& operation, const QString& moduleID, int exitMode, const QString& detail) {
  fEntries.append({operation, moduleID, exitMode, detail});
}

QStringList ModuleJournal::operations() const {
  QStringList operations;
  for (const JournalEntry& entry : fEntries) operations.append(entry.operation);
  return operations;
}

QList<JournalEntry> ModuleJournal::entriesOf(const QString& operation) const {
  QList<JournalEntry> found;
  for (const JournalEntry& entry : fEntries)
    if (entry.operation == operation) found.append(entry);
  return found;
}

bool ModuleJournal::containsInOrder(const QStringList& sequence) const {
  // One pass, matching greedily. For the operations A, X, B the sequence A, B takes next from 0 to
  // 1 to 2 and succeeds, while B, A stops at 1. An empty sequence succeeds at once.
  int next = 0;
  for (const JournalEntry& entry : fEntries)
    if (next < sequence.size() && entry.operation == sequence[next]) ++next;
  return next == sequence.size();
}

void ModuleJournal::watch(HMPluginMgr* manager) {
  // The manager is also the context object, so Qt drops these connections when it is destroyed.
  QObject::connect(manager, &HMPluginMgr::pluginAboutToSwitch, manager, [this](HMPlugin* plugin) {
    add(QStringLiteral("pluginAboutToSwitch"), plugin ? plugin->info().pluginID : QString());
  });
  QObject::connect(manager, &HMPluginMgr::pluginDeactivated, manager, [this](const HMPluginDeactivateInfo& info) {
    add(QStringLiteral("pluginDeactivated"), info.pluginID, info.exitMode);
  });
  QObject::connect(manager, &HMPluginMgr::pluginSwitched, manager, [this](HMPlugin* plugin) {
    add(QStringLiteral("pluginSwitched"), plugin ? plugin->info().pluginID : QString());
  });
  // This is a single slot, not a connection: watching again replaces the observer instead of
  // adding a second one.
  HMToolManager::observer() = [this](HMToolManager*) { add(QStringLiteral("RemoveAllTools")); };
}

}  // namespace moduletest
