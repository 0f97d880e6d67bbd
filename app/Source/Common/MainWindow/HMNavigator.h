// The navigator pane's content: the loupe controls (navigator, histogram, info, history,
// snapshots), the tab chosen per working context, the pane's height in step with the info tab's
// settings list, the stored expand states, and the info loaders on the info tab.
#pragma once

#include "InfoNavigatorData.h"
#include "QVCoreStackPath.h"
#include "QVDocumentTypes.h"
#include "ZarvoPaneControlsWidget.h"

class QVCoreStackPresetSettingModel;
class QVCoreViewController;
class QVCoreViewControllerNav;
class QVExploreKey;
class QVQtPath;
class ZarvoInfoNavigator;
class ZarvoNavigatorLoupeControlsWidget;
class ZarvoNavigatorLoupeHeader;

class HMNavigator : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  // The header tabs (a navigator mode) and the working contexts.
  enum Mode { kModeNavigator = 1, kModeHistogram = 3, kModeInfo = 4, kModeHistory = 5, kModeSnapshots = 6 };
  enum Context { kContextNone = 0, kContextOther = 1, kContextEdit = 2, kContextHostRun = 3 };

  explicit HMNavigator(QWidget* parent = nullptr);
  ~HMNavigator() override;

  // Builds the body once; nothing when it exists.
  void init(QVCoreViewController* viewController, QVCoreViewControllerNav* navigatorController);
  ZarvoNavigatorLoupeControlsWidget* currentControl() const { return fControls; }
  // The body's info tab (null before init).
  ZarvoInfoNavigator* infoNavigator() const;
  // The header the tabs live in (set by the controller).
  void setPaneHeader(ZarvoNavigatorLoupeHeader* header) { fHeader = header; }
  ZarvoNavigatorLoupeHeader* paneHeader() const { return fHeader; }
  void setZoomButtonsEnabled(bool enabled);
  void setAllDisplaySettingsExpanded(bool expanded, bool byCode);
  void setAllDisplaySettingsHidden(bool hidden);
  // Stores the tab for the working context, while a module is current.
  void setNavigatorMode(int mode);
  // 3 while a host plug-in run is under way, 2 in the editing module, 1 otherwise.
  static int calcContext();
  void loadInfoNavigator(const QVQtPath& path, QVDocRef doc, QVCoreStackPresetSettingModel* model);
  void setInfoNavigator(const InfoNavigatorData& data);
  void setDisplaySettings(QVCoreStackPresetSettingModel* model);
  bool containsWidget(QWidget* widget) const;
  void setCurrentWidget(QWidget* widget);
  // The pane's state for tests: the growth for the expanded list and the shrink while hidden.
  int displaySettingsHeight() const { return fDisplaySettingsHeight; }
  int hiddenSettingsHeight() const { return fHiddenSettingsHeight; }

 public slots:
  void selectNavigator();
  void onNavigatorSelected();
  void onHistogramSelected();
  void onInfoSelected();
  void onHistorySelected();
  void onSnapshotsSelected();
  void onHistoryRevertSelected();

 signals:
  void navigatorSelected();
  void enableClippingMask(bool enabled);

 private slots:
  void onExpandedChanged(bool inExpanded);
  void onDisplaySettingsExpandedChanged(bool expanded);
  void onDisplaySettingChosen(const QVCoreStackPath& inPath);
  void onEnableClippingMask(bool inState);

 private:
  void AfterOtherTab();

  int fDisplaySettingsHeight = 0;
  bool fSettingExpandedByCode = false;
  int fHiddenSettingsHeight = 0;
  ZarvoNavigatorLoupeControlsWidget* fControls = nullptr;
  ZarvoNavigatorLoupeHeader* fHeader = nullptr;
};
