// The application's well-known folders as paths, from the core's folder mapping (so that with
// ZELK_HOME set they all lie under it).
#pragma once

#include <QString>

#include "QVProduct.h"
#include "QVQtPath.h"

namespace QVQtPathUtils {

// The user's application-data folder (the XDG data home).
QVQtPath getUserAppDataPath();
// The product's data folder of the user scope ("Zelk/<name> <version>" in it); empty for no product.
QVQtPath getUserAppDataPathForProduct(QVProductRef product);
// The user's Pictures folder.
QVQtPath picturesPath();
// The shared content folder ("Extras <version>") of the product; create makes it.
QVQtPath getExtrasFolderPath(bool create, QVProductRef product = nullptr);
// A folder type of QVFileMgrGetFolderPathCopy as a path; empty when the type has none.
QVQtPath getFolderPath(int folderType);
// The file-system text of a file URL; empty for null.
QString pathFromURL(CFURLRef url);

}  // namespace QVQtPathUtils
