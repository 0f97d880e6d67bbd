// The Secret Service backend: qtkeychain's jobs, each in a local event loop with a time limit;
// its insecure fallback (a plain file) stays off.
#include "CredentialSecretService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <memory>

#include "CredentialStore.h"
#include "qt6keychain/keychain.h"

namespace credentialsecrets {
namespace {

// Turns qtkeychain's asynchronous jobs into blocking calls that answer an int code. Read, Write
// and Remove each build a job, give it the item as its key and pass it to RunSecretJob, which
// waits in a local event loop until the job finishes or this limit passes; SecretCode then
// translates the outcome. A started job must not be touched again, since it deletes itself, so its
// result is carried by a JobOutcome.
constexpr int kSecretJobMilliseconds = 5000;

// While finished is false, error still holds NoError, so finished has to be tested first, as
// SecretCode does.
struct JobOutcome {
  bool finished = false;
  QKeychain::Error error = QKeychain::NoError;
  QByteArray bytes;
};

// Runs the job (which deletes itself when done, also after the time limit passed) and answers
// its outcome.
std::shared_ptr<JobOutcome> RunSecretJob(QKeychain::Job* job) {
  auto outcome = std::make_shared<JobOutcome>();
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  QEventLoop loop;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* done) {
    outcome->finished = true;
    outcome->error = done->error();
    if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(done)) outcome->bytes = reader->binaryData();
    loop.quit();
  });
  QTimer::singleShot(kSecretJobMilliseconds, &loop, &QEventLoop::quit);
  job->start();
  // A job may finish inside start(). quit() has no effect on a loop that is not running yet, so
  // exec() would then sit out the full time limit.
  if (!outcome->finished) loop.exec();
  // After a timeout the job is still running, and its late signal must not reach the handler,
  // which refers to this local loop.
  QObject::disconnect(job, &QKeychain::Job::finished, &loop, nullptr);
  return outcome;
}

int SecretCode(const JobOutcome& outcome) {
  if (!outcome.finished) return ETIMEDOUT;
  switch (outcome.error) {
    case QKeychain::NoError:
      return 0;
    case QKeychain::EntryNotFound:
      return CredentialStore::kAbsent;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace

bool Available() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  const QString name = QStringLiteral("org.freedesktop.secrets");
  if (bus.interface()->isServiceRegistered(name)) return true;
  // A service that is not running also counts when the bus can start it on demand.
  const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
  return activatable.isValid() && activatable.value().contains(name);
}

int Read(const QString& service, const QString& item, QByteArray& out) {
  auto* job = new QKeychain::ReadPasswordJob(service);
  job->setKey(item);
  auto outcome = RunSecretJob(job);
  const int code = SecretCode(*outcome);
  // Any failure, a timeout included, leaves out empty rather than with its earlier content.
  out = code == 0 ? outcome->bytes : QByteArray();
  return code;
}

int Write(const QString& service, const QString& item, const QByteArray& bytes) {
  auto* job = new QKeychain::WritePasswordJob(service);
  job->setKey(item);
  job->setBinaryData(bytes);
  return SecretCode(*RunSecretJob(job));
}

int Remove(const QString& service, const QString& item) {
  auto* job = new QKeychain::DeletePasswordJob(service);
  job->setKey(item);
  const int code = SecretCode(*RunSecretJob(job));
  return code == CredentialStore::kAbsent ? 0 : code;
}

}  // namespace credentialsecrets
