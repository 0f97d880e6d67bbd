// The debug page of one catalogue item: what the catalogue and the preview service know of it,
// as HTML in which every value is escaped text and the only links are "guid=" links to items
// the catalogue returned.
#pragma once

#include <QString>

#include "QVExploreKey.h"

class BRModelAdaptor;
class QVExploreBaseItem;

// The item type's word: "Folder", "Photo", "Album", "File", "Version", "Video", "Smart Album 2",
// else "Unknown".
QString typeToStr(const QVExploreBaseItem* item);

namespace BRDebugPage {

// The longest text of one value shown; longer ones are cut and end in "…".
inline constexpr int kMaxValueChars = 64 * 1024;

// Builds the page of key (model: the browse model whose serial is shown, may be null); *outName
// the item's name. 0; 1036 without the catalogue; the catalogue's code when the item cannot be
// read (no page then).
int build(const QVExploreKey& key, BRModelAdaptor* model, QString* outHtml, QString* outName);
// The value as page text: cut to kMaxValueChars, then escaped.
QString text(const QString& value);
// A link to the item of guid ("guid=" and the GUID, both escaped).
QString guidLink(const QString& guid);

}  // namespace BRDebugPage
