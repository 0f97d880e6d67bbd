// The index of the folders on this computer's volumes that a restore searches for catalogued
// folders that moved: names down to four levels below each root, links and pseudo file systems left out.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class HMRestoreFilesystem {
 public:
  static constexpr int kMaxDepth = 4;
  static constexpr int kMaxFolders = 200000;

  // One folder of the index: its path, the names of its other entries, its sub-folders.
  struct Node {
    QString path;
    QStringList files;
    std::vector<std::unique_ptr<Node>> folders;
    // Direct entries (folders and files) named name.
    int count(const QString& name) const;
    // Descendant folders named name: the direct ones first, then each sub-folder's, in order.
    void findFolder(const QString& name, QList<const Node*>& out) const;
  };

  // Indexes each root (in order; one that is not a folder is skipped): its folders down to
  // kMaxDepth levels below it (a folder at that level is listed without its contents), no link
  // followed, at most kMaxFolders folders in all (then one log line).
  void scan(const QStringList& roots);
  // The roots a restore searches: the home folder (ZELK_HOME when set) and every mounted volume
  // but "/", system and pseudo file systems left out, each once.
  static QStringList searchRoots();
  // Folders of the index named like the last component of path, in root order.
  QList<const Node*> candidates(const QString& path) const;
  // The best place for a missing folder whose entries had these names: the candidate whose direct
  // entries match the most of them (the first in candidate order among equals); empty when none
  // matches any.
  QString bestMatch(const QString& missingPath, const QStringList& childNames) const;
  int folderCount() const { return fFolders; }

 private:
  void scan(Node& node, int depth);
  std::vector<std::unique_ptr<Node>> fRoots;
  int fFolders = 0;
  bool fCapped = false;
};
