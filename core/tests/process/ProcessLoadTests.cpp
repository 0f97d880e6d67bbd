// Loading code: libraries by absolute path or plain name, refusal of relative paths and
// of files or folders that others can change, symbol lookups.
#include <gtest/gtest.h>

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dlfcn.h>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BaseProcessLoadCheck.h"
#include "QVProcess.h"
#include "ZelkTestSupport.h"

namespace {

// Needs the Debian-style x86_64 folder layout: where this file is absent, the copy in SetUp fails
// and no test of the fixture runs its body. The tests change mode and owner on the copy only, so
// the system's library stays as it is.
const char* kSystemZlib = "/usr/lib/x86_64-linux-gnu/libz.so.1";

using zelktest::FileURL;

// A folder the checks trust, wherever the build tree lies: a 0700 folder of ours in /tmp,
// which others may write to but which belongs to root and has the sticky bit.
class ProcessLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat tmp;
    // A fatal failure in SetUp skips the test body, but TearDown still runs; with dir still empty
    // it then removes nothing.
    ASSERT_EQ(stat("/tmp", &tmp), 0);
    ASSERT_TRUE(tmp.st_uid == 0 && (tmp.st_mode & S_ISVTX)) << "/tmp is not root's sticky folder";
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal. It creates the folder with mode 0700.
    char pattern[] = "/tmp/qvload-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    lib = dir + "/libtestz.so";
    ASSERT_EQ(std::system(("cp " + std::string(kSystemZlib) + " '" + lib + "'").c_str()), 0);
    // The mode cp leaves depends on the source file and the umask; set here, the write bits are
    // exactly those a test chooses.
    chmod(lib.c_str(), 0644);
    // Were the untouched folder refused already, the refusal tests below would pass for the wrong
    // reason.
    ASSERT_TRUE(BaseProcessFolderTrusted(dir)) << dir;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir, lib;
};

TEST_F(ProcessLoad, AbsolutePathLoadsAndFindsSymbols) {
  CFURLRef url = FileURL(lib);
  void* library = nullptr;
  ASSERT_EQ(QVProcessLoadDylib(url, &library), 0);
  CFRelease(url);
  ASSERT_NE(library, nullptr);
  void* function = nullptr;
  ASSERT_EQ(QVProcessGetDylibFunctionPointForName(library, CFSTR("zlibVersion"), &function), 0);
  auto version = reinterpret_cast<const char* (*)()>(function);
  EXPECT_EQ(version()[0], '1');
  // function still holds the address of zlibVersion here, so the null check after this shows that
  // a failed lookup clears the result.
  EXPECT_EQ(QVProcessGetDylibFunctionPointForName(library, CFSTR("no_such_symbol"), &function), -1);
  EXPECT_EQ(function, nullptr);
  std::string longName(300, 'a');
  CFStringRef name = CFStringCreateWithCString(nullptr, longName.c_str(), kCFStringEncodingUTF8);
  EXPECT_EQ(QVProcessGetDylibFunctionPointForName(library, name, &function), -1);
  CFRelease(name);
  // Comes last because version points into the library's code.
  EXPECT_EQ(QVProcessUnloadDylib(library), 0);
}

TEST_F(ProcessLoad, PlainSystemNameLoads) {
  // No slash in the name: that sets it apart from the refused relative path "qvload/libtestz.so"
  // in the next test.
  CFURLRef url = FileURL("libz.so.1");
  void* library = nullptr;
  EXPECT_EQ(QVProcessLoadDylib(url, &library), 0);
  EXPECT_NE(library, nullptr);
  QVProcessUnloadDylib(library);
  CFRelease(url);
}

TEST_F(ProcessLoad, UnsafePathsAreRefused) {
  struct Case {
    const char* what;
    std::string path;
    // Each row sets both modes, so none inherits from the row before. A row spoils one thing only:
    // 0664 adds the group's write bit, 0646 that of others, and the relative and missing paths
    // keep good modes so that the path alone decides.
    mode_t fileMode, folderMode;
  } cases[] = {
      {"relative path", "qvload/libtestz.so", 0644, 0700}, {"group-writable file", lib, 0664, 0700},
      {"others-writable file", lib, 0646, 0700},           {"others-writable folder", lib, 0644, 0707},
      {"missing file", dir + "/missing.so", 0644, 0700},
  };
  for (const Case& c : cases) {
    chmod(lib.c_str(), c.fileMode);
    chmod(dir.c_str(), c.folderMode);
    CFURLRef url = FileURL(c.path);
    // A non-null start value, never dereferenced, shows that a refused load writes null rather
    // than leaving the variable alone.
    void* library = reinterpret_cast<void*>(1);
    EXPECT_EQ(QVProcessLoadDylib(url, &library), -1) << c.what;
    EXPECT_EQ(library, nullptr) << c.what;
    CFRelease(url);
  }
  chmod(dir.c_str(), 0700);
  chmod(lib.c_str(), 0644);
}

// A folder others may write to is trusted only when it belongs to root and has the sticky
// bit; the library below it lies in a folder of ours.
TEST_F(ProcessLoad, FolderWritableByOthersNeedsRootAndStickyBit) {
  // Run by root, "owned by us" means owned by root, so the expectation for the sticky rows follows
  // the user: 01777 is trusted for root and refused for anyone else.
  const bool root = geteuid() == 0;
  struct Case {
    const char* what;
    mode_t mode;
    bool trusted;
  } cases[] = {
      {"private folder", 0700, true},
      {"group-writable folder", 0770, false},
      {"group-writable folder with the sticky bit, owned by us", 01770, root},
      {"others-writable folder", 0777, false},
      {"others-writable folder with the sticky bit, owned by us", 01777, root},
  };
  // Only the middle folder changes; dir and inner stay 0700. A refusal therefore shows that the
  // check climbs past the folder that directly holds the library.
  const std::string open = dir + "/open", inner = open + "/inner", innerLib = inner + "/libtestz.so";
  ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
  ASSERT_EQ(std::system(("cp '" + lib + "' '" + innerLib + "'").c_str()), 0);
  chmod(innerLib.c_str(), 0644);
  for (const Case& c : cases) {
    // mkdir's mode is cut by the umask (0777 under 022 becomes 0755), so the exact bits need
    // chmod.
    ASSERT_EQ(chmod(open.c_str(), c.mode), 0) << c.what;
    EXPECT_EQ(BaseProcessMayLoadPath(innerLib, nullptr), c.trusted) << c.what;
    EXPECT_EQ(BaseProcessFolderTrusted(inner), c.trusted) << c.what;
  }
  if (root) {
    // Owned by another user, the sticky bit no longer helps.
    ASSERT_EQ(chown(open.c_str(), 65534, 65534), 0);
    // The mode of the loop's last row, which root saw trusted; the owner is all that differs.
    ASSERT_EQ(chmod(open.c_str(), 01777), 0);
    EXPECT_FALSE(BaseProcessMayLoadPath(innerLib, nullptr));
    ASSERT_EQ(chown(open.c_str(), 0, 0), 0);
  }
  chmod(open.c_str(), 0700);
}

TEST_F(ProcessLoad, FileOfAnotherUserIsRefused) {
  if (geteuid() != 0) { GTEST_SKIP() << "needs to hand the file to another user"; }
  // The mode stays 0644 throughout, so the owner alone decides: refused now, accepted once the
  // file is handed back.
  ASSERT_EQ(chown(lib.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(BaseProcessMayLoadPath(lib, nullptr));
  ASSERT_EQ(chown(lib.c_str(), 0, 0), 0);
  EXPECT_TRUE(BaseProcessMayLoadPath(lib, nullptr));
}

TEST_F(ProcessLoad, SymlinkIsJudgedByWhatItPointsTo) {
  std::string link = dir + "/link.so";
  ASSERT_EQ(symlink(lib.c_str(), link.c_str()), 0);
  std::string resolved;
  EXPECT_TRUE(BaseProcessMayLoadPath(link, &resolved));
  // The expected path is resolved too, so the comparison holds even if a part of it is a link.
  // realpath allocates the result, hence the free.
  char* real = realpath(lib.c_str(), nullptr);
  EXPECT_EQ(resolved, real);
  std::free(real);
  // The link and its folder are unchanged; the target's write bits alone turn the answer.
  chmod(lib.c_str(), 0666);
  EXPECT_FALSE(BaseProcessMayLoadPath(link, nullptr));
}

// A bundle folder with an Info.plist and the zlib copy as its code.
std::string MakeBundle(const std::string& parent, const std::string& name, const std::string& identifier,
                       const std::string& code) {
  std::string folder = parent + "/" + name + ".bundle";
  std::system(("mkdir -p '" + folder + "/Contents/Linux' && chmod -R 0755 '" + folder + "'").c_str());
  std::ofstream(folder + "/Contents/Info.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                    "<plist version=\"1.0\"><dict>"
                                                    "<key>CFBundleIdentifier</key><string>"
                                                 << identifier
                                                 << "</string>"
                                                    "<key>CFBundleExecutable</key><string>"
                                                 << name
                                                 << "</string>"
                                                    "</dict></plist>\n";
  // The plist names the bare executable, while the file carries prefix and suffix: "TestZ" goes
  // with Contents/Linux/libTestZ.so.
  std::string lib = folder + "/Contents/Linux/lib" + name + ".so";
  std::system(("cp '" + code + "' '" + lib + "' && chmod 0644 '" + lib + "'").c_str());
  return folder;
}

TEST_F(ProcessLoad, FrameworkLoadsFindsFunctionsAndOpensAgain) {
  // The same string goes into the plist and into the later lookup by identifier; the two must
  // match.
  std::string id = "org.example.testz" + std::to_string(getpid());
  CFURLRef url = FileURL(MakeBundle(dir, "TestZ", id, lib));
  CFBundleRef bundle = nullptr;
  ASSERT_EQ(QVProcessLoadFramework(url, &bundle), 0);
  CFRelease(url);
  ASSERT_NE(bundle, nullptr);
  void* function = nullptr;
  ASSERT_EQ(QVProcessGetFunctionPointForName(bundle, CFSTR("zlibVersion"), &function), 0);
  EXPECT_NE(function, nullptr);
  EXPECT_EQ(QVProcessGetFunctionPointForName(bundle, CFSTR("no_such_function"), &function), -1);

  CFStringRef identifier = CFStringCreateWithCString(nullptr, id.c_str(), kCFStringEncodingUTF8);
  void* again = nullptr;
  EXPECT_EQ(QVProcessOpenFrameworkAgain(identifier, &again), 0);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(dlsym(again, "zlibVersion"), nullptr);
  QVProcessUnloadDylib(again);
  CFRelease(identifier);
  // An identifier that is not loaded is no error: the result is 0 and the handle null, so callers
  // must test the handle. again still holds the closed handle before this call, which shows that
  // it is overwritten.
  EXPECT_EQ(QVProcessOpenFrameworkAgain(CFSTR("org.example.not-loaded"), &again), 0);
  EXPECT_EQ(again, nullptr);
}

TEST_F(ProcessLoad, FrameworkInAnOpenFolderOrWithChangeableCodeIsRefused) {
  std::string open = MakeBundle(dir, "OpenZ", "org.example.openz", lib);
  // The code inside keeps mode 0644, so the bundle folder alone causes the refusal.
  chmod(open.c_str(), 0777);
  CFURLRef url = FileURL(open);
  CFBundleRef bundle = reinterpret_cast<CFBundleRef>(1);
  EXPECT_EQ(QVProcessLoadFramework(url, &bundle), -1);
  EXPECT_EQ(bundle, nullptr);
  CFRelease(url);

  std::string loose = MakeBundle(dir, "LooseZ", "org.example.loosez", lib);
  chmod((loose + "/Contents/Linux/libLooseZ.so").c_str(), 0664);
  url = FileURL(loose);
  // Loading succeeds although the code file is group-writable; the refusal comes at the function
  // lookup. A bundle that loaded is thus no promise that its functions can be had.
  ASSERT_EQ(QVProcessLoadFramework(url, &bundle), 0);
  void* function = reinterpret_cast<void*>(1);
  EXPECT_EQ(QVProcessGetFunctionPointForName(bundle, CFSTR("zlibVersion"), &function), -1);
  EXPECT_EQ(function, nullptr);
  CFRelease(url);
}

// Needs no files, so it does without the fixture; googletest does not allow TEST and TEST_F in one
// suite, hence the separate suite name. Null arguments give kQVResultBadParam, where a refused
// path or unknown symbol gives -1.
TEST(ProcessLoadArgs, NullArgumentsAreRefused) {
  void* library = nullptr;
  EXPECT_EQ(QVProcessLoadDylib(nullptr, &library), kQVResultBadParam);
  EXPECT_EQ(QVProcessGetDylibFunctionPointForName(nullptr, CFSTR("x"), &library), kQVResultBadParam);
}

}  // namespace
