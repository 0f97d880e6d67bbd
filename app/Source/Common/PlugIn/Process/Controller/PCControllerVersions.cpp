// The edit controller's Create Version: a catalogue version of the open photo carrying the open
// document's settings, one step on the module's history.
#include <QApplication>

#include "HMUndoCmdCreateVersion.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCNDProgressProvider.h"
#include "PCStackDocCtrlr.h"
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
  KTZFilmstrip* strip = fHost ? fHost->filmstrip() : nullptr;
  KTZUndoStack* history = undoStack();
  if (!strip || !history || !fDocCtrlr) {
    PC_LOG_FAILURE(1016);
    return;
  }
  QVExploreKey current;
  QList<QVExploreKey> selected;
  strip->selectionKeys(current, selected);
  if (!current.isValid()) return;
  // The version carries the settings as they are open now, saved or not.
  CFDataRef made = nullptr;
  const int err = fDocCtrlr->createArchive(made);
  QVQtCF::Ref<CFDataRef> archive(made);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return;
  }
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
      new HMUndoCmdCreateVersion({current}, {archive.get()}, QVExploreKey(), new PCNDProgressProvider(parent), done);
  if (!command->preflight(parent)) {
    delete command;
    return;
  }
  history->pushCommand(command);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: history ") + command->text());
}
