// The publish controller: configuration, sign-in record, the dialog and the queued job.
#include "BRPublishController.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>

#include <mutex>

#include "BRCreateAlbumDlg.h"
#include "BRPublishDlg.h"
#include "BRPublishJob.h"
#include "BRPublishParams.h"
#include "CredentialStore.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVHttp.h"
#include "QVLog.h"
#include "QVQtNetwork.h"
#include "QVRemoteAddress.h"
#include "QVStandInJournal.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {

const QString kPublishConsumerItem = QStringLiteral("publish-consumer");
std::mutex gPublishControllerLock;
BRPublishController* gPublishController = nullptr;
std::function<void(int, int)> gPublishJobEnded;

QString PublishText(const char* text) { return QCoreApplication::translate("BRPublishController", text); }

QString PublishSettingText(const char* key) {
  HMSettings* settings = HMSettings::sharedInstance();
  return settings ? settings->directValue(QString::fromLatin1(key), QString()).toString() : QString();
}

}  // namespace

bool BRPublishController::Service::isSetUp() const {
  return QVRemoteAddress::acceptableBase(url) && !consumerKey.isEmpty() && !consumerSecret.isEmpty();
}

BRPublishController::BRPublishController() {
  qRegisterMetaType<QList<QVBackgroundTaskProgressError>>();
  connect(this, &BRPublishController::publishErrors, this, &BRPublishController::onPublishErrors, Qt::QueuedConnection);
}

int BRPublishController::initialize(QVBackgroundTaskMgr* taskMgr) {
  sharedInstance()->fTaskMgr = taskMgr;
  // The trace names each request's method, host, path and status; never a header or a body.
  QVHttp::setObserver([](const QByteArray& method, const QUrl& url, int status) {
    if (!HMUtils::startupTraceEnabled()) return;
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("publish: request %1 %2 %3 %4")
                                             .arg(QString::fromLatin1(method), url.host(), url.path())
                                             .arg(status));
  });
  return QVStandInJournal::started(QStringLiteral("BRPublishController"),
                                   QStringLiteral("BRPublishController::initialize"));
}

BRPublishController* BRPublishController::sharedInstance() {
  std::lock_guard<std::mutex> hold(gPublishControllerLock);
  if (!gPublishController) {
    gPublishController = new BRPublishController();
    if (QCoreApplication::instance()) gPublishController->moveToThread(QCoreApplication::instance()->thread());
  }
  return gPublishController;
}

BRPublishController::Service BRPublishController::service() {
  Service out;
  out.name = PublishSettingText("PublishServiceName");
  if (out.name.isEmpty()) out.name = QString::fromLatin1(kDefaultServiceName);
  out.url = QUrl(PublishSettingText("PublishServiceURL"), QUrl::StrictMode);
  out.consumerKey = PublishSettingText("PublishConsumerKey");
  const CredentialStore::ReadResult secret = HMSettings::credentialStore().read(kPublishConsumerItem);
  if (secret.code == 0) out.consumerSecret = QString::fromUtf8(secret.bytes);
  return out;
}

QString BRPublishController::serviceName() { return service().name; }

int BRPublishController::setService(const Service& service) {
  if (!service.isSetUp() || service.name.size() > 256 || service.consumerKey.size() > 256 ||
      service.consumerSecret.size() > 1024)
    return 1005;
  HMSettings* settings = HMSettings::sharedInstance();
  if (!settings) return 1003;
  CredentialStore store = HMSettings::credentialStore();
  if (store.write(kPublishConsumerItem, service.consumerSecret.toUtf8()) != 0) return 1003;
  const Service before = BRPublishController::service();
  settings->setDirectValue(QStringLiteral("PublishServiceName"), service.name.trimmed());
  settings->setDirectValue(QStringLiteral("PublishServiceURL"), service.url.toString());
  settings->setDirectValue(QStringLiteral("PublishConsumerKey"), service.consumerKey);
  // A sign-in belongs to the service and consumer it was made with.
  if (before.url != service.url || before.consumerKey != service.consumerKey) saveAuth(nullptr);
  return 0;
}

QVAuthorize BRPublishController::createNewAuthorization() {
  const Service current = service();
  return QVAuthorize(current.consumerKey, current.consumerSecret);
}

bool BRPublishController::loadAuth(QVAuthorize& out) {
  HMSettings* settings = HMSettings::sharedInstance();
  if (!settings) return false;
  const QByteArray record = settings->getSmugMugAuth();
  if (record.isEmpty() || record.size() > 64 * 1024) return false;
  const QJsonObject object = QJsonDocument::fromJson(record).object();
  QVAuthorize auth = createNewAuthorization();
  QVAuthorize stored;
  if (!stored.createFromJson(object) || !stored.hasToken() || stored.consumerKey() != auth.consumerKey()) return false;
  const QString secret = object.value(QLatin1String("tokenSecret")).toString();
  if (secret.isEmpty() || secret.size() > 1024) return false;
  auth.setToken(stored.token(), secret);
  out = auth;
  return true;
}

void BRPublishController::saveAuth(const QVAuthorize* auth) {
  HMSettings* settings = HMSettings::sharedInstance();
  if (!settings) return;
  if (!auth || !auth->hasToken()) {
    settings->setSmugMugAuth(QByteArray());
    return;
  }
  // The record goes to the credential store only: it holds the token's secret.
  QJsonObject record = auth->toJson();
  record.insert(QStringLiteral("tokenSecret"), auth->tokenSecret());
  settings->setSmugMugAuth(QJsonDocument(record).toJson(QJsonDocument::Indented));
}

bool BRPublishController::createAlbum(QWidget* parent, const QVAuthorize& auth,
                                      const QList<QVRemoteContainer>& folders, QVRemoteAlbum& out) {
  out = QVRemoteAlbum();
  BRCreateAlbumDlg dialog(parent);
  return dialog.run(auth, folders, out);
}

int BRPublishController::publish(const QList<QVExploreKey>& keys, QWidget* parent) {
  // A service elsewhere needs the network; one on this machine does not.
  const Service current = service();
  const QString host = current.url.host().toLower();
  const bool local = host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
  if (current.isSetUp() && !local && !QVQtNetwork::isReachable()) {
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), PublishText("Publish Error"),
                             PublishText("You do not appear to be connected to the internet."));
    return 0;
  }
  BRPublishDlg dialog(parent);
  BRPublishParams* made = nullptr;
  if (!dialog.run(keys, made)) return 0;
  QVRef<BRPublishParams> params(made);
  params->mKeys = keys;
  BRPublishController* controller = sharedInstance();
  if (!controller->fTaskMgr) {
    QV_LOG_EVENT(1006);
    return 0;
  }
  QVRef<BRPublishJob> job(new BRPublishJob());
  job->setParams(params.get());
  QVRef<QVBackgroundTaskMgrJobParams> jobParams(new QVBackgroundTaskMgrJobParams());
  jobParams->name = PublishText("Publish to %1").arg(serviceName());
  jobParams->stepCount = int(keys.size());
  jobParams->completion = [](IQVBackgroundTaskMgrImplementation* done) {
    auto* publishJob = static_cast<BRPublishJob*>(done);
    const QList<QVBackgroundTaskProgressError> errors = publishJob->errors();
    if (gPublishJobEnded) gPublishJobEnded(publishJob->doneCount(), int(errors.size()));
    if (!errors.isEmpty()) sharedInstance()->emitPublishErrors(errors);
  };
  int jobId = 0;
  if (const int code = controller->fTaskMgr->addJob(job.get(), jobParams.get(), &jobId)) QV_LOG_EVENT(code);
  return 0;
}

QString BRPublishController::errorsText(const QList<QVBackgroundTaskProgressError>& errors) {
  if (errors.isEmpty()) return {};
  if (errors.size() == 1)
    return PublishText("Error publishing to %1: %2 (Code: %3)")
        .arg(serviceName(), errors.first().message)
        .arg(errors.first().code);
  return PublishText("There were %1 errors publishing to %2.").arg(errors.size()).arg(serviceName());
}

void BRPublishController::emitPublishErrors(const QList<QVBackgroundTaskProgressError>& errors) {
  emit publishErrors(errors);
}

void BRPublishController::setJobEndedForTesting(std::function<void(int, int)> hook) {
  gPublishJobEnded = std::move(hook);
}

void BRPublishController::onPublishErrors(const QList<QVBackgroundTaskProgressError>& errors) {
  const QString text = errorsText(errors);
  if (text.isEmpty()) return;
  ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), PublishText("Publish Error"), text);
}
