// Browse utilities: catalogued-folder checks, hidden names, the browse disk-cache folder's name,
// the error box, number parsing, the grid's theme, and the grid cells' labels and marks menus.
#pragma once

#include <QColor>
#include <QMenu>
#include <QIcon>
#include <QKeySequence>
#include <QString>

#include <functional>

#include "BrowserItem.h"
#include "QVExploreKey.h"
#include "ZarvoBrowserTypes.h"

#include <vector>

#include "QVQtPath.h"

class QVExploreAlbum;
class QVExploreMetadataProperties;
class QWidget;
class ZarvoBrowserTheme;

namespace BRUtils {

// ---- catalogued folders, folder listings, errors, parsing (BRUtilsPaths.cpp) ----
// Whether path may become a catalogued folder: no parent or an empty path false (silently); not a
// folder false; "/" and every mount root or mounted volume false ("root volume"); skipCatalogCheck
// true; else false when the catalogue holds it as a catalogued folder already. Boxes only with
// showMessages.
bool isValidCatalogPath(QWidget* parent, const QVQtPath& path, bool skipCatalogCheck, bool showMessages);
// Whether to go on adding path: asks (No the default) for "/", "/home", the home folder, "/usr",
// "/var", "/opt", "/etc" and the mount roots; any other path true without asking.
bool warnAddCatalogTooBig(const QVQtPath& path, QWidget* parent);
// The places warnAddCatalogTooBig asks about, and those isValidCatalogPath refuses as roots.
QStringList systemCatalogLocations();
QStringList mountRoots();
// Whether path is "/", a mount root or a mounted volume's own root (the home folder is none).
bool isVolumeRoot(const QVQtPath& path);
// Hidden from folder listings: ".", "..", dot names, package suffixes, the booth library.
bool isVisible(const QString& name);
bool isVisible(const QVQtPath& path);
QString getBrowseDiskCacheFolderName();
// Shows the error box for code (0 and 1007: nothing): title name, buttons "Close" and "Show Log"
// (which opens the log); the error is logged under reportErrorLogTitle(name, detail).
void reportError(int code, const QString& name, const QString& detail);
// A command whose subsystem is not part of this version: a log line and a box over parent that
// says "<what> is not available in this version.".
void notAvailable(QWidget* parent, const QString& what);
// "Photo Error", then " <name>" and " (<detail>)" for those not empty.
QString reportErrorLogTitle(const QString& name, const QString& detail);
// The first number of text ("-0,7 EV" -0.7; an exponent only after a fraction) into value, 0 when
// there is none; a comma before exactly three digits groups thousands ("1,600", "2,000,000");
// always 0.
int qStringToFloat(const QString& text, float& value);
// ---- exposure values as the catalogue keeps them (BRUtilsExposure.cpp) ----
// A shutter time in seconds as shown ("1/250 s", "2.5 s"); empty for none (0 or less).
QString formatShutterSpeed(double seconds);
// An aperture as shown ("f/5.6"); empty for none (0 or less).
QString formatAperture(double value);
// The keys as a vector, in order.
std::vector<QVExploreKey> convertKeyList(const QList<QVExploreKey>& keys);
// Every album of the catalogue (one reference each, the caller releases them), by name in natural
// order, case-insensitive: 0 or the catalogue's code (then out is left unsorted).
int getAllAlbumsSorted(std::vector<QVExploreAlbum*>& out);
// A copy of the theme the browse grids use, for the caller to release (delete); null when none
// can be made.
ZarvoBrowserTheme* getBrowseThemeCopy();
// The private folder the user's thumbnail styles are saved in.
QString thumbnailStyleFolder();

// ---- colour labels and flags of the grid cells (BRUtilsLabels.cpp) ----
// The cell's flag of a catalogue like/dislike flag: 4 (like) gives 2, 2 (dislike) gives 1,
// anything else 0.
BrowserItemUserFlag convertUserFlag(int metadataFlag);
// The keyboard shortcut of a colour label (empty for "None" and unknown names).
QKeySequence colorShortcut(const QString& label);
// A square icon of 32 device-independent pixels in the label's colour (null without a colour).
QIcon makeMetadataColorLabelIcon(const QString& label);
// The colour of a label name (cached process-wide); grey (140, 140, 140) for an unknown name.
QColor getMetadataColorFromLabel(const QString& label);
// What a cell calls to list the colour labels for its popup.
BrowserItem::LabelVocabulary makeLabelPopupCallback();
// The catalogue flag of a cell's flag: 2 (like) gives 4, 1 (dislike) gives 2, anything else 0.
int convertUserFlag(BrowserItemUserFlag flag);
// The same as the int form of convertUserFlag, as a pure function safe on any thread: 0 gives 0,
// 2 gives 1 (dislike), 4 gives 2 (like), anything else 0.
BrowserItemUserFlag metadataUserFlagToWidgetFlag(int metadataFlag);

// ---- the rating, colour-label and like menus (BRUtilsMenus.cpp) ----
// The dynamic properties of the menus' entries: the stars (0-5) and the label name.
extern const char* const kStarsPropertyName;
extern const char* const kLabelPropertyName;
// A star-rating menu: editing (both flags on) for the rating of the selection, else the
// filter-by-rating menu; each entry's triggered() goes to receiver's slot (a SLOT() text); the
// entries are checked from record (null: nothing checked).
void populateRatingMenu(QMenu* menu, QObject* receiver, const char* slot, QVExploreMetadataProperties* record,
                        bool shortcuts, bool editing);
// Checks the entry at position n (0-5) exactly when record's rating is n.
void updateRatingMenu(QMenu* menu, QVExploreMetadataProperties* record);
// A colour-label menu, as the rating menu; an editing menu begins with the entry that clears the
// label.
void populateColorMenu(QMenu* menu, QObject* receiver, const char* slot, QVExploreMetadataProperties* record,
                       bool shortcuts, bool editing);
// The same for one catalogue item: each entry calls picked with the key and its label name.
void populateColorMenu(QMenu* menu, const QVExploreKey& key,
                       const std::function<void(const QVExploreKey&, const QString&)>& picked,
                       QVExploreMetadataProperties* record, bool shortcuts, bool editing);
// Checks each entry whose label property (else text) is record's label.
void updateColorMenu(QMenu* menu, QVExploreMetadataProperties* record);
// Checks each like-menu entry whose flag (by its text) is record's flag.
void updateLikeMenu(QMenu* menu, QVExploreMetadataProperties* record);
// The remappable shortcut ids of the editing and filter menus' entries, by entry text.
QList<std::pair<QString, int>> ratingShortcutIds(bool editing);
QList<std::pair<QString, int>> colorShortcutIds(bool editing);
// The display name of a factory filter preset (translated in context "BRUtils"); any other name
// unchanged.
QString trFilterPanePresetDisplayName(const QString& name);

// The catalogue's colour-label number as the cells' label name (0 and numbers past 5: none).
QString labelNameFromNumber(int32_t label);
// A video's length as the cells show it: "m:ss", or "h:mm:ss" from an hour on.
QString formatVideoDuration(int64_t ms);

}  // namespace BRUtils
