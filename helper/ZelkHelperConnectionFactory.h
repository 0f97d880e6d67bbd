// Makes the helper's connection object for each connection the server accepts and frees it
// when the connection ends.
#pragma once

typedef struct __QVHttpMessage* QVHttpMessageRef;
typedef struct __QVServerConnection* QVServerConnectionRef;

class ZelkHelperServer;

class ZelkHelperConnectionFactory {
 public:
  // Installs a new ZelkHelperConnection of the server (the context) on the connection.
  static int CreateInstance(QVServerConnectionRef connection, QVHttpMessageRef firstRequest, void* server);
};
