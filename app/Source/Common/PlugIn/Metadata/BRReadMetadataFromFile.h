// A photo's metadata read again from its file (Photo > Read Metadata From Photo): the file's
// fields replace the catalogue's, except the catalogue's own keywords, rating, flag and label.
#pragma once

#include "QVExploreKey.h"
#include "QVQtPath.h"

class QVExploreService;

namespace BRReadMetadataFromFile {

// Reads the file at path into its photo's record; the photo's keywords (both lists of its record
// and the keywords it carries), rating, label and flags are then what they were before. 0, 1016
// for a file that is gone, or the catalogue's code (the record then as before, or as the read
// left it when only the putting back failed, logged).
int read(QVExploreService* service, const QVQtPath& path);

}  // namespace BRReadMetadataFromFile
