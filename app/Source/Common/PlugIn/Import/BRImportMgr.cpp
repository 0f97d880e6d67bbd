// The import manager: the dialog opened (its use reported), the job's start (preflight, queue),
// its end (the first fatal error in a box with "Show Log") and the start-up volume seam of the
// program tests.
#include "BRImportMgr.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "BRController.h"
#include "BRImportDlg.h"
#include "BRImportJob.h"
#include "BRImportJobItem.h"
#include "BRImportParams.h"
#include "BRImportSource.h"
#include "BRImportSourceManagerLinux.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVAnalytics.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVExploreBaseItem.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"

namespace {

// Set by initialize() and cleared by the destructor, so sharedInstance() gives null before the one
// and after the other.
BRImportMgr* sInstance = nullptr;

QString TrMgr(const char* text) { return QCoreApplication::translate("BRImportMgr", text); }

// Usage reporting goes through the main window (nothing without one).
void TrackFeature(const char* feature) {
  KTZHost* window = HMUtils::mainHost();
  if (!window) return;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(feature)));
  window->trackFeature(name.get());
}

}  // namespace

BRImportMgr* BRImportMgr::sharedInstance() { return sInstance; }

int BRImportMgr::initialize(QVBackgroundTaskMgr* taskMgr) {
  // A second call keeps the manager already made, ignores its taskMgr and still returns 0.
  if (sInstance) return 0;
  // Test tooling: folders that stand for cards, named by the start-up trace's environment.
  const QByteArray volumes = qgetenv("ZELK_TEST_VOLUMES");
  // Takes both the trace switch and a non-empty variable. Empty parts are dropped: "/a::/b" gives
  // the two folders /a and /b.
  if (HMUtils::startupTraceEnabled() && !volumes.isEmpty())
    BRImportSourceManagerLinux::setTestVolumes(QString::fromLocal8Bit(volumes).split(QLatin1Char(':'), Qt::SkipEmptyParts));
  sInstance = new BRImportMgr(taskMgr);
  return 0;
}

// The destructor resets sInstance, so a second call deletes null, which does nothing, and
// initialize() can make a new manager.
void BRImportMgr::shutdown() { delete sInstance; }

BRImportMgr::BRImportMgr(QVBackgroundTaskMgr* taskMgr) : fTaskMgr(taskMgr) {
  // The reference taken here is given back in the destructor. Without a task manager startImport()
  // runs every job in the foreground.
  if (fTaskMgr) {
    fTaskMgr->AddRef();
    fClientId = fTaskMgr->makeClientID();
    QVBackgroundTaskMgrClientConfig config;
    config.first = 1;
    fTaskMgr->setClientConfig(fClientId, config);
  }
  // Queued, so importDone() returns before the modal box opens, and the box opens on this object's
  // thread even when the signal comes from another one.
  connect(this, &BRImportMgr::fatalError, this, &BRImportMgr::onImportFatalError, Qt::QueuedConnection);
}

BRImportMgr::~BRImportMgr() {
  if (fTaskMgr) fTaskMgr->Release();
  if (sInstance == this) sInstance = nullptr;
}

int BRImportMgr::startImport(QWidget* parent, BRImportParams* params, IBRImportSourceManager* sources, int& outJobId,
                             bool background) {
  // Stays -1 when preflight stops the import or the job runs in the foreground. Both return 0 as
  // well, so a 0 alone does not tell that a job was queued.
  outJobId = -1;
  QVRef<BRImportJob> job(new BRImportJob());
  job->setSourcesManager(sources);
  job->setParams(params);
  QString message;
  if (!job->preflight(parent, message)) {
    if (!message.isEmpty()) ZarvoMessageBox::warning(parent, TrMgr("Import Error"), message);
    return 0;
  }
  if (!background || !fTaskMgr) {
    // Runs to its end before startImport() returns, so the items' photos can be read from the job
    // straight after.
    job->run();
    importDone(job.get(), 0, job->errors(), false);
    return 0;
  }
  QVRef<QVBackgroundTaskMgrJobParams> jobParams(new QVBackgroundTaskMgrJobParams());
  jobParams->type = QStringLiteral("SmartImport");
  jobParams->name = TrMgr("Import %1").arg(params ? params->deviceName : QString());
  jobParams->clientID = fClientId;
  // The completion may outlive the manager: the guarded pointer turns null when it is deleted, and
  // it is tested again when the queued call arrives.
  QPointer<BRImportMgr> self(this);
  jobParams->completion = [self](IQVBackgroundTaskMgrImplementation* done) {
    auto* importJob = static_cast<BRImportJob*>(done);
    // Both numbers are copied now because importEnded is emitted later from the event loop, when
    // the job may be gone.
    const int stopCode = importJob->stopCode();
    const int imported = importJob->importedCount();
    if (self) self->importDone(importJob, 0, importJob->errors(), true);
    if (self) QMetaObject::invokeMethod(self, [self, stopCode, imported] {
        if (self) emit self->importEnded(stopCode, imported);
      }, Qt::QueuedConnection);
  };
  const int rc = fTaskMgr->addJob(job.get(), jobParams.get(), &outJobId);
  if (rc != 0) {
    outJobId = -1;
    // 1007 is also the code a cancelled copy ends with; it is returned to the caller but not
    // logged.
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  }
  return rc;
}

void BRImportMgr::importDone(BRImportJob* job, int, const QList<QVBackgroundTaskProgressError>& errors, bool background) {
  for (const QVBackgroundTaskProgressError& error : errors) {
    // One box per import, for the first error of severity 3. A full destination is added with 3
    // and opens it; a full backup is added with 2 and does not.
    if (error.severity == 3) {
      emit fatalError(error.message);
      break;
    }
  }
  // The result keys are announced for a foreground import only; a background one ends with
  // importEnded.
  if (background || !job) return;
  QList<BRImportJobItem*> items;
  job->getImportItemList(items);
  QList<QVExploreKey> keys;
  // An item has a destination photo only once catalogue() has succeeded for it, so failed or
  // uncatalogued files add no key.
  for (BRImportJobItem* item : items)
    if (item->destinationPhoto()) keys << item->destinationPhoto()->key();
  if (!keys.isEmpty()) emit updateResultKeys(keys);
}

void BRImportMgr::onImportFatalError(const QString& message) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: error %1").arg(message));
  ZarvoMessageBox box(TrMgr("Import Error"), message, QApplication::activeWindow());
  box.setIcon(QMessageBox::Warning);
  box.addButton(TrMgr("OK"), QMessageBox::AcceptRole);
  QAbstractButton* showLog = box.addButton(TrMgr("Show Log"), QMessageBox::RejectRole);
  // Blocks in its own event loop until a button is chosen; the log is opened only after the box
  // has closed.
  box.exec();
  if (box.clickedButton() == showLog) HMUtils::openLog();
}

bool BRImportMgr::openImportDialog(BRController* controller, int mode, BRImportParams*& outParams) {
  outParams = nullptr;
  if (mode != 0) return false;  // the tethered download options come with the tethered pane
  // Counted even if the dialog is then cancelled; the import action and its source are counted
  // only once it is accepted.
  TrackFeature(kQVAnalyticsImportActionOpen);
  // Test tooling: the moment the dialog begins to be made (its first "import: presets" line follows
  // once it is shown), for the benchmark of its opening.
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: dialog opening"));
  BRImportDlg dialog(controller, controller ? controller->hostWindow() : QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  TrackFeature(kQVAnalyticsImportActionImport);
  // Read while the dialog is still in scope. A kind other than 1 or 2 reports no source.
  if (const BRImportSource* source = dialog.currentImportSource()) {
    if (source->kind == 1)
      TrackFeature(kQVAnalyticsImportSourcePTP);
    else if (source->kind == 2)
      TrackFeature(source->manual ? kQVAnalyticsImportSourceManual : kQVAnalyticsImportSourceMassStorage);
  }
  return true;
}
