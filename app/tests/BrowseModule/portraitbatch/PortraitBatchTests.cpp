// The portrait batch over catalogued photos in a small generated tree: which photos it gathers,
// the copies' names (never over an existing file), the faces it adds, the settings it stores
// or leaves byte for byte, a face it refuses, a format it cannot write, a cancel, and the whole
// run through its dialog, question and progress windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>

#include <unistd.h>

#include "BRPortraitBatchJob.h"
#include "BRPortraitBatchMgr.h"
#include "HMSettings.h"
#include "PCStackCtrlr.h"
#include "QVBatchSaveDlg.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "SettingsCmdsSupport.h"
#include "SupportedImageTypes.h"
#include "ZarvoMessageBox.h"

using namespace settingscmdstest;

namespace {

// Runs the batch on real files in a throwaway tree and judges it by its jobs, its status lines,
// the files on disk and the stored settings records. A test writes photos with Jpeg, may script
// the detector with Faces, then gathers and creates through Run or by driving the batch itself.
// Guid gives the key under which a photo's settings are stored, so records can be compared before
// and after a run. The detector and message box hooks are static and outlive a test, so TearDown
// clears them.
class PortraitBatch : public editdocstest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The returned object is dropped; the call is made for its effect, before a test gathers or
    // writes photos.
    SupportedImageTypes::instance();
    root = photos + "/r";
    // mkpath creates missing parents too, so this one call makes root, sub and deeper. A failure
    // here is fatal in SetUp, and the test body is then not run.
    ASSERT_TRUE(QDir().mkpath(root + "/sub/deeper"));
  }
  void TearDown() override {
    // Empty functions remove the hooks. Some tests install lambdas that hold references to their
    // own locals, so a hook left in place would reach dead objects in the next test.
    QVCoreStackGroupPortrait::setDetectedFacesForTest({});
    ZarvoMessageBox::setResponder({});
    ServicesTest::TearDown();
  }
  // A JPEG at the path under the root, catalogued unless hidden or deeper than the batch looks.
  QString Jpeg(const QString& relative, int width = 80, int height = 60) {
    // Only writes the file. QImage::save creates no folders, so the relative path must lie in one
    // SetUp made. A failed save marks the test failed but still returns the path.
    const QString path = root + "/" + relative;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 150, 120));
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
  }
  // Catalogues the photo synchronously and turns the resulting key into the GUID used for its
  // records. It can be called before a run, to store settings, or after one, to read them.
  QString Guid(const QString& path) {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
    return GuidOf(key);
  }
  void Faces(const QMap<QString, QList<QRectF>>& faces) {
    // The lambda owns a copy of the map, so the caller's may go away. A photo not in the map
    // yields an empty list inside a filled optional, which means "no faces found". Keys must equal
    // the photo's path exactly.
    QVCoreStackGroupPortrait::setDetectedFacesForTest(
        [faces](const QString& photo) { return std::optional<QList<QRectF>>(faces.value(photo)); });
  }
  // Gathers and creates over the root as qvbatch does (copies beside their photos).
  void Run(BRPortraitBatchMgr& batch, bool subfolders = true, QVImageFormatType type = kQVImageFormatJPEG) {
    // Roots, depth and type are set before gathering. Options Run does not touch, such as
    // setReplaceSettings, keep what the caller set. A failed ASSERT leaves only this helper, not
    // the test, and the result of the creating step is dropped, so callers check the jobs or the
    // status.
    batch.setRootFolders({QVQtPath(root, true)});
    batch.setIncludeSubfolders(subfolders);
    batch.setFileType(type);
    ASSERT_EQ(batch.createPortraitBatchJobs(), 0);
    batch.createAndSavePortraitPhotos();
  }
  // Keeps the jobs' order, so a comparison with this list checks the order of gathering as well as
  // its content.
  static QStringList Sources(const BRPortraitBatchMgr& batch) {
    QStringList sources;
    for (BRPortraitBatchJob* job : batch.jobs()) sources.append(job->source().path());
    return sources;
  }
  QString root;
};

}  // namespace

// Only a.jpg, directly in the root, and b.jpg, one folder down, may be gathered. The other entries
// each break one rule: a hidden name, a second level of folders, a copy's suffix, a type that is
// no image, a symbolic link.
TEST_F(PortraitBatch, GathersTheFolderAndItsDirectSubfoldersOnly) {
  const QString a = Jpeg("a.jpg"), b = Jpeg("sub/b.jpg");
  Jpeg(".hidden.jpg");
  Jpeg("sub/deeper/d.jpg");
  Jpeg("a_Zelk.jpg");  // a copy an earlier run made
  // The temporary QFile is destroyed at the end of the statement, which closes it and leaves an
  // empty file.
  QFile(root + "/notes.txt").open(QIODevice::WriteOnly);
  // The link leads to a photo that is gathered itself, so following it would show up as an
  // additional source.
  ASSERT_EQ(::symlink(QFile::encodeName(a).constData(), QFile::encodeName(root + "/link.jpg").constData()), 0);
  struct Case {
    bool subfolders;
    QStringList sources;
  };
  // Both cases only gather and create nothing, so the second one sees the same tree as the first.
  for (const Case& c : {Case{false, {a}}, Case{true, {a, b}}}) {
    SCOPED_TRACE(c.subfolders);
    BRPortraitBatchMgr batch;
    batch.setRootFolders({QVQtPath(root, true)});
    batch.setIncludeSubfolders(c.subfolders);
    ASSERT_EQ(batch.createPortraitBatchJobs(), 0);
    EXPECT_EQ(Sources(batch), c.sources);
    EXPECT_EQ(batch.status().jobsFound, c.sources.size());
  }
  // A root that is no folder: the batch's error and its message.
  BRPortraitBatchMgr batch;
  // A failed gathering is reported twice, as the return code and as text in the status, and both
  // must agree.
  batch.setRootFolders({QVQtPath(root + "/missing", true)});
  EXPECT_EQ(batch.createPortraitBatchJobs(), 1005);
  EXPECT_EQ(batch.status().statusMessage, QStringLiteral("Could not access root folder."));
}

// With a_Zelk_1.jpg already taken, the first run gets the plain name, the second finds the plain
// name and _1 in use and takes _2, and the third takes _3.
TEST_F(PortraitBatch, CopiesTakeTheNextFreeNameAndNeverReplaceAFile) {
  const QString a = Jpeg("a.jpg");
  QFile kept(root + "/a_Zelk_1.jpg");
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  // The content is no JPEG, so any write to this file would be visible when it is read back below.
  kept.write("not a copy");
  kept.close();
  QStringList outputs;
  for (int run = 0; run < 3; ++run) {
    // A new batch for each run: the number has to come from the files on disk, not from a counter
    // kept in the manager.
    BRPortraitBatchMgr batch;
    Run(batch);
    // Still one job in the later runs, since the copies made before, and the kept file with its
    // copy-like name, are not gathered as photos.
    ASSERT_EQ(batch.jobs().size(), 1u);
    EXPECT_EQ(batch.jobs()[0]->result(), 0);
    outputs.append(QFileInfo(batch.jobs()[0]->outputPath()).fileName());
  }
  EXPECT_EQ(outputs, (QStringList{"a_Zelk.jpg", "a_Zelk_2.jpg", "a_Zelk_3.jpg"}));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("not a copy"));
  // The copy is the photo, readable, of its size; no temporary file is left behind.
  QImage copy(root + "/a_Zelk.jpg");
  EXPECT_EQ(copy.size(), QSize(80, 60));
  EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")), QStringList());

  // A name taken between the look and the write is skipped, not opened.
  QVDocRef doc = nullptr;
  // The URL lives only until the end of this statement, while doc is owned by the test until
  // QVDocRelease below.
  ASSERT_EQ(QVImageFormatCreateDocFromFile(
                QVQtCF::Ref<CFURLRef>(CFURLCreateFromFileSystemRepresentation(
                                          nullptr, reinterpret_cast<const UInt8*>(QFile::encodeName(a).constData()),
                                          QFile::encodeName(a).size(), false))
                    .get(),
                nullptr, nullptr, &doc),
            0);
  // The first name exists already and the second is free. writeNewFile has to ask the supplier
  // again after the first, and must stop after the second because the list is then empty.
  QStringList names{root + "/a_Zelk_1.jpg", root + "/race.jpg"};
  QString written;
  EXPECT_EQ(BRPortraitBatchJob::writeNewFile(doc, kQVImageFormatJPEG, 90, [&] { return names.takeFirst(); }, written), 0);
  EXPECT_EQ(written, root + "/race.jpg");
  // An empty name from the supplier means there is none left to try: the write gives up with 1005.
  EXPECT_EQ(BRPortraitBatchJob::writeNewFile(doc, kQVImageFormatJPEG, 90, [] { return QString(); }, written), 1005);
  QVDocRelease(doc);
}

TEST_F(PortraitBatch, FacesAreAddedInReverseOrderAndAPhotoWithoutIsStillWritten) {
  const QString a = Jpeg("a.jpg", 200, 100), b = Jpeg("b.jpg"), c = Jpeg("c.jpg");
  // b is left out of the map on purpose, so its detector result is an empty list.
  Faces({{a, {QRectF(0, 0, 10, 10), QRectF(50, 20, 30, 30), QRectF(150, 50, 50, 50)}},
         {c, {QRectF(70, 50, 20, 20)}}});  // c's face reaches past its 80 x 60
  BRPortraitBatchMgr batch;
  Run(batch, false);
  ASSERT_EQ(Sources(batch), (QStringList{a, b, c}));
  struct Expect {
    int faces, result;
    bool written;
  };
  // c's face ends at 70 + 20 = 90 across and 50 + 20 = 70 down, outside 80 x 60. That job ends
  // with 1005, no face and no copy, whereas b, with no face at all, counts as a success.
  const Expect expect[] = {{3, 0, true}, {0, 0, true}, {0, 1005, false}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    BRPortraitBatchJob* job = batch.jobs()[size_t(i)];
    EXPECT_EQ(job->faceCount(), expect[i].faces);
    EXPECT_EQ(job->result(), expect[i].result);
    EXPECT_EQ(!job->outputPath().isEmpty(), expect[i].written);
  }
  EXPECT_EQ(batch.status().jobsCompleted, 2);
  EXPECT_EQ(batch.status().jobsFailed, 1);
  const QStringList lines = batch.status().lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("Portrait Batch: Photo '%1'. No faces found Status 0").arg(b)));
  EXPECT_TRUE(lines.contains(QStringLiteral("Portrait Batch: Error Processing Photo '%1' Status 1005").arg(c)));

  // The stored settings hold the faces, the last found first.
  QVRef<PCStackDocCtrlr> doc;
  // The stored bytes are loaded into a scratch document of a's own size, 200 x 100, so the
  // rectangles can be compared with those the detector gave.
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 200, 100}, StoredSettings(Guid(a)), doc), 0);
  auto* group = doc->localImageStackCtrlr(0)->groupWithClassID(int(PCModel::kGroupPortrait));
  ASSERT_TRUE(group);
  // The count has to be right before the casts below, which index the group and take its bundles
  // for portrait ones without a check.
  ASSERT_EQ(group->numBundles(), 3);
  EXPECT_EQ(static_cast<QVCoreStackBundlePortrait*>(group->bundleAtIndex(0))->faceRect(), QRectF(150, 50, 50, 50));
  EXPECT_EQ(static_cast<QVCoreStackBundlePortrait*>(group->bundleAtIndex(2))->faceRect(), QRectF(0, 0, 10, 10));
}

// Photo a starts with stored settings and a record of another module, photo b with neither. The
// run that may not replace comes first, because its check needs the records still untouched.
TEST_F(PortraitBatch, SettingsAreReplacedOnlyWhenAllowedAndOtherwiseStayByteForByte) {
  const QString a = Jpeg("a.jpg"), b = Jpeg("b.jpg");
  const QString ga = Guid(a), gb = Guid(b);
  StoreSettings(ga, MakeSettings({-0.3f, 0, true}, 80, 60));
  StoreSettings(ga, QByteArray("other module"), QStringLiteral("resize"));
  const QMap<QString, QByteArray> before = DumpRecords({ga, gb});
  {
    BRPortraitBatchMgr batch;
    batch.setReplaceSettings(false);
    Run(batch, false);
    EXPECT_EQ(batch.status().jobsCompleted, 2);
  }
  // Both copies were written, yet no record changed, and none was added for b.
  EXPECT_EQ(DumpRecords({ga, gb}), before);
  {
    // setReplaceSettings is not called here, so this run relies on replacing being the default.
    BRPortraitBatchMgr batch;
    Run(batch, false);
    EXPECT_EQ(batch.status().jobsCompleted, 2);
  }
  const QMap<QString, QByteArray> after = DumpRecords({ga, gb});
  EXPECT_NE(StoredSettings(ga), before.value(ga + "/" + HMConstants::currentNDESettingsKey()));
  EXPECT_FALSE(StoredSettings(gb).isEmpty());
  // Replacing is limited to the settings record; the one under "resize" for the same photo must
  // survive.
  EXPECT_EQ(after.value(ga + "/resize"), QByteArray("other module"));
}

TEST_F(PortraitBatch, AFormatItCannotWriteFailsEveryJobAndCancelStopsBeforeTheNextPhoto) {
  Jpeg("a.jpg");
  Jpeg("b.jpg");
  Jpeg("c.jpg");
  {
    BRPortraitBatchMgr batch;
    // The unsupported type does not stop the gathering: the three jobs exist and each fails by
    // itself.
    Run(batch, false, kQVImageFormatJPEG2000);
    EXPECT_EQ(batch.status().jobsFailed, 3);
    for (BRPortraitBatchJob* job : batch.jobs()) EXPECT_EQ(job->result(), 1005);
  }
  {
    // The cancel arrives while the first photo is being retouched.
    BRPortraitBatchMgr batch;
    // The detector hook serves as a point in time inside the first job. It sets the flag and
    // reports no faces, so that job can finish normally.
    QVCoreStackGroupPortrait::setDetectedFacesForTest([&batch](const QString&) {
      batch.status().cancel.store(true);
      return std::optional<QList<QRectF>>(QList<QRectF>{});
    });
    // Run is not used because it drops the return value, and the 1007 is part of what is checked.
    batch.setRootFolders({QVQtPath(root, true)});
    batch.setFileType(kQVImageFormatPNG);
    ASSERT_EQ(batch.createPortraitBatchJobs(), 0);
    EXPECT_EQ(batch.createAndSavePortraitPhotos(), 1007);
    // The flag takes effect between photos: the first is completed and written, and the second
    // keeps the result a job has before it runs.
    EXPECT_EQ(batch.status().jobsCompleted, 1);
    EXPECT_EQ(batch.jobs()[1]->result(), 1003);  // never ran
    EXPECT_TRUE(batch.status().lines().contains(QStringLiteral("Portrait Batch: Operation was canceled Status 1007")));
    EXPECT_EQ(QDir(root).entryList({"*_Zelk*.png"}), QStringList{"a_Zelk.png"});
  }
}

TEST_F(PortraitBatch, TheWholeRunAsksOnceThroughItsDialogAndWritesIntoTheDestination) {
  const QString a = Jpeg("a.jpg"), b = Jpeg("sub/b.jpg");
  const QString ga = Guid(a);
  StoreSettings(ga, MakeSettings({-0.3f, 0, true}, 80, 60));
  const QMap<QString, QByteArray> before = DumpRecords({ga});
  const QString out = photos + "/out";
  ASSERT_TRUE(QDir().mkpath(out));
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBatchSaveSourcePath(root);
  settings->setBatchSaveIncludeSubfolders(true);
  settings->setBatchSaveDestinationPath(out);
  settings->setBatchSaveFileType(kQVImageFormatTIFF);
  struct Case {
    const char* answer;
    bool replaced;
  };
  // "No" must come first. Its records are compared with the dump taken before the loop, which the
  // "Yes" run then changes.
  for (const Case& c : {Case{"No", false}, Case{"Yes", true}}) {
    SCOPED_TRACE(c.answer);
    QStringList asked;
    ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
      asked.append(record.text);
      return QString::fromLatin1(c.answer);
    });
    // The dialog opens filled from the settings; Run accepts it.
    QTimer::singleShot(0, [] {
      // The zero timer is queued before the run starts and fires once the dialog's own event loop
      // is turning, when the dialog is already among the top-level widgets.
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QVBatchSaveDlg*>(widget)) dialog->accept();
    });
    BRPortraitBatchMgr batch;
    EXPECT_EQ(batch.runPortraitBatch(), 0);
    // One question covers both photos, although only a has stored settings.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("2 photo")));
    EXPECT_EQ(batch.finishedSources().size(), 2);
    // The dump equals the earlier one exactly when the answer was "No".
    EXPECT_EQ(DumpRecords({ga}) == before, !c.replaced);
    EXPECT_TRUE(batch.status().lines().contains(
        QStringLiteral("Portrait Batch: Found 2 Portrait Jobs. 2 Jobs completed successfully. Status 0")));
  }
  // Two runs over two photos give four files. The copy of sub/b.jpg lies directly in the
  // destination, without its subfolder, and the second run takes _1 as the plain names are in use.
  EXPECT_EQ(QDir(out).entryList(QDir::Files),
            (QStringList{"a_Zelk.tif", "a_Zelk_1.tif", "b_Zelk.tif", "b_Zelk_1.tif"}));

  // Cancelled: nothing gathered, nothing asked.
  QTimer::singleShot(0, [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QVBatchSaveDlg*>(widget)) dialog->reject();
  });
  BRPortraitBatchMgr cancelled;
  // Rejecting the dialog gives the same 1007 as a cancel during the run.
  EXPECT_EQ(cancelled.runPortraitBatch(), 1007);
}
