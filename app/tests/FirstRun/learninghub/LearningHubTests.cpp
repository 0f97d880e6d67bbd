// The learning hub over a loopback server: no toolbox, no address, an unreachable or refused
// address and an HTTP error open nothing; 399 opens the window; a second request only raises
// it; the window's frame is written at every close, the shut-down's included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include "HMHostConfig.h"
#include "HMLearningHub.h"
#include "HMLearningHubDialog.h"
#include "HMLearningHubPageRequest.h"
#include "HMSettings.h"
#include "IQVLearningHubToolbox.h"
#include "ZarvoBrowserView.h"
#include "ZarvoCheckBox.h"
#include "ui_HMLearningHubDialog.h"

namespace {

// A loopback HTTP server answering every request with one status and an empty body.
class PageServer : public QObject {
 public:
  explicit PageServer(int status) : fStatus(status) {
    EXPECT_TRUE(fServer.listen(QHostAddress::LocalHost));
    connect(&fServer, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = fServer.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          // A read without the blank line that ends the HTTP headers is neither counted nor
          // answered, so requests grows by one for a request whose header end has arrived, not for
          // a mere connection.
          if (!socket->readAll().contains("\r\n\r\n")) return;
          ++requests;
          socket->write(QStringLiteral("HTTP/1.1 %1 Status\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok")
                            .arg(fStatus)
                            .toLatin1());
          // The close waits until the queued answer has been written; the disconnected signal that
          // follows is what frees the socket.
          socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  // The port is known only once the constructor has begun to listen, as the system picks a free
  // one.
  QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/hub").arg(fServer.serverPort())); }
  int requests = 0;

 private:
  QTcpServer fServer;
  int fStatus;
};

// Plays the application's side: the hub asks it for the address and whether that can be reached.
// The counter shows how far a call got before it was turned down.
class FakeToolbox : public IQVLearningHubToolbox {
 public:
  QUrl getLearningHubUrl() override { return url; }
  bool isUrlReachable(const QString&) override {
    ++reachabilityQueries;
    return reachable;
  }
  QUrl url;
  bool reachable = true;
  int reachabilityQueries = 0;
};

class LearningHub : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0); }
  // The hub is one shared object, so a window left open by one test would be merely raised in the
  // next. Running the events lets what the shut-down posted finish first.
  void TearDown() override {
    HMLearningHub::shutdown();
    QApplication::processEvents();
  }
  static HMLearningHub* hub() { return HMLearningHub::sharedInstance(); }
};

TEST_F(LearningHub, NothingOpensWithoutAPage) {
  hub()->showLearningHub(nullptr);
  EXPECT_EQ(hub()->dialog(), nullptr);
  FakeToolbox toolbox;
  hub()->showLearningHub(&toolbox);  // empty address
  EXPECT_EQ(hub()->dialog(), nullptr);
  // An empty address is turned down before the toolbox is even asked about reachability.
  EXPECT_EQ(toolbox.reachabilityQueries, 0);
  PageServer server(200);
  toolbox.url = server.url();
  // The server does listen here, so the toolbox's answer alone stops the hub, and no request
  // arrives.
  toolbox.reachable = false;
  hub()->showLearningHub(&toolbox);
  EXPECT_EQ(hub()->dialog(), nullptr);
  EXPECT_EQ(server.requests, 0);
}

// Only https, or http to this machine, is requested at all.
TEST_F(LearningHub, AddressesOutsideTheRuleAreRefused) {
  const struct {
    const char* url;
    bool accepted;
  } cases[] = {{"https://hub.example.com/a", true}, {"http://127.0.0.1:8080/x", true}, {"http://localhost/x", true},
               {"http://example.com/x", false},     {"file:///etc/passwd", false},    {"ftp://127.0.0.1/x", false},
               {"javascript:alert(1)", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(HMLearningHubPageRequest::isAccepted(QUrl(c.url)), c.accepted) << c.url;
    // Accepted addresses are checked against the rule alone; showing them would send real requests
    // to places where no server of this test listens.
    if (c.accepted) continue;
    FakeToolbox toolbox;
    toolbox.url = QUrl(c.url);
    hub()->showLearningHub(&toolbox);
    EXPECT_EQ(toolbox.reachabilityQueries, 0) << c.url;
    EXPECT_EQ(hub()->dialog(), nullptr) << c.url;
  }
}

TEST_F(LearningHub, StatusDecidesTheWindow) {
  // The limit lies between 399 and 400: the first still opens the window, the second does not.
  const struct {
    int status;
    bool opens;
  } cases[] = {{200, true}, {399, true}, {400, false}, {503, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    PageServer server(c.status);
    FakeToolbox toolbox;
    toolbox.url = server.url();
    hub()->showLearningHub(&toolbox);
    EXPECT_EQ(server.requests, 1);
    // This has to end the test on a mismatch, because the lines below use the dialog's pointer.
    ASSERT_EQ(hub()->dialog() != nullptr, c.opens);
    if (c.opens) {
      EXPECT_TRUE(hub()->dialog()->isVisible());
      EXPECT_EQ(hub()->dialog()->browserView()->url(), server.url());
      EXPECT_EQ(hub()->dialog()->browserView()->property("Height").toInt(), 602);
      // Without this close the next row would only raise the open window, and its own server would
      // count no request.
      HMLearningHub::shutdown();
      QApplication::processEvents();
      EXPECT_EQ(hub()->dialog(), nullptr);
    }
  }
  // A refused connection opens nothing either.
  quint16 port = 0;
  {
    // Listening and then leaving the block yields a port that was just free and has no listener
    // any more, so a connection to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    port = closed.serverPort();
  }
  FakeToolbox toolbox;
  toolbox.url = QUrl(QStringLiteral("http://127.0.0.1:%1/hub").arg(port));
  hub()->showLearningHub(&toolbox);
  EXPECT_EQ(hub()->dialog(), nullptr);
}

// A second request raises the open window (out of its minimised state) without a request.
TEST_F(LearningHub, SecondRequestRaisesTheOpenWindow) {
  PageServer server(200);
  FakeToolbox toolbox;
  toolbox.url = server.url();
  hub()->showLearningHub(&toolbox);
  ASSERT_NE(hub()->dialog(), nullptr);
  HMLearningHubDialog* first = hub()->dialog();
  // The minimised flag is added to the state the window has, and the last check looks at that flag
  // alone.
  first->setWindowState(first->windowState() | Qt::WindowMinimized);
  hub()->showLearningHub(&toolbox);
  EXPECT_EQ(hub()->dialog(), first);
  EXPECT_EQ(server.requests, 1);
  EXPECT_FALSE(first->windowState() & Qt::WindowMinimized);
}

// The frame is written at every close; a damaged stored frame leaves the form's size; the box
// sets "ShowWelcome" in memory.
TEST_F(LearningHub, FrameAndShowAtLaunch) {
  HMSettings* settings = HMSettings::sharedInstance();
  // Stored before the first opening, so the dialog meets bytes it cannot restore and must keep 848
  // by 702.
  settings->setLearningHubWindowGeometry(QByteArray("damaged"));
  PageServer server(200);
  FakeToolbox toolbox;
  toolbox.url = server.url();
  hub()->showLearningHub(&toolbox);
  ASSERT_NE(hub()->dialog(), nullptr);
  EXPECT_EQ(hub()->dialog()->size(), QSize(848, 702));
  // The setting may start either way, so the click is checked against the value read just before
  // it.
  const bool welcome = settings->showWelcome();
  hub()->dialog()->ui()->mShowAtLaunchCheckbox->click();
  EXPECT_EQ(settings->showWelcome(), !welcome);
  // A size unlike the form's own, so that the reopened window's 700 by 500 can only come from the
  // stored frame.
  hub()->dialog()->resize(700, 500);
  HMLearningHub::shutdown();
  QApplication::processEvents();
  const QByteArray saved = settings->learningHubWindowGeometry();
  EXPECT_FALSE(saved.isEmpty());
  EXPECT_NE(saved, QByteArray("damaged"));
  hub()->showLearningHub(&toolbox);
  ASSERT_NE(hub()->dialog(), nullptr);
  EXPECT_EQ(hub()->dialog()->size(), QSize(700, 500));
}

}  // namespace
