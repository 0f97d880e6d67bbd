// Browse utilities the settings and the window need: the name of the browse disk-cache folder and
// a copy of the browse theme.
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

class QVExploreMetadataProperties;
class ZarvoBrowserTheme;

namespace BRUtils {

QString getBrowseDiskCacheFolderName();
// A copy of the theme the browse grids use, for the caller to release (delete); null when none
// can be made.
ZarvoBrowserTheme* getBrowseThemeCopy();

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
