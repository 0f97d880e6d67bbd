// The preset service's listings as its readers walk them: the subcategories of a category (or of
// the top level) and the presets of a category, each of one usage, as iterators.
#pragma once

#include <QString>

#include "IQVNDServiceCategoryIterator.h"
#include "IQVNDServicePresetIterator.h"

namespace QVNDUtilities {

// The categories of usage lying directly in parentUuid (empty: the top level), in the order they
// were kept; with visibleOnly those not shown to the user (and hidden ones) are left out. A new
// iterator in *outIterator (one reference). 0; 1063 without the service.
int categoryIteratorCreate(const QString& parentUuid, int usage, bool visibleOnly,
                           IQVNDServiceCategoryIterator*& outIterator);
// The presets of the category of that usage and uuid, as the service lists them (its own first,
// then the program's); with visibleOnly those menus hide are left out. An unknown category gives
// an empty iterator. 0; 1005 for an empty uuid; 1063 without the service; the service's code.
int presetIteratorCreate(const QString& categoryUuid, int usage, bool visibleOnly,
                         IQVNDServicePresetIterator*& outIterator);
// Whether the category of usage (empty: the top level) has subcategories, or presets.
bool hasCategories(const QString& uuid, int usage);
bool hasPresets(const QString& uuid, int usage);

}  // namespace QVNDUtilities
