// The folders of this computer's volumes, indexed once for a restore's search of moved folders.
#include "HMRestoreFilesystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "QVLog.h"
#include "QVQtPathUtils.h"
#include "QVStorageVolumes.h"

// Builds an in-memory tree of folder names once, then answers lookups from it without listing the
// disk again. searchRoots picks the starting points, scan fills one tree per root, and bestMatch
// scores the same-named folders that candidates gathers through findFolder. The nodes handed out
// are plain pointers into trees owned by fRoots, so they are valid only while the index lives.
int HMRestoreFilesystem::Node::count(const QString& name) const {
  int n = int(files.count(name));
  for (const auto& folder : folders)
    if (QFileInfo(folder->path).fileName() == name) ++n;
  return n;
}

void HMRestoreFilesystem::Node::findFolder(const QString& name, QList<const Node*>& out) const {
  for (const auto& folder : folders)
    if (QFileInfo(folder->path).fileName() == name) out.append(folder.get());
  for (const auto& folder : folders) folder->findFolder(name, out);
}

void HMRestoreFilesystem::scan(Node& node, int depth) {
  // Hidden entries are not listed, as QDir::Hidden is not among the filters. The sort by name
  // fixes the order of the candidates, which decides ties in bestMatch.
  const QFileInfoList entries =
      QDir(node.path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries) {
    if (entry.isSymLink()) continue;  // never followed, never a candidate
    if (!entry.isDir()) {
      node.files.append(entry.fileName());
      continue;
    }
    // The return ends only this folder's listing; callers go on with their own entries until they
    // too meet a folder. fCapped keeps the log to one line.
    if (fFolders >= kMaxFolders) {
      if (!fCapped) QVLogUTF8("Restore: the folder index stops at %d folders.\n", kMaxFolders);
      fCapped = true;
      return;
    }
    ++fFolders;
    auto child = std::make_unique<Node>();
    child->path = entry.absoluteFilePath();
    // A folder at the depth limit stays empty: it can still be a candidate by name, but it scores
    // 0, so bestMatch never picks it.
    if (depth < kMaxDepth) scan(*child, depth + 1);
    node.folders.push_back(std::move(child));
  }
}

void HMRestoreFilesystem::scan(const QStringList& roots) {
  QElapsedTimer clock;
  clock.start();
  for (const QString& root : roots) {
    const QFileInfo info(root);
    if (!info.isDir() || info.isSymLink()) continue;
    auto node = std::make_unique<Node>();
    node->path = QDir::cleanPath(info.absoluteFilePath());
    scan(*node, 0);
    fRoots.push_back(std::move(node));
  }
  QVLogUTF8("Restore: Took %lld ms to fill the fs cache.\n", (long long)clock.elapsed());
}

QStringList HMRestoreFilesystem::searchRoots() {
  // Home goes in first, so its folders come first among the candidates and win ties.
  QStringList roots{QVQtPathUtils::homeFolder()};
  static const QStringList kPseudo = {"proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup", "cgroup2",
                                      "securityfs", "debugfs", "tracefs", "pstore", "bpf", "mqueue",
                                      "hugetlbfs", "configfs", "fusectl", "autofs", "overlay", "squashfs"};
  for (const QVStorageVolume& volume : QVStorageVolumes::mounted()) {
    const QString root = QDir::cleanPath(volume.root);
    if (root.isEmpty() || root == QLatin1String("/") || !volume.ready) continue;
    if (kPseudo.contains(volume.fileSystemType)) continue;
    if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) ||
        root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run/")) ||
        root == QLatin1String("/boot") || root.startsWith(QLatin1String("/boot/")))
      continue;
    // A volume inside the home folder is indexed with it.
    bool inside = false;
    // The added slash keeps siblings apart: with "/data" kept, "/data/photos" is inside but
    // "/data2" is not.
    for (const QString& kept : roots) inside = inside || root == kept || root.startsWith(kept + QLatin1Char('/'));
    if (!inside) roots.append(root);
  }
  return roots;
}

QList<const HMRestoreFilesystem::Node*> HMRestoreFilesystem::candidates(const QString& path) const {
  // cleanPath drops a trailing slash, which would otherwise give an empty name; "/" still gives
  // one and finds nothing.
  const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
  QList<const Node*> out;
  if (name.isEmpty()) return out;
  for (const auto& root : fRoots) root->findFolder(name, out);
  return out;
}

QString HMRestoreFilesystem::bestMatch(const QString& missingPath, const QStringList& childNames) const {
  const Node* best = nullptr;
  // Starting at 0 with a strict comparison rules out a folder that shares only its name. For the
  // children a.jpg, b.jpg and 2019, a candidate holding a.jpg and 2019 scores 2 and loses to one
  // holding all three.
  int bestScore = 0;
  for (const Node* candidate : candidates(missingPath)) {
    int score = 0;
    for (const QString& name : childNames) score += candidate->count(name);
    // Strictly better only: among equals the first in candidate order stays.
    if (score > bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  if (!best) return QString();
  QVLogUTF8("Restore: Matching <%s> to <%s> with score %d.\n", qUtf8Printable(missingPath), qUtf8Printable(best->path),
            bestScore);
  return best->path;
}
