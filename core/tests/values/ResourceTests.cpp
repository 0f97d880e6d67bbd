// Reading a file from a bundle's resources folder, by bundle identifier.
#include <CoreFoundation/CFBundle.h>
#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "QVUtilsValues.h"
#include "ZelkTestSupport.h"

// Builds a small bundle in a temporary folder once for the whole suite, then reads its resources
// by bundle identifier. The CFBundle made in the setup is held until teardown, because
// CoreFoundation finds by identifier only bundles that already exist in the process. Teardown lets
// go of the bundle before the folder is removed.
class BlobResource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home.emplace("qv-values");
    const std::string bundle = home->File("Test.bundle");
    zelktest::WriteFile(bundle + "/Contents/Info.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>CFBundleIdentifier</key><string>com.example.values-test</string></dict></plist>\n");
    // The length is given because the content has a zero byte; built from a plain C string it
    // would end after the first byte.
    zelktest::WriteFile(bundle + "/Contents/Resources/blob.bin", std::string("\x01\x00\x02zz", 5));
    zelktest::WriteFile(bundle + "/Contents/Resources/sub/inner.txt", "inner");
    zelktest::WriteFile(home->File("secret.txt"), "outside");
    CFURLRef url = zelktest::FileURL(bundle, true);
    handle = CFBundleCreate(nullptr, url);
    CFRelease(url);
  }
  static void TearDownTestSuite() {
    if (handle) CFRelease(handle);
    home.reset();
  }

  static inline std::optional<zelktest::TempHome> home;
  static inline CFBundleRef handle = nullptr;
};

TEST_F(BlobResource, ReadsTheWholeFile) {
  ASSERT_NE(nullptr, handle);
  CFDataRef data = nullptr;
  ASSERT_EQ(0, QVUtilsGetBlobResourceCopy(CFSTR("com.example.values-test"), nullptr, CFSTR("blob.bin"), &data));
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(std::string("\x01\x00\x02zz", 5),
            std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data))));
  // A successful call hands over a reference, so it is released before data is reused for the next
  // read.
  CFRelease(data);
  ASSERT_EQ(0, QVUtilsGetBlobResourceCopy(CFSTR("com.example.values-test"), nullptr, CFSTR("sub/inner.txt"), &data));
  EXPECT_EQ(5, CFDataGetLength(data));
  CFRelease(data);
}

TEST_F(BlobResource, MissingAndRefusedNames) {
  // Starts as a non-null dummy so that the null check below proves a failed call clears the
  // output.
  CFDataRef data = reinterpret_cast<CFDataRef>(1);
  EXPECT_EQ(ENOENT, QVUtilsGetBlobResourceCopy(CFSTR("com.example.values-test"), nullptr, CFSTR("none.bin"), &data));
  EXPECT_EQ(nullptr, data);
  // An unknown bundle gives the same code as a missing file, so callers cannot tell the two apart.
  EXPECT_EQ(ENOENT, QVUtilsGetBlobResourceCopy(CFSTR("com.example.no-such-bundle"), nullptr, CFSTR("blob.bin"), &data));
  // These names are refused with 1005 and not reported as ENOENT, so the name is judged before any
  // lookup. The second one starts inside a real subfolder and only then climbs out of the
  // resources folder.
  for (CFStringRef name :
       {CFSTR("../../secret.txt"), CFSTR("sub/../../x"), CFSTR("/etc/passwd"), CFSTR(""), CFSTR("..")})
    EXPECT_EQ(1005, QVUtilsGetBlobResourceCopy(CFSTR("com.example.values-test"), nullptr, name, &data));
  EXPECT_EQ(1005, QVUtilsGetBlobResourceCopy(nullptr, nullptr, CFSTR("blob.bin"), nullptr));
}
