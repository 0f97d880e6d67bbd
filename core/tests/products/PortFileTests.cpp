// Port files of products and of the launcher helper (written whole and private, read back
// with missing, foreign and odd contents), per-launch tokens, the product's port look-ups,
// and the command-line hand-over file.
#include "ProductTestSupport.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "BaseFolders.h"
#include "BaseProduct.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVUtilsServerData.h"

using namespace producttest;

namespace {

const std::string kUserData = "/.local/share/Zelk/";

std::string DataFile(const std::string& folder, const std::string& name) {
  return Home() + kUserData + folder + "/" + name;
}

// A fresh dictionary with the values of a port file as read by the platform reader.
CFDictionaryRef ReadPlistFile(const std::string& path) {
  const std::string bytes = ReadFile(path);
  CFDataRef data =
      CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
  CFPropertyListRef list = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, nullptr);
  CFRelease(data);
  if (list && CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    CFRelease(list);
    return nullptr;
  }
  return static_cast<CFDictionaryRef>(list);
}

int IntValue(CFDictionaryRef dict, CFStringRef key) {
  auto n = static_cast<CFNumberRef>(CFDictionaryGetValue(dict, key));
  int value = -1;
  if (n) CFNumberGetValue(n, kCFNumberIntType, &value);
  return value;
}

TEST(PortFile, WrittenWholeAndPrivateAndReadBack) {
  const std::string file = DataFile("Zelk Layers 2023", "ServerData.plist");
  ASSERT_EQ(QVUtilsWriteServerData(kQVProductDovraLayers, 54321), 0);
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(Mode(Home() + kUserData + "Zelk Layers 2023"), 0700u);
  CFDictionaryRef dict = ReadPlistFile(file);
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(CFDictionaryGetCount(dict), 2);  // no version, no token
  EXPECT_EQ(IntValue(dict, CFSTR("listen_port")), 54321);
  EXPECT_EQ(IntValue(dict, CFSTR("pid")), getpid());
  CFRelease(dict);
  EXPECT_EQ(ReadFile(file).find("DOCTYPE"), std::string::npos);  // the system's XML text form

  uint16_t port = 1;
  int32_t pid = 1;
  ASSERT_EQ(QVUtilsReadServerData(kQVProductDovraLayers, &port, &pid), 0);
  EXPECT_EQ(port, 54321);
  EXPECT_EQ(pid, getpid());

  // Written again over the old file: still one file, still private.
  ASSERT_EQ(QVUtilsWriteServerData(kQVProductDovraLayers, 80), 0);
  ASSERT_EQ(QVUtilsReadServerData(kQVProductDovraLayers, &port, &pid), 0);
  EXPECT_EQ(port, 80);
  EXPECT_EQ(Mode(file), 0600u);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(Home() + kUserData + "Zelk Layers 2023"))
    entries += e.path().filename().string().find("ServerData") != std::string::npos;
  EXPECT_EQ(entries, 1);

  EXPECT_EQ(QVUtilsDeleteServerData(kQVProductDovraLayers), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(QVUtilsDeleteServerData(kQVProductDovraLayers), 0);  // already gone: not an error
}

TEST(PortFile, MissingForeignAndOddFiles) {
  CFStringRef hdr = kQVProductHDR;
  const std::string current = DataFile("Zelk HDR 2023", "ServerData.plist");
  struct Case {
    const char* what;
    const char* contents;  // null: no file
    int result;
    uint16_t port;
    int32_t pid;
  } cases[] = {
      {"missing", nullptr, ENOENT, 0, 0},
      {"array", "<plist version=\"1.0\"><array><integer>5</integer></array></plist>", 0, 0, 0},
      {"not a plist", "listen_port=80", 0, 0, 0},
      {"empty", "", 0, 0, 0},
      {"low 16 bits",
       "<plist version=\"1.0\"><dict><key>listen_port</key><integer>65616</integer>"
       "<key>pid</key><integer>812</integer></dict></plist>",
       0, 80, 812},
      {"wrong types",
       "<plist version=\"1.0\"><dict><key>listen_port</key><string>80</string>"
       "<key>pid</key><true/></dict></plist>",
       0, 0, 0},
      {"other keys ignored",
       "<plist version=\"1.0\"><dict><key>listen_port</key><integer>54321</integer>"
       "<key>pid</key><integer>812</integer><key>extra</key><string>x</string></dict></plist>",
       0, 54321, 812},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(current);
    if (c.contents) WriteFile(current, c.contents);
    uint16_t port = 7;
    int32_t pid = 7;
    CFStringRef token = reinterpret_cast<CFStringRef>(8);
    EXPECT_EQ(QVUtilsReadServerData2(hdr, &port, &pid, &token), c.result) << c.what;
    EXPECT_EQ(port, c.port) << c.what;
    EXPECT_EQ(pid, c.pid) << c.what;
    EXPECT_EQ(token, nullptr) << c.what;
  }
  std::filesystem::remove(current);
}

TEST(PortFile, TokensTravelThroughThePortFile) {
  CFStringRef a = nullptr, b = nullptr;
  ASSERT_EQ(QVUtilsCreateServerToken(&a), 0);
  ASSERT_EQ(QVUtilsCreateServerToken(&b), 0);
  const std::string text = Text(a);
  EXPECT_EQ(text.size(), 32u);  // 128 bits
  for (char c : text) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')) << text;
  EXPECT_FALSE(CFEqual(a, b));

  QVProductRef resize = QVProductGetProduct(kQVProductResize, nullptr);
  ASSERT_EQ(QVUtilsWriteServerData2(kQVProductResize, 4242, a), 0);
  uint16_t port = 0;
  int32_t pid = 0;
  CFStringRef token = nullptr;
  ASSERT_EQ(QVUtilsReadServerData2(kQVProductResize, &port, &pid, &token), 0);
  EXPECT_EQ(port, 4242);
  ASSERT_NE(token, nullptr);
  EXPECT_TRUE(CFEqual(token, a));
  CFRelease(token);

  // The product's own look-up finds the same server and token; the plain form ignores it.
  uint32_t upid = 0;
  token = nullptr;
  ASSERT_EQ(QVProductGetIPCPort3(resize, kQVProductIPCPortUsual, &upid, &port, &token), 0);
  EXPECT_EQ(port, 4242);
  EXPECT_EQ(upid, static_cast<uint32_t>(getpid()));
  ASSERT_NE(token, nullptr);
  EXPECT_TRUE(CFEqual(token, a));
  CFRelease(token);
  port = 0;
  ASSERT_EQ(QVProductGetIPCPort(resize, &upid, &port), 0);
  EXPECT_EQ(port, 4242);

  // A file without a token (another maker's server) reads as none.
  ASSERT_EQ(QVUtilsWriteServerData(kQVProductResize, 4243), 0);
  token = reinterpret_cast<CFStringRef>(8);
  ASSERT_EQ(QVProductGetIPCPort3(resize, kQVProductIPCPortFile, &upid, &port, &token), 0);
  EXPECT_EQ(port, 4243);
  EXPECT_EQ(token, nullptr);
  QVUtilsDeleteServerData(kQVProductResize);
  CFRelease(a);
  CFRelease(b);
}

TEST(PortFile, ProductLookUpRoutes) {
  QVProductRef develop = QVProductGetProduct(kQVProductDevelop, nullptr);
  uint32_t pid = 5;
  uint16_t port = 99;
  // No server: the port file is missing and the read's error comes back with zeros.
  EXPECT_EQ(QVProductGetIPCPort2(develop, kQVProductIPCPortFile, &pid, &port), ENOENT);
  EXPECT_EQ(port, 0);
  EXPECT_EQ(pid, 0u);
  // An unknown route: -1, the pid cleared and the port left alone.
  port = 99;
  pid = 5;
  EXPECT_EQ(QVProductGetIPCPort2(develop, 7, &pid, &port), -1);
  EXPECT_EQ(port, 99);
  EXPECT_EQ(pid, 0u);
  // A stale file: its port is given as it stands.
  ASSERT_EQ(QVUtilsWriteServerData(kQVProductDevelop, 1), 0);
  EXPECT_EQ(QVProductGetIPCPort2(develop, kQVProductIPCPortUsual, &pid, &port), 0);
  EXPECT_EQ(port, 1);
  QVUtilsDeleteServerData(kQVProductDevelop);
  // The helper is looked up by discovery only in a sandbox; here its port file is the way.
  port = 99;
  EXPECT_EQ(QVProductGetHelperIPCPort(develop, kQVProductIPCPortUsual, &port), 1025);
  EXPECT_EQ(port, 0);
}

TEST(PortFile, UnknownProductNamesAreRefused) {
  LogCapture log;
  uint16_t port = 0;
  int32_t pid = 0;
  EXPECT_EQ(QVUtilsWriteServerData(CFSTR("No Such Product"), 80), 1005);
  EXPECT_EQ(QVUtilsReadServerData(CFSTR("No Such Product"), &port, &pid), 1005);
  EXPECT_EQ(QVUtilsReadServerData(nullptr, &port, &pid), 1005);
  EXPECT_GE(log.Count("1005"), 3);
  EXPECT_EQ(log.Count("QVUtilsWriteServerData failed"), 1);
  // The key of the one row without the current version names that row.
  ASSERT_EQ(QVUtilsWriteServerData(CFSTR("Vintrel"), 8080), 0);
  EXPECT_TRUE(std::filesystem::exists(DataFile("Zelk Lumora 10", "ServerData.plist")));
  QVUtilsDeleteServerData(CFSTR("Vintrel"));
}

TEST(HelperPortFile, VersionAndTokenAreOptional) {
  QVProductRef layers = QVProductGetProduct(kQVProductDovraLayers, kQVPreviousProductVersionNumber);
  const std::string file = DataFile("Zelk Layers 2022", "HelperServerData.plist");
  ASSERT_EQ(QVProductWriteHelperServerData2(layers, 777, CFSTR("17.0.1")), 0);
  EXPECT_EQ(Mode(file), 0600u);
  uint16_t port = 0;
  int32_t pid = 0;
  CFStringRef version = nullptr;
  ASSERT_EQ(QVProductReadHelperServerDataCopy2(layers, &port, &pid, &version), 0);
  EXPECT_EQ(port, 777);
  EXPECT_EQ(pid, getpid());
  EXPECT_EQ(Text(version), "17.0.1");
  CFRelease(version);

  ASSERT_EQ(QVProductWriteHelperServerData(layers, 778), 0);
  CFDictionaryRef dict = ReadPlistFile(file);
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(CFDictionaryGetCount(dict), 2);
  CFRelease(dict);
  ASSERT_EQ(QVProductReadHelperServerDataCopy2(layers, &port, &pid, &version), 0);
  EXPECT_EQ(port, 778);
  EXPECT_EQ(version, nullptr);

  ASSERT_EQ(QVProductWriteHelperServerData3(layers, 779, nullptr, CFSTR("00ff")), 0);
  CFStringRef token = nullptr;
  ASSERT_EQ(QVProductReadHelperServerDataCopy3(layers, &port, &pid, &version, &token), 0);
  EXPECT_EQ(port, 779);
  EXPECT_EQ(Text(token), "00ff");
  CFRelease(token);

  ASSERT_EQ(QVProductReadHelperServerData(layers, &port, &pid), 0);
  EXPECT_EQ(port, 779);
  EXPECT_EQ(QVProductDeleteHelperServerData(layers), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(QVProductDeleteHelperServerData(layers), 0);
  EXPECT_EQ(QVProductReadHelperServerData(layers, &port, &pid), ENOENT);
  EXPECT_EQ(port, 0);
  EXPECT_EQ(pid, 0);
}

TEST(CmdLineArgs, HandedOverOnceThenDeleted) {
  const std::string file = DataFile("Zelk Effects 2023", "CmdLineArgs.plist");
  const void* values[] = {CFSTR("-open"), CFSTR("/photos/a b.jpg"), CFSTR("Grüße")};
  CFArrayRef args = CFArrayCreate(nullptr, values, 3, &kCFTypeArrayCallBacks);
  ASSERT_EQ(QVUtilsWriteCmdLineArgs(kQVProductDovraEffects, args), 0);
  EXPECT_EQ(Mode(file), 0600u);
  CFPropertyListRef read = nullptr;
  ASSERT_EQ(QVUtilsReadCmdLineArgs(kQVProductDovraEffects, &read), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(CFEqual(read, args));
  CFRelease(read);
  EXPECT_FALSE(std::filesystem::exists(file));
  read = reinterpret_cast<CFPropertyListRef>(8);
  EXPECT_EQ(QVUtilsReadCmdLineArgs(kQVProductDovraEffects, &read), ENOENT);
  EXPECT_EQ(read, nullptr);
  CFRelease(args);
}

TEST(CmdLineArgs, AFileThatDoesNotParseStays) {
  const std::string file = DataFile("Zelk Effects 2023", "CmdLineArgs.plist");
  WriteFile(file, "<plist version=\"1.0\"><array><string>cut sho");
  for (int attempt = 0; attempt < 2; ++attempt) {
    CFPropertyListRef read = reinterpret_cast<CFPropertyListRef>(8);
    EXPECT_EQ(QVUtilsReadCmdLineArgs(kQVProductDovraEffects, &read), -1);
    EXPECT_EQ(read, nullptr);
    EXPECT_TRUE(std::filesystem::exists(file));
  }
  std::filesystem::remove(file);
}

TEST(CmdLineArgs, SandboxedAndPlainProcessesNameOneFile) {
  const std::string plain = "/home/u/Library/Application Support/Zelk/Zelk Layers 2023/CmdLineArgs.plist";
  const std::string sandboxed = "/home/u/Library/Group Containers/" + Text(kQVProductGroupContainer) +
                                "/Library/Application Support/Zelk/user/Zelk Layers 2023/CmdLineArgs.plist";
  EXPECT_EQ(BaseProduct::MoveOutOfContainer(sandboxed), plain);
  EXPECT_EQ(BaseProduct::MoveOutOfContainer(plain), plain);
  // This platform's container lies below the data home; its hand-over file is the plain one.
  const std::string here =
      BaseFoldersGetContainerSupport(Text(kQVProductGroupContainer)) + "/Zelk/user/Zelk Effects 2023/CmdLineArgs.plist";
  EXPECT_EQ(BaseProduct::MoveOutOfContainer(here), DataFile("Zelk Effects 2023", "CmdLineArgs.plist"));
  // Here no process is sandboxed: the file lies beside the port file.
  QVProductRef effects = QVProductGetProduct(kQVProductDovraEffects, nullptr);
  CFURLRef url = nullptr;
  ASSERT_EQ(BaseProduct::From(effects)->CreateCmdLineArgsPath(&url), 0);
  EXPECT_EQ(Path(url), DataFile("Zelk Effects 2023", "CmdLineArgs.plist"));
  CFRelease(url);
}

}  // namespace
