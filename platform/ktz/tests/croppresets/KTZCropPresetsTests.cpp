// The crop presets: unit names, the custom list kept in its file (copies in and out, 0600, read
// again as a later process would), damaged files read as an empty list and left until the next
// write, and the factory list.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <vector>

#include "KTZCropPresets.h"
#include "ZelkTestSupport.h"

namespace {

// A file that cannot be opened gives the same empty array as an empty one. Callers compare with
// text that is not empty, so a missing file still fails their check.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder is made first because opening a QFile does not create missing folders. ASSERT_TRUE
// needs a function returning void, and its failure leaves only this helper, so the calling test
// goes on. The file closes on return, so a load right after it sees all the bytes.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Only reads the records: the list stays the caller's and must still be given to dispose.
QStringList Names(const QList<KTZCropToolData*>& list) {
  QStringList names;
  for (const KTZCropToolData* preset : list) names << preset->presetName();
  return names;
}

// Three views of a unit must agree: the name looked up by code, the place in the name list, and
// the code a record holds after being given the name.
TEST(KTZCropPresets, UnitNamesByCodeAndRecordsTakeThemBack) {
  const std::vector<std::pair<int, const char*>> units = {{100, "pixels"}, {200, "inches"}, {300, "cm"},
                                                          {350, "mm"},     {400, "percent"}, {500, "ratio"}};
  QStringList all;
  KTZCropPresets::GetDimensionUnitNames(all);
  // An assertion that stops the test, because the loop indexes the list by the table's size.
  ASSERT_EQ(all.size(), int(units.size()));
  for (size_t i = 0; i < units.size(); ++i) {
    EXPECT_EQ(KTZCropPresets::GetDimensionUnitName(units[i].first), units[i].second);
    EXPECT_EQ(all[int(i)], units[i].second);
    KTZCropToolData record;
    EXPECT_TRUE(record.setDimensionUnits(QString(units[i].second)));
    EXPECT_EQ(record.dimensionUnits(), units[i].first);
  }
  EXPECT_TRUE(KTZCropPresets::GetDimensionUnitName(0).isEmpty());
  // Begins with a unit already set, so the refused name can be seen to leave it as it was.
  KTZCropToolData record("A", 1, 2, kKTZCropUnitsInches, KTZCropToolData::kCropModeDimensions);
  EXPECT_FALSE(record.setDimensionUnits(QString("furlongs")));
  EXPECT_EQ(record.dimensionUnits(), kKTZCropUnitsInches);
}

TEST(KTZCropPresets, TheCustomListIsCopiedKeptInItsFileAndReadAgain) {
  zelktest::TempHome home("zelk-croppresets");
  // One ratio preset and two with dimensions: that difference is what the two copies below are
  // told apart by.
  QList<KTZCropToolData*> mine = {
      new KTZCropToolData("Square", 1, 1, kKTZCropUnitsPixels, KTZCropToolData::kCropModeRatio),
      new KTZCropToolData("Poster", 8.3f, 11.7f, kKTZCropUnitsInches, KTZCropToolData::kCropModeDimensions),
      new KTZCropToolData("Card", 85, 55, kKTZCropUnitsMillimeters, KTZCropToolData::kCropModeDimensions)};
  {
    // The block ends this object before the file is read again further down.
    KTZCropPresets presets;
    presets.load();
    EXPECT_TRUE(presets.GetCustomPresetListCopy(true).isEmpty());
    ASSERT_EQ(presets.setCustomPresetList(mine), 0);
    // The caller keeps its records: changing one changes nothing held.
    mine[1]->setPresetName("Changed");
    QList<KTZCropToolData*> all = presets.GetCustomPresetListCopy(true);
    EXPECT_EQ(Names(all), QStringList({"Square", "Poster", "Card"}));
    // With false the ratio presets are left out, so of the three records Poster and Card remain,
    // in their order.
    QList<KTZCropToolData*> sizes = presets.GetCustomPresetListCopy(false);
    EXPECT_EQ(Names(sizes), QStringList({"Poster", "Card"}));
    // Each copy has records of its own, so both lists are disposed of, and the test's own list
    // separately.
    KTZCropPresets::dispose(all);
    KTZCropPresets::dispose(sizes);
  }
  KTZCropPresets::dispose(mine);

  const QString path = KTZCropPresets::presetsPath();
  EXPECT_TRUE(path.endsWith("/tesquali.com/CropPresets.json")) << path.toStdString();
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
  // The mask drops the file type bits: a regular file's mode 0100600 becomes 0600.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(ReadAll(path).contains("\"version\": 1"));

  // Stands for the later process: it was never given the list, so load() has to bring it from the
  // file.
  KTZCropPresets later;
  later.load();
  QList<KTZCropToolData*> read = later.GetCustomPresetListCopy(true);
  // Stops here when the count is wrong, as the lines below index three records.
  ASSERT_EQ(Names(read), QStringList({"Square", "Poster", "Card"}));
  EXPECT_TRUE(read[0]->isCustomRatio());
  EXPECT_EQ(read[1]->horizontalValue(), 8.3f);  // the single-precision value comes back exactly
  EXPECT_EQ(read[1]->verticalValue(), 11.7f);
  EXPECT_EQ(read[1]->dimensionUnits(), kKTZCropUnitsInches);
  EXPECT_EQ(read[2]->dimensionUnits(), kKTZCropUnitsMillimeters);
  EXPECT_EQ(read[2]->cropMode(), KTZCropToolData::kCropModeDimensions);
  KTZCropPresets::dispose(read);
}

TEST(KTZCropPresets, AStoredCropsPresetIsFoundInTheMenuByPlaceOrByNameAndValues) {
  zelktest::TempHome home("zelk-croppresets");
  KTZCropPresets presets;
  presets.load();
  // The places matter to the table: Square is User 0 and Card is User 1.
  QList<KTZCropToolData*> mine = {
      new KTZCropToolData("Square", 1, 1, kKTZCropUnitsRatio, KTZCropToolData::kCropModeRatio),
      new KTZCropToolData("Card", 85, 55, kKTZCropUnitsMillimeters, KTZCropToolData::kCropModeDimensions)};
  ASSERT_EQ(presets.setCustomPresetList(mine), 0);
  auto info = [](const char* category, int index, const char* name, float h, float v, int units, int mode,
                 bool swapped = false) {
    QVCoreStackCropPresetInfo i;
    i.category = QString::fromLatin1(category);
    i.index = index;
    i.name = QString::fromLatin1(name);
    i.horizontalValue = h;
    i.verticalValue = v;
    i.dimensionUnits = units;
    i.cropMode = mode;
    i.swapped = swapped;
    return i;
  };
  const int ratio = KTZCropToolData::kCropModeRatio, size = KTZCropToolData::kCropModeDimensions;
  // Card stored at User 0 finds Square there, so its name and values lead to place 1. With a width
  // of 90 instead of 85 neither way matches, though the name and place are still right. The index
  // of a row that is not found is never looked at.
  const struct {
    const char* what;
    QVCoreStackCropPresetInfo stored;
    bool found;
    int index;
  } cases[] = {
      {"a factory ratio at its place", info("Ratio", 1, "2 x 3", 2, 3, kKTZCropUnitsRatio, ratio), true, 1},
      {"a factory size exchanged", info("Size", 0, "4 x 6 inches", 4, 6, kKTZCropUnitsInches, size, true), true, 0},
      {"a user size moved to another place", info("User", 0, "Card", 85, 55, kKTZCropUnitsMillimeters, size), true, 1},
      {"a user size changed since", info("User", 1, "Card", 90, 55, kKTZCropUnitsMillimeters, size), false, 0},
      {"a user size removed", info("User", 5, "Poster", 8, 11, kKTZCropUnitsInches, size), false, 0},
      {"the name in another category", info("Size", 0, "1 x 1", 1, 1, kKTZCropUnitsRatio, ratio), false, 0},
      {"freeform", info("Freeform", 0, "", -1, -1, -1, -1), true, 0},
      {"the photo's own ratio", info("Freeform", 1, "", -1, -1, -1, -1), true, 1},
      {"a place past freeform's", info("Freeform", 2, "", -1, -1, -1, -1), false, 0},
      {"the size typed last", info("Custom", 0, "Custom", 24, 20, kKTZCropUnitsPixels, size), true, 0},
      {"the dialog's entry", info("Manage Custom Sizes", 0, "", -1, -1, -1, -1), false, 0},
      {"none", QVCoreStackCropPresetInfo(), false, 0},
  };
  for (const auto& c : cases) {
    // Starts with values no row expects, so a refused match can be seen to leave the caller's
    // category alone.
    KTZCropPresetIndex index{QStringLiteral("Untouched"), 9, false};
    EXPECT_EQ(presets.matchingPresetIndex(c.stored, index), c.found) << c.what;
    if (!c.found) {
      EXPECT_EQ(index.category, QStringLiteral("Untouched")) << c.what;
      continue;
    }
    // The category comes back as stored even when the place differs: User 0 for Card becomes User
    // 1.
    EXPECT_EQ(index.category, c.stored.category) << c.what;
    EXPECT_EQ(index.index, c.index) << c.what;
    // The exchange of sides is carried over from the stored crop: the index began with false, and
    // the 4 x 6 row must turn it to true.
    EXPECT_EQ(index.swapped, c.stored.swapped) << c.what;
  }
  KTZCropPresets::dispose(mine);
}

TEST(KTZCropPresets, ADamagedFileReadsAsAnEmptyListAndStaysUntilTheNextWrite) {
  // The last case is well formed and of the right version, but its padding alone is 1 << 20 =
  // 1048576 bytes, so only its size can have it refused.
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"not JSON", "{\"version\": 1, \"presets\": ["},
      {"another version", "{\"version\": 2, \"presets\": []}"},
      {"not an object", "[1, 2, 3]"},
      {"over a megabyte", QByteArray("{\"version\": 1, \"presets\": [], \"pad\": \"") + QByteArray(1 << 20, 'x') + "\"}"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // A new home for each case, since the write at the end of a round leaves a good file behind.
    zelktest::TempHome home("zelk-croppresets");
    const QString path = KTZCropPresets::presetsPath();
    WriteAll(path, bytes);
    KTZCropPresets presets;
    presets.load();
    EXPECT_TRUE(presets.GetCustomPresetListCopy(true).isEmpty());
    // Loading must not tidy up: the bytes on disk are still the damaged ones.
    EXPECT_EQ(ReadAll(path), bytes);
    KTZCropToolData one("One", 2, 3, kKTZCropUnitsCentimeters, KTZCropToolData::kCropModeDimensions);
    // The record lives on the stack, which works only because the list is copied and the caller's
    // records are never taken over or deleted.
    ASSERT_EQ(presets.setCustomPresetList({&one}), 0);
    // A second object proves that the write replaced the damaged file with one that can be read.
    KTZCropPresets again;
    again.load();
    QList<KTZCropToolData*> read = again.GetCustomPresetListCopy(true);
    EXPECT_EQ(Names(read), QStringList({"One"}));
    KTZCropPresets::dispose(read);
  }
}

TEST(KTZCropPresets, RecordsThatAreNotPresetsAreSkipped) {
  zelktest::TempHome home("zelk-croppresets");
  // Each bad record differs from Good in one point: no name, a zero width, a negative height, an
  // unknown unit or mode, or a width of 1e300, which a double holds but a float (up to about
  // 3.4e38) does not. The last entry is no object at all.
  WriteAll(KTZCropPresets::presetsPath(),
           "{\"version\": 1, \"presets\": ["
           "{\"name\": \"Good\", \"width\": 4, \"height\": 5, \"units\": 200, \"cropMode\": 2},"
           "{\"name\": \"\", \"width\": 4, \"height\": 5, \"units\": 200, \"cropMode\": 2},"
           "{\"name\": \"Zero\", \"width\": 0, \"height\": 5, \"units\": 200, \"cropMode\": 2},"
           "{\"name\": \"Negative\", \"width\": 4, \"height\": -5, \"units\": 200, \"cropMode\": 2},"
           "{\"name\": \"Unit\", \"width\": 4, \"height\": 5, \"units\": 7, \"cropMode\": 2},"
           "{\"name\": \"Mode\", \"width\": 4, \"height\": 5, \"units\": 200, \"cropMode\": 3},"
           "{\"name\": \"Huge\", \"width\": 1e300, \"height\": 5, \"units\": 200, \"cropMode\": 2},"
           "\"text\"]}");
  KTZCropPresets presets;
  presets.load();
  QList<KTZCropToolData*> read = presets.GetCustomPresetListCopy(true);
  // The seven bad entries are dropped one by one; they do not make the whole file count as
  // damaged.
  EXPECT_EQ(Names(read), QStringList({"Good"}));
  KTZCropPresets::dispose(read);
}

TEST(KTZCropPresets, FactoryPresetsStartWithFreeform) {
  KTZCropPresets presets;
  // No load() comes before this: the factory list does not depend on the custom file. The copy is
  // the caller's to dispose of, as with the custom one.
  QList<KTZCropToolData*> factory = presets.GetFactoryPresetListCopy();
  QStringList names = Names(factory);
  // Guards first(), which must not be called on an empty list.
  ASSERT_FALSE(names.isEmpty());
  EXPECT_EQ(names.first(), "Freeform");
  EXPECT_TRUE(names.contains("13 x 19 inches"));
  EXPECT_TRUE(names.contains("4 x 6 inches"));
  for (const KTZCropToolData* preset : factory) EXPECT_TRUE(preset->isFactoryPreset());
  KTZCropPresets::dispose(factory);
}

}  // namespace
