// A file or folder path as the application passes it around: the path text and whether it
// names a folder.
#pragma once

#include <QString>

class QVQtPath {
 public:
  QVQtPath() = default;
  explicit QVQtPath(const QString& path, bool isFolder = false) { setPath(path, isFolder); }

  // Stores the text with "/" separators and no trailing "/" (except the root).
  void setPath(const QString& path, bool isFolder);
  const QString& path() const { return fPath; }
  bool isFolder() const { return fIsFolder; }
  bool isEmpty() const { return fPath.isEmpty(); }
  // The path, or for a file the folder that holds it.
  QString folderPath() const;
  bool exists() const;

  bool operator==(const QVQtPath& other) const { return fPath == other.fPath && fIsFolder == other.fIsFolder; }

 private:
  QString fPath;
  bool fIsFolder = false;
};
