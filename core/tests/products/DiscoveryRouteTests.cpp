// The service-discovery routes of products and of the launcher helper: nothing published,
// the product's own service with its token, another service answering first.
#include "ProductTestSupport.h"

#include "BaseProduct.h"
#include "QVNetService.h"
#include "QVProduct.h"
#include "QVProductNames.h"

using namespace producttest;

namespace {

// Publishes a service of the system's type until released.
QVNetServiceRef Publish(CFStringRef name, uint16_t port, CFStringRef token) {
  QVNetServiceRef s = QVNetServiceCreate();
  EXPECT_EQ(QVNetServiceInitialize(s, CFSTR("local"), name, CFSTR("_zarvo._tcp."), port, true), 0);
  if (token) QVNetServiceSetToken(s, token);
  EXPECT_EQ(QVNetServicePublish(s), 0);
  return s;
}

TEST(DiscoveryRoute, NothingPublishedTimesOut) {
  QVProductRef browse = QVProductGetProduct(kQVProductBrowse, nullptr);
  uint32_t pid = 3;
  uint16_t port = 3;
  EXPECT_EQ(QVProductGetIPCPort2(browse, kQVProductIPCPortNetService, &pid, &port), -1);
  EXPECT_EQ(port, 0);
  EXPECT_EQ(pid, 0u);
}

TEST(DiscoveryRoute, FindsTheProductsServiceAndToken) {
  QVProductRef stelvo = QVProductGetProduct(kQVProductStelvo, nullptr);
  QVNetServiceRef published = Publish(QVProductGetDisplayName(stelvo), 5555, CFSTR("feedface"));
  uint32_t pid = 3;
  uint16_t port = 0;
  CFStringRef token = nullptr;
  ASSERT_EQ(QVProductGetIPCPort3(stelvo, kQVProductIPCPortNetService, &pid, &port, &token), 0);
  EXPECT_EQ(port, 5555);
  EXPECT_EQ(pid, 0u);  // discovery tells no process id
  EXPECT_EQ(Text(token), "feedface");
  if (token) CFRelease(token);

  // The helper is looked up under its own service name, beside the product's own service.
  QVNetServiceRef helper = Publish(QVProductGetHelperServiceName(stelvo), 6666, nullptr);
  token = reinterpret_cast<CFStringRef>(8);
  ASSERT_EQ(BaseProduct::From(stelvo)->GetHelperIPCPortNetService(&port, &token), 0);
  EXPECT_EQ(port, 6666);
  EXPECT_EQ(token, nullptr);  // published without a token
  ASSERT_EQ(QVProductGetIPCPort3(stelvo, kQVProductIPCPortNetService, &pid, &port, &token), 0);
  EXPECT_EQ(port, 5555);  // the product's server still, whichever answered first
  if (token) CFRelease(token);
  QVNetServiceRelease(helper);
  QVNetServiceRelease(published);
}

TEST(DiscoveryRoute, AnotherServiceAnsweringFirstMeansNotFound) {
  QVNetServiceRef other = Publish(CFSTR("Somebody Else"), 7777, nullptr);
  QVProductRef watermark = QVProductGetProduct(kQVProductDovraWatermark, nullptr);
  uint32_t pid = 0;
  uint16_t port = 9;
  EXPECT_EQ(QVProductGetIPCPort2(watermark, kQVProductIPCPortNetService, &pid, &port), 0);
  EXPECT_EQ(port, 0);
  QVNetServiceRelease(other);
}

}  // namespace
