// The conduit manager's dispatch, its job's end and the completion that may quit the application.
#include "HMConduitMgr.h"

#include <QCoreApplication>
#include <QTimer>

#include "HMConstants.h"
#include "HMUtils.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {

HMConduitMgr::Hooks& ConduitHooks() {
  static HMConduitMgr::Hooks hooks;
  return hooks;
}

void ConduitTrace(const QString& text) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("conduit: ") + text);
}

}  // namespace

void HMConduitMgr::setHooks(Hooks hooks) { ConduitHooks() = std::move(hooks); }

HMConduitMgr* HMConduitMgr::sharedInstance() {
  static HMConduitMgr* sManager = new HMConduitMgr();
  return sManager;
}

void HMConduitMgr::handleServerRequest(const QVQtServerMsg& msg) {
  HMConduitMgr* self = sharedInstance();
  CFStringRef command = QVHttpMessageGetParamCmd(msg.request());
  // Compared as the message holds it: a host polls the status every second, and every command of
  // a session pays for the dispatch.
  auto is = [command](CFStringRef name) { return command && CFEqual(command, name); };
  if (HMUtils::startupTraceEnabled()) ConduitTrace(QStringLiteral("request ") + QVQtCF::toQString(command));
  int rc = 0;
  if (is(CFSTR("open_layers_start")))
    rc = self->handleOpenLayersStart(msg);
  else if (is(CFSTR("open_layers_as_browse")))
    rc = self->handleOpenBrowseStart(msg);
  else if (is(CFSTR("open_browse")))
    rc = self->handleOpenBrowse(msg);
  else if (is(CFSTR("check_load_status"))) {
    if (msg.response())
      QVHttpMessageSetContentString(msg.response(), CFSTR("LoadStatus:"),
                                    self->fLoading ? CFSTR("Loading") : CFSTR("Not loading"));
  } else if (is(CFSTR("check_conduit_status")))
    rc = self->handleCheckConduitStatus(msg);
  else if (is(CFSTR("send_meta")))
    rc = self->handleSendMeta(msg);
  else if (is(CFSTR("send_collection")))
    rc = self->handleSendCollection(msg);
  else if (is(CFSTR("cancel")))
    rc = self->handleCancel();
  else if (is(CFSTR("file_save_info")))
    rc = self->handleFileSaveInfo(msg);
  else if (is(CFSTR("edit_single_image")))
    rc = self->handleJob(msg, kEditSingleImage, QStringLiteral("edit_single_image"));
  else if (is(CFSTR("open_as_layers")))
    rc = self->handleJob(msg, kOpenAsLayers, QStringLiteral("open_as_layers"));
  else if (is(CFSTR("run_batch_pause_on_first_photo")))
    rc = self->handleJob(msg, kBatchPauseOnFirst, QStringLiteral("run_batch_pause_on_first_photo"));
  else if (is(CFSTR("run_batch_pause_on_every_photo")))
    rc = self->handleJob(msg, kBatchPauseOnEvery, QStringLiteral("run_batch_pause_on_every_photo"));
  else if (is(CFSTR("run_batch_use_aiauto_for_all_found_faces")))
    rc = self->handleJob(msg, kBatchAIAuto, QStringLiteral("run_batch_use_aiauto_for_all_found_faces"));
  else if (is(CFSTR("get_result_paths")))
    rc = self->handleGetResultPaths(msg);
  else if (is(CFSTR("set_auto_quit")))
    rc = self->handleSetAutoQuit(msg);
  else if (is(CFSTR("quit")))
    rc = self->handleQuit();
  else {
    rc = 1005;
    // The peer learns that the command is unknown; the connection is served on.
    if (msg.response()) QVHttpMessageSetContentInt(msg.response(), kBaseResponseResult, -1);
  }
  if (rc != 0 && rc != 1007)
    QVLogUTF8("HMConduitMgr::handleServerRequest() %s %d\n", QVQtCF::toQString(command).left(64).toUtf8().constData(),
              rc);
}

void HMConduitMgr::wizardComplete(const QList<QVQtPath>& written) {
  fResultPaths = written;
  for (const QVQtPath& path : written) ConduitTrace(QStringLiteral("result ") + path.path());
  if (written.isEmpty() && fStatus != kCancelled) fJobFailed = true;
  doneProcessingSlot();
}

void HMConduitMgr::doneProcessingSlot() {
  fProcessing = false;
  fFileDescs.clear();
  fPluginID.clear();
  host = kHostNone;
  fLoading = false;
  if (fStatus != kCancelled) fStatus = fJobFailed ? kFailed : kDone;
  fJobFailed = false;
  ConduitTrace(QStringLiteral("completed %1").arg(fStatus));
  if (fCancelRequested) {
    fCancelRequested = false;
    scheduleCompletion();
  }
}

void HMConduitMgr::scheduleCompletion() {
  if (fCompletionScheduled) return;
  fCompletionScheduled = true;
  QTimer::singleShot(0, this, &HMConduitMgr::conduitSessionCompletedDeferredSlot);
}

bool HMConduitMgr::quitAllowed() const {
  const Hooks& hooks = ConduitHooks();
  if (hooks.unsavedDocuments && hooks.unsavedDocuments()) return false;
  return true;
}

void HMConduitMgr::conduitSessionCompletedDeferredSlot() {
  QVLogUTF8("HMConduitMgr: conduit job completed\n");
  const Hooks& hooks = ConduitHooks();
  const int documents = hooks.documentCount ? hooks.documentCount() : 0;
  // An application the host's plug-in started leaves once its job is over; one the user was
  // working in stays.
  const bool ownStart = fPreviousPluginID.isEmpty() || (hooks.startedByHost && hooks.startedByHost());
  const bool leave = documents == 0 && ownStart && fAutoQuit && quitAllowed();
  ConduitTrace(QStringLiteral("session over: %1 documents, %2").arg(documents).arg(leave ? "leaving" : "staying"));
  if (leave) {
    if (hooks.quitOrHide)
      hooks.quitOrHide();
    else
      HMUtils::conduitQuitOrHideApp();
  }
}

void HMConduitMgr::traceSaveButton(int triesLeft) {
  if (!HMUtils::startupTraceEnabled() || !fProcessing) return;
  const Hooks& hooks = ConduitHooks();
  const QRect button = hooks.saveButton ? hooks.saveButton() : QRect();
  // Gone between two files of a job: the next file's document is told when it opens.
  if (!button.isValid()) {
    fTracedSaveButton = QRect();
    fTracedDocument.clear();
  }
  // The next file's document may open at the same place before this timer comes round again (a
  // busy machine), so a new document is told by its path, not only by the control coming back.
  const QString document = button.isValid() && hooks.currentDocument ? hooks.currentDocument() : QString();
  if (button.isValid() && !document.isEmpty() && document != fTracedDocument) {
    ConduitTrace(QStringLiteral("document open ") + document);
    fTracedDocument = document;
    fTracedSaveButton = QRect();
  }
  // Told again whenever the window's layout moves it, while the job's document is open.
  if (button.isValid() && button != fTracedSaveButton) {
    fTracedSaveButton = button;
    ConduitTrace(QStringLiteral("save button %1 %2 %3 %4")
                     .arg(button.x())
                     .arg(button.y())
                     .arg(button.width())
                     .arg(button.height()));
  }
  if (triesLeft > 0) QTimer::singleShot(50, this, [this, triesLeft] { traceSaveButton(triesLeft - 1); });
}

void HMConduitMgr::startJob(Operation operation, const QString& command) {
  ConduitTrace(QStringLiteral("job %1 %2 files").arg(command).arg(fFileDescs.size()));
  fCompletionScheduled = false;
  const Hooks& hooks = ConduitHooks();
  if (hooks.raise) hooks.raise();
  // The answer goes out first; the module switch and the wizard's run come after it.
  QTimer::singleShot(0, this, [this, operation] {
    const Hooks& hooks = ConduitHooks();
    HMPluginWizardFileDescs files = fFileDescs;
    int rc = 1025;
    if (hooks.startWizard)
      rc = hooks.startWizard(operation, files, fPluginID, fSubPluginID, QVQtPath(save),
                             [this](const QList<QVQtPath>& written) { wizardComplete(written); });
    if (rc == 1007) {
      // The user said no before anything opened: the host learns the job was cancelled.
      fStatus = kCancelled;
      doneProcessingSlot();
      return;
    }
    if (rc != 0) {
      QVLogUTF8("HMConduitMgr: the job did not start (%d)\n", rc);
      fJobFailed = true;
      doneProcessingSlot();
      return;
    }
    fTracedSaveButton = QRect();
    fTracedDocument.clear();
    // Looked for while the job runs, for as long as a host's session may last (an hour); a job of
    // several files shows one document after another.
    traceSaveButton(72000);
  });
}

void HMConduitMgr::resetForTesting() {
  fPluginID.clear();
  fSubPluginID.clear();
  fPreviousPluginID.clear();
  fFileDescs.clear();
  fResultPaths.clear();
  fFileOptions = HMConduitFileOptions();
  fProcessing = fLoading = fCancelRequested = fJobFailed = fCompletionScheduled = false;
  fStatus = kIdle;
  fAutoQuit = true;
  host = kHostNone;
  browse = false;
  save.clear();
  fVersionMap.clear();
}

bool HMConduitMgr::identifierUsable(const QString& id) {
  if (id.isEmpty() || id.size() > 64) return false;
  for (QChar c : id) {
    const bool ascii = c.unicode() < 128 && c.isLetterOrNumber();
    if (!ascii && c != QLatin1Char('-') && c != QLatin1Char('_')) return false;
  }
  return true;
}

QString HMConduitMgr::sidecarPath(const QString& photoPath, const QString& lrId) {
  const QVQtPath photo(photoPath);
  QString name = photo.folderPath();
  if (!name.endsWith(QLatin1Char('/'))) name += QLatin1Char('/');
  name += photo.baseName();
  if (!lrId.isEmpty()) name += QStringLiteral("-version") + lrId;
  return name + QStringLiteral(".zelkx");
}

double HMConduitMgr::remap(double x, double inA, double inB, double outA, double outB) {
  if (inA == inB || outA == outB) return -1.0;
  return outA + (x - inA) * (outB - outA) / (inB - inA);
}

const HMConduitMgr::Hooks& HMConduitMgr::hooks() { return ConduitHooks(); }

void HMConduitMgr::trace(const QString& text) { ConduitTrace(text); }
