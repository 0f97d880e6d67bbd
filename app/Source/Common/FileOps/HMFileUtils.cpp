// The file operations' knowledge of files: a photo's companions by name, the kinds refused, free
// names for a whole group and the copy that never replaces.
#include "HMFileUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "HMFileOpXMPTools.h"
#include "HMFileOpZelkTools.h"
#include "QVFileMgr.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"

namespace {

// The extension in lower case without its dot, as the extension lists are asked for it: "IMG.CR2"
// gives "cr2". A name whose one dot comes first, such as ".jpg", is a hidden file without an
// extension.
QString UtilsExtension(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const int dot = int(name.lastIndexOf(QLatin1Char('.')));
  return dot <= 0 ? QString() : name.mid(dot + 1).toLower();
}

// The names of folder's files (hidden ones too) whose stem is stem, in the folder's order of
// listing. With listings the folder is listed once for the calls that share them and its names are
// kept by stem (under folder + NUL + stem; the folder's own key marks it listed), so that each call
// takes only the few names of its group however many files the folder holds.
QStringList UtilsNames(const QString& folder, const QString& stem, QHash<QString, QStringList>* listings) {
  const auto list = [&folder] {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  };
  if (!listings) {
    QStringList names;
    for (const QString& name : list())
      if (HMFileUtils::stemOf(name) == stem) names << name;
    return names;
  }
  // A path cannot hold a NUL, so a stem's key never equals the key of a folder.
  const QString prefix = folder + QChar(0);
  if (!listings->contains(folder)) {
    // The mark goes in before the names, so a folder without files is not listed again either.
    // From here on the answers are a snapshot: a file made later is not seen through the same
    // listings.
    listings->insert(folder, QStringList());
    for (const QString& name : list()) (*listings)[prefix + HMFileUtils::stemOf(name)] << name;
  }
  return listings->value(prefix + stem);
}

// The core's URL of the item at path (a folder's as a folder; a link is never followed).
CFURLRef UtilsURL(const QString& path) {
  // A link to a folder must not count as a folder here, or the steps built on this URL could reach
  // what it points to. The caller owns the returned reference and has to release it.
  const QFileInfo info(path);
  return QVQtPathUtils::createURL(QVQtPath(path, info.isDir() && !info.isSymLink()));
}

}  // namespace

QString HMFileUtils::stemOf(const QString& name) {
  // The same split as in tailOf, so stem and tail together give the name back: "IMG.CR2.xmp" is
  // "IMG.CR2" and ".xmp", while ".hidden" is all stem with an empty tail.
  const int dot = int(name.lastIndexOf(QLatin1Char('.')));
  return dot <= 0 ? name : name.left(dot);
}

QStringList HMFileUtils::namedBeside(const QStringList& names, const QString& folder, const QString& stem,
                                     const QStringList& extensions) {
  QStringList found;
  for (const QString& name : names) {
    // Stems are compared with regard to case, unlike extensions: "img.jpg" is no companion of
    // "IMG.CR2", but "IMG.JPG" is.
    if (stemOf(name) != stem) continue;
    const QString extension = tailOf(name).mid(1).toLower();
    if (extensions.contains(extension)) found << folder + QLatin1Char('/') + name;
  }
  return found;
}

QString HMFileUtils::tailOf(const QString& name) {
  const int dot = int(name.lastIndexOf(QLatin1Char('.')));
  return dot <= 0 ? QString() : name.mid(dot);
}

bool HMFileUtils::isRaw(const QString& path) { return QVQtPathFilter::isRawExtension(UtilsExtension(path)); }

bool HMFileUtils::isVideo(const QString& path) {
  return QVQtPathFilter::videoExtensions().contains(UtilsExtension(path));
}

bool HMFileUtils::taken(const QString& path) {
  struct stat st;
  // lstat looks at a link itself, so a dangling one occupies its name. Any error but ENOENT counts
  // as taken too: a path that cannot be examined is not offered as free.
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT;
}

QString HMFileUtils::kindProblem(const QString& path) {
  struct stat st;
  const QString shown = QDir::toNativeSeparators(path);
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
    return QCoreApplication::translate("HMFileOpService", "\"%1\" no longer exists.").arg(shown);
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) return QString();
  return QCoreApplication::translate("HMFileOpService", "\"%1\" is not a file or folder and is left alone.").arg(shown);
}

// On failure *folder is left as it was, so the caller must look at the result first. reason may be
// null, folder may not.
int HMFileUtils::takeSource(const QString& path, bool* folder, QString* reason) {
  if (const QString problem = kindProblem(path); !problem.isEmpty()) {
    if (reason) *reason = problem;
    return 1006;
  }
  const QFileInfo info(path);
  *folder = info.isDir() && !info.isSymLink();
  return 0;
}

QStringList HMFileUtils::groupOf(const QString& given, bool forTrash, QHash<QString, QStringList>* listings) {
  const QString path = QDir::cleanPath(given);
  QStringList group{path};
  const QFileInfo info(path);
  // Links and folders travel alone: a folder named like a photo does not pull in the files that
  // share its stem.
  if (info.isSymLink() || info.isDir()) return group;
  const QString folder = info.absolutePath();
  const QString stem = stemOf(info.fileName());
  const QStringList names = UtilsNames(folder, stem, listings);
  const bool raw = isRaw(path);
  if (raw) {
    for (const QString& twin : namedBeside(names, folder, stem, {QStringLiteral("jpg"), QStringLiteral("jpeg")}))
      if (!group.contains(twin)) group << twin;
  } else {
    // A raw's JPEG twin alone: the sidecars stay with the raw.
    const QStringList raws = namedBeside(names, folder, stem, QVQtPathFilter::rawExtensions());
    if (!raws.isEmpty() && QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg")}.contains(UtilsExtension(path)))
      return group;
  }
  if (!forTrash || HMFileOpXMPTools::goesToTrashWith(path))
    for (const QString& xmp : HMFileOpXMPTools::sidecarsOf(names, folder, stem))
      if (!group.contains(xmp)) group << xmp;
  // Needs no check for duplicates: sidecarOf answers "" when the path is the settings sidecar
  // itself. It looks on the disk and not in the listings.
  if (const QString settings = HMFileOpZelkTools::sidecarOf(path); !settings.isEmpty()) group << settings;
  return group;
}

QStringList HMFileUtils::freeNames(const QStringList& paths, const QString& folder, const QString& stem,
                                   const QString& suffix, const QStringList& avoid) {
  for (int n = 1; n <= 9999; ++n) {
    QString candidate = suffix.isEmpty() ? stem : stem + QLatin1Char(' ') + suffix;
    if (n >= 2) candidate += QLatin1Char(' ') + QString::number(n);
    QStringList names;
    bool free = true;
    for (const QString& path : paths) {
      const QString target = folder + QLatin1Char('/') + candidate + tailOf(QFileInfo(path).fileName());
      // Lengths are measured in UTF-8 bytes, not characters, as the file system limits them: 255
      // for a name, 4095 for a path. A stem that is too long fails at every number, so the result
      // is empty.
      if (target.toUtf8().size() > 4095 || QFileInfo(target).fileName().toUtf8().size() > 255 || taken(target) ||
          avoid.contains(target)) {
        free = false;
        break;
      }
      names << target;
    }
    if (free) return names;
  }
  return {};
}

int HMFileUtils::copyNoReplace(const QString& from, const QString& to) {
  // An early answer that saves the copying. Something may still appear at the target while the
  // bytes are written, so the last step must itself refuse to replace.
  if (taken(to)) return EEXIST;
  QVQtCF::Ref<CFURLRef> source(UtilsURL(from));
  // Nothing lies at the target yet, so its URL is made from the path alone; UtilsURL would have to
  // look at an item there.
  QVQtCF::Ref<CFURLRef> target(QVQtPathUtils::createURL(QVQtPath(to)));
  if (!source.get() || !target.get()) return ENOENT;
  // A file is written without a name and linked in once whole; a folder or a link, or a file on a
  // file system that cannot do that, goes through a private folder on the volume and one rename.
  if (const int err = QVFileMgrCopyFileNoReplace(source.get(), target.get()); err != EOPNOTSUPP) return err;
  // The temporary item is made for the target's own folder and not the source's, so the closing
  // move stays on one volume and is a single rename.
  QVQtCF::Ref<CFURLRef> onVolume(QVQtPathUtils::createURL(QVQtPath(QFileInfo(to).absolutePath(), true)));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QFileInfo(to).fileName()));
  CFURLRef temp = nullptr;
  int err = onVolume.get() && name.get() ? QVFileMgrCreateUniqueFileNameTemp(onVolume.get(), name.get(), nullptr, &temp)
                                         : ENOENT;
  // Success without a temporary URL is turned into ENOENT, since the steps below need one.
  if (err != 0 || !temp) return err ? err : ENOENT;
  err = QVFileMgrCopyFile(source.get(), temp);
  if (err == 0) err = QVFileMgrMoveFile(temp, target.get());
  // Only the temporary copy is ever removed (with its private folder).
  if (err != 0) QVFileMgrDeleteFile(temp);
  CFRelease(temp);
  return err;
}

bool HMFileUtils::stamp(const QString& path, qint64* size, qint64* modifiedNs) {
  struct stat st;
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  if (size) *size = qint64(st.st_size);
  // Seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
  // Nanoseconds also tell apart two writes within the same second.
  if (modifiedNs) *modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

int HMFileUtils::moveNoReplace(const QString& from, const QString& to) {
  if (taken(to)) return EEXIST;
  QVQtCF::Ref<CFURLRef> source(UtilsURL(from));
  QVQtCF::Ref<CFURLRef> target(QVQtPathUtils::createURL(QVQtPath(to)));
  return source.get() && target.get() ? QVFileMgrMoveFile(source.get(), target.get()) : ENOENT;
}

int HMFileUtils::trash(const QString& path, QString* trashed) {
  QVQtCF::Ref<CFURLRef> url(UtilsURL(path));
  if (!url.get()) return ENOENT;
  CFURLRef out = nullptr;
  const int err = QVFileMgrRecycleItemCopy(url.get(), &out);
  if (out) {
    if (trashed) *trashed = QVQtPathUtils::pathFromURL(out);
    CFRelease(out);
  }
  // A caller that asks for the path in the Trash needs it to put the item back, so a success that
  // leaves it empty is reported as ENOENT. With a null trashed the core's result stands alone.
  return err == 0 && trashed && trashed->isEmpty() ? ENOENT : err;
}

namespace {

std::function<bool(const QString&)>& UtilsCanTrashAnswer() {
  // Made on the first call, so it is ready however early a test sets it. While it is empty,
  // canTrash asks the core.
  static std::function<bool(const QString&)> answer;
  return answer;
}

}  // namespace

void HMFileUtils::setCanTrashForTesting(std::function<bool(const QString&)> answer) {
  UtilsCanTrashAnswer() = std::move(answer);
}

bool HMFileUtils::canTrash(const QString& path) {
  if (UtilsCanTrashAnswer()) return UtilsCanTrashAnswer()(path);
  QVQtCF::Ref<CFURLRef> url(UtilsURL(path));
  return url.get() && QVFileMgrCanRecycleItem(url.get());
}

int HMFileUtils::restore(const QString& trashed, const QString& to) {
  if (taken(to)) return EEXIST;
  QVQtCF::Ref<CFURLRef> from(UtilsURL(trashed));
  QVQtCF::Ref<CFURLRef> target(QVQtPathUtils::createURL(QVQtPath(to)));
  // The core takes the destination first and the trashed item second, the reverse of this method's
  // parameters.
  return from.get() && target.get() ? QVFileMgrRestoreRecycledItem(target.get(), from.get()) : ENOENT;
}

int HMFileUtils::removeForGood(const QString& path) {
  QVQtCF::Ref<CFURLRef> url(UtilsURL(path));
  return url.get() ? QVFileMgrDeleteFile(url.get()) : ENOENT;
}

namespace {

std::function<qint64(const QString&)>& UtilsFreeBytesAnswer() {
  static std::function<qint64(const QString&)> answer;
  return answer;
}

// The bytes of the item at path, a folder's whole tree (links counted as links, never followed).
qint64 UtilsBytesOf(const QString& path) {
  struct stat st;
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  if (!S_ISDIR(st.st_mode)) return S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
  qint64 total = 0;
  // Without the FollowSymlinks flag the iterator does not descend into linked folders, so a link
  // back to a parent cannot make it loop.
  QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISREG(st.st_mode)) total += qint64(st.st_size);
  }
  return total;
}

// Adding or removing an entry in a folder takes both write and search permission on it, hence the
// two flags.
bool UtilsWritable(const QString& folder) { return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0; }

// The item is examined without following a link, because the link itself would be moved, while the
// folder is followed. If either cannot be examined the answer is false, and preflight then counts
// the item's bytes as needed.
bool UtilsOneVolume(const QString& a, const QString& b) {
  struct stat sa, sb;
  return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev;
}

}  // namespace

void HMFileUtils::setFreeBytesForTesting(std::function<qint64(const QString&)> answer) {
  UtilsFreeBytesAnswer() = std::move(answer);
}

qint64 HMFileUtils::freeBytes(const QString& path) {
  if (UtilsFreeBytesAnswer()) return UtilsFreeBytesAnswer()(path);
  struct statvfs vfs;
  if (::statvfs(QFile::encodeName(path).constData(), &vfs) != 0) return -1;
  // f_bavail is the room for ordinary users, without the blocks reserved for root, and is counted
  // in units of f_frsize: 1000 blocks of 4096 bytes are 4096000.
  return qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
}

int HMFileUtils::preflight(const QStringList& sources, const QString& into, bool copies, bool removesSources,
                           QString* reason) {
  auto text = [](const char* s) { return QCoreApplication::translate("HMFileOpService", s); };
  auto fail = [&](int rc, const QString& why) {
    if (reason) *reason = why;
    return rc;
  };
  const QFileInfo target(into);
  // exists() follows links, so a dangling link looks absent. The second test lets it pass to the
  // link check below, where it gets 1026 instead of 1016.
  if (!target.exists() && !target.isSymLink())
    return fail(1016, text("The folder \"%1\" no longer exists.").arg(QDir::toNativeSeparators(into)));
  if (target.isSymLink())
    return fail(1026, text("\"%1\" is a link to another folder; nothing is put into it through the link.")
                          .arg(QDir::toNativeSeparators(into)));
  // All sources are checked for their kind before any size is summed, so a bad one is refused
  // before a large tree is walked.
  for (const QString& source : sources)
    if (const QString problem = kindProblem(source); !problem.isEmpty()) return fail(1006, problem);
  if (!UtilsWritable(into))
    return fail(1056, text("You do not have permission to write to \"%1\".").arg(QDir::toNativeSeparators(into)));
  qint64 needed = 0;
  for (const QString& source : sources) {
    const QString folder = QFileInfo(source).absolutePath();
    if (removesSources && !UtilsWritable(folder))
      return fail(1056, text("You do not have permission to move items out of \"%1\".").arg(QDir::toNativeSeparators(folder)));
    // A move within one volume is a rename and needs no room. Moving 5 GB there adds 0, while
    // copying it, or moving it to another volume, adds 5 GB.
    if (copies || !UtilsOneVolume(source, into)) needed += UtilsBytesOf(source);
  }
  const qint64 free = needed > 0 ? freeBytes(into) : -1;
  // Unknown free room (-1) does not stop the operation, and an exact fit passes. When nothing
  // needs to be written, the volume is not asked at all.
  if (free >= 0 && needed > free) {
    const QLocale locale;
    return fail(1079, text("There is not enough room on the volume of \"%1\": %2 are needed, %3 are free.")
                          .arg(QDir::toNativeSeparators(into), locale.formattedDataSize(needed), locale.formattedDataSize(free)));
  }
  return 0;
}
