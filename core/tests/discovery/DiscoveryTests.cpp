// Local service discovery: publish, browse, resolve (port, token, the 2,048-byte TXT record),
// every service that answers, names compared whole and case-sensitively, withdrawal, entries of
// ended processes and damaged entries ignored, bounded waits, and the private registry folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "BaseNetService.h"
#include "QVLog.h"
#include "QVNetService.h"
#include "ZelkDNSSD.h"
#include "ZelkTestSupport.h"

namespace {

const CFStringRef kType = CFSTR("_zarvo._tcp.");
const CFStringRef kDomain = CFSTR("local");

// A temporary ZELK_HOME for one test.
class DiscoveryTest : public ::testing::Test {
 protected:
  std::string RegistryPath() {
    char path[4096];
    EXPECT_EQ(ZelkDNSServiceGetRegistryPath(path, sizeof path), kDNSServiceErr_NoError);
    return path;
  }
  std::vector<std::string> EntryFiles() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(RegistryPath()))
      if (e.path().extension() == ".svc") files.push_back(e.path().string());
    return files;
  }
  zelktest::TempHome home{"zelk-discovery"};
};

QVNetServiceRef Publish(CFStringRef name, uint16_t port, CFStringRef token = nullptr) {
  QVNetServiceRef s = QVNetServiceCreate();
  EXPECT_EQ(QVNetServiceInitialize(s, kDomain, name, kType, port, true), 0);
  if (token) QVNetServiceSetToken(s, token);
  EXPECT_EQ(QVNetServicePublish(s), 0);
  return s;
}

// Browse, find by name, resolve: the port (0 when not found) and the token.
uint16_t Find(CFStringRef name, int* browseResult = nullptr, std::string* token = nullptr) {
  QVNetServiceRef s = QVNetServiceCreate();
  QVNetServiceInitialize(s, kDomain, name, kType, 0, true);
  int rc = QVNetServiceBrowse(s);
  if (browseResult) *browseResult = rc;
  uint16_t port = 0;
  QVNetServiceRecRef rec = rc == 0 ? QVNetServiceFindServiceWithName(s, name) : nullptr;
  if (rec) {
    QVNetServiceSetCurrentServiceRec(s, rec);
    EXPECT_EQ(QVNetServiceResolve(s), 0);
    port = QVNetServiceRecGetPort(rec);
    if (token) {
      CFHolder<CFStringRef> t(QVNetServiceRecGetTokenCopy(rec));
      *token = t ? zelktest::Text(t.get()) : "";
    }
  }
  QVNetServiceRelease(s);
  return port;
}

}  // namespace

TEST_F(DiscoveryTest, PublishedServiceIsFoundWithItsPortAndToken) {
  zelktest::LogCapture capture;

  QVNetServiceRef published = Publish(CFSTR("Zelk Layers 2023"), 54321, CFSTR("abc123"));
  std::string token;
  EXPECT_EQ(Find(CFSTR("Zelk Layers 2023"), nullptr, &token), 54321);
  EXPECT_EQ(token, "abc123");
  EXPECT_TRUE(capture.Contains("Service Publish succeeded: "));

  // The registry is private: folder 0700, entries 0600.
  struct stat st;
  ASSERT_EQ(stat(RegistryPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(EntryFiles().size(), 1u);
  ASSERT_EQ(stat(EntryFiles()[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Releasing the publisher withdraws the entry.
  QVNetServiceRelease(published);
  EXPECT_TRUE(EntryFiles().empty());
  int rc = 0;
  EXPECT_EQ(Find(CFSTR("Zelk Layers 2023"), &rc), 0);
  EXPECT_EQ(rc, -1);
}

TEST_F(DiscoveryTest, ResolvedEntryCarriesTheTXTRecordOf2048ZeroBytes) {
  QVNetServiceRef published = Publish(CFSTR("Helper"), 4242);
  struct Got {
    uint16_t port = 0;
    std::vector<unsigned char> txt;
    std::string fullName;
  } got;
  DNSServiceRef ref = nullptr;
  ASSERT_EQ(DNSServiceResolve(
                &ref, 0, kDNSServiceInterfaceIndexLocalOnly, "Helper", "_zarvo._tcp.", "local",
                [](DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType, const char* full, const char*,
                   uint16_t port, uint16_t txtLen, const unsigned char* txt, void* context) {
                  auto* g = static_cast<Got*>(context);
                  g->port = ntohs(port);
                  g->txt.assign(txt, txt + txtLen);
                  g->fullName = full;
                },
                &got),
            kDNSServiceErr_NoError);
  ASSERT_EQ(DNSServiceProcessResult(ref), kDNSServiceErr_NoError);
  DNSServiceRefDeallocate(ref);
  EXPECT_EQ(got.port, 4242);
  EXPECT_EQ(got.txt, std::vector<unsigned char>(2048, 0));
  EXPECT_EQ(got.fullName, "Helper._zarvo._tcp.local.");
  QVNetServiceRelease(published);
}

TEST_F(DiscoveryTest, BrowsingWithoutServicesGivesMinusOneAfterItsWait) {
  const auto start = std::chrono::steady_clock::now();
  int rc = 0;
  EXPECT_EQ(Find(CFSTR("Nobody"), &rc), 0);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(rc, -1);
  EXPECT_GE(took, std::chrono::milliseconds(90));
  EXPECT_LT(took, std::chrono::milliseconds(1000));
}

TEST_F(DiscoveryTest, EveryServiceAnsweringIsFoundAndNamesCompareExactly) {
  QVNetServiceRef first = Publish(CFSTR("Zelk Layers 2023"), 1111);
  QVNetServiceRef second = Publish(CFSTR("Zelk Photos 2023"), 2222);
  QVNetServiceRef browser = QVNetServiceCreate();
  QVNetServiceInitialize(browser, kDomain, nullptr, kType, 0, true);
  ASSERT_EQ(QVNetServiceBrowse(browser), 0);
  // Both publish under one type, as a product's server and its launcher helper do.
  EXPECT_NE(QVNetServiceFindServiceWithName(browser, CFSTR("Zelk Layers 2023")), nullptr);
  EXPECT_NE(QVNetServiceFindServiceWithName(browser, CFSTR("Zelk Photos 2023")), nullptr);
  EXPECT_EQ(QVNetServiceFindServiceWithName(browser, CFSTR("zelk layers 2023")), nullptr);
  EXPECT_EQ(QVNetServiceFindServiceWithName(browser, CFSTR("Zelk Layers")), nullptr);
  QVNetServiceRelease(browser);

  // A second service of the same name is told apart by a number.
  QVNetServiceRef twin = Publish(CFSTR("Zelk Layers 2023"), 3333);
  QVNetServiceRecRef rec = QVNetServiceGetCurrentServiceRec(twin);
  ASSERT_NE(rec, nullptr);
  EXPECT_STREQ(NetServiceRecOf(rec)->name, "Zelk Layers 2023 (2)");
  EXPECT_EQ(Find(CFSTR("Zelk Layers 2023")), 1111);
  QVNetServiceRelease(twin);
  QVNetServiceRelease(second);
  QVNetServiceRelease(first);
}

TEST_F(DiscoveryTest, EntriesOfEndedProcessesAreIgnored) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Publishes and ends without withdrawing.
    DNSServiceRef ref = nullptr;
    static const unsigned char txt[2048] = {};
    int rc = DNSServiceRegister(&ref, 0, kDNSServiceInterfaceIndexLocalOnly, "Gone", "_zarvo._tcp.", "local", "",
                                htons(7777), sizeof txt, txt, nullptr, nullptr);
    _exit(rc == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(EntryFiles().size(), 1u);

  int rc = 0;
  EXPECT_EQ(Find(CFSTR("Gone"), &rc), 0);
  EXPECT_EQ(rc, -1);
  EXPECT_TRUE(EntryFiles().empty());  // cleared away

  // A live publisher of the same name is found, and its name is not numbered.
  QVNetServiceRef live = Publish(CFSTR("Gone"), 8888);
  EXPECT_EQ(Find(CFSTR("Gone")), 8888);
  QVNetServiceRelease(live);
}

TEST_F(DiscoveryTest, ResolvingAVanishedServiceIsBounded) {
  QVNetServiceRef published = Publish(CFSTR("Brief"), 5555);
  QVNetServiceRef browser = QVNetServiceCreate();
  QVNetServiceInitialize(browser, kDomain, CFSTR("Brief"), kType, 0, true);
  ASSERT_EQ(QVNetServiceBrowse(browser), 0);
  QVNetServiceRecRef rec = QVNetServiceFindServiceWithName(browser, CFSTR("Brief"));
  ASSERT_NE(rec, nullptr);
  QVNetServiceRelease(published);  // gone between browse and resolve

  QVNetServiceSetCurrentServiceRec(browser, rec);
  const auto start = std::chrono::steady_clock::now();
  (void)QVNetServiceResolve(browser);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(QVNetServiceRecGetPort(rec), 0);
  QVNetServiceRelease(browser);
}

TEST_F(DiscoveryTest, OverlongNamesAreRefusedAndNothingIsPublished) {
  const std::string longName(2000, 'n');
  const std::string longType(2000, 't');
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {{longName.c_str(), "_zarvo._tcp."}, {"ok", longType.c_str()}};
  for (const Case& c : cases) {
    DNSServiceRef ref = nullptr;
    EXPECT_EQ(
        DNSServiceRegister(&ref, 0, 0, c.name, c.type, "local", nullptr, htons(4242), 0, nullptr, nullptr, nullptr),
        kDNSServiceErr_BadParam);
    EXPECT_EQ(ref, nullptr);
  }
  EXPECT_TRUE(EntryFiles().empty());
}

TEST_F(DiscoveryTest, DamagedEntriesAreIgnored) {
  auto hex = [](const std::string& s) {
    std::string out;
    char two[3];
    for (unsigned char c : s) {
      std::snprintf(two, sizeof two, "%02x", c);
      out += two;
    }
    return out;
  };
  // An entry of this (live) process that would be the first reply, spoilt one field at a time.
  auto entry = [&](const std::string& magic, const std::string& name, const std::string& port, const std::string& pid,
                   const std::string& extra) {
    return magic + "\nname " + name + "\ntype " + hex("_zarvo._tcp.") + "\ndomain " + hex("local.") + "\nport " + port +
           "\n" + (pid.empty() ? "" : "pid " + pid + "\n") + "seq 1\n" + extra;
  };
  const std::string self = std::to_string(getpid());
  const std::string early = hex("Early");
  struct Case {
    const char* what;
    std::string text;
  };
  const Case damaged[] = {
      {"another format", entry("zelk-dnssd 2", early, "1234", self, "")},
      {"odd hex", entry("zelk-dnssd 1", early + "a", "1234", self, "")},
      {"not hex", entry("zelk-dnssd 1", "zz", "1234", self, "")},
      {"port over 16 bits", entry("zelk-dnssd 1", early, "70000", self, "")},
      {"port not a number", entry("zelk-dnssd 1", early, "-1", self, "")},
      {"no process", entry("zelk-dnssd 1", early, "1234", "", "")},
      {"process 0", entry("zelk-dnssd 1", early, "1234", "0", "")},
      {"token too long", entry("zelk-dnssd 1", early, "1234", self, "token " + std::string(2 * 300, 'a') + "\n")},
      {"file too large", entry("zelk-dnssd 1", early, "1234", self, "junk " + std::string(70000, 'a') + "\n")},
  };
  auto write = [&](const std::string& file, const std::string& text) {
    zelktest::WriteFile(RegistryPath() + "/" + file, text);
  };
  // The well-formed entry is taken (the fixture is right) ...
  write("valid.svc", entry("zelk-dnssd 1", early, "1234", self, ""));
  EXPECT_EQ(Find(CFSTR("Early")), 1234);
  std::filesystem::remove(RegistryPath() + "/valid.svc");
  // ... each damaged one is passed over for the published service behind it.
  QVNetServiceRef published = Publish(CFSTR("Later"), 4321);
  for (const Case& c : damaged) {
    write("damaged.svc", c.text);
    int rc = 0;
    EXPECT_EQ(Find(CFSTR("Later"), &rc), 4321) << c.what;
    EXPECT_EQ(rc, 0) << c.what;
  }
  QVNetServiceRelease(published);
}

TEST_F(DiscoveryTest, ARenamedSecondServerIsFoundOnceTheFirstHasGone) {
  QVNetServiceRef first = Publish(CFSTR("Zelk Layers 2023"), 1111);
  QVNetServiceRef second = Publish(CFSTR("Zelk Layers 2023"), 2222);  // published as "… (2)"
  EXPECT_EQ(Find(CFSTR("Zelk Layers 2023")), 1111);
  QVNetServiceRelease(first);  // withdraws its own entry only
  EXPECT_EQ(EntryFiles().size(), 1u);
  EXPECT_EQ(Find(CFSTR("Zelk Layers 2023")), 2222);
  // Names that only begin alike are not renamed forms.
  QVNetServiceRef other = QVNetServiceCreate();
  QVNetServiceInitialize(other, kDomain, nullptr, kType, 0, true);
  ASSERT_EQ(QVNetServiceBrowse(other), 0);
  EXPECT_EQ(QVNetServiceFindServiceWithName(other, CFSTR("Zelk Layers")), nullptr);
  EXPECT_EQ(QVNetServiceFindServiceWithName(other, CFSTR("Zelk Layers 2023 (")), nullptr);
  QVNetServiceRelease(other);
  QVNetServiceRelease(second);
}

TEST_F(DiscoveryTest, SpecialFilesInTheRegistryArePassedOverWithoutWaiting) {
  QVNetServiceRef published = Publish(CFSTR("Later"), 4321);
  const std::string fifo = RegistryPath() + "/0-fifo.svc";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", RegistryPath() + "/1-zero.svc");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Find(CFSTR("Later")), 4321);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  QVNetServiceRelease(published);
}
