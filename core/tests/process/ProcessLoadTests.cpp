// Loading code: libraries by absolute path or plain name, refusal of relative paths and
// of files or folders that others can change, symbol lookups.
#include <gtest/gtest.h>

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <string>

#include "BaseProcessLoadCheck.h"
#include "QVProcess.h"
#include "ZelkTestSupport.h"

namespace {

const char* kSystemZlib = "/usr/lib/x86_64-linux-gnu/libz.so.1";

using zelktest::FileURL;

// A folder the checks trust: below the (trusted) working folder, mode 0700. Folders under
// /tmp are never trusted, because /tmp is writable by everyone.
class ProcessLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string pattern = std::string(cwd) + "/qvload-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    lib = dir + "/libtestz.so";
    ASSERT_EQ(std::system(("cp " + std::string(kSystemZlib) + " '" + lib + "'").c_str()), 0);
    chmod(lib.c_str(), 0644);
    if (!BaseProcessFolderTrusted(dir)) GTEST_SKIP() << "the working folder is not trusted: " << cwd;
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
  EXPECT_EQ(QVProcessGetDylibFunctionPointForName(library, CFSTR("no_such_symbol"), &function), -1);
  EXPECT_EQ(function, nullptr);
  std::string longName(300, 'a');
  CFStringRef name = CFStringCreateWithCString(nullptr, longName.c_str(), kCFStringEncodingUTF8);
  EXPECT_EQ(QVProcessGetDylibFunctionPointForName(library, name, &function), -1);
  CFRelease(name);
  EXPECT_EQ(QVProcessUnloadDylib(library), 0);
}

TEST_F(ProcessLoad, PlainSystemNameLoads) {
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
    mode_t fileMode, folderMode;
  } cases[] = {
      {"relative path", "qvload/libtestz.so", 0644, 0700},
      {"group-writable file", lib, 0664, 0700},
      {"others-writable file", lib, 0646, 0700},
      {"others-writable folder", lib, 0644, 0707},
      {"missing file", dir + "/missing.so", 0644, 0700},
  };
  for (const Case& c : cases) {
    chmod(lib.c_str(), c.fileMode);
    chmod(dir.c_str(), c.folderMode);
    CFURLRef url = FileURL(c.path);
    void* library = reinterpret_cast<void*>(1);
    EXPECT_EQ(QVProcessLoadDylib(url, &library), -1) << c.what;
    EXPECT_EQ(library, nullptr) << c.what;
    CFRelease(url);
  }
  chmod(dir.c_str(), 0700);
  chmod(lib.c_str(), 0644);
}

TEST_F(ProcessLoad, FolderUnderWorldWritableTmpIsRefused) {
  char pattern[] = "/tmp/qvload-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string tmpLib = std::string(pattern) + "/libtestz.so";
  ASSERT_EQ(std::system(("cp '" + lib + "' '" + tmpLib + "'").c_str()), 0);
  EXPECT_FALSE(BaseProcessMayLoadPath(tmpLib, nullptr));
  std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

TEST_F(ProcessLoad, FileOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to hand the file to another user";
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
  char* real = realpath(lib.c_str(), nullptr);
  EXPECT_EQ(resolved, real);
  std::free(real);
  chmod(lib.c_str(), 0666);
  EXPECT_FALSE(BaseProcessMayLoadPath(link, nullptr));
}

// A bundle folder with an Info.plist and the zlib copy as its code.
std::string MakeBundle(const std::string& parent, const std::string& name, const std::string& identifier,
                       const std::string& code) {
  std::string folder = parent + "/" + name + ".bundle";
  std::system(("mkdir -p '" + folder + "/Contents/Linux' && chmod -R 0755 '" + folder + "'").c_str());
  std::ofstream(folder + "/Contents/Info.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\"><dict>"
         "<key>CFBundleIdentifier</key><string>" << identifier << "</string>"
         "<key>CFBundleExecutable</key><string>" << name << "</string>"
         "</dict></plist>\n";
  std::string lib = folder + "/Contents/Linux/lib" + name + ".so";
  std::system(("cp '" + code + "' '" + lib + "' && chmod 0644 '" + lib + "'").c_str());
  return folder;
}

TEST_F(ProcessLoad, FrameworkLoadsFindsFunctionsAndOpensAgain) {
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
  EXPECT_EQ(QVProcessOpenFrameworkAgain(CFSTR("org.example.not-loaded"), &again), 0);
  EXPECT_EQ(again, nullptr);
}

TEST_F(ProcessLoad, FrameworkInAnOpenFolderOrWithChangeableCodeIsRefused) {
  std::string open = MakeBundle(dir, "OpenZ", "org.example.openz", lib);
  chmod(open.c_str(), 0777);
  CFURLRef url = FileURL(open);
  CFBundleRef bundle = reinterpret_cast<CFBundleRef>(1);
  EXPECT_EQ(QVProcessLoadFramework(url, &bundle), -1);
  EXPECT_EQ(bundle, nullptr);
  CFRelease(url);

  std::string loose = MakeBundle(dir, "LooseZ", "org.example.loosez", lib);
  chmod((loose + "/Contents/Linux/libLooseZ.so").c_str(), 0664);
  url = FileURL(loose);
  ASSERT_EQ(QVProcessLoadFramework(url, &bundle), 0);
  void* function = reinterpret_cast<void*>(1);
  EXPECT_EQ(QVProcessGetFunctionPointForName(bundle, CFSTR("zlibVersion"), &function), -1);
  EXPECT_EQ(function, nullptr);
  CFRelease(url);
}

TEST(ProcessLoadArgs, NullArgumentsAreRefused) {
  void* library = nullptr;
  EXPECT_EQ(QVProcessLoadDylib(nullptr, &library), kQVResultBadParam);
  EXPECT_EQ(QVProcessGetDylibFunctionPointForName(nullptr, CFSTR("x"), &library), kQVResultBadParam);
}

}  // namespace
