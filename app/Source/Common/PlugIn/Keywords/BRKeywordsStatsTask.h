// The keywords pane's counts on a thread of their own: per keyword, how many photos of the view
// carry it and whether all, some or none of the selected ones do; one result per run, none once
// cancelled.
#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <thread>

#include "QVExploreKey.h"

struct _BRKeywordsStatsEntry {
  enum State { kNone = 1, kAll = 2, kSome = 3 };
  int count = 0;          // photos of the view that carry the keyword
  int selectedCount = 0;  // selected photos among them
  int state = kNone;
};
Q_DECLARE_METATYPE(_BRKeywordsStatsEntry)

using BRKeywordsStats = QMap<QString, _BRKeywordsStatsEntry>;

// The worker is a thread of the C++ library, joined by wait: its end is seen by every checker of
// threads, and nothing of the task is touched once wait has returned.
class BRKeywordsStatsTask : public QObject {
  Q_OBJECT

 public:
  BRKeywordsStatsTask(const QList<QVExploreKey>& viewKeys, const QList<QVExploreKey>& selectedKeys);
  ~BRKeywordsStatsTask() override;

  // Starts the worker once (the priority is the caller's own).
  void start(QThread::Priority priority = QThread::InheritPriority);
  // Waits for the worker to end (at once when it never started); true.
  bool wait(int = -1);
  // The worker stops before its next photo and emits nothing.
  void cancel() { fCancelled.store(true); }

  // The counts of one photo list (the worker's body, any thread); keys are the keyword paths
  // trimmed and ending with "|". Empty when cancelled midway.
  static BRKeywordsStats count(const QList<QVExploreKey>& viewKeys, const QList<QVExploreKey>& selectedKeys,
                               const std::atomic<bool>* cancelled = nullptr);

 signals:
  void keywordStatsReady(const BRKeywordsStats& stats);

 private:
  void run();

  std::thread fThread;
  std::atomic<bool> fCancelled{false};
  QList<QVExploreKey> fViewKeys;
  QList<QVExploreKey> fSelectedKeys;
};
