// Open requests from start-up arguments and locations, their photo list, the edit options'
// defaults, assignment and smartness, the already-open box, and the photo settings lookup.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "DocMgrTestSupport.h"
#include "HMDocEditOptions.h"
#include "HMImageAlreadyOpenMessageBox.h"
#include "HMOpenInfo.h"
#include "HMPhotoSettingsLookup.h"
#include "KTZDocContextMap.h"
#include "QVNDPresetWrapper.h"
#include "QVPhotoLocation.h"
#include "QVStandInResults.h"
#include "ZarvoMessageBox.h"

namespace {

// Each test fills its own request, options or box object and checks what it then reports. Only the
// settings lookup is a shared instance, so its fixture empties it after each test. Global hooks
// are undone too: the box test resets its responder once the box has run, and the fixture clears
// the forced service result. Reference-counted objects made with new belong to the test or
// fixture, which releases them at the end; the counts checked in between show who else holds them.
TEST(OpenInfo, StartUpArguments) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString photo = folder.filePath(QStringLiteral("a.jpg"));
  ASSERT_TRUE(docmgrtest::WriteJpeg(photo));
  HMOpenInfo info;
  // The plugin switch matches in capitals too, and its value is cut at the first equals sign only,
  // so a=b survives whole. The first-run switch still counts with an X after it.
  info.parseCommandLine({QStringLiteral("--PLUGIN=a=b"), QStringLiteral("--firstRunX"), QStringLiteral("x.QVP"),
                         QStringLiteral("-lightroom"), QStringLiteral("-Lightroom"), QStringLiteral("-aperture"),
                         folder.path(), photo, folder.filePath(QStringLiteral("missing.jpg")),
                         QStringLiteral("p.qvpreset"), QStringLiteral("--disable-highdpi")});
  EXPECT_EQ(info.pluginID, QStringLiteral("a=b"));
  EXPECT_TRUE(info.firstRun);
  ASSERT_EQ(info.presetPaths.size(), 1);
  EXPECT_TRUE(info.presetPaths[0].path().endsWith(QStringLiteral("x.QVP")));
  // p.qvpreset is never created here, yet it is listed as a package, while a missing photo is
  // dropped.
  ASSERT_EQ(info.presetPackagePaths.size(), 1);
  ASSERT_EQ(info.folderPaths.size(), 1);
  EXPECT_TRUE(info.folderPaths[0].isFolder());
  ASSERT_EQ(info.photos.size(), 1);  // the missing photo is not taken
  EXPECT_EQ(info.photos[0].location->path().path(), photo);
  EXPECT_FALSE(info.onlyPresets());
}

TEST(OpenInfo, ALonePresetFileIsAPresetAndAZipAPackage) {
  // Both kinds share their extension: the zip archive is the package, the JSON preset file a
  // preset; an empty file is no preset and goes to the installer, which says what is wrong with it.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString package = folder.filePath(QStringLiteral("Looks.QVPreset"));
  const QString preset = folder.filePath(QStringLiteral("Bright.qvpreset"));
  const QString empty = folder.filePath(QStringLiteral("Empty.qvpreset"));
  QFile zip(package), file(preset), nothing(empty);
  ASSERT_TRUE(zip.open(QIODevice::WriteOnly) && file.open(QIODevice::WriteOnly) && nothing.open(QIODevice::WriteOnly));
  // The four signature bytes and 18 zeros make the 22-byte end record, which alone is a complete,
  // empty zip archive.
  zip.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
  // The newline and spaces before the brace must not hide that this is JSON.
  file.write("\n  {\"format\": \"zelk-preset\", \"version\": 1}");
  // Closing flushes the buffered bytes; the requests below sort these files by content, so
  // unwritten data could make them look empty.
  zip.close();
  file.close();
  nothing.close();
  HMOpenInfo arguments;
  arguments.parseCommandLine({package, preset, empty});
  HMOpenInfo opened(QList<QVQtPath>{QVQtPath(package), QVQtPath(preset), QVQtPath(empty)});
  // The command line and the path list must sort alike, and packages keep the order given: the
  // archive first, then the empty file.
  for (const HMOpenInfo* info : {&arguments, &opened}) {
    ASSERT_EQ(info->presetPackagePaths.size(), 2);
    EXPECT_EQ(info->presetPackagePaths[0].path(), package);
    EXPECT_EQ(info->presetPackagePaths[1].path(), empty);
    ASSERT_EQ(info->presetPaths.size(), 1);
    EXPECT_EQ(info->presetPaths[0].path(), preset);
  }
}

TEST(OpenInfo, OnlyPresets) {
  HMOpenInfo info;
  info.parseCommandLine({QStringLiteral("p.qvpreset")});
  EXPECT_TRUE(info.onlyPresets());
  // One folder beside the preset is enough to make this more than a preset request.
  info.folderPaths << QVQtPath(QStringLiteral("/tmp"), true);
  EXPECT_FALSE(info.onlyPresets());
  // An empty request holds no presets, so it does not count as presets only.
  EXPECT_FALSE(HMOpenInfo().onlyPresets());
}

TEST(OpenInfo, RemoveDocTakesTheFirstOfTwoAndReleasesIt) {
  auto* a = new QVPhotoLocation(QVExploreKey(), QVQtPath(QStringLiteral("/p/a.jpg")), false);
  auto* b = new QVPhotoLocation(QVExploreKey(), QVQtPath(QStringLiteral("/p/b.jpg")), false);
  {
    HMOpenInfo info;
    info.addDoc(a, true, false);
    info.addDoc(b, false, false);
    info.addDoc(a, false, true);
    // One reference is the test's own and two belong to the two entries of a.
    EXPECT_EQ(a->RefCount(), 3);
    // The list goes from a, b, a to b, a: one entry and one reference go, not every match.
    info.removeDoc(a);
    ASSERT_EQ(info.photos.size(), 2);
    EXPECT_EQ(info.photos[0].location, b);
    EXPECT_TRUE(info.photos[1].asLayer);  // the second entry of a stayed
    EXPECT_EQ(a->RefCount(), 2);
    info.removeDoc(nullptr);
    EXPECT_EQ(info.photos.size(), 2);
  }
  // The request's destructor gave back the reference of the entry still listed, leaving the test's
  // own.
  EXPECT_EQ(a->RefCount(), 1);
  a->Release();
  b->Release();
}

TEST(OpenInfo, SetActionNoUIUsesTheRequestsOwnOptions) {
  HMOpenInfo info;
  EXPECT_TRUE(info.askEditOptions);
  EXPECT_TRUE(info.useSavedEditOptions);
  // Choosing the action without a dialog also turns off the saved options, which could otherwise
  // replace the 2 set here.
  info.setActionNoUI(2);
  EXPECT_EQ(info.editOptions.action, 2);
  EXPECT_FALSE(info.askEditOptions);
  EXPECT_FALSE(info.useSavedEditOptions);
}

TEST(EditOptions, DefaultsRoundTripAndMissingKeysReadAsZero) {
  HMDocEditOptions fresh;
  QByteArray bytes;
  fresh.save(bytes);
  HMDocEditOptions read;
  // Values unlike the defaults are set first, so the checks below prove that loading overwrites
  // them.
  read.action = 2;
  read.colorProfile = QStringLiteral("x");
  ASSERT_EQ(read.load(bytes), 0);
  EXPECT_EQ(read.action, 0);
  EXPECT_EQ(read.bitDepth, 16);
  EXPECT_EQ(read.resolution, 300);
  EXPECT_EQ(read.resolutionUnit, 1);
  EXPECT_EQ(read.fileFormat, 4);
  EXPECT_FALSE(read.smart);
  EXPECT_TRUE(read.colorProfile.isEmpty());

  const QByteArray partial =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>action</key><integer>1</integer>"
      "</dict></plist>";
  HMDocEditOptions sparse;
  // Absent keys are no error: loading returns 0, but bitDepth drops from its default 16 to 0
  // instead of keeping it.
  ASSERT_EQ(sparse.load(partial), 0);
  EXPECT_EQ(sparse.action, 1);
  EXPECT_EQ(sparse.bitDepth, 0);  // not repaired
  EXPECT_EQ(sparse.fileFormat, 0);
}

TEST(EditOptions, HasValidSmart) {
  // Action 0 needs format 4, as the first two rows show. Action 1 needs source kind 2: with format
  // 4, kind 1 fails and kind 2 passes. Action 2 fails even with both.
  const struct {
    int action, format, sourceKind;
    bool want;
  } rows[] = {{0, 3, 1, false}, {0, 4, 1, true}, {1, 4, 1, false}, {1, 4, 2, true}, {2, 4, 2, false}};
  for (const auto& row : rows) {
    HMDocEditOptions options;
    options.smart = true;
    options.action = row.action;
    options.fileFormat = row.format;
    options.sourceKind = row.sourceKind;
    EXPECT_EQ(options.hasValidSmart(), row.want) << row.action << " " << row.format << " " << row.sourceKind;
    // Without the smart flag the answer is false even for the rows that passed.
    options.smart = false;
    EXPECT_FALSE(options.hasValidSmart());
  }
}

TEST(EditOptions, AssignmentKeepsWhatTheQuestionDoesNotAnswer) {
  auto* contexts = new KTZDocContextMap();
  HMDocEditOptions source;
  source.action = 1;
  source.sourceKind = 2;
  source.keepComposite = true;
  source.keepPSDLayers = true;
  source.limitEditOriginal = true;
  source.homePluginID = QStringLiteral("home");
  source.setDocContexts(contexts);
  HMDocEditOptions assigned;
  // The target is declared beforehand so that this runs the assignment operator; initialising it
  // from source would run the copy constructor, which carries over more, as copied shows below.
  assigned = source;
  EXPECT_EQ(assigned.action, 1);
  EXPECT_EQ(assigned.sourceKind, 1);
  EXPECT_FALSE(assigned.keepComposite);
  EXPECT_FALSE(assigned.keepPSDLayers);
  EXPECT_FALSE(assigned.limitEditOriginal);
  EXPECT_TRUE(assigned.homePluginID.isEmpty());
  // The contexts are shared by pointer, not cloned.
  EXPECT_EQ(assigned.docContexts(), contexts);
  HMDocEditOptions copied(source);
  EXPECT_EQ(copied.sourceKind, 2);
  EXPECT_TRUE(copied.keepComposite);
  EXPECT_TRUE(copied.keepPSDLayers);
  // The four holders are the test, source, assigned and copied.
  EXPECT_EQ(contexts->RefCount(), 4);
  contexts->Release();
}

TEST(EditOptions, PreservePSDLayers) {
  HMDocEditOptions options;
  options.keepPSDLayers = true;
  EXPECT_TRUE(options.shouldPreservePSDLayers(QVQtPath(QStringLiteral("/p/a.psd"))));
  // The flag alone is not enough: the path must also name a PSD, so a TIFF or an empty path gives
  // false.
  EXPECT_FALSE(options.shouldPreservePSDLayers(QVQtPath(QStringLiteral("/p/a.tif"))));
  EXPECT_FALSE(options.shouldPreservePSDLayers(QVQtPath()));
  options.keepPSDLayers = false;
  EXPECT_FALSE(options.shouldPreservePSDLayers(QVQtPath(QStringLiteral("/p/a.psd"))));
}

TEST(AlreadyOpenBox, TextAndButtons) {
  ZarvoMessageBoxRecord seen;
  // The responder stands in for the user: it records what the box would show and answers with the
  // label of the button to press.
  ZarvoMessageBox::setResponder([&seen](const ZarvoMessageBoxRecord& record) {
    seen = record;
    return QStringLiteral("New");
  });
  HMImageAlreadyOpenMessageBox box(nullptr);
  box.exec();
  // The responder captures a local by reference, so it must be gone before this test returns.
  ZarvoMessageBox::setResponder({});
  EXPECT_EQ(seen.text, QStringLiteral("An photo is already open. Do you want to add your selected photo as new "
                                      "layers, or do you want to create a new photo?"));
  EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Add"), QStringLiteral("Cancel"), QStringLiteral("New")}));
  EXPECT_EQ(seen.defaultButton, QStringLiteral("Add"));
  EXPECT_TRUE(box.newButtonClicked());
  EXPECT_FALSE(box.addButtonClicked());
  EXPECT_EQ(box.escapeButton()->text(), QStringLiteral("Cancel"));
}

class SettingsLookup : public ::testing::Test {
 protected:
  // The lookup outlives each test, and leftover entries would upset the order counts the next test
  // expects.
  void TearDown() override {
    QVStandInResults::clear();
    lookup->clear();
    settings->Release();
  }
  bool Add(const QVExploreKey& key, int bits) {
    // The forced bitfield decides what is stored, so the bytes inside the settings object do not
    // matter.
    QVStandInResults::force(QStringLiteral("QVNDService::stackSettingsToBitfield"), bits);
    return lookup->addPhotoSettings(key, settings);
  }
  HMPhotoSettingsLookup* lookup = HMPhotoSettingsLookup::sharedInstance();
  QVNDPresetWrapper* settings = new QVNDPresetWrapper(QByteArray("settings"), QStringLiteral("g"));
  QVExploreKey a{QVExploreKey::kOriginCatalogue, 11}, b{QVExploreKey::kOriginCatalogue, 12};
};

TEST_F(SettingsLookup, AddClearAndLookup) {
  EXPECT_FALSE(Add(a, 0));  // nothing held for a key without an entry: nothing added
  EXPECT_EQ(lookup->orderCountForTesting(), 0);
  EXPECT_TRUE(Add(a, 1 << 8));
  EXPECT_EQ(lookup->lookupPhotoSettings(a), HMPhotoSettingsLookup::kNoiseReductionBit);
  EXPECT_TRUE(Add(a, 0));  // a known key: its bits become 0
  EXPECT_EQ(lookup->lookupPhotoSettings(a), 0u);
  EXPECT_TRUE(Add(a, 5));
  EXPECT_TRUE(lookup->clearPhotoSettings(a));
  EXPECT_EQ(lookup->lookupPhotoSettings(a), 0u);
  EXPECT_TRUE(lookup->clearPhotoSettings(a));  // the entry stays
  EXPECT_FALSE(lookup->clearPhotoSettings(b));
  // Adding a three times and clearing it twice still leaves a single entry in the order.
  EXPECT_EQ(lookup->orderCountForTesting(), 1);
  // The forced result is still 5 from the last add, so the refusal here comes from the key and not
  // from empty bits.
  EXPECT_FALSE(lookup->addPhotoSettings(QVExploreKey(), settings));  // an invalid key is refused
  EXPECT_FALSE(lookup->addPhotoSettings(b, nullptr));
  EXPECT_EQ(lookup->lookupPhotoSettings(QVExploreKey()), 0u);
}

TEST_F(SettingsLookup, Rekey) {
  ASSERT_TRUE(Add(a, 3));
  ASSERT_TRUE(Add(b, 4));
  lookup->rekey({a}, {});  // lists of unequal length: nothing changes
  EXPECT_EQ(lookup->lookupPhotoSettings(a), 3u);
  lookup->rekey({a}, {b});  // onto a key that has an entry: its bits are replaced
  EXPECT_EQ(lookup->lookupPhotoSettings(a), 0u);
  // The 3 from a replaces the 4; merging the bits would have given 7.
  EXPECT_EQ(lookup->lookupPhotoSettings(b), 3u);
  // Both keys still count: a remains in the order although it now reads 0.
  EXPECT_EQ(lookup->orderCountForTesting(), 2);
}

}  // namespace
