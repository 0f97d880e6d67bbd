// Padding, patterns, alpha channels and unique identifiers.
#include <CoreFoundation/CFString.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QVUtilsString.h"
#include "QVUtilsValues.h"
#include "StdRegex.h"

// Runs small helpers on local buffers and compares the results exactly, with no state shared
// between tests. Buffers are prefilled or one element too long where it matters, so a write past
// the requested length shows up. The buffer helpers return 0 on success and 1005 for bad
// arguments; adding alpha returns 1025 for a pixel layout it does not take.
TEST(Memory, PadCountAndFloatEquality) {
  EXPECT_EQ(3u, QVUtilsGetPadCount(5, 4));
  EXPECT_EQ(0u, QVUtilsGetPadCount(8, 4));
  EXPECT_EQ(0u, QVUtilsGetPadCount(0, 4));
  EXPECT_EQ(1u, QVUtilsGetPadCount(1, 2));
  // An alignment of 0 gives no padding instead of a division by zero.
  EXPECT_EQ(0u, QVUtilsGetPadCount(7, 0));
  EXPECT_TRUE(QVUtilsIsFloatEqual(1.0f, 1.05f, 0.1f));
  EXPECT_FALSE(QVUtilsIsFloatEqual(1.0f, 1.2f, 0.1f));
  EXPECT_TRUE(QVUtilsIsFloatEqual(-2.0f, -2.0f, 0.0f));
}

TEST(Memory, Patterns) {
  const uint8_t pattern[3] = {1, 2, 3};
  uint8_t buffer[10];
  std::memset(buffer, 0xAA, sizeof buffer);
  // Ten bytes are not a whole number of 3-byte patterns. The call is refused before anything is
  // written, as the untouched 0xAA bytes show.
  EXPECT_EQ(1005, QVUtilsMemFillPattern(pattern, 3, buffer, 10));
  for (uint8_t b : buffer) EXPECT_EQ(0xAA, b);
  EXPECT_EQ(0, QVUtilsMemFillPattern(pattern, 3, buffer, 9));
  const uint8_t expect[9] = {1, 2, 3, 1, 2, 3, 1, 2, 3};
  EXPECT_EQ(0, std::memcmp(expect, buffer, 9));
  EXPECT_EQ(0xAA, buffer[9]);
  EXPECT_TRUE(QVUtilsMemComparePattern(pattern, 3, buffer, 9));
  EXPECT_FALSE(QVUtilsMemComparePattern(pattern, 3, buffer, 10));
  buffer[7] = 9;
  EXPECT_FALSE(QVUtilsMemComparePattern(pattern, 3, buffer, 9));
  // A length of 0 matches although buffer[7] was just changed, while an empty pattern matches
  // nothing.
  EXPECT_TRUE(QVUtilsMemComparePattern(pattern, 3, buffer, 0));
  EXPECT_FALSE(QVUtilsMemComparePattern(pattern, 0, buffer, 9));
  EXPECT_EQ(1005, QVUtilsMemFillPattern(pattern, 0, buffer, 9));
}

TEST(Transparency, AddInPlace) {
  // The buffer has room for four channels but starts as nine packed bytes. The first pixel's alpha
  // lands on byte 3, where the second pixel's first channel still sits, so a plain front-to-back
  // pass would destroy unread input.
  uint8_t px8[4 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_EQ(0, QVUtilsAddTransparency(px8, 3, 3, 1));
  const uint8_t want8[12] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
  EXPECT_EQ(0, std::memcmp(want8, px8, 12));

  // The last argument is the bytes per channel; with 2, opaque is 65535 instead of 255.
  uint16_t px16[4 * 2] = {100, 200, 300, 400, 500, 600};
  ASSERT_EQ(0, QVUtilsAddTransparency(px16, 2, 3, 2));
  const uint16_t want16[8] = {100, 200, 300, 65535, 400, 500, 600, 65535};
  EXPECT_EQ(0, std::memcmp(want16, px16, sizeof want16));

  EXPECT_EQ(1005, QVUtilsAddTransparency(nullptr, 1, 3, 1));
  EXPECT_EQ(1025, QVUtilsAddTransparency(px8, 1, 4, 1));
  EXPECT_EQ(1025, QVUtilsAddTransparency(px8, 1, 3, 4));
}

TEST(Transparency, RemoveFlattensOnWhite) {
  // Pixels six bytes apart; the destination gets exactly three bytes per pixel.
  const uint8_t src[] = {10,  20,  30,  255, 0, 0,  //
                         0,   100, 255, 0,   0, 0,  //
                         0,   100, 200, 128, 0, 0,  //
                         200, 0,   50,  1,   0, 0};
  uint8_t dst[13];
  std::memset(dst, 0x5A, sizeof dst);
  ASSERT_EQ(0, QVUtilsRemoveTransparency(src, dst, 4, 6, 3));
  // a = alpha * 0.003921569, k = (1 - a) * 255, v * a + k rounded.
  const uint8_t want[12] = {10, 20, 30, 255, 255, 255, 127, 177, 227, 255, 254, 254};
  // Third pixel: alpha 128 gives a = 0.50196 and k = 127, so 0, 100 and 200 become 127, 177.2 and
  // 227.4, stored as 127, 177 and 227. Alpha 0 gives pure white whatever the colour.
  EXPECT_EQ(0, std::memcmp(want, dst, 12));
  EXPECT_EQ(0x5A, dst[12]);
  EXPECT_EQ(1005, QVUtilsRemoveTransparency(src, dst, 1, 4, 4));
  EXPECT_EQ(1005, QVUtilsRemoveTransparency(nullptr, dst, 1, 4, 3));
}

TEST(UniqueID, UpperCaseGroupsAndDistinct) {
  CFStringRef a = QVUtilsCreateUniqueIDString();
  CFStringRef b = QVUtilsCreateUniqueIDString();
  ASSERT_TRUE(a && b);
  const std::string sa = QVUtilsCFStringToStdString(a);
  // regex_match must cover the whole string, so braces, lower-case digits or stray characters
  // would fail.
  EXPECT_TRUE(std::regex_match(sa, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << sa;
  EXPECT_NE(sa, QVUtilsCFStringToStdString(b));
  CFRelease(a);
  CFRelease(b);
}
