// Browse utilities the settings and the window need: the name of the browse disk-cache folder and
// a copy of the browse theme.
#pragma once

#include <QColor>
#include <QIcon>
#include <QKeySequence>
#include <QString>

#include "BrowserItem.h"
#include "ZarvoBrowserTypes.h"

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

}  // namespace BRUtils
