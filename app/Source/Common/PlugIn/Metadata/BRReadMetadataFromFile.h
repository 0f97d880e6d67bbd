// A photo's metadata read again from its file (Photo > Read Metadata From Photo): the file's
// fields replace the catalogue's, except the catalogue's own keywords, rating, flag and label,
// and the photo's versions follow.
#pragma once

#include <QJsonObject>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class QVExploreService;

namespace BRReadMetadataFromFile {

// Reads the file at path into its photo's record; the photo's keywords (both lists of its record
// and the keywords it carries), rating, label and flags are then what they were before. 0, 1016
// for a file that is gone, or the catalogue's code (the record then as before, or as the read
// left it when only the putting back failed, logged).
// Then the photo's versions take the file's fields too (each keeps its own rating, label and
// flag).
int read(QVExploreService* service, const QVQtPath& path);
// The file's fields (the photo's record as the file gave it) merged into every version of the
// photo: 0 or the catalogue's code.
int followVersions(QVExploreService* service, const QVExploreKey& photo, const QJsonObject& fromFile);

}  // namespace BRReadMetadataFromFile
