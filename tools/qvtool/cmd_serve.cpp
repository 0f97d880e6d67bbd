// qvtool serve: runs a product's local message server on 127.0.0.1 with a fresh token, in
// its port file and registry entry, answering "test" with "cmd=ping", until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <CoreFoundation/CoreFoundation.h>

#include "Products.h"
#include "QVHttpMessage.h"
#include "QVNetService.h"
#include "QVProduct.h"
#include "QVServer.h"
#include "QVToolCommands.h"
#include "QVUtilsServerData.h"

namespace {

// "test" with "cmd=ping": {result 0, Output "pong"}; anything else is not served here.
int Answer(QVServerConnectionRef, QVHttpMessageRef request, void*) {
  // Either string may be absent from a request, and CFEqual must not be given null, so both are
  // tested before the comparisons. Any other request gets the unsupported result, and no response
  // is made for it here.
  CFStringRef uri = QVHttpMessageGetUri(request);
  CFStringRef cmd = QVHttpMessageGetParamCmd(request);
  if (!uri || !cmd || !CFEqual(uri, CFSTR("test")) || !CFEqual(cmd, CFSTR("ping"))) return kQVResultUnsupported;
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  QVHttpMessageSetContentInt(response, CFSTR("result"), 0);
  QVHttpMessageSetContentString(response, CFSTR("Output"), CFSTR("pong"));
  // The response is released whether or not sending worked, and the result of the send is what the
  // server gets back.
  int rc = QVHttpMessageSendResponse(request, response);
  QVHttpMessageRelease(response);
  return rc;
}

int Install(QVServerConnectionRef connection, QVHttpMessageRef, void*) {
  // Static, so the table outlives this call and its address stays valid while connections use it.
  // Only the middle entry is filled, with Answer; the other two stay null.
  static const QVServerConnectionCallbacks callbacks{nullptr, Answer, nullptr};
  return QVServerConnectionSetCallbacks(connection, &callbacks, nullptr);
}

// Starts the server, announces it, waits for a signal and then undoes the steps. After the server
// is created there is a single way out, through the cleanup at the end, with status telling
// whether the start succeeded.
int RunServe(const qvtool::Invocation& call) {
  const qvtool::Args& args = call.args();
  // Starts from the server's own limits and changes just the connection count, and that only when
  // asked, so the other limits keep their defaults.
  QVServerLimits limits = QVServerGetDefaultLimits();
  if (call.given("--max-connections")) limits.maxConnections = static_cast<int32_t>(call.integer("--max-connections"));
  std::string error;
  if (!qvtool::FindProduct(args[0], error)) {
    std::fprintf(stderr, "qvtool serve: %s\n", error.c_str());
    return 1;
  }
  // Every thread made from here on inherits the blocked signals; this one waits for them.
  sigset_t stop;
  // sigwait below needs these signals blocked. Unblocked, their default action would end the
  // process at once and skip the cleanup, leaving the port file and the registry entry behind.
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  CFStringRef name = CFStringCreateWithCString(nullptr, args[0].c_str(), kCFStringEncodingUTF8);
  QVProductRef product = name ? QVProductGetProduct(name, nullptr) : nullptr;
  if (!product) {
    std::fprintf(stderr, "qvtool serve: no product named '%s'\n", args[0].c_str());
    if (name) CFRelease(name);
    return 1;
  }
  CFStringRef token = nullptr;
  QVServerRef server = QVServerCreate();
  // Each step runs only if all earlier ones returned 0, so rc ends up holding the first failure.
  // The token, limits and callback are set before listening starts, so no connection can arrive at
  // a server that lacks them.
  int rc = QVUtilsCreateServerToken(&token);
  if (rc == 0) rc = QVServerInitialize(server);
  if (rc == 0) rc = QVServerSetToken(server, token);
  if (rc == 0) rc = QVServerSetLimits(server, &limits);
  if (rc == 0) rc = QVServerSetConnectionCreateCB(server, Install, nullptr);
  // No port is chosen here: 0 is passed, and the port actually in use is read back on the next
  // line. That is why the port file and the registry entry can only be written afterwards.
  if (rc == 0) rc = QVServerStartListening(server, kQVServerListenLoopback, 0);
  const uint16_t port = QVServerGetListeningPort(server);
  if (rc == 0) rc = QVUtilsWriteServerData2(name, port, token);
  QVNetServiceRef service = nullptr;
  if (rc == 0) {
    service = QVNetServiceCreate();
    // The registry entry carries the same port and token as the port file, so a client gets the
    // same pair by either route. Publishing comes last, once the server is listening and the token
    // is set.
    rc = QVNetServiceInitialize(service, CFSTR("local"), QVProductGetDisplayName(product), CFSTR("_zarvo._tcp."), port,
                                true);
    if (rc == 0) rc = QVNetServiceSetToken(service, token);
    if (rc == 0) rc = QVNetServicePublish(service);
  }
  int status = 0;
  if (rc != 0) {
    std::fprintf(stderr, "qvtool serve: could not start (%d)\n", rc);
    status = 1;
  } else {
    std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(port));
    // Output to a pipe or file is buffered, so without the flush a script waiting for this line
    // would not see it while the server sits in sigwait.
    std::fflush(stdout);
    int signal = 0;
    // A nonzero result means that no signal was taken, so the wait is repeated; signal is
    // meaningful only after a 0.
    while (sigwait(&stop, &signal) != 0) {
    }
    std::printf("stopping on signal %d\n", signal);
    std::fflush(stdout);
  }
  // The server stops before its registry entry and port file go. The name is released last because
  // deleting the port file still needs it.
  QVServerShutdown(server);
  QVServerRelease(server);
  if (service) QVNetServiceRelease(service);  // withdraws the registry entry
  if (status == 0) QVUtilsDeleteServerData(name);
  if (token) CFRelease(token);
  CFRelease(name);
  return status;
}

}  // namespace

// The range of 1 to 100000 keeps the connection count positive and within the 32-bit cast in
// RunServe.
QVTOOL_COMMAND("serve", "PRODUCT",
               "Runs PRODUCT's local message server on 127.0.0.1 until SIGINT or SIGTERM.\n"
               "The port and a fresh token go into the port file and the service registry; \"test\" with "
               "cmd=ping is answered with \"pong\".",
               {{"--max-connections", qvtool::OptionKind::kInt, "N",
                 "connections served at once (default: the server's)", nullptr, 1, 100000}},
               1, 1, RunServe);
