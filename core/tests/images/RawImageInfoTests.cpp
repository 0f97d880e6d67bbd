// Raw image infos: construction values, copies sharing or copying the image or data.
#include <CoreFoundation/CFData.h>

#include "ImageTestSupport.h"
#include "QVRawImageInfo.h"

namespace {

TEST(CFAImageInfo, NewInfoAndSharedOrCopiedImage) {
  QVCFAImageInfoRef info = QVCFAImageInfoCreate();
  EXPECT_EQ(QVCFAImageInfoGetOrientation(info), 0);
  EXPECT_EQ(QVCFAImageInfoGetVersion(info), 2);
  EXPECT_EQ(QVCFAImageInfoGetCurrentVersion(), 2);
  EXPECT_EQ(QVCFAImageInfoGetPattern(info), 0);
  EXPECT_TRUE(QVCFAImageInfoGetFixHotPixels(info));
  EXPECT_EQ(QVCFAImageInfoGetImage(info), nullptr);
  EXPECT_FALSE(QVCFAImageInfoIsValid(info));
  EXPECT_FALSE(QVCFAImageInfoIsValid(nullptr));

  Image image = ImageWith<uint16_t>({0, 0, 4, 2}, 1, Pattern<uint16_t>(8), 1);
  QVCFAImageInfoSetImage(info, image);
  EXPECT_TRUE(QVCFAImageInfoIsValid(info));
  QVCFAImageInfoSetFixHotPixels(info, false);
  QVCFAImageInfoSetPattern(info, 0x94949494);
  QVCFAImageInfoSetOrientation(info, 6);

  QVCFAImageInfoRef shared = nullptr, copied = nullptr;
  ASSERT_EQ(QVCFAImageInfoCreateCopy(info, true, &shared), 0);
  ASSERT_EQ(QVCFAImageInfoCreateCopy(info, false, &copied), 0);
  EXPECT_EQ(QVCFAImageInfoGetImage(shared), image.get());
  EXPECT_NE(QVCFAImageInfoGetImage(copied), image.get());
  EXPECT_TRUE(QVImageEqual(QVCFAImageInfoGetImage(copied), image));
  for (QVCFAImageInfoRef c : {shared, copied}) {
    EXPECT_FALSE(QVCFAImageInfoGetFixHotPixels(c));
    EXPECT_EQ(QVCFAImageInfoGetPattern(c), int32_t(0x94949494));
    EXPECT_EQ(QVCFAImageInfoGetOrientation(c), 6);
    QVCFAImageInfoRelease(c);
  }
  QVCFAImageInfoRelease(info);
}

TEST(LinearImageInfo, NewInfoAndCopiedData) {
  QVLinearImageInfoRef info = QVLinearImageInfoCreate();
  EXPECT_EQ(QVLinearImageInfoGetVersion(info), 3);
  EXPECT_EQ(QVLinearImageInfoGetCurrentVersion(), 3);
  EXPECT_EQ(QVLinearImageInfoGetProxyData(info), nullptr);
  QVLinearImageInfoRef empty = nullptr;
  ASSERT_EQ(QVLinearImageInfoCreateCopy(info, false, &empty), 0);
  EXPECT_EQ(QVLinearImageInfoGetProxyData(empty), nullptr);
  QVLinearImageInfoRelease(empty);

  const UInt8 bytes[] = {1, 2, 3, 4, 5};
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes, sizeof bytes);
  QVLinearImageInfoSetProxyData(info, data);
  QVLinearImageInfoSetVersion(info, 4);
  QVLinearImageInfoRef shared = nullptr, copied = nullptr;
  ASSERT_EQ(QVLinearImageInfoCreateCopy(info, true, &shared), 0);
  ASSERT_EQ(QVLinearImageInfoCreateCopy(info, false, &copied), 0);
  EXPECT_EQ(QVLinearImageInfoGetProxyData(shared), data);
  EXPECT_NE(QVLinearImageInfoGetProxyData(copied), data);
  EXPECT_TRUE(CFEqual(QVLinearImageInfoGetProxyData(copied), data));
  EXPECT_EQ(QVLinearImageInfoGetVersion(copied), 4);
  QVLinearImageInfoRelease(shared);
  QVLinearImageInfoRelease(copied);
  QVLinearImageInfoRelease(info);
  CFRelease(data);
}

}  // namespace
