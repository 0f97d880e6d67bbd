// LibRaw's version through the image-format interface: the text of the installed library,
// none while the library cannot be found, and found again once it can.
#include <gtest/gtest.h>
#include <libraw/libraw_version.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "QVImageFormat.h"

namespace {

std::string Text(CFStringRef text) {
  char buffer[128] = {};
  if (text) CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

TEST(LibRawVersion, NoneUntilTheLibraryIsFoundThenItsText) {
  char folder[] = "/tmp/librawversion-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  // The codec folder override holds no LibRaw: no version, and nothing stands for later.
  setenv("QVDOC_CODEC_DIR", folder, 1);
  EXPECT_EQ(QVImageFormatGetLibRawVersion(), nullptr);
  unsetenv("QVDOC_CODEC_DIR");
  rmdir(folder);

  CFStringRef version = QVImageFormatGetLibRawVersion();
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(Text(version), LIBRAW_VERSION_STR);
  CFRelease(version);
}

}  // namespace
