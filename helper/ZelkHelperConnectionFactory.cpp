// The server's connection callbacks, each bound to one ZelkHelperConnection.
#include "ZelkHelperConnectionFactory.h"

#include "QVServer.h"
#include "ZelkHelperConnection.h"
#include "ZelkHelperServer.h"

namespace {

// Ties one ZelkHelperConnection to one server connection: CreateInstance allocates it and
// registers it as the user pointer, Request passes messages to it, and End deletes it.
int Request(QVServerConnectionRef, QVHttpMessageRef request, void* user) {
  return static_cast<ZelkHelperConnection*>(user)->HandleRequest(request);
}

void End(QVServerConnectionRef, void* user) { delete static_cast<ZelkHelperConnection*>(user); }

}  // namespace

int ZelkHelperConnectionFactory::CreateInstance(QVServerConnectionRef connection, QVHttpMessageRef, void* server) {
  // Static, so the table outlives this call and is shared by the connections.
  static const QVServerConnectionCallbacks callbacks{nullptr, Request, End};
  return QVServerConnectionSetCallbacks(connection, &callbacks,
                                        new ZelkHelperConnection(*static_cast<ZelkHelperServer*>(server)));
}
