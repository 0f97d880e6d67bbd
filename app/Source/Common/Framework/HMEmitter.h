// The process-wide signal hub: documents, layers, tools, panes, preferences and the main
// window notify each other through its signals without knowing each other.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>

#include "HMDocModelMsg.h"
#include "HMEmitterTypes.h"
#include "HMUpdateMsg.h"

// The documents and layers travel as pointers: the hub lies below them.
class HMDoc;
class HMLayer;

// Made and used on the main thread (the emit methods assert it in debug builds); a receiver
// on another thread gets the signals through the connection it made. Every argument type is
// registered when the hub is made, so queued connections can carry them.
class HMEmitter : public QObject {
  Q_OBJECT

 public:
  // The hub, made without a parent on first use and never replaced.
  static HMEmitter* getSharedInstance();
  // Whether the calling thread may emit on the hub: the main thread, or any thread while no
  // application exists.
  static bool onHubThread();

  HMEmitter();
  // Disconnects every connection of the hub.
  ~HMEmitter() override;

  void emitImagesReady();
  void emitBrowseSelectionChanged();
  void emitDocAdded(int docID);
  void emitDocWillBeRemoved(int docID);
  void emitTargetDocumentChanged(HMDoc* inTargetDoc);
  void emitDocUpdate(HMUpdateMsg& msg);
  void emitDocModelMsg(HMDocModelMsg& msg);
  // Announces layers (first, count) of document docID: command 3, then command 4 with flag.
  void emitLayersAdded(int docID, int first, int count, bool flag);
  // Announces layers of document docID by their identifiers: command 5, once.
  void emitLayersAdded(int docID, const QList<int>& identifiers, bool unused);
  void emitPreviewBackgroundColorChanged(QColor color);
  void emitScrollingControlsOptionChanged(HMScrollingControlsOption option);
  void emitCompatibilityModeChanged(bool bEnable);
  void emitColorProfileChanged(__QVColorProfile* colorProfileRef);
  void emitShowHideMaskChanged(bool bShow);
  void emitShowMaskModeChanged(QVPreviewContentMode maskMode, QVPreviewDisplayModeFacet part);
  void emitTransformFinished(int inTransformedLayerIndex);
  void emitTransformChanged(QVOrientation ori);
  void emitTransformGripperChangedSize();
  void emitShowToolbarCommitWidget();
  void emitHideToolbarCommitWidget();
  void emitWarnOfMultipleSelections();
  void emitWarnOfMaxMaskBugs();
  void emitResetMask();
  void emitBrushFeatherChanged(int size);
  void emitWacomSettingsChanged();
  void emitBrushSizeChanged(int size);
  void emitBrushOpacityChanged(int opacity);
  void emitBrushModeChanged(QVBrushMode brushMode);
  void emitIncrementBlendMode();
  void emitDecrementBlendMode();
  void emitDisplayModeChanged(QVPreviewDisplayMode displayMode);
  void emitUpdateEditMenu();
  void emitRedEyeThresholdChanged(int inThreshold);
  void emitRedEyeBrightnessChanged(int inBrightness);
  void emitNavInfoChanged(__QVDoc* inDoc);
  void emitImagingSceneChanged();
  void emitDocumentReadyForEditing();
  void emitDocumentConduitCancel();
  void emitfoldersPreferencesChanged();
  void emitBrowseTabPreferenceChanged();
  void emitBrowseShowFolderPreviewsPrefsChanged();
  void emitGroupRawPlusJpgPreferenceChanged();
  void emitLeftSidePanelExpanded(bool inExpanded);
  void emitRightSidePanelExpanded(bool inExpanded);

 Q_SIGNALS:
  void imagesReady();
  void browseSelectionChanged();
  void targetLayerChanged(HMLayer* layer);
  void layersChanged(QList<int> indexes, bool dontUpdateControls);
  void layerMoved(int fromPosition, int toPosition);
  void docAdded(int docID);
  void docWillBeRemoved(int docID);
  void targetDocumentChanged(HMDoc* inTargetDoc);
  void docUpdate(const HMUpdateMsg& msg);
  // A constant message, so that queued receivers can have it too.
  void docModel(const HMDocModelMsg& msg);
  void layersSelectionChanged(QList<int> indexes, bool selected);
  void previewBackgroundColorChanged(QColor color);
  void scrollingControlsOptionChanged(HMScrollingControlsOption option);
  void compatibilityModeChanged(bool bEnable);
  void colorProfileChanged(QVColorProfileRef colorProfileRef);
  void showHideMaskChanged(bool bShow);
  void showMaskModeChanged(QVPreviewContentMode maskMode, QVPreviewDisplayModeFacet part);
  void zoomFillRectChanged(_QVRect zoomFillRect);
  void zoomStopChanged(QVPreviewZoomStop zoomStop);
  void refresh();
  void transformFinished(int inTransformedLayerIndex);
  void transformChanged(QVOrientation ori);
  void transformGripperChangedSize();
  void showToolbarCommitWidget();
  void hideToolbarCommitWidget();
  void warnOfMultipleSelections();
  void warnOfMaxMaskBugs();
  void resetMask();
  void brushFeatherChanged(int size);
  void wacomSettingsChanged();
  void brushSizeChanged(int size);
  void brushOpacityChanged(int opacity);
  void brushModeChanged(QVBrushMode brushMode);
  void smartBrushEnableChangedSignal(bool inNewEnableValue);
  void incrementBlendMode();
  void decrementBlendMode();
  void layerOpacityChanging(int amount);
  void layerOpacityChanged(int amount);
  void maskOpacityChanging(int amount);
  void maskOpacityChanged(int amount);
  void deleteLayers();
  void displayModeChanged(QVPreviewDisplayMode displayMode);
  void browseDovraMaskBackgrounds();
  void updateEditMenu();
  void redEyeThresholdChanged(int inThreshold);
  void redEyeBrightnessChanged(int inBrightness);
  void navInfoChanged(QVDocRef inDoc);
  void imagingSceneChanged();
  void documentReadyForEditing();
  void documentConduitCancel();
  void foldersPreferencesChanged();
  void browseTabPreferenceChangedSignal();
  void browseShowFolderPreviewsPrefsChanged();
  void groupRawPlusJpgPreferenceChangedSignal();
  void leftSidePanelExpanded(bool inExpanded);
  void rightSidePanelExpanded(bool inExpanded);

 private:
  static HMEmitter* sSharedInstance;
};
