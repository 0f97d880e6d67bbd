// Makes photo locations from paths, and from catalogue keys through the resolver that the
// catalogue (or a test) installs. Without a resolver every key is absent.
#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "QVPhotoLocation.h"

namespace QVPhotoLocationFactory {

// Answers the path and version flag of a key; false when the key names nothing.
using KeyResolver = std::function<bool(const QVExploreKey& key, QVQtPath* path, bool* isVersion)>;

// Installs the resolver of catalogue keys (an empty one removes it). Any thread.
void setKeyResolver(KeyResolver resolver);

// A new location (one reference, the caller's) in *outLocation, which is null first.
// 0; 1005 for an empty path, an invalid key or a null out-parameter; 1016 for a key that the
// resolver does not know (or when none is installed).
int initialize(const QVQtPath& path, QVPhotoLocation** outLocation);
int initialize(const QVExploreKey& key, QVPhotoLocation** outLocation);
// One location per entry, in order, appended to outLocations; on the first failure the ones
// made by this call are released again and its code returned. Paths here name files.
int initialize(const QList<QString>& paths, QList<QVPhotoLocation*>& outLocations);
int initialize(const QList<QVExploreKey>& keys, QList<QVPhotoLocation*>& outLocations);

}  // namespace QVPhotoLocationFactory
