// What the runners of one export share: the next sequence number of each set of naming rules
// and the folders known to be there, each map under a lock of its own (any thread).
#pragma once

#include <QHash>
#include <QString>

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

 private:
  mutable std::mutex fSequenceLock;
  std::map<const void*, int> fSequences;
  mutable std::mutex fFolderLock;
  QHash<QString, bool> fFolders;
};
