// The local-drives rule of the path utilities: which mounted volumes are places a person browses,
// their names, and whether their device can be taken out.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include "QVQtPathUtils.h"
#include "QVStorageVolumes.h"

namespace {

// Decides which mounted volumes are shown as places and answers questions about the volume holding
// a path. Each query takes a fresh mount list from QVStorageVolumes::mounted(), so nothing is
// cached between calls. getVolumes filters that list through Listed, while volumeDevice,
// fullVolume and isRemovable search it unfiltered through VolumeOf. The only shared state is the
// block folder override, read and written under its lock.
QMutex gBlockFolderLock;
QString gBlockFolderForTesting;

QString BlockFolder() {
  QMutexLocker lock(&gBlockFolderLock);
  return gBlockFolderForTesting.isEmpty() ? QStringLiteral("/sys/block") : gBlockFolderForTesting;
}

// The slash is added before the prefix test so that "/usr2" does not count as under "/usr".
bool UnderOrAt(const QString& path, const QString& folder) {
  return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The system's own tree: never a place of the local-drives list.
bool InSystemTree(const QString& root) {
  if (root == QLatin1String("/")) return true;
  // This must come before the "/run" test below, which would otherwise exclude volumes mounted
  // under "/run/media".
  if (UnderOrAt(root, QStringLiteral("/run/media"))) return false;
  if (root == QLatin1String("/boot") || root.startsWith(QLatin1String("/boot"))) return true;
  for (const char* folder : {"/proc", "/sys", "/dev", "/run", "/snap", "/var", "/usr"})
    if (UnderOrAt(root, QLatin1String(folder))) return true;
  return false;
}

bool ExcludedType(const QString& type) {
  static const QSet<QString> kExcluded{
      QStringLiteral("tmpfs"),      QStringLiteral("devtmpfs"),    QStringLiteral("overlay"),
      QStringLiteral("squashfs"),   QStringLiteral("proc"),        QStringLiteral("sysfs"),
      QStringLiteral("autofs"),     QStringLiteral("fuse.portal"), QStringLiteral("devpts"),
      QStringLiteral("securityfs"), QStringLiteral("debugfs"),     QStringLiteral("tracefs"),
      QStringLiteral("mqueue"),     QStringLiteral("hugetlbfs"),   QStringLiteral("pstore"),
      QStringLiteral("bpf"),        QStringLiteral("efivarfs"),    QStringLiteral("configfs"),
      QStringLiteral("fusectl"),    QStringLiteral("binfmt_misc")};
  // Types are matched exactly, except that the prefix test covers both "cgroup" and "cgroup2".
  return kExcluded.contains(type) || type.startsWith(QLatin1String("cgroup"));
}

bool NetworkType(const QString& type) {
  static const QSet<QString> kNetwork{
      QStringLiteral("nfs"),  QStringLiteral("nfs4"),        QStringLiteral("cifs"),
      QStringLiteral("smb3"), QStringLiteral("smbfs"),       QStringLiteral("fuse.sshfs"),
      QStringLiteral("9p"),   QStringLiteral("fuse.rclone"), QStringLiteral("afs")};
  return kNetwork.contains(type);
}

bool Listed(const QVStorageVolume& volume) {
  const QString root = QDir::cleanPath(volume.root);
  if (!volume.ready || root.isEmpty() || InSystemTree(root) || ExcludedType(volume.fileSystemType)) return false;
  // Network shares usually name a host and not a "/dev/" node as their device, so they are
  // admitted by type.
  return volume.device.startsWith(QLatin1String("/dev/")) || NetworkType(volume.fileSystemType);
}

// The listed volume whose root holds path (the deepest), or null.
const QVStorageVolume* VolumeOf(const QList<QVStorageVolume>& volumes, const QString& path) {
  // The result points into the caller's list, which must outlive it; callers therefore hold the
  // list in a local variable.
  const QVStorageVolume* best = nullptr;
  for (const QVStorageVolume& volume : volumes) {
    const QString root = QDir::cleanPath(volume.root);
    // The root needs its own test because UnderOrAt would look for "//". It holds any absolute
    // path, so it is the answer when no deeper mount matches.
    if (!(root == QLatin1String("/") ? path.startsWith(QLatin1Char('/')) : UnderOrAt(path, root))) continue;
    // The longest root wins: for "/media/u/card/x", a mount at "/media/u/card" beats "/". Among
    // equal roots the first is kept.
    if (!best || root.size() > QDir::cleanPath(best->root).size()) best = &volume;
  }
  return best;
}

}  // namespace

namespace QVQtPathUtils {

QString homeFolder() {
  const QString home = qEnvironmentVariable("ZELK_HOME");
  return QDir::cleanPath(home.isEmpty() ? QDir::homePath() : home);
}

QList<QVQtPath> getVolumes() {
  const QString home = homeFolder();
  QList<QVQtPath> paths{QVQtPath(home, true)};
  // Seeding the set with the home folder keeps it from appearing twice when it is itself a mount
  // point; the set also drops repeated mounts on one root.
  QSet<QString> seen{home};
  for (const QVStorageVolume& volume : QVStorageVolumes::mounted()) {
    const QString root = QDir::cleanPath(volume.root);
    if (!Listed(volume) || seen.contains(root)) continue;
    seen.insert(root);
    paths.append(QVQtPath(root, true));
  }
  return paths;
}

bool isVolume(const QVQtPath& path) {
  const QString clean = QDir::cleanPath(path.path());
  // An empty path is never a volume, and this also spares reading the mount list.
  if (clean.isEmpty()) return false;
  for (const QVQtPath& volume : getVolumes())
    if (volume.path() == clean) return true;
  return false;
}

QString getPrettyVolumeName(const QVQtPath& path, bool withPath) {
  const QString clean = QDir::cleanPath(path.path());
  QString name;
  if (clean == homeFolder()) {
    name = QStringLiteral("Home");
  } else {
    for (const QVStorageVolume& volume : QVStorageVolumes::mounted())
      if (QDir::cleanPath(volume.root) == clean && !volume.name.isEmpty()) name = volume.name;
    if (name.isEmpty()) name = QFileInfo(clean).fileName();
    // The root has no last component, so it is shown as "/".
    if (name.isEmpty()) name = clean;
  }
  // Both arguments are filled in a single pass, so a "%2" inside a volume's name is not replaced
  // by the path.
  return withPath ? QStringLiteral("%1 (%2)").arg(name, clean) : name;
}

QString volumeDevice(const QVQtPath& path) {
  const QList<QVStorageVolume> volumes = QVStorageVolumes::mounted();
  const QVStorageVolume* volume = VolumeOf(volumes, QDir::cleanPath(path.path()));
  // Network shares and other mounts without a "/dev/" node give the empty text.
  if (!volume || !volume->device.startsWith(QLatin1String("/dev/"))) return {};
  return volume->device;
}

QVQtPath fullVolume(const QVQtPath& path) {
  if (path.path().isEmpty()) return {};
  const QList<QVStorageVolume> volumes = QVStorageVolumes::mounted();
  const QVStorageVolume* volume = VolumeOf(volumes, QDir::cleanPath(path.path()));
  return volume ? QVQtPath(QDir::cleanPath(volume->root), true) : QVQtPath();
}

bool isRemovable(const QVQtPath& path) {
  const QString clean = QDir::cleanPath(path.path());
  const QList<QVStorageVolume> volumes = QVStorageVolumes::mounted();
  const QVStorageVolume* volume = VolumeOf(volumes, clean);
  if (!volume || !volume->device.startsWith(QLatin1String("/dev/"))) return false;
  const QString root = QDir::cleanPath(volume->root);
  // The root must lie strictly below a mount parent; a volume mounted on the parent itself does
  // not count.
  bool underMountRoot = false;
  for (const QString& parent : QVStorageVolumes::mountParentFolders())
    if (root.startsWith(QDir::cleanPath(parent) + QLatin1Char('/'))) underMountRoot = true;
  if (!underMountRoot) return false;
  // "/dev/sdb1" is a partition of "sdb"; "/dev/mmcblk0p1" of "mmcblk0".
  QString name = QFileInfo(volume->device).fileName();
  // The device name is shortened from the end until an entry exists: "sdb1" becomes "sdb", and
  // "mmcblk0p1" passes through "mmcblk0p" to "mmcblk0". The folder is fetched once, so every step
  // looks in the same place.
  const QString folder = BlockFolder();
  while (!name.isEmpty() && !QFileInfo::exists(folder + QLatin1Char('/') + name)) name.chop(1);
  // No shortened form had an entry, so the device is reported as not removable.
  if (name.isEmpty()) return false;
  QFile flag(folder + QLatin1Char('/') + name + QStringLiteral("/removable"));
  if (!flag.open(QIODevice::ReadOnly)) return false;
  // The flag file holds a digit and a line break; two bytes are enough, and trimming leaves "1"
  // for removable media.
  return flag.read(2).trimmed() == "1";
}

void setBlockFolderForTesting(const QString& folder) {
  QMutexLocker lock(&gBlockFolderLock);
  gBlockFolderForTesting = folder;
}

}  // namespace QVQtPathUtils
