// Saving through the window: the format rules (suffix table, missing extensions, the large
// document rule, the filters), the save dialog's answers, the layer-loss question, and the
// error box's Retry / Save As / Cancel where Cancel keeps the document open and unsaved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BLCtrlr.h"
#include "DocMgrTestSupport.h"
#include "HMConduitMgr.h"
#include "HMDoc.h"
#include "HMDocEditOptions.h"
#include "HMDocMgr.h"
#include "HMFormatOptions.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMOpenInfo.h"
#include "HMSaveInfo.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "ModuleJournal.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"

namespace {

using moduletest::HostWindowHarness;

TEST(SaveFormats, TypeFromNameAndFilter) {
  const QString jpegFilter = HMMainWindow::getFileFormatStr(2);
  const struct {
    const char* name;
    QString filter;
    int type;
  } rows[] = {{"a.psd", {}, 4},          {"a.PSB", {}, 7},          {"a.jpg", {}, 2},
              {"a.jpeg", {}, 2},         {"a.tif", {}, 3},          {"a.TIFF", {}, 3},
              {"a.png", {}, 8},          {"a.bmp", jpegFilter, 4},  {"photo", jpegFilter, 2},
              {"photo", HMMainWindow::getFileFormatStr(7), 7}, {"photo", QStringLiteral("other"), 4}};
  for (const auto& row : rows)
    EXPECT_EQ(HMMainWindow::saveImageFormatTypeFromFilename(QString::fromUtf8(row.name), row.filter), row.type)
        << row.name;
  EXPECT_EQ(HMMainWindow::getFileFormatStr(4), QStringLiteral("Photoshop (*.psd)"));
  EXPECT_EQ(HMMainWindow::getFileFormatStr(99), QStringLiteral("Photoshop (*.psd)"));
}

TEST(SaveFormats, ExtensionAddedOnlyWhenMissing) {
  const struct {
    const char* in;
    int type;
    const char* out;
  } rows[] = {{"photo", 2, "photo.jpg"},   {"photo.", 2, "photo.jpg"},    {"photo", 3, "photo.tif"},
              {"photo", 7, "photo.psb"},   {"photo", 8, "photo.png"},     {"photo", 4, "photo.psd"},
              {"photo", 0, "photo.psd"},   {"photo.bmp", 2, "photo.bmp"}};
  for (const auto& row : rows)
    EXPECT_EQ(HMMainWindow::addFileExtensionIfMissing(QString::fromUtf8(row.in), row.type), QString::fromUtf8(row.out))
        << row.in << " " << row.type;
}

TEST(SaveFormats, LargeDocumentRule) {
  const int64_t limit = 2147483648LL - 20480;
  EXPECT_FALSE(HMMainWindow::isLargeDocument(limit, 100, 100));
  EXPECT_TRUE(HMMainWindow::isLargeDocument(limit + 1, 100, 100));
  EXPECT_FALSE(HMMainWindow::isLargeDocument(0, 30000, 30000));
  EXPECT_TRUE(HMMainWindow::isLargeDocument(0, 30001, 10));
  EXPECT_TRUE(HMMainWindow::isLargeDocument(0, 10, 30001));
  EXPECT_EQ(HMMainWindow::saveFilters(false),
            QStringLiteral("Photoshop (*.psd);;Photoshop Large Document (*.psb);;Tiff (*.tif *.tiff);;Jpeg (*.jpg "
                           "*.jpeg);;PNG (*.png)"));
  EXPECT_FALSE(HMMainWindow::saveFilters(true).contains(QStringLiteral("(*.psd)")));
}

class Save : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    ASSERT_TRUE(folder.isValid());
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return answers.isEmpty() ? QStringLiteral("OK") : answers.takeFirst();
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMFormatOptions::setResponderForTesting({});
    BLCtrlr::setSandboxedForTesting(false);
    HMConduitMgr::sharedInstance()->resetForTesting();
    harness.window()->saveDialogForTesting = {};
    harness.window()->sandboxAccessForTesting = {};
    docmgrtest::DocMgrRecorder::CloseAll();
  }
  // The file opened as the original through the window, marked as changed.
  HMDoc* OpenChanged(const QString& path) {
    HMOpenInfo request{QVQtPath(path)};
    request.setActionNoUI(1);
    EXPECT_EQ(HMDocMgr::sharedInstance()->loadDocs(request), 1);
    HMDoc* doc = HMDocMgr::sharedInstance()->current();
    if (doc) doc->SetDirty(1);
    return doc;
  }
  QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The names in the test's folder, sorted.
  QStringList Entries(const QString& sub = QString()) const {
    return QDir(folder.filePath(sub)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }
  // The paths the modules were told of, in order.
  static QStringList SaveNotices() {
    QStringList paths;
    for (const moduletest::JournalEntry& entry : moduletest::ModuleJournal::shared().entriesOf("docDidSave"))
      paths << entry.detail.section(QLatin1Char('|'), 0, 0);
    return paths;
  }
  QStringList Titles() const {
    QStringList titles;
    for (const ZarvoMessageBoxRecord& box : boxes) titles << box.title;
    return titles;
  }

  HostWindowHarness harness;
  QTemporaryDir folder;
  QList<ZarvoMessageBoxRecord> boxes;
  QStringList answers;  // the buttons pressed, in order
};

// A plain save of a document without changes writes nothing.
TEST_F(Save, UnchangedDocumentIsNotWritten) {
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  HMDoc* doc = OpenChanged(path);
  ASSERT_NE(doc, nullptr);
  doc->SetDirty(0);
  const QByteArray before = Bytes(path);
  HMSaveInfo info;
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_EQ(Bytes(path), before);
  EXPECT_TRUE(boxes.isEmpty());
}

// The dialog's "photo" with the JPEG filter is written as photo.jpg; the document moves there
// and is saved; the folder and format are remembered.
TEST_F(Save, DialogNameGetsTheFiltersExtension) {
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  HMDoc* doc = OpenChanged(path);
  ASSERT_NE(doc, nullptr);
  QDir(folder.path()).mkdir("out");
  const QString out = folder.filePath("out");
  QStringList starts;
  harness.window()->saveDialogForTesting = [&](const QString& start, const QString&, QString& selected) {
    starts << start;
    selected = HMMainWindow::getFileFormatStr(2);
    return out + "/photo";
  };
  HMSaveInfo info;
  info.askForLocation = true;
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_TRUE(QFile::exists(out + "/photo.jpg"));
  EXPECT_EQ(doc->docPath().path(), out + "/photo.jpg");
  EXPECT_FALSE(doc->dirty());
  EXPECT_EQ(harness.window()->lastSaveFolder(), out);
  EXPECT_EQ(harness.window()->lastSaveFormat(), 2);
  ASSERT_EQ(starts.size(), 1);
  EXPECT_EQ(starts.at(0), folder.filePath("a"));
}

// A cancelled dialog is no error: nothing written, the cancelled flag set.
TEST_F(Save, CancelledDialogWritesNothing) {
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  HMDoc* doc = OpenChanged(path);
  ASSERT_NE(doc, nullptr);
  const QByteArray before = Bytes(path);
  harness.window()->saveDialogForTesting = [](const QString&, const QString&, QString&) { return QString(); };
  HMSaveInfo info;
  info.askForLocation = true;
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_TRUE(info.cancelled);
  EXPECT_TRUE(doc->dirty());
  EXPECT_EQ(Bytes(path), before);
}

// Saving a PSD as TIFF asks about the layers; Cancel brings the dialog back.
TEST_F(Save, LayerLossQuestion) {
  const QString psd = folder.filePath("layers.psd");
  if (QProcess::execute("convert", {"-size", "16x12", "xc:rgb(128,60,30)", "-depth", "8", "-type", "TrueColor", psd}) != 0) {
    FAIL() << "ImageMagick's convert (in the package list) did not write the PSD fixture";
  }
  HMDoc* doc = OpenChanged(psd);
  ASSERT_NE(doc, nullptr);
  int rounds = 0;
  harness.window()->saveDialogForTesting = [&](const QString&, const QString&, QString& selected) {
    ++rounds;
    selected = HMMainWindow::getFileFormatStr(3);
    return rounds < 3 ? folder.filePath("flat.tif") : QString();
  };
  answers = {QStringLiteral("Cancel"), QStringLiteral("Cancel")};
  HMSaveInfo info;
  info.askForLocation = true;
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_EQ(rounds, 3);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes.at(0).text, QStringLiteral("The layers in this exported document will be lost."));
  EXPECT_FALSE(QFile::exists(folder.filePath("flat.tif")));
}

// A failing write shows the error box; Retry fails again and shows it again; Save As whose
// dialog is cancelled shows it again; Cancel answers 1007 and the document stays open and
// changed, the destination as it was. Closing with a save that ends so keeps the document.
TEST_F(Save, ErrorBoxRetrySaveAsCancel) {
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  HMDoc* doc = OpenChanged(path);
  ASSERT_NE(doc, nullptr);
  // A folder in the file's place cannot be replaced by it.
  ASSERT_TRUE(QDir(folder.path()).mkdir("taken.jpg"));
  doc->setDocPath(QVQtPath(folder.filePath("taken.jpg")));
  doc->SetDirty(1);
  harness.window()->saveDialogForTesting = [](const QString&, const QString&, QString&) { return QString(); };
  answers = {QStringLiteral("Retry"), QStringLiteral("Save As"), QStringLiteral("Cancel")};
  HMSaveInfo info;
  EXPECT_EQ(harness.window()->DoSave(doc, info), 1007);
  EXPECT_EQ(Titles(), QStringList(3, QStringLiteral("Save Error")));
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.at(0).text.startsWith(QStringLiteral("The photo taken.jpg could not be saved because of error ")));
  EXPECT_EQ(boxes.at(0).buttons, (QStringList{"Retry", "Save As", "Cancel"}));
  EXPECT_TRUE(doc->dirty());
  EXPECT_TRUE(QFileInfo(folder.filePath("taken.jpg")).isDir());
  EXPECT_TRUE(QDir(folder.filePath("taken.jpg")).isEmpty());

  boxes.clear();
  answers = {QStringLiteral("Cancel")};
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  EXPECT_FALSE(manager->close(1));
  EXPECT_EQ(manager->count(), 1);
  EXPECT_EQ(manager->current(), doc);
  EXPECT_TRUE(doc->dirty());
  EXPECT_EQ(Titles(), QStringList{QStringLiteral("Save Error")});
}

// Closing with a save whose dialog the user cancels keeps the document open and changed.
TEST_F(Save, CloseWithCancelledDialogKeepsTheDocument) {
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  HMDoc* doc = OpenChanged(path);
  ASSERT_NE(doc, nullptr);
  doc->setDocPath(QVQtPath(folder.filePath("gone/a.jpg")));
  harness.window()->saveDialogForTesting = [](const QString&, const QString&, QString&) { return QString(); };
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  EXPECT_FALSE(manager->close(1));
  EXPECT_EQ(manager->current(), doc);
  EXPECT_TRUE(doc->dirty());
}

// A write that fails part-way (the file size limit stops it) leaves the user's file exactly as
// it was, no temporary file behind, the document changed; the box reports the failure.
TEST_F(Save, FailingWriteLeavesTheOriginalByteIdentical) {
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path, 64, 48));
  HMDoc* doc = OpenChanged(path);
  ASSERT_NE(doc, nullptr);
  const QByteArray before = Bytes(path);
  ASSERT_GT(before.size(), 300);
  moduletest::ModuleJournal::shared().clear();
  answers = {QStringLiteral("Cancel")};
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 200;  // bytes: a write of more fails with EFBIG
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  HMSaveInfo info;
  const int result = harness.window()->DoSave(doc, info);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(result, 1007);
  EXPECT_EQ(Titles(), QStringList{QStringLiteral("Save Error")});
  EXPECT_EQ(Bytes(path), before);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("a.jpg")});
  EXPECT_TRUE(doc->dirty());
  EXPECT_TRUE(SaveNotices().isEmpty());

  // With room again the same save goes through and every module hears of it once.
  boxes.clear();
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_FALSE(doc->dirty());
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("a.jpg")});
  const QStringList notices = SaveNotices();
  ASSERT_FALSE(notices.isEmpty());
  EXPECT_EQ(notices, QStringList(int(notices.size()), path));
}

// A new JPEG asks for its quality: the answer is written; a cancelled quality dialog writes
// nothing, counts as cancelled, and a close that saves keeps the document.
TEST_F(Save, JpegQualityOfANewFile) {
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path, 64, 48));
  HMDoc* doc = OpenChanged(path);
  ASSERT_NE(doc, nullptr);
  const QByteArray before = Bytes(path);
  harness.window()->saveDialogForTesting = [&](const QString&, const QString&, QString& selected) {
    selected = HMMainWindow::getFileFormatStr(2);
    return folder.filePath("q");
  };
  QList<int> proposed;
  HMFormatOptions::setResponderForTesting([&](int quality) {
    proposed << quality;
    return -1;
  });
  HMSaveInfo cancelled;
  cancelled.askForLocation = true;
  cancelled.saveAs = true;
  EXPECT_EQ(harness.window()->DoSave(doc, cancelled), 0);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(proposed, QList<int>{100});
  EXPECT_FALSE(QFile::exists(folder.filePath("q.jpg")));
  EXPECT_TRUE(doc->dirty());
  EXPECT_EQ(doc->docPath().path(), path);

  HMFormatOptions::setResponderForTesting([](int) { return 40; });
  HMSaveInfo chosen;
  chosen.askForLocation = true;
  chosen.saveAs = true;
  EXPECT_EQ(harness.window()->DoSave(doc, chosen), 0);
  EXPECT_EQ(chosen.quality, 40);
  ASSERT_TRUE(QFile::exists(folder.filePath("q.jpg")));
  QProcess identify;
  identify.start("identify", {"-format", "%Q", folder.filePath("q.jpg")});
  ASSERT_TRUE(identify.waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()).trimmed(), QStringLiteral("40"));
  EXPECT_EQ(Bytes(path), before);

  // A plain save asks nothing: only a new file does.
  doc->SetDirty(1);
  HMFormatOptions::setResponderForTesting([&](int) {
    ADD_FAILURE() << "a save in place asked for the quality";
    return -1;
  });
  HMSaveInfo plain;
  EXPECT_EQ(harness.window()->DoSave(doc, plain), 0);
  EXPECT_FALSE(doc->dirty());
}

// A host's round trip takes the proposed path without a dialog: the host's file type decides
// the extension beside the original; the file is touched, not listed, no module is told.
TEST_F(Save, HostRoundTripSavesBesideTheOriginal) {
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  HMSettings* settings = HMSettings::sharedInstance();
  settings->clearRecentFiles();
  settings->setLastSaveFolder(folder.filePath("elsewhere"));
  QDir(folder.path()).mkdir("elsewhere");
  const struct {
    int fileType;
    const char* name;
    int type;
  } rows[] = {{2, "a.tif", 3}, {3, "a.jpg", 2}, {1, "a.jpg", 2}, {0, "a.psd", 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.fileType);
    HMDoc* doc = OpenChanged(path);
    ASSERT_NE(doc, nullptr);
    settings->setLightroomFileType(row.fileType);
    harness.window()->saveDialogForTesting = [](const QString&, const QString&, QString&) {
      ADD_FAILURE() << "the dialog was shown";
      return QString();
    };
    moduletest::ModuleJournal::shared().clear();
    HMSaveInfo info;
    info.copyMode = true;
    EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
    EXPECT_EQ(doc->docPath().path(), folder.filePath(row.name));
    EXPECT_TRUE(QFile::exists(folder.filePath(row.name)));
    EXPECT_EQ(HMMainWindow::saveImageFormatTypeFromFilename(doc->docPath().path(), QString()), row.type);
    EXPECT_TRUE(SaveNotices().isEmpty());
    QList<QVQtPath> recent;
    settings->recentFiles(recent);
    EXPECT_TRUE(recent.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("elsewhere/") + row.name));
    docmgrtest::DocMgrRecorder::CloseAll();
  }
}

// A host's round trip of a layered document to TIFF asks about the layers once; Cancel gives the
// save up (there is no dialog to choose again): nothing written, cancelled, still changed.
TEST_F(Save, HostRoundTripLayerLossCancelGivesUp) {
  const QString psd = folder.filePath("layers.psd");
  if (QProcess::execute("convert", {"-size", "16x12", "xc:rgb(128,60,30)", "-depth", "8", "-type", "TrueColor", psd}) != 0) {
    FAIL() << "ImageMagick's convert (in the package list) did not write the PSD fixture";
  }
  HMDoc* doc = OpenChanged(psd);
  ASSERT_NE(doc, nullptr);
  HMSettings::sharedInstance()->setLightroomFileType(2);
  answers = {QStringLiteral("Cancel")};
  HMSaveInfo info;
  info.copyMode = true;
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_TRUE(info.cancelled);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.at(0).text, QStringLiteral("The layers in this exported document will be lost."));
  EXPECT_FALSE(QFile::exists(folder.filePath("layers.tif")));
  EXPECT_TRUE(doc->dirty());
}

// The sandbox saves in place where it reaches the document's folder or no save folder is known,
// otherwise into the save folder under the file's own name; the original stays as it was.
TEST_F(Save, SandboxSavesInPlaceOrIntoTheSaveFolder) {
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path, 64, 48));
  ASSERT_TRUE(QDir(folder.path()).mkdir("box"));
  BLCtrlr::setSandboxedForTesting(true);
  HMSettings* settings = HMSettings::sharedInstance();
  HMDocEditOptions options = settings->docEditOptions();
  options.copyFolder = QVQtPath();
  settings->setDocEditOptions(options);
  EXPECT_EQ(harness.window()->imageSavePathCopy(), nullptr);

  // No save folder: in place even where the sandbox does not reach.
  harness.window()->sandboxAccessForTesting = [](const QString&) { return false; };
  HMDoc* doc = OpenChanged(path);
  ASSERT_NE(doc, nullptr);
  HMSaveInfo info;
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_EQ(doc->docPath().path(), path);
  EXPECT_TRUE(Entries("box").isEmpty());

  options.copyFolder = QVQtPath(folder.filePath("box"), true);
  settings->setDocEditOptions(options);
  const QVQtCF::Ref<CFStringRef> known(harness.window()->imageSavePathCopy());
  EXPECT_EQ(QVQtCF::toQString(known.get()), folder.filePath("box"));
  const QByteArray before = Bytes(path);
  doc->SetDirty(1);
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_EQ(doc->docPath().path(), folder.filePath("box/a.jpg"));
  EXPECT_EQ(Entries("box"), QStringList{QStringLiteral("a.jpg")});
  EXPECT_EQ(Bytes(path), before);

  // Reached: in place.
  harness.window()->sandboxAccessForTesting = [](const QString&) { return true; };
  doc->SetDirty(1);
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_EQ(doc->docPath().path(), folder.filePath("box/a.jpg"));
  EXPECT_EQ(Entries("box"), QStringList{QStringLiteral("a.jpg")});
}

// The other editor's session saves to its result path, in the format of that path's
// extension; without one, in place.
TEST_F(Save, OtherEditorSessionSavesToItsResultPath) {
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path, 64, 48));
  HMDoc* doc = OpenChanged(path);
  ASSERT_NE(doc, nullptr);
  const QByteArray before = Bytes(path);
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  conduit->host = HMConduitMgr::kHostCaptureOne;
  conduit->save = folder.filePath("result.tif");
  HMSaveInfo info;
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_EQ(doc->docPath().path(), folder.filePath("result.tif"));
  EXPECT_EQ(info.format, 3);
  EXPECT_EQ(Bytes(folder.filePath("result.tif")).left(2), QByteArray("II"));
  EXPECT_EQ(Bytes(path), before);

  conduit->save.clear();
  doc->SetDirty(1);
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_EQ(doc->docPath().path(), folder.filePath("result.tif"));
  EXPECT_EQ(info.format, 3);
}

// The save dialog's folder and format are kept in the settings for the next run.
TEST_F(Save, LastFolderAndFormatAreSettings) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setLastSaveFolder(folder.path());
  settings->setLastSaveFormat(8);
  EXPECT_EQ(harness.window()->lastSaveFolder(), folder.path());
  EXPECT_EQ(harness.window()->lastSaveFormat(), 8);
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  HMDoc* doc = OpenChanged(path);
  ASSERT_NE(doc, nullptr);
  QString offered;
  harness.window()->saveDialogForTesting = [&](const QString&, const QString&, QString& selected) {
    offered = selected;
    return QString();
  };
  HMSaveInfo info;
  info.askForLocation = true;
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_EQ(offered, HMMainWindow::getFileFormatStr(8));
}

// The HDR edition started by the host catalogue: the result goes where the host asked, in the
// host's file type, even without changes; without a path from the host the save fails and
// the box says so.
TEST(SaveHdr, HostCatalogueGetsTheResultWhereItAsked) {
  int hdr = 0;
  for (int edition = 1; edition < 64 && !hdr; ++edition) {
    const QVQtCF::Ref<CFStringRef> text(
        QVQtCF::createString(QStringLiteral("<------,%1,03,00,------>").arg(edition, 2, 10, QLatin1Char('0'))));
    if (HMHostConfig::sharedInstance()->initializeWithDescriptor(text.get()) == 0 &&
        HMHostConfig::sharedInstance()->hdrStandalone())
      hdr = edition;
  }
  ASSERT_NE(hdr, 0);
  HostWindowHarness harness(hdr);
  ASSERT_TRUE(harness.started());
  QTemporaryDir folder;
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path, 64, 48));
  QFile original(path);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray before = original.readAll();
  original.close();
  HMOpenInfo request{QVQtPath(path)};
  request.setActionNoUI(1);
  ASSERT_EQ(HMDocMgr::sharedInstance()->loadDocs(request), 1);
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(doc->dirty());
  QStringList titles;
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    titles << record.title;
    return QStringLiteral("Cancel");
  });
  HMSettings::sharedInstance()->setLightroomFileType(2);
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  conduit->host = HMConduitMgr::kHostLightroom;
  conduit->save = folder.filePath("merged.tif");
  HMSaveInfo info;
  EXPECT_EQ(harness.window()->DoSave(doc, info), 0);
  EXPECT_EQ(doc->docPath().path(), folder.filePath("merged.tif"));
  EXPECT_EQ(info.format, 3);
  QFile merged(folder.filePath("merged.tif"));
  ASSERT_TRUE(merged.open(QIODevice::ReadOnly));
  EXPECT_EQ(merged.read(2), QByteArray("II"));
  EXPECT_TRUE(titles.isEmpty());

  conduit->save.clear();
  EXPECT_EQ(harness.window()->DoSave(doc, info), 1007);
  EXPECT_EQ(titles, QStringList{QStringLiteral("Save Error")});
  EXPECT_EQ(doc->docPath().path(), folder.filePath("merged.tif"));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(original.readAll(), before);

  ZarvoMessageBox::setResponder({});
  conduit->resetForTesting();
  docmgrtest::DocMgrRecorder::CloseAll();
}

}  // namespace
