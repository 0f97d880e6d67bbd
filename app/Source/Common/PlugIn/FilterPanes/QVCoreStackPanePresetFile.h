// The effect panes' preset resources: the paths of a preset's swatch and data file, and its data
// file read as a property-list dictionary through the core's reader.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <QString>

namespace QVCoreStackPanePresetFile {

// ":/PREFIX/KEY.png" and ":/PREFIX/KEY.QVEffects".
QString swatchPath(const QString& prefix, const QString& key);
QString dataPath(const QString& prefix, const QString& key);

// The data file's root dictionary (owned by the caller), or null with one log line naming the
// file when it is missing, larger than the cap, or not a dictionary property list.
CFDictionaryRef createDictionary(const QString& path);

// The one log line of a preset left out: "presets: PATH refused: WHY".
void logRefused(const QString& path, const QString& why);

}  // namespace QVCoreStackPanePresetFile
