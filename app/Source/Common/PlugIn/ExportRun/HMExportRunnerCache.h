// What the runners of one export share: the next sequence number of each set of naming rules,
// the folders known to be there, the files the export means to write and the pictures of asset
// files (watermark logos), each under a lock of its own (any thread).
#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <atomic>
#include <map>
#include <mutex>

class HMExportRunnerCache {
 public:
  // The next number of the rules (by their address): false when none was used yet.
  bool nextSequence(const void* rules, int& out) const {
    std::lock_guard<std::mutex> hold(fSequenceLock);
    const auto found = fSequences.find(rules);
    if (found == fSequences.end()) return false;
    out = found->second;
    return true;
  }
  void setNextSequence(const void* rules, int next) {
    std::lock_guard<std::mutex> hold(fSequenceLock);
    fSequences[rules] = next;
  }
  // Whether the folder was found or made during this export.
  bool pathExists(const QString& folder) const {
    std::lock_guard<std::mutex> hold(fFolderLock);
    return fFolders.contains(folder);
  }
  void setPathExists(const QString& folder) {
    std::lock_guard<std::mutex> hold(fFolderLock);
    fFolders.insert(folder, true);
  }

  // A file another photo of this export has taken the name of (it may not be written yet).
  bool isClaimed(const QString& path) const {
    std::lock_guard<std::mutex> hold(fClaimLock);
    return fClaimed.contains(path);
  }
  void claim(const QString& path) {
    std::lock_guard<std::mutex> hold(fClaimLock);
    fClaimed.insert(path);
  }

  // The export's logging level (at 2 or more a logo's first read is logged).
  void setLogLevel(int level) { fLogLevel.store(level, std::memory_order_relaxed); }
  int logLevel() const { return fLogLevel.load(std::memory_order_relaxed); }
  // The picture of an asset file, read once per export and shared (a copy on write): 0; 1122
  // for a file that is not there or holds no picture; 1002 for one that declares more pixels than
  // the decoders take. The answer of the first read stands for the whole export.
  int getAssetCopy(const QString& path, QImage& out);
  // The same read, uncached.
  static int loadAsset(const QString& path, QImage& out);

 private:
  struct Asset {
    QImage picture;
    int code = 0;
  };
  std::atomic<int> fLogLevel{0};
  mutable std::mutex fAssetLock;
  QHash<QString, Asset> fAssets;
  mutable std::mutex fSequenceLock;
  std::map<const void*, int> fSequences;
  mutable std::mutex fFolderLock;
  QHash<QString, bool> fFolders;
  mutable std::mutex fClaimLock;
  QSet<QString> fClaimed;
};
