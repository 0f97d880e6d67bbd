// The object through which modules drive the navigator pane: it builds the pane into the
// window's pane column and offers the module framework's navigator operations (the info tab's
// loaders, which tabs are offered, the history's undo stack, the snapshots' controller).
#pragma once

#include <QObject>

#include "KTZHost.h"

class HMNavigator;
class QVCoreViewController;
class QVCoreViewControllerNav;
class ZarvoNavigatorLoupePane;
class ZarvoPanes;
class ZarvoSnapshotsView;

class HMNavigatorCtrlr : public QObject, public KTZNavigatorCtrlr {
  Q_OBJECT

 public:
  HMNavigatorCtrlr();
  ~HMNavigatorCtrlr() override;

  // Builds the pane and its content over the main window, connects them and adds the pane to
  // the column; 0.
  int initialize(ZarvoPanes* panes, QVCoreViewController* viewController,
                 QVCoreViewControllerNav* navigatorController);

  void loadInfoNavigator(const QVQtPath& path, __QVDoc* doc, QVCoreStackPresetSettingModel* model) override;
  void loadInfoNavigator(const QVExploreKey& key) override;
  void toggleNavigatorPane() override;
  void setNavigatorZoomButtonsEnabled(bool enabled) override;
  void setHistoryPaneEnabled(bool enabled) override;
  void setHistoryPaneButtonVisible(bool visible) override;
  void setSnapshotsPaneEnabled(bool enabled) override;
  void setSnapshotsPaneButtonVisible(bool visible) override;
  void setDisplaySettingsHidden(bool hidden) override;
  void setUndoStack(KTZUndoStack* stack) override;
  void setNavigatorEnabled(bool enabled) override;
  void selectNavigatorView(int context) override;
  void setupInfoNavigatorBrowse(bool infoOnly) override;
  void deactivateInfoNavigatorBrowse() override;
  ZarvoRatingWidget* ratingWidget() override;
  ZarvoLikeDislikeWidget* likeDislikeWidget() override;
  ZarvoColorButton* colorButton() override;
  void showUserMetadataWidgets(bool show) override;
  void setUserSnapshotCtrlr(IUserSnapshotCtrlr* controller) override;
  ZarvoSnapshotsView* snapshotsView() const;

  HMNavigator* navigator() const { return fNavigator; }
  ZarvoNavigatorLoupePane* pane() const { return fPane; }
  ZarvoPanes* panes() const { return fPanes; }

 private:
  // With the start-up trace: "navigator: snapshots COUNT X Y W H" (the first row's place) each
  // time the shown snapshot list is read again.
  void traceSnapshots();
  // With the start-up trace: "navigator: tabs MODE X Y W H ..." once the tabs are laid out, and
  // again whenever one of them, a widget around it or the window moves or changes size (a window
  // manager may place and size the window after the first layout): the newest line is where the
  // tabs are on the screen.
  void traceTabs();
  void traceTabsNow();
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool fTabsTracePending = false;
  QString fTabsTraced;
  HMNavigator* fNavigator = nullptr;
  ZarvoPanes* fPanes = nullptr;
  ZarvoNavigatorLoupePane* fPane = nullptr;
};
