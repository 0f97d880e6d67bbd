// An album file of the earlier product line in memory: its name, published mark and photos. The
// file is an XML property list {"AlbumName", "AlbumPublished", "AlbumPhotoList": [{
// "AlbumPhotoPathKey": the bookmark's stored form in lower-case hexadecimal, "AlbumPhotoAddDate":
// Qt's text date}]}; files over kMaxFileBytes, not a property list or of another root are refused.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QList>
#include <QReadWriteLock>
#include <QString>

#include "CBaseCore.h"
#include "QVQtPath.h"

class BRAlbumItem;

class BRAlbum : public CBaseCore {
 public:
  static constexpr qsizetype kMaxFileBytes = 16 * 1024 * 1024;

  BRAlbum() = default;

  // 0; 1005 for a file too large, not a property list or not a dictionary (logged, the album
  // unchanged); the file's read error otherwise.
  int read(const QVQtPath& path);
  // Writes the file (0600): 0 or the write's code.
  int write(const QVQtPath& path) const;
  // The entries whose bookmark does not load are left out: 0.
  int readFromDictionary(CFDictionaryRef dict);
  // A new root dictionary (the caller releases it).
  CFDictionaryRef createContents() const;

  // Adds the photo unless the album holds its path already.
  void set(const QVQtPath& path, const QDateTime& added);
  bool remove(const QVQtPath& path);
  QList<QVQtPath> paths() const;
  // The items (the album keeps them; hold the album while using them).
  QList<BRAlbumItem*> get() const;
  QString name() const { return fName; }
  void setName(const QString& name) { fName = name; }
  bool published() const { return fPublished; }
  void setPublished(bool value) { fPublished = value; }

 protected:
  ~BRAlbum() override;

 private:
  BRAlbumItem* getByPathNoLock(const QVQtPath& path) const;

  QList<BRAlbumItem*> fItems;  // one reference each; guarded by fLock
  mutable QReadWriteLock fLock;
  QString fName;
  bool fPublished = false;
};
