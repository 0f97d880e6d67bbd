// The filter plug-in tests' helpers: descriptor files in a plug-in folder, the local server
// routed as the window routes it, requests sent to it from another thread over 127.0.0.1, and an
// edit controller over a document of solid layers.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMServerRouting.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCPhotoshopPluginMgr.h"
#include "PCStackDocCtrlr.h"
#include "QVHttpMessage.h"
#include "QVQtCF.h"
#include "QVQtServer.h"
#include "QVSocket.h"
#include "QVStream.h"

namespace filterplugins {

// Writes a descriptor file (text as given) into folder.
inline void WriteFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

inline QByteArray Descriptor(const QString& name, const QString& category, const QString& action) {
  return QStringLiteral("{\"name\": \"%1\", \"category\": \"%2\", \"runs_in_process\": false, \"action\": \"%3\"}")
      .arg(name, category, action)
      .toUtf8();
}

// Spins the event loop until done() or about 30 s.
inline bool SpinUntil(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// The local server, each request routed as the window routes it.
class LocalServer {
 public:
  LocalServer() {
    QObject::connect(QVQtServer::sharedInstance(), &QVQtServer::serverRequest, &fOwner, [](const QVQtServerMsg& msg) {
      HMServerRouting::Window window;
      HMServerRouting::addComponents(window);
      HMServerRouting::route(msg, window);
    });
    started = QVQtServer::sharedInstance()->initialize(QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey()));
    if (started == 0) started = QVQtServer::sharedInstance()->startListening();
  }
  ~LocalServer() { QVQtServer::sharedInstance()->shutdown(); }
  int started = -1;

 private:
  QObject fOwner;
};

// One exchange with the server as the emulator makes it, from another thread while this one
// delivers: the response's body (its content dictionary copied, its raw bytes) or nothing.
struct Answer {
  bool sent = false;
  QByteArray body;                                // the body as it travelled
  std::shared_ptr<const __CFDictionary> content;  // null for an empty body
  // Nothing answered: no body, or a dictionary without entries.
  bool empty() const { return !content || CFDictionaryGetCount(content.get()) == 0; }
};

struct Request {
  QString cmd;
  QString runToken;
  bool serverToken = true;
  std::map<std::string, int> ints;  // further request parameters
  CFDictionaryRef body = nullptr;   // borrowed
};

inline Answer Send(const Request& r) {
  Answer answer;
  std::atomic<bool> done{false};
  const uint16_t port = QVQtServer::sharedInstance()->port();
  const QString token = QVQtServer::sharedInstance()->token();
  std::thread client([&] {
    QVQtCF::Ref<CFStringRef> cmd(r.cmd.isNull() ? nullptr : QVQtCF::createString(r.cmd));
    QVHttpMessageRef request = QVHttpMessageCreateRequest(CFSTR("run_photoshop_plugin"), cmd.get());
    if (r.serverToken) {
      QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(token));
      QVHttpMessageAddParamString(request, kParamToken, value.get());
    }
    if (!r.runToken.isNull()) {
      QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(r.runToken));
      QVHttpMessageAddParamString(request, CFSTR("run_token"), value.get());
    }
    for (const auto& [name, value] : r.ints) {
      QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromStdString(name)));
      QVHttpMessageAddParamInt(request, key.get(), value);
    }
    if (r.body) QVHttpMessageSetContent(request, r.body);
    QVSocketRef socket = QVSocketCreate();
    QVSocketSetAddressLoopback(socket, port);
    QVStreamRef stream = QVStreamCreateForSocket(socket);
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    if (QVStreamOpen(stream) == 0 && QVHttpMessageWrite(request, stream) == 0 &&
        QVHttpMessageRead(response, stream) == 0) {
      answer.sent = true;
      if (CFDataRef raw = QVHttpMessageGetRawContent(response))
        answer.body = QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(raw)), int(CFDataGetLength(raw)));
      if (CFDictionaryRef content = QVHttpMessageGetContent(response)) {
        CFRetain(content);
        answer.content = std::shared_ptr<const __CFDictionary>(content, [](CFDictionaryRef d) { CFRelease(d); });
      }
    }
    QVHttpMessageRelease(response);
    QVHttpMessageRelease(request);
    QVStreamRelease(stream);
    QVSocketRelease(socket);
    done = true;
  });
  SpinUntil([&] { return done.load(); });
  client.join();
  return answer;
}

// An edit controller over a document of solid layers, with the plug-in folder set up empty and
// the plug-in list scanned afresh.
struct EditWithPlugins {
  KTZUndoStack stack;
  KTZHostTestBase host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  QString folder;

  void start(QVRef<PCStackDocCtrlr> document) {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(false);
    PCPhotoshopPluginMgr::sharedInstance()->resetForTests();
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    folder = PCPhotoshopPluginMgr::sharedInstance()->defaultPluginFolderPath().path();
    ASSERT_FALSE(folder.isEmpty());
    // The product's support folders are found once per process, so this folder may lie in the
    // home of an earlier case (or of the binary) and still hold that case's descriptors.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                               : QFile::remove(entry.filePath());
      ASSERT_TRUE(removed) << entry.filePath().toStdString();
    }
    doc = document;
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  }
  void stop() {
    controller->deactivate(false);
    controller->cleanup(true);
    PCPhotoshopPluginMgr::sharedInstance()->resetForTests();
  }
};

}  // namespace filterplugins
