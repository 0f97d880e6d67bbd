// The preset tree from explicit paths: set-up, categories and the exclusion marker, preset
// names from file names, the custom sort order and sort callback, favourites, categories.
#include "PresetManagerTestSupport.h"

using namespace presettest;

TEST_F(PresetTree, SetUpStoresTheExtensionWithItsDotAndCreatesTheFolder) {
  EXPECT_TRUE(Exists(presets));
  EXPECT_EQ(manager->getType(), kQVPresetManagerPaths);
  EXPECT_EQ(Text(manager->getModuleDataPath()), root);
  EXPECT_EQ(Text(manager->getPresetFolderName()), "Presets");
  EXPECT_TRUE(manager->useCategoryExclusionList());

  struct Case {
    const char* given;
    const char* stored;
  } cases[] = {{"QVEffects", ".QVEffects"}, {".QVEffects", ".QVEffects"}, {"tar.gz", "tar.gz"}};
  for (const Case& c : cases) {
    QVPresetManager m(QVString(root.c_str()), QVString("Other"), QVString(c.given));
    EXPECT_EQ(Text(m.getFileExtension()), c.stored) << c.given;
  }
  EXPECT_TRUE(Exists(root + "/Other"));
}

TEST_F(PresetTree, ExclusionMarkerHidesACategoryWhileTheFlagIsOn) {
  for (const char* c : {"Warm", "Cool", "Hidden", ".dot"}) std::filesystem::create_directories(presets + "/" + c);
  WriteFile(presets + "/Hidden/__exclude", "");
  WriteFile(presets + "/Cool/__exclude.txt", "");  // only the exact name counts
  MakePreset("Loose.QVEffects", "Loose");          // a file is not a category

  EXPECT_EQ(Texts(manager->getCategories()), (std::vector<std::string>{"Cool", "Warm"}));
  EXPECT_EQ(Texts(manager->buildCategoryExclusionList(List({"Warm", "Hidden", "Cool", "Hidden"}))),
            (std::vector<std::string>{"Hidden"}));

  manager->setUseCategoryExclusionList(false);
  EXPECT_EQ(Texts(manager->getCategories()), (std::vector<std::string>{"Cool", "Hidden", "Warm"}));
  EXPECT_TRUE(manager->buildCategoryExclusionList(List({"Hidden"})).empty());
}

TEST_F(PresetTree, PresetNamesComeFromFilesWhoseLastPieceIsTheExtension) {
  QVStringList files = List({"Warm.Tone.QVEffects", "notes.txt", "preview.png", "Soft.qveffects", "QVEffects",
                             "sub/Cool.QVEffects", "Plain.QVEffects", "a.b.c.QVEffects"});
  EXPECT_EQ(Texts(manager->presetNamesFromFileNames(files)),
            (std::vector<std::string>{"Warm.Tone", "Cool", "Plain", "a.b.c"}));

  MakePreset("Warm.Tone.QVEffects", "Warm.Tone");
  MakePreset("B.QVEffects", "B");
  WriteFile(presets + "/notes.txt", "x");
  WriteFile(presets + "/preview.png", "x");
  EXPECT_EQ(Texts(manager->getPresets(QVString())), (std::vector<std::string>{"B", "Warm.Tone"}));

  QVPreset* p = manager->loadPreset(QVString(), &factory, QVString("Warm.Tone"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Text(p->name()), "Warm.Tone");
  QVPresetManager::releasePreset(p);
}

TEST_F(PresetTree, CustomSortOrderKeepsNameOrderForEqualValuesAndSkipsDamagedFiles) {
  MakePreset("Looks/A.QVEffects", "A", IntEntry("sortOrder", 3));
  MakePreset("Looks/B.QVEffects", "B", IntEntry("sortOrder", 1));
  MakePreset("Looks/C.QVEffects", "C", IntEntry("sortOrder", 3));
  MakePreset("Looks/D.QVEffects", "D");  // no order: 0
  // A preset kind with settings of its own keeps the common record nested.
  WriteFile(presets + "/Looks/E.QVEffects", Plist("<key>presetCommonData</key><dict>" + Entry("presetName", "E") +
                                                  IntEntry("sortOrder", 2) + "</dict>" + IntEntry("mySetting", 9)));
  WriteFile(presets + "/Looks/F.QVEffects", "<?xml version=\"1.0\"?><plist><dict><key>x</key>");

  const std::vector<std::string> expected{"D", "B", "E", "A", "C"};
  EXPECT_EQ(Texts(manager->getPresetsByCustomSortOrder(QVString("Looks"))), expected);

  LogCapture log;
  QVPresetList loaded = manager->loadCategoryByCustomSortOrder(&factory, QVString("Looks"));
  EXPECT_EQ(Names(loaded), expected);
  EXPECT_EQ(log.Count("loadCategoryByCustomSortOrder: Could not load preset 'F' in category 'Looks'"), 1);
  EXPECT_EQ(log.Count("createDictionary: Could not create dictionary for"), 1);
  QVPresetManager::releasePresetList(loaded);
  EXPECT_TRUE(loaded.empty());

  QVPresetList plain = manager->loadCategory(&factory, QVString("Looks"));
  EXPECT_EQ(Names(plain), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  QVPresetManager::releasePresetList(plain);
}

namespace {
QVStringList Reverse(const QVStringList& names) { return QVStringList(names.rbegin(), names.rend()); }
}  // namespace

TEST_F(PresetTree, SortCallbackOrdersEveryManagersPresets) {
  for (const char* n : {"A", "B", "C"}) MakePreset(std::string(n) + ".QVEffects", n);
  QVPresetManager::setPresetSortCallback(&Reverse);
  EXPECT_EQ(Texts(manager->getPresets(QVString())), (std::vector<std::string>{"C", "B", "A"}));
  QVPresetManager other(QVString(root.c_str()), QVString("Presets"), QVString(".QVEffects"));
  EXPECT_EQ(Texts(other.getPresets(QVString())), (std::vector<std::string>{"C", "B", "A"}));
  QVPresetManager::setPresetSortCallback(nullptr);
  EXPECT_EQ(Texts(manager->getPresets(QVString())), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(PresetTree, FavouritesAreThePresetFolderFilesComparedCanonically) {
  MakePreset("Caf\xC3\xA9.QVEffects", "Cafe");  // precomposed e-acute
  MakePreset("Bold.QVEffects", "Bold");
  MakePreset("Sub/Inner.QVEffects", "Inner");  // not the folder's own file
  manager->loadFavorites();
  EXPECT_TRUE(manager->checkFavorites(QVString("Bold")));
  EXPECT_TRUE(manager->checkFavorites(QVString("Cafe\xCC\x81")));  // e + combining acute
  EXPECT_FALSE(manager->checkFavorites(QVString("bold")));
  EXPECT_FALSE(manager->checkFavorites(QVString("Inner")));

  std::filesystem::remove(presets + "/Bold.QVEffects");
  manager->loadFavorites();  // the old list is dropped
  EXPECT_FALSE(manager->checkFavorites(QVString("Bold")));
}

TEST_F(PresetTree, CategoriesAreAddedDeletedAndHaveImagePaths) {
  EXPECT_TRUE(manager->addCategory(QVString("Portraits")));
  EXPECT_TRUE(manager->categoryExists(QVString("Portraits")));
  MakePreset("Portraits/Soft.QVEffects", "Soft");
  WriteFile(presets + "/Portraits/Soft.png", "png");
  EXPECT_TRUE(manager->presetExists(QVString("Portraits"), QVString("Soft")));

  CFURLRef image = manager->getCategoryImagePath(QVString("Portraits"), QVString("Missing"));
  EXPECT_EQ(Path(image), presets + "/Portraits/Missing.png");
  CFRelease(image);
  CFURLRef url = manager->copyPresetURL(QVString("Portraits"), QVString("Soft"));
  EXPECT_EQ(Path(url), presets + "/Portraits/Soft.QVEffects");
  CFRelease(url);

  EXPECT_TRUE(manager->deleteCategory(QVString("Portraits")));
  EXPECT_FALSE(Exists(presets + "/Portraits"));
  EXPECT_FALSE(manager->categoryExists(QVString("Portraits")));
  // "" would be the preset folder itself.
  MakePreset("Keep.QVEffects", "Keep");
  EXPECT_FALSE(manager->deleteCategory(QVString()));
  EXPECT_FALSE(manager->addCategory(QVString()));
  EXPECT_TRUE(Exists(presets + "/Keep.QVEffects"));
}
