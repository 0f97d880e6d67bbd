// A file or folder path as the application passes it around: the path text, whether it names
// a folder and the identifier of the volume it lies on.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

class QVQtPath {
 public:
  QVQtPath() = default;
  explicit QVQtPath(const QString& path, bool isFolder = false) { setPath(path, isFolder); }
  QVQtPath(const QString& path, bool isFolder, const QString& volumeID) : fVolume(volumeID) { setPath(path, isFolder); }

  // Stores the text cleaned, with "/" separators and no trailing "/" (except the root); a last
  // component "." or ".." (a folder listing's entries) is kept as it is.
  void setPath(const QString& path, bool isFolder);
  const QString& path() const { return fPath; }
  bool isFolder() const { return fIsFolder; }
  bool isEmpty() const { return fPath.isEmpty(); }
  // The path, or for a file the folder that holds it.
  QString folderPath() const;
  bool exists() const;

  // The volume identifier (empty when not known); determineVolumeID asks the file system.
  const QString& volume() const { return fVolume; }
  void setVolume(const QString& volumeID) { fVolume = volumeID; }
  void determineVolumeID();

  // Appends one or more components ("a/b" appends two); the flag says what the result names.
  QVQtPath& append(const QString& components, bool isFolder);
  // The components in order ("/a/b" gives "a" and "b"); none for the empty path.
  QStringList split() const;
  // The file's creation time (its modification time where the file system keeps none): 0, or
  // ENOENT when the file is not there.
  int created(QDateTime& date) const;
  // The last component; "/" for the root.
  QString filename() const;
  // The last component without its suffix for a file; the whole component for a folder.
  QString baseName() const;
  // The text after the last full stop of a file's last component; empty for a folder.
  QString suffix() const;
  // The folder that holds the path, as a folder; the root gives the root back.
  QVQtPath pathOnly() const;

  // Kinds of file by suffix, without regard to case.
  bool isRawPhoto() const;  // a camera raw file, DNG included
  bool isQVPhoto() const;   // the layered photo document "qvphoto"
  bool isZelk() const;      // the application's own settings sidecar ("zelk", "zelkx")
  bool isXMP() const;       // an XMP sidecar

  QUrl makeQUrl() const;

  // Whole-component tests: "/a/Extras2" does not start with "/a/Extras", and "/a/Small Town"
  // does not contain the component "Small".
  // True when the path is root or lies below it.
  bool startsWith(const QVQtPath& root) const;
  // True when other is this path or lies below it.
  bool contains(const QVQtPath& other) const { return other.startsWith(*this); }
  // True when one of the path's components equals component.
  bool contains(const QString& component) const;

  // Equality compares the text and the folder flag (the volume is a cache of the file system).
  // The path as a versioned JSON object, and back; an object of another version or without
  // a path text gives the empty path.
  static constexpr int kJsonVersion = 1;
  QJsonObject toJson() const;
  static QVQtPath fromJsonPayload(const QJsonObject& object);

  bool operator==(const QVQtPath& other) const { return fPath == other.fPath && fIsFolder == other.fIsFolder; }
  bool operator!=(const QVQtPath& other) const { return !(*this == other); }

 private:
  QString fPath;
  bool fIsFolder = false;
  QString fVolume;
};

Q_DECLARE_METATYPE(QVQtPath)
