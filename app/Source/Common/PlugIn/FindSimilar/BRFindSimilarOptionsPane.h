// The find-similar window's "Search Options" pane: source, method, the method's thresholds
// (matching level, time gap, GPS distance), the name and size tests, and "Search".
#pragma once

#include <QWidget>

#include "BRFindSimilarParams.h"
#include "QVExploreKey.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class BRFindSimilarOptionsPane : public QWidget {
  Q_OBJECT

 public:
  explicit BRFindSimilarOptionsPane(QWidget* parent = nullptr);

  // Writes source, method, thresholds and tests into params; every other field stays.
  void getParams(BRFindSimilarParams& params) const;
  // Shows params' source, method and tests; with values also its thresholds.
  void setParams(const BRFindSimilarParams& params, bool values);
  // Fills a source combo box: the current photos, every catalogued folder, a chosen folder and
  // one entry per catalogued root (its key under the role kRootKeyRole).
  static void populateSourceCombo(QComboBox* combo);
  // Selects the first entry whose data is value, without signals; none: the selection stays.
  static void setComboBoxValue(QComboBox* combo, int value);
  static constexpr int kRootKeyRole = 337;

 signals:
  // The user pressed "Search".
  void paramsChanged();

 private:
  void onModeChanged();
  void onSourceChanged(int index);
  void setControlsVisible(int method);
  void updateSearch();

  QComboBox* mSource = nullptr;
  QComboBox* mFindMethod = nullptr;
  QWidget* mAdvancedArea = nullptr;
  QSpinBox* mMatchingLevel = nullptr;
  QSpinBox* mTimeGap = nullptr;
  QSpinBox* mGPSDistance = nullptr;
  QComboBox* mFilenameMatchingLvl = nullptr;
  QComboBox* mDimensions = nullptr;
  QPushButton* mSearch = nullptr;
  QVExploreKey mFolderKey;
};
