// The JPEG tests' own home (paged images keep their scratch store under it); the image
// store is shut down before the home goes.
#include <gtest/gtest.h>

#include "QVImage.h"
#include "ZelkTestSupport.h"

namespace {
class JpegTestEnvironment : public zelktest::HomeEnvironment {
 public:
  JpegTestEnvironment() : HomeEnvironment("zelk-jpeg") {}
  void TearDown() override {
    QVImageShutdown();
    HomeEnvironment::TearDown();
  }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new JpegTestEnvironment);
}  // namespace
