// The learning hub's page request.
#include "HMLearningHubPageRequest.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Decides which addresses may be requested and does a blocking GET that follows redirects by hand.
// Qt's own following is switched off so that isAccepted() can judge each new address first. The
// loop makes one request per hop, with one timer over the whole chain, and reports through the two
// output numbers.
constexpr int kLearningHubMaxRedirects = 5;

}  // namespace

bool HMLearningHubPageRequest::isAccepted(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty())
    return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https"))
    return true;
  const QString host = url.host().toLower();
  return scheme == QLatin1String("http") && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost"));
}

void HMLearningHubPageRequest::fetch(const QUrl& start, int& outStatus, int& outError, int timeoutMs) {
  outStatus = 0;
  outError = 0;
  QNetworkAccessManager manager;
  manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  bool timedOut = false;
  QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  limit.start(timeoutMs);
  QUrl url = start;
  for (int redirects = 0;; ++redirects) {
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    // The body is read and dropped as it arrives.
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply] { reply->readAll(); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would emit no further signal, and the loop would then wait
    // for the time limit.
    if (!reply->isFinished())
      loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (timedOut) {
      reply->abort();
      reply->deleteLater();
      outError = 2;
      return;
    }
    outStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A relative target is resolved against the current address. Without a target the result is
    // url itself, and the test below sees no redirect.
    const QUrl next = url.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    if (outStatus >= 300 && outStatus < 400 && next.isValid() && next != url) {
      // redirects counts from 0, so targets are followed at 0 to 4 and a sixth redirect is
      // refused. A step from https to http is refused even for this machine.
      if (redirects >= kLearningHubMaxRedirects || !isAccepted(next) ||
          (url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))) {
        outError = 1;
        return;
      }
      url = next;
      continue;
    }
    // An HTTP status of 400 or more reads as an error of Qt's too; the status tells it.
    if (error != QNetworkReply::NoError && outStatus == 0)
      outError = int(error);
    return;
  }
}
