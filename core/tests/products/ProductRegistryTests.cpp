// The product registry over the table: lookups by key and version, id and module identifier,
// the derived names of table rows, content flags, and concurrent first use.
#include "ProductTestSupport.h"

#include <algorithm>
#include <thread>

#include "QVProduct.h"
#include "QVProductNames.h"

using namespace producttest;

namespace {

TEST(ProductRegistry, HoldsEveryRowInTableOrder) {
  CFArrayRef products = QVProductGetProductsCopy();
  ASSERT_NE(products, nullptr);
  ASSERT_EQ(CFArrayGetCount(products), 26);
  auto at = [&](CFIndex i) { return (QVProductRef)CFArrayGetValueAtIndex(products, i); };
  EXPECT_EQ(Text(QVProductGetDisplayName(at(0))), "Zelk Layers 2023");
  EXPECT_EQ(Text(QVProductGetDisplayName(at(12))), "Zelk Lumora 2022");
  EXPECT_EQ(Text(QVProductGetDisplayName(at(21))), "Zelk Lumora 10");
  EXPECT_EQ(Text(QVProductGetDisplayName(at(25))), "Zelk Application Manager");
  EXPECT_EQ(at(1), QVProductGetProduct(CFSTR("Zelk Lumora"), nullptr));
  CFRelease(products);
}

TEST(ProductRegistry, LookupsByKeyIdAndModule) {
  struct Case {
    const char* what;
    QVProductRef product;
    const char* displayName;  // null: no product
    QVProductIDType id;
  } cases[] = {
      {"Lumora current", QVProductGetProduct(CFSTR("Zelk Lumora"), nullptr), "Zelk Lumora 2023", 1},
      {"Lumora 2023", QVProductGetProduct(CFSTR("Zelk Lumora"), CFSTR("2023")), "Zelk Lumora 2023", 1},
      {"Lumora 2022", QVProductGetProduct(CFSTR("Zelk Lumora"), CFSTR("2022")), "Zelk Lumora 2022", 1},
      {"Vintrel 10", QVProductGetProduct(CFSTR("Vintrel"), CFSTR("10")), "Zelk Lumora 10", 1},
      {"Vintrel current", QVProductGetProduct(CFSTR("Vintrel"), nullptr), nullptr, 0},
      {"Layers 2021", QVProductGetProduct(CFSTR("Zelk Layers"), CFSTR("2021")), nullptr, 0},
      {"unknown", QVProductGetProduct(CFSTR("Zelk Nothing"), nullptr), nullptr, 0},
      {"id 1 v10", QVProductGetProductByID(1, CFSTR("10")), "Zelk Lumora 10", 1},
      {"id 1 current", QVProductGetProductByID(1, nullptr), "Zelk Lumora 2023", 1},
      {"id 20 2022", QVProductGetProductByID(20, CFSTR("2022")), "Zelk Resize AI 2022", 20},
      {"id 99", QVProductGetProductByID(99, nullptr), nullptr, 0},
      // The free effects edition has a name but no row.
      {"id 11", QVProductGetProductByID(11, nullptr), nullptr, 0},
      {"free effects", QVProductGetProduct(kQVProductDovraEffectsFree, nullptr), nullptr, 0},
      {"light browser module", QVProductGetProductWithKTZPluginID(kQVKTZPluginIDBrowseLight), nullptr, 0},
      // Rows 1, 2, 13, 15 and 22 share the layers module; the first row wins.
      {"layers module", QVProductGetProductWithKTZPluginID(kQVKTZPluginIDDovraLayers), "Zelk Layers 2023", 2},
      {"resize module", QVProductGetProductWithKTZPluginID(CFSTR("com.tesquali.ktz.resize")), "Zelk Resize AI 2023",
       20},
      {"module case", QVProductGetProductWithKTZPluginID(CFSTR("com.tesquali.ktz.RESIZE")), nullptr, 0},
      {"browse module", QVProductGetProductWithKTZPluginID(kQVKTZPluginIDBrowse), "Zelk Browse 2023", 9},
      // By name alone: the current version first, else the row of its own version.
      {"named, current version", QVProductGetProductNamed(CFSTR("Zelk Browse")), "Zelk Browse 2023", 9},
      {"named, own version", QVProductGetProductNamed(CFSTR("Vintrel")), "Zelk Lumora 10", 1},
      {"named, unknown", QVProductGetProductNamed(CFSTR("No Such Product")), nullptr, 0},
  };
  for (const Case& c : cases) {
    if (!c.displayName) {
      EXPECT_EQ(c.product, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(c.product, nullptr) << c.what;
    EXPECT_EQ(Text(QVProductGetDisplayName(c.product)), c.displayName) << c.what;
    EXPECT_EQ(QVProductGetID(c.product), c.id) << c.what;
  }
}

TEST(ProductRegistry, NamesDerivedFromTableRows) {
  struct Case {
    const char* key;
    const char* version;
    const char* name;
    const char* displayName;
    const char* prefName;
    const char* prefFolder;
    const char* helperService;
    const char* helperDisplay;
    int32_t bcd;
    const char* presetExt;  // null: none
    const char* versionText;
    const char* pluginID;  // null: none
  } cases[] = {
      {"Zelk Layers", nullptr, "Zelk Layers", "Zelk Layers 2023", "ZelkLayers2023", "Zelk/Zelk Layers 2023",
       "com.tesquali.Zelk_Layers_2023.helper", "Zelk Layers 2023 Helper", 202300, nullptr, "2023",
       "com.tesquali.ktz.dovralayersplugin"},
      {"Vintrel", "10", "Zelk Lumora", "Zelk Lumora 10", "ZelkLumora10", "Zelk/Zelk Lumora 10",
       "com.tesquali.Zelk_Lumora_10.helper", "Zelk Lumora 10 Helper", 1000, nullptr, "10",
       "com.tesquali.ktz.dovralayersplugin"},
      {"Zelk Effects", "2022", "Zelk Effects", "Zelk Effects 2022", "ZelkEffects2022", "Zelk/Zelk Effects 2022",
       "com.tesquali.Zelk_Effects_2022.helper", "Zelk Effects 2022 Helper", 202200, "QVEffects", "2022",
       "com.tesquali.ktz.dovraeffectsplugin"},
      {"Dovra Watermark", nullptr, "Dovra Watermark", "Dovra Watermark 2023", "DovraWatermark2023",
       "Zelk/Dovra Watermark 2023", "com.tesquali.Dovra_Watermark_2023.helper", "Dovra Watermark 2023 Helper", 202300,
       "QVWatermark", "2023", "com.tesquali.ktz.dovrawatermarkplugin"},
      // The one unversioned row: its names carry no version.
      {"Zelk Application Manager", nullptr, "Zelk Application Manager", "Zelk Application Manager",
       "ZelkApplicationManager", "Zelk/Zelk Application Manager", "com.tesquali.Zelk_Application_Manager.helper",
       "Zelk Application Manager Helper", 202300, nullptr, "2023", nullptr},
  };
  for (const Case& c : cases) {
    CFStringRef key = BaseCreateString(c.key);
    CFStringRef version = c.version ? BaseCreateString(c.version) : nullptr;
    QVProductRef p = QVProductGetProduct(key, version);
    CFRelease(key);
    if (version) CFRelease(version);
    ASSERT_NE(p, nullptr) << c.key;
    EXPECT_EQ(Text(QVProductGetName(p)), c.name);
    EXPECT_EQ(Text(QVProductGetDisplayName(p)), c.displayName);
    EXPECT_EQ(Text(QVProductGetPrefName(p)), c.prefName);
    EXPECT_EQ(Text(QVProductGetPrefFolder(p)), c.prefFolder);
    EXPECT_EQ(Text(QVProductGetHelperServiceName(p)), c.helperService);
    EXPECT_EQ(Text(QVProductGetHelperServiceDisplayName(p)), c.helperDisplay);
    EXPECT_EQ(QVProductGetVersionBCD(p), c.bcd) << c.key;
    EXPECT_EQ(Text(QVProductGetPresetExt(p)), c.presetExt ? c.presetExt : "<null>");
    EXPECT_EQ(Text(QVProductGetVersion(p)), c.versionText);
    EXPECT_EQ(Text(QVProductGetKTZPluginID(p)), c.pluginID ? c.pluginID : "<null>");
    // Worked out once: the same string object every time.
    EXPECT_EQ(QVProductGetDisplayName(p), QVProductGetDisplayName(p));
  }
}

TEST(ProductRegistry, ContentFlagsReachTheirGetters) {
  // The table's column order differs from the getters' order; two rows that tell them apart.
  QVProductRef lumora = QVProductGetProduct(kQVProductDovraPhotoPellora, nullptr);
  ASSERT_NE(lumora, nullptr);
  const uint32_t lumoraFlags[] = {
      QVProductGetBorders(lumora),       QVProductGetTextures(lumora),    QVProductGetColorTables(lumora),
      QVProductGetCustomBrushes(lumora), QVProductGetBackgrounds(lumora), QVProductGetFilmGrains(lumora),
      QVProductGetSunFlares(lumora),     QVProductGetSkies(lumora),       QVProductGetWatermarks(lumora)};
  const uint32_t lumoraExpected[] = {1, 1, 1, 1, 1, 0, 1, 1, 1};
  EXPECT_TRUE(std::equal(std::begin(lumoraFlags), std::end(lumoraFlags), std::begin(lumoraExpected)));

  QVProductRef lumora2022 = QVProductGetProduct(kQVProductDovraPhotoPellora, kQVPreviousProductVersionNumber);
  const uint32_t oldFlags[] = {
      QVProductGetBorders(lumora2022),       QVProductGetTextures(lumora2022),    QVProductGetColorTables(lumora2022),
      QVProductGetCustomBrushes(lumora2022), QVProductGetBackgrounds(lumora2022), QVProductGetFilmGrains(lumora2022),
      QVProductGetSunFlares(lumora2022),     QVProductGetSkies(lumora2022),       QVProductGetWatermarks(lumora2022)};
  const uint32_t oldExpected[] = {1, 1, 0, 0, 1, 0, 1, 0, 1};
  EXPECT_TRUE(std::equal(std::begin(oldFlags), std::end(oldFlags), std::begin(oldExpected)));

  QVProductRef corvane = QVProductGetProduct(kQVProductZandrel, nullptr);
  EXPECT_EQ(QVProductGetCustomBrushes(corvane), 1u);
  EXPECT_EQ(QVProductGetSkies(corvane), 1u);
  EXPECT_EQ(QVProductGetWatermarks(corvane), 1u);
  EXPECT_EQ(QVProductGetBorders(corvane), 0u);
  EXPECT_EQ(QVProductGetBordersTexturesFlat(corvane), 0u);
}

TEST(ProductRegistry, NullProductsAreLoggedAndAnswerNothing) {
  LogCapture log;
  EXPECT_EQ(QVProductGetName(nullptr), nullptr);
  EXPECT_EQ(QVProductGetVersionBCD(nullptr), 0);
  EXPECT_EQ(QVProductGetBorders(nullptr), 0u);
  CFURLRef url = nullptr;
  EXPECT_EQ(QVProductGetSupportURLCopy(nullptr, true, 1, nullptr, false, &url), 1005);
  EXPECT_EQ(log.Count("1005"), 4);
  EXPECT_EQ(QVProductGetProduct(nullptr, nullptr), nullptr);
}

TEST(ProductRegistry, ConcurrentFirstRequestsAgree) {
  // Every thread builds (or finds) the registry and asks every product for its worked-out
  // names; all must see the same objects.
  std::vector<std::vector<const void*>> seen(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&seen, t] {
      CFArrayRef products = QVProductGetProductsCopy();
      for (CFIndex i = 0, n = CFArrayGetCount(products); i < n; ++i) {
        auto p = (QVProductRef)CFArrayGetValueAtIndex(products, i);
        seen[t].push_back(p);
        seen[t].push_back(QVProductGetHelperServiceName(p));
        seen[t].push_back(QVProductGetPrefFolder(p));
      }
      CFRelease(products);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(seen[0].size(), 26u * 3);
  for (int t = 1; t < 8; ++t) EXPECT_EQ(seen[t], seen[0]);
}

}  // namespace
