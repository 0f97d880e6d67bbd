// Failures of colour management are logged once, where they are detected, however many
// layers pass them up: one event line per failed call.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Colour2TestSupport.h"
#include "QVColorCube.h"

namespace {

// The caller owns the returned dictionary and must release it. The CFType callbacks make the
// dictionary retain icc, so the caller's own reference is unaffected.
CFDictionaryRef CreateInfoWithICC(CFDataRef icc) {
  CFMutableDictionaryRef info = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                          &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(info, kImageFieldICCData, icc);
  return info;
}

}  // namespace

TEST(ColourFailureLog, EachFailureIsLoggedOnce) {
  // The profile named empty must stay without data: the junk bytes are refused by it first, and
  // the later cube object case relies on it still being empty.
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe)), empty(QVColorProfileCreate());
  // A cube is stored in the source profile itself, so the CMYK case works on a private copy
  // instead of the shared standard profile.
  Profile own(QVColorProfileCreate());
  {
    CFDataRef bytes = QVColorProfileCreateICCData(srgb);
    ASSERT_EQ(0, QVColorProfileSetICCData(own, bytes));
    CFRelease(bytes);
  }
  Image floats = MakeImage({0, 0, 4, 4}, 32, 4, 1, 2, 1);  // float with alpha: refused
  Image rgb = MakeImage({0, 0, 4, 4}, 8, 3, 1, 2);
  const _QVRect r = {0, 0, 4, 4};
  // At 200 bytes this is longer than the 128-byte ICC header, so its content and not its length
  // causes the failure.
  const std::vector<uint8_t> junkBytes(200, 0x5A);
  CFHolder<CFDataRef> junk(CreateData(junkBytes));
  CFHolder<CFURLRef> nowhere(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, CFSTR("/nonexistent/zelk/None.icc"),
                                                           kCFURLPOSIXPathStyle, false));

  struct Case {
    const char* what;
    int code;  // the event the failure logs
    // Returns the failure code. Calls that give back an object have no code, so their wrappers
    // turn a failure into the expected one; for these only the log shows which event really
    // occurred.
    std::function<int()> call;
  };
  const Case cases[] = {
      {"named file missing", 1003,
       [] {
         QVColorProfileRef p = QVColorProfileCreateFromDisk(CFSTR("No Such Profile.icc"));
         if (p) QVColorProfileRelease(p);
         return p ? 0 : 1003;
       }},
      {"unknown standard code", 1001,
       [] {
         QVColorProfileRef p = QVColorProfileCreateStandard(0x61626364);
         if (p) QVColorProfileRelease(p);
         return p ? 0 : 1001;
       }},
      {"ICC bytes that do not open", 1003, [&] { return QVColorProfileSetICCData(empty, junk.get()); }},
      {"info dictionary with bad ICC bytes", 1003,
       [&] {
         CFHolder<CFDictionaryRef> info(CreateInfoWithICC(junk.get()));
         QVColorProfileRef p = QVColorProfileCreateWithInfo(info.get());
         // Failure is read from the validity of the profile, not from the pointer.
         const bool valid = QVColorProfileIsValid(p);
         QVColorProfileRelease(p);
         return valid ? 0 : 1003;
       }},
      {"float image with alpha converted", 1020, [&] { return QVColorProfileConvertProfile(srgb, adobe, floats, floats, r, 2); }},
      {"float image with alpha on the display", 1020, [&] { return QVColorProfileApplyToImage(srgb, floats); }},
      {"float destination of a rectangle", 1020, [&] { return QVColorProfileApplyToImageRect(srgb, rgb, floats, r); }},
      {"cube of a CMYK space", 1052, [&] { return QVColorProfileCreateRGBColorCube4(own, adobe, kQVColorSpaceCMYK); }},
      {"cube object of an empty profile", 1026,
       [&] {
         QVColorCubeRef cube = QVColorCubeCreateFromProfiles(empty, adobe, kQVColorSpaceRGB);
         if (cube) QVColorCubeRelease(cube);
         return cube ? 0 : 1026;
       }},
      {"description of no file", 1005,
       [] {
         QVColorProfileDescRef desc = nullptr;
         return QVColorProfileDescMakeFromPath(nullptr, &desc);
       }},
      {"import of a missing file", 1003,
       [&] {
         QVColorProfileDescRef desc = nullptr;
         return QVColorProfileImportUserColorProfile(nowhere.get(), &desc);
       }},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, made before the call, keeps lines of earlier cases out of the
    // counts.
    LogCapture log;
    EXPECT_EQ(c.code, c.call()) << c.what;
    // The total catches a second layer logging under another code: 1003 followed by 1005 counts 2
    // here, while the check for 1003 alone would still find 1.
    EXPECT_EQ(1, log.Count("Event (")) << c.what << ":\n" << log.All();
    EXPECT_EQ(1, log.Count("Event (" + std::to_string(c.code) + ")")) << c.what;
  }
}
