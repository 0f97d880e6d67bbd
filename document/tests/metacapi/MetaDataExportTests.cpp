// The field-name constants as another program sees them: every constant of the public header
// is an exported data symbol of the framework holding its field name; the framework's own
// constants stay inside it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "QVMetaData.h"

namespace {

// The buffer takes texts of up to 127 bytes plus the closing zero.
std::string Text(CFStringRef text) {
  char buf[128] = {};
  CFStringGetCString(text, buf, sizeof buf, kCFStringEncodingUTF8);
  return buf;
}

TEST(MetaDataExports, EveryFieldNameConstantIsExportedWithItsText) {
  // The header is read from the source tree at run time, so the list of names to check comes from
  // the declarations themselves.
  std::ifstream header(ZELK_SOURCE_DIR "/document/QVMetaData.h");
  ASSERT_TRUE(header);
  std::stringstream all;
  all << header.rdbuf();
  const std::string source = all.str();
  // Constants whose text is not the rest of their name.
  const std::map<std::string, std::string> differing = {{"CameraSerialNumber", "SerialNumber"},
                                                        {"35mmScaleFactor", "ScaleFactor35efl"},
                                                        {"WebStatementOfRights", "WebStatement"},
                                                        {"DateMetadataModified", "MetadataDate"},
                                                        {"ZarvoFlag", "UserSelectedFlag"},
                                                        {"ContactAddress", "ContactInfoAddress"},
                                                        {"ContactCity", "ContactInfoCity"},
                                                        {"ContactState", "ContactInfoState"},
                                                        {"ContactPostalCode", "ContactInfoPostalCode"},
                                                        {"ContactCountry", "ContactInfoCountry"},
                                                        {"ContactPhone", "ContactInfoPhone"},
                                                        {"ContactEmail", "ContactInfoEmail"},
                                                        {"ContactWebsite", "ContactInfoWebsite"},
                                                        {"PanoramaType", "PanoramaProjectionType"},
                                                        {"PanoramaType_Equirectangular", "equirectangular"},
                                                        {"PanoramaType_Cylindrical", "cylindrical"},
                                                        {"PanoramaFullWidth", "PanoramaFullPanoWidthPixels"},
                                                        {"PanoramaFullHeight", "PanoramaFullPanoHeightPixels"},
                                                        {"PanoramaCropLeft", "PanoramaCroppedAreaLeftPixels"},
                                                        {"PanoramaCropTop", "PanoramaCroppedAreaTopPixels"},
                                                        {"PanoramaCropWidth", "PanoramaCroppedAreaImageWidthPixels"},
                                                        {"PanoramaCropHeight", "PanoramaCroppedAreaImageHeightPixels"},
                                                        {"ZelkRef", "ZelkGuid"}};
  // The match is on this exact text. A declaration spaced or worded differently is not found, and
  // the total below comes out short.
  const std::string declaration = "QV_EXPORT extern const CFStringRef kQVMetaData";
  int count = 0, differ = 0;
  for (size_t at = source.find(declaration); at != std::string::npos; at = source.find(declaration, at + 1)) {
    const size_t begin = at + declaration.size();
    // The name is what stands between the prefix and the semicolon: a declaration ending in
    // kQVMetaDataMake; gives Make.
    const std::string name = source.substr(begin, source.find(';', begin) - begin);
    ++count;
    // For a data symbol dlsym returns the address of the variable, not its value, hence the
    // pointer to a CFStringRef that is dereferenced below. A missing symbol must end the test
    // here, before that happens.
    auto* symbol = static_cast<const CFStringRef*>(dlsym(RTLD_DEFAULT, ("kQVMetaData" + name).c_str()));
    ASSERT_NE(symbol, nullptr) << name << " is not exported";
    ASSERT_NE(*symbol, nullptr) << name;
    auto found = differing.find(name);
    // Counts the table entries that a declaration really used.
    differ += found != differing.end();
    // Names outside the table must equal their text: Make holds "Make", while ContactCity holds
    // "ContactInfoCity".
    EXPECT_EQ(Text(*symbol), found == differing.end() ? name : found->second) << name;
  }
  // Without a fixed total, a search that matched nothing would pass with no check made. Adding a
  // constant to the header means raising this number.
  EXPECT_EQ(count, 176);
  // The table has 23 entries, so an entry whose constant was renamed or dropped from the header
  // makes this fail.
  EXPECT_EQ(differ, 23);
  // Named directly, this constant is resolved by the linker too, not just looked up by its string.
  EXPECT_EQ(Text(kQVMetaDataGPSAreaInformat), "GPSAreaInformat");
  // These names must stay unknown to the dynamic lookup; one that became visible would turn into
  // part of the interface other programs can bind to.
  for (const char* inside : {"kQVMetaDataDateTimeDigitized", "kQVMetaDataSubject", "kQVMetaDataArtists"})
    EXPECT_EQ(dlsym(RTLD_DEFAULT, inside), nullptr) << inside << " is the framework's own";
}

}  // namespace
