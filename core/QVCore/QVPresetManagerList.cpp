// The preset manager's listings: categories less the hidden ones, preset names from file
// names, the custom sort order, and the favourites list.
#include "QVPresetManager.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "QVDictionary.h"
#include "QVDir.h"
#include "QVFile.h"
#include "QVPreset.h"

namespace {

// Orders items by key, ascending; items with equal keys keep their order.
template <class T>
void StableSortByKey(std::vector<std::pair<int, T>>& items) {
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace

QVStringList QVPresetManager::ListFiles(const Place& place) const {
  return QVDir(place.base, place.folder, place.category).entryList(kQVDirFiles, kQVFileSortByName);
}

QVStringList QVPresetManager::getCategories() const {
  QVStringList categories;
  if (!IsUsable()) return categories;
  if (fType == kQVPresetManagerFavorites) {
    categories.push_back(sMyFavorites);
    // The shared favourites (this manager's own folder) are offered only when there are some.
    Place shared;
    if (ResolvePlace(QVString(), false, &shared) && !ListFiles(shared).empty()) categories.push_back(sZarvoFavorites);
  } else {
    categories = QVDir(fModuleDataPath, fPresetFolderName, QVString()).entryList(kQVDirFolders, kQVFileSortByName);
  }
  if (fUseCategoryExclusion) {
    QVStringList hidden = buildCategoryExclusionList(categories);
    auto isHidden = [&](const QVString& c) { return std::find(hidden.begin(), hidden.end(), c) != hidden.end(); };
    categories.erase(std::remove_if(categories.begin(), categories.end(), isHidden), categories.end());
  }
  return categories;
}

QVStringList QVPresetManager::buildCategoryExclusionList(const QVStringList& categories) const {
  QVStringList excluded;
  if (categories.empty() || !fUseCategoryExclusion) return excluded;
  const QVString marker(kExclusionFile);
  for (const QVString& category : categories) {
    Place place;
    if (!ResolvePlace(category, false, &place)) continue;
    if (std::find(excluded.begin(), excluded.end(), category) != excluded.end()) continue;
    QVStringList files = ListFiles(place);
    if (std::find(files.begin(), files.end(), marker) != files.end()) excluded.push_back(category);
  }
  return excluded;
}

QVStringList QVPresetManager::presetNamesFromFileNames(const QVStringList& fileNames) const {
  QVStringList names;
  QVStringList extensionPieces = fFileExtension.split(static_cast<UniChar>('.'));
  if (extensionPieces.empty()) return names;
  const QVString& extension = extensionPieces.back();
  for (const QVString& fileName : fileNames) {
    QVStringList components = fileName.split(QVString::pathSeparator());
    if (components.empty()) continue;
    QVStringList pieces = components.back().split(static_cast<UniChar>('.'));
    // A name needs a piece before the extension: "QVEffects" alone or ".QVEffects" names
    // no preset.
    if (pieces.size() < 2 || pieces.back() != extension) continue;
    QVString name = pieces.front();
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
      name += ".";
      name += pieces[i];
    }
    if (!name.isEmpty()) names.push_back(name);
  }
  return names;
}

QVStringList QVPresetManager::getPresets(const QVString& category) const {
  Place place;
  if (!ResolvePlace(category, true, &place)) return QVStringList();
  QVStringList names = presetNamesFromFileNames(ListFiles(place));
  if (mPresetSortCallback) names = mPresetSortCallback(names);
  return names;
}

bool QVPresetManager::StoredSortOrder(const QVString& category, const QVString& name, int* outOrder) const {
  std::unique_ptr<QVFile> file(createQVFile(category, name));
  CFMutableDictionaryRef dict = file ? createDictionary(*file) : nullptr;
  if (!dict) return false;
  // The order is part of the common record, which a preset kind with settings of its own
  // nests under "presetCommonData".
  CFDictionaryRef record = dict;
  CFTypeRef nested = CFDictionaryGetValue(dict, QVPreset::kCommonDataKey);
  if (nested && CFGetTypeID(nested) == CFDictionaryGetTypeID()) record = static_cast<CFDictionaryRef>(nested);
  *outOrder = QVDictionary(record).getIntValue(QVPreset::kSortOrderKey, 0);
  CFRelease(dict);
  return true;
}

QVStringList QVPresetManager::getPresetsByCustomSortOrder(const QVString& category) const {
  std::vector<std::pair<int, QVString>> entries;
  for (const QVString& name : getPresets(category)) {
    int order = 0;
    if (StoredSortOrder(category, name, &order)) entries.emplace_back(order, name);
  }
  StableSortByKey(entries);
  QVStringList names;
  for (const auto& entry : entries) names.push_back(entry.second);
  return names;
}

QVPresetList QVPresetManager::loadCategoryByCustomSortOrder(QVPresetFactory* factory, const QVString& category) const {
  QVPresetList loaded =
      LoadNamed(factory, category, CFSTR("loadCategoryByCustomSortOrder: Could not load preset '%@' (%@, %@)"),
                CFSTR("loadCategoryByCustomSortOrder: Could not load preset '%@' in category "
                      "'%@' (%@, %@)"));
  std::vector<std::pair<int, QVPreset*>> entries;
  for (QVPreset* preset : loaded) entries.emplace_back(preset->customSortOrder(), preset);
  StableSortByKey(entries);
  QVPresetList presets;
  for (const auto& entry : entries) presets.push_back(entry.second);
  return presets;
}

void QVPresetManager::loadFavorites() {
  fFavorites.clear();
  if (!IsUsable()) return;
  fFavorites = presetNamesFromFileNames(
      QVDir(fModuleDataPath, fPresetFolderName, QVString()).entryList(kQVDirFiles, kQVFileSortByName));
}

bool QVPresetManager::checkFavorites(const QVString& name) const {
  CFStringRef wanted = name.toCFString();
  if (!wanted) return false;
  for (const QVString& favorite : fFavorites) {
    CFStringRef text = favorite.toCFString();
    if (text && CFStringCompare(text, wanted, kCFCompareNonliteral) == kCFCompareEqualTo) return true;
  }
  return false;
}
