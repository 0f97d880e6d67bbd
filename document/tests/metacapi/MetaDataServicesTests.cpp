// The metadata interface's services without a handle: orientation arithmetic, namespace names,
// texts of EXIF codes, camera and lens name corrections and the lens makers.
#include <gtest/gtest.h>

#include <string>

#include "DocTestLog.h"
#include "QVLocale.h"
#include "QVMetaData.h"

namespace {

// The text of a new string (released here); "<none>" for none.
std::string Take(CFStringRef text) {
  // A null reference becomes a marker text, so a table row can expect "no string" and still tell
  // it from an empty one.
  if (!text) return "<none>";
  // The buffer starts zeroed, so a conversion that writes nothing still leaves a terminated text
  // to return.
  char buf[256] = {};
  CFStringGetCString(text, buf, sizeof buf, kCFStringEncodingUTF8);
  // Take uses up one reference. Hand it only strings the caller owns; a borrowed one must be
  // retained first, as the LensMakers test does.
  CFRelease(text);
  return buf;
}

TEST(MetaDataOrientation, TurnsEveryOrientationTheWayItsPictureTurns) {
  // Each row: an orientation and what a quarter turn clockwise, counter-clockwise and a half
  // turn make of it. The mirrored ones (2, 4, 5, 7) turn into each other.
  struct Row {
    QVMetaDataOrientation orientation, clockwise, counterClockwise, halfTurn;
  };
  // Repeated clockwise turns close two separate rings of four: 1, 6, 3, 8 and back to 1, and 2, 7,
  // 4, 5 and back to 2. A new or changed row must keep this, with counter-clockwise as the inverse
  // step and the half turn as two steps.
  const Row rows[] = {{1, 6, 8, 3}, {3, 8, 6, 1}, {6, 3, 1, 8}, {8, 1, 3, 6},
                      {2, 7, 5, 4}, {4, 5, 7, 2}, {5, 2, 4, 7}, {7, 4, 2, 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.orientation);
    // The second argument is a direction code: 1 leaves the orientation alone, 2 turns clockwise,
    // 3 counter-clockwise and 4 by half. CalcRotateDirection answers in the same codes.
    EXPECT_EQ(QVMetaDataCalculateOrientation(r.orientation, 1), r.orientation);
    EXPECT_EQ(QVMetaDataCalculateOrientation(r.orientation, 2), r.clockwise);
    EXPECT_EQ(QVMetaDataCalculateOrientation(r.orientation, 3), r.counterClockwise);
    EXPECT_EQ(QVMetaDataCalculateOrientation(r.orientation, 4), r.halfTurn);
    // The direction found back from the result is the one that made it.
    EXPECT_EQ(QVMetaDataCalcRotateDirection(r.orientation, r.clockwise), 2);
    EXPECT_EQ(QVMetaDataCalcRotateDirection(r.orientation, r.counterClockwise), 3);
    EXPECT_EQ(QVMetaDataCalcRotateDirection(r.orientation, r.halfTurn), 4);
  }
  // Orientations outside 1 to 8 and direction codes outside 1 to 4 give 0. Even "no turn" doesn't
  // pass a bad orientation through: 9 with direction 1 is 0, not 9.
  EXPECT_EQ(QVMetaDataCalculateOrientation(0, 1), 0);
  EXPECT_EQ(QVMetaDataCalculateOrientation(0, 2), 0) << "no orientation has no turn";
  EXPECT_EQ(QVMetaDataCalculateOrientation(9, 1), 0);
  EXPECT_EQ(QVMetaDataCalculateOrientation(1, 5), 0);
  EXPECT_EQ(QVMetaDataCalcRotateDirection(1, 8), 3);
  // 2 and 6 lie on different rings, so no direction leads from one to the other. The answer is
  // then 1, the same code as for no turn.
  EXPECT_EQ(QVMetaDataCalcRotateDirection(2, 6), 1) << "no turn makes a mirrored picture plain";
}

TEST(MetaDataOrientation, CombineTurnsByWhatTheAppliedOrientationTurns) {
  struct Case {
    QVMetaDataOrientation orientation, applied, result;
  };
  // The applied orientation stands for the turn that leads to it from 1. 6 is a clockwise turn, so
  // 6 on 6 gives 3 and 6 on 2 gives 7; 3 is a half turn, so 3 on 8 gives 6. Applying 1, the
  // mirrored 2 or the invalid 0 leaves the orientation as it was.
  const Case cases[] = {{6, 6, 3}, {1, 8, 8}, {8, 3, 6}, {3, 1, 3}, {2, 6, 7}, {6, 2, 6}, {6, 0, 6}};
  for (const Case& c : cases)
    EXPECT_EQ(QVMetaDataOrientationCombine(c.orientation, c.applied), c.result) << c.orientation << " " << c.applied;
}

TEST(MetaDataOrientation, ValidCodesAreOneToEight) {
  // The loop runs past both ends of the range, so the negative value, 0, 9 and 10 are checked as
  // invalid along with the eight valid codes.
  for (int o = -1; o <= 10; ++o) EXPECT_EQ(QVMetaDataCheckOrientationValid(o), o >= 1 && o <= 8) << o;
}

TEST(MetaDataTexts, NamespaceNames) {
  EXPECT_EQ(Take(QVMetaDataGetNamespaceStringCopy(0)), "Unknown");
  EXPECT_EQ(Take(QVMetaDataGetNamespaceStringCopy(4)), "IPTC-IIM");
  EXPECT_EQ(Take(QVMetaDataGetNamespaceStringCopy(10)), "zarvo");
  EXPECT_EQ(Take(QVMetaDataGetNamespaceStringCopy(11)), "GPano");
  // The last name belongs to 11. Values beyond either end still give a string the caller has to
  // release, not null.
  EXPECT_EQ(Take(QVMetaDataGetNamespaceStringCopy(12)), "Invalid Namespace Value");
  EXPECT_EQ(Take(QVMetaDataGetNamespaceStringCopy(-1)), "Invalid Namespace Value");
}

TEST(MetaDataTexts, ExifCodes) {
  struct Case {
    // The four functions share one signature, so a single table and loop can serve them all.
    CFStringRef (*make)(uint16_t);
    uint16_t value;
    const char* text;
  };
  const Case cases[] = {
      {QVMetaDataCreateExposureProgramString, 0, "Not Defined"},
      {QVMetaDataCreateExposureProgramString, 2, "<none>"},
      {QVMetaDataCreateExposureProgramString, 3, "Aperture Priority AE"},
      {QVMetaDataCreateExposureProgramString, 9, "Bulb"},
      {QVMetaDataCreateExposureProgramString, 10, "<none>"},
      {QVMetaDataCreateMeteringModeString, 2, "Center - weighted average"},
      {QVMetaDataCreateMeteringModeString, 6, "Partial"},
      {QVMetaDataCreateMeteringModeString, 7, "Other"},
      {QVMetaDataCreateMeteringModeString, 255, "Other"},
      {QVMetaDataCreateFlashString, 0, "No Flash"},
      {QVMetaDataCreateFlashString, 7, "Fired, Return detected"},
      {QVMetaDataCreateFlashString, 95, "Auto, Fired, Red - eye reduction, Return detected"},
      {QVMetaDataCreateFlashString, 121, "Fired, TTL Mode"},
      {QVMetaDataCreateFlashString, 2, "<none>"},
      {QVMetaDataCreateWhiteBalanceString, 1, "Manual"},
      {QVMetaDataCreateWhiteBalanceString, 2, "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Take(c.make(c.value)), c.text) << c.value;
}

TEST(MetaDataTexts, ExifCodeTextsAreTranslated) {
  // The English text is the key of the translation. It isn't taken back here, so a row for
  // metering code 3 in ExifCodes could come to depend on the order of the tests.
  QVLocaleSetString(CFSTR("Spot"), CFSTR("Spotmessung"));
  EXPECT_EQ(Take(QVMetaDataCreateMeteringModeString(3)), "Spotmessung");
}

TEST(MetaDataNames, CameraModelCorrections) {
  struct Case {
    const char* model;
    const char* make;
    const char* corrected;
    bool found;
  };
  // An output the table has no correction for comes back null even when the row is found, so a
  // caller must keep its own make or model in that case. "X100V" shows that the whole name has to
  // match, not just its beginning.
  const Case cases[] = {
      {"x100s", "<none>", "X100", true},          // without regard to case
      {"DMC-LX7", "Leica", "<none>", true},       // a make only
      {"DMC-FZ300", "Leica", "DMC-FZ200", true},  // both
      {"XZ-1", "Olympus", "<none>", true},        // the last row
      {"X100V", "<none>", "<none>", false},      {"", "<none>", "<none>", false},
  };
  for (const Case& c : cases) {
    CFStringRef model = CFStringCreateWithCString(nullptr, c.model, kCFStringEncodingUTF8);
    CFStringRef make = CFSTR("Panasonic"), outMake = CFSTR("stale"), outModel = CFSTR("stale");
    // The flag starts as the opposite of the expected answer, so a call that leaves it unwritten
    // fails in both directions.
    bool found = !c.found;
    // The result is 0 whether or not a correction exists; only the found flag tells the two apart.
    EXPECT_EQ(QVMetaDataCorrectCameraModel(make, model, &outMake, &outModel, &found), 0);
    // The corrected strings are owned by the caller, so Take releases them here.
    EXPECT_EQ(Take(outMake), c.make) << c.model;
    EXPECT_EQ(Take(outModel), c.corrected) << c.model;
    EXPECT_EQ(found, c.found) << c.model;
    CFRelease(model);
  }
}

TEST(MetaDataNames, LensModelCorrections) {
  struct Case {
    const char* lens;
    const char* corrected;
    bool found;
  };
  // Being found and having a text are separate answers. "N/A" is found with an empty text, "28.0
  // mm f/1.7" is found with null, and an unknown lens is not found with null. Take keeps the empty
  // text and null apart.
  const Case cases[] = {
      {"ef-s17-55mm f/2.8 is usm", "Canon EF-S 17-55mm f/2.8 IS USM", true},
      {"LUMIX G VARIO 45-150/F4.0-5.6 ", "Lumix G Vario 45-150mm f/4.0-5.6 Asph. Mega OIS", true},
      {"LUMIX G VARIO 45-150/F4.0-5.6", "<none>", false},  // the trailing blank belongs to the alias
      {"Sigma 150-600mm F5-6.3 DG OS HSM | Contemporary 015", "Sigma 150-600mm f/5-6.3 DG OS HSM | C", true},
      {"N/A", "", true},
      {"28.0 mm f/1.7", "<none>", true},
  };
  for (const Case& c : cases) {
    CFStringRef lens = CFStringCreateWithCString(nullptr, c.lens, kCFStringEncodingUTF8);
    // As with the camera models, null has to be written by the call to replace this start value.
    CFStringRef out = CFSTR("stale");
    bool found = !c.found;
    EXPECT_EQ(QVMetaDataCorrectLensModel(CFSTR(""), lens, &out, &found), 0);
    EXPECT_EQ(Take(out), c.corrected) << c.lens;
    EXPECT_EQ(found, c.found) << c.lens;
    CFRelease(lens);
  }
}

TEST(MetaDataNames, CorrectionsNeedEveryArgument) {
  DocLogCapture log;
  CFStringRef make = CFSTR("stale"), model = CFSTR("stale");
  bool found = true;
  // Each of the three calls lacks one argument: the make, the output for the model, and the lens.
  // An output counts as a required argument too.
  EXPECT_EQ(QVMetaDataCorrectCameraModel(nullptr, CFSTR("x100s"), &make, &model, &found), 0);
  EXPECT_EQ(QVMetaDataCorrectCameraModel(CFSTR(""), CFSTR("x100s"), &make, nullptr, &found), 0);
  EXPECT_EQ(QVMetaDataCorrectLensModel(CFSTR(""), nullptr, &model, &found), 0);
  // A missing argument shows only in the log, once for each call, because the result is 0 as in a
  // normal run.
  EXPECT_EQ(log.Events(1005), 3);
  EXPECT_TRUE(found) << "nothing is touched when an argument is missing";
}

TEST(MetaDataNames, LensMakers) {
  CFArrayRef list = QVMetaDataMakeLensMfgList();
  ASSERT_NE(list, nullptr);
  // The assertion also guards the fixed indexes below, since reading past the end of a CFArray is
  // not allowed.
  ASSERT_EQ(CFArrayGetCount(list), 18);
  // The array lends its elements, so the retain balances the release in Take. Without it the list
  // would lose a reference with each look.
  auto at = [&](CFIndex i) { return Take(static_cast<CFStringRef>(CFRetain(CFArrayGetValueAtIndex(list, i)))); };
  EXPECT_EQ(at(0), "Nikon");
  // The same maker stands at 7 and at 9, so the list is not free of duplicates, and removing one
  // would shift the entries after it.
  EXPECT_EQ(at(7), "Rokinon");
  EXPECT_EQ(at(9), "Rokinon");
  EXPECT_EQ(at(17), "Panasonic");
  CFRelease(list);
  struct Case {
    const char* lens;
    const char* maker;
  };
  // The maker's name is found anywhere in the lens name and without regard to case, and the answer
  // uses the list's own spelling: "(SONY)" at the end gives "Sony". A longer name has to be tried
  // before a shorter one that it contains.
  const Case cases[] = {
      {"FE 24-70mm F2.8 GM (SONY)", "Sony"}, {"Carl Zeiss Planar T* 50mm", "Carl Zeiss"},  // before the plain "Zeiss"
      {"ZEISS Batis 25mm", "Zeiss"},         {"tamron 17-50", "Tamron"},
      {"EF 50mm f/1.8", "<none>"},
  };
  for (const Case& c : cases) {
    CFStringRef lens = CFStringCreateWithCString(nullptr, c.lens, kCFStringEncodingUTF8);
    EXPECT_EQ(Take(QVMetaDataGuessLensMakeCopy(lens)), c.maker) << c.lens;
    CFRelease(lens);
  }
}

}  // namespace
