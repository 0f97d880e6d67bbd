// The folder batch end to end over a generated tree: names by the rules, formats, the develop
// step brightening and the long edge, the tree mirrored or flattened, a broken file counted and
// named while the others are written, existing files kept, skipped or put into the Trash, the
// destination inside the source never read, and a cancelled run stopping early.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <functional>
#include <mutex>

#include "DevelopPresetSupport.h"
#include "HMBatchFileLoader.h"
#include "HMBatchFolderProcessor.h"
#include "HMBatchJob.h"
#include "HMBatchMgr.h"
#include "HMBatchNameRule.h"
#include "HMBatchParams.h"
#include "HMBatchResult.h"
#include "HMBatchSource.h"
#include "HMBatchStep.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMHostConfig.h"
#include "KTZPluginInterface.h"
#include "KTZPreset.h"
#include "PCScratchDoc.h"
#include "QVExploreBaseItem.h"
#include "QVNDPresetWrapper.h"
#include "PhotoServicesSupport.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "SupportedImageTypes.h"

namespace {

// The serial number is set only on a serial rule. With the text "001" and a start of 1, the first
// test below gets names ending in 001, 002 and 004.
QVRef<HMBatchNameRule> Rule(int type, const QString& text, int serial = 0) {
  QVRef<HMBatchNameRule> rule(new HMBatchNameRule());
  rule->setType(type);
  rule->setText(text);
  if (type == HMBatchNameRule::kSerialNumber) rule->setSerialNumber(serial);
  return rule;
}

// The level is the average of (red + green + blue) / 3 over the pixels, from 0 to 255: the default
// photo colour (90, 80, 70) gives 80. A picture that cannot be read gives -1, which lies below any
// real level, so a missing output fails the brightness checks instead of passing them.
double MeanLevel(const QString& path) {
  QImage image(path);
  if (image.isNull()) return -1;
  // The loop reads each line as an array of 32-bit QRgb values. Without this conversion a picture
  // with another pixel layout would be misread.
  image = image.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) sum += (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3.0;
  }
  return sum / (double(image.width()) * image.height());
}

// Hidden files are listed too, so a leftover with a dot in front of its name would fail the
// comparison. QDirIterator promises no order, hence the sort; in it "a 1.jpg" comes before
// "a.jpg", as a space sorts before a dot.
QStringList FilesUnder(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files.append(QDir(root).relativeFilePath(it.next()));
  files.sort();
  return files;
}

// A module that shows one photo and hands over its picture as it stands.
class ShowingModule : public KTZPluginInterface {
 public:
  int info(KTZPluginInfo&) override { return 0; }
  int startup(KTZHost*, KTZSettings*) override { return 0; }
  int shutdown() override { return 0; }
  int activate(KTZRunInfo&) override { return 0; }
  int deactivate(KTZRunInfo&, KTZExitMode) override { return 0; }
  bool shouldDeactivate(KTZRunInfo&, KTZExitMode) override { return true; }
  int canSwitchPersonality(bool&) override { return 0; }
  int switchPersonality(KTZRunInfo&) override { return 0; }
  int save() override { return 0; }
  int filesToOpenOnSwitch(QList<QVExploreKey>&, KTZDocContextMap*&) override { return 0; }
  int handleFiles(const QList<QVQtPath>&) override { return 0; }
  void docDidSave(const KTZDocSaveMsg&) override {}
  int importPresets(const QList<QVQtPath>&) override { return 0; }
  // The photo is told by its path alone; the key stays empty. An empty "shown" stands for a module
  // that shows no photo.
  int inputFilePath(QVExploreKey& key, QVQtPath& path) override {
    path = QVQtPath(shown);
    key = QVExploreKey();
    return 0;
  }
  int createCompositeImage(bool, QVImageRef* outImage, QVColorProfileRef* outProfile, _QVSize& outSize,
                           QVProgressRef) override {
    // Without a picture the call fails with compositeCode and leaves the outputs untouched, which
    // lets a test choose the error it wants to see in the result.
    if (!picture) return compositeCode;
    *outImage = QVImageRetain(QVDocGetCompositeOrFirstLayerImage(picture));
    // The profile is optional for the caller, while the image and the size are always written. The
    // image was retained above, so the caller's reference is separate from the picture's own.
    if (outProfile) *outProfile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    const _QVRect bounds = QVDocGetBounds(picture);
    outSize = _QVSize{bounds.width, bounds.height};
    return 0;
  }
  QString shown;
  // Borrowed: the module neither retains nor releases it. The test that sets it must keep the
  // document alive through the run and release it afterwards.
  QVDocRef picture = nullptr;
  int compositeCode = 1025;
};

// A document of a JPEG of one colour (one reference for the caller).
QVDocRef ColourDoc(const QString& scratch, QColor colour, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  // The colour goes through a JPEG, so the document's pixels are only near the one asked for, and
  // the checks on them leave some room.
  if (!image.save(scratch, "JPEG", 95)) return nullptr;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(scratch)));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVDocRef doc = nullptr;
  QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
  QVImageFormatOptionsRelease(options);
  // The scratch file goes whether or not a document was made, so the test's folder holds only what
  // the test put there.
  QFile::remove(scratch);
  return doc;
}

// The photo services and their home folder are shared by the whole suite; the source tree and the
// destination are made anew for each test. Run() is the common way through: it takes the
// parameters, hands a job to the shared manager and gives back the counts and failures.
class BatchJob : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    SupportedImageTypes::instance();
    // The home is on the heap so that its end can be chosen: the services work in it and are
    // stopped before the folder is deleted.
    sHome = new QTemporaryDir();
    apptest::StartPhotoServices(sHome->path(), 256, 1, true);
  }
  static void TearDownTestSuite() {
    apptest::StopPhotoServices();
    QVExploreService::sRunning = false;
    delete sHome;
  }
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    fSource = fDir.path() + "/shoot";
    fOut = fDir.path() + "/out";
    // The subfolder is there from the start. Tests that want a flat source remove it with rmdir,
    // which works only while it is empty.
    ASSERT_TRUE(QDir().mkpath(fSource + "/day2"));
    ASSERT_TRUE(QDir().mkpath(fOut));
  }
  void Photo(const QString& relative, int width, int height, QColor colour = QColor(90, 80, 70)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // With no format given, Qt picks it from the suffix, so "b.png" really is a PNG. A name such
    // as "day2/c.jpg" needs its folder to exist already.
    ASSERT_TRUE(image.save(fSource + "/" + relative, nullptr, 92)) << relative.toStdString();
  }
  // The common ground of the tests: JPEG output with subfolders read and three threads, so files
  // may finish in any order. The destination is taken from fOut at the time of the call, so a test
  // that changes fOut must do it first.
  QVRef<HMBatchParams> Params() {
    QVRef<HMBatchParams> params(new HMBatchParams());
    params->setSourcePath(QVQtPath(fSource, true));
    params->setDestPath(QVQtPath(fOut, true));
    params->setIncludeSubfolders(true);
    params->setFileType(2);
    params->setQuality(90);
    params->setThreads(3);
    return params;
  }
  // Runs the batch without a window; the result.
  QVRef<HMBatchResult> Run(HMBatchParams* params, int* code = nullptr) {
    QVRef<HMBatchResult> result(new HMBatchResult());
    // The result is attached before the job starts and is also held here, so the caller can read
    // it after the run is over.
    params->setBatchResult(result.get());
    auto* job = new HMBatchJob();
    job->setBatchParams(params);
    const int err = HMBatchMgr::sharedInstance()->runJob(job);
    if (code) *code = err;
    return result;
  }
  static inline QTemporaryDir* sHome = nullptr;
  // The log callback below is a plain function without captures and gets no context, so the lines
  // and their lock have to be static.
  static inline QStringList sLogLines;
  static inline std::mutex sLogLock;
  QTemporaryDir fDir;
  QString fSource, fOut;
};

TEST_F(BatchJob, DevelopSizeNamesAndATreeMirroredWithABrokenFileCounted) {
  Photo("a.jpg", 1600, 1000);
  Photo("b.png", 800, 1200);
  Photo("day2/c.jpg", 1200, 900);
  // A JPEG cut short, a ".jpg" that holds text, a file of no image type, a hidden photo.
  QFile whole(fSource + "/a.jpg");
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  QFile cut(fSource + "/cut.jpg");
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // Half of the bytes: the file still begins as a JPEG, but its picture data end too early.
  cut.write(whole.read(whole.size() / 2));
  cut.close();
  QFile text(fSource + "/day2/notes.jpg");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a photo\n");
  text.close();
  // Both copies hold a whole, readable JPEG. If they are left out, it is for their names and not
  // for their content.
  QFile(fSource + "/a.jpg").copy(fSource + "/readme.txt");
  QFile(fSource + "/a.jpg").copy(fSource + "/.hidden.jpg");
  QVRef<HMBatchParams> params = Params();
  params->setMatchSourceFolders(true);
  params->setLongEdge(1024);
  params->setNameRules({Rule(HMBatchNameRule::kCurrentName, "").get(), Rule(HMBatchNameRule::kText, "_web").get(),
                        Rule(HMBatchNameRule::kSerialNumber, "001", 1).get()});
  QVRef<KTZPreset> preset(new KTZPreset());
  const QByteArray bright = apptest::ExposurePreset(1.0);
  ASSERT_FALSE(bright.isEmpty());
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(bright));
  preset->setInfo(data.get());
  QVRef<HMBatchStep> step(new HMBatchStep());
  step->setPluginID(HMConstants::kQVKTZPluginIDProcess);
  step->setPreset(preset.get());
  params->addStep(step.get());
  int code = -1;
  QVRef<HMBatchResult> result = Run(params.get(), &code);
  // Two files fail, yet the run itself succeeds: failures of single files are reported in the
  // result, not in the code.
  EXPECT_EQ(code, 0);
  // Seven files lie in the tree. Five are found: a.jpg, b.png, cut.jpg, day2/c.jpg and
  // day2/notes.jpg. The .txt copy and the hidden one are not counted at all, not even as skipped
  // or failed.
  EXPECT_EQ(result->found, 5);
  EXPECT_EQ(result->completed, 3);
  EXPECT_EQ(result->failedCount, 2);
  QStringList failed;
  for (const auto& failure : result->failures) failed << QFileInfo(failure.first).fileName();
  // With three threads the order of the failures is not fixed, so the names are sorted before they
  // are compared.
  failed.sort();
  EXPECT_EQ(failed, (QStringList{"cut.jpg", "notes.jpg"}));
  // Names in walk order (files by name, the subfolder's after): a 1, b 2, cut 3 (failed), c 4.
  EXPECT_EQ(FilesUnder(fOut), (QStringList{"a_web001.jpg", "b_web002.jpg", "day2/c_web004.jpg"}));
  // The longer side becomes 1024 and the other follows. 1600 x 1000 gives 1024 x 640; 800 x 1200
  // gives 800 * 1024 / 1200 = 682.67, rounded to 683; 1200 x 900 gives 1024 x 768.
  const struct {
    const char* out;
    const char* source;
    QSize size;
  } cases[] = {{"a_web001.jpg", "a.jpg", {1024, 640}},
               {"b_web002.jpg", "b.png", {683, 1024}},
               {"day2/c_web004.jpg", "day2/c.jpg", {1024, 768}}};
  for (const auto& c : cases) {
    const QString out = fOut + "/" + c.out;
    QImageReader reader(out);
    EXPECT_EQ(QString(reader.format()), QStringLiteral("jpeg")) << c.out;
    EXPECT_EQ(reader.size(), c.size) << c.out;
    // The sources have a level of about 80. A margin of 20 shows a clear brightening without tying
    // the test to the exact tone curve.
    EXPECT_GT(MeanLevel(out), MeanLevel(fSource + "/" + c.source) + 20) << c.out << ": the +1 EV step";
    EXPECT_FALSE(QImage(out).colorSpace().iccProfile().isEmpty()) << c.out << " carries its profile";
  }
}

TEST_F(BatchJob, AStepsSettingsForOnePhotoGoUnderItsPreset) {
  QDir().rmdir(fSource + "/day2");
  Photo("a.jpg", 300, 200);
  Photo("b.jpg", 300, 200);
  // b's own settings for the step: +2 EV, as a record of its catalogued photo.
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreKey key;
  // The settings are recorded for a catalogued photo, so b has to be in the catalogue before its
  // item, and with it the guid used below, can be read.
  ASSERT_EQ(catalogue->catalogFileSync(QVQtPath(fSource + "/b.jpg"), &key), 0);
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(catalogue->readCopy(key, 0, &item), 0);
  QVRef<QVExploreBaseItem> held(item);
  QByteArray record;
  ASSERT_EQ(PCPhotoSettingsFromPreset(item->guid(), apptest::ExposurePreset(2.0), record), 0);
  QVRef<QVNDPresetWrapper> bright(new QVNDPresetWrapper(record, item->guid()));
  // Another location object of b than the batch's: found by its file.
  QVRef<QVPhotoLocation> b(new QVPhotoLocation(QVExploreKey(), QVQtPath(fSource + "/b.jpg"), false));
  // The loop points fOut at a folder of its own for each round, because Params() reads it; the
  // first value is kept to build both.
  const QString base = fOut;
  // a and b have the same size and colour, so one level serves as the starting point for both.
  const double source = MeanLevel(fSource + "/a.jpg");
  // Without a preset only b changes; a +1 EV preset goes over b's settings as over a's: its
  // exposure stands.
  for (const bool withPreset : {false, true}) {
    fOut = base + (withPreset ? "/preset" : "/alone");
    ASSERT_TRUE(QDir().mkpath(fOut));
    QVRef<HMBatchStep> step(new HMBatchStep());
    step->setPluginID(HMConstants::kQVKTZPluginIDProcess);
    // The settings are tied to b alone. a is in the same batch without an entry, which makes it
    // the control.
    step->setNonDestructiveSettings({{b.get(), bright.get()}});
    if (withPreset) {
      QVRef<KTZPreset> preset(new KTZPreset());
      QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(apptest::ExposurePreset(1.0)));
      preset->setInfo(data.get());
      step->setPreset(preset.get());
    }
    QVRef<HMBatchParams> params = Params();
    params->addStep(step.get());
    QVRef<HMBatchResult> result = Run(params.get());
    ASSERT_EQ(result->completed, 2) << (result->failures.isEmpty() ? 0 : result->failures.first().second);
    const double a = MeanLevel(fOut + "/a.jpg"), bLevel = MeanLevel(fOut + "/b.jpg");
    if (withPreset) {
      EXPECT_GT(a, source + 20) << "the preset on a";
      // If the exposures added up, b would be at +3 EV and far brighter than a. Equal levels
      // within 3 show that the preset's +1 EV took the place of b's +2 EV.
      EXPECT_NEAR(bLevel, a, 3) << "b's settings, then the preset over them";
    } else {
      EXPECT_NEAR(a, source, 3) << "a has no settings of the step";
      // The margin is three times the one used for +1 EV, so a weaker exposure than b's own two
      // stops is less likely to pass.
      EXPECT_GT(bLevel, source + 60) << "b's settings";
    }
  }
}

TEST_F(BatchJob, AModulesPhotoAndAnOpenDocumentGiveTheirTrees) {
  QDir().rmdir(fSource + "/day2");
  Photo("a.jpg", 60, 40);
  Photo("b.jpg", 60, 40);
  ShowingModule module;
  QVRef<HMDoc> saved(new HMDoc());
  // Only the path is set and no content is loaded: these cases ask which files a source gives, and
  // nothing is written.
  saved->setOriginalPath(QVQtPath(fSource + "/a.jpg"));
  QVRef<HMDoc> unsaved(new HMDoc());
  QVRef<QVPhotoLocation> a(new QVPhotoLocation(QVExploreKey(), QVQtPath(fSource + "/a.jpg"), false));
  QVRef<QVPhotoLocation> b(new QVPhotoLocation(QVExploreKey(), QVQtPath(fSource + "/b.jpg"), false));
  // The rows fix who wins. The module's photo goes before a single file handed over, two handed
  // files go before the module's photo, and a module without a photo leaves the handed file. A
  // document gives the name of its file, or its display name when it has none.
  const struct {
    const char* name;
    QString shown;
    bool plugin;
    HMDoc* doc;
    QList<QVPhotoLocation*> files;
    QStringList tree;
  } cases[] = {
      {"the module's photo", fSource + "/b.jpg", true, nullptr, {}, {"b.jpg"}},
      {"the module's photo, one file handed too", fSource + "/b.jpg", true, nullptr, {a.get()}, {"b.jpg"}},
      {"the module shows none: the files handed", QString(), true, nullptr, {a.get()}, {"a.jpg"}},
      {"two files handed: they, not the module's", fSource + "/b.jpg", true, nullptr, {a.get(), b.get()},
       {"a.jpg", "b.jpg"}},
      {"a document opened from a file", QString(), false, saved.get(), {}, {"a.jpg"}},
      {"a document never saved: its name", QString(), false, unsaved.get(), {},
       {QFileInfo(unsaved->displayName()).completeBaseName()}},
  };
  for (const auto& c : cases) {
    // One module serves all the rows, so its photo is set again for each, also to none.
    module.shown = c.shown;
    QVRef<HMBatchParams> params = Params();
    QVRef<HMBatchSource> source(new HMBatchSource());
    if (c.plugin) source->setPluginInterface(&module);
    source->setSourceDoc(c.doc);
    source->setFileList(c.files);
    params->setSource(source.get());
    HMBatchFolderProcessor processor;
    HMBatchEntry* root = nullptr;
    int count = -1;
    // prepare() only builds the tree of entries and counts the files; processFolder() would do the
    // writing.
    ASSERT_EQ(processor.prepare(params.get(), root, count), 0) << c.name;
    QVRef<HMBatchEntry> held(root);
    QStringList tree;
    // The walk calls itself for folders, which a lambda held in "auto" could not do by name, hence
    // std::function. The casts to void give both branches of the conditional the same type.
    std::function<void(HMBatchEntry*)> walk = [&](HMBatchEntry* entry) {
      for (HMBatchEntry* child : entry->children())
        child->kind() == HMBatchEntry::kFile ? void(tree << child->fullName()) : walk(child);
    };
    if (root) walk(root);
    EXPECT_EQ(tree, c.tree) << c.name;
    // The count covers files only, not the folder entries above them.
    EXPECT_EQ(count, c.tree.size()) << c.name;
  }
  QVRef<HMBatchSource> withDoc(new HMBatchSource());
  withDoc->setSourceDoc(saved.get());
  EXPECT_EQ(withDoc->sourceType(), 2);
  HMBatchFileLoader loader;
  // Missing input is answered with a code instead of being used: 1005 for no module and for an
  // empty path, -1 for no document.
  EXPECT_EQ(loader.loadFileFromPlugin(nullptr), 1005);
  EXPECT_EQ(loader.loadFileFromDoc(nullptr), -1);
  EXPECT_EQ(loader.loadFile(QVExploreKey(), QVQtPath()), 1005);
}

TEST_F(BatchJob, AnOpenDocumentOrAModulesPhotoIsWrittenAsItStands) {
  QDir().rmdir(fSource + "/day2");
  // On the disk grey photos; the document and the module's picture are red and blue.
  Photo("a.jpg", 300, 200, QColor(128, 128, 128));
  Photo("b.jpg", 300, 200, QColor(128, 128, 128));
  QVDocRef red = ColourDoc(fDir.path() + "/red.jpg", QColor(220, 30, 30), 300, 200);
  QVDocRef blue = ColourDoc(fDir.path() + "/blue.jpg", QColor(30, 30, 220), 300, 200);
  ASSERT_TRUE(red && blue);
  QVRef<HMDoc> doc(new HMDoc());
  ASSERT_EQ(doc->loadNativeDoc(red, kHMDocLoadNew, -1, kKTZPreviewerNone, false), 0);
  // The path gives the output its name, a.jpg, while the pixels are the red ones loaded above. The
  // grey file at that path must not be read in their place.
  doc->setOriginalPath(QVQtPath(fSource + "/a.jpg"));
  ShowingModule module;
  module.shown = fSource + "/b.jpg";
  module.picture = blue;
  QVRef<QVPhotoLocation> a(new QVPhotoLocation(QVExploreKey(), QVQtPath(fSource + "/a.jpg"), false));
  QVRef<QVPhotoLocation> b(new QVPhotoLocation(QVExploreKey(), QVQtPath(fSource + "/b.jpg"), false));
  // The middle pixel is far from the edges. An unreadable picture gives an invalid colour whose
  // parts are 0, so the checks for more than 180 fail on it.
  const auto Colour = [](const QString& path) {
    const QImage image(path);
    return image.isNull() ? QColor() : QColor(image.pixel(image.width() / 2, image.height() / 2));
  };
  // The open document: its content, half the size, whatever the file says.
  {
    QVRef<HMBatchParams> params = Params();
    params->setLongEdge(150);
    QVRef<HMBatchSource> source(new HMBatchSource());
    source->setSourceDoc(doc.get());
    params->setSource(source.get());
    QVRef<HMBatchResult> result = Run(params.get());
    ASSERT_EQ(result->completed, 1) << (result->failures.isEmpty() ? 0 : result->failures.first().second);
    EXPECT_EQ(QImage(fOut + "/a.jpg").size(), QSize(150, 100));
    // The grey file would give 128 in both channels, the document about 220 and 30. The limits 180
    // and 80 lie between them and leave room for the losses of two JPEG passes.
    EXPECT_GT(Colour(fOut + "/a.jpg").red(), 180);
    EXPECT_LT(Colour(fOut + "/a.jpg").blue(), 80);
  }
  // The module's photo among two files handed over: that one from its picture, the other from its file.
  {
    // The a.jpg of the block before is removed, so it can neither be taken for this run's output
    // nor change the new names.
    QDir(fOut).removeRecursively();
    QDir().mkpath(fOut);
    QVRef<HMBatchParams> params = Params();
    QVRef<HMBatchSource> source(new HMBatchSource());
    source->setPluginInterface(&module);
    source->setFileList({a.get(), b.get()});
    params->setSource(source.get());
    QVRef<HMBatchResult> result = Run(params.get());
    ASSERT_EQ(result->completed, 2) << (result->failures.isEmpty() ? 0 : result->failures.first().second);
    EXPECT_GT(Colour(fOut + "/b.jpg").blue(), 180);
    EXPECT_NEAR(Colour(fOut + "/a.jpg").red(), 128, 12);
    EXPECT_NEAR(Colour(fOut + "/a.jpg").blue(), 128, 12);
  }
  // A module whose picture fails: its photo fails with that code, the other is written.
  {
    QDir(fOut).removeRecursively();
    QDir().mkpath(fOut);
    // Without a picture the module fails with the code set next. 1026 differs from its default
    // 1025, so finding it in the result shows that the module's own code was passed on.
    module.picture = nullptr;
    module.compositeCode = 1026;
    QVRef<HMBatchParams> params = Params();
    QVRef<HMBatchSource> source(new HMBatchSource());
    source->setPluginInterface(&module);
    source->setFileList({a.get(), b.get()});
    params->setSource(source.get());
    QVRef<HMBatchResult> result = Run(params.get());
    EXPECT_EQ(result->completed, 1);
    ASSERT_EQ(result->failures.size(), 1);
    EXPECT_EQ(result->failures.first().second, 1026);
    // The failure carries the path of the source photo, not that of the file it would have become.
    EXPECT_TRUE(result->failures.first().first.endsWith("/b.jpg"));
  }
  // These are the references ColourDoc handed out. They are given back only here, after the last
  // run that could use the pictures.
  QVDocRelease(red);
  QVDocRelease(blue);
}

TEST_F(BatchJob, FormatsAndAFlatDestination) {
  Photo("a.jpg", 300, 200);
  Photo("day2/b.jpg", 200, 300);
  // Each type is checked by the first bytes of the file as well as by its suffix, so a file with
  // the right name and the wrong content fails.
  const struct {
    int type;
    const char* suffix;
    const char* magic;
  } cases[] = {{2, "jpg", "\xFF\xD8\xFF\xE0"}, {3, "tif", "II*\0"}, {8, "png", "\x89PNG"}, {4, "psd", "8BPS"}};
  for (const auto& c : cases) {
    // An empty destination for each format, or the list of files would still hold those of the
    // format before.
    QDir(fOut).removeRecursively();
    QDir().mkpath(fOut);
    QVRef<HMBatchParams> params = Params();
    params->setFileType(c.type);
    QVRef<HMBatchResult> result = Run(params.get());
    EXPECT_EQ(result->failedCount, 0) << c.suffix;
    // Matching of source folders off: the subfolder's photo lands in the destination itself.
    EXPECT_EQ(FilesUnder(fOut), (QStringList{QString("a.") + c.suffix, QString("b.") + c.suffix})) << c.suffix;
    QFile head(fOut + "/a." + c.suffix);
    ASSERT_TRUE(head.open(QIODevice::ReadOnly));
    const QByteArray bytes = head.read(4);
    // The length is given because the TIFF mark ends in a zero byte; without it the text would
    // stop after three bytes.
    EXPECT_EQ(bytes, QByteArray(c.magic, 4)) << c.suffix;
  }
}

TEST_F(BatchJob, ExistingFilesAreNeverOverwritten) {
  Photo("a.jpg", 300, 200);
  Photo("b.jpg", 300, 200);
  QDir().rmdir(fSource + "/day2");
  // Two photos whose rules build one name: numbered, never one over the other.
  {
    QVRef<HMBatchParams> params = Params();
    // One fixed text and no current name, so a.jpg and b.jpg both build "same". Replace is chosen,
    // yet it applies only to files from before the run: the second photo becomes "same 1.jpg".
    params->setNameRules({Rule(HMBatchNameRule::kText, "same").get()});
    params->setExistingFiles(HMBatchParams::kReplace);
    QVRef<HMBatchResult> result = Run(params.get());
    EXPECT_EQ(result->completed, 2);
    EXPECT_EQ(FilesUnder(fOut), (QStringList{"same 1.jpg", "same.jpg"}));
  }
  QDir(fOut).removeRecursively();
  QDir().mkpath(fOut);
  QFile old(fOut + "/a.jpg");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an older file of the user's");
  old.close();
  // The order of the rows matters. The first two leave the older a.jpg in place for the next one;
  // Replace takes it away and so has to come last.
  const struct {
    int choice;
    QStringList files;
    int skipped;
    bool oldKept;
  } cases[] = {{HMBatchParams::kKeepBoth, {"a 1.jpg", "a.jpg", "b.jpg"}, 0, true},
               {HMBatchParams::kSkip, {"a.jpg", "b.jpg"}, 1, true},
               {HMBatchParams::kReplace, {"a.jpg", "b.jpg"}, 0, false}};
  for (const auto& c : cases) {
    // Everything but a.jpg is cleared, so each choice meets the same state: one older file in the
    // way of a, and none in the way of b.
    for (const QString& name : QDir(fOut).entryList(QDir::Files))
      if (name != "a.jpg") QFile::remove(fOut + "/" + name);
    QVRef<HMBatchParams> params = Params();
    params->setExistingFiles(c.choice);
    QVRef<HMBatchResult> result = Run(params.get());
    EXPECT_EQ(result->failedCount, 0) << c.choice;
    // A file left out by Skip counts as skipped and not as failed, and b.jpg is still written.
    EXPECT_EQ(result->skipped, c.skipped) << c.choice;
    EXPECT_EQ(FilesUnder(fOut), c.files) << c.choice;
    QFile kept(fOut + "/a.jpg");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll() == "an older file of the user's", c.oldKept) << c.choice;
  }
  // Replace put the older file into the Trash, from where it can be taken back.
  bool inTrash = false;
  QDirIterator trash(qEnvironmentVariable("ZELK_HOME"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (trash.hasNext()) {
    QFile file(trash.next());
    // QFile's fileName() is the full path, so this matches a Trash folder anywhere above the file.
    // The older file is known by its content, so the test does not depend on the name it got
    // there.
    if (file.fileName().contains("Trash") && file.open(QIODevice::ReadOnly) &&
        file.readAll() == "an older file of the user's")
      inTrash = true;
  }
  EXPECT_TRUE(inTrash);
}

TEST_F(BatchJob, ASourceIsNeverReplacedAndTheDestinationInsideIsNotRead) {
  Photo("a.jpg", 300, 200);
  QDir().rmdir(fSource + "/day2");
  // The bytes are read before the run, so that the source can be compared whole afterwards and not
  // only by its presence.
  const QByteArray before = [&] {
    QFile f(fSource + "/a.jpg");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // Replace into the source folder itself: the source is refused, left as it was.
  QVRef<HMBatchParams> params = Params();
  params->setDestPath(QVQtPath(fSource, true));
  params->setExistingFiles(HMBatchParams::kReplace);
  QVRef<HMBatchResult> result = Run(params.get());
  // The refusal counts as a failure of that file, not as a skip.
  EXPECT_EQ(result->failedCount, 1);
  QFile after(fSource + "/a.jpg");
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
  // A destination inside the source: its files are never taken as inputs, run after run.
  for (int run = 0; run < 2; ++run) {
    QVRef<HMBatchParams> inside = Params();
    inside->setDestPath(QVQtPath(fSource + "/web", true));
    QDir().mkpath(fSource + "/web");
    QVRef<HMBatchResult> made = Run(inside.get());
    // If the destination were read too, the second run would find two photos, the source's a.jpg
    // and the web/a.jpg of the first run.
    EXPECT_EQ(made->found, 1) << run;
  }
  // No choice for existing files was set, and the second run kept both: its file got a number next
  // to the first.
  EXPECT_EQ(FilesUnder(fSource + "/web"), (QStringList{"a 1.jpg", "a.jpg"}));
}

TEST_F(BatchJob, ABusyManagerRefusesAndAnEmptyFolderDoesNothing) {
  QDir().rmdir(fSource + "/day2");
  QVRef<HMBatchParams> params = Params();
  // Setting the flag by hand stands in for a job under way, with no need for a second thread or
  // for timing.
  HMBatchMgr::sharedInstance()->jobRunning = true;
  auto* refused = new HMBatchJob();
  refused->setBatchParams(params.get());
  EXPECT_EQ(HMBatchMgr::sharedInstance()->runJob(refused), HMBatchMgr::kBusy);
  // The manager is shared by the whole process. With the flag left on, the run below and those of
  // later tests would be refused as busy.
  HMBatchMgr::sharedInstance()->jobRunning = false;
  int code = -1;
  QVRef<HMBatchResult> result = Run(params.get(), &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(result->found, 0);
  EXPECT_TRUE(FilesUnder(fOut).isEmpty());
  EXPECT_FALSE(HMBatchMgr::sharedInstance()->isRunning());
}

TEST_F(BatchJob, EachRunEndsWithItsCompletionAndAFailedFileIsInTheLog) {
  QDir().rmdir(fSource + "/day2");
  Photo("a.jpg", 300, 200);
  QFile text(fSource + "/notes.jpg");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a photo\n");
  text.close();
  // A silent run counts as cancelled unless it writes over its sources; a person's cancel always does.
  struct Case {
    bool silent;
    int dest;
    bool cancelled;
  };
  // The process log as the summary's Show Log opens it.
  sLogLines.clear();
  QVLoggerRef logger = QVLoggerCreate();
  // The batch's workers log side by side.
  const QVLoggerProcs procs{[](void*, CFStringRef text) {
                              // Several workers may append at the same moment, and QStringList is
                              // not made for that, so the lock has to cover the append.
                              std::lock_guard<std::mutex> hold(sLogLock);
                              sLogLines.append(QVQtCF::toQString(text));
                            },
                            nullptr, nullptr};
  QVLoggerSetProcs(logger, &procs, nullptr);
  // The logger is added before the first run and taken out before it is released, so no line can
  // reach it once it is gone.
  QVLogAddLogger(logger);
  // The case that writes over its sources comes last, as it is the one that may change a.jpg; the
  // two before it start from the photo as it was made.
  for (const Case& c : {Case{false, HMBatchParams::kDestFolder, false}, Case{true, HMBatchParams::kDestFolder, true},
                        Case{true, HMBatchParams::kDestReplaceSource, false}}) {
    QVRef<HMBatchParams> params = Params();
    params->setSilentRun(c.silent);
    params->setDest(c.dest);
    // A list and not a flag: comparing it with a single value also proves that the signal came
    // exactly once.
    QList<bool> ends;
    const QMetaObject::Connection seen = QObject::connect(HMBatchMgr::sharedInstance(), &HMBatchMgr::batchComplete,
                                                          [&ends](bool cancelled) { ends.append(cancelled); });
    QVRef<HMBatchResult> result = Run(params.get());
    // The lambda refers to "ends", which goes away with this round while the manager lives on, so
    // the connection must not outlast it.
    QObject::disconnect(seen);
    const std::string run = "silent " + std::to_string(c.silent) + " dest " + std::to_string(c.dest);
    EXPECT_EQ(ends, QList<bool>{c.cancelled}) << run;
    EXPECT_EQ(result->failedCount, 1) << run;
    EXPECT_EQ(result->completed, 1) << run;
  }
  QVLogRemoveLogger(logger);
  QVLoggerRelease(logger);
  const QString line = "Batch: " + fSource + "/notes.jpg failed with error 1003.";
  // Three runs, each of which fails on notes.jpg, give exactly three lines: the file is logged
  // once per run.
  EXPECT_EQ(sLogLines.filter(line).size(), 3) << sLogLines.join('|').toStdString();
  // A folder without photos runs nothing and ends nothing.
  QVRef<HMBatchParams> empty = Params();
  QDir().mkpath(fDir.path() + "/none");
  empty->setSourcePath(QVQtPath(fDir.path() + "/none", true));
  int ends = 0;
  const QMetaObject::Connection seen =
      QObject::connect(HMBatchMgr::sharedInstance(), &HMBatchMgr::batchComplete, [&ends](bool) { ++ends; });
  Run(empty.get());
  QObject::disconnect(seen);
  // The run returns without a completion, so code that waits for the signal would get none for an
  // empty folder.
  EXPECT_EQ(ends, 0);
}

TEST_F(BatchJob, TheOlderWatermarkModulesLogoIsStampedOnEachFile) {
  QDir().rmdir(fSource + "/day2");
  Photo("a.jpg", 400, 300, QColor(40, 40, 40));
  QImage logo(100, 100, QImage::Format_ARGB32);
  logo.fill(Qt::white);
  ASSERT_TRUE(logo.save(fDir.path() + "/logo.png"));
  // Half the photo's width, in the middle (place 4), fully opaque.
  const QByteArray plist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
      "<key>size</key><integer>50</integer><key>inset</key><integer>0</integer>"
      "<key>opacity</key><integer>100</integer><key>location</key><integer>4</integer>"
      "<key>file_bookmark</key><dict><key>v</key><integer>1</integer><key>path</key><string>" +
      (fDir.path() + "/logo.png").toUtf8() + "</string><key>folder</key><false/></dict></dict></plist>";
  QVRef<KTZPreset> preset(new KTZPreset());
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(plist));
  preset->setInfo(data.get());
  QVRef<HMBatchStep> step(new HMBatchStep());
  // The step takes another plug-in than the develop steps above, and its preset is a property list
  // naming the logo's file instead of an exposure.
  step->setPluginID(HMConstants::kQVKTZPluginIDDovraWatermark);
  step->setPreset(preset.get());
  QVRef<HMBatchParams> params = Params();
  params->addStep(step.get());
  QVRef<HMBatchResult> result = Run(params.get());
  ASSERT_EQ(result->completed, 1) << (result->failures.isEmpty() ? 0 : result->failures.first().second);
  const QImage out(fOut + "/a.jpg");
  ASSERT_EQ(out.size(), QSize(400, 300));
  // The square logo, scaled to 50 percent of 400, is 200 wide and covers x from 100 to 300 and y
  // from 50 to 250. (200, 150) is therefore inside it and near white, while (10, 10) still shows
  // the photo's level of about 40.
  EXPECT_GT(qGray(out.pixel(200, 150)), 200) << "the logo in the middle";
  EXPECT_LT(qGray(out.pixel(10, 10)), 80) << "the photo around it";
}

TEST_F(BatchJob, ACancelStopsAfterTheFileInHandAndWhatWasWrittenStays) {
  QDir().rmdir(fSource + "/day2");
  for (int i = 0; i < 6; ++i) Photo(QStringLiteral("p%1.jpg").arg(i), 200, 150);
  QVRef<HMBatchParams> params = Params();
  HMBatchFolderProcessor processor;
  // With one thread the files are taken in order and no other is in work when the cancel comes, so
  // the counts below are exact.
  processor.setThreads(1);
  HMBatchEntry* root = nullptr;
  int count = 0;
  ASSERT_EQ(processor.prepare(params.get(), root, count), 0);
  QVRef<HMBatchEntry> held(root);
  ASSERT_EQ(count, 6);
  QVProgressRef progress = QVProgressCreate();
  // The person presses Cancel while the second file is written.
  int done = 0;
  // Only files that were written count. The second one sets the cancel from within the callback,
  // so the run meets it before p2.jpg is begun.
  processor.setFileDoneFunc([&](HMBatchEntry*, const HMBatchFolderProcessor::FileOutcome& outcome) {
    if (outcome.code == 0 && ++done == 2) QVProgressSetCancel(progress, true);
  });
  // The cancel is reported by its own code, 1007, while the files written until then stay in the
  // counts.
  EXPECT_EQ(processor.processFolder(params.get(), root, params->makeDestPath(), progress), 1007);
  QVProgressRelease(progress);
  // Together the three counts make up the six files: two written, four never begun, none failed. A
  // cancelled file is thus not taken for a failed one.
  EXPECT_EQ(processor.completed(), 2);
  EXPECT_EQ(processor.notProcessed(), 4);
  EXPECT_EQ(processor.failed(), 0);
  EXPECT_EQ(FilesUnder(fOut), (QStringList{"p0.jpg", "p1.jpg"}));
}

}  // namespace
