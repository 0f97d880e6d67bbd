// The conversion runs over the real preset service: a folder of category folders converts with
// its counts and messages ("Favorites" skipped, "Black and White" renamed), one file converts
// into the chosen category, a user's preset of the same name is never replaced, and refused
// files say why.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVPresetConverter.h"
#include "QVQtCF.h"

namespace {

// These files have no layerListVersion, and the layer list is read without it.
QByteArray Plist(const QByteArray& layers) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict><key>layerList</key><array>" + layers +
         "</array></dict>\n</plist>\n";
}

QByteArray Layer(const QByteArray& type, const QByteArray& extra = QByteArray()) {
  return "<dict><key>filterType</key><string>" + type + "</string>" + extra + "</dict>";
}

// The service is a process-wide singleton, so each test resets it on both sides and points it at a
// data store in its own temporary directory. The old preset files are written beside that store.
class LegacyRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fTop.isValid());
    // The reset comes before initialize, so that categories and presets of an earlier test cannot
    // reach this one.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation = QVQtPath(fTop.filePath(QStringLiteral("NDService")));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
  }
  // Runs while fTop still exists, since members are destroyed after TearDown. The service thus
  // lets go of the store before its folder is removed.
  void TearDown() override { QVNDService::sharedInstance()->resetForTesting(); }

  // Makes the missing parent folders too. The file is closed when the function returns, so the
  // bytes are on disk before a conversion reads them.
  QString write(const QString& relative, const QByteArray& bytes) {
    const QString path = fTop.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Finds a category at the top level only; one that lies in another gives null. The caller owns
  // the result, which is why callers put it in a QVRef.
  QVNDPresetCategory* category(const QString& name) {
    QList<QVNDPresetCategory*> top;
    EXPECT_EQ(QVNDService::sharedInstance()->childCategoriesCopy(QString(), QVNDPresetCategory::kUsagePreset, top), 0);
    QVNDPresetCategory* found = nullptr;
    // The first match keeps its reference and is returned. All others, including a second one of
    // the same name, are released here. The comparison is exact, so another case is another
    // category.
    for (QVNDPresetCategory* c : top)
      if (!found && c->name() == name)
        found = c;
      else
        c->Release();
    return found;
  }
  // Returns the uuid so that the new category can serve as the parent of another.
  QString addCategory(const QString& name) {
    QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
    made->setUsage(QVNDPresetCategory::kUsagePreset);
    made->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    made->setName(name);
    made->setType(QVNDPresetCategory::kTypeUser);
    EXPECT_EQ(QVNDService::sharedInstance()->saveCategory(made.get(), QString()), 0);
    return made->uuid();
  }
  // name → the bundle class ids of each preset of the category, in order.
  QMap<QString, QStringList> presetsOf(const QString& name) {
    // The map sorts by name, so comparisons do not depend on the order in which the service lists
    // the presets.
    QMap<QString, QStringList> out;
    QVRef<QVNDPresetCategory> held(category(name));
    // A missing category gives the same empty map as one without presets. A test that needs the
    // difference has to ask category() as well.
    if (!held) return out;
    QList<QVNDPresetWrapper*> presets;
    EXPECT_EQ(QVNDService::sharedInstance()->presetsByCategoryCopy(held.get(), false, presets), 0);
    for (QVNDPresetWrapper* preset : presets) {
      EXPECT_EQ(preset->usage(), QVNDPresetCategory::kUsagePreset);
      QVRef<PCStackDocCtrlr> doc;
      QStringList bundles;
      // The stored bytes are opened as a real document instead of being compared, so the list
      // shows what the edit stack makes of them.
      if (PCMakeScratchDoc(_QVRectF{0, 0, 300, 200}, preset->data(), doc) == 0) {
        // Without a layer or an effects group the list stays empty, and the preset is still
        // entered under its name.
        QVCoreStackGroup* effects = doc->localImageStackCtrlr(0) ? doc->localImageStackCtrlr(0)->effectsGroup() : nullptr;
        for (int i = 0; effects && i < effects->numBundles(); ++i) bundles << effects->bundleAtIndex(i)->classID();
      } else {
        // A marker in place of an empty list, so data that does not open is told apart from a
        // preset without bundles when a comparison fails.
        bundles << QStringLiteral("(unreadable)");
      }
      out.insert(preset->name(), bundles);
      preset->Release();
    }
    return out;
  }

  QTemporaryDir fTop;
};

// Five files count as found: Silver, Broken, Vivid, Groups and Other. The text file, the one in
// Favorites and the one lying loose in the root do not. Broken and Groups are the two errors,
// which leaves three converted. Groups also shows that the extension matches in lower case.
TEST_F(LegacyRun, FolderRunConvertsEachCategoryFolderAndReports) {
  const QString root = QStringLiteral("Old Looks");
  write(root + "/Black and White/Silver.QVEffects", Plist(Layer("filterBlackWhite") + Layer("filterDuotone")));
  write(root + "/Black and White/Broken.QVEffects", "not a property list");
  write(root + "/Color/Vivid.QVEffects", Plist(Layer("filterColorEnhancer")));
  write(root + "/Color/Groups.qveffects", Plist(Layer("filterGroup")));
  write(root + "/Color/notes.txt", "not a preset");
  // Only the exact spelling "Black and White" is renamed, so this folder keeps its own name as a
  // category. The two are separate folders only where the file system tells case apart.
  write(root + "/black and white/Other.QVEffects", Plist(Layer("filterVintage")));
  write(root + "/Favorites/Fav.QVEffects", Plist(Layer("filterVintage")));
  write(root + "/Loose.QVEffects", Plist(Layer("filterVintage")));

  QVPresetConverter converter;
  // The run returns 0 although two files fail: a single bad file does not stop it, and failures
  // are told only through the report.
  ASSERT_EQ(converter.convert(fTop.filePath(root)), 0);
  const QVPresetConverter::Report& report = converter.report();
  EXPECT_EQ(report.found, 5);
  EXPECT_EQ(report.converted, 3);
  EXPECT_EQ(report.errors, 2);
  EXPECT_EQ(report.messages.last(),
            QStringLiteral("Legacy Effects Conversion Report.  Old Presets Found: 5. Converted: 3.  Errors: 2."));
  // The message names the category after renaming but the file by its real path, so the two
  // spellings differ within one message.
  EXPECT_TRUE(report.messages.contains(QStringLiteral("Could not find layers list in preset 'Broken' for category "
                                                      "'Black & White', file '%1'")
                                           .arg(fTop.filePath(root + "/Black and White/Broken.QVEffects"))));
  EXPECT_TRUE(report.messages.contains(
      QStringLiteral("Could not convert preset file '%1'").arg(fTop.filePath(root + "/Color/Groups.qveffects"))));
  EXPECT_TRUE(report.messages.contains(QStringLiteral("Unsupported filter type 'filterGroup' in file '%1'")
                                           .arg(fTop.filePath(root + "/Color/Groups.qveffects"))));

  // The bundles stand in the order of the layers in the file, and the preset takes its name from
  // the file without the extension.
  EXPECT_EQ(presetsOf("Black & White"), (QMap<QString, QStringList>{{"Silver", {"effects_black_and_white", "split_tone"}}}));
  EXPECT_EQ(presetsOf("black and white"), (QMap<QString, QStringList>{{"Other", {"vintage"}}}));
  EXPECT_EQ(presetsOf("Color"), (QMap<QString, QStringList>{{"Vivid", {"color_enhancer"}}}));
  EXPECT_TRUE(presetsOf("Favorites").isEmpty());
  // An empty map alone could also mean an empty category, so this checks that none was made. The
  // QVRef releases a category should one turn up.
  EXPECT_FALSE(QVRef<QVNDPresetCategory>(category("Favorites")));
}

// A folder that does not exist is not an error: the result is 0 and the summary is the one
// message.
TEST_F(LegacyRun, EmptyOrMissingFolderReportsNothingFound) {
  QVPresetConverter converter;
  EXPECT_EQ(converter.convert(fTop.filePath("nowhere")), 0);
  EXPECT_EQ(converter.report().messages,
            QStringList{"Legacy Effects Conversion Report.  Old Presets Found: 0. Converted: 0.  Errors: 0."});
}

TEST_F(LegacyRun, DeveloperRunSkipsNamesThatExistWithoutCountingAnError) {
  write("Looks/Warm.QVEffects", Plist(Layer("filterDuotone")));
  {
    QVPresetConverter first;
    // The temporary directory itself is the root here, so Looks is its category folder. The data
    // store lies in the same root and adds nothing to the count of found files.
    first.convert(fTop.filePath("."));
  }
  QVPresetConverter again;
  // With this set, a name that is already taken passes silently: the file counts as found, but
  // neither as converted nor as an error, so 1, 0, 0 is expected.
  again.setSkipExisting(true);
  again.convert(fTop.filePath("."));
  EXPECT_EQ(again.report().found, 1);
  EXPECT_EQ(again.report().converted, 0);
  EXPECT_EQ(again.report().errors, 0);
  EXPECT_EQ(presetsOf("Looks").keys(), QStringList{"Warm"});
}

TEST_F(LegacyRun, SingleFileKeepsTheUsersPresetAndSavesUnderTheNextFreeName) {
  addCategory(QStringLiteral("Looks"));
  // The second layer has no conversion. It is reported as skipped while the file as a whole still
  // succeeds with the bundle of the first.
  const QString file = write("in/Warm Tone.QVEffects", Plist(Layer("filterDuotone") + Layer("filterGlow")));
  QVPresetConverter converter;
  ASSERT_EQ(converter.convertAPreset("Looks", "Warm Tone", file), 0);
  EXPECT_EQ(converter.lastFile().preset, QStringLiteral("Warm Tone"));
  EXPECT_EQ(converter.lastFile().bundles, QStringList{"split_tone"});
  EXPECT_EQ(converter.lastFile().skipped, QStringList{"'filterGlow' not converted yet"});
  // The name differs from the stored one only in case and still counts as taken, so a number is
  // added to the name as it was asked for: "warm tone" becomes "warm tone 2".
  ASSERT_EQ(converter.convertAPreset("Looks", "warm tone", file), 0);
  EXPECT_EQ(converter.lastFile().preset, QStringLiteral("warm tone 2"));
  EXPECT_EQ(presetsOf("Looks").keys(), (QStringList{"Warm Tone", "warm tone 2"}));
}

// Follows one value the whole way, through file, conversion, storage and merge: a strength of 30
// has to arrive in the photo's stack as 0.3, and a midpoint of 70 as 0.7.
TEST_F(LegacyRun, TheStoredPresetMergesIntoAPhotosStackWithTheConvertedValues) {
  addCategory(QStringLiteral("Looks"));
  const QString file = write("in/Sepia.QVEffects",
                             Plist(Layer("filterDuotone", "<key>duotoneData</key><dict><key>strength</key><integer>30</integer>"
                                                          "<key>midpoint</key><integer>70</integer></dict>")));
  QVPresetConverter converter;
  ASSERT_EQ(converter.convertAPreset("Looks", "Sepia", file), 0);
  QVRef<QVNDPresetCategory> looks(category("Looks"));
  ASSERT_TRUE(looks);
  QList<QVNDPresetWrapper*> presets;
  ASSERT_EQ(QVNDService::sharedInstance()->presetsByCategoryCopy(looks.get(), false, presets), 0);
  ASSERT_EQ(presets.size(), 1);
  // The QVRef takes over the reference the list came with, and the size check above makes sure
  // there is just this one to take.
  QVRef<QVNDPresetWrapper> preset(presets.first());
  EXPECT_TRUE(preset->pluginIDs().contains(QStringLiteral("com.tesquali.ktz.processplugin")));
  // Applied as the edit module applies a preset: merged over a photo's layer.
  QVRef<PCStackDocCtrlr> photo;
  // A document made without preset data, so a split tone found in it later can only have come from
  // the merge.
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 600, 400}, {}, photo), 0);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(preset->data()));
  ASSERT_EQ(photo->mergeArchive(0, data.get()), 0);
  // The group, the bundle and the filter below are used while the photo document is held and are
  // not released here.
  QVCoreStackGroup* effects = photo->localImageStackCtrlr(0)->effectsGroup();
  ASSERT_TRUE(effects);
  QVCoreStackBundle* tone = effects->bundleWithClassID(QStringLiteral("split_tone"));
  ASSERT_TRUE(tone);
  QVCoreStackItem* filter = tone->stackItemWithClassID(QStringLiteral("QVCoreFilterSplitTone"));
  ASSERT_TRUE(filter);
  QVQtCF::Ref<CFStringRef> amount(QVQtCF::createString(QStringLiteral("SplitToneHiliteAmount")));
  QVQtCF::Ref<CFStringRef> balance(QVQtCF::createString(QStringLiteral("SplitToneBalance")));
  EXPECT_FLOAT_EQ(filter->paramFloat(amount.get()), 0.3f);
  EXPECT_FLOAT_EQ(filter->paramFloat(balance.get()), 0.7f);
}

// A refusal leaves both a code and a reason. The same code can cover different reasons: 1003
// stands for a file whose layers all fail to convert and also for a list without layers.
TEST_F(LegacyRun, SingleFileRefusalsCarryTheirCodeAndReason) {
  addCategory(QStringLiteral("Looks"));
  const QString broken = write("in/Broken.QVEffects", "<plist><dict><key>x</key></plist>");
  const QString unsupported = write("in/Group.QVEffects", Plist(Layer("filterGroup")));
  const QString empty = write("in/Empty.QVEffects", Plist(""));
  const QString good = write("in/Good.QVEffects", Plist(Layer("filterVintage")));
  struct Case {
    QString category, name, path;
    int code;
    QString reason;
  };
  // The last two rows use a file that converts, so the missing category or name alone leads to the
  // refusal.
  const Case cases[] = {
      {"Looks", "Broken", broken, 1016, "no layer list"},
      {"Looks", "Group", unsupported, 1003, "unsupported filter type 'filterGroup'"},
      {"Looks", "Empty", empty, 1003, "no layers"},
      {"", "Good", good, 1005, "no category, name or file"},
      {"Looks", "", good, 1005, "no category, name or file"},
  };
  for (const Case& c : cases) {
    // A new converter for each row, so the reason read afterwards belongs to this call and not to
    // the one before.
    QVPresetConverter converter;
    EXPECT_EQ(converter.convertAPreset(c.category, c.name, c.path), c.code) << c.name.toStdString();
    EXPECT_EQ(converter.lastFile().reason, c.reason) << c.name.toStdString();
  }
  // None of the refused files may have left a preset in the category they were meant for.
  EXPECT_TRUE(presetsOf("Looks").isEmpty());
  // A category that lies in another is found by its name.
  QVRef<QVNDPresetCategory> inner(new QVNDPresetCategory());
  inner->setUsage(QVNDPresetCategory::kUsagePreset);
  inner->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
  inner->setName(QStringLiteral("Inner"));
  // The outer category is saved while its uuid is fetched, so the parent exists before the inner
  // one is saved.
  inner->setParentUuid(addCategory(QStringLiteral("Outer")));
  ASSERT_EQ(QVNDService::sharedInstance()->saveCategory(inner.get(), QString()), 0);
  {
    QVPresetConverter converter;
    EXPECT_EQ(converter.convertAPreset("Inner", "Good", good), 0);
    QList<QVNDPresetWrapper*> members;
    // Asked by uuid because the helpers above see only the top level and would not find this
    // category.
    ASSERT_EQ(QVNDService::sharedInstance()->categoryMembersCopy(inner->uuid(), members), 0);
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members.first()->name(), QStringLiteral("Good"));
    members.first()->Release();
    // Had the nested category been missed, a new one of the same name would have been made for the
    // preset at the top level. Null here shows that this did not happen.
    EXPECT_FALSE(QVRef<QVNDPresetCategory>(category("Inner")));
  }
  // A category that does not exist yet is made for the preset.
  QVPresetConverter converter;
  // The category is made at the top level, which is where presetsOf looks for it.
  EXPECT_EQ(converter.convertAPreset("New Looks", "Good", good), 0);
  EXPECT_EQ(presetsOf("New Looks").keys(), QStringList{"Good"});
}

}  // namespace
