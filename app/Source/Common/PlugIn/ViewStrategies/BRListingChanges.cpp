// The grid listing's own changes and the orders a directory entry gives.
#include "BRListingChanges.h"

#include <QString>

#include "QVExploreSortParams.h"

namespace BRListingChanges {

bool fromListing(const QString& source) { return source == kSource; }

bool orderFromDirectoryEntries(int32_t sortType) {
  return sortType == QVExploreSortParams::kSortName || sortType == QVExploreSortParams::kSortModified ||
         sortType == QVExploreSortParams::kSortFileSize || sortType == QVExploreSortParams::kSortFileType;
}

}  // namespace BRListingChanges
