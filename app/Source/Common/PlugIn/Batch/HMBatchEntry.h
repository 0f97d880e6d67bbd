// One node of a batch's file tree: a folder with its children in the order found, or a file
// (its name, extension and location; its folder is its parent's). Reference counted; a node
// holds a reference to each child and to its location.
#pragma once

#include <QList>
#include <QString>

#include "CBaseCore.h"
#include "QVPhotoLocation.h"
#include "QVQtPath.h"

class HMBatchEntry : public CBaseCore {
 public:
  enum Kind { kNone = 0, kFile = 1, kFolder = 2, kListRoot = 3 };

  HMBatchEntry() = default;

  int kind() const { return fKind; }
  void setKind(int kind) { fKind = kind; }
  // A file's name without its extension, or a folder's name.
  const QString& name() const { return fName; }
  void setName(const QString& name) { fName = name; }
  // A file's extension without the full stop, in the file's letter case; empty for a folder.
  const QString& extension() const { return fExtension; }
  void setExtension(const QString& extension) { fExtension = extension; }
  // A folder's full path; empty for a file.
  const QVQtPath& path() const { return fPath; }
  void setPath(const QVQtPath& path) { fPath = path; }
  QVPhotoLocation* info() const { return fLocation; }
  // Retains the new location and releases the old one.
  void setInfo(QVPhotoLocation* location);
  HMBatchEntry* parent() const { return fParent; }
  const QList<HMBatchEntry*>& children() const { return fChildren; }
  // Appends the child (retained) and makes this its parent; a null child is ignored.
  void addChild(HMBatchEntry* child);

  // The name, with "." and the extension unless it is empty or the name already ends with it.
  QString fullName() const;
  // This entry's path when it has one, else its parent's, with fullName() as the last part.
  QVQtPath fullPath() const;
  // The first file depth-first in child order (borrowed), or null.
  HMBatchEntry* firstFile() const;
  // The first child whose fullName() is name (letter case counts), borrowed, or null.
  HMBatchEntry* entryWithName(const QString& name) const;

 protected:
  ~HMBatchEntry() override;

 private:
  QString fExtension;
  QString fName;
  QVQtPath fPath;
  QList<HMBatchEntry*> fChildren;
  HMBatchEntry* fParent = nullptr;
  int fKind = kNone;
  QVPhotoLocation* fLocation = nullptr;
};
