// The request on a network manager of the calling thread, waited for in a local event loop.
#include "QVHttp.h"

#include <QBuffer>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <mutex>

#include "QVStandInJournal.h"

namespace {

std::mutex gHttpObserverLock;
QVHttp::Observer& HttpObserver() {
  static QVHttp::Observer observer;
  return observer;
}

}  // namespace

int QVHttp::startup() { return QVStandInJournal::started("QVHttp", "QVHttp::startup"); }

void QVHttp::setObserver(Observer observer) {
  std::lock_guard<std::mutex> hold(gHttpObserverLock);
  HttpObserver() = std::move(observer);
}

void QVHttp::setHeader(const QByteArray& name, const QByteArray& value) {
  for (auto& header : fHeaders)
    if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
      header.second = value;
      return;
    }
  fHeaders.append({name, value});
}

QByteArray QVHttp::replyHeader(const QByteArray& name) const {
  for (const auto& header : fReplyHeaders)
    if (header.first.compare(name, Qt::CaseInsensitive) == 0) return header.second;
  return {};
}

int QVHttp::get() { return send("GET", nullptr, nullptr, 0); }

int QVHttp::post(const QByteArray& body) { return send("POST", &body, nullptr, 0); }

int QVHttp::post(QIODevice* body, qint64 size) {
  if (!body || size < 0) return 1005;
  return send("POST", nullptr, body, size);
}

int QVHttp::send(const QByteArray& method, const QByteArray* bytes, QIODevice* device, qint64 size) {
  fStatus = 0;
  fBody.clear();
  fReplyHeaders.clear();
  const QString scheme = fUrl.scheme().toLower();
  if (!fUrl.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) return 1005;

  QNetworkAccessManager manager;
  // Only the address asked for: no proxy from the environment, no redirect followed.
  manager.setProxy(QNetworkProxy::NoProxy);
  QNetworkRequest request(fUrl);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  for (const auto& header : fHeaders) request.setRawHeader(header.first, header.second);
  QNetworkReply* reply = nullptr;
  if (method == "GET")
    reply = manager.get(request);
  else if (device) {
    request.setHeader(QNetworkRequest::ContentLengthHeader, size);
    reply = manager.sendCustomRequest(request, method, device);
  } else
    reply = manager.sendCustomRequest(request, method, bytes ? *bytes : QByteArray());

  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool tooLarge = false;
  bool timedOut = false;
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    if (tooLarge) return;
    if (fBody.size() + reply->bytesAvailable() > kMaxBodyBytes) {
      tooLarge = true;
      reply->abort();
      return;
    }
    fBody += reply->readAll();
    timer.start(fTimeoutMs);  // the bound is on silence, not on a long upload or answer
  });
  QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64, qint64) { timer.start(fTimeoutMs); });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  timer.start(fTimeoutMs);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  timer.stop();

  int code = 0;
  if (tooLarge) {
    code = kBadAnswer;
    fBody.clear();
  } else {
    if (fBody.size() + reply->bytesAvailable() > kMaxBodyBytes) {
      code = kBadAnswer;
      fBody.clear();
    } else
      fBody += reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    fStatus = status.isValid() ? status.toInt() : 0;
    if (code == 0 && (timedOut || fStatus == 0)) code = kUnreachable;
  }
  if (code == 0)
    for (const auto& header : reply->rawHeaderPairs()) fReplyHeaders.append(header);
  if (code != 0) fStatus = code == kBadAnswer ? fStatus : 0;
  delete reply;
  {
    std::lock_guard<std::mutex> hold(gHttpObserverLock);
    if (HttpObserver()) HttpObserver()(method, fUrl, fStatus);
  }
  return code;
}
