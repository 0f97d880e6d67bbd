// Files processes of the system exchange, met in hostile shapes: a port file is removed only by
// the server that wrote it (or when its writer has ended), and port files and the hand-over file
// that are links, special files or larger than 64 KiB are refused at once with the read error.
#include "ProductTestSupport.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "QVProductNames.h"
#include "QVUtilsServerData.h"

extern char** environ;

using namespace producttest;

namespace {

std::string PortFile() { return Home() + "/.local/share/Zelk/Zelk Layers 2023/ServerData.plist"; }

std::string PortFileOf(int64_t pid, int port) {
  return "<plist version=\"1.0\"><dict><key>listen_port</key><integer>" + std::to_string(port) +
         "</integer><key>pid</key><integer>" + std::to_string(pid) + "</integer></dict></plist>";
}

// The id of a process that has ended.
pid_t EndedProcess() {
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return 0;
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST(PortFileOwner, AServerRemovesOnlyThePortFileItWrote) {
  ASSERT_EQ(QVUtilsWriteServerData(kQVProductDovraLayers, 5000), 0);
  // A second server of the product (here process 1, which always runs) writes over it.
  WriteFile(PortFile(), PortFileOf(1, 6000));
  EXPECT_EQ(QVUtilsDeleteServerData(kQVProductDovraLayers), 0);
  uint16_t port = 0;
  int32_t pid = 0;
  ASSERT_EQ(QVUtilsReadServerData(kQVProductDovraLayers, &port, &pid), 0) << "the second server's file stays";
  EXPECT_EQ(port, 6000);
  EXPECT_EQ(pid, 1);

  // This process's own file goes, and so does one whose writer has ended.
  ASSERT_EQ(QVUtilsWriteServerData(kQVProductDovraLayers, 5001), 0);
  EXPECT_EQ(QVUtilsDeleteServerData(kQVProductDovraLayers), 0);
  EXPECT_FALSE(std::filesystem::exists(PortFile()));
  const pid_t ended = EndedProcess();
  ASSERT_GT(ended, 0);
  WriteFile(PortFile(), PortFileOf(ended, 6001));
  EXPECT_EQ(QVUtilsDeleteServerData(kQVProductDovraLayers), 0);
  EXPECT_FALSE(std::filesystem::exists(PortFile()));
}

TEST(PortFileOwner, LinksSpecialAndLargeFilesAreRefusedWithoutWaiting) {
  const std::string handOver = Home() + "/.local/share/Zelk/Zelk Layers 2023/CmdLineArgs.plist";
  ASSERT_EQ(QVUtilsWriteServerData(kQVProductDovraLayers, 5000), 0);  // makes the folder
  std::filesystem::remove(PortFile());
  WriteFile(Home() + "/real.plist", PortFileOf(getpid(), 7000));
  struct Case {
    const char* what;
    int result;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"link to a port file", ELOOP,
       [](const std::string& p) { std::filesystem::create_symlink(Home() + "/real.plist", p); }},
      {"link to /dev/zero", ELOOP, [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"FIFO", EINVAL, [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"over 64 KiB", EFBIG,
       [](const std::string& p) { WriteFile(p, PortFileOf(getpid(), 7000) + std::string(70000, ' ')); }},
  };
  for (const Case& c : cases) {
    for (const std::string& path : {PortFile(), handOver}) {
      std::filesystem::remove(path);
      c.make(path);
      const auto start = std::chrono::steady_clock::now();
      int result = 0;
      if (path == PortFile()) {
        uint16_t port = 1;
        int32_t pid = 1;
        result = QVUtilsReadServerData(kQVProductDovraLayers, &port, &pid);
        EXPECT_EQ(port, 0) << c.what;
      } else {
        CFPropertyListRef arguments = nullptr;
        result = QVUtilsReadCmdLineArgs(kQVProductDovraLayers, &arguments);
        EXPECT_EQ(arguments, nullptr) << c.what;
      }
      EXPECT_EQ(result, c.result) << c.what << " " << path;
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
      std::filesystem::remove(path);
    }
  }
  // Up to 64 KiB is read.
  WriteFile(PortFile(), PortFileOf(getpid(), 7000) + std::string(60000, ' '));
  uint16_t port = 0;
  int32_t pid = 0;
  EXPECT_EQ(QVUtilsReadServerData(kQVProductDovraLayers, &port, &pid), 0);
  EXPECT_EQ(port, 7000);
  std::filesystem::remove(PortFile());
}

}  // namespace
