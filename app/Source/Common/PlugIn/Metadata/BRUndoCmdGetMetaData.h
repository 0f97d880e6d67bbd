// The merged metadata record of a selection: each photo's record read from the catalogue (on a
// worker of its own under the progress window for more than ten), every compared field on which
// they differ marked "<Mixed>". An undo command in form only: run once with redo, never pushed.
#pragma once

#include <QList>
#include <QStringList>
#include <QThread>
#include <QUndoCommand>

#include <atomic>
#include <functional>

#include "QVExploreKey.h"
#include "QVProgress.h"

class QVExploreMetadataProperties;

class BRUndoCmdGetMetaData : public QThread, public QUndoCommand {
 public:
  // Up to this many keys are merged here, without a worker or a window.
  static constexpr int kMergedHere = 10;
  // The photos' items and keyword links are read this many photos at a time.
  static constexpr int kReadBlock = 1000;

  // handOver (may be empty) gets the merged record (borrowed: it takes a reference of its own
  // to keep it) unless the merge was cancelled.
  BRUndoCmdGetMetaData(QObject* parent, const QList<QVExploreKey>& keys,
                       std::function<void(QVExploreMetadataProperties*)> handOver);
  ~BRUndoCmdGetMetaData() override;

  void undo() override {}
  void redo() override;
  // The merged record (borrowed), null before the first run.
  QVExploreMetadataProperties* merged() const { return fMerged; }
  bool withProgress() const { return fWithProgress; }
  bool cancelled() const { return fCancelled; }
  // Whether the photos read differ in their rating, like flag or colour label (the merged record
  // keeps the first photo's; the common controls show these as mixed).
  struct MarksMixed {
    bool rating = false;
    bool flag = false;
    bool label = false;
  };
  MarksMixed marksMixed() const { return fMarks; }

  // Marks the fields of merged that differ from other (merged's lock held).
  static void updateForMixedMetaData(QVExploreMetadataProperties* merged, const QVExploreMetadataProperties* other);
  // The same entries in any order (duplicates count).
  static bool stringListAreTheSame(const QStringList& a, const QStringList& b);
  // The mark a merged record holds in a field whose photos differ ("<Mixed>").
  static QString mixedMark();

 protected:
  void run() override;

 private:
  QList<QVExploreKey> fKeys;
  std::function<void(QVExploreMetadataProperties*)> fHandOver;
  QVExploreMetadataProperties* fMerged = nullptr;
  bool fWithProgress = false;
  QVProgressRef fProgress = nullptr;
  std::atomic<bool> fCancelled{false};
  MarksMixed fMarks;
};
