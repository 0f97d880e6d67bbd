// Saving through the window: the format rules (suffix table, missing extensions, the large
// document rule, the filters), the save dialog's answers, the layer-loss question, and the
// error box's Retry / Save As / Cancel where Cancel keeps the document open and unsaved.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "DocMgrTestSupport.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMMainWindow.h"
#include "HMOpenInfo.h"
#include "HMSaveInfo.h"
#include "HostWindowHarness.h"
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
    harness.window()->saveDialogForTesting = {};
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
  if (QProcess::execute("convert", {"-size", "16x12", "xc:rgb(128,60,30)", "-depth", "8", "-type", "TrueColor", psd}) != 0)
    FAIL() << "ImageMagick's convert (in the package list) did not write the PSD fixture";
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

}  // namespace
