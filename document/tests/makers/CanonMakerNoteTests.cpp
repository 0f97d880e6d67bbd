// The Canon maker note: lens from camera settings and the lens table, focus distance from file
// and shot info, camera orientation, lens make from the lens model, and the EXIF reader's hook.
#include <gtest/gtest.h>

#include "CanonMakerNote.h"
#include "ExifDoc.h"
#include "MetaDataModel.h"
#include "MetaDataNameSpaces.h"
#include "PreviewTestSupport.h"
#include "QVMetaData.h"
#include "TiffDoc.h"
#include "TiffFixture.h"

namespace {

using previewtest::TiffBuilder;

// What a maker note holds; empty blocks are left out.
struct CanonNoteSpec {
  std::vector<uint16_t> settings;
  std::vector<uint16_t> fileInfo;
  std::vector<uint16_t> shotInfo;
  std::vector<uint8_t> cameraInfo;
  std::string lensModel;
  bool selfPointer = false;  // the maker note holds a maker-note entry pointing at itself
};

std::vector<uint32_t> CanonWords(const std::vector<uint16_t>& words) { return {words.begin(), words.end()}; }

// A TIFF file: IFD0 (Make, Model, EXIF pointer) → EXIF → maker note.
std::vector<uint8_t> CanonFile(const CanonNoteSpec& spec, const std::string& model = "Canon EOS 80D") {
  TiffBuilder t;
  const int ifd0 = t.AddDir(), exif = t.AddDir(false), note = t.AddDir(false);
  t.Ascii(ifd0, 0x010F, "Canon");
  t.Ascii(ifd0, 0x0110, model);
  t.DirPointer(ifd0, 0x8769, {exif});
  t.DirPointer(exif, 0x927C, {note});
  if (!spec.settings.empty()) t.Short(note, 0x0001, CanonWords(spec.settings));
  if (!spec.shotInfo.empty()) t.Short(note, 0x0004, CanonWords(spec.shotInfo));
  if (!spec.cameraInfo.empty()) t.Bytes(note, 0x000D, 7, spec.cameraInfo);
  if (!spec.fileInfo.empty()) t.Short(note, 0x0093, CanonWords(spec.fileInfo));
  if (!spec.lensModel.empty()) t.Ascii(note, 0x0095, spec.lensModel);
  if (spec.selfPointer) t.DirPointer(note, 0x927C, {note});
  return t.Build();
}

// Camera settings with lens type (word 22), longest (23) and shortest (24) focal length.
std::vector<uint16_t> Settings(uint16_t lensType, uint16_t maxFocal, uint16_t minFocal) {
  std::vector<uint16_t> w(46, 0);
  w[22] = lensType;
  w[23] = maxFocal;
  w[24] = minFocal;
  return w;
}

int Decode(const std::vector<uint8_t>& file, CanonMakerNote* note, const std::string& model = "Canon EOS 80D") {
  QVStreamRef s = OpenBytes(file);
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetStream(s);
  doc->SetTagBehaviors(canon::getCanonTagBehaviors());
  int rc = doc->Read(0);
  if (rc == 0) {
    TiffIFDEntry* exif = doc->GetIFD(0)->GetEntry(0x8769);
    rc = canon::extractMakerNote(model, s, exif ? exif->GetIFD() : nullptr, note);
  }
  QVStreamRelease(s);
  return rc;
}

}  // namespace

TEST(CanonMakerNote, TagBehaviours) {
  const TiffBehaviorList rows = canon::getCanonTagBehaviors();
  struct Case {
    uint32_t tag;
    int32_t parent;
    int32_t kind;
  } cases[] = {{0x927C, 0x8769, 2}, {0x000C, 0x927C, 5}, {0x0001, 0x927C, 1}, {0x000D, 0x927C, 1},
               {0x0004, 0x927C, 1}, {0x0093, 0x927C, 1}, {0x0095, 0x927C, 6}};
  for (const Case& c : cases) {
    const TiffCustomBehaviors* row = TiffCustomBehaviors::Find(rows, c.tag, c.parent);
    ASSERT_NE(row, nullptr) << std::hex << c.tag;
    EXPECT_EQ(row->kind, c.kind) << std::hex << c.tag;
  }
  // The blocks are maker-note blocks only: tag 1 of another directory keeps its type.
  EXPECT_EQ(TiffCustomBehaviors::Find(rows, 0x0001, 0x8769), nullptr);
}

TEST(CanonMakerNote, LensFromSettingsAndTable) {
  struct Case {
    uint16_t type, maxFocal, minFocal;
    const char* lensModelTag;
    const char* make;
    const char* model;
  } cases[] = {
      {1, 50, 50, "", "Canon", "Canon EF 50mm f/1.8"},
      {36912, 135, 18, "", "Canon", "Canon EF-S 18-135mm f/3.5-5.6 IS USM"},
      {4, 135, 35, "", "Sigma", "Sigma UC Zoom 35-135mm f/4-5.6"},  // a later row of a shared type
      {4, 200, 20, "", "Canon", ""},                                // no row: the make of the type's first row
      {4, 200, 20, "EF20-200mm", "Canon", "EF20-200mm"},            // the camera's text, the type's make
      {0, 0, 0, "TAMRON SP 24-70mm F/2.8", "Tamron", "TAMRON SP 24-70mm F/2.8"},
      {0, 0, 0, "Canon lens by sigma", "Sigma", "Canon lens by sigma"},  // a later word wins
  };
  for (const Case& c : cases) {
    CanonNoteSpec spec;
    spec.settings = Settings(c.type, c.maxFocal, c.minFocal);
    spec.lensModel = c.lensModelTag;
    CanonMakerNote note;
    ASSERT_EQ(Decode(CanonFile(spec), &note), 0) << c.type;
    EXPECT_EQ(note.lensType, c.type);
    EXPECT_EQ(note.maxFocal, c.maxFocal);
    EXPECT_EQ(note.minFocal, c.minFocal);
    EXPECT_EQ(note.lensMake, c.make) << c.type << " " << c.lensModelTag;
    EXPECT_EQ(note.lensModel, c.model) << c.type;
  }
  // Blocks too short for a word leave it unread: 46 bytes hold the lens type, not the focal lengths.
  CanonNoteSpec shortSpec;
  shortSpec.settings = std::vector<uint16_t>(22, 7);
  shortSpec.settings.push_back(1);
  CanonMakerNote note;
  ASSERT_EQ(Decode(CanonFile(shortSpec), &note), 0);
  EXPECT_EQ(note.lensType, 1);
  EXPECT_EQ(note.maxFocal, 0);
}

TEST(CanonMakerNote, FocusDistanceAndOrientation) {
  struct FocusCase {
    std::vector<uint16_t> fileInfo, shotInfo;
    float distance;
  } focus[] = {
      {[] {
         std::vector<uint16_t> w(22);
         w[20] = 1, w[21] = 250;
         return w;
       }(),
       {},
       2.5f},
      {[] {
         std::vector<uint16_t> w(22);
         w[20] = 0, w[21] = 250;
         return w;
       }(),
       {},
       0.0f},  // upper word 0
      {[] {
         std::vector<uint16_t> w(22);
         w[20] = 0xFFFF, w[21] = 30;
         return w;
       }(),
       {},
       0.3f},
      {[] {
         std::vector<uint16_t> w(21);
         w[20] = 1;
         return w;
       }(),
       {},
       0.0f},  // 21 words: too short
      {{},
       [] {
         std::vector<uint16_t> w(21);
         w[19] = 2, w[20] = 125;
         return w;
       }(),
       1.25f},
  };
  for (const FocusCase& c : focus) {
    CanonNoteSpec spec;
    spec.fileInfo = c.fileInfo;
    spec.shotInfo = c.shotInfo;
    CanonMakerNote note;
    ASSERT_EQ(Decode(CanonFile(spec), &note), 0);
    EXPECT_FLOAT_EQ(note.focusDistance, c.distance);
  }
  struct OrientationCase {
    size_t size;
    uint8_t byte48;
    int32_t orientation;
  } orientations[] = {{64, 0, 1}, {64, 1, 6}, {64, 2, 8}, {64, 3, 0}, {64, 0xFF, 0}, {48, 1, 0}};
  for (const OrientationCase& c : orientations) {
    CanonNoteSpec spec;
    spec.cameraInfo.assign(c.size, 0);
    if (c.size > 48) spec.cameraInfo[48] = c.byte48;
    CanonMakerNote note;
    ASSERT_EQ(Decode(CanonFile(spec), &note), 0);
    EXPECT_EQ(note.cameraOrientation, c.orientation) << int(c.byte48) << " in " << c.size;
  }
  // One camera keeps the file-info words in its camera info (words 80 and 81).
  CanonNoteSpec spec;
  spec.cameraInfo.assign(200, 0);
  spec.cameraInfo[160] = 1;
  spec.cameraInfo[162] = 75;
  for (const char* model : {"Canon EOS 5D Mark II", "CANON EOS 5D MARK II", "Canon EOS 5D"}) {
    CanonMakerNote note;
    ASSERT_EQ(Decode(CanonFile(spec, model), &note, model), 0);
    EXPECT_FLOAT_EQ(note.focusDistance, std::string(model) == "Canon EOS 5D" ? 0.0f : 0.75f) << model;
  }
}

TEST(CanonMakerNote, MissingPartsAndLoops) {
  CanonMakerNote note;
  EXPECT_EQ(canon::extractMakerNote("", nullptr, nullptr, &note), 1);  // no EXIF directory
  // A maker note that names itself as a maker note is read once.
  CanonNoteSpec spec;
  spec.settings = Settings(1, 50, 50);
  spec.selfPointer = true;
  ASSERT_EQ(Decode(CanonFile(spec), &note), 0);
  EXPECT_EQ(note.lensModel, "Canon EF 50mm f/1.8");
  // A camera-settings block that runs past the end of the file is not read: no lens type, no lens.
  CanonNoteSpec cutSpec;
  cutSpec.settings = Settings(1, 50, 50);
  std::vector<uint8_t> file = CanonFile(cutSpec);
  file.resize(file.size() - 2);
  CanonMakerNote cut;
  Decode(file, &cut);  // the structure reader may refuse the entry or the whole file
  EXPECT_EQ(cut.lensType, 0);
  EXPECT_EQ(cut.lensModel, "");
}

TEST(CanonMakerNote, ExifReaderStoresLensAndFocus) {
  CanonNoteSpec spec;
  spec.settings = Settings(36912, 135, 18);
  spec.fileInfo = std::vector<uint16_t>(22);
  spec.fileInfo[20] = 1;
  spec.fileInfo[21] = 310;
  QVRef<MetaDataModel> model(new MetaDataModel());
  QVStreamRef s = OpenBytes(CanonFile(spec));
  ASSERT_EQ(ExifDoc::ReadInto(model.get(), s, false, nullptr), 0);
  QVStreamRelease(s);
  CFStringRef lens = model->GetValueString(metans::kGlobal, kQVMetaDataLensModel);
  ASSERT_NE(lens, nullptr);
  EXPECT_EQ(CFStringCompare(lens, CFSTR("Canon EF-S 18-135mm f/3.5-5.6 IS USM"), 0), kCFCompareEqualTo);
  float distance = 0;
  ASSERT_TRUE(model->GetValueFloat(metans::kGlobal, kQVMetaDataFocusDistance, &distance));
  EXPECT_FLOAT_EQ(distance, 3.1f);
}
