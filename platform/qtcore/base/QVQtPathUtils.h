// The application's well-known folders as paths, from the core's folder mapping (so that with
// ZELK_HOME set they all lie under it).
#pragma once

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

}  // namespace QVQtPathUtils
