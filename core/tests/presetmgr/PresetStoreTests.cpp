// Saving, loading, renaming and deleting presets: the stored XML form, damaged files, refused
// names, case-only renames, renames onto another preset, and a manager without folders.
#include "PresetManagerTestSupport.h"

#include <unistd.h>

#include <memory>

#include "QVFile.h"

using namespace presettest;

namespace {

// Saves a preset named name (and author) in category; the save's result.
bool Save(QVPresetManager& m, const char* category, const char* name, const char* author = "Ana") {
  TestPreset p;
  p.setName(QVString(name));
  p.setAuthor(QVString(author));
  return m.savePreset(QVString(category), &p);
}

std::string StoredName(const std::string& path) {
  std::string text = ReadFile(path);
  size_t key = text.find("<key>presetName</key>");
  if (key == std::string::npos) return "<none>";
  size_t start = text.find("<string>", key) + 8;
  return text.substr(start, text.find("</string>", start) - start);
}

}  // namespace

TEST_F(PresetTree, SavedPresetIsXmlWithDoctypeAndLoadsBack) {
  ASSERT_TRUE(manager->addCategory(QVString("Looks")));
  TestPreset p;
  p.setName(QVString("Warm Tone"));
  p.setAuthor(QVString("Ana"));
  p.setDescription(QVString("Golden hour"));
  p.setFactoryPreset(true);
  p.setCustomSortOrder(5);
  p.setProperties(7);
  ASSERT_TRUE(manager->savePreset(QVString("Looks"), &p));

  std::string file = presets + "/Looks/Warm Tone.QVEffects";
  std::string text = ReadFile(file);
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("<!DOCTYPE plist"), std::string::npos);
  EXPECT_NE(text.find("<key>presetName</key>"), std::string::npos);

  QVPreset* back = manager->loadPreset(QVString("Looks"), &factory, QVString("Warm Tone"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Text(back->name()), "Warm Tone");
  EXPECT_EQ(Text(back->author()), "Ana");
  EXPECT_EQ(Text(back->description()), "Golden hour");
  EXPECT_TRUE(back->isFactoryPreset());
  EXPECT_EQ(back->customSortOrder(), 5);
  EXPECT_EQ(back->properties(), 7);
  QVPresetManager::releasePreset(back);

  // Saving again replaces the file whole and leaves no temporary file behind.
  p.setAuthor(QVString("Ben"));
  ASSERT_TRUE(manager->savePreset(QVString("Looks"), &p));
  EXPECT_NE(ReadFile(file).find("<string>Ben</string>"), std::string::npos);
  EXPECT_EQ(Entries(presets + "/Looks"), (std::vector<std::string>{"Warm Tone.QVEffects"}));

  // No category folder is made by a save.
  EXPECT_FALSE(Save(*manager.get(), "Missing", "X"));
  EXPECT_FALSE(Exists(presets + "/Missing"));
}

TEST_F(PresetTree, DamagedFilesAreReportedAndSkipped) {
  MakePreset("Looks/Good.QVEffects", "Good");
  WriteFile(presets + "/Looks/Cut.QVEffects", Plist(Entry("presetName", "Cut")).substr(0, 60));
  WriteFile(presets + "/Looks/List.QVEffects",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>");
  WriteFile(presets + "/Looks/Empty.QVEffects", "");

  LogCapture log;
  EXPECT_EQ(manager->loadPreset(QVString("Looks"), &factory, QVString("Nowhere")), nullptr);
  EXPECT_EQ(log.Count("QVPresetManager"), 0);  // a missing preset is no error

  QVPresetList loaded = manager->loadCategory(&factory, QVString("Looks"));
  EXPECT_EQ(Names(loaded), (std::vector<std::string>{"Good"}));
  QVPresetManager::releasePresetList(loaded);
  EXPECT_EQ(log.Count("createDictionary: Could not create dictionary for"), 3);
  EXPECT_EQ(log.Count("load: Could not load preset from file"), 3);
  EXPECT_EQ(log.Count("loadCategory: Could not load preset 'List' in category 'Looks'"), 1);

  NullFactory none;
  EXPECT_EQ(manager->loadPreset(QVString("Looks"), &none, QVString("Good")), nullptr);
  EXPECT_EQ(log.Count("load: Could not create preset from factory for file"), 1);
  std::unique_ptr<QVFile> missing(new QVFile(QVString((presets + "/Looks/Nowhere.QVEffects").c_str())));
  EXPECT_EQ(manager->createDictionary(*missing), nullptr);
  EXPECT_EQ(log.Count("read: Could not open file"), 1);
}

TEST_F(PresetTree, NamesBecomeFileNamesOnlyThroughTheLegalName) {
  // Characters other systems cannot store become blanks, trailing full stops go.
  ASSERT_TRUE(Save(*manager.get(), "", "Night: Blue?"));
  ASSERT_TRUE(Save(*manager.get(), "", "Tone..."));
  EXPECT_EQ(Entries(presets), (std::vector<std::string>{"Night  Blue .QVEffects", "Tone.QVEffects"}));
  QVPreset* p = manager->loadPreset(QVString(), &factory, QVString("Night: Blue?"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Text(p->name()), "Night: Blue?");
  QVPresetManager::releasePreset(p);

  MakePreset("Looks/Keep.QVEffects", "Keep");
  for (const char* bad : {"", ".", "..", "...", "a/b", "../Escape", "/abs"}) {
    QVString name(bad);
    EXPECT_FALSE(Save(*manager.get(), "Looks", bad)) << bad;
    EXPECT_EQ(manager->loadPreset(QVString("Looks"), &factory, name), nullptr) << bad;
    EXPECT_FALSE(manager->presetExists(QVString("Looks"), name)) << bad;
    EXPECT_FALSE(manager->deletePreset(QVString("Looks"), name)) << bad;
    EXPECT_EQ(manager->createQVFile(QVString("Looks"), name), nullptr) << bad;
    EXPECT_EQ(manager->copyPresetURL(QVString("Looks"), name), nullptr) << bad;
    EXPECT_EQ(manager->getCategoryImagePath(QVString("Looks"), name), nullptr) << bad;
    EXPECT_FALSE(manager->renamePreset(QVString("Looks"), QVString("Keep"), name, &factory)) << bad;
  }
  for (const char* bad : {".", "..", "...", "a/b", "../Escape", "/abs"}) {
    QVString category(bad);
    EXPECT_FALSE(manager->addCategory(category)) << bad;
    EXPECT_FALSE(manager->deleteCategory(category)) << bad;
    EXPECT_FALSE(manager->categoryExists(category)) << bad;
    EXPECT_FALSE(Save(*manager.get(), bad, "Fine")) << bad;
    EXPECT_TRUE(manager->getPresets(category).empty()) << bad;
  }
  // Nothing was written outside the tree, and the kept preset is untouched.
  EXPECT_EQ(Entries(root), (std::vector<std::string>{"Presets"}));
  EXPECT_EQ(Entries(presets), (std::vector<std::string>{"Looks", "Night  Blue .QVEffects", "Tone.QVEffects"}));
  EXPECT_EQ(Entries(presets + "/Looks"), (std::vector<std::string>{"Keep.QVEffects"}));
}

TEST_F(PresetTree, RenameMovesThePresetAndKeepsItOnFailure) {
  ASSERT_TRUE(Save(*manager.get(), "", "Old"));
  ASSERT_TRUE(manager->renamePreset(QVString(), QVString("Old"), QVString("New"), &factory));
  EXPECT_EQ(Entries(presets), (std::vector<std::string>{"New.QVEffects"}));
  EXPECT_EQ(StoredName(presets + "/New.QVEffects"), "New");

  // The same name: the file stays.
  ASSERT_TRUE(manager->renamePreset(QVString(), QVString("New"), QVString("New"), &factory));
  EXPECT_EQ(Entries(presets), (std::vector<std::string>{"New.QVEffects"}));

  // A save that fails (a name too long for the file system) keeps the old file.
  std::string tooLong(300, 'x');
  EXPECT_FALSE(manager->renamePreset(QVString(), QVString("New"), QVString(tooLong.c_str()), &factory));
  EXPECT_EQ(Entries(presets), (std::vector<std::string>{"New.QVEffects"}));
  EXPECT_EQ(StoredName(presets + "/New.QVEffects"), "New");

  // A preset that is not there cannot be renamed.
  EXPECT_FALSE(manager->renamePreset(QVString(), QVString("Gone"), QVString("Other"), &factory));
}

TEST_F(PresetTree, RenameOntoAnotherPresetIsRefused) {
  ASSERT_TRUE(Save(*manager.get(), "", "Warm", "first"));
  ASSERT_TRUE(Save(*manager.get(), "", "Cool", "second"));
  LogCapture log;
  EXPECT_FALSE(manager->renamePreset(QVString(), QVString("Warm"), QVString("Cool"), &factory));
  EXPECT_EQ(log.Count("renamePreset: Preset 'Cool' already exists"), 1);
  EXPECT_EQ(Entries(presets), (std::vector<std::string>{"Cool.QVEffects", "Warm.QVEffects"}));
  EXPECT_NE(ReadFile(presets + "/Cool.QVEffects").find("second"), std::string::npos);
  EXPECT_NE(ReadFile(presets + "/Warm.QVEffects").find("first"), std::string::npos);
}

TEST_F(PresetTree, CaseOnlyRenameLeavesOneFileOnEitherKindOfVolume) {
  // This volume tells the spellings apart: the new spelling is a new file, the old one goes.
  ASSERT_TRUE(Save(*manager.get(), "", "warm"));
  ASSERT_TRUE(manager->renamePreset(QVString(), QVString("warm"), QVString("Warm"), &factory));
  EXPECT_EQ(Entries(presets), (std::vector<std::string>{"Warm.QVEffects"}));
  EXPECT_EQ(StoredName(presets + "/Warm.QVEffects"), "Warm");

  // On a case-insensitive volume both spellings reach one file; a second link to the same
  // file stands in for that. The new spelling "exists" and must not count as another preset,
  // and the save must not be undone by removing the old spelling.
  ASSERT_EQ(link((presets + "/Warm.QVEffects").c_str(), (presets + "/wARM.QVEffects").c_str()), 0);
  ASSERT_TRUE(manager->renamePreset(QVString(), QVString("Warm"), QVString("wARM"), &factory));
  EXPECT_EQ(Entries(presets), (std::vector<std::string>{"wARM.QVEffects"}));
  EXPECT_EQ(StoredName(presets + "/wARM.QVEffects"), "wARM");
}

TEST(PresetManagerUnset, ManagerWithoutFoldersDoesNothing) {
  // Names of this run only, so that a manager working from "/" would be seen and cleaned up.
  const std::string tag = "zelk-presetmgr-unset-" + std::to_string(getpid());
  const std::string folder = tag + "-folder", category = tag + "-category", preset = tag + "-preset";
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::string work = Home() + "/unset-cwd";
  std::filesystem::create_directories(work);
  ASSERT_EQ(chdir(work.c_str()), 0);

  TestFactory factory;
  QVPresetManager empty;
  QVPresetManager noModule{QVString(""), QVString(folder.c_str()), QVString("QVEffects")};
  QVPresetManager noFolder{QVString(Home().c_str()), QVString(""), QVString("QVEffects")};
  QVPresetManager badType(nullptr, static_cast<QVPresetManagerType>(7));
  for (QVPresetManager* m : {&empty, &noModule, &noFolder, &badType}) {
    EXPECT_TRUE(m->getCategories().empty());
    EXPECT_TRUE(m->getPresets(QVString()).empty());
    EXPECT_FALSE(m->addCategory(QVString(category.c_str())));
    EXPECT_FALSE(Save(*m, "", preset.c_str()));
    EXPECT_FALSE(m->categoryExists(QVString()));
    EXPECT_EQ(m->copyPresetURL(QVString(), QVString(preset.c_str())), nullptr);
    EXPECT_EQ(m->loadPreset(QVString(), &factory, QVString(preset.c_str())), nullptr);
    EXPECT_NE(m->launchFileBrowser(), 0);
  }
  EXPECT_TRUE(Entries(work).empty());
  EXPECT_EQ(chdir(cwd), 0);
  int leftOver = 0;
  for (const std::string& name : Entries("/")) {
    if (name.rfind(tag, 0) != 0) continue;
    ++leftOver;
    std::filesystem::remove_all("/" + name);
  }
  EXPECT_EQ(leftOver, 0);
}
