// EXIF blocks of real camera JPEGs (the goexif suite) read into fields, compared with what
// exiftool reads from the same files; the suite's corrupt blocks read without hanging.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include <unistd.h>

#include "ExifTestSupport.h"
#include "MetaDataNameSpaces.h"

using namespace metans;

namespace {

// Gives NaN both for an absent field and for a zero denominator, so a caller can tell "no usable
// value" from a real zero. The casts read both parts as unsigned: a stored -1 counts as
// 4294967295, not as a negative number.
double RationalValue(const Model& m, const char* name) {
  QVRational r{};
  if (!m->GetValueRational(kEXIF, CF(name), &r) || r.denominator == 0) return NAN;
  return double(uint32_t(r.numerator)) / double(uint32_t(r.denominator));
}

// An absent field becomes "-", the same text exiftool's -T prints for a missing tag, so the two
// sides compare directly as strings.
std::string IntText(const Model& m, const char* name) {
  int32_t v = 0;
  return m->GetValueInt32(kEXIF, CF(name), &v) ? std::to_string(v) : "-";
}
}  // namespace

TEST(ExifRealFiles, FieldsAgreeWithExiftool) {
  ASSERT_EQ(system("exiftool -ver > /dev/null 2>&1"), 0) << "exiftool (scripts/packages.txt) is not installed";
  const std::string samples = std::string(kGoexifDir) + "/samples";
  ASSERT_TRUE(std::filesystem::is_directory(samples))
      << "golang-github-rwcarlsen-goexif-dev (scripts/packages.txt) is not installed";
  // exiftool reads the payloads as EXIF files (the suite's JPEGs are cut after their EXIF).
  char folder[] = "/tmp/exif-realfiles-XXXXXX";
  // mkdtemp replaces the X's inside the array, so from here on the array holds the real directory
  // name.
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::map<std::string, std::string> sources;
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(samples)) {
    auto block = ExifPayload(entry.path());
    if (block.empty()) continue;
    const std::string name = std::to_string(n++) + ".exif";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before exiftool opens it.
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
    sources[name] = entry.path().filename();
  }
  const std::string table = DocShellOutput(
      "exiftool -q -m -T -n -FileName -EXIF:Make -EXIF:Model -EXIF:Orientation "
      "-ExifIFD:ExposureTime -ExifIFD:FNumber -ExifIFD:ISO -ExifIFD:FocalLength '" +
      std::string(folder) + "'/*.exif");
  std::istringstream lines(table);
  std::string line;
  int files = 0;
  while (std::getline(lines, line)) {
    std::vector<std::string> col;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) col.push_back(cell);
    ASSERT_EQ(col.size(), 8u) << line;
    auto block = DocFileBytes(std::string(folder) + "/" + col[0]);
    // Only now may the numbered name give way to the sample's own, since the line above needs it
    // to find the block.
    col[0] = sources[col[0]];
    Model m;
    ASSERT_EQ(ReadBlockInto(block, m), 0) << col[0];
    auto trimmed = [](std::string s) {
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return s.empty() ? std::string("-") : s;
    };
    EXPECT_EQ(trimmed(Text(m->GetValueString(kEXIF, CF("Make")))), col[1] == "-" ? "<none>" : trimmed(col[1]))
        << col[0];
    EXPECT_EQ(trimmed(Text(m->GetValueString(kEXIF, CF("Model")))), col[2] == "-" ? "<none>" : trimmed(col[2]))
        << col[0];
    EXPECT_EQ(IntText(m, "Orientation"), col[3]) << col[0];
    EXPECT_EQ(IntText(m, "ISOSpeedRatings"), col[6]) << col[0];
    const struct {
      const char* name;
      size_t column;
    } rationals[] = {{"ExposureTime", 4}, {"FNumber", 5}, {"FocalLength", 7}};
    for (const auto& r : rationals) {
      const double mine = RationalValue(m, r.name);
      const std::string& theirs = col[r.column];
      if (theirs == "-") {
        EXPECT_TRUE(std::isnan(mine)) << col[0] << " " << r.name;
      } else {
        // The tolerance is relative above 1 and absolute below: a focal length of 50 may differ by
        // 0.00005, an exposure of 0.004 by 0.000001. A NaN here fails the comparison.
        EXPECT_NEAR(mine, std::stod(theirs), 1e-6 * std::max(1.0, std::fabs(mine))) << col[0] << " " << r.name;
      }
    }
    ++files;
  }
  // Without a lower bound, an empty table would pass with nothing compared.
  EXPECT_GT(files, 40);
  std::filesystem::remove_all(folder);
}

TEST(ExifRealFiles, CorruptBlocksKeepWhatCameBefore) {
  ASSERT_TRUE(std::filesystem::is_directory(kGoexifDir))
      << "golang-github-rwcarlsen-goexif-dev (scripts/packages.txt) is not installed";
  const std::string corrupt = std::string(kGoexifDir) + "/corrupt/";
  Model loop;
  ASSERT_EQ(ReadBlockInto(ExifPayload(corrupt + "infinite_loop_exif.jpg"), loop), 0);
  EXPECT_NE(loop->GetValueDate(kEXIF, CF("DateTime")), nullptr);
  int32_t width = 0;
  EXPECT_TRUE(loop->GetValueInt32(kEXIF, CF("PixelXDimension"), &width));
  EXPECT_EQ(width, 699);
  // Damage of this kind still counts as a successful read; the ISO field is left out rather than
  // filled with a doubtful value.
  for (const char* name : {"huge_tag_exif.jpg", "max_uint32_exif.jpg"}) {
    Model m;
    EXPECT_EQ(ReadBlockInto(ExifPayload(corrupt + name), m), 0) << name;
    EXPECT_FALSE(m->EntryExist(kEXIF, CF("ISOSpeedRatings"))) << name;
  }
}
