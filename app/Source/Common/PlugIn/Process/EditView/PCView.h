// The edit module's view: the right-hand panel with one tab per personality (each tab holding
// that personality's overall-settings column and pane column), the personality switch by tab,
// the sub-views' pane sets, and the preview's zoom kept between visits.
#pragma once

#include <QDockWidget>

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>

#include "IPCThumbnailView.h"
#include "IPCEditView.h"
#include "KTZHostTypes.h"
#include "KTZOverallSettingsPane.h"
#include "ZarvoTabbedWidget.h"

class KTZHost;
class PCController;
class PCEmitter;
class PCStackCtrlr;
class PCSubView;
class PCViewLayers;
class PCOverallSettingsWidget;
class IQVModuleToolCtrlr;
class QVCoreStackBundle;
class QVCoreStackChangeMsg;
class QVCoreStackCtrlr;
class QVCoreViewController;
class QKeyEvent;
class QTimer;

class PCView : public IPCEditView, public IPCThumbnailView {
  Q_OBJECT

 public:
  // The personality tabs: their ids are also their untranslated titles.
  static const QString kDevelopTab;
  static const QString kEffectsTab;
  static const QString kPortraitTab;
  static const QString kZandrelTab;
  static const QString kLocalAdjustmentsTab;

  explicit PCView(const QString& personalityID);
  ~PCView() override;
  // Makes the edit controllers' views from now on (the program's start, the tests' hook).
  static void registerMaker();
  // The view of controller, null without one.
  static PCView* of(const PCController* controller);

  QWidget* mainWindow() const override;
  // Files the sub-view under its personality id, with a reference: 0; 1026 for none.
  int addSubView(PCSubView* subView) override;
  int subViewCount() const { return int(fSubViews.size()); }
  // Builds the widget tree in the host's right panel. 0.
  int setupUI(KTZHost* host) override;
  int setupUIStack(QWidget* holder);
  int initialize(PCController* controller, QObject* parent) override;
  int activate(const QString& personalityID) override;
  int deactivate() override;
  void cleanup(bool final) override;
  // 1016 for an id without a sub-view (nothing changes); else the tab follows. 0.
  int switchPersonality(const QString& personalityID) override;
  void setPersonalityView(const QString& personalityID);
  int reload(bool rebuild) override;
  PCSubView* currentSubView() const;
  PCSubView* subViewWithPeronalityID(const QString& personalityID) const override;
  KTZOverallSettingsPane overallSettingsPaneID() const;
  QString personalityID() const { return fPersonalityID; }

  // ---- the pane sets (every sub-view's at once) ----
  int createPanels() override;
  int showPanels(KTZHost* host) override;
  void hidePanels(KTZHost* host) override;
  void destroyPanels() override;
  int stackChanged(PCStackCtrlr* stack) override;
  // Bundles entered, left, changed or moved: the columns that show their groups follow; a
  // settings archive loaded whole (undo of a reset, a preset) rebinds every column.
  void stackModelDidChange(QVCoreStackChangeMsg* message) override;
  // The pane of the new target bundle becomes the current one and is scrolled to; the hub tells
  // the mask tools whether they can work on it.
  void didChangeTargetBundle(QVCoreStackBundle* bundle) override;
  // The mask tools have something to mask: the layer (no bundle targeted) or a bundle other than
  // the effects' empty placeholder; in an edition without layers, only once it has an effect.
  static bool maskToolsCanWork(QVCoreStackBundle* bundle, QVCoreStackCtrlr* stack);
  // The document's layers or target layer changed: the layers section follows.
  void layersDidChange() override;
  PCViewLayers* layersView() const;
  // The layers section shown, and unfolded under its header (false without one).
  bool layersPaneVisible() const override;
  bool layersPaneExpanded() const override;
  void setLayersPaneVisible(bool visible) override;
  void setLayersPaneExpanded(bool expanded) override;
  void setModal(KTZModalState state) override;
  // The tabs, columns and layers section take input only while the tool in use allows it (the
  // crop tool does not) and nothing modal holds the edit.
  void setPanesEnabled(bool enabled);
  bool panesEnabled() const { return fPanesEnabled; }
  void setSoloMode(bool solo) override;

  // ---- what tests and the demo read ----
  ZarvoTabbedWidget* tabStrip() const { return fTabs; }
  QWidget* container() const { return fContainer; }
  QStringList tabTitles() const;
  // The pane titles of the current personality's column, in order.
  QStringList currentPaneTitles() const;
  // The current overall-settings pane's reset tool tip (empty without one).
  QString resetToolTip() const;

  // ---- IPCThumbnailView ----
  bool canDraw() const override { return fContainer != nullptr; }
  void updateThumbnail(QVCoreStackBundle*) override {}
  void updateMaskingOptionsThumbnail(QVCoreStackBundle*) override {}

 public slots:
  void stackTabSelected(const QString& tabID);
  void zoomFitSlot() override;
  void setPreviewZoomSlot(QVPreviewZoomStop stop) override;
  void applySlot() override;
  void cancelSlot() override;
  void zoomInSlot() override;
  void zoomOutSlot() override;
  void zoomActualSizeSlot() override;
  void onPreviewToggle() override;
  void onTogglePreviewCompareMode() override;
  void onTogglePreviewMapMode() override;
  void onBlackBackgroundSlot() override;
  void onDarkGrayBackgroundSlot() override;
  void onLightGrayBackgroundSlot() override;
  void onWhiteBackgroundSlot() override;
  void selectLocalAdjustmentsTab() override;
  void selectPortraitTab() override;
  // The first search for the photo's faces: once the document is loaded, while the Portrait tab
  // is selected and its column holds no pane.
  void initializeFacesIfNecessary() override;
  // The first sky replacement of the photo, once it is loaded and while the sky tab is shown
  // with an empty column.
  void initializeSkyIfNecessary() override;
  void setPreviewEnabled(bool enabled, bool showOverlay) override;
  void onDocLoaded() override {}
  // Developer views: the module's undo stack (none while an override stack is in force) and the
  // override stack, each in a dock of the host window's right area ("UndoStack", "Override
  // UndoStack"); a dock made before is removed first (PCViewUndoDocks.cpp).
  void debugCreateUndoDockWidget() override;
  void debugCreateOverrideUndoDockWidget() override;
  QDockWidget* undoDock() const { return fUndoDock.data(); }
  QDockWidget* overrideUndoDock() const { return fOverrideUndoDock.data(); }

  // ---- the preview's controls (PCViewPreviewControls.cpp) ----
  // The host's zoom slider: pressed begins a smooth zoom, moves change the magnification (value
  // / 100), release applies the final value and ends it.
  void onZoomSliderPressed();
  void onZoomSliderMoved(int value);
  void onZoomSliderReleased();
  // The slider's range (the fit percentage ... 400) and value (signals blocked) for a
  // magnification, and the window title.
  void updateZoomControlsByMag(float magnification);
  // J alone (no modifier, no auto-repeat) shows the clipping mask while it is held.
  void onKeyPressedEvent(QKeyEvent* event);
  void onKeyReleaseEvent(QKeyEvent* event);
  // The visible region changed: the controller hears it, and 500 ms after the last change the
  // region has settled.
  void onROIChangedRI();
  void onViewWillResize(int width, int height);
  void onViewDidResize(int width, int height);
  void onPreviewButtonSlot();
  void onPreviewModeSingle();
  void onPreviewModeLeftRight();
  void onPreviewModeLeftRightSplit();
  void onPreviewModeTopBottom();
  void onPreviewModeTopBottomSplit();
  void onToggleSoloModeSlot();
  // The settle timer's end: the zoom controls follow unless a mouse button is held; the
  // controller hears that the region settled. True when no button was held.
  bool settleRegion();
  bool resizing() const { return fResizing; }
  // The magnification a zoom stop asks for: 'zAct' and 'z100' 1, 'z50p' 0.5, 'z25p' 0.25, any
  // other code (the fit 'zFit' too) 0, the fit.
  static float zoomStopMagnification(QVPreviewZoomStop stop);
  // The preview widget's resizes count as region changes (never consumed).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TabRow {
    const QString* tabID;
    const QString* personalityID;
    KTZOverallSettingsPane kind;
  };
  static QList<TabRow> Tabs();
  PCOverallSettingsWidget* WidgetOf(const PCSubView* subView) const;
  // With the start-up trace on: the tab buttons' places on the screen, once laid out.
  void TraceTabs() const;
  // The hub's enable signals of the mask tools, for a new target.
  void tellMaskTools(QVCoreStackBundle* bundle);
  // The container enabled when both the tool and the modal state allow it.
  void updateContainerEnabled();
  // The preview's controls connected for a visit (activate) and let go (deactivate).
  void connectPreviewControls();
  void disconnectPreviewControls();
  // The preview's view controller: the controller's, else the host's.
  QVCoreViewController* ViewController() const;

  PCController* fController = nullptr;  // the owner, between initialize and cleanup
  IQVModuleToolCtrlr* fTools = nullptr;
  PCEmitter* fEmitter = nullptr;
  KTZHost* fHost = nullptr;
  QWidget* fMainWindow = nullptr;
  QString fPersonalityID;
  std::map<QString, PCSubView*> fSubViews;  // one reference each
  QPointer<ZarvoTabbedWidget> fTabs;
  bool fResizing = false;
  QTimer* fSettleTimer = nullptr;  // child of the view
  QList<QMetaObject::Connection> fPreviewConnections;
  QMap<int, PCOverallSettingsWidget*> fOverallWidgets;
  QPointer<QWidget> fContainer;
  QPointer<PCViewLayers> fLayersView;  // in the container
  QMetaObject::Connection fTabConnection;
  QMetaObject::Connection fPanesConnection;
  bool fPanesEnabled = true;  // as the tool in use says
  bool fModalAllows = true;   // as the modal state says
  QPointer<QDockWidget> fUndoDock;
  QPointer<QDockWidget> fOverrideUndoDock;
};
