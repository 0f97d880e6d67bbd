// Blocks this code writes, as exiftool reads them: every field in the directory where EXIF
// readers look for it, with its value, in both byte orders, and the interoperability
// directory of Adobe RGB. exiftool comes with scripts/packages.txt: missing, the test fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "ExifTestSupport.h"
#include "MetaDataNameSpaces.h"
#include "QVColorProfile.h"
#include "TiffMetaDataUtils.h"

using namespace metans;

namespace {

// "Group:Tag" -> value text of exiftool's "-a -s -s -G1 -n" lines ("[Group] Tag: value").
std::map<std::string, std::string> ExiftoolFields(const std::vector<uint8_t>& block) {
  DocTempFolder folder;
  const std::string path = folder.Write("block.exif", block);
  const std::string out = DocShellOutput("exiftool -a -s -s -G1 -n '" + path + "' 2>&1");
  std::map<std::string, std::string> fields;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    start = end + 1;
    const size_t close = line.find("] "), colon = line.find(": ");
    if (line.empty() || line[0] != '[' || close == std::string::npos || colon == std::string::npos) continue;
    fields[line.substr(1, close - 1) + ":" + line.substr(close + 2, colon - close - 2)] = line.substr(colon + 2);
  }
  return fields;
}
}  // namespace

TEST(ExifCrossCheck, ExiftoolReadsWrittenBlocks) {
  ASSERT_EQ(system("exiftool -ver > /dev/null 2>&1"), 0) << "exiftool (scripts/packages.txt) is not installed";
  Model m;
  m->SetValueString(kGlobal, CF("Make"), CF("NIKON CORPORATION"));
  m->SetValueInt32(kGlobal, CF("Orientation"), 6);
  m->AddListValue(kGlobal, CF("Artist"), CF("Ann"));
  m->AddListValue(kGlobal, CF("Artist"), CF("Bo"));
  m->SetValueString(kGlobal, CF("Copyright"), CF("(c) Ann"));
  m->SetValueInt32(kGlobal, CF("Rating"), 3);
  m->SetValueRational(kGlobal, CF("ExposureTime"), QVRational{1, 250});
  m->SetValueRational(kGlobal, CF("FNumber"), QVRational{28, 10});
  m->SetValueInt32(kGlobal, CF("ISOSpeedRatings"), 400);
  m->SetValueInt32(kGlobal, CF("ColorSpace"), int32_t(kQVColorProfileStandardAdobeRGB1998));
  m->SetValueString(kGlobal, CF("UserComment"), CF("Grüße"));
  m->SetValueGPSCoordinate(kGlobal, CF("GPSLatitude"), {{45, 1}, {30, 1}, {30, 1}});
  m->SetValueString(kGPS, CF("GPSLatitudeRef"), CF("N"));
  QVDateRef d = TiffMetaDataUtils::StringToDate("2021:03:04 05:06:07", 0);
  m->SetValueDate(kGlobal, CF("DateTimeOriginal"), d);
  QVDateRelease(d);

  for (auto order : {kQVStreamByteOrderLittleEndian, kQVStreamByteOrderBigEndian}) {
    auto f = ExiftoolFields(BlockOf(m, order));
    const std::map<std::string, std::string> expected = {
        {"IFD0:Make", "NIKON CORPORATION"},
        {"IFD0:Orientation", "6"},
        {"IFD0:Artist", "Ann; Bo"},
        {"IFD0:Copyright", "(c) Ann"},
        {"IFD0:Rating", "3"},
        {"ExifIFD:ExposureTime", "0.004"},
        {"ExifIFD:FNumber", "2.8"},
        {"ExifIFD:ISO", "400"},
        {"ExifIFD:ColorSpace", "65535"},
        {"ExifIFD:UserComment", "Grüße"},
        {"ExifIFD:DateTimeOriginal", "2021:03:04 05:06:07"},
        {"InteropIFD:InteropIndex", "R03"},
        {"InteropIFD:InteropVersion", "0100"},
        {"GPS:GPSLatitude", "45.5083333333333"},
        {"GPS:GPSLatitudeRef", "N"},
    };
    for (const auto& [key, value] : expected) {
      EXPECT_EQ(f[key], value) << key << (order == kQVStreamByteOrderBigEndian ? " (big-endian)" : "");
    }
    // exiftool's own warnings about the structure (bad offsets, odd values) would show here.
    EXPECT_EQ(f.count("ExifTool:Warning"), 0u) << f["ExifTool:Warning"];
  }
}
