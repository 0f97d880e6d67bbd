// One exchange of the local server as its Qt signals carry it: the request, the response a
// handler fills in place, and the connection they arrived on. The server owns all three.
#pragma once

#include <QMetaType>

typedef struct __QVHttpMessage* QVHttpMessageRef;
typedef struct __QVServerConnection* QVServerConnectionRef;

class QVQtServerMsg {
 public:
  QVQtServerMsg() = default;
  QVQtServerMsg(QVHttpMessageRef request, QVHttpMessageRef response, QVServerConnectionRef connection)
      : first(request), second(response), fConnection(connection) {}

  QVHttpMessageRef request() const { return first; }
  QVHttpMessageRef response() const { return second; }
  QVServerConnectionRef connection() const { return fConnection; }

  // Borrowed for the length of one delivery: a handler keeps neither.
  QVHttpMessageRef first = nullptr;
  QVHttpMessageRef second = nullptr;

 private:
  QVServerConnectionRef fConnection = nullptr;
};

Q_DECLARE_METATYPE(QVQtServerMsg)
