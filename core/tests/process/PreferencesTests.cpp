// One preference domain: values written, read back, removed and synchronised.
#include <gtest/gtest.h>

#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include <cstdlib>
#include <string>

#include "CBasePreferences.h"
#include "ZelkTestSupport.h"

namespace {

TEST(Preferences, DomainRoundTrip) {
  zelktest::TempHome home("qvprefs");
  CBasePreferences prefs;
  EXPECT_EQ(prefs.CopyAppValue(CFSTR("Missing")), nullptr);  // no domain yet
  EXPECT_EQ(prefs.SetLocation(nullptr, CFSTR("org.example.prefs-test")), 0);
  int32_t seven = 7;
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven);
  prefs.SetAppValue(CFSTR("Count"), number);
  CFRelease(number);
  EXPECT_TRUE(prefs.Synchronize());
  auto value = static_cast<CFNumberRef>(prefs.CopyAppValue(CFSTR("Count")));
  ASSERT_NE(value, nullptr);
  int32_t read = 0;
  CFNumberGetValue(value, kCFNumberSInt32Type, &read);
  EXPECT_EQ(read, 7);
  CFRelease(value);
  prefs.SetAppValue(CFSTR("Count"), nullptr);
  EXPECT_EQ(prefs.CopyAppValue(CFSTR("Count")), nullptr);
  EXPECT_TRUE(prefs.Synchronize());
}

}  // namespace
