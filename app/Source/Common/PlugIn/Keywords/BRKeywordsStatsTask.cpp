// The keyword counts of the view and the selection.
#include "BRKeywordsStatsTask.h"

#include <QSet>

#include "QVExploreService.h"

namespace {

// Registered once for the queued signal.
const int kStatsType = qRegisterMetaType<BRKeywordsStats>("BRKeywordsStats");

}  // namespace

BRKeywordsStatsTask::BRKeywordsStatsTask(const QList<QVExploreKey>& viewKeys, const QList<QVExploreKey>& selectedKeys)
    : fViewKeys(viewKeys), fSelectedKeys(selectedKeys) {
  Q_UNUSED(kStatsType);
}

// Joining here is required: the worker uses this object's members, and destroying a std::thread
// that is still joinable ends the program.
BRKeywordsStatsTask::~BRKeywordsStatsTask() { wait(); }

void BRKeywordsStatsTask::start(QThread::Priority) {
  // The thread stays joinable until wait joins it, even after run has ended, so a repeated start
  // before that does nothing.
  if (!fThread.joinable()) fThread = std::thread([this] { run(); });
}

bool BRKeywordsStatsTask::wait(int) {
  if (fThread.joinable()) fThread.join();
  return true;
}

BRKeywordsStats BRKeywordsStatsTask::count(const QList<QVExploreKey>& viewKeys, const QList<QVExploreKey>& selectedKeys,
                                           const std::atomic<bool>* cancelled) {
  BRKeywordsStats stats;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return stats;
  // The set drops duplicate keys, so its size is the number of distinct selected photos that the
  // states are measured against.
  const QSet<QVExploreKey> selected(selectedKeys.cbegin(), selectedKeys.cend());
  for (const QVExploreKey& key : viewKeys) {
    if (cancelled && cancelled->load()) {
      service->Release();
      return {};
    }
    QStringList carried;
    if (service->keywordsOf(key, &carried) != 0) continue;  // logged by the catalogue
    const bool isSelected = selected.contains(key);
    for (const QString& keyword : std::as_const(carried)) {
      QString path = keyword.trimmed();
      // Spellings with and without the closing bar fall into one entry.
      if (!path.endsWith(QLatin1Char('|'))) path += QLatin1Char('|');
      _BRKeywordsStatsEntry& entry = stats[path];
      ++entry.count;
      if (isSelected) ++entry.selectedCount;
    }
  }
  service->Release();
  const int selectedCount = int(selected.size());
  for (_BRKeywordsStatsEntry& entry : stats) {
    // With 3 photos selected, a keyword on 3 of them is kAll, on 2 kSome, and on none it keeps
    // kNone. The first test needs selectedCount above 0, or an empty selection would match 0 == 0.
    if (selectedCount > 0 && entry.selectedCount == selectedCount)
      entry.state = _BRKeywordsStatsEntry::kAll;
    else if (entry.selectedCount > 0)
      entry.state = _BRKeywordsStatsEntry::kSome;
  }
  return stats;
}

void BRKeywordsStatsTask::run() {
  const BRKeywordsStats stats = count(fViewKeys, fSelectedKeys, &fCancelled);
  // Checked again because a cancel can arrive after the last photo was counted.
  if (!fCancelled.load()) emit keywordStatsReady(stats);
}
