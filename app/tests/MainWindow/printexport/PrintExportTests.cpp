// Print and export of the active content through the host: the print controller per module,
// the current document saved as (no document: nothing written), a module's bare image document
// saved through the save dialog, where the user's cancel answers 1007, and documents handed to
// the export manager with the "Export Error" box for its failures.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "DocMgrTestSupport.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMFormatOptions.h"
#include "HMConstants.h"
#include "HMExportMgr.h"
#include "HMExportPhoto.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMOpenInfo.h"
#include "HMBuiltInModules.h"
#include "HostWindowHarness.h"
#include "PlaceholderModules.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVPrintController.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

class PrintExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    ASSERT_TRUE(folder.isValid());
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return QStringLiteral("OK");
    });
    // A new JPEG asks for its quality.
    HMFormatOptions::setResponderForTesting([this](int proposed) {
      qualities.append(proposed);
      return 90;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMFormatOptions::setResponderForTesting({});
    harness.window()->saveDialogForTesting = {};
    docmgrtest::DocMgrRecorder::CloseAll();
  }
  // The dialog answers with this name and the JPEG filter (empty: cancelled).
  void Answer(const QString& name) {
    harness.window()->saveDialogForTesting = [name](const QString&, const QString&, QString& selected) {
      selected = HMMainWindow::getFileFormatStr(2);
      return name;
    };
  }

  moduletest::HostWindowHarness harness;
  QTemporaryDir folder;
  QList<ZarvoMessageBoxRecord> boxes;
  QList<int> qualities;  // the qualities the JPEG options were opened with
};

TEST_F(PrintExport, QuickExportOfTheCurrentDocument) {
  Answer(folder.filePath("none"));
  EXPECT_EQ(harness.window()->quickExportActiveContent(nullptr), 0);
  EXPECT_FALSE(QFile::exists(folder.filePath("none.jpg")));

  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  HMOpenInfo request{QVQtPath(path)};
  request.setActionNoUI(1);
  ASSERT_EQ(HMDocMgr::sharedInstance()->loadDocs(request), 1);
  Answer(folder.filePath("quick"));
  EXPECT_EQ(harness.window()->quickExportActiveContent(nullptr), 0);
  EXPECT_TRUE(QFile::exists(folder.filePath("quick.jpg")));
  EXPECT_EQ(qualities, QList<int>{100});
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PrintExport, BareImageDocumentSavedAs) {
  const QString path = folder.filePath("made.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  QVDocRef image = nullptr;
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

// Printing needs a module: without one nothing is made; the first request makes the controller
// (kept for later ones), and browse, edit and resize print through it (with no photo selected
// here, each says so).
TEST_F(PrintExport, PrintByModule) {
  HMMainWindow* window = harness.window();
  window->printActiveContent();
  EXPECT_EQ(window->printController(), nullptr);
  int requests = 0;
  const auto printIn = [&](const QString& id) {
    ASSERT_TRUE(harness.activate(id)) << id.toStdString();
    boxes.clear();
    window->printActiveContent();
    QVPrintController* controller = window->printController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->printRequests(), ++requests) << id.toStdString();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0).text, "No valid photos found.");
  };
  printIn(HMConstants::kQVKTZPluginIDProcess);
  printIn(HMConstants::kQVKTZPluginIDBrowse);
  // The resize module works on an open document.
  const QString path = folder.filePath("a.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  HMOpenInfo request{QVQtPath(path)};
  request.setActionNoUI(1);
  ASSERT_EQ(HMDocMgr::sharedInstance()->loadDocs(request), 1);
  printIn(HMConstants::kQVKTZPluginIDResize);
}

// A module that prints nothing (the watermark module here) still leaves the controller made.
TEST(PrintOtherModule, NothingPrintedControllerKept) {
  moduletest::PlaceholderModule watermark(moduletest::WatermarkDescription());
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Watermark, [&] { return &watermark; });
  {
    moduletest::HostWindowHarness harness;
    ASSERT_TRUE(harness.started());
    QList<ZarvoMessageBoxRecord> boxes;
    ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return QStringLiteral("OK");
    });
    ASSERT_TRUE(harness.activate(watermark.id()));
    harness.window()->printActiveContent();
    ASSERT_NE(harness.window()->printController(), nullptr);
    EXPECT_EQ(harness.window()->printController()->printRequests(), 0);
    EXPECT_TRUE(boxes.isEmpty());
    ZarvoMessageBox::setResponder({});
  }
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Watermark, {});
}

class ExportDocs : public PrintExport {
 protected:
  void SetUp() override {
    PrintExport::SetUp();
    HMExportMgr::sharedInstance()->clearExportCallsForTesting();
    HMExportMgr::sharedInstance()->setExportResultForTesting(0);
  }
  void TearDown() override {
    HMExportMgr::sharedInstance()->clearExportCallsForTesting();
    HMExportMgr::sharedInstance()->setExportResultForTesting(1025);
    PrintExport::TearDown();
  }
  static QStringList Texts(const QList<ZarvoMessageBoxRecord>& records) {
    QStringList texts;
    for (const ZarvoMessageBoxRecord& record : records) texts << record.title + " | " + record.text;
    return texts;
  }
};

// An empty list reaches the export manager and answers 1005, shown in the box.
TEST_F(ExportDocs, EmptyListShows1005) {
  EXPECT_EQ(harness.window()->exportDocs({}, true, false), 1005);
  EXPECT_EQ(HMExportMgr::sharedInstance()->exportCalls().size(), 1u);
  EXPECT_EQ(Texts(boxes), QStringList{"Export Error | Export failed. Error: 1005."});
}

// Each entry becomes a photo with its key, document, settings and a copy of its edit stack,
// marked as carrying its own settings; a key the catalogue cannot read is exported without
// metadata. The background flag needs the edition's support. 0 and 1007 show no box, 1025 does.
TEST_F(ExportDocs, EntriesBecomePhotos) {
  QVDocRef image = QVDocCreateWithParams(_QVRect{0, 0, 8, 8}, 2, 8, 3, 1, 72, 72);
  QVRef<QVCoreStackDocCtrlr> stack(new QVCoreStackDocCtrlr());
  const QByteArray bytes("settings");
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
  std::vector<KTZHost::ExportEntry> entries(2);
  entries[0] = KTZHost::ExportEntry(QVExploreKey(1, 4242), stack.get());
  entries[0].nativeDoc = image;
  entries[0].settingsData = data;
  entries[0].settingsKey = QStringLiteral("current");
  entries[1].nativeDoc = image;
  const bool supported = HMHostConfig::sharedInstance()->supportsBackgroundExport();
  const struct {
    int answer;
    int boxes;
  } rows[] = {{0, 0}, {1007, 0}, {1025, 1}};
  for (const auto& row : rows) {
    HMExportMgr* exporter = HMExportMgr::sharedInstance();
    exporter->clearExportCallsForTesting();
    exporter->setExportResultForTesting(row.answer);
    boxes.clear();
    EXPECT_EQ(harness.window()->exportDocs(entries, true, true), row.answer);
    EXPECT_EQ(boxes.size(), row.boxes) << row.answer;
    ASSERT_EQ(exporter->exportCalls().size(), 1u);
    const HMExportMgr::ExportCall& call = exporter->exportCalls().at(0);
    EXPECT_EQ(call.background, supported);
    ASSERT_EQ(call.photos.size(), 2u);
    HMExportPhoto* first = call.photos[0].get();
    EXPECT_EQ(first->exploreKey(), QVExploreKey(1, 4242));
    EXPECT_EQ(first->nativeDoc(), image);
    CFDataRef handed = nullptr;
    EXPECT_TRUE(first->getNDESettings("current", handed));
    EXPECT_EQ(handed, data);
    ASSERT_NE(first->stackDocCtrlr(), nullptr);
    EXPECT_NE(first->stackDocCtrlr(), stack.get());
    EXPECT_EQ(first->stackDocCtrlr()->copiedFrom, stack.get());
    EXPECT_TRUE(first->stackDocCtrlr()->copiedWithState);
    EXPECT_TRUE(first->usesCallerSettings());
    EXPECT_EQ(first->metadata(), nullptr);
    HMExportPhoto* second = call.photos[1].get();
    EXPECT_FALSE(second->exploreKey().isValid());
    EXPECT_EQ(second->stackDocCtrlr(), nullptr);
    EXPECT_FALSE(second->ndeSettingsExist());
    EXPECT_TRUE(second->usesCallerSettings());
  }
  EXPECT_EQ(Texts(boxes), QStringList{"Export Error | Export failed. Error: 1025."});
  // Without the edition's support the export runs in the foreground, asked or not.
  HMExportMgr::sharedInstance()->clearExportCallsForTesting();
  HMExportMgr::sharedInstance()->setExportResultForTesting(0);
  EXPECT_EQ(harness.window()->exportDocs(entries, false, false), 0);
  EXPECT_FALSE(HMExportMgr::sharedInstance()->exportCalls().at(0).background);
  EXPECT_FALSE(HMExportMgr::sharedInstance()->exportCalls().at(0).photos[0]->stackDocCtrlr()->copiedWithState);
  HMExportMgr::sharedInstance()->clearExportCallsForTesting();
  CFRelease(data);
  QVDocRelease(image);
}

// A failing copy of the second of three edit stacks stops before the export manager and shows
// its code.
TEST_F(ExportDocs, FailingStackCopyStops) {
  QVRef<QVCoreStackDocCtrlr> good(new QVCoreStackDocCtrlr());
  QVRef<QVCoreStackDocCtrlr> bad(new QVCoreStackDocCtrlr());
  bad->createCopyResult = 1003;
  const std::vector<KTZHost::ExportEntry> entries = {KTZHost::ExportEntry(QVExploreKey(), good.get()),
                                                     KTZHost::ExportEntry(QVExploreKey(), bad.get()),
                                                     KTZHost::ExportEntry(QVExploreKey(), good.get())};
  EXPECT_EQ(harness.window()->exportDocs(entries, false, false), 1003);
  EXPECT_TRUE(HMExportMgr::sharedInstance()->exportCalls().empty());
  EXPECT_EQ(Texts(boxes), QStringList{"Export Error | Export failed. Error: 1003."});
}

}  // namespace
