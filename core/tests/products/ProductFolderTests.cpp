// A product's folders below a temporary ZELK_HOME: family, data and content folders, every
// support kind with size variants and German names, presets, the log file and the bundle.
#include "ProductTestSupport.h"

#include "BaseProduct.h"
#include "QVLocale.h"
#include "QVProduct.h"
#include "QVProductNames.h"

using namespace producttest;

namespace {

const std::string kUser = ".local/share/Zelk/";
const std::string kShared = ".local/share/zelk-shared/Zelk/";

// The support folder below the home, or "<null>"; result in *result.
std::string Support(QVProductRef p, bool user, QVProductSupportType type, const char* sub, bool create = false,
                    int* result = nullptr) {
  CFStringRef subPath = sub ? BaseCreateString(sub) : nullptr;
  CFURLRef url = nullptr;
  int r = QVProductGetSupportURLCopy(p, user, type, subPath, create, &url);
  if (result) *result = r;
  if (subPath) CFRelease(subPath);
  std::string below = Below(url);
  if (url) CFRelease(url);
  return below;
}

// Sets the default language for the life of the object.
struct Language {
  explicit Language(CFStringRef code) { QVLocaleSetDefaultLanguageCode(code); }
  ~Language() { QVLocaleSetDefaultLanguageCode(CFSTR("en")); }
};

TEST(ProductFolders, FamilyFolderPerScopeIsCreatedPrivate) {
  CFURLRef user = nullptr, shared = nullptr;
  ASSERT_EQ(QVProductGetZarvoUrlCopy(true, false, &user), 0);
  ASSERT_EQ(QVProductGetZarvoUrlCopy(false, false, &shared), 0);
  EXPECT_EQ(Below(user), ".local/share/Zelk");
  EXPECT_EQ(Below(shared), ".local/share/zelk-shared/Zelk");
  EXPECT_EQ(Mode(Path(user)), 0700u);
  EXPECT_EQ(Mode(Path(shared)), 0700u);
  CFRelease(user);
  CFRelease(shared);

  // In a sandbox both scopes lie in the container's application-support folder (type 0).
  struct Case {
    bool user, sandboxed;
    const char* relative;
    int32_t folderType;
  } cases[] = {{true, false, "Zelk", 0},
               {false, false, "Zelk", 1},
               {true, true, "Zelk/user", 0},
               {false, true, "Zelk/global", 0}};
  for (const Case& c : cases) {
    int32_t type = -1;
    CFStringRef relative = BaseProduct::CreateFamilyRelativePath(c.user, c.sandboxed, &type);
    EXPECT_EQ(Text(relative), c.relative);
    EXPECT_EQ(type, c.folderType);
    CFRelease(relative);
  }
}

TEST(ProductFolders, EverySupportKind) {
  Language english(CFSTR("en"));
  QVProductRef layers = QVProductGetProduct(kQVProductDovraLayers, nullptr);      // sizes split by sub path
  QVProductRef portrait = QVProductGetProduct(kQVProductDovraPortrait, nullptr);  // not split
  QVProductRef manager = QVProductGetProduct(kQVProductAppManager, nullptr);      // unversioned
  ASSERT_TRUE(layers && portrait && manager);
  const std::string data = kUser + "Zelk Layers 2023";
  const std::string content = kUser + "Extras 2023";
  struct Case {
    QVProductRef product;
    bool user;
    QVProductSupportType type;
    const char* sub;
    std::string expected;
  } cases[] = {
      {layers, true, 1, nullptr, data},
      {layers, false, 1, nullptr, kShared + "Zelk Layers 2023"},
      {manager, true, 1, nullptr, kUser + "Zelk Application Manager"},
      {layers, true, 2, nullptr, content},
      {layers, false, 2, nullptr, kShared + "Extras 2023"},
      {layers, true, 3, nullptr, data + "/Presets"},
      {layers, true, 3, "Mine/Warm", data + "/Presets/Mine/Warm"},
      {layers, true, 4, "ignored", data + "/FilmGrains"},
      {layers, true, 5, nullptr, content + "/Borders"},
      {layers, true, 6, nullptr, content + "/Borders"},
      {layers, true, 5, "Frames", content + "/Borders/Frames/Small"},
      {layers, true, 6, "Frames", content + "/Borders/Frames"},
      {portrait, true, 5, "Frames", content + "/Borders/Small"},
      {portrait, true, 6, "Frames", content + "/Borders"},
      {layers, true, 7, "Paper", content + "/Textures/Paper/Small"},
      {layers, true, 8, nullptr, content + "/Textures"},
      {layers, true, 9, "Studio", content + "/Backgrounds/Studio"},
      {layers, true, 10, nullptr, data + "/FactoryPresets"},
      {layers, false, 10, "Sub", kShared + "Zelk Layers 2023/FactoryPresets/Sub"},
      {layers, true, 11, "ignored", data + "/TonerPresets"},
      {layers, true, 12, nullptr, data + "/Tutorial"},
      {layers, true, 13, nullptr, data + "/DuotonePresets"},
      {layers, true, 14, nullptr, data + "/PhotoFilterPresets"},
      {layers, true, 15, nullptr, data + "/Favorites"},
      {layers, true, 15, "Picked", data + "/Picked"},
      {layers, true, 16, nullptr, data + "/Lens Presets"},
      {layers, true, 18, "ignored", kUser + "Common 2023"},
      {layers, true, 20, "Film", content + "/LUTs/Film"},
      {layers, true, 21, nullptr, content + "/Brushes"},
      {layers, true, 22, nullptr, content + "/Watermarks"},
      {layers, true, 23, "Warm", content + "/Sun Flares/Warm/Small"},
      {layers, true, 24, "Warm", content + "/Sun Flares/Warm"},
      {portrait, true, 25, "Blue", content + "/Skies/Small"},
      {portrait, true, 26, nullptr, content + "/Skies"},
  };
  for (const Case& c : cases) {
    int result = -1;
    EXPECT_EQ(Support(c.product, c.user, c.type, c.sub, false, &result), c.expected)
        << "type " << c.type << " sub " << (c.sub ? c.sub : "-");
    EXPECT_EQ(result, 0);
  }
}

TEST(ProductFolders, KindsWithoutAFolderAnswerNullEvenWithCreate) {
  QVProductRef layers = QVProductGetProduct(kQVProductDovraLayers, CFSTR("2022"));
  for (QVProductSupportType type : {0, 17, 19, 27, -1}) {
    int result = -1;
    EXPECT_EQ(Support(layers, true, type, nullptr, true, &result), "<null>") << type;
    EXPECT_EQ(result, 0) << type;
  }
}

TEST(ProductFolders, GermanNamesOnlyWhereTheyApply) {
  Language german(CFSTR("de"));
  QVProductRef effects = QVProductGetProduct(kQVProductDovraEffects, nullptr);
  const std::string user = kUser + "Zelk Effects 2023";
  const std::string shared = kShared + "Zelk Effects 2023";
  EXPECT_EQ(Support(effects, true, 3, nullptr), user + "/Presets");
  EXPECT_EQ(Support(effects, false, 3, nullptr), shared + "/Presets.de");
  EXPECT_EQ(Support(effects, true, 10, nullptr), user + "/FactoryPresets.de");
  EXPECT_EQ(Support(effects, false, 10, nullptr), shared + "/FactoryPresets.de");
  EXPECT_EQ(Support(effects, true, 15, nullptr), user + "/Favorites.de");
  EXPECT_EQ(Support(effects, false, 15, nullptr), shared + "/Favorites.de");
}

TEST(ProductFolders, CreateMakesPrivateFoldersAndEscapesAreRefused) {
  QVProductRef hdr = QVProductGetProduct(kQVProductHDR, nullptr);
  int result = -1;
  const std::string made = Support(hdr, true, 20, "Film/Warm", true, &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(made, kUser + "Extras 2023/LUTs/Film/Warm");
  EXPECT_EQ(Mode(Home() + "/" + made), 0700u);

  LogCapture log;
  CFURLRef untouched = reinterpret_cast<CFURLRef>(8);
  for (const char* sub : {"../../escape", "Film/../../../x"}) {
    CFStringRef subPath = BaseCreateString(sub);
    EXPECT_EQ(QVProductGetSupportURLCopy(hdr, true, 9, subPath, true, &untouched), 1005) << sub;
    CFRelease(subPath);
  }
  EXPECT_EQ(untouched, reinterpret_cast<CFURLRef>(8));
  EXPECT_FALSE(std::filesystem::exists(Home() + "/.local/share/escape"));
  EXPECT_GE(log.Count("1005"), 2);

  // File names must stay single names in the folder.
  CFURLRef file = nullptr;
  EXPECT_EQ(QVProductGetSupportFileUrlCopy(hdr, true, 1, nullptr, CFSTR("../ServerData.plist"), false, &file), 1005);
  EXPECT_EQ(file, nullptr);
  ASSERT_EQ(QVProductGetSupportFileUrlCopy(hdr, true, 4, nullptr, CFSTR("Grain 1.png"), false, &file), 0);
  EXPECT_EQ(Below(file), kUser + "Zelk HDR 2023/FilmGrains/Grain 1.png");
  CFRelease(file);
  ASSERT_EQ(QVProductGetSupportFileUrlCopy(hdr, true, 17, nullptr, CFSTR("x"), false, &file), 0);
  EXPECT_EQ(file, nullptr);
}

TEST(ProductFolders, PresetPaths) {
  QVProductRef effects = QVProductGetProduct(kQVProductDovraEffects, CFSTR("2022"));
  CFURLRef url = nullptr;
  ASSERT_EQ(QVProductCreatePresetPath(effects, nullptr, CFSTR("Warm Glow"), false, &url), 0);
  EXPECT_EQ(Below(url), kUser + "Zelk Effects 2022/Presets/Warm Glow.QVEffects");
  EXPECT_FALSE(std::filesystem::exists(Path(url)));  // nothing is created
  CFRelease(url);
  ASSERT_EQ(QVProductCreatePresetPath(effects, CFSTR("Mine"), CFSTR("Warm"), true, &url), 0);
  EXPECT_EQ(Below(url), kShared + "Zelk Effects 2022/FactoryPresets/Mine/Warm.QVEffects");
  CFRelease(url);

  LogCapture log;
  EXPECT_EQ(QVProductCreatePresetPath(effects, nullptr, CFSTR("../../Warm"), false, &url), 1005);
  EXPECT_EQ(url, nullptr);
  // A product without a preset extension has no preset files.
  QVProductRef layers = QVProductGetProduct(kQVProductDovraLayers, nullptr);
  EXPECT_EQ(QVProductCreatePresetPath(layers, nullptr, CFSTR("Warm"), false, &url), 1005);
  EXPECT_EQ(log.Count("1005"), 2);
}

TEST(ProductFolders, LogFileAndDataFolderOfTheUserScope) {
  QVProductRef capture = QVProductGetProduct(kQVProductCapture, nullptr);
  CFURLRef url = nullptr;
  ASSERT_EQ(QVProductGetLogFilePathCopy(capture, &url), 0);
  EXPECT_EQ(Below(url), kUser + "Zelk Capture 2023/Zelk Capture Log.txt");  // the name, not the display name
  EXPECT_EQ(Mode(Home() + "/" + kUser + "Zelk Capture 2023"), 0700u);
  CFRelease(url);
}

TEST(ProductFolders, ActiveProductsHaveASharedDataFolder) {
  CFArrayRef before = QVProductGetActiveProductsCopy();
  QVProductRef sandbox = QVProductGetProduct(kQVProductSandbox, nullptr);
  EXPECT_FALSE(CFArrayContainsValue(before, CFRangeMake(0, CFArrayGetCount(before)), sandbox));
  std::filesystem::create_directories(Home() + "/" + kShared + "Zelk Sandbox 2023");
  CFArrayRef after = QVProductGetActiveProductsCopy();
  EXPECT_TRUE(CFArrayContainsValue(after, CFRangeMake(0, CFArrayGetCount(after)), sandbox));
  EXPECT_EQ(CFArrayGetCount(after), CFArrayGetCount(before) + 1);
  CFRelease(before);
  CFRelease(after);
}

TEST(ProductFolders, BundleInTheApplicationsFolder) {
  QVProductRef layers = QVProductGetProduct(kQVProductDovraLayers, CFSTR("2022"));
  CFURLRef url = nullptr;
  ASSERT_EQ(QVProductGetBundleURLCopy(layers, &url), 0);
  EXPECT_EQ(Below(url), "opt/Zelk Layers 2022/Zelk Layers 2022.app");
  CFURLRef borrowed = nullptr;
  ASSERT_EQ(QVProductGetLaunchURL(layers, &borrowed), 0);
  EXPECT_EQ(borrowed, url);  // the kept URL
  CFRelease(url);
}

TEST(ProductFolders, BundleOfAFolderMarkedX86) {
  // The home's name holds " (X86)": the same place without it is preferred when the bundle
  // is there.
  std::string home = Home();
  const size_t mark = home.find(" (X86)");
  ASSERT_NE(mark, std::string::npos);
  const std::string plain = home.substr(0, mark) + home.substr(mark + 6);
  std::filesystem::create_directories(plain + "/opt/Zelk Capture 2023/Zelk Capture 2023.app");
  QVProductRef capture = QVProductGetProduct(kQVProductCapture, nullptr);
  CFURLRef url = nullptr;
  ASSERT_EQ(QVProductGetLaunchURL(capture, &url), 0);
  EXPECT_EQ(Path(url), plain + "/opt/Zelk Capture 2023/Zelk Capture 2023.app");
  std::error_code ec;
  std::filesystem::remove_all(plain, ec);
}

}  // namespace
