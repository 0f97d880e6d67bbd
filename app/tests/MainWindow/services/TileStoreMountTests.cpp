// The tile-store clean-up never enters a mount inside the store: a file system of its own
// (tmpfs) or a bind mount of a folder of the same file system, made in a private mount
// namespace of a child process so that nothing is seen outside the test.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <QDir>
#include <QFile>

#include <string>

#include "HMPreviewCaches.h"
#include "WidgetTestSupport.h"

namespace {

enum TileMountOutcome { kTileMountOk = 0, kTileMountTouched = 1, kTileMountTilesLeft = 2, kTileMountNoMount = 77 };

bool TileMountExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool TileMountTouch(const std::string& path) {
  QDir().mkpath(QFile::decodeName(path.substr(0, path.rfind('/')).c_str()));
  QFile file(QFile::decodeName(path.c_str()));
  return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

bool TileMountWrite(const char* file, const std::string& text) {
  FILE* out = fopen(file, "w");
  if (!out) return false;
  const bool written = fwrite(text.data(), 1, text.size(), out) == text.size();
  return fclose(out) == 0 && written;
}

// A private mount namespace for this process: directly where the process may mount (root with
// CAP_SYS_ADMIN), else inside a user namespace of its own that maps its user and group to
// themselves, which an unprivileged process or a container without that capability may make.
bool TileMountPrivateNamespace() {
  if (unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!TileMountWrite("/proc/self/setgroups", "deny") ||
        !TileMountWrite("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !TileMountWrite("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
      return false;
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// In the child: a private mount namespace, the mount at point, the clean-up, and what it left.
int TileMountCleanInChild(const std::string& store, const std::string& point, const std::string& bindSource) {
  if (!TileMountPrivateNamespace()) return kTileMountNoMount;
  const bool mounted = bindSource.empty() ? mount("tiles", point.c_str(), "tmpfs", 0, "size=1m,mode=0700") == 0
                                          : mount(bindSource.c_str(), point.c_str(), nullptr, MS_BIND, nullptr) == 0;
  if (!mounted) return kTileMountNoMount;
  const std::string kept = point + "/keep.jpg";
  if (bindSource.empty() && !TileMountTouch(kept)) return kTileMountNoMount;
  int removed = -1;
  HMPreviewCaches::cleanupTileStore(QFile::decodeName(store.c_str()), &removed);
  if (!TileMountExists(kept) || (!bindSource.empty() && !TileMountExists(point + "/inner/keep2.jpg")))
    return kTileMountTouched;
  if (TileMountExists(store + "/a.tile") || TileMountExists(store + "/sub/b.tile") || removed != 2)
    return kTileMountTilesLeft;
  return kTileMountOk;
}

TEST(TileStoreMount, CleanupNeverEntersAMount) {
  const std::string home = widgettest::HomePath();
  const std::string outside = home + "/outside";
  ASSERT_TRUE(TileMountTouch(outside + "/keep.jpg"));
  ASSERT_TRUE(TileMountTouch(outside + "/inner/keep2.jpg"));
  struct Case {
    const char* name;
    std::string bindSource;  // empty: a tmpfs
  } cases[] = {{"tmpfs", ""}, {"bind mount of the same file system", outside}};
  for (const Case& c : cases) {
    const std::string store = home + "/store-" + std::to_string(c.bindSource.size());
    const std::string point = store + "/sub/mnt";
    ASSERT_TRUE(TileMountTouch(store + "/a.tile"));
    ASSERT_TRUE(TileMountTouch(store + "/sub/b.tile"));
    ASSERT_EQ(mkdir(point.c_str(), 0700), 0);
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(30);
      _exit(TileMountCleanInChild(store, point, c.bindSource));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.name << ": the child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kTileMountNoMount)
      GTEST_SKIP() << "this machine lets the test make neither a private mount namespace (CAP_SYS_ADMIN) nor a "
                      "user namespace with one (unprivileged user namespaces are switched off)";
    EXPECT_EQ(WEXITSTATUS(status), kTileMountOk) << c.name;
    EXPECT_TRUE(TileMountExists(point)) << c.name << ": the mount point stays";
  }
  EXPECT_TRUE(TileMountExists(outside + "/keep.jpg"));
  EXPECT_TRUE(TileMountExists(outside + "/inner/keep2.jpg"));
}

}  // namespace
