// The searches the search window keeps in the preset service: the user's saved searches (listed,
// saved, applied, updated, renamed, deleted) and one hidden last search per catalogue.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QVExploreSearchNode;

namespace BRSearchPresets {

// The category the searches are members of, and the plug-in id they carry.
extern const char* const kCategory;
extern const char* const kPluginID;
// The last search's preset name and id: "sticky." and the catalogue's database GUID.
QString stickyID(const QString& databaseGuid);

// The saved searches as (name, id), in natural name order; the last searches are left out.
QList<QPair<QString, QString>> savedSearches();
// Whether any search of the category (hidden ones too) has that name, in any case.
bool nameExists(const QString& name);
// Stores node as a new saved search named name: its id, or empty when it failed.
QString save(const QString& name, const QVExploreSearchNode* node);
// Replaces a saved search's definition by node's, its name and id kept: 0, 1016 for none, or the
// service's code.
int update(const QString& id, const QVExploreSearchNode* node);
int rename(const QString& id, const QString& name);
int remove(const QString& id);
// The name of a saved search (empty for none).
QString nameOf(const QString& id);
// Loads a saved search into node: 0; 1016 for no search of that id; 1005 for stored data that
// does not parse (node unchanged).
int load(const QString& id, QVExploreSearchNode* node);
// The last search of a catalogue, written and read back.
int saveSticky(const QString& databaseGuid, const QVExploreSearchNode* node);
int loadSticky(const QString& databaseGuid, QVExploreSearchNode* node);

}  // namespace BRSearchPresets
