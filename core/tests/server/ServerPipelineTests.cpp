// Requests written together on one connection (pipelined) are each answered, in order; a request
// that asks for the close ("Connection: close", or HTTP/1.0 without keep-alive) is answered with
// "Connection: close" and is the connection's last; every answer after which the server closes
// the connection says so, so that no client waits for an answer that cannot come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QVUtilsServerData.h"
#include "ServerTestSupport.h"

using namespace srvtest;

namespace {

// The answer's "Connection" header, empty when it has none.
std::string ConnectionHeader(CHTTPMessage& answer) {
  CFDictionaryRef headers = answer.GetHeaders();
  CFTypeRef value = headers ? CFDictionaryGetValue(headers, CFSTR("Connection")) : nullptr;
  return value && CFGetTypeID(value) == CFStringGetTypeID() ? Text(static_cast<CFStringRef>(value)) : std::string();
}

class ServerPipeline : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(QVUtilsCreateServerToken(&token), 0); }
  void TearDown() override {
    if (token) CFRelease(token);
  }
  std::string Request(const std::string& cmd, const std::string& tail = "HTTP/1.1\r\n\r\n") const {
    return "GET /layers?cmd=" + cmd + "&token=" + Text(token) + " " + tail;
  }
  CFStringRef token = nullptr;
};

TEST_F(ServerPipeline, EachRequestIsAnsweredInOrderAndACloseEndsTheConnection) {
  TestServer server(InstallEcho, token);
  struct Row {
    const char* what;
    std::vector<std::string> requests;  // written together
    std::vector<std::string> answered;  // the commands answered, in order
    size_t closing;                     // the answer that says "Connection: close" (answered.size(): none)
  };
  const Row rows[] = {
      {"five plain", {Request("c0"), Request("c1"), Request("c2"), Request("c3"), Request("c4")},
       {"c0", "c1", "c2", "c3", "c4"}, 5},
      {"the third asks for the close",
       {Request("c0"), Request("c1"), Request("c2", "HTTP/1.1\r\nConnection: close\r\n\r\n"), Request("c3")},
       {"c0", "c1", "c2"}, 2},
      {"the first asks for the close, in other letters",
       {Request("c0", "HTTP/1.1\r\nConnection: Close\r\n\r\n"), Request("c1")}, {"c0"}, 0},
      {"HTTP/1.0", {Request("c0", "HTTP/1.0\r\n\r\n"), Request("c1")}, {"c0"}, 0},
      {"HTTP/1.0 kept alive",
       {Request("c0", "HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"), Request("c1", "HTTP/1.0\r\n\r\n"), Request("c2")},
       {"c0", "c1"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RawClient raw(server.port);
    ASSERT_EQ(raw.opened, 0);
    QVSocketSetTimeouts(raw.socket, 10, 10);  // a connection left open fails the read, not the run
    std::string wire;
    for (const std::string& request : row.requests) wire += request;
    ASSERT_EQ(raw.Send(wire), 0);
    for (size_t k = 0; k < row.answered.size(); ++k) {
      QVRef<CHTTPMessage> answer;
      ASSERT_EQ(raw.Receive(answer), 0) << k;
      EXPECT_EQ(StringField(*answer.get(), CFSTR("cmd")), row.answered[k]);
      EXPECT_EQ(ConnectionHeader(*answer.get()), k == row.closing ? "close" : "") << k;
    }
    QVRef<CHTTPMessage> more;
    if (row.closing < row.answered.size()) {
      EXPECT_NE(raw.Receive(more), 0) << "the connection is closed";
    }
  }
}

TEST_F(ServerPipeline, AnAnswerAfterWhichTheServerClosesSaysSo) {
  QVServerLimits limits = QVServerGetDefaultLimits();
  limits.maxLineBytes = 256;
  TestServer server(InstallEcho, token, &limits);
  struct Row {
    const char* what;
    std::string wire;
    int32_t status;
    size_t before;  // answers before the refusal
  };
  const Row rows[] = {
      {"a first request without the token", "GET /layers?cmd=ping HTTP/1.1\r\n\r\n" + Request("c1"), 403, 0},
      {"a first request over a limit", Request(std::string(300, 'a')) + Request("c1"), 400, 0},
      {"a later request over a limit", Request("c0") + Request(std::string(300, 'a')) + Request("c2"), 400, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RawClient raw(server.port);
    QVSocketSetTimeouts(raw.socket, 10, 10);
    ASSERT_EQ(raw.Send(row.wire), 0);
    for (size_t k = 0; k < row.before; ++k) {
      QVRef<CHTTPMessage> answer;
      ASSERT_EQ(raw.Receive(answer), 0);
      EXPECT_EQ(ConnectionHeader(*answer.get()), "");
    }
    QVRef<CHTTPMessage> refusal;
    ASSERT_EQ(raw.Receive(refusal), 0);
    EXPECT_EQ(refusal->GetStatusCode(), row.status);
    EXPECT_EQ(ConnectionHeader(*refusal.get()), "close");
    QVRef<CHTTPMessage> more;
    EXPECT_NE(raw.Receive(more), 0) << "the connection is closed";
  }
}

}  // namespace
