// A folder of extras read from disk.
#include "KTZAssetCategory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "KTZAssetItem.h"
#include "QVImageLimits.h"
#include "QVLog.h"

namespace {

// Builds category and item nodes from folders on disk and deletes a category's folder. Loading and
// deleting both compare canonical paths with the kind's folder, so a link that leads out of it is
// not followed. An entry is checked before a node is made for it, and a refused one is skipped
// without failing the load. loadItems drops its earlier items first, whereas loadCategories only
// appends, so reading the sub-folders again calls for a fresh node.
constexpr int32_t kColorTablesType = 20;
constexpr qint64 kColorTableFileLimit = 16 * 1024 * 1024;

bool WithinPixelLimit(const QSize& size) {
  if (size.width() <= 0 || size.height() <= 0) return false;
  const int64_t limit = QVImageGetPixelLimit();
  // The quotient is the greatest width allowed at this height: with a limit of 100 and a height of
  // 30 it is 3, so 3 x 30 passes and 4 x 30 does not. The test above keeps the divisor from being
  // zero.
  return int64_t(size.width()) <= limit / int64_t(size.height());
}

// Whether path lies inside folder (canonical) once links are followed.
bool Inside(const QString& path, const QString& folder) {
  const QString real = QFileInfo(path).canonicalFilePath();
  // The added slash ends the match at a whole folder name, so "/x/Skies2/a" does not count as
  // inside "/x/Skies". A missing file or a broken link has an empty canonical path and is refused.
  return !real.isEmpty() && !folder.isEmpty() && real.startsWith(folder + QLatin1Char('/'));
}

// The kind's folder of a path (root/kind), canonical; empty when it does not exist.
QString KindFolder(const KTZAssetPath& path) {
  KTZAssetPath kind = path;
  kind.category.clear();
  return QFileInfo(kind.standardPath()).canonicalFilePath();
}

// Why file is no extra of its kind; empty when it is one.
QString Refusal(const QFileInfo& file, int32_t type) {
  if (type == kColorTablesType) {
    const QString suffix = file.suffix().toLower();
    if (suffix != QLatin1String("cube") && suffix != QLatin1String("3dl")) return QStringLiteral("is not a .cube or .3dl table");
    if (file.size() > kColorTableFileLimit) return QStringLiteral("is larger than 16 MB (1005)");
    return QString();
  }
  QImageReader reader(file.filePath());
  // size() asks the format for its dimensions without decoding the picture, so an oversized one is
  // refused cheaply.
  const QSize size = reader.canRead() ? reader.size() : QSize();
  if (!size.isValid()) return QStringLiteral("is not a picture");
  if (!WithinPixelLimit(size)) return QStringLiteral("passes the pixel limit (1002)");
  return QString();
}

}  // namespace

KTZAssetCategory::KTZAssetCategory() { setNodeKind(kCategory); }

int KTZAssetCategory::loadCategories(bool recursive) {
  const QString folder = path().standardPath();
  const QString inside = KindFolder(path());
  if (folder.isEmpty() || inside.isEmpty()) return 0;
  int added = 0;
  const QDir dir(folder);
  for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    if (sub.fileName() == QLatin1String("Small")) continue;
    if (!Inside(sub.filePath(), inside)) {
      QVLogUTF8("KTZAssetCategory: %s leads outside the extras and is left out", qPrintable(sub.filePath()));
      continue;
    }
    auto* category = new KTZAssetCategory();
    KTZAssetPath childPath = path();
    // Under the kind's folder the category is just "Wood"; a sub-folder "Oak" of that one becomes
    // "Wood/Oak".
    childPath.category = path().category.isEmpty() ? sub.fileName() : path().category + u'/' + sub.fileName();
    category->setPath(childPath);
    category->setName(sub.fileName());
    if (recursive) category->loadCategories(true);
    addChild(category);
    // addChild took a reference of its own, so the one from new is given up and the tree alone
    // keeps the node.
    category->Release();
    ++added;
  }
  return added;
}

int KTZAssetCategory::loadItems() {
  // Runs backwards because a removal shifts the rows after it.
  for (int row = numChildren() - 1; row >= 0; --row)
    if (childAtIndex(row)->nodeKind() == kItem) removeChildAtIndex(row);
  const QString folder = path().standardPath();
  const QString inside = KindFolder(path());
  if (folder.isEmpty() || inside.isEmpty() || path().category.isEmpty()) return 0;
  int count = 0;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    const QString filePath = file.filePath();
    if (!Inside(filePath, inside)) {
      QVLogUTF8("KTZAssetCategory: %s leads outside the extras and is left out", qPrintable(filePath));
      continue;
    }
    const QString why = Refusal(file, path().standardType);
    if (!why.isEmpty()) {
      QVLogUTF8("KTZAssetCategory: %s %s and is left out", qPrintable(filePath), qPrintable(why));
      continue;
    }
    auto* item = new KTZAssetItem(path(), filePath);
    addChild(item);
    item->Release();
    ++count;
  }
  return count;
}

int KTZAssetCategory::removeFromDisk() {
  if (path().category.isEmpty()) return 1005;
  const QString folder = path().standardPath();
  const QString inside = KindFolder(path());
  // A folder that no longer exists fails here too and gives 1005, not 1002.
  if (folder.isEmpty() || !Inside(folder, inside)) return 1005;
  QFileInfo info(folder);
  // For a link only the link itself is deleted; the folder it points to keeps its files.
  if (info.isSymLink()) return QFile::remove(folder) ? 0 : 1002;
  return QDir(folder).removeRecursively() ? 0 : 1002;
}
