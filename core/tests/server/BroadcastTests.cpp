// Pushed messages: order to in-process listeners and the moment a listener joins, removal
// and shutdown, delivery over two clients' message connections in order (XML and packed
// bodies), and a listener that never answers no longer holding up the others.
#include <mutex>
#include <vector>

#include "CBaseMsgBroadcaster.h"
#include "CServer.h"
#include "ServerTestSupport.h"

using namespace srvtest;

namespace {

// An in-process listener that records the names it receives.
struct Recorder {
  std::mutex lock;
  std::vector<std::string> names;
  static void Got(void* context, CBaseMsg* message) {
    auto* self = static_cast<Recorder*>(context);
    std::lock_guard<std::mutex> g(self->lock);
    self->names.push_back(Text(message->GetMsgName()));
  }
  std::vector<std::string> Names() {
    std::lock_guard<std::mutex> g(lock);
    return names;
  }
};

QVRef<CBaseMsg> Named(const char* name) {
  CFStringRef n = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
  QVRef<CBaseMsg> m(new CBaseMsg(n));
  CFRelease(n);
  return m;
}

// Reads pushed messages on a client's message stream, answering each, until count arrived
// or a read fails. Each entry is msg_name and the body's content type.
std::vector<std::string> ReceivePushes(QVStreamRef stream, int count) {
  std::vector<std::string> got;
  for (int i = 0; i < count; ++i) {
    QVRef<CHTTPMessage> push(new CHTTPMessage(kHTTPMessageRequest));
    if (push->Read(stream) != 0) break;
    CFDictionaryRef d = push->GetResponse();
    CFTypeRef name = d ? CFDictionaryGetValue(d, kParamMsgName) : nullptr;
    got.push_back(Text(static_cast<CFStringRef>(name)) + " " + Text(push->GetContentType()) + " " +
                  Text(push->GetParamCmd()));
    CHTTPMessage answer(kHTTPMessageResponse);
    if (answer.Write(stream) != 0) break;
  }
  return got;
}

}  // namespace

TEST(Broadcast, InProcessListenersGetMessagesInOrderFromWhenTheyJoined) {
  QVRef<CBaseMsgBroadcaster> broadcaster(new CBaseMsgBroadcaster());
  ASSERT_EQ(broadcaster->Initialize(), 0);
  Recorder early, late;
  QVRef<CServerListener> l1(new CServerListener()), l2(new CServerListener());
  l1->SetListenerCB(&Recorder::Got, &early);
  l2->SetListenerCB(&Recorder::Got, &late);
  broadcaster->AddListener(l1.get());
  broadcaster->RemoveListener(l2.get());  // never added: nothing changes
  EXPECT_EQ(broadcaster->GetListenerCount(), 1);

  for (int i = 0; i < 20; ++i) broadcaster->SendMessage(Named(("m" + std::to_string(i)).c_str()).get());
  broadcaster->AddListener(l2.get());
  broadcaster->SendMessage(Named("last").get());
  ASSERT_TRUE(WaitFor([&] { return early.Names().size() == 21 && late.Names().size() == 1; }));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(early.Names()[i], "m" + std::to_string(i));
  EXPECT_EQ(late.Names(), std::vector<std::string>{"last"});

  broadcaster->Shutdown();
  broadcaster->SendMessage(Named("after").get());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(early.Names().size(), 21u);
}

TEST(Broadcast, PushesReachTwoClientsInOrder) {
  TestServer server;
  Client a(server.port, true), b(server.port, true);
  ASSERT_EQ(a.Connect(0), 0);
  ASSERT_EQ(b.Connect(0), 0);
  // A listener that asked for a direct connection is not in the broadcast list.
  RawClient direct(server.port);
  Client c(server.port, false);
  ASSERT_EQ(c.Connect(0), 0);
  CHTTPMessage attach(kHTTPMethodGet, kURIServer, kCmdConnectListener);
  attach.SetParam(kParamConnectionID, c.GetConnectionID());
  attach.SetParam(kParamDirect, 1);
  ASSERT_EQ(direct.Send(attach), 0);
  ASSERT_EQ(direct.ReceiveResult(), 0);

  std::vector<std::string> gotA, gotB;
  std::thread ta([&] { gotA = ReceivePushes(a.GetMsgStream(), 3); });
  std::thread tb([&] { gotB = ReceivePushes(b.GetMsgStream(), 3); });

  CServerBroadcaster* broadcaster = CServerBroadcaster::GetSharedInstance();
  EXPECT_EQ(broadcaster->GetListenerCount(), 2);  // not the direct one
  broadcaster->SendMessage(Named("first").get());
  QVRef<CBaseMsg> packed = Named("second");
  const UInt8 raw[] = {1, 2, 3};
  CFDataRef rawData = CFDataCreate(nullptr, raw, 3);
  packed->SetRawContent(rawData);
  CFRelease(rawData);
  broadcaster->SendMessage(packed.get());
  broadcaster->SendMessage(Named("third").get());
  ta.join();
  tb.join();
  const std::vector<std::string> expected = {"first text/xml; message", "second packed/packed message",
                                             "third text/xml; message"};
  EXPECT_EQ(gotA, expected);
  EXPECT_EQ(gotB, expected);
}

TEST(Broadcast, AListenerThatNeverAnswersNoLongerBlocksDelivery) {
  QVServerLimits limits = QVServerGetDefaultLimits();
  limits.pushAnswerTimeLimitMs = 300;
  TestServer server(InstallEcho, nullptr, &limits);
  Client mute(server.port, true), good(server.port, true);
  ASSERT_EQ(mute.Connect(0), 0);
  ASSERT_EQ(good.Connect(0), 0);

  std::vector<std::string> gotGood;
  std::thread tg([&] { gotGood = ReceivePushes(good.GetMsgStream(), 2); });
  CServerBroadcaster* broadcaster = CServerBroadcaster::GetSharedInstance();
  const auto start = std::chrono::steady_clock::now();
  broadcaster->SendMessage(Named("one").get());
  broadcaster->SendMessage(Named("two").get());
  tg.join();
  EXPECT_EQ(gotGood.size(), 2u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // The mute client's message connection was cut.
  std::vector<std::string> gotMute = ReceivePushes(mute.GetMsgStream(), 3);
  EXPECT_LE(gotMute.size(), 1u);
}
