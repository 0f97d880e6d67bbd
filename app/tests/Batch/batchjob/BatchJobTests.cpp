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

#include <mutex>

#include "DevelopPresetSupport.h"
#include "HMBatchFolderProcessor.h"
#include "HMBatchJob.h"
#include "HMBatchMgr.h"
#include "HMBatchNameRule.h"
#include "HMBatchParams.h"
#include "HMBatchResult.h"
#include "HMBatchStep.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "KTZPreset.h"
#include "PCScratchDoc.h"
#include "QVExploreBaseItem.h"
#include "QVNDPresetWrapper.h"
#include "PhotoServicesSupport.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "SupportedImageTypes.h"

namespace {

QVRef<HMBatchNameRule> Rule(int type, const QString& text, int serial = 0) {
  QVRef<HMBatchNameRule> rule(new HMBatchNameRule());
  rule->setType(type);
  rule->setText(text);
  if (type == HMBatchNameRule::kSerialNumber) rule->setSerialNumber(serial);
  return rule;
}

double MeanLevel(const QString& path) {
  QImage image(path);
  if (image.isNull()) return -1;
  image = image.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) sum += (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3.0;
  }
  return sum / (double(image.width()) * image.height());
}

QStringList FilesUnder(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files.append(QDir(root).relativeFilePath(it.next()));
  files.sort();
  return files;
}

class BatchJob : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    SupportedImageTypes::instance();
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
    ASSERT_TRUE(QDir().mkpath(fSource + "/day2"));
    ASSERT_TRUE(QDir().mkpath(fOut));
  }
  void Photo(const QString& relative, int width, int height, QColor colour = QColor(90, 80, 70)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(fSource + "/" + relative, nullptr, 92)) << relative.toStdString();
  }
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
    params->setBatchResult(result.get());
    auto* job = new HMBatchJob();
    job->setBatchParams(params);
    const int err = HMBatchMgr::sharedInstance()->runJob(job);
    if (code) *code = err;
    return result;
  }
  static inline QTemporaryDir* sHome = nullptr;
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
  cut.write(whole.read(whole.size() / 2));
  cut.close();
  QFile text(fSource + "/day2/notes.jpg");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a photo\n");
  text.close();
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
  EXPECT_EQ(code, 0);
  EXPECT_EQ(result->found, 5);
  EXPECT_EQ(result->completed, 3);
  EXPECT_EQ(result->failedCount, 2);
  QStringList failed;
  for (const auto& failure : result->failures) failed << QFileInfo(failure.first).fileName();
  failed.sort();
  EXPECT_EQ(failed, (QStringList{"cut.jpg", "notes.jpg"}));
  // Names in walk order (files by name, the subfolder's after): a 1, b 2, cut 3 (failed), c 4.
  EXPECT_EQ(FilesUnder(fOut), (QStringList{"a_web001.jpg", "b_web002.jpg", "day2/c_web004.jpg"}));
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
  ASSERT_EQ(catalogue->catalogFileSync(QVQtPath(fSource + "/b.jpg"), &key), 0);
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(catalogue->readCopy(key, 0, &item), 0);
  QVRef<QVExploreBaseItem> held(item);
  QByteArray record;
  ASSERT_EQ(PCPhotoSettingsFromPreset(item->guid(), apptest::ExposurePreset(2.0), record), 0);
  QVRef<QVNDPresetWrapper> bright(new QVNDPresetWrapper(record, item->guid()));
  // Another location object of b than the batch's: found by its file.
  QVRef<QVPhotoLocation> b(new QVPhotoLocation(QVExploreKey(), QVQtPath(fSource + "/b.jpg"), false));
  const QString base = fOut;
  const double source = MeanLevel(fSource + "/a.jpg");
  // Without a preset only b changes; a +1 EV preset goes over b's settings as over a's: its
  // exposure stands.
  for (const bool withPreset : {false, true}) {
    fOut = base + (withPreset ? "/preset" : "/alone");
    ASSERT_TRUE(QDir().mkpath(fOut));
    QVRef<HMBatchStep> step(new HMBatchStep());
    step->setPluginID(HMConstants::kQVKTZPluginIDProcess);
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
      EXPECT_NEAR(bLevel, a, 3) << "b's settings, then the preset over them";
    } else {
      EXPECT_NEAR(a, source, 3) << "a has no settings of the step";
      EXPECT_GT(bLevel, source + 60) << "b's settings";
    }
  }
}

TEST_F(BatchJob, FormatsAndAFlatDestination) {
  Photo("a.jpg", 300, 200);
  Photo("day2/b.jpg", 200, 300);
  const struct {
    int type;
    const char* suffix;
    const char* magic;
  } cases[] = {{2, "jpg", "\xFF\xD8\xFF\xE0"}, {3, "tif", "II*\0"}, {8, "png", "\x89PNG"}, {4, "psd", "8BPS"}};
  for (const auto& c : cases) {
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
  const struct {
    int choice;
    QStringList files;
    int skipped;
    bool oldKept;
  } cases[] = {{HMBatchParams::kKeepBoth, {"a 1.jpg", "a.jpg", "b.jpg"}, 0, true},
               {HMBatchParams::kSkip, {"a.jpg", "b.jpg"}, 1, true},
               {HMBatchParams::kReplace, {"a.jpg", "b.jpg"}, 0, false}};
  for (const auto& c : cases) {
    for (const QString& name : QDir(fOut).entryList(QDir::Files))
      if (name != "a.jpg") QFile::remove(fOut + "/" + name);
    QVRef<HMBatchParams> params = Params();
    params->setExistingFiles(c.choice);
    QVRef<HMBatchResult> result = Run(params.get());
    EXPECT_EQ(result->failedCount, 0) << c.choice;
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
    if (file.fileName().contains("Trash") && file.open(QIODevice::ReadOnly) &&
        file.readAll() == "an older file of the user's")
      inTrash = true;
  }
  EXPECT_TRUE(inTrash);
}

TEST_F(BatchJob, ASourceIsNeverReplacedAndTheDestinationInsideIsNotRead) {
  Photo("a.jpg", 300, 200);
  QDir().rmdir(fSource + "/day2");
  const QByteArray before = [&] {
    QFile f(fSource + "/a.jpg");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // Replace into the source folder itself: the source is refused, left as it was.
  QVRef<HMBatchParams> params = Params();
  params->setDestPath(QVQtPath(fSource, true));
  params->setExistingFiles(HMBatchParams::kReplace);
  QVRef<HMBatchResult> result = Run(params.get());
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
    EXPECT_EQ(made->found, 1) << run;
  }
  EXPECT_EQ(FilesUnder(fSource + "/web"), (QStringList{"a 1.jpg", "a.jpg"}));
}

TEST_F(BatchJob, ABusyManagerRefusesAndAnEmptyFolderDoesNothing) {
  QDir().rmdir(fSource + "/day2");
  QVRef<HMBatchParams> params = Params();
  HMBatchMgr::sharedInstance()->jobRunning = true;
  auto* refused = new HMBatchJob();
  refused->setBatchParams(params.get());
  EXPECT_EQ(HMBatchMgr::sharedInstance()->runJob(refused), HMBatchMgr::kBusy);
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
                              std::lock_guard<std::mutex> hold(sLogLock);
                              sLogLines.append(QVQtCF::toQString(text));
                            },
                            nullptr, nullptr};
  QVLoggerSetProcs(logger, &procs, nullptr);
  QVLogAddLogger(logger);
  for (const Case& c : {Case{false, HMBatchParams::kDestFolder, false}, Case{true, HMBatchParams::kDestFolder, true},
                        Case{true, HMBatchParams::kDestReplaceSource, false}}) {
    QVRef<HMBatchParams> params = Params();
    params->setSilentRun(c.silent);
    params->setDest(c.dest);
    QList<bool> ends;
    const QMetaObject::Connection seen = QObject::connect(HMBatchMgr::sharedInstance(), &HMBatchMgr::batchComplete,
                                                          [&ends](bool cancelled) { ends.append(cancelled); });
    QVRef<HMBatchResult> result = Run(params.get());
    QObject::disconnect(seen);
    const std::string run = "silent " + std::to_string(c.silent) + " dest " + std::to_string(c.dest);
    EXPECT_EQ(ends, QList<bool>{c.cancelled}) << run;
    EXPECT_EQ(result->failedCount, 1) << run;
    EXPECT_EQ(result->completed, 1) << run;
  }
  QVLogRemoveLogger(logger);
  QVLoggerRelease(logger);
  const QString line = "Batch: " + fSource + "/notes.jpg failed with error 1003.";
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
  step->setPluginID(HMConstants::kQVKTZPluginIDDovraWatermark);
  step->setPreset(preset.get());
  QVRef<HMBatchParams> params = Params();
  params->addStep(step.get());
  QVRef<HMBatchResult> result = Run(params.get());
  ASSERT_EQ(result->completed, 1) << (result->failures.isEmpty() ? 0 : result->failures.first().second);
  const QImage out(fOut + "/a.jpg");
  ASSERT_EQ(out.size(), QSize(400, 300));
  EXPECT_GT(qGray(out.pixel(200, 150)), 200) << "the logo in the middle";
  EXPECT_LT(qGray(out.pixel(10, 10)), 80) << "the photo around it";
}

TEST_F(BatchJob, ACancelStopsAfterTheFileInHandAndWhatWasWrittenStays) {
  QDir().rmdir(fSource + "/day2");
  for (int i = 0; i < 6; ++i) Photo(QStringLiteral("p%1.jpg").arg(i), 200, 150);
  QVRef<HMBatchParams> params = Params();
  HMBatchFolderProcessor processor;
  processor.setThreads(1);
  HMBatchEntry* root = nullptr;
  int count = 0;
  ASSERT_EQ(processor.prepare(params.get(), root, count), 0);
  QVRef<HMBatchEntry> held(root);
  ASSERT_EQ(count, 6);
  QVProgressRef progress = QVProgressCreate();
  // The person presses Cancel while the second file is written.
  int done = 0;
  processor.setFileDoneFunc([&](HMBatchEntry*, const HMBatchFolderProcessor::FileOutcome& outcome) {
    if (outcome.code == 0 && ++done == 2) QVProgressSetCancel(progress, true);
  });
  EXPECT_EQ(processor.processFolder(params.get(), root, params->makeDestPath(), progress), 1007);
  QVProgressRelease(progress);
  EXPECT_EQ(processor.completed(), 2);
  EXPECT_EQ(processor.notProcessed(), 4);
  EXPECT_EQ(processor.failed(), 0);
  EXPECT_EQ(FilesUnder(fOut), (QStringList{"p0.jpg", "p1.jpg"}));
}

}  // namespace
