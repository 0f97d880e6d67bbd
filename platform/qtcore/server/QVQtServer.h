// The application's local message server: listens on 127.0.0.1 with a per-launch token, writes
// the product's port file, publishes itself in the local registry and hands each request to the
// thread that owns it as a signal, while the connection's thread waits for that request alone.
#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "QVQtServerMsg.h"

typedef struct __QVServer* QVServerRef;
typedef struct __QVNetService* QVNetServiceRef;

class QVQtServer : public QObject {
  Q_OBJECT

 public:
  // The one server of the process, owned by the thread that first asks (the main thread).
  static QVQtServer* sharedInstance();

  explicit QVQtServer(QObject* parent = nullptr);
  // Shuts the server down (see shutdown).
  ~QVQtServer() override;

  // Makes the server and its token for the product (its registered name or key). 0; 1005 for
  // an empty key; 1025 when already initialised and not shut down; the core's code otherwise.
  int initialize(const QString& productKey);
  // Listens on 127.0.0.1 on a port the system chooses and writes the product's port file
  // (0600) with the port and the token. 0, 1003 before initialize, or the failing code.
  int startListening();
  // Publishes the port and token under name in the registry: domain "local", type
  // "_zarvo._tcp." and localOnly true are what the application uses. 0, 1003 before
  // listening, or the registry's code.
  int publish(const QString& domain, const QString& name, const QString& type, bool localOnly);
  // Stops the server, in an order that cannot deadlock with a thread waiting for this one:
  // every request still waiting for its delivery is answered with "result" 1007 at once, then
  // the core server closes every connection and waits for them, then the registry entry is
  // withdrawn and the port file this process wrote is deleted. Requests arriving meanwhile are
  // answered 1007. A second call does nothing. Not from inside a delivery.
  void shutdown();

  // The listening port, 0 when not listening.
  uint16_t port() const;
  // Whether the server listens now.
  bool isListening() const;
  // The per-launch token, for a helper program this process starts and hands it to on a pipe;
  // empty before initialize.
  QString token() const { return fToken; }

 signals:
  // Delivered on the owner's thread, one request at a time; the connection's thread waits until
  // every receiver has returned and then sends the response as they left it.
  void serverRequest(const QVQtServerMsg& msg);
  // Once per connection, before its first request is delivered (the response is not sent).
  void serverConnectionAdded(const QVQtServerMsg& msg);

 private:
  struct Pending;
  // Runs on a connection's thread: waits for the delivery of one exchange. 0 when delivered,
  // 1007 when released by shutdown.
  int deliverAndWait(QVHttpMessageRef request, QVHttpMessageRef response, QVServerConnectionRef connection,
                     bool connectionAdded);
  Q_INVOKABLE void deliverPending(quint64 id);

  static int ConnectionCreated(QVServerConnectionRef connection, QVHttpMessageRef request, void* context);
  static int RequestArrived(QVServerConnectionRef connection, QVHttpMessageRef request, void* context);
  static void ConnectionEnded(QVServerConnectionRef connection, void* context);
  void finishAnswering();

  QString fProductKey;
  QVServerRef fServer = nullptr;
  QVNetServiceRef fNetService = nullptr;
  QString fToken;  // never logged
  uint16_t fPort = 0;
  bool fWrotePortFile = false;

  mutable std::mutex fLock;
  std::condition_variable fChanged;
  std::map<quint64, std::shared_ptr<Pending>> fPending;
  quint64 fNextId = 1;
  int fAnswering = 0;  // requests between their arrival and their answer's write
  bool fStopping = false;
};
