// The batch parameters' stored form: a new record's round trip (keys present and absent), every
// field read back, a second read adding steps and rules, the show-files flag never cleared by a
// read, missing and mistyped keys, a form too large or of the wrong kind read as nothing; the
// steps' dictionary; the destination folder; the source's kind.
#include <gtest/gtest.h>

#include <QByteArray>

#include "QVPresetManager.h"

#include "HMBatchNameRule.h"
#include "HMBatchParams.h"
#include "HMBatchSource.h"
#include "HMBatchStep.h"
#include "HMConstants.h"
#include "KTZPreset.h"
#include "QVNDPresetWrapper.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"

namespace {

// Takes batch parameters through save and load as an XML property list and compares the getters
// with what setters stored or a hand-written form holds. Read gives a fresh record filled from
// bytes and expects code 0 even for unusable bytes, so a refused form shows as untouched defaults,
// not as an error. Other tests work on the record in memory: its destination folder, its source's
// kind and a step's settings per photo. The last ones send the same record through a preset file
// in a temporary folder, then check the list model's names and the sub-preset lookups.
QVRef<HMBatchParams> Read(const QByteArray& bytes) {
  QVRef<HMBatchParams> params(new HMBatchParams());
  EXPECT_EQ(params->load(bytes), 0);
  return params;
}

TEST(BatchParams, ANewRecordsRoundTrip) {
  QVRef<HMBatchParams> made(new HMBatchParams());
  EXPECT_EQ(made->fileType(), 4);
  EXPECT_EQ(made->quality(), 100);
  QByteArray bytes;
  ASSERT_EQ(made->save(bytes), 0);
  EXPECT_TRUE(bytes.startsWith("<?xml")) << bytes.left(60).toStdString();
  // Core Foundation's usual XML output has a DOCTYPE line after the declaration; the stored form
  // has to go without it.
  EXPECT_FALSE(bytes.contains("<!DOCTYPE"));
  for (const char* key :
       {"show_files_when_done", "dest", "match_source_folders", "color_profile_name", "include_subfolders", "file_type",
        "quality", "existing_files", "put_in_subfolder", "subfolder_name", "steps", "name_rules_enabled"})
    EXPECT_TRUE(bytes.contains(QByteArray("<key>") + key + "</key>")) << key;
  // Paths and name rules that were not set leave no key at all, while the twelve keys above are
  // written even at their defaults.
  for (const char* key : {"source_path", "dest_path", "name_rules"})
    EXPECT_FALSE(bytes.contains(QByteArray("<key>") + key + "</key>")) << key;
  QVRef<HMBatchParams> back = Read(bytes);
  EXPECT_EQ(back->fileType(), 4);
  // A form without the quality key reads as 0, as a later test shows, so 100 here means the
  // default was really stored and not just left over from construction.
  EXPECT_EQ(back->quality(), 100);
  EXPECT_EQ(back->stepCount(), 0u);
  EXPECT_TRUE(back->nameRules().isEmpty());
}

TEST(BatchParams, EveryStoredFieldReadsBackAndASecondReadAdds) {
  QVRef<HMBatchParams> made(new HMBatchParams());
  made->setSourcePath(QVQtPath("/photos/shoot", true));
  made->setDestPath(QVQtPath("/photos/web", true));
  made->setShowFilesWhenDone(true);
  made->setDest(HMBatchParams::kDestSourceFolder);
  made->setMatchSourceFolders(true);
  made->setColorProfileName("Adobe RGB (1998)");
  made->setIncludeSubfolders(true);
  // File type 8 and quality 77 differ from a new record's 4 and 100, so a field that was not
  // stored or not read cannot pass by its default.
  made->setFileType(8);
  made->setQuality(77);
  made->setExistingFiles(HMBatchParams::kSkip);
  made->setPutInSubfolder(true);
  made->setSubfolderName("small");
  made->setNameRulesEnabled(true);
  made->setLongEdge(2048);
  QVRef<HMBatchNameRule> text(new HMBatchNameRule());
  text->setType(HMBatchNameRule::kText);
  text->setText("_web");
  made->setNameRules({text.get()});
  QVRef<KTZPreset> preset(new KTZPreset());
  preset->setName("+1 EV");
  preset->setCategory("Looks");
  preset->setType(3);
  // The settings go in as Core Foundation data and come out of info() as a QByteArray, which the
  // check further down compares byte for byte.
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData("settings bytes"));
  preset->setInfo(data.get());
  QVRef<HMBatchStep> step(new HMBatchStep());
  step->setPluginID(HMConstants::kQVKTZPluginIDProcess);
  step->setPreset(preset.get());
  step->setEditStep(1);
  made->addStep(step.get());
  QByteArray bytes;
  made->save(bytes);
  QVRef<HMBatchParams> back = Read(bytes);
  EXPECT_EQ(back->sourcePath().path(), "/photos/shoot");
  EXPECT_EQ(back->destPath().path(), "/photos/web");
  EXPECT_TRUE(back->showFilesWhenDone());
  EXPECT_EQ(back->dest(), HMBatchParams::kDestSourceFolder);
  EXPECT_TRUE(back->matchSourceFolders());
  EXPECT_EQ(back->colorProfileName(), "Adobe RGB (1998)");
  EXPECT_TRUE(back->includeSubfolders());
  EXPECT_EQ(back->fileType(), 8);
  EXPECT_EQ(back->quality(), 77);
  EXPECT_EQ(back->existingFiles(), HMBatchParams::kSkip);
  EXPECT_TRUE(back->putInSubfolder());
  EXPECT_EQ(back->subfolderName(), "small");
  EXPECT_TRUE(back->nameRulesEnabled());
  EXPECT_EQ(back->longEdge(), 2048);
  // The size is asserted first because first() on an empty list is undefined; the step count below
  // guards stepAt(0) in the same way.
  ASSERT_EQ(back->nameRules().size(), 1);
  EXPECT_EQ(back->nameRules().first()->text(), "_web");
  ASSERT_EQ(back->stepCount(), 1u);
  HMBatchStep* read = back->stepAt(0);
  EXPECT_EQ(read->pluginID(), HMConstants::kQVKTZPluginIDProcess);
  EXPECT_EQ(read->editStep(), 1);
  ASSERT_NE(read->preset(), nullptr);
  EXPECT_EQ(read->preset()->name(), "+1 EV");
  EXPECT_EQ(read->preset()->category(), "Looks");
  EXPECT_EQ(read->preset()->type(), 3);
  EXPECT_EQ(read->preset()->info(), QByteArray("settings bytes"));
  EXPECT_EQ(back->getStep(HMConstants::kQVKTZPluginIDProcess.toUpper()), nullptr) << "letter case counts";
  // A second read adds the stored steps and rules to those held.
  back->load(bytes);
  // One step and one rule were held and the bytes carry one of each, so both counts become 2. A
  // caller who wants the stored lists alone has to load into a fresh record, as Read does.
  EXPECT_EQ(back->stepCount(), 2u);
  EXPECT_EQ(back->nameRules().size(), 2);
  // The long edge of 2048 does not count as resizing: both held steps carry the process module's
  // ID, while the next test gets true from a step with the resize ID.
  EXPECT_FALSE(back->resizePresent());
  EXPECT_FALSE(back->tilingEnabled());
}

TEST(BatchParams, MissingMistypedAndOversizedForms) {
  // show_files_when_done 0 does not clear a flag set; quality missing reads as 0; a string where
  // a number belongs reads as 0; a step without preset keys still gets a fresh preset.
  const QByteArray form =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
      "<key>show_files_when_done</key><integer>0</integer><key>file_type</key><string>2</string>"
      "<key>steps</key><array><dict><key>plugin_id</key><string>com.tesquali.ktz.resize</string></dict>"
      "<string>not a step</string></array></dict></plist>";
  QVRef<HMBatchParams> params(new HMBatchParams());
  // Set before the load, so that the stored 0 has something it could wrongly clear.
  params->setShowFilesWhenDone(true);
  params->load(form);
  EXPECT_TRUE(params->showFilesWhenDone());
  // Once a dictionary is accepted, the missing key replaces the constructor's 100 with 0; the
  // default survives only when the whole form is refused.
  EXPECT_EQ(params->quality(), 0);
  EXPECT_EQ(params->fileType(), 0);
  // The array holds a dictionary and a string; the string is passed over and the rest still loads,
  // which leaves one step.
  ASSERT_EQ(params->stepCount(), 1u);
  EXPECT_NE(params->stepAt(0)->preset(), nullptr);
  EXPECT_TRUE(params->resizePresent());
  // Each of these forms must leave the record as constructed. The last is a well-formed dictionary
  // with quality 5 and a filler string of 2 << 20, or 2,097,152, bytes, so its size alone can
  // explain why the 5 is not taken.
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {{"nothing", QByteArray()},
               {"no property list", QByteArray("not a property list")},
               {"an array", QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>")},
               {"over a megabyte", QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>quality</key>"
                                              "<integer>5</integer><key>x</key><string>") +
                                       QByteArray(2 << 20, 'x') + "</string></dict></plist>"}};
  for (const auto& c : cases) {
    QVRef<HMBatchParams> fresh = Read(c.bytes);
    EXPECT_EQ(fresh->quality(), 100) << c.what;
    EXPECT_EQ(fresh->fileType(), 4) << c.what;
  }
}

TEST(BatchParams, DestinationFolderAndSourceKind) {
  // Kind 0 takes the destination path, or the source when that path is empty; kinds 1 and 2 take
  // the source even with "/out" set. The subfolder is added only when its flag is on and its name
  // is not empty: "/out" with "small" gives "/out/small", with no name it stays "/out". With
  // neither path the answer is an empty path, so a caller has to check for that.
  const struct {
    int dest;
    const char* destPath;
    const char* source;
    bool sub;
    const char* subName;
    const char* expected;
  } cases[] = {{0, "/out", "/in", false, "", "/out"},
               {0, "/out", "/in", true, "small", "/out/small"},
               {0, "/out", "/in", true, "", "/out"},
               {0, "", "/in", false, "", "/in"},
               {1, "/out", "/in", false, "", "/in"},
               {2, "/out", "/in", false, "", "/in"},
               {0, "", "", false, "", ""}};
  for (const auto& c : cases) {
    QVRef<HMBatchParams> params(new HMBatchParams());
    params->setDest(c.dest);
    // Tests the first character: an empty string leaves the setter uncalled, so the row runs with
    // a path that was never set.
    if (*c.destPath) params->setDestPath(QVQtPath(c.destPath, true));
    if (*c.source) params->setSourcePath(QVQtPath(c.source, true));
    params->setPutInSubfolder(c.sub);
    params->setSubfolderName(c.subName);
    EXPECT_EQ(params->makeDestPath().path(), QString(c.expected)) << c.dest << " " << c.destPath << " " << c.subName;
  }
  QVRef<HMBatchParams> params(new HMBatchParams());
  EXPECT_EQ(params->sourceType(), -1);
  QVRef<HMBatchSource> source(new HMBatchSource());
  params->setSource(source.get());
  // A source without files answers -1 just as no source does, so -1 alone does not tell the two
  // apart.
  EXPECT_EQ(params->sourceType(), -1);
  QVRef<QVPhotoLocation> file(new QVPhotoLocation(QVExploreKey(), QVQtPath("/in/a.jpg"), false));
  source->addFile(file.get());
  // A null file is ignored and adds no entry, hence the size of 1 below.
  source->addFile(nullptr);
  EXPECT_EQ(source->fileList().size(), 1);
  // The file was added after setSource, yet the parameters see it: they consult the attached
  // source at the time of the call and keep no kind worked out earlier.
  EXPECT_EQ(params->sourceType(), 1);
  // A kind set explicitly wins over the one found from the files, here 2 over 1.
  source->setSourceType(2);
  EXPECT_EQ(params->sourceType(), 2);
}

TEST(BatchParams, AStepsSettingsForAPhotoAreFoundUnderAnotherLocationOfIt) {
  // An id of 0 makes a location with an empty key, known by its path alone; any other id gives it
  // a catalogue key.
  const auto Location = [](qint64 id, const char* path, bool version = false) {
    return QVRef<QVPhotoLocation>(new QVPhotoLocation(
        id ? QVExploreKey(QVExploreKey::kOriginCatalogue, id) : QVExploreKey(), QVQtPath(path), version));
  };
  QVRef<QVPhotoLocation> keyed = Location(7, "/in/a.jpg");
  QVRef<QVPhotoLocation> byPath = Location(0, "/in/b.jpg");
  QVRef<QVNDPresetWrapper> first(new QVNDPresetWrapper(QByteArray("first"), QString()));
  QVRef<QVNDPresetWrapper> second(new QVNDPresetWrapper(QByteArray("second"), QString()));
  QVRef<HMBatchStep> step(new HMBatchStep());
  step->setNonDestructiveSettings({{keyed.get(), first.get()}, {byPath.get(), second.get()}});
  // When both locations have keys, the keys alone decide: 7 is found under another folder, and 8
  // is not found although the file is the same. When either side has no key, the path decides, so
  // 9 with "/in/b.jpg" meets the entry stored without one. The version flag has to agree too, or a
  // version would take its original's settings.
  const struct {
    const char* name;
    QVRef<QVPhotoLocation> asked;
    QVNDPresetWrapper* found;
  } cases[] = {
      {"the same key, another file name", Location(7, "/elsewhere/a.jpg"), first.get()},
      {"another key, the same file", Location(8, "/in/a.jpg"), nullptr},
      {"the same file without keys", Location(0, "/in/b.jpg"), second.get()},
      {"the same file, a key on one side", Location(9, "/in/b.jpg"), second.get()},
      {"a version of the file", Location(0, "/in/b.jpg", true), nullptr},
      {"another photo", Location(0, "/in/c.jpg"), nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(step->settingForPhoto(c.asked.get()), c.found) << c.name;
  // A null photo is answered with null, the same as a photo without settings.
  EXPECT_EQ(step->settingForPhoto(nullptr), nullptr);
  // Dropped by another location of the photo; the other photo's stays.
  step->removeSettingForPhoto(Location(0, "/in/b.jpg").get());
  EXPECT_EQ(step->settingForPhoto(byPath.get()), nullptr);
  EXPECT_EQ(step->settingForPhoto(keyed.get()), first.get());
  // Removing a photo that has no settings changes nothing, so callers need not look it up first.
  step->removeSettingForPhoto(Location(0, "/in/c.jpg").get());
  EXPECT_EQ(step->settingForPhoto(keyed.get()), first.get());
}

}  // namespace

// Saved batches and the sub-preset names.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "HMBatchPreset.h"
#include "HMBatchPresetFactory.h"
#include "HMBatchPresetModel.h"
#include "HMSubPresetNames.h"

namespace {

TEST(BatchPresets, BatchInfoRoundTripAndItsAbsence) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QVQtCF::Ref<CFStringRef> base(QVQtCF::createString(dir.path()));
  QVPresetManager manager;
  // The three values are the base folder, the folder inside it and the file extension, so a preset
  // named Web is kept as Batch/Web.batch; the hand-written Bare.batch below depends on this
  // layout.
  manager.initialize(QVString(base.get()), QVString("Batch"), QVString("batch"));
  HMBatchPresetFactory factory;
  QVRef<HMBatchParams> params(new HMBatchParams());
  params->setQuality(61);
  QVQtCF::Ref<CFMutableDictionaryRef> info(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  params->save(info.get());
  // The factory makes the presets here and in loadPreset, which is what makes the static casts to
  // HMBatchPreset valid.
  auto* preset = static_cast<HMBatchPreset*>(factory.create());
  preset->setName(QVString("Web"));
  preset->setBatchInfo(info.get());
  ASSERT_TRUE(manager.savePreset(QVString(""), preset));
  // Presets are given back through the manager's releasePreset and not held in a QVRef. The 61
  // read below therefore comes from the file, not from this object.
  QVPresetManager::releasePreset(preset);
  auto* read = static_cast<HMBatchPreset*>(manager.loadPreset(QVString(""), &factory, QVString("Web")));
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->batchInfo(), nullptr);
  QVRef<HMBatchParams> back(new HMBatchParams());
  back->load(read->batchInfo());
  EXPECT_EQ(back->quality(), 61);
  QVPresetManager::releasePreset(read);
  // A preset file without "batch_info", and one whose "batch_info" is no dictionary.
  for (const char* body : {"<dict><key>presetName</key><string>Bare</string></dict>",
                           "<dict><key>batch_info</key><string>no</string></dict>"}) {
    // Both rounds use the same file name; opening for writing empties the file, so the second body
    // replaces the first and the manager has to read it anew.
    QFile file(dir.path() + "/Batch/Bare.batch");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\">") + body + "</plist>");
    // Closed before the load so that the buffered bytes are on disk when the manager reads them.
    file.close();
    auto* bare = static_cast<HMBatchPreset*>(manager.loadPreset(QVString(""), &factory, QVString("Bare")));
    ASSERT_NE(bare, nullptr) << body;
    // The preset itself still loads, only its batch info is null, so whoever uses batchInfo() must
    // check it before passing it on.
    EXPECT_EQ(bare->batchInfo(), nullptr) << body;
    QVPresetManager::releasePreset(bare);
  }
}

TEST(BatchPresets, TheListsNamesAndToolTips) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QVQtCF::Ref<CFStringRef> base(QVQtCF::createString(dir.path()));
  QVPresetManager manager;
  manager.initialize(QVString(base.get()), QVString("Batch"), QVString("preset"));
  HMBatchPresetFactory factory;
  // Only initialize has run before these files are opened, so the Batch folder has to exist from
  // that call on. The contents do not parse, which shows that names come from the file name alone.
  for (const char* name : {"Soft.Light.preset", "plain"}) {
    QFile file(dir.path() + "/Batch/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
  }
  HMBatchPresetModel model(&manager, &factory, nullptr);
  const QModelIndex root = model.setRootPath(dir.path() + "/Batch");
  const QModelIndex soft = model.index(dir.path() + "/Batch/Soft.Light.preset");
  const QModelIndex plain = model.index(dir.path() + "/Batch/plain");
  ASSERT_TRUE(soft.isValid() && plain.isValid() && root.isValid());
  // Only the manager's extension is cut and the inner dot stays: "Soft.Light.preset" becomes
  // "Soft.Light". A name without the extension, such as "plain", is shown whole.
  EXPECT_EQ(model.displayName(soft), "Soft.Light");
  EXPECT_EQ(model.data(soft).toString(), "Soft.Light");
  EXPECT_EQ(model.displayName(plain), "plain");
  // The model suppresses the icon that QFileSystemModel would otherwise give for the file.
  EXPECT_FALSE(model.data(soft, Qt::DecorationRole).isValid());
  // A preset that does not load: the file list's own tool tip.
  EXPECT_EQ(model.data(soft, Qt::ToolTipRole), model.QFileSystemModel::data(soft, Qt::ToolTipRole));
}

// Each lookup knows only its own family and answers an unknown name with an empty string, so a
// caller can tell a listed name from one the user made up. "Sepia" is found among the color fills
// and not among the mask bug names.
TEST(SubPresetNames, TheTwoFamilies) {
  HMSubPresetNames* names = HMSubPresetNames::instance();
  EXPECT_EQ(names, HMSubPresetNames::instance());
  EXPECT_EQ(names->trColorFillPresetName("Sepia"), "Sepia");
  EXPECT_EQ(names->trColorFillPresetName("Black & White"), "Black & White");
  EXPECT_TRUE(names->trColorFillPresetName("sepia").isEmpty()) << "letter case counts";
  EXPECT_TRUE(names->trColorFillPresetName("Vignette").isEmpty()) << "a mask bug's name";
  EXPECT_EQ(names->trBugMaskPresetName("Strong Vignette"), "Strong Vignette");
  EXPECT_EQ(names->trBugMaskPresetName("None"), "None");
  EXPECT_TRUE(names->trBugMaskPresetName("Sepia").isEmpty());
}

}  // namespace
