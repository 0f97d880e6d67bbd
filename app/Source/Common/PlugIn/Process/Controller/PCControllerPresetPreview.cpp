// The edit controller as the preset browser's listener: presets applied from the browser, the
// live preview of the preset under the pointer on a copy of the document, a tool's override.
#include <QGuiApplication>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IPCEditView.h"
#include "IQVModulePresetBrowserListener.h"
#include "IQVPlugin.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCPersona.h"
#include "PCPresetPreview.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCSubView.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStatics.h"
#include "QVCoreViewController.h"

namespace {

// Shows a hovered preset on a copy of the document and applies a chosen one to the document
// itself. A hover makes the copy once, points the view at it and shows each further preset on that
// same copy; leaving, or a change to the document, points the view back and drops the copy. A
// preset override, when set, receives the apply, preview and leave calls instead. fApplyingPreset
// links the two paths: while it is set, a document change drops only the snapshot, and the full
// reset waits until the apply is over.
bool InEffectsGroup(const QVCoreStackBundle* bundle) {
  const QVCoreStackGroup* group = bundle ? bundle->group() : nullptr;
  return group && group->groupID() == PCModel::kGroupEffects;
}

}  // namespace

void PCController::PresetChanged(const QString& presetID, int hint) {
  if (presetID.isEmpty()) {
    PC_LOG_FAILURE(1016);
    return;
  }
  // Only a wish at this point: it is dropped further down unless the target belongs to the effects
  // group.
  bool insert = hint == kPresetChangedInsertHover || hint == kPresetChangedInsert ||
                (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
  // With the overall settings as the target, the first effects filter becomes it.
  QVCoreStackBundle* target = fDocCtrlr ? fDocCtrlr->targetBundle() : nullptr;
  if (target && fStackCtrlr && target == fStackCtrlr->overallSettingsBundle()) {
    QVCoreStackGroup* effects = fStackCtrlr->effectsGroup();
    if (QVCoreStackBundle* first = effects ? effects->bundleAtIndex(0) : nullptr) fDocCtrlr->setTargetBundle(first);
  }
  insert = insert && InEffectsGroup(target);
  // With an override nothing below runs: no undo step is pushed from here and this controller's
  // own preview is left as it is.
  if (fPresetListenerOverride) {
    PC_LOG_FAILURE(fPresetListenerOverride->presetBrowserApplyPreset(presetID, insert));
    return;
  }
  if (fPresetPreview) fPresetPreview->dropSnapShot();
  // From the filters browser the pane of a filter the preset adds opens.
  const bool fromFilters = fHost && !fHost->isLeftTabWidgetSelected(HMConstants::kPresetsTabName);
  PCSubView* subView = fView ? fView->subViewWithPeronalityID(fPersonalityID) : nullptr;
  QVCoreStackPaneCtrlr* panes = subView ? subView->paneController() : nullptr;
  if (fromFilters && panes) panes->setForceNewlyCreatedPanelOpen(true);
  // While this is set, PresetPreviewDocChanged() keeps the copy and PresetPreviewReset() asks for
  // no image. It must be cleared before the PresetPreviewDocChanged() call at the end, or that
  // call would leave the old copy in the view.
  fApplyingPreset = true;
  PC_LOG_FAILURE(applyPreset(presetID, insert));
  fApplyingPreset = false;
  if (fromFilters && panes) panes->setForceNewlyCreatedPanelOpen(false);
  // The preview, if one was on, starts again from the document as the preset left it.
  PresetPreviewDocChanged();
}

void PCController::PresetsChanged(int hint) {
  if (fPlugin) fPlugin->updatePresetBrowserThumbnailInsertEffectsChanged(hint == 3);
  if (!fPresetPreview) return;
  // Both values are copied before forgetLast() drops the record they come from. Without the
  // forgetting, PresetPreview() could return early at its sameAsLast() test and keep showing the
  // old result.
  const QString last = fPresetPreview->lastPresetID();
  const bool preview = fPresetPreview->lastPreview();
  // Asked again: the preview of the same preset is made anew over the changed list.
  fPresetPreview->forgetLast();
  if (!last.isEmpty()) PresetPreview(last, preview, hint);
}

bool PCController::PresetPreviewEnabled() const {
  return HMSettings::sharedInstance()->presetBrowserPreview() && fDocCtrlr && fDocFullyLoaded;
}

// The preview flag matters only to the override and to the sameAsLast() comparison; showing the
// preset on the copy does not depend on it.
void PCController::PresetPreview(const QString& presetID, bool preview, int hint) {
  if (!PresetPreviewEnabled() || presetID.isEmpty()) return;
  const bool insert = hint == 3;
  if (fPresetListenerOverride) {
    PC_LOG_FAILURE(fPresetListenerOverride->presetBrowserPreviewPreset(presetID, preview, insert));
    return;
  }
  if (!fPresetPreview) fPresetPreview = new PCPresetPreview();
  if (fPresetPreview->sameAsLast(presetID, preview, insert)) return;
  const int layer = fDocCtrlr->targetLayerIndex();
  // Runs for the first hover only. Later hovers reuse the copy, along with the insert index given
  // to it here, until PresetPreviewReset() drops it.
  if (!fPresetPreview->copy()) {
    if (HMHostConfig::sharedInstance()->supportsEffects()) fPresetPreview->setInsertIndex(getEffectsInsertIndex());
    if (const int err = fPresetPreview->makeCopy(fDocCtrlr)) {
      PC_LOG_FAILURE(err);
      // Forgotten so that another hover on the same preset tries again and is not taken for a
      // repeat.
      fPresetPreview->forgetLast();
      return;
    }
    QVCoreViewController* view = coreViewController();
    if (!view && fHost) view = fHost->coreViewController();
    if (view) view->setDataProvider(fPresetPreview->copy(), false);
  }
  // The snapshot is asked for before the preset is shown, so it holds the layer without this
  // preset. An error from here on leaves the copy in the view.
  if (const int err = fPresetPreview->takeSnapShot(layer)) {
    PC_LOG_FAILURE(err);
    return;
  }
  if (const int err = fPresetPreview->show(layer, presetID, insert)) {
    PC_LOG_FAILURE(err);
    return;
  }
  needsImage();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: preset preview ") + presetID);
}

void PCController::PresetLeave() {
  // With previews switched off or the document not fully loaded, leaving does nothing, for the
  // override too. PresetPreviewReset() has no such test and can be called at any time.
  if (!PresetPreviewEnabled()) return;
  if (fPresetListenerOverride) {
    PC_LOG_FAILURE(fPresetListenerOverride->presetBrowserLeave());
    return;
  }
  PresetPreviewReset();
}

void PCController::PresetPreviewReset() {
  if (!fPresetPreview) return;
  fPresetPreview->dropSnapShot();
  if (fPresetPreview->copy()) {
    QVCoreViewController* view = coreViewController();
    if (!view && fHost) view = fHost->coreViewController();
    // The view must let go of the copy before dropCopy() below. A view that has been given another
    // provider meanwhile keeps it.
    if (view && view->dataProvider() == fPresetPreview->copy()) {
      if (fDocCtrlr)
        view->setDataProvider(fDocCtrlr, false);
      else
        view->clearDataProvider();
    }
    fPresetPreview->dropCopy();
    // No image is asked for in the middle of an apply.
    if (!fApplyingPreset) needsImage();
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: preset preview ended"));
  }
  fPresetPreview->forgetLast();
}

void PCController::PresetPreviewDocChanged() {
  if (!fPresetPreview || !PresetPreviewEnabled()) return;
  fPresetPreview->dropSnapShot();
  // Outside an apply, any change to the document makes the copy out of date, so the whole preview
  // ends and the next hover copies the document again.
  if (!fApplyingPreset) PresetPreviewReset();
}

PCStackDocCtrlr* PCController::presetPreviewDoc() const { return fPresetPreview ? fPresetPreview->copy() : nullptr; }

int PCController::getEffectsInsertIndex() {
  PCSubView* effects = fView ? fView->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDDovraEffects) : nullptr;
  QVCoreStackPaneCtrlr* panes = effects ? effects->paneController() : nullptr;
  QVCoreStackPane* pane = panes ? panes->getSelectedPane() : nullptr;
  QVCoreStackBundle* bundle = pane ? pane->bundle() : nullptr;
  // Also catches a null bundle, from a missing view, panel or selected pane, so the lines below
  // can use the bundle and its group. The result is -1 when no effects filter is selected.
  if (!InEffectsGroup(bundle)) return -1;
  return bundle->group()->indexOfBundle(bundle);
}

bool PCController::isInsertPresetContextMenuAvailable() const {
  if (fPersonalityID != HMConstants::kQVKTZPluginIDDovraEffects || !fStackCtrlr) return false;
  const QVCoreStackGroup* effects = fStackCtrlr->effectsGroup();
  // An empty effects group gives false: there has to be a filter already for a preset to be
  // inserted next to.
  return effects && effects->numBundles() > 0;
}
