// The local server's requests as the main window routes them: its two answers ("ping" and a
// second start's "instance"), the components that serve the other uris, and the start of the
// server at the end of the launch. The window's slots are thin calls into these.
#pragma once

#include <CoreFoundation/CFString.h>

#include <QString>
#include <QStringList>

#include <functional>

#include "QVQtServerMsg.h"

class QObject;

// The uris of the host plug-in proxies and of the out-of-process filter plug-in process.
extern const CFStringRef kURIPluginProxy;
extern const CFStringRef kURIRunPhotoshopPlugin;

namespace HMServerRouting {

// What routing asks of the window, and the components that serve the other requests (each may
// be empty: nobody serves it yet).
struct Window {
  // Set while the window closes and after: nothing is routed then.
  std::function<bool()> isClosing;
  // The save question before quitting (noAsk, forceAsk): true to go on.
  std::function<bool(bool, bool)> verifyWithUser2;
  // "layers" commands of the host applications' conduit.
  std::function<void(const QVQtServerMsg&)> conduit;
  // "plugin_proxy": the host plug-in proxies.
  std::function<void(const QVQtServerMsg&)> pluginProxy;
  // "camera": the browse module's tethering pane (request, response).
  std::function<void(QVHttpMessageRef, QVHttpMessageRef)> camera;
  // "run_photoshop_plugin": the out-of-process filter plug-in process (request, response).
  std::function<void(QVHttpMessageRef, QVHttpMessageRef)> filterPlugin;
};

// Routes one request by uri and command (exact, case-sensitive); the response is filled in
// place or handed on with the request.
void route(const QVQtServerMsg& msg, const Window& window);
// The application's components as the window hands requests to them. Those not built yet
// answer "result" 1025 (not supported) and serve nothing.
void addComponents(Window& window);
// The paths of a hand-over: the "arg" parameter's values, then the strings of the body's "arg"
// array (a second start with more paths than one request line holds sends them there), in order.
QStringList instancePaths(QVHttpMessageRef request);
// Posts one file-open event per path of the hand-over, in order, to the application object;
// the answer gets "result" 0 (the second start counts its forward as delivered only then).
// When the connection is given and its client has already gone (it gave up waiting and said
// that nothing was opened), nothing is posted, the drop is logged and the answer is "result" 1007.
// A client that closed its sending side while it waits for the answer counts as gone too: the
// connection cannot tell the two apart, and the answer tells such a client the truth. 0.
int handleInstance(QVHttpMessageRef request, QVHttpMessageRef response, QVServerConnectionRef connection = nullptr);
// "Output:" = "Pong". 0.
int handlePing(QVHttpMessageRef request, QVHttpMessageRef response);

// Connects the shared local server's two signals to the receiver's slots (named as for
// QObject::connect by SLOT) and starts it: initialise with the product key, listen on
// 127.0.0.1, publish display name in the local registry as "_zarvo._tcp.". The first failure
// is logged and returned.
int startServer(QObject* receiver, const char* requestSlot, const char* connectionSlot, const QString& productKey,
                const QString& displayName);

}  // namespace HMServerRouting
