// The find-similar window's "File Info" pane: the current photo's file information (name, type,
// camera, capture date, exposure, dimensions, size) in the widget set's info navigator.
#pragma once

#include <functional>

#include "QVExploreKey.h"
#include "ZarvoPaneControlsWidget.h"

class ZarvoInfoNavigator;

class BRFindSimiliarMetadataPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  explicit BRFindSimiliarMetadataPane(QWidget* parent = nullptr);
  ~BRFindSimiliarMetadataPane() override;

  // Fills the navigator with the catalogued photo's information (emptied first).
  void setPhoto(const QVExploreKey& key);
  // No photo: every line empty.
  void clear();
  ZarvoInfoNavigator* navigator() const { return fNavigator; }
  // The pixels the pane has grown by for the navigator's expanded settings list.
  int extraHeight() const { return fExtraHeight; }

  // What fills the navigator from a catalogued photo: the application's info navigator, set by
  // the main window when it is made (the layer that gathers the information lies above this one).
  using Loader = std::function<void(const QVExploreKey&, ZarvoInfoNavigator*)>;
  static void setLoader(Loader loader);

  void onDisplaySettingsExpandedChanged(bool expanded);

 private:
  ZarvoInfoNavigator* fNavigator = nullptr;
  int fExtraHeight = 0;
};
