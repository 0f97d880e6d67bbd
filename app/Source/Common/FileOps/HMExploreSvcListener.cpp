// The catalogue's changes turned into sidecar writes on a thread of their own.
#include "HMExploreSvcListener.h"

#include "HMListenerQueue.h"
#include "HMUtils.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDService.h"

// Forwards the catalogue bus's batches while its listener lives (the bus holds it by a reference).
class HMExploreSvcListener::Proxy : public QVExploreService::IListener {
 public:
  explicit Proxy(HMExploreSvcListener* owner) : fOwner(owner) {}
  void message(const QList<_QVExploreServiceChange>& changes) override {
    if (fOwner) fOwner->message(changes);
  }
  // After this message does nothing, so the bus may hold the proxy longer than its owner lives.
  void clear() { fOwner = nullptr; }

 protected:
  // Protected, so outside code cannot delete the proxy directly; it goes through its reference
  // count.
  ~Proxy() override = default;

 private:
  HMExploreSvcListener* fOwner;
};

HMExploreSvcListener::HMExploreSvcListener()
    : fQueue(std::make_unique<HMListenerQueue>([this](const QString& name) { write(name); })) {
  // Made after fQueue, so a batch arriving right after registration finds a queue. The listener
  // keeps its own reference until shutdown releases it.
  fProxy = new Proxy(this);
  if (QVExploreService* catalogue = QVExploreService::sharedInstance(); catalogue && QVExploreService::sRunning)
    catalogue->addListener(fProxy, 100);
}

HMExploreSvcListener::~HMExploreSvcListener() { shutdown(); }

// The supply is cut before the queue stops, so the proxy adds no names to a stopped queue. The
// destructor calls this again after an explicit shutdown: the null fProxy skips the first part,
// but the queue's stop runs twice and must bear that.
void HMExploreSvcListener::shutdown() {
  if (fProxy) {
    if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->removeListener(fProxy);
    fProxy->clear();
    fProxy->Release();
    fProxy = nullptr;
  }
  fQueue->stop();
}

// Returns the name to queue, or an empty string when the change calls for no sidecar. Each test
// can only rule a change out, so one with a wanted hint is still dropped if it also carries
// kHintFromFile.
QString HMExploreSvcListener::queuedName(const _QVExploreServiceChange& change) {
  if (change.kind != _QVExploreServiceChange::kAdded && change.kind != _QVExploreServiceChange::kChanged)
    return QString();
  if (!QVExploreService::isKeyPhotoType(change.itemType)) return QString();
  if (change.source == QLatin1String(QVDevivIzuvara::kContext)) return QString();
  constexpr uint32_t kSidecarHints = _QVExploreServiceChange::kHintUserMetadata |
                                     _QVExploreServiceChange::kHintMetadata | _QVExploreServiceChange::kHintPath;
  if (!(change.hints & kSidecarHints)) return QString();
  // Read from the photo's own file: the file holds it already (browsing a folder writes nothing).
  if (change.hints & _QVExploreServiceChange::kHintFromFile) return QString();
  // The guid is preferred as it needs no lookup. Without one, the first key's identifier is queued
  // behind a "#", so 42 becomes "#42", which write resolves later.
  if (!change.guid.isEmpty()) return change.guid;
  if (change.keys.isEmpty() || !change.keys.first().isValid()) return QString();
  return QStringLiteral("#") + QString::number(change.keys.first().identifier());
}

// Only filters and queues, so the catalogue's notification does not wait for sidecar files to be
// written.
void HMExploreSvcListener::message(const QList<_QVExploreServiceChange>& changes) {
  QList<QString> names;
  for (const _QVExploreServiceChange& change : changes)
    if (const QString name = queuedName(change); !name.isEmpty()) names.append(name);
  if (!names.isEmpty()) fQueue->add(names);
}

void HMExploreSvcListener::write(const QString& name) {
  QVNDService* settings = QVNDService::sharedInstance();
  const QVNDServiceParams* params = settings->params();
  // Read when the name is handled, not when it was queued, so switching sidecars off also stops
  // names still waiting.
  if (!params || !params->fWriteSidecars) return;
  QString guid = name;
  if (name.startsWith(QLatin1Char('#'))) {
    guid.clear();
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    // Reverses queuedName: "#42" loses its mark and becomes catalogue key 42. A photo with no guid
    // to be found by now is skipped without a log entry.
    const QVExploreKey key(QVExploreKey::kOriginCatalogue, name.mid(1).toLongLong());
    if (!catalogue || catalogue->guidForKey(key, &guid) != 0 || guid.isEmpty()) return;
  }
  QString path;
  const int rc = settings->writeSidecar(guid, &path);
  // 1007 is passed over silently and other failures are logged; none is queued again here.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (rc == 0 && !path.isEmpty() && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sidecar: write ") + path);
}

bool HMExploreSvcListener::waitIdleForTesting(int ms) { return fQueue->waitIdle(ms); }

int HMExploreSvcListener::handledForTesting() const { return fQueue->handledCount(); }
