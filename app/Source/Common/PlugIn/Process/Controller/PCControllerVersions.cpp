// The edit controller's Create Version: a catalogue version of the open photo carrying the open
// document's settings, or a snapshot's, one step on the module's history.
#include <QApplication>

#include "HMUndoCmdCreateVersion.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCNDProgressProvider.h"
#include "PCScratchDoc.h"
#include "PCStackDocCtrlr.h"
#include "PCStackUserSnapshot.h"
#include "QVQtCF.h"

bool PCController::canCreatePhotoVersion() const {
  KTZFilmstrip* strip = fHost ? fHost->filmstrip() : nullptr;
  if (!fVersionsAllowed || !strip) return false;
  QVExploreKey current;
  QList<QVExploreKey> selected;
  strip->selectionKeys(current, selected);
  if (!current.isValid()) return false;
  // A lone layered photo document makes no version (the command would refuse it).
  return !selected.isEmpty() || !HMUtils::isMultiLayerZelk(current);
}

void PCController::createPhotoVersion() {
  if (!fDocCtrlr) {
    PC_LOG_FAILURE(1016);
    return;
  }
  // The version carries the settings as they are open now, saved or not.
  CFDataRef made = nullptr;
  const int err = fDocCtrlr->createArchive(made);
  QVQtCF::Ref<CFDataRef> archive(made);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return;
  }
  pushVersionCommand(archive.get());
}

bool PCController::canCreateVersionFromUserSnapshot() const {
  return fVersionsAllowed && fDocCtrlr && fDocCtrlr->numLayers() == 1;
}

int PCController::createVersionFromUserSnapshot(PCStackUserSnapshot* snapshot) {
  if (!snapshot || !snapshot->data() || snapshot->original() || !fDocCtrlr) {
    PC_LOG_FAILURE(1006);
    return 1006;
  }
  // The snapshot keeps one layer's settings: the version's record is a document of that layer.
  QVRef<PCStackDocCtrlr> scratch;
  const _QVRectF canvas = snapshot->canvasRect().width > 0 ? snapshot->canvasRect() : fDocCtrlr->canvasRect100();
  CFDataRef made = nullptr;
  int err = PCMakeScratchDoc(canvas, QVQtCF::toByteArray(snapshot->data()), scratch);
  if (err == 0) err = scratch->createArchive(made);
  QVQtCF::Ref<CFDataRef> archive(made);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  err = pushVersionCommand(archive.get());
  return err == 1007 ? 0 : err;
}

int PCController::pushVersionCommand(CFDataRef archive) {
  KTZFilmstrip* strip = fHost ? fHost->filmstrip() : nullptr;
  KTZUndoStack* history = undoStack();
  if (!strip || !history) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  QVExploreKey current;
  QList<QVExploreKey> selected;
  strip->selectionKeys(current, selected);
  if (!current.isValid()) return 1016;
  QWidget* parent = fHost->hostWindow() ? fHost->hostWindow() : QApplication::activeWindow();
  // The command ends on its own thread: the trace's line is written on the user-interface thread.
  std::function<void()> done;
  if (HMUtils::startupTraceEnabled())
    done = [] {
      QMetaObject::invokeMethod(
          qApp, [] { HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: version created")); },
          Qt::QueuedConnection);
    };
  auto* command =
      new HMUndoCmdCreateVersion({current}, {archive}, QVExploreKey(), new PCNDProgressProvider(parent), done);
  if (!command->preflight(parent)) {
    delete command;
    return 1007;
  }
  history->pushCommand(command);
  return 0;
}
