// Export of the active content through the host: the current document saved as (no document:
// nothing written), and a module's bare image document saved through the save dialog, where
// the user's cancel answers 1007.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "DocMgrTestSupport.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMMainWindow.h"
#include "HMOpenInfo.h"
#include "HostWindowHarness.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

// Drives the window's two export calls with the save dialog and the message boxes replaced by
// callbacks, then judges the result by return code and by the files on disk. SetUp routes each box
// into a list and presses OK, so an unexpected box shows up as a non-empty list at the end of a
// test. A test calls Answer before an export to fix what the dialog will return. TearDown takes
// both callbacks out again and closes the open documents.
class PrintExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    ASSERT_TRUE(folder.isValid());
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return QStringLiteral("OK");
    });
  }
  void TearDown() override {
    // The responder captures this fixture, so it has to go before boxes does; a box shown later
    // would append to a destroyed list.
    ZarvoMessageBox::setResponder({});
    harness.window()->saveDialogForTesting = {};
    docmgrtest::DocMgrRecorder::CloseAll();
  }
  // The dialog answers with this name and the JPEG filter (empty: cancelled).
  void Answer(const QString& name) {
    // The name is captured by value because the dialog callback runs after Answer has returned.
    harness.window()->saveDialogForTesting = [name](const QString&, const QString&, QString& selected) {
      selected = HMMainWindow::getFileFormatStr(2);
      return name;
    };
  }

  moduletest::HostWindowHarness harness;
  QTemporaryDir folder;
  QList<ZarvoMessageBoxRecord> boxes;
};

TEST_F(PrintExport, QuickExportOfTheCurrentDocument) {
  Answer(folder.filePath("none"));
  // Zero is the answer without a document too, so only the file check shows that nothing was
  // written.
  EXPECT_EQ(harness.window()->quickExportActiveContent(nullptr), 0);
  EXPECT_FALSE(QFile::exists(folder.filePath("none.jpg")));

  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  HMOpenInfo request{QVQtPath(path)};
  request.setActionNoUI(1);
  ASSERT_EQ(HMDocMgr::sharedInstance()->loadDocs(request), 1);
  // The name has no extension; the JPEG filter supplies it, so "quick" ends up as quick.jpg.
  Answer(folder.filePath("quick"));
  EXPECT_EQ(harness.window()->quickExportActiveContent(nullptr), 0);
  EXPECT_TRUE(QFile::exists(folder.filePath("quick.jpg")));
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PrintExport, BareImageDocumentSavedAs) {
  const QString path = folder.filePath("made.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  QVDocRef image = nullptr;
  // The image is built straight from the file and not through loadDocs, which is why the manager's
  // count is still 0 at the end and the test releases the image itself.
  ASSERT_EQ(QVImageFormatCreateDocFromFile(url.get(), nullptr, nullptr, &image), 0);
  Answer(folder.filePath("exported"));
  EXPECT_EQ(harness.window()->exportNativeDoc(image, false), 0);
  EXPECT_TRUE(QFile::exists(folder.filePath("exported.jpg")));
  Answer(QString());
  EXPECT_EQ(harness.window()->exportNativeDoc(image, false), 1007);
  EXPECT_EQ(HMDocMgr::sharedInstance()->count(), 0);
  QVDocRelease(image);
  EXPECT_TRUE(boxes.isEmpty());
}

}  // namespace
