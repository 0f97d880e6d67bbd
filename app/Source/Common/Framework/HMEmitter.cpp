// The signal hub: the shared instance, the registration of the argument types and the emit
// methods, each handing its arguments to its signal unchanged.
#include "HMEmitter.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>

HMEmitter* HMEmitter::sSharedInstance = nullptr;

namespace {

// The hub belongs to the main thread (or to the only thread while no application exists).
void AssertMainThread() { Q_ASSERT(HMEmitter::onHubThread()); }

// The document's and the layer's pointers are registered by the documents
// (HMDoc::registerHubArgumentTypes), which hold the whole classes.
void RegisterArgumentTypes() {
  qRegisterMetaType<QList<int>>("QList<int>");
  qRegisterMetaType<HMUpdateMsg>("HMUpdateMsg");
  qRegisterMetaType<HMDocModelMsg>("HMDocModelMsg");
  qRegisterMetaType<HMScrollingControlsOption>("HMScrollingControlsOption");
  qRegisterMetaType<QVColorProfileRef>("QVColorProfileRef");
  qRegisterMetaType<QVPreviewContentMode>("QVPreviewContentMode");
  qRegisterMetaType<QVPreviewDisplayModeFacet>("QVPreviewDisplayModeFacet");
  qRegisterMetaType<_QVRect>("_QVRect");
  qRegisterMetaType<QVPreviewZoomStop>("QVPreviewZoomStop");
  qRegisterMetaType<QVOrientation>("QVOrientation");
  qRegisterMetaType<QVBrushMode>("QVBrushMode");
  qRegisterMetaType<QVPreviewDisplayMode>("QVPreviewDisplayMode");
  qRegisterMetaType<QVDocRef>("QVDocRef");
}

}  // namespace

HMEmitter* HMEmitter::getSharedInstance() {
  static std::once_flag once;
  std::call_once(once, [] { sSharedInstance = new HMEmitter(); });
  return sSharedInstance;
}

HMEmitter::HMEmitter() { RegisterArgumentTypes(); }

bool HMEmitter::onHubThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  return !application || QThread::currentThread() == application->thread();
}

HMEmitter::~HMEmitter() { QObject::disconnect(this, nullptr, nullptr, nullptr); }

void HMEmitter::emitLayersAdded(int docID, int first, int count, bool flag) {
  AssertMainThread();
  HMDocModelMsg msg(kHMDocModelLayersWillBeAdded, docID, first, 0, count);
  Q_EMIT docModel(msg);
  msg.setCommand(kHMDocModelLayersAdded);
  msg.setFlag(flag);
  Q_EMIT docModel(msg);
}

void HMEmitter::emitLayersAdded(int docID, const QList<int>& identifiers, bool /*unused*/) {
  AssertMainThread();
  HMDocModelMsg msg(kHMDocModelLayersAddedByID, docID, 0, 0, 0);
  msg.setIdentifiers(identifiers);
  Q_EMIT docModel(msg);
}

// Every other emit method raises its signal with its arguments unchanged.
#define HM_EMIT0(method, signal) \
  void HMEmitter::method() {     \
    AssertMainThread();          \
    Q_EMIT signal();             \
  }
#define HM_EMIT1(method, signal, Type) \
  void HMEmitter::method(Type a) {     \
    AssertMainThread();                \
    Q_EMIT signal(a);                  \
  }

HM_EMIT0(emitImagesReady, imagesReady)
HM_EMIT0(emitBrowseSelectionChanged, browseSelectionChanged)
HM_EMIT1(emitDocAdded, docAdded, int)
HM_EMIT1(emitDocWillBeRemoved, docWillBeRemoved, int)
HM_EMIT1(emitTargetDocumentChanged, targetDocumentChanged, HMDoc*)
HM_EMIT1(emitDocUpdate, docUpdate, HMUpdateMsg&)
HM_EMIT1(emitDocModelMsg, docModel, HMDocModelMsg&)
HM_EMIT1(emitPreviewBackgroundColorChanged, previewBackgroundColorChanged, QColor)
HM_EMIT1(emitScrollingControlsOptionChanged, scrollingControlsOptionChanged, HMScrollingControlsOption)
HM_EMIT1(emitCompatibilityModeChanged, compatibilityModeChanged, bool)
HM_EMIT1(emitColorProfileChanged, colorProfileChanged, __QVColorProfile*)
HM_EMIT1(emitShowHideMaskChanged, showHideMaskChanged, bool)
HM_EMIT1(emitTransformFinished, transformFinished, int)
HM_EMIT1(emitTransformChanged, transformChanged, QVOrientation)
HM_EMIT0(emitTransformGripperChangedSize, transformGripperChangedSize)
HM_EMIT0(emitShowToolbarCommitWidget, showToolbarCommitWidget)
HM_EMIT0(emitHideToolbarCommitWidget, hideToolbarCommitWidget)
HM_EMIT0(emitWarnOfMultipleSelections, warnOfMultipleSelections)
HM_EMIT0(emitWarnOfMaxMaskBugs, warnOfMaxMaskBugs)
HM_EMIT0(emitResetMask, resetMask)
HM_EMIT1(emitBrushFeatherChanged, brushFeatherChanged, int)
HM_EMIT0(emitWacomSettingsChanged, wacomSettingsChanged)
HM_EMIT1(emitBrushSizeChanged, brushSizeChanged, int)
HM_EMIT1(emitBrushOpacityChanged, brushOpacityChanged, int)
HM_EMIT1(emitBrushModeChanged, brushModeChanged, QVBrushMode)
HM_EMIT0(emitIncrementBlendMode, incrementBlendMode)
HM_EMIT0(emitDecrementBlendMode, decrementBlendMode)
HM_EMIT1(emitDisplayModeChanged, displayModeChanged, QVPreviewDisplayMode)
HM_EMIT0(emitUpdateEditMenu, updateEditMenu)
HM_EMIT1(emitRedEyeThresholdChanged, redEyeThresholdChanged, int)
HM_EMIT1(emitRedEyeBrightnessChanged, redEyeBrightnessChanged, int)
HM_EMIT1(emitNavInfoChanged, navInfoChanged, __QVDoc*)
HM_EMIT0(emitImagingSceneChanged, imagingSceneChanged)
HM_EMIT0(emitDocumentReadyForEditing, documentReadyForEditing)
HM_EMIT0(emitDocumentConduitCancel, documentConduitCancel)
HM_EMIT0(emitfoldersPreferencesChanged, foldersPreferencesChanged)
HM_EMIT0(emitBrowseTabPreferenceChanged, browseTabPreferenceChangedSignal)
HM_EMIT0(emitBrowseShowFolderPreviewsPrefsChanged, browseShowFolderPreviewsPrefsChanged)
HM_EMIT0(emitGroupRawPlusJpgPreferenceChanged, groupRawPlusJpgPreferenceChangedSignal)
HM_EMIT1(emitLeftSidePanelExpanded, leftSidePanelExpanded, bool)
HM_EMIT1(emitRightSidePanelExpanded, rightSidePanelExpanded, bool)

void HMEmitter::emitShowMaskModeChanged(QVPreviewContentMode maskMode, QVPreviewDisplayModeFacet part) {
  AssertMainThread();
  Q_EMIT showMaskModeChanged(maskMode, part);
}
