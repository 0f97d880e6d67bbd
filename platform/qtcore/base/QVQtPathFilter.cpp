// Extension lists of folder listings.
#include "QVQtPathFilter.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Decides by extension which files a listing keeps, and by location which folders may be opened.
// Each filter object owns an editable photo list that starts with the raw extensions included,
// while the video and raw lists are fixed and shared by all filters. Every extension test goes
// through ListHas, which ignores case and rejects an empty extension.
bool ListHas(const QStringList& list, const QString& extension) {
  return !extension.isEmpty() && list.contains(extension, Qt::CaseInsensitive);
}

}  // namespace

QVQtPathFilter::QVQtPathFilter() {
  fExtensions = {"jpg", "jpeg", "jp2",  "jpf", "jpc",     "jpt",  "j2k", "psd",
                 "psb", "tif",  "tiff", "png", "qvphoto", "heic", "hif", "jls"};
  fExtensions += rawExtensions();
}

void QVQtPathFilter::addExtension(const QString& extension) {
  if (!extension.isEmpty()) fExtensions.append(extension.toLower());
}

bool QVQtPathFilter::isSupported(const QString& extension) const {
  // The video list is consulted separately, so videos stay supported even after clearExtensions.
  return ListHas(fExtensions, extension) || ListHas(videoExtensions(), extension);
}

const QStringList& QVQtPathFilter::videoExtensions() {
  static const QStringList kVideo = {"mov", "mp4", "m4v", "avi", "mts", "m2ts", "3gp", "mkv"};
  return kVideo;
}

const QStringList& QVQtPathFilter::rawExtensions() {
  static const QStringList kRaw = {"crw", "cr2", "cr3", "erf", "raf", "3fr", "fff", "dcs", "dcr", "drf",
                                   "k25", "kdc", "raw", "rwl", "mos", "pxn", "mef", "mrw", "nef", "nrw",
                                   "orf", "rw2", "ptx", "pef", "cap", "iiq", "eip", "x3f", "cs1", "cs16",
                                   "cs4", "arw", "srw", "srf", "sr2", "gpr", "dng"};
  return kRaw;
}

bool QVQtPathFilter::isRawExtension(const QString& extension) { return ListHas(rawExtensions(), extension); }

bool QVQtPathFilter::isDirectoryFiltered(const QString& folder) {
  const QFileInfo info(folder);
  if (folder.isEmpty() || !info.isDir())
    return true;
  // The comparison is on absolute, cleaned text; symbolic links are not resolved.
  const QString clean = QDir::cleanPath(info.absoluteFilePath());
  for (const char* system : {"/proc", "/sys", "/dev", "/run"}) {
    const QString root = QString::fromLatin1(system);
    // The added slash keeps the match to whole components: "/dev/shm" is filtered, "/devel" is
    // not.
    if (clean == root || clean.startsWith(root + QLatin1Char('/')))
      return true;
  }
  return false;
}
