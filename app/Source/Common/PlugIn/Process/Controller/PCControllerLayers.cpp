// The edit controller's layer operations: layers from files, duplicates, deletion, moves and the
// layers' own properties, each one step on the module's undo stack.
#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "HMHostConfig.h"
#include "IPCEditView.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "PCUndoCmdMergeLayers.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackUndoCmdLayerDelete.h"
#include "QVCoreStackUndoCmdLayerInsert.h"
#include "QVCoreStackUndoCmdLayerMove.h"
#include "QVCoreStackUndoCmdLayerProperties.h"
#include "QVDoc.h"
#include "QVExploreService.h"
#include "ZarvoMessageBox.h"

namespace {
// Each operation checks its can... condition or the layer's index, builds an undo command and
// hands it to pushLayerCommand, so a change and its undo share one path. Opacity and blend mode
// also have a live form: the preview methods note the starting values in the fLive fields and show
// changes without a step, then the set methods push one step from those values, or
// cancelLayerPreview restores them. Changes of the target layer end in followStack, which holds a
// reference to the target's stack in fStackCtrlr and tells the view and the snapshot list.
QString LayersTr(const char* text) { return QCoreApplication::translate("PCController", text); }

// The chooser lives in a function-local static, so one chooser serves all controllers and is
// created on first use.
PCController::LayerFileChooser& LayerFileChooserStore() {
  static PCController::LayerFileChooser chooser;
  return chooser;
}

// The layers of a file, bottom first, each a new reference; the file's code when it does not open.
int LayersOfFile(const QString& path, std::vector<QVCoreStackLayer*>& outLayers) {
  QVCoreStackDocBuilder builder;
  if (int err = builder.loadDoc(path)) return err;
  const int count = QVDocGetLayerCount(builder.doc());
  const QString base = QFileInfo(path).completeBaseName();
  // The file's index 0 is its top layer, so the loop counts down: three layers are made in the
  // order 2, 1, 0. A count of 0 still gives one pass with index 0, for a file that is a plain
  // picture.
  for (int i = (count > 0 ? count : 1) - 1; i >= 0; --i) {
    QVCoreStackLayer* layer = nullptr;
    if (int err = builder.createLayer(i, layer)) {
      // A layer that fails takes the finished ones with it, so the caller gets either the whole
      // file or an empty list and has nothing to release.
      for (QVCoreStackLayer* made : outLayers) made->Release();
      outLayers.clear();
      return err;
    }
    // A file of one layer is the picture itself: named after the file, shown as it is.
    if (count <= 1) {
      layer->setName(base);
      layer->setVisible(true);
      layer->setOpacity(1.0f);
      layer->setBlendMode(0x6e6f726d);
      layer->setOrigin(_QVPointF{0, 0});
    } else if (layer->name().isEmpty()) {
      layer->setName(base);
    }
    layer->setStandsForComposite(false);
    outLayers.push_back(layer);
  }
  return 0;
}

// A new layer of one picture lies in the middle of the canvas, its corner on whole pixels.
void CentreOnCanvas(QVCoreStackLayer* layer, const _QVRectF& canvas) {
  PCStackCtrlr* stack = layer->stackCtrlr();
  // Without a stack or a canvas of some size, the layer keeps its origin.
  if (!stack || canvas.width <= 0 || canvas.height <= 0) return;
  const _QVRectF size = stack->origImageRectAt100();
  // A picture of 401 by 300 on a canvas of 1000 by 800 gets the corner 299, 250, as 299.5 is
  // rounded down. A picture wider than the canvas gets a negative corner: a width of 1200 gives
  // -100.
  layer->setOrigin(
      _QVPointF{std::floor((canvas.width - size.width) * 0.5f), std::floor((canvas.height - size.height) * 0.5f)});
}
}  // namespace

void PCController::setLayerFileChooser(LayerFileChooser chooser) { LayerFileChooserStore() = std::move(chooser); }

// The stack takes ownership of the command; callers must not use it after this call.
void PCController::pushLayerCommand(QUndoCommand* command) {
  fUndoStack.pushCommand(command);
}

bool PCController::supportLayerOperations() const { return fDocKind != 2 && fDocKind != 4 && fDocKind != 5; }

bool PCController::canAddNewLayer() const { return fMenusEnabled && supportLayerOperations(); }

bool PCController::canDuplicateLayer() const {
  return fDocCtrlr && fMenusEnabled && fDocCtrlr->targetLayer() && supportLayerOperations();
}

// Two layers are required so that one remains after the deletion.
bool PCController::canDeleteLayer() const { return fMenusEnabled && fDocCtrlr && fDocCtrlr->numLayers() >= 2; }

bool PCController::canUseBlendingOptions() const {
  return supportLayerOperations() && (!fDocCtrlr || fDocCtrlr->targetLayer());
}

bool PCController::canResetLayerProperties() const { return supportLayerOperations(); }

// Kind 3 is the difference from supportLayerOperations: it takes layer operations but cannot be
// exported.
bool PCController::canExport() const { return fDocKind != 2 && fDocKind != 3 && fDocKind != 4 && fDocKind != 5; }

QString PCController::createUniqueLayerName(const QString& name) const {
  QSet<QString> taken;
  for (int i = 0; fDocCtrlr && i < fDocCtrlr->numLayers(); ++i) taken.insert(fDocCtrlr->layerAtIndex(i)->name());
  if (!taken.contains(name)) return name;
  // With "Sky" and "Sky 2" taken, the result is "Sky 3". The set is finite, so the loop ends.
  for (int n = 2;; ++n) {
    const QString candidate = QStringLiteral("%1 %2").arg(name).arg(n);
    if (!taken.contains(candidate)) return candidate;
  }
}

void PCController::insertLayer() {
  if (!canAddNewLayer()) return;
  QStringList paths;
  // The controller's own hook goes before the shared chooser; with neither set, paths stays empty
  // and nothing is added.
  if (askLayerFiles) {
    paths = askLayerFiles();
  } else if (const LayerFileChooser& chooser = LayerFileChooserStore()) {
    // The "Add Layers" chooser, opened where the last chooser was, else at the document's folder.
    paths = chooser(fHost ? fHost->hostWindow() : nullptr, QVQtPath(QFileInfo(documentPath().path()).absolutePath(), true));
  }
  if (paths.isEmpty()) return;
  // -1 asks for the place directly above the target layer.
  const int err = insertLayerFiles(-1, paths);
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
}

int PCController::insertLayerFiles(int index, const QStringList& paths) {
  if (!fDocCtrlr) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  // The warning comes before any file is opened, so declining it leaves the document as it was.
  if (!showQvPhotoCreationWarning(true)) return 1007;
  // With the target at index 0 the first new layer goes to 1.
  if (index < 0) index = fDocCtrlr->targetLayerIndex() + 1;
  // The insertions become children of this one command, so all files together are undone in a
  // single step. Until it is pushed the smart pointer owns it, and it is destroyed if nothing was
  // inserted.
  auto command = std::make_unique<QUndoCommand>(LayersTr("Add Layers"));
  QStringList failed;
  int first = 0;
  for (const QString& path : paths) {
    std::vector<QVCoreStackLayer*> layers;
    // A file that does not open is noted and passed over; the first such code is what the method
    // returns in the end.
    if (int err = LayersOfFile(path, layers)) {
      PC_LOG_FAILURE(err);
      failed << QFileInfo(path).fileName();
      if (first == 0) first = err;
      continue;
    }
    for (QVCoreStackLayer* layer : layers) {
      // One layer means a plain picture, which is centred; the layers of a larger document keep
      // the positions they have to each other.
      if (layers.size() == 1) CentreOnCanvas(layer, fDocCtrlr->canvasRect100());
      // The child belongs to its parent command, hence no variable for it. The index moves on with
      // each layer: from 1, a file of three layers fills 1, 2 and 3, and the next file starts at
      // 4.
      new QVCoreStackUndoCmdLayerInsert(fDocCtrlr, layer, index++, command.get());
      layer->Release();
    }
  }
  // Without children nothing is pushed, which keeps an empty step out of the undo stack.
  if (command->childCount() > 0) {
    pushLayerCommand(command.release());
    // The index has moved one past the last insertion, so one less is the topmost new layer. It
    // can be looked up only after the push has inserted it.
    if (QVCoreStackLayer* top = fDocCtrlr->layerAtIndex(index - 1)) fDocCtrlr->setTargetLayer(top);
  }
  if (!failed.isEmpty())
    ZarvoMessageBox::warning(
        fHost ? fHost->hostWindow() : nullptr, LayersTr("Add Layers"),
        LayersTr("These files could not be added as layers:\n%1").arg(failed.join(QLatin1Char('\n'))));
  // This can be an error code although other files were added.
  return first;
}

void PCController::duplicateLayer() {
  if (!canDuplicateLayer() || !showQvPhotoCreationWarning(true)) return;
  QVCoreStackLayer* target = fDocCtrlr->targetLayer();
  QVCoreStackLayer* copy = nullptr;
  if (int err = target->createDuplicate(copy)) {
    PC_LOG_FAILURE(err);
    return;
  }
  // The original is still in the document, so a copy that carries its name "Sky" becomes "Sky 2".
  copy->setName(createUniqueLayerName(copy->name()));
  auto* command = new QVCoreStackUndoCmdLayerInsert(fDocCtrlr, copy, fDocCtrlr->targetLayerIndex() + 1);
  command->setText(LayersTr("Duplicate Layer"));
  pushLayerCommand(command);
  fDocCtrlr->setTargetLayer(copy);
  // The reference from createDuplicate is given back once the copy has been made the target.
  copy->Release();
}

void PCController::deleteLayer(QVCoreStackLayer* layer) {
  if (!canDeleteLayer() || !layer) return;
  const int index = fDocCtrlr->indexOfLayer(layer);
  // A layer that is not in the open document, such as one kept from an earlier one, is refused
  // here.
  if (index < 0) {
    PC_LOG_FAILURE(1005);
    return;
  }
  auto* command = new QVCoreStackUndoCmdLayerDelete(fDocCtrlr, index);
  command->setText(LayersTr("Delete Layer"));
  pushLayerCommand(command);
}

void PCController::moveLayer(int from, int to) {
  // A move onto its own place or outside the list is dropped without a step.
  if (!fDocCtrlr || from == to || from < 0 || to < 0 || from >= fDocCtrlr->numLayers() || to >= fDocCtrlr->numLayers())
    return;
  pushLayerCommand(new QVCoreStackUndoCmdLayerMove(fDocCtrlr, from, to));
}

namespace {
// The shown layers, bottom first.
QVCoreStackLayerList ShownLayers(const PCStackDocCtrlr* doc) {
  QVCoreStackLayerList shown;
  for (int i = 0; doc && i < doc->numLayers(); ++i)
    if (doc->layerAtIndex(i)->visible()) shown.push_back(doc->layerAtIndex(i));
  return shown;
}
}  // namespace

bool PCController::canMergeLayer() const {
  // The index test comes before the visibility tests because they rely on it: from 1 on there is a
  // target and a layer below it.
  return fDocCtrlr && fMenusEnabled && supportLayerOperations() && fDocCtrlr->targetLayerIndex() >= 1 &&
         fDocCtrlr->targetLayer()->visible() && fDocCtrlr->layerAtIndex(fDocCtrlr->targetLayerIndex() - 1)->visible();
}

bool PCController::canMergeAllLayers() const {
  return fDocCtrlr && fMenusEnabled && supportLayerOperations() && ShownLayers(fDocCtrlr).size() >= 2;
}

bool PCController::canStampLayer() const {
  // canMergeAllLayers has already established that there is a document, so fDocCtrlr can be used
  // after it.
  return canMergeAllLayers() && fDocCtrlr->targetLayer() && fDocCtrlr->targetLayer()->visible();
}

void PCController::mergeLayer() {
  if (!canMergeLayer() || !showQvPhotoCreationWarning(true)) return;
  const int target = fDocCtrlr->targetLayerIndex();
  // The target comes first here as well, then the layer below. With the target at 3 these are
  // layers 3 and 2, and the merged layer is placed at 2.
  const QVCoreStackLayerList layers{fDocCtrlr->layerAtIndex(target), fDocCtrlr->layerAtIndex(target - 1)};
  pushLayerCommand(
      new PCUndoCmdMergeLayers(fDocCtrlr, layers, true, target - 1, fHost ? fHost->hostWindow() : nullptr, false));
}

void PCController::mergeVisible() {
  if (!canMergeAllLayers() || !showQvPhotoCreationWarning(true)) return;
  QVCoreStackLayerList layers = ShownLayers(fDocCtrlr);
  // The target first when it is among them: it is the target again after an undo.
  auto at = std::find(layers.begin(), layers.end(), fDocCtrlr->targetLayer());
  // The rotation brings the target to the front and leaves the others in order: for A, B, C with
  // the target C the list becomes C, A, B.
  if (at != layers.end()) std::rotate(layers.begin(), at, at + 1);
  pushLayerCommand(new PCUndoCmdMergeLayers(fDocCtrlr, layers, true, 0, fHost ? fHost->hostWindow() : nullptr, false));
}

void PCController::newStampedLayer() {
  if (!canStampLayer() || !showQvPhotoCreationWarning(true)) return;
  QVCoreStackLayerList layers = ShownLayers(fDocCtrlr);
  // canStampLayer requires a visible target, so it is found among the shown layers and moved to
  // the front as in mergeVisible.
  auto at = std::find(layers.begin(), layers.end(), fDocCtrlr->targetLayer());
  if (at != layers.end()) std::rotate(layers.begin(), at, at + 1);
  // The index is the one above the target, where merging all visible layers uses 0.
  pushLayerCommand(new PCUndoCmdMergeLayers(fDocCtrlr, layers, false, fDocCtrlr->targetLayerIndex() + 1,
                                            fHost ? fHost->hostWindow() : nullptr, true));
}

namespace {
// Pushes the change of a layer's properties from before to after (already shown live or not).
void PushProperties(PCController* edit, PCStackDocCtrlr* doc, QVCoreStackLayer* layer,
                    const QVCoreStackLayerProperties& before, const QVCoreStackLayerProperties& after,
                    const QString& text) {
  if (before == after) {
    // A gesture that ended where it began leaves no step, only the settled render.
    QVCoreStackUndoCmdLayerProperties::apply(doc, layer, after, true);
    return;
  }
  // The values may already be on screen from a preview, so before must be the state from ahead of
  // the gesture, not what the layer holds now.
  edit->pushLayerCommand(new QVCoreStackUndoCmdLayerProperties(doc, layer, before, after, text));
}
}  // namespace

void PCController::previewLayerOpacity(QVCoreStackLayer* layer, float opacity) {
  if (!fDocCtrlr || !layer || fDocCtrlr->indexOfLayer(layer) < 0) return;
  // Only the first call of a gesture notes the values. Dragging from 1.0 through 0.7 to 0.4 leaves
  // fLiveOpacity at 1.0, which is what undo has to return to.
  if (fLiveLayer != layer) {
    fLiveLayer = layer;
    fLiveOpacity = layer->opacity();
    fLiveBlendMode = layer->blendMode();
    fLiveVisible = layer->visible();
    fLiveLayerName = layer->name();
  }
  // Starting from the current values keeps a blend mode that is being previewed at the same time.
  QVCoreStackLayerProperties values = QVCoreStackLayerProperties::of(layer);
  values.opacity = opacity;
  // The last argument is false while a gesture runs and true for the settled render at its end.
  QVCoreStackUndoCmdLayerProperties::apply(fDocCtrlr, layer, values, false);
}

void PCController::previewLayerBlendMode(QVCoreStackLayer* layer, int mode) {
  if (!fDocCtrlr || !layer || fDocCtrlr->indexOfLayer(layer) < 0) return;
  const float opacity = layer->opacity();
  // Passing the layer's own opacity changes nothing visible and is done for the noting of the
  // starting values.
  previewLayerOpacity(layer, opacity);  // notes the origin
  QVCoreStackLayerProperties values = QVCoreStackLayerProperties::of(layer);
  values.blendMode = mode;
  QVCoreStackUndoCmdLayerProperties::apply(fDocCtrlr, layer, values, false);
}

namespace {
// Gives the values from before the gesture and ends it. The live pointer is taken by reference and
// cleared, so the noted values serve one step and the next preview notes new ones. For a layer
// without a preview, its current values are the starting point.
QVCoreStackLayerProperties Origin(QVCoreStackLayer*& live, QVCoreStackLayer* layer, const QString& name, bool visible,
                                  float opacity, int mode) {
  QVCoreStackLayerProperties before = QVCoreStackLayerProperties::of(layer);
  if (live == layer) {
    before.name = name;
    before.visible = visible;
    before.opacity = opacity;
    before.blendMode = mode;
  }
  live = nullptr;
  return before;
}
}  // namespace

void PCController::setLayerOpacity(QVCoreStackLayer* layer, float opacity) {
  if (!fDocCtrlr || !layer || fDocCtrlr->indexOfLayer(layer) < 0) return;
  const QVCoreStackLayerProperties before =
      Origin(fLiveLayer, layer, fLiveLayerName, fLiveVisible, fLiveOpacity, fLiveBlendMode);
  // The layer may hold previewed values at this point, and they become part of the step along with
  // the new opacity.
  QVCoreStackLayerProperties after = QVCoreStackLayerProperties::of(layer);
  // Values are limited to the range 0 to 1 before they reach the step and its text: 1.3 becomes
  // 1.0 and reads 100, while 0.456 reads 46.
  after.opacity = std::clamp(opacity, 0.0f, 1.0f);
  PushProperties(this, fDocCtrlr, layer, before, after,
                 LayersTr("Layer Opacity %1").arg(int(std::lround(after.opacity * 100))));
}

void PCController::setLayerBlendMode(QVCoreStackLayer* layer, int mode) {
  if (!fDocCtrlr || !layer || fDocCtrlr->indexOfLayer(layer) < 0) return;
  const QVCoreStackLayerProperties before =
      Origin(fLiveLayer, layer, fLiveLayerName, fLiveVisible, fLiveOpacity, fLiveBlendMode);
  QVCoreStackLayerProperties after = QVCoreStackLayerProperties::of(layer);
  after.blendMode = mode;
  PushProperties(this, fDocCtrlr, layer, before, after, LayersTr("Layer Blend Mode"));
}

void PCController::cancelLayerPreview(QVCoreStackLayer* layer) {
  // A layer that is not the one being previewed has nothing to restore.
  if (!fDocCtrlr || !layer || fLiveLayer != layer) return;
  const QVCoreStackLayerProperties before =
      Origin(fLiveLayer, layer, fLiveLayerName, fLiveVisible, fLiveOpacity, fLiveBlendMode);
  // The restored values are applied directly with the settled render, so a cancelled gesture
  // leaves no undo step.
  QVCoreStackUndoCmdLayerProperties::apply(fDocCtrlr, layer, before, true);
}

void PCController::setLayerVisible(QVCoreStackLayer* layer, bool visible) {
  if (!fDocCtrlr || !layer || fDocCtrlr->indexOfLayer(layer) < 0) return;
  const QVCoreStackLayerProperties before = QVCoreStackLayerProperties::of(layer);
  QVCoreStackLayerProperties after = before;
  after.visible = visible;
  PushProperties(this, fDocCtrlr, layer, before, after, visible ? LayersTr("Show Layer") : LayersTr("Hide Layer"));
}

void PCController::renameLayer(QVCoreStackLayer* layer, const QString& name) {
  if (!fDocCtrlr || !layer || fDocCtrlr->indexOfLayer(layer) < 0) return;
  const QVCoreStackLayerProperties before = QVCoreStackLayerProperties::of(layer);
  QVCoreStackLayerProperties after = before;
  after.name = name;
  PushProperties(this, fDocCtrlr, layer, before, after, LayersTr("Rename Layer"));
}

void PCController::resetLayerProperties() {
  if (!canResetLayerProperties() || !fDocCtrlr || !fDocCtrlr->targetLayer()) return;
  QVCoreStackLayer* layer = fDocCtrlr->targetLayer();
  const QVCoreStackLayerProperties before = QVCoreStackLayerProperties::of(layer);
  // reset works on a const value and returns the changed copy. When the layer is already in that
  // state, PushProperties finds both equal and adds no step.
  PushProperties(this, fDocCtrlr, layer, before, before.reset(), LayersTr("Reset Layer Properties"));
}

void PCController::followTargetLayer() { followStack(fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr); }

void PCController::followStack(PCStackCtrlr* stack) {
  // The same stack again changes nothing, so neither the view nor the snapshot list is reloaded.
  // This also covers null after null.
  if (stack == fStackCtrlr) return;
  // The new stack is held before the old one goes.
  if (stack) stack->AddRef();
  if (fStackCtrlr) fStackCtrlr->Release();
  fStackCtrlr = stack;
  if (stack) {
    // The layer's stack holds the groups the personas' panes edit.
    QVCoreStackGroup* group = nullptr;
    // A group that cannot be made is logged and the switch goes on, since fStackCtrlr already
    // points to the new stack.
    if (int err = stack->makeDevelopGroup(group)) PC_LOG_FAILURE(err);
    if (int err = stack->makeEffectsGroup(group)) PC_LOG_FAILURE(err);
  }
  // The view, then the snapshot list, learn of it (the tools after them, where the caller says).
  if (fUIUp && fView) fView->stackChanged(stack);
  // This runs for a null stack too, and does not wait for the user interface to be up.
  if (fUserSnapshotReload) fUserSnapshotReload();
}

void PCController::setShowLiquifyMesh(bool on) {
  if (fDocCtrlr) fDocCtrlr->setShowLiquifyMesh(on);
}

bool PCController::showLiquifyMesh() const { return fDocCtrlr && fDocCtrlr->showLiquifyMesh(); }

void PCController::setVisualizeDust(bool on) {
  if (fDocCtrlr) fDocCtrlr->setVisualizeDust(on);
}

bool PCController::visualizeDust() { return fDocCtrlr && fDocCtrlr->visualizeDust(); }

void PCController::didChangeVisualizeDust(bool on) {
  if (fToolController) fToolController->didChangeVisualizeDust(on);
}

void PCController::didChangeTargetLayer(QVCoreStackLayer* layer) {
  (void)layer;
  // The stack is followed before the view hears of the layers, so that fStackCtrlr already belongs
  // to the new target when the view reacts. The target is read from the document, not from the
  // argument.
  followTargetLayer();
  if (fUIUp && fView) fView->layersDidChange();
}
