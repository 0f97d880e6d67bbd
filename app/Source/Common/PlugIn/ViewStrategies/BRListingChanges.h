// What the grid's own listing already covers among the catalogue's changes: the source text its
// exploration announces with, and whether a listing's order rests on the directory entries alone.
#pragma once

#include <QLatin1String>

#include <cstdint>

class QString;

namespace BRListingChanges {

// The change source of the explorations the grid's listings run (and of the catalogue's reading
// of the files they listed from their directory entries).
inline constexpr QLatin1String kSource{"browse listing"};

bool fromListing(const QString& source);
// Whether the catalogue's sort type orders by what a directory entry gives (name, modification
// date, size, kind): a folder never seen is then listed before its files' metadata is read, and
// that reading changes nothing of the order.
bool orderFromDirectoryEntries(int32_t sortType);

}  // namespace BRListingChanges
