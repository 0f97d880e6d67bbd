// The lens and cipher tables as shipped: the rows that identify well-known lenses, the
// cipher tables' shape, and a damaged or missing file leaving only its own table empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "LensTables.h"

namespace {

// Checks the tables in two ways. Most tests read the shared instance through this accessor and
// search it for rows by the values a camera would supply, or test a cipher table by arithmetic.
// The last test loads a changed copy of the data folder into an object of its own, so the shared
// tables stay intact and can serve as the measure for the files that were not damaged.
const LensTables& Shipped() { return LensTables::Shared(); }

}  // namespace

TEST(LensTables, RangeTablesHoldTheKnownRows) {
  struct Case {
    const std::vector<LensRangeRow>* table;
    uint32_t type;
    const char* make;
    // Focal lengths are whole numbers here: the 8.5mm lens stands as 8 at both ends, and only its
    // model text keeps the half.
    uint16_t minFocal, maxFocal;
    double apertureShort, apertureLong;
    const char* model;
  } cases[] = {
      {&Shipped().canonLenses, 1, "Canon", 50, 50, 1.8, 1.8, "Canon EF 50mm f/1.8"},
      {&Shipped().canonLenses, 4, "Canon", 35, 105, 3.5, 4.5, "Canon EF 35-105mm f/3.5-4.5"},
      {&Shipped().canonLenses, 4, "Sigma", 35, 135, 4.0, 5.6, "Sigma UC Zoom 35-135mm f/4-5.6"},
      {&Shipped().canonLenses, 6, "Tokina", 19, 35, 3.5, 4.5, "Tokina AF 193-2 19-35mm f/3.5-4.5"},
      {&Shipped().canonLenses, 4208, "Sigma", 56, 56, 1.4, 1.4, "Sigma 56mm f/1.4 DC DN | C"},
      {&Shipped().canonLenses, 36912, "Canon", 18, 135, 3.5, 5.6, "Canon EF-S 18-135mm f/3.5-5.6 IS USM"},
      {&Shipped().sonyLensesA, 0, "Minolta", 28, 85, 3.5, 4.5, "Minolta AF 28-85mm F3.5-4.5 New"},
      {&Shipped().sonyLensesA, 1, "Minolta", 80, 200, 2.8, 2.8, "Minolta AF 80-200mm F2.8 HS-APO G"},
      {&Shipped().sonyLensesA, 65535, "Helios", 58, 58, 2.0, 2.0, "Helios 44-2 58mm F2.0"},
      {&Shipped().sonyLensesE, 32784, "Sony", 16, 16, 2.8, 2.8, "Sony E 16mm f/2.8"},
      {&Shipped().samsungLenses, 21, "Samsung", 300, 300, 2.8, 2.8, "Samsung NX 300mm F2.8 ED OIS"},
      {&Shipped().samsungLenses, 13, "Samsung", 16, 50, 2.0, 2.8, "Samsung NX 16-50mm F2-2.8 S ED OIS"},
      {&Shipped().pentaxPefLenses, 785, "Pentax", 85, 85, 2.8, 2.8, "smc PENTAX-FA SOFT 85mm f/2.8"},
      {&Shipped().pentaxPefLenses, 791, "Sigma", 100, 300, 4.5, 5.6, "smc PENTAX-F 100-300mm f/4.5-5.6"},
      {&Shipped().pentaxPefLenses, 3582, "Pentax", 25, 25, 4.0, 4.0, "smc PENTAX-DA 645 25mm f/4 AL IF SDM AW"},
      {&Shipped().pentaxPefLenses, 5377, "Pentax", 8, 8, 1.9, 1.9, "01 Standard Prime 8.5mm f/1.9"},
  };
  for (const Case& c : cases) {
    // Type and model are matched together because a type alone is not unique: Canon type 4 covers
    // both a Canon and a Sigma lens.
    const LensRangeRow* found = nullptr;
    for (const LensRangeRow& row : *c.table)
      if (row.type == c.type && row.model == c.model) found = &row;
    // This stops the test before a missing row is dereferenced.
    ASSERT_NE(found, nullptr) << c.model;
    EXPECT_EQ(found->make, c.make) << c.model;
    EXPECT_EQ(found->minFocal, c.minFocal) << c.model;
    EXPECT_EQ(found->maxFocal, c.maxFocal) << c.model;
    EXPECT_DOUBLE_EQ(found->apertureShort, c.apertureShort) << c.model;
    EXPECT_DOUBLE_EQ(found->apertureLong, c.apertureLong) << c.model;
  }
  // Rows of one type keep their order: the Canon 35-105 comes before the Sigma of type 4.
  int canon = -1, sigma = -1;
  // The order matters to readers of the table: when no row of a type fits the focal lengths, the
  // Canon maker note takes the make of the type's first row, so type 4 must begin with Canon.
  for (size_t i = 0; i < Shipped().canonLenses.size(); ++i) {
    const LensRangeRow& row = Shipped().canonLenses[i];
    if (row.type != 4) continue;
    if (row.make == "Canon" && canon < 0) canon = static_cast<int>(i);
    if (row.make == "Sigma" && sigma < 0) sigma = static_cast<int>(i);
  }
  // Needed before the comparison below: if no Canon row were found, -1 would still be less than
  // the Sigma index and the order check would pass.
  EXPECT_GE(canon, 0);
  EXPECT_LT(canon, sigma);
  // The PEF table: the first of the rows of 791 is the Pentax lens, the Q-mount 8.5mm ends it,
  // and Samsung's type 16 names nothing.
  const std::vector<LensRangeRow>& pef = Shipped().pentaxPefLenses;
  // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
  // loaded.
  ASSERT_FALSE(pef.empty());
  EXPECT_EQ(pef.back().type, 5377u);
  auto first = std::find_if(pef.begin(), pef.end(), [](const LensRangeRow& r) { return r.type == 791; });
  ASSERT_NE(first, pef.end());
  EXPECT_EQ(first->model, "smc PENTAX-F 100-300mm f/4.5-5.6");
  EXPECT_EQ(std::count_if(Shipped().samsungLenses.begin(), Shipped().samsungLenses.end(),
                          [](const LensRangeRow& r) { return r.type == 16; }),
            0);
  // An exact count, so adding or removing a Samsung row means changing this number too.
  EXPECT_EQ(Shipped().samsungLenses.size(), 17u);
}

TEST(LensTables, NikonAndPentaxRows) {
  struct NikonCase {
    uint16_t id;
    std::array<uint8_t, 6> bytes;
    uint8_t type;
    // Part of the key, like the id, the six bytes and the lens type; the Z lens is the one case
    // here that needs the value 1.
    uint32_t newForm;
    const char* model;
  } nikon[] = {
      {161, {0x40, 0x2D, 0x53, 0x2C, 0x3C, 0xCB}, 0x86, 0, "Nikon AF-P DX Nikkor 18-55mm f/3.5-5.6G"},
      {6, {0x54, 0x53, 0x53, 0x24, 0x24, 0x06}, 0, 0, "Nikon AF Micro-Nikkor 55mm f/2.8"},
      {4, {0xC0, 0x23, 0x23, 0xC0, 0xC0, 0x00}, 0, 1, "NIKKOR Z 35mm f/1.8 S"},
  };
  for (const NikonCase& c : nikon) {
    // The first row that matches all four parts is kept, and later duplicates are passed over.
    const NikonLensRow* found = nullptr;
    for (const NikonLensRow& row : Shipped().nikonLenses)
      if (!found && row.lensID == c.id && row.bytes == c.bytes && row.lensType == c.type && row.newForm == c.newForm)
        found = &row;
    ASSERT_NE(found, nullptr) << c.model;
    EXPECT_EQ(found->make, "Nikon");
    EXPECT_EQ(found->model, c.model);
  }
  // Both bytes are needed: 3 with 0 is just "Sigma", while 3 with 17 is one particular lens. This
  // table writes that lens with "F2.8" and the PEF table with "f/2.8", so the names of the two
  // cannot be interchanged.
  struct PentaxCase {
    uint8_t b0, b1;
    const char* name;
  } pentax[] = {{0, 0, "M-42 or No Lens"},
                {1, 0, "K or M Lens"},
                {2, 0, "A Series Lens"},
                {3, 0, "Sigma"},
                {3, 17, "smc PENTAX-FA SOFT 85mm F2.8"},
                {22, 5, "05 Toy Lens Telephoto 18mm F8"}};
  for (const PentaxCase& c : pentax) {
    const PentaxLensRow* found = nullptr;
    for (const PentaxLensRow& row : Shipped().pentaxLenses)
      if (!found && row.type0 == c.b0 && row.type1 == c.b1) found = &row;
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->name, c.name);
  }
  // The exact size is asserted first because the next lines index both rows.
  ASSERT_EQ(Shipped().canonFixedLenses.size(), 2u);
  EXPECT_EQ(Shipped().canonFixedLenses[0].cameraModel, "Canon PowerShot G1 X Mark II");
  EXPECT_EQ(Shipped().canonFixedLenses[1].lensModel, "Canon PowerShot G1X & compatibles (Standard)");
}

TEST(LensTables, CipherTables) {
  ASSERT_TRUE(Shipped().nikonCipherLoaded);
  ASSERT_TRUE(Shipped().sonyCipherLoaded);
  // The Sony table undoes b -> b^3 mod 249 for every byte whose cube is unique.
  for (unsigned b = 2; b <= 247; ++b) EXPECT_EQ(Shipped().sonyDecipher[(b * b * b) % 249], b) << b;
  // 0 and 1 are their own cubes, so they must map to themselves.
  EXPECT_EQ(Shipped().sonyDecipher[0], 0);
  EXPECT_EQ(Shipped().sonyDecipher[1], 1);
  // The first entries of both Nikon tables, and the fixed serial keys.
  EXPECT_EQ(Shipped().nikonSerialCipher[0], 0xC1);
  // Checking the last entry along with the first ties the values to their places, not just to
  // being in the file.
  EXPECT_EQ(Shipped().nikonSerialCipher[255], 0xC7);
  EXPECT_EQ(Shipped().nikonCountCipher[0], 0xA7);
  EXPECT_EQ(Shipped().nikonCountCipher[255], 0x2F);
  ASSERT_EQ(Shipped().nikonSerialKeys.size(), 2u);
  EXPECT_EQ(Shipped().nikonSerialKeys[0].cameraModel, "NIKON D50");
  EXPECT_EQ(Shipped().nikonSerialKeys[0].key, 0x22);
  EXPECT_EQ(Shipped().nikonSerialKeys[1].cameraModel, "NIKON D200");
  EXPECT_EQ(Shipped().nikonSerialKeys[1].key, 0x60);
}

TEST(LensTables, DamagedOrMissingFilesLeaveOnlyTheirTableEmpty) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "lens_tables_damaged";
  // Leftovers of an earlier run must go first, because copy_file fails when the target already
  // exists.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The whole folder is copied so that each fault below is the only thing wrong with its file. The
  // folder must hold plain files, as copy_file refuses directories.
  for (const auto& entry : std::filesystem::directory_iterator(LensTables::DefaultFolder()))
    std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  // The bad line goes after the intact rows, so an empty table shows that one bad line rejects the
  // whole file, not just its own row.
  struct Damage {
    const char* file;
    const char* line;  // appended; null removes the file
  } damages[] = {
      {"canon_lenses.tsv", "12\tCanon\t50\tfifty\t1.8\t1.8\tBroken\n"},   // a non-number
      {"sony_lenses_e.tsv", "70000\tSony\t16\t16\t2.8\t2.8\tToo big\n"},  // a type beyond 16 bits
      {"nikon_lenses.tsv", "1\t0x00\n"},                                  // too few fields
      {"sony_decipher.tsv", "3\n"},                                       // 250 values
      {"nikon_decipher_count.tsv", nullptr},
  };
  for (const Damage& d : damages) {
    if (!d.line) {
      std::filesystem::remove(folder / d.file);
      // Without this, opening the removed file for appending would create it again and it would no
      // longer be missing.
      continue;
    }
    // The temporary stream closes at the end of the statement, so the line is on disk before the
    // tables are loaded.
    std::ofstream(folder / d.file, std::ios::app) << d.line;
  }
  std::unique_ptr<LensTables> t = LensTables::Load(folder.string());
  EXPECT_TRUE(t->canonLenses.empty());
  EXPECT_TRUE(t->sonyLensesE.empty());
  EXPECT_TRUE(t->nikonLenses.empty());
  EXPECT_FALSE(t->sonyCipherLoaded);
  // Only the count table's file was removed, yet the flag is cleared: one missing Nikon cipher
  // file is enough.
  EXPECT_FALSE(t->nikonCipherLoaded);
  // The intact files still load.
  EXPECT_EQ(t->sonyLensesA.size(), Shipped().sonyLensesA.size());
  EXPECT_EQ(t->pentaxLenses.size(), Shipped().pentaxLenses.size());
  EXPECT_EQ(t->canonFixedLenses.size(), 2u);

  // A folder that does not exist still gives an object, with empty tables and cleared flags, so a
  // caller sees missing data and not a null pointer.
  std::unique_ptr<LensTables> none = LensTables::Load((folder / "absent").string());
  EXPECT_TRUE(none->canonLenses.empty());
  EXPECT_FALSE(none->nikonCipherLoaded);
  std::filesystem::remove_all(folder);
}
