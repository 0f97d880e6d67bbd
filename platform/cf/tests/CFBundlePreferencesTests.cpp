// Tests of CFBundle (main bundle info from the build and its run-time override, loadable
// bundle folders) and CFPreferences (app values, fallback, copies, typed getters).
#include "CFTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace cftest;

// Checks the info the build compiles in, with no override active. The bundle comes from a Get
// function, so it is borrowed and not wrapped in a Ref.
TEST(CFBundle, MainBundleInfoFromTheBuild) {
  CFBundleRef main = CFBundleGetMainBundle();
  ASSERT_TRUE(main);
  // Repeated calls must hand out the same object, not an equal one.
  EXPECT_EQ(main, CFBundleGetMainBundle());
  EXPECT_EQ(Text(CFBundleGetIdentifier(main)), ZELK_BUNDLE_IDENTIFIER);
  EXPECT_EQ(Text(CFBundleGetValueForInfoDictionaryKey(main, kCFBundleVersionKey)), ZELK_BUNDLE_VERSION);
  EXPECT_TRUE(CFBundleGetValueForInfoDictionaryKey(main, CFSTR("CFBundleShortVersionString")));
  EXPECT_TRUE(CFBundleGetValueForInfoDictionaryKey(main, CFSTR("NSHumanReadableCopyright")));
  EXPECT_EQ(Text(CFBundleGetValueForInfoDictionaryKey(main, kCFBundleNameKey)), "cf_tests");
  // The number packs the version as hex digits: 17 for the major part, 0 and 0 for the next two,
  // then 80 for a final release and 00. The fourth part of the text leaves no trace in it.
  EXPECT_EQ(CFBundleGetVersionNumber(main), 0x17008000u);  // "17.0.0.1"
  EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR(ZELK_BUNDLE_IDENTIFIER)), main);

  // Copy functions return owned references, hence the Ref wrappers here.
  Ref exe(CFBundleCopyExecutableURL(main));
  Ref last(CFURLCopyLastPathComponent(static_cast<CFURLRef>(exe.get())));
  EXPECT_EQ(Text(last), "cf_tests");
  EXPECT_TRUE(CFBundleGetFunctionPointerForName(main, CFSTR("CFBundleGetMainBundle")));
}

// The override is merged over the build's info: keys it names win, and keys it leaves out keep
// their old value.
TEST(CFBundle, MainBundleInfoCanBeReplacedAtRunTime) {
  CFBundleRef main = CFBundleGetMainBundle();
  // Fetched before the override and deliberately not retained, so that the count below reads it
  // after the main bundle's info has changed.
  CFDictionaryRef before = CFBundleGetInfoDictionary(main);
  const void* keys[] = {kCFBundleIdentifierKey, CFSTR("CFBundleShortVersionString")};
  const void* values[] = {CFSTR("com.example.helper"), CFSTR("2.5")};
  Ref info(
      CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  CFBundleSetMainBundleInfo(as<CFDictionaryRef>(info));
  EXPECT_EQ(Text(CFBundleGetIdentifier(main)), "com.example.helper");
  EXPECT_EQ(Text(CFBundleGetValueForInfoDictionaryKey(main, CFSTR("CFBundleShortVersionString"))), "2.5");
  EXPECT_EQ(Text(CFBundleGetValueForInfoDictionaryKey(main, kCFBundleVersionKey)), ZELK_BUNDLE_VERSION);  // kept
  EXPECT_EQ(CFDictionaryGetCount(before), 7);  // a borrowed earlier dictionary stays valid
  // The override is state of the whole process. Null takes it back, so tests that expect the
  // build's identifier work in any order.
  CFBundleSetMainBundleInfo(nullptr);
  EXPECT_EQ(Text(CFBundleGetIdentifier(main)), ZELK_BUNDLE_IDENTIFIER);
}

// Builds a small bundle on disk, with Info.plist, a resource and an executable, then opens it and
// follows it from lookup to the first symbol. The executable must still be unloaded when the
// symbol part begins.
TEST(CFBundle, LoadableBundleFolder) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/cf_bundle_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string root = pattern;
  std::string folder = root + "/Sample.bundle";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // mkdir makes one level at a time, so parents come before children.
  ASSERT_EQ(mkdir((folder + "/Contents").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((folder + "/Contents/Linux").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((folder + "/Contents/Resources").c_str(), 0700), 0);
  // The stream is a temporary that closes at the end of the statement, so the whole plist is on
  // disk before CFBundleCreate reads it.
  std::ofstream((folder + "/Contents/Info.plist").c_str())
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>CFBundleIdentifier</key><string>com.example.sample</string>"
         "<key>CFBundleExecutable</key><string>Sample</string>"
         "<key>CFBundleVersion</key><string>1.2.3</string></dict></plist>\n";
  std::ofstream((folder + "/Contents/Resources/strings.txt").c_str()) << "hello";
  // The link's name is the CFBundleExecutable value plus ".so", inside the platform folder; it
  // points at a library built separately for the tests.
  ASSERT_EQ(symlink(CF_TEST_BUNDLE_OBJECT, (folder + "/Contents/Linux/Sample.so").c_str()), 0);

  Ref path = Str(folder.c_str());
  Ref url(CFURLCreateWithFileSystemPath(nullptr, S(path), kCFURLPOSIXPathStyle, true));
  CFBundleRef bundle = CFBundleCreate(nullptr, static_cast<CFURLRef>(url.get()));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(CFBundleCreate(nullptr, static_cast<CFURLRef>(url.get())), bundle);  // one per folder
  EXPECT_EQ(Text(CFBundleGetIdentifier(bundle)), "com.example.sample");
  // "1.2.3" packs as 01 for the major part, 2, 3, then 80 and 00.
  EXPECT_EQ(CFBundleGetVersionNumber(bundle), 0x01238000u);
  EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("com.example.sample")), bundle);
  // Name and extension are passed apart and joined to "strings.txt" in the Resources folder.
  Ref resource(CFBundleCopyResourceURL(bundle, CFSTR("strings"), CFSTR("txt"), nullptr));
  ASSERT_TRUE(resource);
  Ref resourcePath(CFURLCopyFileSystemPath(static_cast<CFURLRef>(resource.get()), kCFURLPOSIXPathStyle));
  EXPECT_EQ(Text(resourcePath), folder + "/Contents/Resources/strings.txt");
  EXPECT_EQ(CFBundleCopyResourceURL(bundle, CFSTR("missing"), CFSTR("txt"), nullptr), nullptr);

  // Neither creating the bundle nor finding a resource may load the code; asking for the first
  // function below does. Moving this check down would make it fail.
  EXPECT_FALSE(CFBundleIsExecutableLoaded(bundle));
  auto answer =
      reinterpret_cast<int (*)()>(CFBundleGetFunctionPointerForName(bundle, CFSTR("zelk_test_bundle_answer")));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer(), 42);
  EXPECT_TRUE(CFBundleIsExecutableLoaded(bundle));
  EXPECT_STREQ(static_cast<const char*>(CFBundleGetDataPointerForName(bundle, CFSTR("zelk_test_bundle_name"))),
               "test bundle");
  // A missing symbol gives null even though the executable is loaded by now.
  EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle, CFSTR("no_such_symbol")), nullptr);

  // This folder is never created, so no bundle may come back for it.
  Ref missing = Str((root + "/Missing.bundle").c_str());
  Ref missingUrl(CFURLCreateWithFileSystemPath(nullptr, S(missing), kCFURLPOSIXPathStyle, true));
  EXPECT_EQ(CFBundleCreate(nullptr, static_cast<CFURLRef>(missingUrl.get())), nullptr);
  // rm unlinks the symbolic link itself and leaves the shared test library in place.
  std::string cleanup = "rm -rf '" + root + "'";
  EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

// Each step uses its own key, so a value set for one check cannot answer another.
TEST(CFPreferences, AppValuesWithFallbackAndCopies) {
  CFStringRef app = CFSTR("com.example.prefs-test");
  EXPECT_EQ(CFPreferencesCopyAppValue(CFSTR("Missing"), app), nullptr);

  // A mutable array is stored on purpose: the store must keep a copy, so the later append leaves
  // its count at 1.
  Ref list(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  CFArrayAppendValue((CFMutableArrayRef)list.get(), CFSTR("first"));
  CFPreferencesSetAppValue(CFSTR("Recent"), list.get(), app);
  CFArrayAppendValue((CFMutableArrayRef)list.get(), CFSTR("added later"));  // not seen by the store
  Ref stored(CFPreferencesCopyAppValue(CFSTR("Recent"), app));
  ASSERT_TRUE(stored);
  EXPECT_EQ(CFArrayGetCount(as<CFArrayRef>(stored)), 1);

  CFPreferencesSetAppValue(CFSTR("GlobalOnly"), CFSTR("global"), kCFPreferencesAnyApplication);
  // The app has no such key itself, so the lookup falls through to the value set for any
  // application.
  Ref global(CFPreferencesCopyAppValue(CFSTR("GlobalOnly"), app));
  EXPECT_EQ(Text(global), "global");

  CFPreferencesSetAppValue(CFSTR("Current"), CFSTR("main"), kCFPreferencesCurrentApplication);
  // Writing under the current-application constant and reading under the main bundle's identifier
  // must reach the same store.
  Ref viaId(CFPreferencesCopyAppValue(CFSTR("Current"), CFBundleGetIdentifier(CFBundleGetMainBundle())));
  EXPECT_EQ(Text(viaId), "main");
  // The same value is also visible when user and host are spelled out.
  Ref viaValue(CFPreferencesCopyValue(CFSTR("Current"), kCFPreferencesCurrentApplication, kCFPreferencesCurrentUser,
                                      kCFPreferencesAnyHost));
  EXPECT_EQ(Text(viaValue), "main");

  // Setting null removes the key, and a later read finds nothing.
  CFPreferencesSetAppValue(CFSTR("Recent"), nullptr, app);
  EXPECT_EQ(CFPreferencesCopyAppValue(CFSTR("Recent"), app), nullptr);
  EXPECT_TRUE(CFPreferencesAppSynchronize(app));
}

// The getters return a plain value, so a stored false or 0 looks like a failure; the valid flag
// tells them apart.
TEST(CFPreferences, TypedGettersAndKeyList) {
  CFStringRef app = CFSTR("com.example.prefs-typed");
  int seven = 7;
  Ref n(CFNumberCreate(nullptr, kCFNumberIntType, &seven));
  CFPreferencesSetAppValue(CFSTR("Count"), n.get(), app);
  CFPreferencesSetAppValue(CFSTR("Enabled"), kCFBooleanTrue, app);
  // A string can serve as a boolean: "YES" reads as true, while "maybe" below gives false with
  // valid cleared.
  CFPreferencesSetAppValue(CFSTR("Word"), CFSTR("YES"), app);
  CFPreferencesSetAppValue(CFSTR("Junk"), CFSTR("maybe"), app);
  Boolean valid = false;
  EXPECT_EQ(CFPreferencesGetAppIntegerValue(CFSTR("Count"), app, &valid), 7);
  EXPECT_TRUE(valid);
  EXPECT_TRUE(CFPreferencesGetAppBooleanValue(CFSTR("Enabled"), app, &valid));
  EXPECT_TRUE(valid);
  EXPECT_TRUE(CFPreferencesGetAppBooleanValue(CFSTR("Word"), app, &valid));
  EXPECT_FALSE(CFPreferencesGetAppBooleanValue(CFSTR("Junk"), app, &valid));
  EXPECT_FALSE(valid);
  // An absent key yields 0 and clears valid, which the earlier getters may have left set.
  EXPECT_EQ(CFPreferencesGetAppIntegerValue(CFSTR("Absent"), app, &valid), 0);
  EXPECT_FALSE(valid);
  Ref keys(CFPreferencesCopyKeyList(app, kCFPreferencesCurrentUser, kCFPreferencesAnyHost));
  ASSERT_TRUE(keys);
  // Count, Enabled, Word and Junk. Reading Absent must not have created a key.
  EXPECT_EQ(CFArrayGetCount(as<CFArrayRef>(keys)), 4);
  // An application without values gives null, not an empty array.
  EXPECT_EQ(CFPreferencesCopyKeyList(CFSTR("com.example.empty"), kCFPreferencesCurrentUser, kCFPreferencesAnyHost),
            nullptr);
}
