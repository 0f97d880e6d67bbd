// The widget set's body of the navigator pane: the navigator (the photo's overview), the
// histogram, the info tab, the history and the snapshots, one page at a time.
#pragma once

#include <QWidget>

#include "QVCoreStackPath.h"

class QStackedWidget;
class QToolButton;
class QVCoreView;
class QVCoreViewController;
class QVCoreViewControllerNav;
class ZarvoHistoryView;
class ZarvoInfoNavigator;
class ZarvoSnapshotsView;

class ZarvoNavigatorLoupeControlsWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoNavigatorLoupeControlsWidget(QWidget* parent = nullptr);
  ~ZarvoNavigatorLoupeControlsWidget() override;
  // Nothing of the body outlives the application object: nothing to shut down at quit.
  static void shutdownAppQuit() {}

  // The preview's two view controllers the navigator page follows (not owned): the overview is
  // given to the navigator's controller when it has no view, the zoom buttons zoom the preview.
  void init(QVCoreViewController* viewController, QVCoreViewControllerNav* navigatorController);
  QVCoreViewController* viewController() const { return fViewController; }
  QVCoreViewControllerNav* navigatorController() const { return fNavigatorController; }

  ZarvoInfoNavigator* infoNavigator() const { return fInfo; }
  ZarvoHistoryView* historyView() const { return fHistory; }
  ZarvoSnapshotsView* snapshotsView() const { return fSnapshots; }
  void setZoomButtonsEnabled(bool enabled);
  bool zoomButtonsEnabled() const;
  // The page shown: 1 navigator, 3 histogram, 4 info, 5 history, 6 snapshots.
  int currentPage() const { return fPage; }

 public slots:
  void onNavigatorSelected();
  void onHistogramSelected();
  void onInfoSelected();
  void onHistorySelected();
  void onSnapshotsSelected();
  // Asks for the navigator tab (through navigatorSelected).
  void selectNavigator();

 signals:
  void navigatorSelected();
  void displaySettingsExpandedChanged(bool expanded);
  void displaySettingChosen(const QVCoreStackPath& path);
  void enableClippingMask(bool enabled);
  void historyRevertSelected();

 private:
  void ShowPage(int mode, QWidget* page);

  QStackedWidget* fPages = nullptr;
  QWidget* fNavigator = nullptr;
  QWidget* fHistogram = nullptr;
  ZarvoInfoNavigator* fInfo = nullptr;
  ZarvoHistoryView* fHistory = nullptr;
  ZarvoSnapshotsView* fSnapshots = nullptr;
  static constexpr int kOverviewHeight = 160;
  QVCoreView* fOverview = nullptr;  // the navigator page's overview, made by init
  QToolButton* fZoomIn = nullptr;
  QToolButton* fZoomOut = nullptr;
  QToolButton* fClipping = nullptr;
  QVCoreViewController* fViewController = nullptr;
  QVCoreViewControllerNav* fNavigatorController = nullptr;
  int fPage = 1;
};
