// The map view's controller, Set Location From GPS Coordinates: the selection's photos handed to
// one background job, each answer merged into the photo's empty place fields, the end reported.
#include <QCoreApplication>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "BRMapViewController.h"
#include "BRMapViewSetLocationJob.h"
#include "BRMapViewSetLocationJobParams.h"
#include "HMUtils.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVMappingService.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {
QString LocationText(const char* text) { return QCoreApplication::translate("BRMapViewController", text); }
}  // namespace

void BRMapViewController::setTaskMgr(QVBackgroundTaskMgr* taskMgr) {
  if (taskMgr == fTaskMgr) return;
  if (taskMgr) taskMgr->AddRef();
  if (fTaskMgr) fTaskMgr->Release();
  fTaskMgr = taskMgr;
  fClientID = -1;
  if (!fTaskMgr) return;
  fClientID = fTaskMgr->makeClientID();
  QVBackgroundTaskMgrClientConfig config;
  config.first = 1;
  fTaskMgr->setClientConfig(fClientID, config);
}

int BRMapViewController::setLocationFromGps(const QList<QVExploreKey>& keys) {
  if (keys.isEmpty()) return 0;
  return startSetLocationFromGpsJob(keys);
}

int BRMapViewController::startSetLocationFromGpsJob(const QList<QVExploreKey>& keys) {
  QVRef<BRMapViewSetLocationJobParams> record(new BRMapViewSetLocationJobParams(keys));
  QVRef<BRMapViewSetLocationJob> job(new BRMapViewSetLocationJob());
  job->setParams(record.get());
  const int count = int(keys.size());
  if (!fTaskMgr) {
    // No task manager: the job runs here, and its end is reported the same way.
    job->run();
    onSetLocationJobFinished(job->filledCount(), count, FatalMessageOf(job->errors()));
    return 0;
  }
  QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams());
  params->name = LocationText("Set GPS Location");
  params->type = params->name;
  params->stepCount = count;
  params->clientID = fClientID;
  // The controller outlives the job: its shut-down waits for the job's end.
  params->completion = [this, count](IQVBackgroundTaskMgrImplementation* done) {
    auto* ended = static_cast<BRMapViewSetLocationJob*>(done);
    QMetaObject::invokeMethod(this, "onSetLocationJobFinished", Qt::QueuedConnection,
                              Q_ARG(int, ended->filledCount()), Q_ARG(int, count),
                              Q_ARG(QString, FatalMessageOf(ended->errors())));
  };
  int jobId = 0;
  const int rc = fTaskMgr->addJob(job.get(), params.get(), &jobId);
  if (rc == 0) {
    fLocationJobs.append(jobId);
  } else if (rc != 1007) {
    QVLogEvent(rc, __FILE__, __LINE__);
  }
  return rc;
}

QString BRMapViewController::FatalMessageOf(const QList<QVBackgroundTaskProgressError>& errors) {
  // One photo's errors (severity 2) are the log's; only a fatal one reaches the user.
  for (const QVBackgroundTaskProgressError& error : errors)
    if (error.severity == 3) return error.message.isEmpty() ? LocationText("GPS lookup Error") : error.message;
  return {};
}

void BRMapViewController::onSetLocationJobFinished(int filled, int count, const QString& fatal) {
  ++fLocationJobsEnded;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("location: filled %1 of %2").arg(filled).arg(count));
  if (!fatal.isEmpty()) onLocationLookupFatalErrorSlot(fatal);
}

void BRMapViewController::onLocationLookupFatalErrorSlot(const QString& message) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  if (!progress) return;
  if (progress->progressRunning()) {
    // Shown once the running progress has ended.
    QTimer::singleShot(250, this, [this, message] { onLocationLookupFatalErrorSlot(message); });
    return;
  }
  ZarvoMessageBox box(LocationText("GPS lookup Error"), message, ZarvoMainWindow::activeWindow());
  box.setIcon(QMessageBox::Warning);
  box.addButton(LocationText("OK"), QMessageBox::AcceptRole);
  QAbstractButton* showLog = box.addButton(LocationText("Show Log"), QMessageBox::RejectRole);
  box.exec();
  if (box.clickedButton() == showLog) HMUtils::openLog();
}

int BRMapViewController::onLookupRequestComplete(const QVExploreKey& key, const QByteArray& response, bool* filled) {
  if (filled) *filled = false;
  if (response.isEmpty()) return 1016;
  QVMappingService::MappingData place;
  int rc = QVMappingService::sharedInstance()->getLocationFromResponse(response, &place);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  QVExploreService* service = QVExploreService::sRunning ? QVExploreService::sharedInstance() : nullptr;
  if (!service) return 1063;
  // Only what the photo has no text for (a place the user typed stays), read and written by the
  // catalogue in one step: an edit made meanwhile (in the pane, by another job) is kept.
  QJsonObject fields;
  const std::pair<const char*, QString> places[] = {
      {"city", place.city}, {"state", place.state}, {"country", place.country}, {"isoCountryCode", place.isoCountryCode}};
  for (const auto& [name, value] : places)
    if (!value.isEmpty()) fields.insert(QLatin1String(name), value);
  if (fields.isEmpty()) return 0;
  if (beforeLocationStoredForTesting) beforeLocationStoredForTesting(key);
  bool changed = false;
  rc = service->fillEmptyMetadataFields(key, fields, QStringLiteral("BRMapViewSetLocationJob"), &changed);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (rc == 0 && filled) *filled = changed;
  return rc;
}
