// Saved searches and the last search as presets of the preset service: each preset's data is
// the search tree's stored form, read back as outside input.
#include "BRSearchPresets.h"

#include <QCollator>
#include <QCoreApplication>
#include <QUuid>

#include <algorithm>

#include "CBaseCore.h"
#include "QVExploreSearchNode.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace BRSearchPresets {

// Stores search trees as presets in one hidden category of the preset service and reads them back.
// Store does all the writing: it gets or creates the category, turns the node into bytes and saves
// a fresh wrapper under the given id. Read goes the other way, from an id to a preset copy to
// loadJson on the caller's node. Listing and the name check share Members, whose references must
// be given back through ReleaseAll. Nothing is cached here, so each call asks the service again.
const char* const kCategory = "browse_search";
const char* const kPluginID = "browse.filter.pane";

namespace {

constexpr int kUsage = QVNDPresetWrapper::kUsageFilterPreset;

// Judges the name, not the id; saveSticky writes the same string as both, so its presets are
// caught here.
bool IsSticky(const QString& name) { return name.startsWith(QLatin1String("sticky."), Qt::CaseInsensitive); }

// The searches' category, made the first time one is kept (null without the service).
QVRef<QVNDPresetCategory> Category(bool make) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return {};
  QVNDPresetCategory* found = nullptr;
  if (service->getCategoryCopy(kUsage, QLatin1String(kCategory), QLatin1String(kPluginID), found) != 0) return {};
  // Code 0 with a null result means there is no category yet, and that alone leads on to creating
  // one; an error code has already returned empty above.
  QVRef<QVNDPresetCategory> category(found);
  if (category || !make) return category;
  QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
  made->setUsage(kUsage);
  // The uuid is the fixed string the lookup asks for, not a generated one, so the next call finds
  // this category again.
  made->setUuid(QLatin1String(kCategory));
  made->setName(QCoreApplication::translate("BRSearchDlg", "Saved Searches"));
  made->setVisibleToUser(false);
  made->setPluginIDs({QLatin1String(kPluginID)});
  if (service->saveCategory(made.get(), QString()) != 0) return {};
  return made;
}

// The returned presets each carry a reference the caller must drop with ReleaseAll. A missing
// category gives an empty list and is not created just for reading.
QList<QVNDPresetWrapper*> Members(bool visibleOnly) {
  QList<QVNDPresetWrapper*> presets;
  QVRef<QVNDPresetCategory> category = Category(false);
  if (category) QVNDService::sharedInstance()->presetsByCategoryCopy(category.get(), visibleOnly, presets);
  return presets;
}

void ReleaseAll(QList<QVNDPresetWrapper*>& presets) {
  for (QVNDPresetWrapper* preset : presets) preset->Release();
  presets.clear();
}

// Builds a whole new wrapper each time, so id, name and visibility must all be passed even when an
// existing search is replaced. Returns 1063 without a category, 1005 when the node yields no data,
// else the service's code. The callers check node for null first.
int Store(const QString& id, const QString& name, bool visible, const QVExploreSearchNode* node) {
  QVRef<QVNDPresetCategory> category = Category(true);
  if (!category) return 1063;
  const QByteArray data = node->createData();
  if (data.isEmpty()) return 1005;
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(data, QString()));
  preset->setUuid(id);
  preset->setName(name);
  preset->setUsage(kUsage);
  preset->setVisibleToUser(visible);
  preset->setPluginIDs({QLatin1String(kPluginID)});
  preset->setCategories({category->uuid()});
  return QVNDService::sharedInstance()->savePreset(preset.get(), true, QStringLiteral("BRSearchDlg"));
}

int Read(const QString& id, QVExploreSearchNode* node) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service || id.isEmpty()) return 1016;
  QVNDPresetWrapper* found = nullptr;
  const int rc = service->getPresetCopy(id, found);
  // Takes ownership before rc is looked at, so a preset handed out along with an error code is
  // still released.
  QVRef<QVNDPresetWrapper> preset(found);
  if (rc != 0) return rc;
  if (!preset) return 1016;
  return node->loadJson(preset->data());
}

}  // namespace

QString stickyID(const QString& databaseGuid) { return QStringLiteral("sticky.") + databaseGuid; }

QList<QPair<QString, QString>> savedSearches() {
  QList<QVNDPresetWrapper*> presets = Members(true);
  QList<QPair<QString, QString>> list;
  for (QVNDPresetWrapper* preset : std::as_const(presets))
    if (!IsSticky(preset->name())) list.append({preset->name(), preset->uuid()});
  // The list holds its own strings by now, so the presets can go before the sort.
  ReleaseAll(presets);
  QCollator natural;
  // Compares digit runs as numbers: "Trip 2" comes before "Trip 10".
  natural.setNumericMode(true);
  std::stable_sort(list.begin(), list.end(), [&natural](const auto& a, const auto& b) { return natural.compare(a.first, b.first) < 0; });
  return list;
}

// Trims the argument but not the stored names, which save and rename have trimmed already: " trip
// " matches "Trip". save does not call this, so a caller who wants unique names asks first.
bool nameExists(const QString& name) {
  QList<QVNDPresetWrapper*> presets = Members(false);
  const QString wanted = name.trimmed().toLower();
  const bool found = std::any_of(presets.cbegin(), presets.cend(),
                                 [&wanted](QVNDPresetWrapper* preset) { return preset->name().toLower() == wanted; });
  ReleaseAll(presets);
  return found;
}

QString save(const QString& name, const QVExploreSearchNode* node) {
  if (name.trimmed().isEmpty() || !node) return QString();
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  return Store(id, name.trimmed(), true, node) == 0 ? id : QString();
}

int update(const QString& id, const QVExploreSearchNode* node) {
  // The name is read first because Store would otherwise overwrite it; an empty name counts as no
  // such search.
  const QString name = nameOf(id);
  if (name.isEmpty() || !node) return 1016;
  return Store(id, name, true, node);
}

int rename(const QString& id, const QString& name) {
  QVNDService* service = QVNDService::sharedInstance();
  return service ? service->renamePreset(id, name.trimmed()) : 1063;
}

int remove(const QString& id) {
  QVNDService* service = QVNDService::sharedInstance();
  return service ? service->deletePreset(id, true, QString()) : 1063;
}

QString nameOf(const QString& id) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service || id.isEmpty()) return QString();
  QVNDPresetWrapper* found = nullptr;
  // The return code is not needed, since a null preset already gives the empty name.
  service->getPresetCopy(id, found);
  QVRef<QVNDPresetWrapper> preset(found);
  return preset ? preset->name() : QString();
}

int load(const QString& id, QVExploreSearchNode* node) { return node ? Read(id, node) : 1005; }

int saveSticky(const QString& databaseGuid, const QVExploreSearchNode* node) {
  if (!node) return 1005;
  // One fixed id per catalogue makes each save go to the same preset; it is stored as not visible.
  return Store(stickyID(databaseGuid), stickyID(databaseGuid), false, node);
}

int loadSticky(const QString& databaseGuid, QVExploreSearchNode* node) {
  return node ? Read(stickyID(databaseGuid), node) : 1005;
}

}  // namespace BRSearchPresets
