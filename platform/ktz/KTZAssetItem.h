// One extra: a node of a category holding its standard file and, for kinds with previews, its
// small file; its name is the file's name without its suffix.
#pragma once

#include <QIcon>
#include <QMutex>
#include <QString>

#include "KTZAssetBase.h"

class KTZAssetItem : public KTZAssetBase {
 public:
  // The extra of file in the category at path (one reference, the caller's).
  KTZAssetItem(const KTZAssetPath& path, const QString& file);

  const QString& category() const { return path().category; }
  bool user() const { return path().user; }
  // The standard file, and the small file (empty when the kind has none or it is missing).
  const QString& filePath() const { return fFile; }
  QString smallFilePath() const;

  // The list icon: the small file, else the standard file read at 48 pixels; kept until
  // clearIcon().
  QIcon icon() const;
  void clearIcon();
  // Deletes the standard and the small file: 0, or 1002 when a file stays.
  int removeFromDisk();

 protected:
  ~KTZAssetItem() override = default;

 private:
  QString fFile;
  mutable QMutex fIconLock;
  mutable QIcon fIcon;
};
