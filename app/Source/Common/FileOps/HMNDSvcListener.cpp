// The settings service's messages turned into sidecar writes on a thread of their own.
#include "HMNDSvcListener.h"

#include "HMListenerQueue.h"
#include "HMUtils.h"
#include "QVDevivIzuvara.h"
#include "QVLog.h"
#include "QVNDService.h"

// Forwards the settings bus's batches while its listener lives (the bus holds it by a reference).
class HMNDSvcListener::Proxy : public QVNDService::Bus::IQVMessageBusListener {
 public:
  explicit Proxy(HMNDSvcListener* owner) : fOwner(owner) {}
  void message(const std::vector<QVNDServiceMsg>& messages) override {
    if (fOwner) fOwner->message(messages);
  }
  void clear() { fOwner = nullptr; }

 protected:
  ~Proxy() override = default;

 private:
  HMNDSvcListener* fOwner;
};

namespace {

void NDListenerWrite(const QString& guid) {
  QVNDService* settings = QVNDService::sharedInstance();
  const QVNDServiceParams* params = settings->params();
  if (!params || !params->fWriteSidecars) return;
  QString path;
  const int rc = settings->writeSidecar(guid, &path);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (rc == 0 && !path.isEmpty() && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sidecar: write ") + path);
}

}  // namespace

HMNDSvcListener::HMNDSvcListener() : fQueue(std::make_unique<HMListenerQueue>(NDListenerWrite)) {
  fProxy = new Proxy(this);
  QVNDService::sharedInstance()->addListener(fProxy);
}

HMNDSvcListener::~HMNDSvcListener() { shutdown(); }

void HMNDSvcListener::shutdown() {
  if (fProxy) {
    QVNDService::sharedInstance()->removeListener(fProxy);
    fProxy->clear();
    fProxy->Release();
    fProxy = nullptr;
  }
  fQueue->stop();
}

void HMNDSvcListener::message(const std::vector<QVNDServiceMsg>& messages) {
  QList<QString> names;
  for (const QVNDServiceMsg& msg : messages) {
    // A stored record says so twice when it may write the sidecar (203, then 211): one is enough.
    if (msg.kind != 208 && msg.kind != QVNDService::kMsgSidecarWanted) continue;
    if (msg.context == QLatin1String(QVDevivIzuvara::kContext) || msg.context == QLatin1String("deletePhoto"))
      continue;
    names.append(msg.guid);
  }
  if (!names.isEmpty()) fQueue->add(names);
}

bool HMNDSvcListener::waitIdleForTesting(int ms) { return fQueue->waitIdle(ms); }
