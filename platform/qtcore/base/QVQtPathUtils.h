// The application's well-known folders as paths, from the core's folder mapping (so that with
// ZELK_HOME set they all lie under it).
#pragma once

#include <QList>
#include <QString>

#include "QVProduct.h"
#include "QVQtPath.h"

namespace QVQtPathUtils {

// The user's application-data folder of the system: the product family's folder ("Zelk") in
// the XDG data home, beside the products' own data folders.
QVQtPath getUserAppDataPath();
// The folder that held the application data before it moved into the family's folder (the XDG
// data home itself): what is left there is moved once, at start-up.
QVQtPath getLegacyUserAppDataPath();
// The product's data folder of the user scope ("Zelk/<name> <version>" in it); empty for no product.
QVQtPath getUserAppDataPathForProduct(QVProductRef product);
// The user's Pictures folder.
QVQtPath picturesPath();
// The product's data folder of the shared scope; empty for no product.
QVQtPath getSystemDataPathForProduct(QVProductRef product);
// The factory extras: the location setFactoryContentLocation gave, else the shared content
// folder ("Extras <version>") of the product; create makes the latter.
QVQtPath getExtrasFolderPath(bool create, QVProductRef product = nullptr);
// The user's extras: the product's content folder of the user scope; create makes it.
QVQtPath getUserExtrasFolderPath(bool create, QVProductRef product = nullptr);
// Where the installed factory content lies (from the native settings store at start-up); an
// empty path goes back to the shared content folder. Any thread.
void setFactoryContentLocation(const QVQtPath& path);
// A folder type of QVFileMgrGetFolderPathCopy as a path; empty when the type has none.
QVQtPath getFolderPath(int folderType);
// The file-system text of a file URL; empty for null.
QString pathFromURL(CFURLRef url);
// A new file URL of the path (the caller releases it); null for an empty path.
CFURLRef createURL(const QVQtPath& path);

// Creates the folder and its missing parents; 0, or the system error
// number (1005 for an empty path).
int createFolder(const QVQtPath& path);
// Whether this user may create files in the folder.
bool dirPathWriteable(const QVQtPath& path);
// The identifier of the volume holding the path (the file system's UUID); empty when unknown.
QString getUniqueVolumeID(const QVQtPath& path);
// Copies a file or folder; 0, EEXIST when the destination exists, or the system error number.
int copyFile(const QVQtPath& source, const QVQtPath& destination);
// A path in folder whose name is not taken: name when it is free, else the core's unique-name rule
// (a counter after the stem, the extension kept when splitExtension). Empty for an empty folder
// or a name that is not a single legal file name ("", ".", "..", one holding "/").
QVQtPath createPathWithUniqueName(const QVQtPath& folder, const QString& name, bool splitExtension);
// Moves a file or folder to the user's trash (the core's, under ZELK_HOME when that is set),
// from where it can be taken back; 0, 1005 for an empty path, or the file manager's code.
int recycleItem(const QVQtPath& path);

// The places the local-drives lists show: the home folder first, then each ready mounted volume
// of a block device or a network file system that lies outside the system's own tree ("/",
// "/boot", "/proc", "/sys", "/dev", "/run" but "/run/media", "/snap", "/var", "/usr"), in the
// order the mount list gives; never a memory, overlay, image or kernel file system.
QList<QVQtPath> getVolumes();
// Whether path is one of getVolumes' entries.
bool isVolume(const QVQtPath& path);
// A volume's name for people: "Home" for the home folder, the volume's display name, else the
// path's last component. withPath adds the path in parentheses.
QString getPrettyVolumeName(const QVQtPath& path, bool withPath);
// Whether the device holding path can be taken out (its block device says removable and it is
// mounted under a mount root).
bool isRemovable(const QVQtPath& path);
// The block device of the volume that holds path ("/dev/sdb1"); empty when none is known.
QString volumeDevice(const QVQtPath& path);
// The root (mount point) of the mounted volume that holds path, as a folder; empty when none does.
QVQtPath fullVolume(const QVQtPath& path);
// Takes the volume that holds path out through the system's disk service (QVVolumeEjector): true
// once it is unmounted; false without a block device, or when the service is missing, refuses or
// does not answer (no program is run in its place).
bool removeDrive(const QVQtPath& volume);
// The home folder the lists start with (ZELK_HOME when set).
QString homeFolder();
// Tests: the folder under /sys/block that isRemovable reads (empty: the system's).
void setBlockFolderForTesting(const QString& folder);

}  // namespace QVQtPathUtils
