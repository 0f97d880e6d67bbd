// What the browse module restores when the user comes back to it: the location and the control
// that opened it, the view shown, the selection, subfolders, filter, left tab and current preset;
// kept as one JSON object under the setting "BrowseState".
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "ZarvoBrowserTypes.h"

class BRViewLocation;
class QVExploreSearchNode;

class BRPluginState : public CBaseCore {
 public:
  // The browse window modes.
  enum WindowMode { kModeNone = 0, kModeGrid = 1, kModeDetail = 2, kModeFilmstrip = 3, kModeCompare = 4, kModeMap = 5 };

  BRPluginState() = default;

  // The window modes (0 not set, 1 grid, 2 detail, 3 detail with the strip, 4 compare, 5 map)
  // and the view-mode widget's modes (0 grid, 1 detail, 2 detail with the strip, 3 compare,
  // 4 map) are two numberings of one table: a mode of neither is the grid.
  static int viewModeForWindowMode(int windowMode);
  static int windowModeForViewMode(int viewMode);

  int32_t primaryWindowMode = 0;
  int32_t secondaryWindowMode = 0;
  bool searchMode = false;
  int32_t locationSource = -1;
  QVExploreKey dvCurrent;
  QVExploreKey cvCurrent;
  bool showSubfolders = false;
  QString tabName;
  QByteArray currentPreset;

  // The location (shared; none: null). setLocation takes a reference on the new one.
  BRViewLocation* location() const { return fLocation; }
  void setLocation(BRViewLocation* location);
  void setSelection(const QList<QVSelectionKeyStatePair>& selection);
  const QList<QVSelectionKeyStatePair>& selection() const { return fSelection; }
  // The first entry of state 1 (an empty key without one); every key; the keys of one state.
  QVExploreKey mostSelected() const;
  QList<QVExploreKey> selectionKeys() const;
  QList<QVExploreKey> selection(EQVSelectionState state) const;
  // Location, modes, source, the two current photos, selection and the two flags back to their
  // defaults; the tab, the preset and the filter stay.
  void clear();
  // A deep copy of the filter for the caller (null without one); setFilter keeps a deep copy.
  QVExploreSearchNode* filterCopy() const;
  void setFilter(const QVExploreSearchNode* filter);
  bool hasFilter() const { return fFilter != nullptr; }

  QJsonObject toJson() const;
  // 0, or the code of the location's or the filter's reader (a location that cannot be read
  // stops the reading there).
  int fromJson(const QJsonObject& object);

 protected:
  ~BRPluginState() override;

 private:
  BRViewLocation* fLocation = nullptr;
  QList<QVSelectionKeyStatePair> fSelection;
  QVExploreSearchNode* fFilter = nullptr;
};
