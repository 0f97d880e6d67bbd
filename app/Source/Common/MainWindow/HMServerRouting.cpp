// Routing of the local server's requests.
#include "HMServerRouting.h"

#include <QCoreApplication>
#include <QFileOpenEvent>

#include "BRPlugin.h"
#include "HMConduitMgr.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMProxyMgr.h"
#include "PCPhotoshopPluginMgr.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtServer.h"
#include "QVServer.h"

// Compares a request's uri with fixed names and either answers in place or passes the request to a
// callback in Window. addComponents() fills the callbacks that route() uses, so it has to run
// before those uris can be served; an empty callback leaves the response as it was. Paths handed
// over by a second start do not open here: they become file-open events that the application
// object receives later.
const CFStringRef kURIPluginProxy = CFSTR("plugin_proxy");
const CFStringRef kURIRunPhotoshopPlugin = CFSTR("run_photoshop_plugin");

namespace {

// Exact, case-sensitive.
bool RoutingUriIs(CFStringRef uri, CFStringRef name) { return uri && CFEqual(uri, name); }

}  // namespace

// A null uri matches no name, so such a request falls through all branches unanswered, as does an
// unknown one.
void HMServerRouting::route(const QVQtServerMsg& msg, const Window& window) {
  // Tested before the message is read, so no component is reached during closing. An unset
  // isClosing counts as not closing.
  if (window.isClosing && window.isClosing()) return;
  CFStringRef uri = QVHttpMessageGetUri(msg.first);
  if (RoutingUriIs(uri, HMConstants::kLayerCmdUri)) {
    CFStringRef command = QVHttpMessageGetParamCmd(msg.first);
    if (!command) return;
    if (CFEqual(command, HMConstants::kLayerCmdPing)) {
      handlePing(msg.first, msg.second);
    } else if (CFEqual(command, HMConstants::kLayerCmdInstance)) {
      handleInstance(msg.first, msg.second, msg.connection());
    } else {
      // Any command other than the two above goes on with the whole message, connection included.
      if (window.conduit) window.conduit(msg);
    }
  } else if (RoutingUriIs(uri, kURIPluginProxy)) {
    if (window.pluginProxy) window.pluginProxy(msg);
  } else if (RoutingUriIs(uri, HMConstants::kHostFunctionalTest)) {
    // Accepted; the answer stays empty.
  } else if (RoutingUriIs(uri, HMConstants::kHostCameraUri)) {
    if (window.camera) window.camera(msg.first, msg.second);
  } else if (RoutingUriIs(uri, kURIRunPhotoshopPlugin)) {
    if (window.filterPlugin) window.filterPlugin(msg.first, msg.second);
  } else if (RoutingUriIs(uri, CFSTR("quit"))) {
    // Without a verifyWithUser2 callback the request is ignored, so nothing quits unasked. quit()
    // only ends the event loop, and this function still returns normally.
    if (window.verifyWithUser2 && window.verifyWithUser2(false, true)) QCoreApplication::quit();
  }
}

// Sets the four component callbacks and leaves isClosing and verifyWithUser2 to the caller. The
// lambdas capture nothing and look their managers up at each call.
void HMServerRouting::addComponents(Window& window) {
  window.conduit = [](const QVQtServerMsg& exchange) { HMConduitMgr::handleServerRequest(exchange); };
  window.pluginProxy = [](const QVQtServerMsg& exchange) { HMProxyMgr::handleRequest(exchange); };
  window.camera = [](QVHttpMessageRef request, QVHttpMessageRef response) {
    if (BRPlugin* browse = BRPlugin::sharedInstance())
      browse->handleCameraRequest(request, response);
    else if (response)
      QVHttpMessageSetContentInt(response, kBaseResponseResult, kQVResultUnsupported);  // no browse module
  };
  window.filterPlugin = [](QVHttpMessageRef request, QVHttpMessageRef response) {
    PCPhotoshopPluginMgr::sharedInstance()->handleRequest(request, response);
  };
}

// Duplicates are kept. Parameter values a and b with a body array of c, 5 and d give a, b, c, d,
// because the number is skipped.
QStringList HMServerRouting::instancePaths(QVHttpMessageRef request) {
  QStringList paths;
  QVQtCF::Ref<CFArrayRef> values(QVHttpMessageGetParamAsArrayCopy(request, HMConstants::kLayerParamArg));
  const CFIndex count = values ? CFArrayGetCount(values.get()) : 0;
  for (CFIndex i = 0; i < count; ++i) paths.append(QVQtCF::toQString(CFArrayGetValueAtIndex(values.get(), i)));
  // The body value is borrowed from the dictionary and must not be released here.
  CFDictionaryRef content = QVHttpMessageGetContent(request);
  CFTypeRef body = content ? CFDictionaryGetValue(content, HMConstants::kLayerParamArg) : nullptr;
  // A missing or non-array value adds nothing, which is no error.
  if (body && CFGetTypeID(body) == CFArrayGetTypeID()) {
    const auto array = static_cast<CFArrayRef>(body);
    const CFIndex bodyCount = CFArrayGetCount(array);
    for (CFIndex i = 0; i < bodyCount; ++i) {
      CFTypeRef item = CFArrayGetValueAtIndex(array, i);
      if (item && CFGetTypeID(item) == CFStringGetTypeID()) paths.append(QVQtCF::toQString(item));
    }
  }
  return paths;
}

int HMServerRouting::handleInstance(QVHttpMessageRef request, QVHttpMessageRef response,
                                    QVServerConnectionRef connection) {
  const QStringList paths = instancePaths(request);
  // This check has to come before the loop below, since posted events are not taken back. Without
  // a connection it is skipped.
  if (connection && QVServerConnectionPeerHasLeft(connection)) {
    // The second start stopped waiting and told its user that these were not opened: opening
    // them now would make that untrue.
    QVLogUTF8("instance: the second start has gone; not opened: %s\n",
              paths.join(QLatin1Char(' ')).toUtf8().constData());
    QVHttpMessageSetContentInt(response, kBaseResponseResult, kQVResultCancelled);
    return 0;
  }
  // postEvent() takes ownership, so each event must be allocated with new. Equal priorities keep
  // the paths in order.
  for (const QString& path : paths)
    QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(path), Qt::NormalEventPriority);
  // Result 0 means that the events are queued, not that the files have opened. An empty hand-over
  // gets it too.
  QVHttpMessageSetContentInt(response, kBaseResponseResult, 0);
  return 0;
}

int HMServerRouting::handlePing(QVHttpMessageRef, QVHttpMessageRef response) {
  QVHttpMessageSetContentString(response, CFSTR("Output:"), CFSTR("Pong"));
  return 0;
}

// The slots are connected before the server starts, so the first request already finds its
// receiver. UniqueConnection keeps a repeated call from delivering each request twice.
int HMServerRouting::startServer(QObject* receiver, const char* requestSlot, const char* connectionSlot,
                                 const QString& productKey, const QString& displayName) {
  QVQtServer* server = QVQtServer::sharedInstance();
  // The server delivers on this (the user-interface) thread while the connection's thread waits
  // for that request alone, so the slots may fill the answer in place.
  QObject::connect(server, SIGNAL(serverRequest(QVQtServerMsg)), receiver, requestSlot, Qt::UniqueConnection);
  QObject::connect(server, SIGNAL(serverConnectionAdded(QVQtServerMsg)), receiver, connectionSlot,
                   Qt::UniqueConnection);
  int rc = server->initialize(productKey);
  // Each step runs only if the one before returned 0. If listening returns 5, publishing is
  // skipped and 5 is logged and returned.
  if (rc == 0) rc = server->startListening();
  if (rc == 0) rc = server->publish(QStringLiteral("local"), displayName, QStringLiteral("_zarvo._tcp."), true);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    QVLogWithParams(1, HMHostConfig::sharedInstance()->productKey(), rc, CFSTR("HMMainWindow::initializeServer() "));
  }
  return rc;
}
