// The application's copy buffer of photo settings: one instance made on demand, its shut-down,
// and the archive it holds across stores.
#include <gtest/gtest.h>

#include "HMCopyPasteBuffer.h"
#include "QVQtCF.h"

namespace {

CFDataRef Archive(const char* text) { return QVQtCF::createData(QByteArray(text)); }

TEST(CopyBuffer, SharedInstanceAndShutdown) {
  HMCopyPasteBuffer::shutdown();
  EXPECT_EQ(HMCopyPasteBuffer::sharedInstance(), nullptr);
  EXPECT_EQ(HMCopyPasteBuffer::shutdown(), 1026);

  ASSERT_EQ(HMCopyPasteBuffer::initialize(), 0);
  HMCopyPasteBuffer* first = HMCopyPasteBuffer::sharedInstance();
  ASSERT_NE(first, nullptr);
  CFDataRef settings = Archive("copied");
  first->setCopyOfSettings(settings);
  CFRelease(settings);

  // A module holding a reference across the shut-down still uses the buffer.
  HMCopyPasteBuffer* held = HMCopyPasteBuffer::sharedInstanceAddRef();
  ASSERT_EQ(held, first);
  EXPECT_EQ(HMCopyPasteBuffer::shutdown(), 0);
  EXPECT_EQ(HMCopyPasteBuffer::shutdown(), 1026) << "a second shutdown";
  EXPECT_EQ(HMCopyPasteBuffer::sharedInstance(), nullptr);
  EXPECT_TRUE(held->hasCopy());
  held->Release();

  // After the shut-down a fresh, empty buffer is made on demand.
  HMCopyPasteBuffer* fresh = HMCopyPasteBuffer::sharedInstanceAddRef();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(HMCopyPasteBuffer::sharedInstance(), fresh);
  EXPECT_FALSE(fresh->hasCopy());
  EXPECT_EQ(fresh->getCopyOfSettings(), nullptr);
  fresh->Release();
  EXPECT_EQ(HMCopyPasteBuffer::shutdown(), 0);
}

TEST(CopyBuffer, StoresKeepTheArchiveValid) {
  HMCopyPasteBuffer* buffer = HMCopyPasteBuffer::sharedInstanceAddRef();
  ASSERT_NE(buffer, nullptr);
  struct Step {
    const char* what;
    const char* store;  // null stores none
    bool again;         // store the archive the buffer holds
    const char* expect;
  } steps[] = {
      {"a first copy", "one", false, "one"},
      {"the held archive again", nullptr, true, "one"},
      {"another copy replaces it", "two", false, "two"},
      {"none empties the buffer", nullptr, false, nullptr},
  };
  for (const Step& step : steps) {
    if (step.again) {
      // With only the buffer's own retain on it, storing it again must not free it first.
      CFDataRef held = buffer->getCopyOfSettings();
      ASSERT_NE(held, nullptr) << step.what;
      CFRelease(held);
      buffer->setCopyOfSettings(held);
    } else if (step.store) {
      CFDataRef archive = Archive(step.store);
      buffer->setCopyOfSettings(archive);
      CFRelease(archive);
    } else {
      buffer->setCopyOfSettings(nullptr);
    }
    CFDataRef got = buffer->getCopyOfSettings();
    EXPECT_EQ(buffer->hasCopy(), step.expect != nullptr) << step.what;
    if (step.expect) {
      ASSERT_NE(got, nullptr) << step.what;
      EXPECT_EQ(QVQtCF::toByteArray(got), QByteArray(step.expect)) << step.what;
      CFRelease(got);
    } else {
      EXPECT_EQ(got, nullptr) << step.what;
    }
  }
  buffer->Release();
  HMCopyPasteBuffer::shutdown();
}

}  // namespace
