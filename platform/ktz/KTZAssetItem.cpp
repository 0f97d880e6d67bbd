// One extra and its files.
#include "KTZAssetItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QPixmap>

// Ties an extra's standard file to its optional preview and to a list icon made on demand. The
// first icon() call reads the picture and keeps it under a lock, so a file changed on disk shows
// only after clearIcon(). Only the last suffix is cut from the name: "old.wood.jpg" becomes
// "old.wood".
KTZAssetItem::KTZAssetItem(const KTZAssetPath& path, const QString& file) : fFile(file) {
  setNodeKind(kItem);
  setPath(path);
  setName(QFileInfo(file).completeBaseName());
}

QString KTZAssetItem::smallFilePath() const {
  const QString folder = path().smallPath();
  if (folder.isEmpty()) return QString();
  const QString small = QDir(folder).filePath(QFileInfo(fFile).fileName());
  const QFileInfo info(small);
  return info.isFile() && !info.isSymLink() ? small : QString();
}

QIcon KTZAssetItem::icon() const {
  QMutexLocker hold(&fIconLock);
  if (!fIcon.isNull()) return fIcon;
  const QString small = smallFilePath();
  // A large picture costs no more than its thumbnail: it is read small.
  QImageReader reader(small.isEmpty() ? fFile : small);
  const QSize size = reader.size();
  // A 4000 x 3000 picture is read at 48 x 36. A 5000 x 10 strip would come out at 48 x 0, so each
  // side is raised to at least 1.
  if (size.isValid()) reader.setScaledSize(size.scaled(48, 48, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  const QImage picture = reader.read();
  // A failed read keeps nothing, so the next call tries again.
  if (!picture.isNull()) fIcon = QIcon(QPixmap::fromImage(picture));
  return fIcon;
}

void KTZAssetItem::clearIcon() {
  QMutexLocker hold(&fIconLock);
  fIcon = QIcon();
}

int KTZAssetItem::removeFromDisk() {
  const QString small = smallFilePath();
  // A standard file that is already gone counts as removed.
  bool removed = !QFileInfo::exists(fFile) || QFile::remove(fFile);
  // The remove call stands first so that the preview is deleted even when the standard file
  // stayed.
  if (!small.isEmpty()) removed = QFile::remove(small) && removed;
  return removed ? 0 : 1002;
}
