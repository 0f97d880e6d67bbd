// Preset managers of a product: the folder of each manager type below ZELK_HOME, and the
// favourites manager with its localised categories and its redirection to the user's folder.
#include "PresetManagerTestSupport.h"

#include "QVLocale.h"
#include "QVProduct.h"
#include "QVProductNames.h"

using namespace presettest;

namespace {

QVProductRef Effects() { return QVProductGetProduct(kQVProductDovraEffects, nullptr); }

// Both paths start with a slash because they are appended to Home().
const std::string kUserData = "/.local/share/Zelk/Zelk Effects 2023";
const std::string kSharedData = "/.local/share/zelk-shared/Zelk/Zelk Effects 2023";

}  // namespace

TEST(PresetManagerProduct, EachTypeManagesItsSupportFolder) {
  // Ends the test before any manager is built on a missing product.
  ASSERT_NE(Effects(), nullptr);
  // The shared and factory types use the same module folder and differ only in the name of the
  // folder inside it.
  struct Case {
    QVPresetManagerType type;
    std::string module, folder;
  } cases[] = {{kQVPresetManagerUser, kUserData, "Presets"},
               {kQVPresetManagerShared, kSharedData, "Presets"},
               {kQVPresetManagerFactory, kSharedData, "FactoryPresets"}};
  for (const Case& c : cases) {
    QVRef<QVPresetManager> m(new QVPresetManager(Effects(), c.type));
    EXPECT_EQ(m->getType(), c.type);
    EXPECT_EQ(Text(m->getModuleDataPath()), Home() + c.module) << c.type;
    EXPECT_EQ(Text(m->getPresetFolderName()), c.folder) << c.type;
    // The extension is reported with its leading dot.
    EXPECT_EQ(Text(m->getFileExtension()), ".QVEffects") << c.type;
    // Nothing in this test creates the folder, so it must be there once the manager has been
    // built.
    EXPECT_TRUE(Exists(Home() + c.module + "/" + c.folder)) << c.type;
  }
  // The bool form picks the user or the shared presets.
  QVPresetManager user(Effects(), true), shared(Effects(), false);
  EXPECT_EQ(user.getType(), kQVPresetManagerUser);
  EXPECT_EQ(shared.getType(), kQVPresetManagerShared);
  EXPECT_EQ(Text(shared.getModuleDataPath()), Home() + kSharedData);
}

TEST(PresetManagerProduct, FavouritesReadTheUsersFolderAndTheSharedOneForZarvo) {
  // The translations are set before the favourites manager is built, because its category names
  // are checked in translated form right afterwards.
  QVLocaleSetString(CFSTR("Favorites"), CFSTR("Favoriten"));
  QVLocaleSetString(CFSTR("zarvo Favorite Looks"), CFSTR("zarvo Lieblingslooks"));
  TestFactory factory;
  QVRef<QVPresetManager> m(new QVPresetManager(Effects(), kQVPresetManagerFavorites));
  EXPECT_EQ(Text(QVPresetManager::sMyFavorites), "Favoriten");
  EXPECT_EQ(Text(QVPresetManager::sZarvoFavorites), "zarvo Lieblingslooks");
  // The reported path is the shared one, although the user's own category is kept under kUserData,
  // as the URLs below show.
  EXPECT_EQ(Text(m->getModuleDataPath()), Home() + kSharedData);
  EXPECT_EQ(Text(m->getPresetFolderName()), "Favorites");
  const std::string mine = Home() + kUserData + "/Favorites";
  const std::string shared = Home() + kSharedData + "/Favorites";
  EXPECT_TRUE(Exists(mine));

  // The shared category is offered only once the shared folder holds a file.
  EXPECT_EQ(Texts(m->getCategories()), (std::vector<std::string>{"Favoriten"}));
  // The check above needs a shared folder without files, so no earlier test in this home may leave
  // one there.
  WriteFile(shared + "/Shared.QVEffects", Plist(Entry("presetName", "Shared")));
  WriteFile(mine + "/Mine.QVEffects", Plist(Entry("presetName", "Mine")));
  // The same manager now gives two categories, so the answer follows the disk and is not fixed at
  // construction.
  EXPECT_EQ(Texts(m->getCategories()), (std::vector<std::string>{"Favoriten", "zarvo Lieblingslooks"}));

  // Categories are addressed by their localised names, yet the files lie directly in the two
  // Favorites folders and not in subfolders of those names.
  const QVString my = QVPresetManager::sMyFavorites, zarvo = QVPresetManager::sZarvoFavorites;
  EXPECT_EQ(Texts(m->getPresets(my)), (std::vector<std::string>{"Mine"}));
  EXPECT_EQ(Texts(m->getPresets(zarvo)), (std::vector<std::string>{"Shared"}));

  QVPreset* p = m->loadPreset(my, &factory, QVString("Mine"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Text(p->name()), "Mine");
  // A loaded preset belongs to the caller and goes back through releasePreset.
  QVPresetManager::releasePreset(p);
  p = m->loadPreset(zarvo, &factory, QVString("Shared"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Text(p->name()), "Shared");
  QVPresetManager::releasePreset(p);
  // The preset exists only in the shared folder; a lookup in the user's category does not fall
  // back to it.
  EXPECT_EQ(m->loadPreset(my, &factory, QVString("Shared")), nullptr);

  CFURLRef url = m->copyPresetURL(my, QVString("Mine"));
  EXPECT_EQ(Path(url), mine + "/Mine.QVEffects");
  // The copied URL is the caller's to release.
  CFRelease(url);
  url = m->copyPresetURL(zarvo, QVString("Shared"));
  EXPECT_EQ(Path(url), shared + "/Shared.QVEffects");
  CFRelease(url);
  // Both loaded presets are gone, and the failed load left none behind.
  EXPECT_EQ(TestPreset::sLive, 0);
}
