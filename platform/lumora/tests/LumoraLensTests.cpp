// The lens database: the installed lists, a fixture database's matches and profiles, and the
// refusal of a profile that would fold the frame.
#include <gtest/gtest.h>
#include <lensfun.h>

#include <CoreFoundation/CFArray.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "DocTestFiles.h"
#include "QVLog.h"
#include "QVLumora.h"

namespace {


// Checks the lens lookup calls against two sources: the lensfun data installed on the machine and
// a small folder of fixture XML. Text and Texts turn returned Core Foundation values into
// std::string, while Str and Match do the reverse for queries, so the tests compare plain strings.
// The fixture class switches the process-wide database folder before a test and switches it back
// afterwards, which keeps the installed-data test independent of run order. Profile mapping is
// compared point by point with lensfun driven directly, and the log test captures lines through a
// temporary sink.
std::string Text(CFStringRef text) {
  if (!text) return {};
  char buffer[512] = {};
  CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}
// Takes ownership of the array and releases it, so a freshly created list can be passed straight
// in. A null array gives an empty vector, which makes "no list" and "empty list" look the same to
// the caller.
std::vector<std::string> Texts(CFArrayRef array) {
  std::vector<std::string> texts;
  for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i)
    texts.push_back(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i))));
  if (array) CFRelease(array);
  return texts;
}
// Owns one CFString for the length of a scope. A null text stays a null ref, which is how the
// tables below express an absent name. Queries hold only the bare ref, so the Str must outlive
// their use.
struct Str {
  explicit Str(const char* text) : ref(text ? CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8) : nullptr) {}
  ~Str() {
    if (ref) CFRelease(ref);
  }
  CFStringRef ref;
};

class LensDatabase : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs against the wrong
  // database. TearDown still runs and puts the folder back.
  void SetUp() override {
    DocFileURL url(LENS_FIXTURE_DIR);
    ASSERT_EQ(QVLumoraSetLensDatabaseFolder(url.ref), 0);
  }
  void TearDown() override { EXPECT_EQ(QVLumoraSetLensDatabaseFolder(nullptr), 0); }
};

// Returns the matched name, or an empty string when the call succeeds without a match. A non-zero
// code is reported as a failure here, so an empty result in the table cannot hide an error.
std::string Match(const char* cameraMake, const char* cameraModel, const char* lensMake, const char* lensModel) {
  Str cmk(cameraMake), cmd(cameraModel), lmk(lensMake), lmd(lensModel);
  QVLumoraLensMatch query{cmk.ref, cmd.ref, lmk.ref, lmd.ref, 0};
  CFStringRef id = nullptr;
  EXPECT_EQ(QVLumoraGetLensMatch2(&query, &id), 0);
  std::string result = Text(id);
  if (id) CFRelease(id);
  return result;
}

}  // namespace

TEST(LensDatabaseInstalled, TheSystemDatabaseListsMakersAndTheirModelsSorted) {
  const std::vector<std::string> makers = Texts(QVLumoraCreateLensMakersList());
  ASSERT_GT(makers.size(), 10u) << "the installed lensfun data";
  EXPECT_TRUE(std::is_sorted(makers.begin(), makers.end()));
  // adjacent_find sees only neighbouring equals, so this proves uniqueness only together with the
  // sort check before it.
  EXPECT_EQ(std::adjacent_find(makers.begin(), makers.end()), makers.end()) << "no duplicates";
  Str first(makers.front().c_str());
  const std::vector<std::string> models = Texts(QVLumoraCreateLensModelsList(first.ref));
  ASSERT_FALSE(models.empty()) << makers.front();
  EXPECT_TRUE(std::is_sorted(models.begin(), models.end()));
  EXPECT_EQ(std::adjacent_find(models.begin(), models.end()), models.end());
  EXPECT_TRUE(Texts(QVLumoraCreateLensModelsList(nullptr)).empty());
}

TEST_F(LensDatabase, TheListsAndMatchesComeFromTheFolderInUse) {
  EXPECT_EQ(Texts(QVLumoraCreateLensMakersList()), std::vector<std::string>{"Fixturelens"});
  const std::vector<std::string> models{"Fixturelens 24mm f/2.8 Fold", "Fixturelens 35mm f/2", "Fixturelens 50mm f/1.4"};
  Str lower("fixturelens");
  EXPECT_EQ(Texts(QVLumoraCreateLensModelsList(lower.ref)), models) << "the maker compared without case";
  const struct {
    const char *what, *cameraMake, *cameraModel, *lensMake, *lensModel, *match;
  } rows[] = {
      {"the exact name", "Fixturemaker", "FX-1", "Fixturelens", "Fixturelens 35mm f/2", "Fixturelens 35mm f/2"},
      {"no camera", nullptr, nullptr, nullptr, "Fixturelens 50mm f/1.4", "Fixturelens 50mm f/1.4"},
      {"an unknown lens", "Fixturemaker", "FX-1", "Fixturelens", "Otherlens 85mm f/1.8", ""},
      {"no lens model", "Fixturemaker", "FX-1", "Fixturelens", nullptr, ""},
      {"a path as a name", "Fixturemaker", "FX-1", nullptr, "../lensfun/fixture.xml", ""},
      {"pattern characters", "Fixturemaker", "FX-1", nullptr, "*.* [a-z]% %s", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(Match(r.cameraMake, r.cameraModel, r.lensMake, r.lensModel), r.match) << r.what;
}

TEST_F(LensDatabase, AProfileMapsTheFrameAsLensfunDoesAndAFoldingOneIsRefused) {
  constexpr int kWidth = 600, kHeight = 400;
  Str make("Fixturemaker"), camera("FX-1"), maker("Fixturelens"), model("Fixturelens 35mm f/2");
  // The struct borrows the four strings; the calls below reuse it with single fields changed.
  QVLumoraLensProfileQuery query{make.ref, camera.ref, maker.ref, model.ref, 0, 35, kWidth, kHeight};
  QVLumoraLensProfileRef profile = nullptr;
  ASSERT_EQ(QVLumoraCreateLensProfile(&query, &profile), 0);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(Text(QVLumoraLensProfileGetLensModel(profile)), "Fixturelens 35mm f/2");

  // lensfun itself, on the same data, counts pixels from 0 at their centres.
  lfDatabase db;
  ASSERT_TRUE(db.LoadDirectory(LENS_FIXTURE_DIR));
  const lfLens** lenses = db.FindLenses(nullptr, "Fixturelens", "Fixturelens 35mm f/2");
  ASSERT_TRUE(lenses && lenses[0]);
  // The crop factor 1.5 and the shooting values in the next call have to agree with what the
  // profile uses for this camera, or the two mappings drift apart.
  lfModifier direct(lenses[0], 1.5f, kWidth, kHeight);
  // The target geometry is the lens's own type, so no projection change is mixed in; only
  // distortion and colour fringing are compared.
  direct.Initialize(lenses[0], LF_PF_F32, 35, 8, 1000, 1, lenses[0]->Type, LF_MODIFY_DISTORTION | LF_MODIFY_TCA, false);
  // Frees the list only after the modifier has read lenses[0]; the lenses themselves belong to db,
  // which stays alive.
  lf_free(lenses);
  // Six floats a pixel: an x,y source position for red, then green, then blue.
  std::vector<float> ours(6 * kWidth);
  double corner = 0;
  for (int y : {0, 37, kHeight / 2, kHeight - 1}) {
    // Our rows start at pixel centres, 0.5 for the first pixel, where lensfun says 0. Hence the
    // half added to its result in the comparison below.
    ASSERT_EQ(QVLumoraLensProfileMapRow(profile, 0.5f, y + 0.5f, kWidth, ours.data()), 0);
    for (int x = 0; x < kWidth; ++x) {
      alignas(16) float theirs[6];  // lensfun, point by point
      ASSERT_TRUE(direct.ApplySubpixelGeometryDistortion(float(x), float(y), 1, 1, theirs));
      for (int k = 0; k < 6; ++k) ASSERT_NEAR(ours[6 * x + k], theirs[k] + 0.5f, 0.02) << x << "," << y << " value " << k;
    }
    // ours still holds row 0, so entries 2 and 3 are the green source position of the top-left
    // pixel. Uncorrected, its distance from the centre would be hypot(299.5, 199.5), about 359.9.
    if (y == 0) corner = std::hypot(ours[2] - kWidth / 2.0, ours[3] - kHeight / 2.0);
  }
  // Barrel (k1 < 0: the recorded corners lie nearer the centre) is corrected by sampling them
  // from nearer the centre.
  EXPECT_LT(corner, std::hypot(kWidth / 2.0 - 0.5, kHeight / 2.0 - 0.5));
  QVLumoraLensProfileRelease(profile);

  Str fold("Fixturelens 24mm f/2.8 Fold");
  query.lensModel = fold.ref;
  query.focalLength = 24;
  // A non-null marker, so the null check afterwards proves that the refusal cleared the output.
  profile = reinterpret_cast<QVLumoraLensProfileRef>(1);
  EXPECT_EQ(QVLumoraCreateLensProfile(&query, &profile), 1005);
  EXPECT_EQ(profile, nullptr);

  // An unmatched lens is not an error: the code is 0 and the profile null, unlike the folding
  // lens, which gives 1005.
  const struct {
    const char* what;
    const char* lens;
    float focal;
    int width;
  } none[] = {{"an unknown lens", "Otherlens 85mm", 85, kWidth}, {"no lens model", nullptr, 35, kWidth}};
  for (const auto& r : none) {
    Str lens(r.lens);
    query.lensModel = lens.ref;
    query.focalLength = r.focal;
    query.width = r.width;
    EXPECT_EQ(QVLumoraCreateLensProfile(&query, &profile), 0) << r.what;
    EXPECT_EQ(profile, nullptr) << r.what;
  }
  // The last Str of the loop is gone, so the model must be set again before the query is used. The
  // focal length is still 35 from the last row, leaving the zero width as the only fault.
  query.lensModel = model.ref;
  query.width = 0;
  EXPECT_EQ(QVLumoraCreateLensProfile(&query, &profile), 1005) << "a frame of nothing";
}

namespace {
// The core log's lines written while it lives.
struct LogLines {
  std::vector<std::string> lines;
  QVLoggerRef sink = QVLoggerCreate();
  // The callback is installed before the sink joins the log, so no line arrives without a
  // receiver. The log keeps this object's address, so it must stay where it was built.
  LogLines() {
    static const QVLoggerProcs procs{&LogLines::OnLog, nullptr, nullptr};
    QVLoggerSetProcs(sink, &procs, this);
    QVLogAddLogger(sink);
  }
  // Leaves the log before dropping the sink, the reverse of construction.
  ~LogLines() {
    QVLogRemoveLogger(sink);
    QVLoggerRelease(sink);
  }
  static void OnLog(void* context, CFStringRef line) {
    char buffer[2048] = {};
    CFStringGetCString(line, buffer, sizeof buffer, kCFStringEncodingUTF8);
    static_cast<LogLines*>(context)->lines.emplace_back(buffer);
  }
  bool has(const std::string& text) const {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};
}  // namespace

TEST(LensDump, TheRecordGoesToTheLogFieldByFieldWithItsNamesAsData) {
  const std::string longName(400, 'x');
  // The name opens with printf conversions; they must appear in the log as plain characters.
  CFStringRef make = CFSTR("Nikon"), lens = CFStringCreateWithCString(nullptr, ("%s%n" + longName).c_str(), kCFStringEncodingUTF8);
  _QVLumoraLensData record{};
  record.cameraMake = make;
  record.cameraModel = CFSTR("D70");
  record.lensMake = make;
  record.lensModel = lens;
  record.fNumber = 4.5f;
  record.focalLength = 35.0f;
  record.focalLength35mm = 52.5f;
  {
    LogLines log;
    ASSERT_EQ(QVLumoraDumpQVRAWLENSPARAMS(&record, CFSTR("QVCoreStackPaneLensCorrection")), 0);
    EXPECT_TRUE(log.has("QVCoreStackPaneLensCorrection: camera Nikon D70"));
    // The four characters of %s%n and 251 x's make 255. A substring search would also accept an
    // uncut name, so the next check rules out a 252nd x.
    EXPECT_TRUE(log.has("QVCoreStackPaneLensCorrection: lens Nikon %s%n" + longName.substr(0, 251))) << "cut, as data";
    EXPECT_FALSE(log.has(longName.substr(0, 252)));
    EXPECT_TRUE(log.has("QVCoreStackPaneLensCorrection: f-number 4.5"));
    EXPECT_TRUE(log.has("QVCoreStackPaneLensCorrection: focal length 35.0 mm (35 mm: 52.5 mm)"));
    EXPECT_TRUE(log.has("QVCoreStackPaneLensCorrection: lens correction applied 0"));
  }
  EXPECT_EQ(QVLumoraDumpQVRAWLENSPARAMS(nullptr, CFSTR("t")), 1005);
  CFRelease(lens);
}
