// Application utilities used by the edition configuration and the settings: the settings
// store of a product and the bytes of a Qt resource.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QList>
#include <QString>

#include <functional>
#include <string>

class KTZSettings;
class QMenu;
class QUrl;
class QVExploreKey;
class QVPhotoLocation;
class QVQtPath;

namespace HMUtils {

// A new store (the caller deletes it) for the product named by key: native format, user
// scope, organisation HMConstants::kDomain, the product's preference name. Null when the
// registry has no such product.
KTZSettings* CreateSettingsForProduct(const QString& productKey);
// The same by module id; the local-adjustments personality uses the effects product's store.
KTZSettings* CreateSettingsForProductByID(const QString& pluginID);
// Reads a whole Qt resource into new data (the caller releases it): 0, or the file error
// code of the failed open or read (then *outData stays null).
int createDataFromResource(const QString& resourcePath, CFDataRef* outData);

// ---- Clipboard of photos (HMUtilsClipboard.cpp); user-interface thread only ----
// Puts the keys on the clipboard: the file URLs of those with a file of their own on this
// device (not sync previews, not versions) when any has one, else the catalogue-key payload
// of all of them. An empty list leaves the clipboard as it was.
void copyKeysToPasteBuffer(const QList<QVExploreKey>& keys);
// Whether the clipboard holds URLs of any kind or a catalogue-key payload.
bool hasPasteItems();
// Whether the clipboard holds a catalogue-key payload.
bool clipboardIsLocationData();
// The existing local files and folders among the clipboard's URLs, in its order.
QList<QVQtPath> clipboardPaths();
// Replaces paths with clipboardPaths(); 0.
int getClipboardPaths(QList<QVQtPath>& paths);
// Replaces locations with those of the clipboard's keys or else of its paths; the caller
// releases them (QVPhotoLocationUtil::Release).
void getClipboardLocations(QList<QVPhotoLocation*>& locations);
// The local path of a URL, a file-reference path ("/.file...") resolved to the real one.
QString urlToQString(const QUrl& url);

// ---- Export-with-preset menu (HMExportPresetMenu.cpp) ----
// Appends an "Export with Preset" submenu to parent (themed when styled) that lists the
// export presets anew at each showing; a choice calls callback with the preset's identifier.
QMenu* createExportWithPresetMenu(QMenu* parent, bool styled, const std::function<void(const std::string&)>& callback);

}  // namespace HMUtils
