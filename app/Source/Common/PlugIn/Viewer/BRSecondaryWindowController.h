// Drives the second display's window: its grid over the main grid's scene and selection, its
// single-photo and compare pages, the exchange of view modes with the main window, its zoom
// sliders, placement, breadcrumbs, context menu and quick edits.
#pragma once

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>

#include "BRControllerPointer.h"
#include "ZarvoBrowserTypes.h"
#include "QVExploreKey.h"

class BRBreadcrumbMgr;
class BRSecondaryCompareController;
class BRSecondaryDetailController;
class BRSecondaryGridController;
class BRSecondaryWindow;
class HMPlugin;
class KTZPluginInterface;
class QAbstractButton;
class QAction;
class QKeySequence;
class QMenu;
class QScreen;
class QVCoreViewController;
class QVExploreMetadataProperties;

class BRSecondaryWindowController : public QObject {
  Q_OBJECT

 public:
  // The window's pages by view mode (-1: none active).
  enum { kModeNone = -1, kModeGrid = 0, kModeDetail = 1, kModeCompare = 3 };
  // The grid's column range.
  static constexpr int kGridSliderMinimum = 2;
  static constexpr int kGridSliderMaximum = 20;

  // ---- rules as data (tests check them as tables) ----
  // The page the window takes when the main window shows mainMode while it shows ownMode; -1: it stays.
  static int followMainViewMode(int mainMode, int ownMode);
  // What the main window does when this window shows ownMode while the main one shows
  // mainMode: 0 open its grid, 1 open its detail view, -1 nothing.
  static int answerForMainWindow(int ownMode, int mainMode);
  // The screen the window goes to: the first with fewer than two screens, else the first that is
  // not the main window's (the first when none differs); -1 without screens.
  static int chooseScreen(const QList<QRect>& screens, int mainScreen);
  // The top-left corner that centres a frame of size on the area (inclusive centres).
  static QPoint centredTopLeft(const QRect& area, const QSize& size);
  // The window's title: the main window's, said to be the second window's.
  static QString titleFor(const QString& mainTitle);
  // The grid slider's range for a reported column count and maximum (-1: the slider's value, 20).
  struct SliderRange {
    int minimum;
    int maximum;
    int value;
    int pageStep;
  };
  static SliderRange gridSliderRange(int columns, int maximum, int current);
  // The quick edit of a key sequence: 1 rating, 2 label, 3 like flag, 0 none; value its value.
  static int metadataShortcutValue(const QKeySequence& sequence, QVariant& value);

  BRSecondaryWindowController(IBRController* controller, QAbstractButton* toolbarButton);
  ~BRSecondaryWindowController() override;

  void show();
  void hide();
  // The browse controller shuts down: the window hides and every page controller lets go of the
  // grid, the model and the views (once; the destructor runs it too).
  void onBrowseShutdown();
  bool secondaryDisplayVisible() const;
  void setSecondaryDisplayFullScreen(bool fullScreen);
  bool secondaryDisplayFullScreen() const;
  void setSecondaryWindowVisibilityChangedCB(std::function<void(bool)> callback) { mVisibilityCB = std::move(callback); }

  BRSecondaryWindow* window() const;
  BRSecondaryGridController* gridController() const { return mGridController; }
  BRSecondaryDetailController* detailController() const { return mDetailController; }
  BRSecondaryCompareController* compareController() const { return mCompareController; }
  BRBreadcrumbMgr* breadcrumbMgr() const { return mBreadcrumbMgr; }
  IBRController* browseController() const;
  int viewMode() const { return mViewMode; }
  int savedViewMode() const { return mSavedViewMode; }
  KTZPluginInterface* moduleInterface() const { return mModuleInterface; }
  // Tests: the module the menu's commands go to, as a module switch would set it.
  void setModuleInterfaceForTesting(KTZPluginInterface* module) { mModuleInterface = module; }
  int totalItems() const { return mTotalItems; }

  // The window's calls.
  void setupUI();
  void onViewModeChanged(int mode);
  void openGridView();
  void openDetailView();
  bool canOpenDetailView() const;
  void onPreviewModeChanged(int mode, bool byUser);
  void zoomInAtCenter();
  void zoomOutAtCenter();
  void zoomFit();
  void zoomActualPixels();

  // The browse controller's calls.
  void setMessage(const QString& text);
  void rebuildBreadcrumbs();
  void updateNumberOfItems();
  void updateMetadata();
  void reloadSettings(const QVExploreKey& key);

  // ---- context menu and quick edits (BRSecondaryWindowMenu.cpp) ----
  void onShowContextMenu(const QPoint& globalPos);
  // Builds the menu as it would be shown (tests): the entries by menu id.
  QMenu* buildContextMenu(QMap<int, QAction*>& actions, QVExploreMetadataProperties*& record);
  void handleMetadataShortcuts(const QKeySequence& sequence);
  void setMetadataColor(const QString& label);
  void setMetadataRating(int stars);
  void setMetadataUserFlag(BrowserItemUserFlag flag);
  QList<QVExploreKey> getSelectedKeysForView(bool selection = true, bool addGroupedJpgs = true) const;
  // The photo page's rating, like and colour controls show the shown photo's marks; a change made
  // on them is saved like the keys' (BRSecondaryWindowMenu.cpp).
  void updateFooterControls();
  // The like control's numbering (1 liked, 2 disliked) and the grid's flag.
  static BrowserItemUserFlag userFlagOfLikeControl(int control);
  static int likeControlOfCatalogueFlag(int catalogueFlag);

 signals:
  void viewModeChanged(int mode);

 public slots:
  void onSelectionChanged();
  void onGridViewItemsInitialzied(int count);
  void onGridViewDoubleClick(const QVExploreKey& key);
  void onZoomSliderChanged(int value);
  void onScreenChanged(QScreen* screen);
  void onJumpToBreadcrumbSlot(const QVExploreKey& key);
  void onUpdateZoomSliderValues(int columns, int maximum);
  void onPluginSwitched(HMPlugin* plugin);
  void onMainWindowViewModeChanged(int mode);
  void onSecondaryWindowViewModeChanged(int mode);
  void onMenuColorChanged();
  void onMenuRatingChanged();
  void onMenuUserFlagChanged();
  void updateDetailZoomSliderByMag(float magnification);
  void updateCompareZoomSliderByMag(float magnification);

 protected:
  // With the start-up trace on: the window's frame as the window system mapped it, once it is
  // exposed ("shown X Y W H screen S of N") and at each later move or resize ("geometry X Y W H").
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void traceFrame(const char* what);
  void placeWindow();
  void buildPageControllers(const QString& profile);
  void connectZoomSliders();
  void reinitDetailZoomSliderIfNecessary();
  void reinitCompareZoomSliderIfNecessary();
  void activatePage(int mode);
  void deactivatePage(int mode);
  void trace(const QString& text) const;
  void addContextMenuItemActions(QMenu* menu, QMap<int, QAction*>& actions);
  void addContextMenuItemMetadataActions(QVExploreMetadataProperties* record, QMenu* menu,
                                         QMap<int, QAction*>& actions);
  void addContextMenuItemRotateActions(QMenu* menu, QMap<int, QAction*>& actions);
  void updateContextMenuItemActionsEnabledStates(const QVExploreKey& key, QVExploreMetadataProperties* record,
                                                 QMap<int, QAction*>& actions);
  QVExploreKey contextMenuKey() const;
  void connectFooterControls();

  std::function<void(bool)> mVisibilityCB;
  int mViewMode = kModeGrid;
  BRControllerPointer mController;
  bool mShutDown = false;
  QPointer<BRSecondaryWindow> mWindow;
  QPointer<QAbstractButton> mToolbarButton;
  BRSecondaryGridController* mGridController = nullptr;
  BRBreadcrumbMgr* mBreadcrumbMgr = nullptr;
  int mTotalItems = 0;
  QVCoreViewController* mViewController = nullptr;
  BRSecondaryDetailController* mDetailController = nullptr;
  BRSecondaryCompareController* mCompareController = nullptr;
  int mSavedViewMode = kModeNone;
  KTZPluginInterface* mModuleInterface = nullptr;
  bool mUISetUp = false;
  bool mShownTracePending = false;  // shown, not yet exposed (the trace's "shown" line)
  QRect mTracedFrame;               // the frame last traced
  QList<QMetaObject::Connection> mSliderConnections;
  QList<QMetaObject::Connection> mConnections;
};
