// Paths of the application.
#include "QVQtPath.h"

#include <cerrno>

#include <QDir>
#include <QFileInfo>

#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"

// Keeps a path as cleaned text with a folder flag and answers questions about it mostly from that
// text. Both constructors that take text, and append, go through setPath, so the other methods can
// rely on "/" separators and no trailing "/" except for the root. Only folderPath, exists, created
// and determineVolumeID reach the file system, and the volume stays as given until it is set or
// determined.
void QVQtPath::setPath(const QString& path, bool isFolder) {
  fIsFolder = isFolder;
  if (path.isEmpty()) {
    fPath.clear();
    return;
  }
  QString text = QDir::fromNativeSeparators(path);
  // A listing's "." and ".." entries keep their last component, so that they stay told apart
  // from the folder itself and its parent.
  qsizetype slash = text.lastIndexOf('/');
  QString last = text.mid(slash + 1);
  // "/a/b/.." stays "/a/b/.." because only the part before the last slash is cleaned, whereas
  // "/a/../b" becomes "/b" below. For "/.." the left part is empty, so the root stands in for it.
  if (slash >= 0 && (last == QLatin1String(".") || last == QLatin1String(".."))) {
    QString folder = QDir::cleanPath(text.left(slash).isEmpty() ? QStringLiteral("/") : text.left(slash));
    fPath = (folder.endsWith('/') ? folder : folder + '/') + last;
    return;
  }
  fPath = QDir::cleanPath(text);
}

QString QVQtPath::folderPath() const {
  if (fPath.isEmpty()) return QString();
  // The disk is asked as well as the flag, so an existing directory that was flagged as a file
  // still gives itself.
  if (fIsFolder || QFileInfo(fPath).isDir()) return fPath;
  return QFileInfo(fPath).path();
}

bool QVQtPath::exists() const { return !fPath.isEmpty() && QFileInfo::exists(fPath); }

void QVQtPath::determineVolumeID() { fVolume = QVQtPathUtils::getUniqueVolumeID(*this); }

// The joined text is cleaned again by setPath, so "/a" with "b/../c" gives "/a/c". Empty
// components change the flag alone, and the volume is kept either way.
QVQtPath& QVQtPath::append(const QString& components, bool isFolder) {
  if (components.isEmpty()) {
    fIsFolder = isFolder;
    return *this;
  }
  QString joined = fPath.isEmpty() ? components : (fPath.endsWith('/') ? fPath + components : fPath + '/' + components);
  setPath(joined, isFolder);
  return *this;
}

QStringList QVQtPath::split() const { return fPath.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

int QVQtPath::created(QDateTime& date) const {
  const QFileInfo info(fPath);
  // The date is left untouched when ENOENT is returned.
  if (fPath.isEmpty() || !info.exists()) return ENOENT;
  date = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
  return 0;
}

QString QVQtPath::filename() const {
  if (fPath == QStringLiteral("/")) return fPath;
  return fPath.mid(fPath.lastIndexOf('/') + 1);
}

QString QVQtPath::baseName() const {
  QString name = filename();
  if (fIsFolder) return name;
  // The last full stop decides here and in suffix: "a.tar.gz" splits into "a.tar" and "gz".
  qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.left(dot);
}

QString QVQtPath::suffix() const {
  if (fIsFolder) return QString();
  QString name = filename();
  qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? QString() : name.mid(dot + 1);
}

QVQtPath QVQtPath::pathOnly() const {
  if (fPath.isEmpty()) return QVQtPath();
  qsizetype slash = fPath.lastIndexOf('/');
  // A relative path of one component has no parent in its text and gives the empty path.
  if (slash < 0) return QVQtPath();
  QVQtPath parent(slash == 0 ? QStringLiteral("/") : fPath.left(slash), true, fVolume);
  return parent;
}

bool QVQtPath::isRawPhoto() const { return QVQtPathFilter::isRawExtension(suffix()); }

bool QVQtPath::isQVPhoto() const { return suffix().compare(QLatin1String("qvphoto"), Qt::CaseInsensitive) == 0; }

bool QVQtPath::isZelk() const {
  QString ext = suffix();
  return ext.compare(QLatin1String("zelk"), Qt::CaseInsensitive) == 0 ||
         ext.compare(QLatin1String("zelkx"), Qt::CaseInsensitive) == 0;
}

bool QVQtPath::isXMP() const { return suffix().compare(QLatin1String("xmp"), Qt::CaseInsensitive) == 0; }

QUrl QVQtPath::makeQUrl() const { return fPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(fPath); }

bool QVQtPath::startsWith(const QVQtPath& root) const {
  if (root.fPath.isEmpty() || fPath.isEmpty()) return false;
  if (!fPath.startsWith(root.fPath)) return false;
  if (fPath.size() == root.fPath.size() || root.fPath.endsWith('/')) return true;
  // The character after the prefix must be a separator: "/a/bc" begins with "/a/b", but the
  // character at index 4 is "c", so it is not below it.
  return fPath.at(root.fPath.size()) == '/';
}

bool QVQtPath::contains(const QString& component) const {
  // An absolute path splits with an empty first part, which an empty component would otherwise
  // match.
  if (component.isEmpty()) return false;
  const auto parts = QStringView(fPath).split('/');
  for (QStringView part : parts)
    if (part == component) return true;
  return false;
}
