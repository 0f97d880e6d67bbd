// The EXIF tests' own home (the JPEG reader's paged images keep their scratch store under
// it); the image store is shut down before the home goes.
#include <gtest/gtest.h>

#include "QVImage.h"
#include "ZelkTestSupport.h"

namespace {
class ExifFormatTestEnvironment : public zelktest::HomeEnvironment {
 public:
  ExifFormatTestEnvironment() : HomeEnvironment("zelk-exifformat") {}
  void TearDown() override {
    QVImageShutdown();
    HomeEnvironment::TearDown();
  }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ExifFormatTestEnvironment);
}  // namespace
