// The adaptive presets' dump: every preset of the user's "AI Adaptive Presets" category and the
// categories below it rewritten as "<name>.qvp" files inside "preset_dump" of the application
// data folder (0700, each file 0600); a name that would leave the folder stays inside it, two
// presets of one name keep a file each, no such category writes nothing, and a preset that does
// not read stops the dump with the files written before it kept.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "EditMenusSupport.h"
#include "PCConfig.h"
#include "PCScratchDoc.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtPathUtils.h"

namespace {

class AdaptivePresets : public editmenustest::EditMenusTest {
 protected:
  void SetUp() override {
    EditMenusTest::SetUp();
    const QString home = qEnvironmentVariable("ZELK_HOME");
    ASSERT_FALSE(home.isEmpty()) << "the dump would go to the real home";
    folder = QVQtPathUtils::getUserAppDataPath().path() + QStringLiteral("/preset_dump");
    ASSERT_TRUE(folder.startsWith(home)) << folder.toStdString();
    QDir(folder).removeRecursively();
    QVNDService::sharedInstance()->resetForTesting();
  }
  void TearDown() override {
    QVNDService::sharedInstance()->resetForTesting();
    EditMenusTest::TearDown();
  }
  void AddCategory(const QString& uuid, const QString& name, int usage, const QString& parent) {
    QVRef<QVNDPresetCategory> category(new QVNDPresetCategory());
    category->setUuid(uuid);
    category->setName(name);
    category->setUsage(usage);
    category->setParentUuid(parent);
    ASSERT_EQ(QVNDService::sharedInstance()->saveCategory(category.get(), QString()), 0);
  }
  // A preset of the settings of an empty photo (or of bytes that are no settings) in a category.
  void AddPreset(const QString& uuid, const QString& name, const QString& category, bool readable = true) {
    QByteArray bytes("not a settings archive");
    if (readable) {
      QVRef<PCStackDocCtrlr> scratch;
      ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, {}, scratch), 0);
      CFDataRef made = nullptr;
      ASSERT_EQ(scratch->createPresetArchive(0, made), 0);
      QVQtCF::Ref<CFDataRef> held(made);
      bytes = QVQtCF::toByteArray(made);
    }
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(bytes, QStringLiteral("presets")));
    preset->setUsage(2);
    preset->setUuid(uuid);
    preset->setName(name);
    preset->setCategories({category});
    ASSERT_EQ(QVNDService::sharedInstance()->addFactoryPreset(preset.get()), 0);
  }
  QStringList Dumped() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
  QString folder;
};

TEST_F(AdaptivePresets, EveryPresetGetsAFileOfItsOwnInsideTheFolder) {
  AddCategory("user", "User", 2, QString());
  AddCategory("adaptive", "AI Adaptive Presets", 2, "user");
  AddCategory("portraits", "Portraits", 2, "adaptive");
  AddPreset("a", "Sky", "adaptive");
  AddPreset("b", "Sky", "adaptive");
  AddPreset("c", "../x", "portraits");
  AddPreset("d", ".hidden", "portraits");
  ASSERT_EQ(controller->updateAdaptivePresets(), 0);
  const QStringList files = Dumped();
  EXPECT_EQ(files.size(), 4) << files.join(',').toStdString();
  EXPECT_TRUE(files.contains("Sky.qvp")) << files.join(',').toStdString();
  for (const QString& file : files) {
    EXPECT_FALSE(file.startsWith('.')) << file.toStdString();
    EXPECT_TRUE(file.endsWith(".qvp")) << file.toStdString();
  }
  // Nothing beside the folder, and each file private.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder).dir().filePath("x.qvp")));
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(QFile::encodeName(folder + "/Sky.qvp").constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Each file is a preset archive that reads again.
  QFile dumped(folder + "/Sky.qvp");
  ASSERT_TRUE(dumped.open(QIODevice::ReadOnly));
  QVRef<PCStackDocCtrlr> back;
  EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, {}, back), 0);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(dumped.readAll()));
  EXPECT_EQ(back->loadArchiveWithUsage(data.get(), 3), 0);
}

TEST_F(AdaptivePresets, WithoutTheCategoryNothingIsWritten) {
  AddCategory("user", "User", 2, QString());
  AddCategory("other", "AI Adaptive Presets", 2, QString());  // not under "User"
  AddPreset("a", "Sky", "other");
  EXPECT_EQ(controller->updateAdaptivePresets(), 1016);
  EXPECT_TRUE(Dumped().isEmpty());
}

TEST_F(AdaptivePresets, APresetThatDoesNotReadStopsTheDumpAndTheEarlierFilesStay) {
  AddCategory("user", "User", 2, QString());
  AddCategory("adaptive", "AI Adaptive Presets", 2, "user");
  AddPreset("a", "First", "adaptive");
  AddPreset("b", "Broken", "adaptive", false);
  AddPreset("c", "Last", "adaptive");
  EXPECT_NE(controller->updateAdaptivePresets(), 0);
  EXPECT_EQ(Dumped(), QStringList({"First.qvp"}));
}

// The dump is the developer's: an entry of the File menu's developer group, and only there.
TEST_F(AdaptivePresets, TheDeveloperMenuRunsTheDump) {
  AddCategory("user", "User", 2, QString());
  AddCategory("adaptive", "AI Adaptive Presets", 2, "user");
  AddPreset("a", "Sky", "adaptive");
  for (bool developer : {false, true}) {
    PCConfig::sDebugUI = developer;
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    Activate();
    QAction* entry = Item(PCMenuView::kFileUpdateAdaptivePresets);
    EXPECT_EQ(entry != nullptr, developer);
    if (entry) {
      EXPECT_EQ(entry->text(), QStringLiteral("Update Adaptive Presets"));
      editmenustest::Open(Menu(PCMenuView::kFileMenu));
      EXPECT_TRUE(entry->isEnabled());
      entry->trigger();
      EXPECT_EQ(Dumped(), QStringList({"Sky.qvp"}));
    }
    Deactivate();
    controller->cleanup(true);
  }
  PCConfig::sDebugUI = false;
  controller = QVRef<PCController>(new PCController(stack));
}

}  // namespace
