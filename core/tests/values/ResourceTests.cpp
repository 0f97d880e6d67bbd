// Reading a file from a bundle's resources folder, by bundle identifier.
#include <CoreFoundation/CFBundle.h>
#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "QVUtilsValues.h"

namespace fs = std::filesystem;

class BlobResource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/qv-values-XXXXXX";
    root = mkdtemp(pattern);
    setenv("ZELK_HOME", root.c_str(), 1);
    const fs::path bundle = fs::path(root) / "Test.bundle";
    fs::create_directories(bundle / "Contents" / "Resources" / "sub");
    std::ofstream(bundle / "Contents" / "Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.example.values-test</string></dict></plist>\n";
    std::ofstream(bundle / "Contents" / "Resources" / "blob.bin", std::ios::binary) << std::string("\x01\x00\x02zz", 5);
    std::ofstream(bundle / "Contents" / "Resources" / "sub" / "inner.txt") << "inner";
    std::ofstream(fs::path(root) / "secret.txt") << "outside";
    CFStringRef path = CFStringCreateWithCString(nullptr, bundle.c_str(), kCFStringEncodingUTF8);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, true);
    handle = CFBundleCreate(nullptr, url);
    CFRelease(url);
    CFRelease(path);
  }
  static void TearDownTestSuite() {
    if (handle) CFRelease(handle);
    fs::remove_all(root);
  }

  static inline std::string root;
  static inline CFBundleRef handle = nullptr;
};

TEST_F(BlobResource, ReadsTheWholeFile) {
  ASSERT_NE(nullptr, handle);
  CFDataRef data = nullptr;
  ASSERT_EQ(0, QVUtilsGetBlobResourceCopy(CFSTR("com.example.values-test"), nullptr, CFSTR("blob.bin"), &data));
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(std::string("\x01\x00\x02zz", 5),
            std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data))));
  CFRelease(data);
  ASSERT_EQ(0, QVUtilsGetBlobResourceCopy(CFSTR("com.example.values-test"), nullptr, CFSTR("sub/inner.txt"), &data));
  EXPECT_EQ(5, CFDataGetLength(data));
  CFRelease(data);
}

TEST_F(BlobResource, MissingAndRefusedNames) {
  CFDataRef data = reinterpret_cast<CFDataRef>(1);
  EXPECT_EQ(ENOENT, QVUtilsGetBlobResourceCopy(CFSTR("com.example.values-test"), nullptr, CFSTR("none.bin"), &data));
  EXPECT_EQ(nullptr, data);
  EXPECT_EQ(ENOENT, QVUtilsGetBlobResourceCopy(CFSTR("com.example.no-such-bundle"), nullptr, CFSTR("blob.bin"), &data));
  for (CFStringRef name : {CFSTR("../../secret.txt"), CFSTR("sub/../../x"), CFSTR("/etc/passwd"), CFSTR(""), CFSTR("..")})
    EXPECT_EQ(1005, QVUtilsGetBlobResourceCopy(CFSTR("com.example.values-test"), nullptr, name, &data));
  EXPECT_EQ(1005, QVUtilsGetBlobResourceCopy(nullptr, nullptr, CFSTR("blob.bin"), nullptr));
}
