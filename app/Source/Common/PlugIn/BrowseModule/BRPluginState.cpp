// The browse state record and its JSON form, read back field by field (values of the wrong
// type read as the defaults).
#include "BRPluginState.h"

#include <QJsonArray>

#include "BRViewLocation.h"
#include "QVExploreSearchNode.h"
#include "QVLog.h"

// Holds one browse state in memory and carries it to and from a JSON object. The location is
// shared by reference count, while the filter is deep-copied both on the way in and on the way
// out, so edits to a caller's filter never reach the record. toJson leaves out whatever is unset,
// and fromJson leaves the matching field untouched when its key is absent, so a reused record
// should go through clear() first; the filter survives even that. The table at the end translates
// between the two mode numberings.
BRPluginState::~BRPluginState() {
  if (fLocation) fLocation->Release();
  if (fFilter) fFilter->Release();
}

void BRPluginState::setLocation(BRViewLocation* location) {
  // The new reference is taken before the old one is dropped: when the same location is set again,
  // releasing first could destroy it while it is still needed.
  if (location) location->AddRef();
  if (fLocation) fLocation->Release();
  fLocation = location;
}

void BRPluginState::setSelection(const QList<QVSelectionKeyStatePair>& selection) { fSelection = selection; }

QVExploreKey BRPluginState::mostSelected() const {
  // The list order decides: if several entries carry the state, the first one wins.
  for (const QVSelectionKeyStatePair& pair : fSelection)
    if (pair.second == kQVSelectionStateMostSelected) return pair.first;
  return QVExploreKey();
}

QList<QVExploreKey> BRPluginState::selectionKeys() const {
  QList<QVExploreKey> keys;
  for (const QVSelectionKeyStatePair& pair : fSelection) keys << pair.first;
  return keys;
}

QList<QVExploreKey> BRPluginState::selection(EQVSelectionState state) const {
  QList<QVExploreKey> keys;
  for (const QVSelectionKeyStatePair& pair : fSelection)
    if (pair.second == state) keys << pair.first;
  return keys;
}

void BRPluginState::clear() {
  // Going through the setter releases the held reference as well as nulling the pointer.
  setLocation(nullptr);
  primaryWindowMode = 0;
  secondaryWindowMode = 0;
  locationSource = -1;
  dvCurrent = QVExploreKey();
  cvCurrent = QVExploreKey();
  fSelection.clear();
  showSubfolders = false;
  searchMode = false;
}

QVExploreSearchNode* BRPluginState::filterCopy() const { return fFilter ? fFilter->deepCopy() : nullptr; }

void BRPluginState::setFilter(const QVExploreSearchNode* filter) {
  // Copied before the old filter is released, so passing in the very filter held here still works.
  QVExploreSearchNode* copy = filter ? filter->deepCopy() : nullptr;
  if (fFilter) fFilter->Release();
  fFilter = copy;
}

QJsonObject BRPluginState::toJson() const {
  QJsonObject object;
  // An empty location is no location: it has no form to read back.
  if (fLocation && !fLocation->isEmpty()) {
    object.insert("location", fLocation->toJson());
    // Written only along with a location, since the source says how that location was opened;
    // without one the reader keeps its current value.
    object.insert("location_source", locationSource);
  }
  object.insert("primary_window_mode", primaryWindowMode);
  object.insert("secondary_window_mode", secondaryWindowMode);
  object.insert("search_mode", searchMode);
  object.insert("show_subfolders", showSubfolders);
  object.insert("tab_name", tabName);
  object.insert("current_preset", QString::fromUtf8(currentPreset));
  if (dvCurrent.isValid()) object.insert("dv_current", dvCurrent.toJsonObject());
  if (cvCurrent.isValid()) object.insert("cv_current", cvCurrent.toJsonObject());
  if (!fSelection.isEmpty()) {
    QJsonArray selection;
    for (const QVSelectionKeyStatePair& pair : fSelection)
      selection.append(QJsonObject{{"key", pair.first.toJsonObject()}, {"type", int(pair.second)}});
    object.insert("selection", selection);
  }
  if (fFilter) object.insert("filter", fFilter->createJson());
  return object;
}

int BRPluginState::fromJson(const QJsonObject& object) {
  // Read first: on failure the code returns with the previous location and every other field
  // unchanged.
  if (object.contains("location")) {
    // A record of its own: the one held may be the controller's location itself (the state saved
    // from it), which reading a stored state must not move.
    auto* location = new BRViewLocation();
    const int rc = location->fromJson(object.value("location").toObject());
    if (rc != 0) {
      location->Release();
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
    setLocation(location);
    // setLocation took its own reference, so the one from creation is given back and the record
    // remains the holder.
    location->Release();
    locationSource = object.value("location_source").toInt(-1);
  }
  primaryWindowMode = object.value("primary_window_mode").toInt(0);
  secondaryWindowMode = object.value("secondary_window_mode").toInt(0);
  searchMode = object.value("search_mode").toBool(false);
  showSubfolders = object.value("show_subfolders").toBool(false);
  tabName = object.value("tab_name").toString();
  currentPreset = object.value("current_preset").toString().toUtf8();
  if (object.contains("dv_current")) dvCurrent = QVExploreKey::fromJson(object.value("dv_current").toObject());
  if (object.contains("cv_current")) cvCurrent = QVExploreKey::fromJson(object.value("cv_current").toObject());
  if (object.contains("selection")) {
    for (const QJsonValue& value : object.value("selection").toArray()) {
      const QJsonObject entry = value.toObject();
      // Entries are appended to those already held: a record with two that reads three ends up
      // with five.
      fSelection.append(QVSelectionKeyStatePair(QVExploreKey::fromJson(entry.value("key").toObject()),
                                                EQVSelectionState(entry.value("type").toInt(0))));
    }
  }
  // Read last, so a filter that fails to load still leaves all the other fields restored.
  if (object.contains("filter")) {
    if (fFilter) fFilter->Release();
    fFilter = new QVExploreSearchNode();
    const int rc = fFilter->loadJson(object.value("filter").toObject());
    if (rc != 0) {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
  }
  return 0;
}

namespace {
struct BRWindowViewModeRow {
  int windowMode;
  int viewMode;
};
// Each row pairs the two numberings, and both lookups scan it, so a new mode needs just one row
// here.
constexpr BRWindowViewModeRow kBRWindowViewModes[] = {
    {BRPluginState::kModeGrid, 0},    {BRPluginState::kModeDetail, 1}, {BRPluginState::kModeFilmstrip, 2},
    {BRPluginState::kModeCompare, 3}, {BRPluginState::kModeMap, 4},
};
}  // namespace

// For example, compare is 4 here and gives 3; kModeNone has no row and gives 0, the grid.
int BRPluginState::viewModeForWindowMode(int windowMode) {
  for (const BRWindowViewModeRow& row : kBRWindowViewModes)
    if (row.windowMode == windowMode) return row.viewMode;
  return 0;
}

// Not a full inverse: kModeNone turns into 0 and comes back as kModeGrid, 1.
int BRPluginState::windowModeForViewMode(int viewMode) {
  for (const BRWindowViewModeRow& row : kBRWindowViewModes)
    if (row.viewMode == viewMode) return row.windowMode;
  return kModeGrid;
}
