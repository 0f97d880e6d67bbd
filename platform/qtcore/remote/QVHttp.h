// The HTTP client of the gallery transport: one request at a time, answered on the calling
// thread, bounded in time and size, to the addresses the transport allows only.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;

class QVHttp {
 public:
  // The largest answer body read (a longer one is refused) and the time a request may take.
  static constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;
  static constexpr int kTimeoutMs = 30000;
  // A request that could not be made or was answered with nothing (refused connection, lost
  // network, timeout, an answer cut off): the service is not reachable.
  static constexpr int kUnreachable = 1098;
  // An answer refused: over the size bound.
  static constexpr int kBadAnswer = 1073;

  // The launch's start of the client: journalled; nothing is sent.
  static int startup();

  // Each finished request's method, address and status (0 without one), for the start-up
  // trace; never a header or a body. Set once at start, before any request.
  using Observer = std::function<void(const QByteArray& method, const QUrl& url, int status)>;
  static void setObserver(Observer observer);

  QVHttp() = default;
  void setUrl(const QUrl& url) { fUrl = url; }
  void setHeader(const QByteArray& name, const QByteArray& value);
  // The time bound of this request (tests); kTimeoutMs by default.
  void setTimeoutMs(int ms) { fTimeoutMs = ms; }

  // Sends the request and waits for the whole answer: 0 once an answer came (whatever its
  // status), kUnreachable, kBadAnswer, or 1005 for an address that is not http(s).
  int get();
  int post(const QByteArray& body);
  // The body streamed from the device (size bytes from its current position).
  int post(QIODevice* body, qint64 size);

  int status() const { return fStatus; }
  const QByteArray& readAllBytes() const { return fBody; }
  QByteArray replyHeader(const QByteArray& name) const;

 private:
  int send(const QByteArray& method, const QByteArray* bytes, QIODevice* device, qint64 size);

  QUrl fUrl;
  QList<QPair<QByteArray, QByteArray>> fHeaders;
  QList<QPair<QByteArray, QByteArray>> fReplyHeaders;
  int fTimeoutMs = kTimeoutMs;
  int fStatus = 0;
  QByteArray fBody;
};
