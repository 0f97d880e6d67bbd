// The second display's window: a browse options bar over three pages (thumbnail grid, single
// photo, compare), each with its footer of controls; its own shortcuts and the coupling to the main window.
#pragma once

#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>

class BRBrowseOptionsBar;
class BRGridView;
class BRSecondaryWindowController;
class QComboBox;
class QHBoxLayout;
class QKeyEvent;
class QShortcut;
class QVCoreView;
class ZarvoButton;
class ZarvoCheckBox;
class ZarvoColorButton;
class ZarvoComboBox;
class ZarvoLabel;
class ZarvoLikeDislikeWidget;
class ZarvoMainWindow;
class ZarvoRatingWidget;
class ZarvoSmallBigSliderWidget;
class ZarvoStackedWidget;
class ZarvoViewModeWidget;

class BRSecondaryWindow : public QDialog {
  Q_OBJECT

 public:
  // The view modes of the pages (the view-mode buttons' indexes).
  enum Page { kGridPage = 0, kDetailPage = 1, kComparePage = 2 };
  static constexpr int kMinimumWidth = 800;
  static constexpr int kMinimumHeight = 600;

  explicit BRSecondaryWindow(QWidget* parent = nullptr);
  ~BRSecondaryWindow() override;

  void setSecondaryWindowController(BRSecondaryWindowController* controller) { mController = controller; }
  BRSecondaryWindowController* controller() const { return mController; }
  ZarvoMainWindow* mainWindow() const;

  // The form's widgets.
  BRBrowseOptionsBar* browseOptionsBar() const { return mOptionsBar; }
  BRGridView* gridView() const { return mGridView; }
  ZarvoSmallBigSliderWidget* gridViewZoomSlider() const { return mGridViewZoomSlider; }
  QVCoreView* detailView() const { return mDetailView; }
  ZarvoSmallBigSliderWidget* detailViewZoomSlider() const { return mDetailViewZoomSlider; }
  ZarvoRatingWidget* detailViewRatingsWidget() const { return mDetailViewRatingsWidget; }
  ZarvoLikeDislikeWidget* detailViewLikeDislikeWidget() const { return mDetailViewLikeDislikeWidget; }
  ZarvoColorButton* detailViewColorButton() const { return mDetailViewColorButton; }
  QVCoreView* compareView() const { return mCompareView; }
  ZarvoSmallBigSliderWidget* compareViewZoomSlider() const { return mCompareViewZoomSlider; }
  ZarvoRatingWidget* compareViewRatingsWidget() const { return mCompareViewRatingsWidget; }
  ZarvoLikeDislikeWidget* compareViewLikeDislikeWidget() const { return mCompareViewLikeDislikeWidget; }
  ZarvoColorButton* compareViewColorButton() const { return mCompareViewColorButton; }
  ZarvoCheckBox* compareViewLockPanAndZoomCheckBox() const { return mCompareViewLockPanAndZoomCheckBox; }
  ZarvoButton* compareViewMatchAllButton() const { return mCompareViewMatchAllButton; }
  ZarvoViewModeWidget* viewModeWidget() const { return mSharedViewModeWidget; }
  ZarvoStackedWidget* stackedWidget() const { return mStackedWidget; }
  ZarvoComboBox* previewModeComboBox() const { return mSharedPreviewModeComboBox; }
  QWidget* previewModeWidget() const { return mSharedPreviewModeWidget; }
  // The current page's view.
  QWidget* view() const;
  bool isGridView() const;
  bool isDetailView() const;
  bool isCompareView() const;

  // Hides the buttons of modes 0 to 3, then shows those of the list.
  void setViewModeButtonVisibility(const QList<int>& modes);
  // The browser's preview quality (1 fast, 2 accurate): the controller hears it without the user
  // flag, the combo box shows it without its own handling.
  void setPreviewQuality(int mode);
  void updatePreviewModeComboBox();
  void setPreviewModeComboBoxIndexAndBlockSignals(int index);
  // The window's geometry and state in the settings (saved only once they were restored).
  void saveWindowSettings();
  void restoreWindowSettings();
  // Preview mode of a combo index and back (fixed tables).
  static int previewModeForIndex(int index);
  static int indexForPreviewMode(int mode);

  // ---- shortcuts and events (BRSecondaryWindowEvents.cpp) ----
  const QList<QShortcut*>& shortcuts() const { return mShortcuts; }
  // Whether a key event goes to the main window (false: one of this window's shortcuts);
  // aboutToTrigger: the main window is to be warned first instead of triggered.
  bool forwardShortcutToMainWindow(QKeyEvent* event, bool& aboutToTrigger) const;
  // Raises both windows, the front one last; nothing when the front one is full screen.
  static void updateWindowZOrder(QWidget* front, QWidget* other);
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void onViewModeChanged(int mode);
  void onStackedWidgetCurrentChanged(int index);
  void onPreviewModeIndexChanged(int index);

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void setupUi();
  void setupShortcutOverrides();
  void registerShortcuts();
  void unregisterShortcuts();
  QShortcut* addShortcut(const QKeySequence& sequence, void (BRSecondaryWindow::*action)());
  // The shortcuts' actions.
  void onGridShortcut();
  void onPhotoShortcut();
  void onCompareShortcut();
  void onThumbnailsBigger();
  void onThumbnailsSmaller();
  void onZoomIn();
  void onZoomOut();
  void onZoomFit();
  void onZoomActualPixels();
  void onFullScreenPreview();
  void onMetadataShortcut();
  // Moves the shared view-mode (and, but on the compare page, preview-mode) control into footer.
  void moveSharedControls(QWidget* footer, QHBoxLayout* layout, bool withPreviewMode);

  QPointer<ZarvoMainWindow> mMainWindow;
  BRSecondaryWindowController* mController = nullptr;
  bool mFirstShow = true;
  bool mSettingsReady = false;
  QList<QShortcut*> mShortcuts;
  QHash<QKeySequence, QShortcut*> mShortcutMap;

  BRBrowseOptionsBar* mOptionsBar = nullptr;
  ZarvoStackedWidget* mStackedWidget = nullptr;
  BRGridView* mGridView = nullptr;
  QWidget* mGridViewFooterWidget = nullptr;
  QHBoxLayout* mGridViewFooterLayout = nullptr;
  ZarvoSmallBigSliderWidget* mGridViewZoomSlider = nullptr;
  ZarvoViewModeWidget* mSharedViewModeWidget = nullptr;
  QWidget* mSharedPreviewModeWidget = nullptr;
  ZarvoLabel* mSharedPreviewModeLabel = nullptr;
  ZarvoComboBox* mSharedPreviewModeComboBox = nullptr;
  QVCoreView* mDetailView = nullptr;
  QWidget* mDetailViewFooterWidget = nullptr;
  QHBoxLayout* mDetailViewFooterLayout = nullptr;
  ZarvoSmallBigSliderWidget* mDetailViewZoomSlider = nullptr;
  ZarvoRatingWidget* mDetailViewRatingsWidget = nullptr;
  ZarvoLikeDislikeWidget* mDetailViewLikeDislikeWidget = nullptr;
  ZarvoColorButton* mDetailViewColorButton = nullptr;
  QVCoreView* mCompareView = nullptr;
  QWidget* mCompareViewFooterWidget = nullptr;
  QHBoxLayout* mCompareViewFooterLayout = nullptr;
  ZarvoSmallBigSliderWidget* mCompareViewZoomSlider = nullptr;
  ZarvoRatingWidget* mCompareViewRatingsWidget = nullptr;
  ZarvoLikeDislikeWidget* mCompareViewLikeDislikeWidget = nullptr;
  ZarvoColorButton* mCompareViewColorButton = nullptr;
  ZarvoCheckBox* mCompareViewLockPanAndZoomCheckBox = nullptr;
  ZarvoButton* mCompareViewMatchAllButton = nullptr;
};
