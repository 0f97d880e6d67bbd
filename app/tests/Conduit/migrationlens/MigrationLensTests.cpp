// The host's lens and camera profile in the edit stack: the string distances, the lens matched in
// a lens database of the test's own (maker, lens, manual corrections, a lens it does not know), and
// the nearest camera profile with the host's maker prefix read as ours.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "HMMigrationStackFactory.h"
#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"

namespace {

QVRef<PCStackDocCtrlr> LensDoc() {
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 600, 400});
  doc->initializeWithEmptyLayer();
  return doc;
}

// A lens database of two makers for the test's length.
class TestLenses {
 public:
  // Writes the database to a temporary folder and points the raw engine at it. The folder is set
  // through a free function rather than on a document, so it holds for documents made later until
  // the destructor resets it.
  TestLenses() {
    EXPECT_TRUE(fDir.isValid());
    QFile file(fDir.filePath(QStringLiteral("lenses.xml")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The camera and the three lenses share one mount and crop factor, so neither can rule a lens
    // out and the match has to come from the names.
    file.write(R"(<lensdatabase version="1">
  <mount><name>Fixture</name></mount>
  <camera><maker>Fixturemaker</maker><model>FX-1</model><mount>Fixture</mount><cropfactor>1.5</cropfactor></camera>
  <lens><maker>Fixturelens</maker><model>Fixturelens 35mm f/2</model><mount>Fixture</mount><cropfactor>1.5</cropfactor>
    <calibration><distortion model="poly3" focal="35" k1="-0.01"/></calibration></lens>
  <lens><maker>Fixturelens</maker><model>Fixturelens 50mm f/1.4</model><mount>Fixture</mount><cropfactor>1.5</cropfactor>
    <calibration><distortion model="poly3" focal="50" k1="-0.02"/></calibration></lens>
  <lens><maker>Otherglass</maker><model>Otherglass 85mm f/1.8</model><mount>Fixture</mount><cropfactor>1.5</cropfactor>
    <calibration><distortion model="poly3" focal="85" k1="-0.01"/></calibration></lens>
</lensdatabase>
)");
    // The file must be closed before the folder is handed over, or the engine could read it before
    // the buffered text is on disk.
    file.close();
    // The path goes over as UTF-8 bytes with an explicit length, and the last argument marks it as
    // a directory.
    QVQtCF::Ref<CFURLRef> folder(CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(fDir.path().toUtf8().constData()), fDir.path().toUtf8().size(), true));
    // A constructor has no return value, so the outcome is kept for ok(), which the test asserts
    // before using the database.
    fOk = QVImageFormatSetLensDatabaseFolder(folder.get()) == 0;
  }
  // The body of a destructor runs before the members are destroyed, so the engine is told to drop
  // the folder while fDir still exists.
  ~TestLenses() { QVImageFormatSetLensDatabaseFolder(nullptr); }
  bool ok() const { return fOk; }

 private:
  // Removes the folder with its contents when the object goes, so the database lasts exactly as
  // long as the object.
  QTemporaryDir fDir;
  bool fOk = false;
};

// Goes straight to the raw filter without a null check, so the develop group must have been made
// first.
float RawValue(QVCoreStackBundleColorTone* tone, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return tone->rawFilter()->paramFloat(name.get());
}

}  // namespace

TEST(MigrationLens, EditDistanceAndJaroWinkler) {
  // Case is ignored, so "Canon" and "CANON" are 0 apart. The distance counts UTF-8 bytes and not
  // characters: é is two bytes, so reaching "e" takes one replacement and one deletion, which is
  // 2.
  const struct {
    const char* a;
    const char* b;
    unsigned int d;
  } rows[] = {{"", "abc", 3},         {"abc", "", 3},         {"kitten", "sitting", 3}, {"Canon", "CANON", 0},
              {"Sigma", "Sigmar", 1}, {"flaw", "lawn", 2},    {"", "", 0},            {"\xc3\xa9", "e", 2}};
  for (const auto& r : rows) {
    EXPECT_EQ(HMMigrationStackFactory::edit_distance(QString::fromUtf8(r.a), QString::fromUtf8(r.b)), r.d)
        << r.a << " / " << r.b;
  }
  // All six letters match with one transposition: (1 + 1 + 5/6) / 3 = 0.9444. Winkler's variant
  // adds 0.1 per letter of common prefix times the remainder: 0.9444 + 3 × 0.1 × 0.0556 = 0.9611.
  EXPECT_NEAR(HMMigrationStackFactory::jaroDistance("MARTHA", "MARHTA"), 0.9444, 1e-4);
  EXPECT_NEAR(HMMigrationStackFactory::jaroWinklerDistance("MARTHA", "MARHTA"), 0.9611, 1e-4);
  // Four letters match in order: (4/5 + 4/8 + 1) / 3 = 0.7667. The two-letter prefix adds 2 × 0.1
  // × 0.2333, which gives 0.8133.
  EXPECT_NEAR(HMMigrationStackFactory::jaroDistance("DIXON", "DICKSONX"), 0.7667, 1e-4);
  EXPECT_NEAR(HMMigrationStackFactory::jaroWinklerDistance("DIXON", "DICKSONX"), 0.8133, 1e-4);
  // With no matching letters the formula would divide by zero, so these pairs have to give exactly
  // 0.
  EXPECT_EQ(HMMigrationStackFactory::jaroDistance("", "abc"), 0.0);
  EXPECT_EQ(HMMigrationStackFactory::jaroDistance("abc", "xyz"), 0.0);
  EXPECT_EQ(HMMigrationStackFactory::jaroWinklerDistance("same", "same"), 1.0);
}

TEST(MigrationLens, TheCameraProfileIsTheNearestCandidateAboveSevenTenths) {
  const QStringList candidates = {QStringLiteral("Zelk Landscape"), QStringLiteral("Zelk Portrait"),
                                  QStringLiteral("Camera Neutral")};
  // An empty name means that no candidate was near enough. "Camera Neutral" gets none even though
  // the same text is in the list, because the host's name loses its prefix before it is compared.
  const struct {
    const char* host;
    const char* chosen;
  } rows[] = {
      {"Adobe Landscape", "Zelk Landscape"},   // the host's prefix read as ours
      {"adobe portrait", "Zelk Portrait"},     // not rewritten (only "Adobe" is), still the nearest
      {"Camera Neutral", ""},                  // "Camera" dropped: "Neutral" is near nothing
      {"Adobe Color", ""},                     // the host's default is our standard rendering
      {"Adobe Standard", ""},                  //
      {"Something else entirely", ""},         //
      {"Zelk Portrait", "Zelk Portrait"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(HMMigrationStackFactory::nearestCameraProfile(QString::fromUtf8(r.host), candidates),
              QString::fromUtf8(r.chosen))
        << r.host;
  }
  // On a photo: the look's name wins over "CameraProfile"; a photo without the key keeps its own.
  QVRef<PCStackDocCtrlr> doc = LensDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* develop = nullptr;
  ASSERT_EQ(stack->makeDevelopGroup(develop), 0);
  // A name that no conversion would produce, so a profile that was kept can be told from one that
  // was written.
  stack->colorToneBundle()->setCameraProfile(CFSTR("Mine"));
  LRDataPayload none;
  ASSERT_EQ(HMMigrationStackFactory::applyCameraProfile(stack, none), 0);
  EXPECT_EQ(stack->colorToneBundle()->cameraProfile(), QStringLiteral("Mine"));
  LRDataPayload payload;
  payload.crs = {{"CameraProfile", "Adobe Standard"}, {"Look", QVariantMap{{"Name", "Adobe Color"}}}};
  ASSERT_EQ(HMMigrationStackFactory::applyCameraProfile(stack, payload), 0);
  // The host's default has no candidate, and the empty result is written. The earlier "Mine" must
  // therefore be gone and not left in place.
  EXPECT_EQ(stack->colorToneBundle()->cameraProfile(), QString());
}

TEST(MigrationLens, TheHostsLensIsMatchedInTheLensDatabase) {
  // Must stay alive through the loop, as its destructor takes the folder away from the engine.
  TestLenses lenses;
  ASSERT_TRUE(lenses.ok()) << "the raw engine's lens database (installed with the build) cannot be loaded";
  // The lens name is read from between the parentheses of the file name. Without them, or with a
  // single word inside, maker and model stay empty.
  const struct {
    const char* name;
    const char* file;
    const char* maker;
    const char* model;
  } rows[] = {
      {"maker and lens", "Fixturemaker FX-1 (Fixturelens 50mm f/1.4) - RAW.lcp", "Fixturelens", "Fixturelens 50mm f/1.4"},
      {"a near spelling", "FX-1 (FixtureLens 35mm F2) - RAW.lcp", "Fixturelens", "Fixturelens 35mm f/2"},
      {"the other maker", "(Otherglass 85mm f/1.8).lcp", "Otherglass", "Otherglass 85mm f/1.8"},
      {"one word: nothing to match", "(Fixturelens).lcp", "", ""},
      {"no parentheses", "Fixturelens 50mm f/1.4.lcp", "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QVRef<PCStackDocCtrlr> doc = LensDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    QVCoreStackGroup* develop = nullptr;
    ASSERT_EQ(stack->makeDevelopGroup(develop), 0);
    LRDataPayload payload;
    payload.crs = {{"EnableLensCorrections", "true"},
                   {"LensProfileFilename", r.file},
                   {"LensManualDistortionAmount", "-50"},
                   {"VignetteAmount", "30"},
                   {"VignetteMidpoint", "75"},
                   {"DefringePurpleAmount", "5"},
                   {"DefringeGreenAmount", "10"}};
    payload.exif = {{"cameramake", "Fixturemaker"}, {"cameramodel", "FX-1"}, {"ScaleFactor35efl", "1.5"}};
    // Finding no lens is not an error: the last two rows return 0 as well.
    ASSERT_EQ(HMMigrationStackFactory::applyLensCorrection(stack, payload), 0);
    QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
    EXPECT_EQ(tone->lensMaker(), QString::fromUtf8(r.maker));
    EXPECT_EQ(tone->lensModel(), QString::fromUtf8(r.model));
    // The manual amounts don't depend on the lens match, so the rows without a lens expect them
    // too. A midpoint of 75 becomes 0.5, not 0.75, and the two defringe amounts, 5 and 10, end in
    // a single strength of 0.5.
    EXPECT_FLOAT_EQ(RawValue(tone, "RAWDecodeDistortionKey"), -0.5f);
    EXPECT_FLOAT_EQ(RawValue(tone, "RAWDecodeVignetteKey"), 0.3f);
    EXPECT_FLOAT_EQ(RawValue(tone, "RAWDecodeVignetteMidPointKey"), 0.5f);
    EXPECT_FLOAT_EQ(RawValue(tone, "RAWDecodeDefringeExStrengthKey"), 0.5f);
  }
  // Not enabled: nothing read.
  QVRef<PCStackDocCtrlr> doc = LensDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* develop = nullptr;
  ASSERT_EQ(stack->makeDevelopGroup(develop), 0);
  LRDataPayload off;
  // The flag has a capital T and so isn't true. The lens name is one that matched above, so the
  // empty maker can only come from the flag.
  off.crs = {{"EnableLensCorrections", "True"}, {"LensProfileFilename", "(Fixturelens 50mm f/1.4)"},
             {"VignetteAmount", "30"}};
  ASSERT_EQ(HMMigrationStackFactory::applyLensCorrection(stack, off), 0);
  EXPECT_TRUE(stack->colorToneBundle()->lensMaker().isEmpty());
  EXPECT_EQ(RawValue(stack->colorToneBundle(), "RAWDecodeVignetteKey"), 0.0f);
}
