// Walking a folder for module bundles, with a depth limit and a loop guard.
#include "HMPluginBundleSearch.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QSet>

namespace {

using HMBundleSearchNode = QPair<quint64, quint64>;  // device, inode

// stat() follows links, so a folder reached by two paths gives the same pair. False when the path
// can't be examined.
bool HMBundleSearchNodeOf(const QString& path, HMBundleSearchNode* node) {
  struct stat st;
  if (stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  *node = {quint64(st.st_dev), quint64(st.st_ino)};
  return true;
}

void HMBundleSearchWalk(const QString& folder, int depth, QSet<HMBundleSearchNode>& visited, QList<QFileInfo>* found) {
  HMBundleSearchNode node;
  // The folder searched has depth 0, so a folder at depth 16 is still listed and one at depth 17
  // is not. The node is recorded before the entries are walked, so a link back to a parent folder
  // ends here.
  if (depth > kHMPluginBundleSearchMaxDepth || !HMBundleSearchNodeOf(folder, &node) || visited.contains(node)) return;
  visited.insert(node);
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  for (QFileInfo entry : entries) {
    if (entry.isSymLink()) {
      // The target stands for the link; a dangling link is skipped.
      const QString target = entry.canonicalFilePath();
      if (target.isEmpty()) continue;
      entry = QFileInfo(target);
    }
    // Added before the walk's own checks: a folder that is too deep or already visited still
    // appears itself, only its contents are not walked again.
    found->append(entry);
    if (entry.isDir()) HMBundleSearchWalk(entry.absoluteFilePath(), depth + 1, visited, found);
  }
}

}  // namespace

int HMPluginBundleSearch(const QString& folder, QList<QFileInfo>* found) {
  if (!found) return 0;
  QSet<HMBundleSearchNode> visited;
  HMBundleSearchWalk(folder, 0, visited, found);
  return 0;
}

QString HMPluginBundlePattern() { return QCoreApplication::translate("HMPluginMgr", "*.ktzplugin"); }
