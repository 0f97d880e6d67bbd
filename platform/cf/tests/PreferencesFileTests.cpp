// Tests of the persistent preferences: the folder rule, files written whole and private on
// synchronise, values seen by a fresh process, merging with outside changes.
#include "../src/CFPreferencesStore.h"
#include "CFTestSupport.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Checks that values set through the CFPreferences calls reach a property-list file under a folder
// chosen by environment variables, and that they can be read back. A temporary home is set for the
// whole binary before any test runs; the fixture then gives each of its tests a fresh one and puts
// the first back afterwards. Values also live in the memory of the process, so the fixture tests
// use separate domains. Reading from disk alone is proved by spawning this binary again with the
// current environment, and the child reports through its exit status.
extern char** environ;

using namespace cftest;

namespace {

// Every test of this binary runs with ZELK_HOME pointing at a temporary folder, so no
// preference file ever reaches the real home (the other preference tests synchronise too).
struct BinaryHome {
  // Empty when this process made no folder, as in the reader child; the destructor then has
  // nothing to remove.
  std::string path;
  BinaryHome() {
    // A new home here would hide the parent's file, and the child would find no values.
    if (std::getenv("ZELK_PREFS_CHILD")) return;  // the reader child keeps its parent's home
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/zelk-cf-prefs-XXXXXX";
    if (mkdtemp(pattern)) {
      path = pattern;
      setenv("ZELK_HOME", pattern, 1);
    }
  }
  ~BinaryHome() {
    // With an error code, a failed removal is ignored instead of throwing out of a destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};
// Built during static initialisation, so ZELK_HOME is in place before main starts the tests, and
// destroyed at normal exit.
BinaryHome sBinaryHome;

// Gives each test an empty home, which tests rely on when they check that a file or the folder
// does not exist yet.
class PreferencesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zelk-cf-prefs-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
    setenv("ZELK_HOME", pattern, 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    // Tests that run later in this binary must not be left with a home that was just deleted.
    setenv("ZELK_HOME", sBinaryHome.path.c_str(), 1);
  }
  std::string folder() const { return home + "/.config/zelk/preferences"; }
  std::string file(const std::string& domain) const { return folder() + "/" + domain + ".plist"; }

  // The dictionary held by a preference file, read with the property-list reader.
  static Ref ReadPlist(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    Ref data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    return Ref(CFPropertyListCreateWithData(nullptr, as<CFDataRef>(data), 0, nullptr, nullptr));
  }
  static void WritePlist(const std::string& path, CFPropertyListRef list) {
    Ref data(CFPropertyListCreateData(nullptr, list, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(CFDataGetBytePtr(as<CFDataRef>(data))),
               CFDataGetLength(as<CFDataRef>(data)));
  }
  // The mask drops the file type and keeps the permission and special bits, so 0600 is an exact
  // match. A missing file gives 0, which fails the comparisons; lstat does not follow a link.
  static mode_t Mode(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }

  std::string home;
};

TEST(PreferencesFolder, FollowsTheConfigHomeRule) {
  const char* saved[] = {"ZELK_HOME", "XDG_CONFIG_HOME", "HOME"};
  std::string values[3];
  // Keeps an unset variable apart from an empty one, so that the restore at the end can unset it
  // again.
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(saved[i]);
    had[i] = v != nullptr;
    values[i] = v ? v : "";
  }
  struct Case {
    const char* zelkHome;  // null: unset
    const char* xdgConfig;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/tmp/zh", "/elsewhere/config", "/home/u", "/tmp/zh/.config/zelk/preferences"},
      {"/tmp/zh//", nullptr, "/home/u", "/tmp/zh/.config/zelk/preferences"},
      {nullptr, "/xdg/config", "/home/u", "/xdg/config/zelk/preferences"},
      {nullptr, "relative/config", "/home/u", "/home/u/.config/zelk/preferences"},
      {nullptr, nullptr, "/home/u/", "/home/u/.config/zelk/preferences"},
      {"", nullptr, "/home/u", "/home/u/.config/zelk/preferences"},
  };
  // The order the rows pin down: a non-empty ZELK_HOME wins and gets "/.config" added; next an
  // absolute XDG_CONFIG_HOME is used as it is; a relative one is skipped in favour of HOME. Each
  // row sets or unsets all three variables, so nothing carries over from the row before.
  for (const Case& c : cases) {
    c.zelkHome ? setenv("ZELK_HOME", c.zelkHome, 1) : unsetenv("ZELK_HOME");
    c.xdgConfig ? setenv("XDG_CONFIG_HOME", c.xdgConfig, 1) : unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(zcf::prefs::preferencesFolder(), c.expected)
        << (c.zelkHome ? c.zelkHome : "-") << " " << (c.xdgConfig ? c.xdgConfig : "-");
  }
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Unlike a relative XDG_CONFIG_HOME, a relative ZELK_HOME is used, joined to the current
  // directory.
  setenv("ZELK_HOME", "rel/home", 1);
  EXPECT_EQ(zcf::prefs::preferencesFolder(), std::string(cwd) + "/rel/home/.config/zelk/preferences");
  for (int i = 0; i < 3; ++i) had[i] ? setenv(saved[i], values[i].c_str(), 1) : unsetenv(saved[i]);
}

// Run in a second process by SynchronisedValuesPersistAcrossAReload: a fresh store reads the
// file and finds the values. Passes at once when not started that way.
TEST(PreferencesFileChild, ReadsTheValuesOfTheParent) {
  if (!std::getenv("ZELK_PREFS_CHILD")) return;
  CFStringRef app = CFSTR("com.tesquali.prefs-file-test");
  Ref name(CFPreferencesCopyAppValue(CFSTR("Name"), app));
  Boolean valid = false;
  const CFIndex count = CFPreferencesGetAppIntegerValue(CFSTR("Count"), app, &valid);
  Ref recent(CFPreferencesCopyAppValue(CFSTR("Recent"), app));
  // The order matters: the null and type checks on the array come before its count is asked for.
  const bool ok = Text(name) == "Zelk" && valid && count == 42 && recent &&
                  CFGetTypeID(recent.get()) == CFArrayGetTypeID() && CFArrayGetCount(as<CFArrayRef>(recent)) == 2 &&
                  !Ref(CFPreferencesCopyAppValue(CFSTR("Removed"), app));
  // Leaves at once, without static destructors or the test runner's own result, so the parent sees
  // exactly 0 or 3.
  std::_Exit(ok ? 0 : 3);
}

TEST_F(PreferencesFile, SynchronisedValuesPersistAcrossAReload) {
  CFStringRef app = CFSTR("com.tesquali.prefs-file-test");
  int count = 42;
  Ref number(CFNumberCreate(nullptr, kCFNumberIntType, &count));
  Ref recent(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  CFArrayAppendValue((CFMutableArrayRef)recent.get(), CFSTR("/a.jpg"));
  CFArrayAppendValue((CFMutableArrayRef)recent.get(), CFSTR("/b.jpg"));
  CFPreferencesSetAppValue(CFSTR("Name"), CFSTR("Zelk"), app);
  CFPreferencesSetAppValue(CFSTR("Count"), number.get(), app);
  CFPreferencesSetAppValue(CFSTR("Recent"), recent.get(), app);
  CFPreferencesSetAppValue(CFSTR("Removed"), CFSTR("soon gone"), app);
  CFPreferencesSetAppValue(CFSTR("Removed"), nullptr, app);
  EXPECT_FALSE(std::filesystem::exists(file("com.tesquali.prefs-file-test")));  // nothing before synchronising
  ASSERT_TRUE(CFPreferencesAppSynchronize(app));

  EXPECT_EQ(Mode(file("com.tesquali.prefs-file-test")), 0600u);
  EXPECT_EQ(Mode(folder()), 0700u);
  EXPECT_EQ(Mode(home + "/.config/zelk"), 0700u);
  Ref onDisk = ReadPlist(file("com.tesquali.prefs-file-test"));
  ASSERT_TRUE(onDisk);
  ASSERT_EQ(CFGetTypeID(onDisk.get()), CFDictionaryGetTypeID());
  // Four keys were set and "Removed" was taken out again by the null value, which leaves three.
  EXPECT_EQ(CFDictionaryGetCount(as<CFDictionaryRef>(onDisk)), 3);
  EXPECT_EQ(Text(CFDictionaryGetValue(as<CFDictionaryRef>(onDisk), CFSTR("Name"))), "Zelk");
  // Only the file is left in the folder: the temporary file was renamed.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(folder())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);

  // A second process starts with an empty store and reads the file.
  setenv("ZELK_PREFS_CHILD", "1", 1);
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=PreferencesFileChild.ReadsTheValuesOfTheParent";
  // argv takes writable char pointers, hence the non-const strings, and must end with null.
  char* argv[] = {exe.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ), 0);
  unsetenv("ZELK_PREFS_CHILD");
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit status has meaning only after a normal exit, not after a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(PreferencesFile, SynchronisingMergesWithChangesOfOtherProcesses) {
  CFStringRef app = CFSTR("com.tesquali.prefs-merge-test");
  CFPreferencesSetAppValue(CFSTR("Mine"), CFSTR("one"), app);
  CFPreferencesSetAppValue(CFSTR("Shared"), CFSTR("mine"), app);
  // Once written, "Mine" is no longer a pending change, so its later removal from the file is
  // accepted instead of undone.
  ASSERT_TRUE(CFPreferencesAppSynchronize(app));

  // Another process rewrites the file: it drops "Mine", changes "Shared" and adds "Theirs".
  const void* keys[] = {CFSTR("Shared"), CFSTR("Theirs")};
  const void* values[] = {CFSTR("theirs"), CFSTR("two")};
  Ref outside(
      CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  WritePlist(file("com.tesquali.prefs-merge-test"), outside.get());

  // Until the next synchronisation this process keeps what it read.
  EXPECT_EQ(Text(Ref(CFPreferencesCopyAppValue(CFSTR("Theirs"), app))), "<null>");
  // A change of this process wins for its key; the other keys come from the file.
  CFPreferencesSetAppValue(CFSTR("Shared"), CFSTR("mine again"), app);
  ASSERT_TRUE(CFPreferencesAppSynchronize(app));
  EXPECT_EQ(Text(Ref(CFPreferencesCopyAppValue(CFSTR("Theirs"), app))), "two");
  EXPECT_EQ(Text(Ref(CFPreferencesCopyAppValue(CFSTR("Shared"), app))), "mine again");
  EXPECT_EQ(Text(Ref(CFPreferencesCopyAppValue(CFSTR("Mine"), app))), "<null>");
  Ref onDisk = ReadPlist(file("com.tesquali.prefs-merge-test"));
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(CFDictionaryGetCount(as<CFDictionaryRef>(onDisk)), 2);
  EXPECT_EQ(Text(CFDictionaryGetValue(as<CFDictionaryRef>(onDisk), CFSTR("Shared"))), "mine again");
}

TEST_F(PreferencesFile, AFileThatIsNotADictionaryReadsEmptyAndIsReplaced) {
  std::filesystem::create_directories(folder());
  for (const char* text : {"not a property list", "<plist version=\"1.0\"><array/></plist>"}) {
    // Each text gets its own domain, "text" or "array" by its first character, so the second pass
    // cannot see values kept in memory from the first.
    std::string domain = std::string("com.tesquali.prefs-bad-") + (text[0] == 'n' ? "text" : "array");
    std::ofstream(file(domain)) << text;
    Ref app = Str(domain.c_str());
    EXPECT_FALSE(CFPreferencesCopyKeyList(S(app), kCFPreferencesCurrentUser, kCFPreferencesAnyHost)) << domain;
    CFPreferencesSetAppValue(CFSTR("Key"), CFSTR("value"), S(app));
    ASSERT_TRUE(CFPreferencesAppSynchronize(S(app)));
    Ref onDisk = ReadPlist(file(domain));
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(CFGetTypeID(onDisk.get()), CFDictionaryGetTypeID());
    EXPECT_EQ(Text(CFDictionaryGetValue(as<CFDictionaryRef>(onDisk), CFSTR("Key"))), "value");
  }
}

TEST_F(PreferencesFile, DomainsThatCannotBeFileNamesStayInMemory) {
  // Synchronising must report failure for these names, yet the value stays readable in this
  // process, as "a/b" shows below.
  for (const char* domain : {"../escape", "a/b", "..", ""}) {
    Ref app = Str(domain);
    CFPreferencesSetAppValue(CFSTR("Key"), CFSTR("value"), S(app));
    EXPECT_FALSE(CFPreferencesAppSynchronize(S(app))) << domain;
  }
  Ref kept(CFPreferencesCopyAppValue(CFSTR("Key"), CFSTR("a/b")));
  EXPECT_EQ(Text(kept), "value");
  // Where "../escape" would land if it were simply joined to the folder.
  EXPECT_FALSE(std::filesystem::exists(home + "/.config/zelk/escape.plist"));
  EXPECT_FALSE(std::filesystem::exists(folder()));
}

TEST_F(PreferencesFile, ValuesThatAreNotPropertyListsAreRefused) {
  CFStringRef app = CFSTR("com.tesquali.prefs-refused");
  Ref url(CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp"), kCFURLPOSIXPathStyle, true));
  CFPreferencesSetAppValue(CFSTR("Url"), url.get(), app);
  CFPreferencesSetAppValue(CFSTR("Fine"), kCFBooleanTrue, app);
  // The URL is refused when it is set, so it already reads as null before synchronising.
  EXPECT_FALSE(Ref(CFPreferencesCopyAppValue(CFSTR("Url"), app)));
  EXPECT_TRUE(CFPreferencesAppSynchronize(app));  // one bad value does not block the others
  EXPECT_TRUE(CFPreferencesGetAppBooleanValue(CFSTR("Fine"), app, nullptr));
}

}  // namespace
