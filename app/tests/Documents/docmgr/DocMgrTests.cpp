// The document manager: its list and current document with their announcements, closing,
// names for copies, the size analytics value, and opening real JPEGs with the many-files
// warning, the edit-options question and validation.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "DocMgrTestSupport.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocFileOp.h"
#include "HMDocMgr.h"
#include "HMEmitter.h"
#include "HMHostConfig.h"
#include "HMLrMigration.h"
#include "HMLrMigrationCacheMgr.h"
#include "HMPhotoBuilder.h"
#include "HMSendToExternalAppDlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include "HMSettings.h"
#include "HMToolbox.h"
#include "HMUtils.h"
#include "LayeredDocFixtures.h"
#include "QVAnalyticsClient.h"
#include "QVDoc.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVNDPresetWrapper.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVServiceStandIns.h"
#include "ZarvoMessageBox.h"

namespace {

// Fixture around the one shared manager. TearDown puts back only the responders and the modifiers
// source, so a test that lists documents has to empty the list itself, usually with CloseAll:
// several tests compare absolute counts, and documents held on the stack must leave the list
// before they go out of scope.
class DocMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The edition first: the settings store is opened for its product.
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ASSERT_TRUE(folder.isValid());
    // Each message box is stored in boxes and answered with boxAnswer, read at the time of the
    // call, so a test can change the answer between two loads.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return boxAnswer;
    });
    // The edit-in options dialog answered as the user would: the chosen button clicked, then
    // Edit or Cancel.
    editInCalls = 0;
    editInAccept = true;
    // -1 clicks no radio button and so leaves the dialog's own choice standing; 1 clicks the
    // original, 0 the copy.
    editInAction = -1;
    HMSendToExternalAppDlg::setResponder([this](HMSendToExternalAppDlg& dialog) {
      ++editInCalls;
      const char* button = editInAction == 1 ? "radioEditOriginal" : editInAction == 0 ? "radioEditACopy" : nullptr;
      if (button)
        if (auto* radio = dialog.findChild<QRadioButton*>(QString::fromLatin1(button))) radio->click();
      // The button click has to come last: it closes the dialog with the radio choice made above,
      // and result() then tells Edit from Cancel.
      auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      if (box) box->button(editInAccept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
      return dialog.result();
    });
  }
  // The responders capture this, so they must be gone before the fixture is destroyed; a box shown
  // later would otherwise write into a dead object.
  void TearDown() override {
    HMSendToExternalAppDlg::setResponder({});
    ZarvoMessageBox::setResponder({});
    HMDocMgr::sharedInstance()->setModifiersSource({});
  }
  // n JPEGs in the folder, as an open request that asks nothing.
  HMOpenInfo Photos(int n, bool ask = false) {
    QList<QVQtPath> paths;
    for (int i = 0; i < n; ++i) {
      // Names count from 1, so Photos(3) gives 1.jpg, 2.jpg and 3.jpg in request order. A second
      // call in the same test writes the same names again.
      const QString path = folder.filePath(QStringLiteral("%1.jpg").arg(i + 1));
      EXPECT_TRUE(docmgrtest::WriteJpeg(path));
      paths << QVQtPath(path);
    }
    HMOpenInfo request(paths);
    // Choosing the action beforehand is what keeps the edit-options question away. With ask set
    // the request is left undecided and the dialog may come up.
    if (!ask) request.setActionNoUI(1);
    return request;
  }

  docmgrtest::DocMgrRecorder recorder;
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  QTemporaryDir folder;
  QList<ZarvoMessageBoxRecord> boxes;
  QString boxAnswer = QStringLiteral("OK");
  int editInCalls = 0;
  bool editInAccept = true;
  int editInAction = -1;
};

TEST_F(DocMgrTest, InsertAppendsOrPutsFirstAndAnnouncesEach) {
  // The spy must exist before the first insert, since it records only signals sent after its
  // creation.
  QSignalSpy added(HMEmitter::getSharedInstance(), &HMEmitter::docAdded);
  HMDoc a, b;
  EXPECT_EQ(manager->insertDoc(&a, -1), 0);
  EXPECT_EQ(manager->insertDoc(&b, 0), 0);
  ASSERT_EQ(manager->count(), 2);
  // Index -1 appends and 0 puts first: a gives [a], then b at 0 gives [b, a].
  EXPECT_EQ(manager->docAtIndex(0), &b);
  EXPECT_EQ(manager->docAtIndex(1), &a);
  EXPECT_EQ(manager->indexForDoc(&a), 1);
  ASSERT_EQ(added.count(), 2);
  // The announcements follow the order of the inserts, not of the list, and carry the document's
  // ID rather than its index.
  EXPECT_EQ(added[0][0].toInt(), a.docID());
  EXPECT_EQ(added[1][0].toInt(), b.docID());
  EXPECT_EQ(manager->docWithID(b.docID()), &b);
  // Both documents live on the stack, so the manager must drop them before the test returns.
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocMgrTest, RemovingTheCurrentDocumentAnnouncesNone) {
  HMDoc a;
  manager->insertDoc(&a, -1);
  manager->setCurrent(&a, false);
  // The spies are made after the insert and setCurrent, so the counts below hold only what
  // removeDoc announces.
  QSignalSpy removed(HMEmitter::getSharedInstance(), &HMEmitter::docWillBeRemoved);
  QSignalSpy target(HMEmitter::getSharedInstance(), &HMEmitter::targetDocumentChanged);
  manager->removeDoc(&a, true);
  EXPECT_EQ(manager->current(), nullptr);
  EXPECT_EQ(manager->count(), 0);
  ASSERT_EQ(removed.count(), 1);
  ASSERT_EQ(target.count(), 1);
  // Removing the current document sends the change of target with a null document, so a receiver
  // has to accept null here.
  EXPECT_EQ(target[0][0].value<HMDoc*>(), nullptr);
  manager->removeDoc(&a, true);  // not listed: nothing
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(a.RefCount(), 1);  // the list's reference went back
}

TEST_F(DocMgrTest, PreviousOpenDocument) {
  HMDoc a, b, c;
  EXPECT_EQ(manager->previousOpenDoc(), nullptr);
  for (HMDoc* doc : {&a, &b, &c}) manager->insertDoc(doc, -1);
  manager->setCurrent(&a, false);
  // The list is [a, b, c]. The first document has nothing before it, so the search wraps round to
  // the last, c; from b it simply steps back to a.
  EXPECT_EQ(manager->previousOpenDoc(), &c);
  manager->setCurrent(&b, false);
  EXPECT_EQ(manager->previousOpenDoc(), &a);
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocMgrTest, CloseAllStopsAtTheFirstFailedSaveAndTheQuestionClosesNothing) {
  HMDoc a, b, c;
  for (HMDoc* doc : {&a, &b, &c}) {
    // The three documents share one path on purpose or not, the manager lists them separately:
    // identity here is the document, not its file.
    layereddocfixtures::GiveCoreDoc(*doc, folder.filePath(QStringLiteral("x.qvphoto")));
    manager->insertDoc(doc, -1);
  }
  manager->setCurrent(&c, false);
  recorder.questionAnswer = true;
  EXPECT_TRUE(manager->closeAll(2));  // asks once per document, closes none itself
  EXPECT_EQ(recorder.questions, 3);
  EXPECT_EQ(manager->count(), 3);

  // One result per save, taken in turn: the first save succeeds, the second fails with 1009 and
  // the loop ends, so the third result is never used. That leaves two saved, two closed and one
  // still listed.
  recorder.saveResults = {0, 1009, 0};
  EXPECT_FALSE(manager->closeAll(1));
  EXPECT_EQ(recorder.saved.size(), 2);
  EXPECT_EQ(recorder.closed.size(), 2);  // the failed one is closed too
  EXPECT_EQ(manager->count(), 1);
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocMgrTest, SmartInTheNameOfACopy) {
  // The first row gains " smart" before the extension, which also turns lower case. The other two
  // stay as they are, because "smart" is looked for in any case and even inside a longer word such
  // as "smartest".
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"/p/Beach.JPG", "/p/Beach smart.jpg"},
      {"/p/My SMART photo.psd", "/p/My SMART photo.psd"},
      {"/p/smartest.tif", "/p/smartest.tif"},
  };
  for (const auto& row : rows) {
    QVQtCF::Ref<CFURLRef> in(QVQtPathUtils::createURL(QVQtPath(QString::fromUtf8(row.in))));
    // The create call hands over a reference, which Ref releases at the end of the pass.
    QVQtCF::Ref<CFURLRef> out(manager->createPathWithSmartInName(in.get()));
    EXPECT_EQ(QVQtPathUtils::pathFromURL(out.get()), QString::fromUtf8(row.out)) << row.in;
  }
}

TEST_F(DocMgrTest, UniqueNameAvoidsFilesAndOpenDocuments) {
  const QString taken = folder.filePath(QStringLiteral("a.jpg"));
  ASSERT_TRUE(docmgrtest::WriteJpeg(taken));
  HMDoc open;
  // This second name is taken by a listed document, so looking at the disk alone would not be
  // enough to avoid it.
  layereddocfixtures::GiveCoreDoc(open, folder.filePath(QStringLiteral("a copy.jpg")));
  manager->insertDoc(&open, -1);
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(taken)));
  QVQtPath fallback;
  QVQtCF::Ref<CFURLRef> unique(manager->createUniqueFileName(url.get(), false, fallback));
  const QString name = QVQtPathUtils::pathFromURL(unique.get());
  // The exact name is left open: it must only differ from both taken names and stay in the same
  // folder.
  EXPECT_NE(name, taken);
  EXPECT_NE(name, folder.filePath(QStringLiteral("a copy.jpg")));
  EXPECT_TRUE(name.startsWith(folder.path()));
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST(DocMgrAnalytics, SizeValueIsTakenIn64Bits) {
  // The values fit pixels divided by 1048576 and rounded: 24,000,000 gives 22.9, so 23.
  EXPECT_EQ(HMDocMgr::docSizeValue(6000, 4000), 23);
  // 50000 x 50000 is 2,500,000,000, above the signed 32-bit limit of 2,147,483,647, so the product
  // must be formed in 64 bits to give 2384.
  EXPECT_EQ(HMDocMgr::docSizeValue(50000, 50000), 2384);
  // A tiny picture rounds down to 0, so 0 is a valid value and not a sign of failure.
  EXPECT_EQ(HMDocMgr::docSizeValue(1, 1), 0);
}

TEST_F(DocMgrTest, FourPhotosOpenWithoutTheWarningFiveAsk) {
  HMOpenInfo four = Photos(4);
  // Four is the largest number that loads without asking; the fifth photo brings the warning.
  EXPECT_EQ(manager->loadDocs(four), 4);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(manager->count(), 4);
  docmgrtest::DocMgrRecorder::CloseAll();

  boxAnswer = QStringLiteral("No");
  HMOpenInfo five = Photos(5);
  // Answering "No" drops the whole request: the result is 0 and not one of the five is listed.
  EXPECT_EQ(manager->loadDocs(five), 0);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Multiple photo selection warning"));
  EXPECT_EQ(boxes[0].text, QStringLiteral("There are 5 photos selected. Are you sure you want to work with all of them?"));
  EXPECT_EQ(manager->count(), 0);
}

TEST_F(DocMgrTest, OpenedDocumentsCarryTheirPhotoAndBecomeCurrent) {
  HMOpenInfo request = Photos(2);
  request.homePluginID = QStringLiteral("home");
  ASSERT_EQ(manager->loadDocs(request), 2);
  ASSERT_EQ(manager->count(), 2);
  HMDoc* second = manager->docAtIndex(1);
  // The documents are listed in request order and the last one opened ends up current.
  EXPECT_EQ(manager->current(), second);
  EXPECT_EQ(second->originalPath().path(), folder.filePath(QStringLiteral("2.jpg")));
  // The same 1 that Photos gave to setActionNoUI.
  EXPECT_EQ(second->editMode, 1);
  // Loading alone must not mark a document as changed, or closing it untouched would ask about
  // saving.
  EXPECT_FALSE(second->dirty());
  EXPECT_EQ(manager->docWithPath(QVQtPath(folder.filePath(QStringLiteral("1.jpg")))), manager->docAtIndex(0));
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocMgrTest, EditOriginalAnsweredOutsideTheEffectsEditionOpensNothing) {
  HMOpenInfo request = Photos(2, true);
  request.useSavedEditOptions = false;
  editInAction = 1;
  // The result is 2 although nothing is listed afterwards, so it cannot be read as the number of
  // documents now in the manager.
  EXPECT_EQ(manager->loadDocs(request), 2);
  // One dialog answers for the whole request of two photos, not one for each.
  EXPECT_EQ(editInCalls, 1);
  EXPECT_TRUE(request.answeredInDialog);
  EXPECT_FALSE(request.applySettings);
  EXPECT_EQ(manager->count(), 0);
}

TEST_F(DocMgrTest, TheQuestionWhenSwitchedOffOnlyWithAlt) {
  HMSettings* settings = HMSettings::sharedInstance();
  // This setting lives in the shared settings object and outlasts the test, so it is switched back
  // on at the end.
  settings->setShowDocEditOptions(false);
  HMOpenInfo request = Photos(1, true);
  Qt::KeyboardModifiers held = Qt::NoModifier;
  // The source captures held by reference, so changing the variable below is enough to press or
  // release Alt. TearDown removes the source, because held dies with the test body.
  manager->setModifiersSource([&held]() { return held; });
  HMDocEditOptions options;
  // With the question switched off and no key held, the call succeeds at once and the dialog is
  // never shown.
  EXPECT_TRUE(manager->acquireEditOptions(request, options));
  EXPECT_EQ(editInCalls, 0);

  held = Qt::AltModifier;
  editInAccept = false;  // cancelled: the options are still stored
  editInAction = 1;
  // False tells the caller to give up the open, even though the options have been stored.
  EXPECT_FALSE(manager->acquireEditOptions(request, options));
  EXPECT_EQ(editInCalls, 1);
  EXPECT_TRUE(settings->docEditOptions().offerDontAsk);

  editInAccept = true;
  // Alt is still held, so the dialog comes up again for each of these calls and its answer lands
  // in the request: the original clears applySettings, a copy sets it.
  EXPECT_TRUE(manager->acquireEditOptions(request, options));
  EXPECT_FALSE(request.applySettings);  // edit the original
  editInAction = 0;
  EXPECT_TRUE(manager->acquireEditOptions(request, options));
  EXPECT_TRUE(request.applySettings);  // a copy
  // The checks above are all EXPECTs, which do not leave the test, so this line is reached even
  // when one of them fails.
  settings->setShowDocEditOptions(true);
}

TEST_F(DocMgrTest, UnsupportedColorModes) {
  // Each refused row has one reason: RGB at 32 bits fails on depth, CMYK at 8 bits on colour
  // space. RGB at 16 bits passes, so more than 8 bits is not a reason by itself.
  const struct {
    int32_t space, depth;
    bool passes;
  } rows[] = {{kQVColorSpaceRGB, 32, false}, {kQVColorSpaceCMYK, 8, false}, {kQVColorSpaceRGB, 16, true}};
  for (const auto& row : rows) {
    boxes.clear();
    QVDocRef core = QVDocCreateWithParams(QVRectMake(0, 0, 4, 4), row.space, row.depth, 4, 0, 72.0, 72.0);
    ASSERT_NE(core, nullptr);
    HMDocMsg message;
    message.setDoc(core);
    // The test gives up its own reference here while the message is validated twice below, so the
    // message has to keep the document alive.
    QVDocRelease(core);
    EXPECT_EQ(manager->validateDoc(nullptr, message, false, QString()), row.passes) << row.depth;
    if (!row.passes) {
      ASSERT_EQ(boxes.size(), 1);
      EXPECT_EQ(boxes[0].title, QStringLiteral("Unsupported Color Mode"));
      EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Your photo is in an unsupported color mode.  ")));
    }
    boxes.clear();
    // The third argument silences the box but must not change the verdict, which is compared with
    // the same expected value.
    EXPECT_EQ(manager->validateDoc(nullptr, message, true, QString()), row.passes);
    EXPECT_TRUE(boxes.isEmpty());  // quiet
  }
}

// The 32-bit PSDs of the public test files say so with the unsupported colour mode's warning, one
// each, not an error number: the RGB ones read as a 32-bit composite the editor does not take, the
// grey one refused by the reader (1020).
TEST_F(DocMgrTest, ThirtyTwoBitPSDsAreAnUnsupportedColorMode) {
  // This local hides the fixture's temporary folder; the files come from the test data directory
  // set at build time.
  const QString folder = QStringLiteral(ZELK_TESTDATA_DIR "/psd");
  const QStringList names = {QStringLiteral("32bit.psd"),
                             QStringLiteral("32bit5x5.psd"),
                             QStringLiteral("300dpi.psd"),
                             QStringLiteral("gradient-fill.psd"),
                             QStringLiteral("pen-text.psd"),
                             QStringLiteral("transparentbg.psd"),
                             QStringLiteral("colormodes/4x4_32bit_grayscale.psd")};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(QFile::exists(folder + QLatin1Char('/') + name))
        << "the public test files are not at " << folder.toStdString();
    // Cleared for each file, so that the count of 1 below means one warning per file and not a
    // running total.
    boxes.clear();
    HMOpenInfo request(QList<QVQtPath>{QVQtPath(folder + QLatin1Char('/') + name)});
    EXPECT_EQ(manager->loadDocs(request), 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Unsupported Color Mode"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Your photo is in an unsupported color mode.  ")))
        << boxes[0].text.toStdString();
  }
  docmgrtest::DocMgrRecorder::CloseAll();
}

// A cloud photo whose editable preview is missing: "not yet available" while the network is
// reachable, the offline text otherwise; an ordinary photo gets the plain error.
TEST_F(DocMgrTest, MissingCloudPreviewSaysWhetherTheNetworkIsReachable) {
  QVPhotoLocation* cloud =
      new QVPhotoLocation(QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("remote-1")),
                          QVQtPath(QStringLiteral("/sync/a.jpg")), false);
  QVPhotoLocation* local = new QVPhotoLocation(QVExploreKey(1, 42), QVQtPath(QStringLiteral("/photos/a.jpg")), false);
  const struct {
    QVPhotoLocation* location;
    int reachable;
    QString text;
  } rows[] = {{cloud, 1, QStringLiteral("The editable preview for one or more photos is not yet available.")},
              {cloud, 0,
               QStringLiteral("The editable preview for one or more photos is not on this machine. Please connect to "
                              "the internet to get it.")},
              {local, 1, QString()}};
  HMUtils::initializeStrings();
  for (const auto& row : rows) {
    boxes.clear();
    // The forced state decides between the two cloud texts. It is set again for each row, since
    // the rows share the same location.
    QVQtNetwork::setReachableForTesting(row.reachable);
    HMDocMsg message;
    // All three rows carry the same code, 1059. What separates them is the location handed over by
    // setInfo, and for the cloud photo the network state.
    message.setStatus(1059);
    message.setInfo(row.location);
    message.setPath(row.location->path());
    EXPECT_FALSE(manager->validateDoc(nullptr, message, false, QString()));
    ASSERT_EQ(boxes.size(), 1);
    // An empty text marks the ordinary photo, for which only the start of the general message is
    // compared because the path follows it.
    if (!row.text.isEmpty())
      EXPECT_EQ(boxes[0].text, row.text);
    else
      EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("An error (1059) occurred opening the requested photo")))
          << boxes[0].text.toStdString();
  }
  // The forced state is static and would otherwise carry over into later tests.
  QVQtNetwork::setReachableForTesting(-1);
  cloud->Release();
  local->Release();
  // Any other failure names its cause in words under the code.
  const QString folder = qEnvironmentVariable("ZELK_HOME");
  const QString empty = folder + "/empty.jpg", damaged = folder + "/damaged.jpg";
  // Opening for writing creates the file with no content, or empties an old one; the temporary
  // QFile closes it at the end of the statement.
  QFile(empty).open(QIODevice::WriteOnly);
  {
    // The inner block closes the file, and so writes out its bytes, before validateDoc looks at
    // it.
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The data starts with the JPEG marker but no picture follows, so the file is neither empty
    // nor missing and only reading it can show that it is damaged.
    file.write(QByteArray("\xff\xd8\xff not a picture"));
  }
  const struct {
    QString path;
    QString cause;
  } causes[] = {{empty, QStringLiteral("The file is empty.")},
                {damaged, QStringLiteral("The file is damaged or not in a form this program reads.")},
                {folder + "/gone.jpg", QStringLiteral("The file no longer exists.")}};
  for (const auto& c : causes) {
    boxes.clear();
    HMDocMsg message;
    // The code is -1 for all three, so the cause cannot come from the code; it has to be found by
    // looking at the file at the path. The third path is never created.
    message.setStatus(-1);
    message.setPath(QVQtPath(c.path));
    EXPECT_FALSE(manager->validateDoc(nullptr, message, false, QString()));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("An error (-1) occurred opening the requested photo: ") + c.path);
    EXPECT_EQ(boxes[0].informativeText, c.cause) << c.path.toStdString();
  }
}

// With analytics on, each photo opened reports the decoder that read it (a JPEG: the default
// one), beside the opened-document features; without a toolbox nothing is reported.
TEST_F(DocMgrTest, OpenedPhotosReportTheirDecoder) {
  // The state is set before startupAnalytics, and the assertion below makes sure analytics really
  // run; otherwise the zero counts further down would prove nothing.
  HMSettings::sharedInstance()->setAnalyticsPrivacyState(0);
  HMToolbox toolbox(0);
  toolbox.startupAnalytics();
  ASSERT_TRUE(toolbox.analyticsStarted());
  manager->setToolbox(&toolbox);
  HMOpenInfo request = Photos(2);
  EXPECT_EQ(manager->loadDocs(request), 2);
  // The toolbox is a local object, so the manager must let go of its pointer before the test ends.
  // The counts stay readable through the toolbox itself.
  manager->setToolbox(nullptr);
  // Taken before shutdownAnalytics, while the client is still there.
  const QVAnalyticsCounts counts = QVAnalyticsGetCounts(toolbox.analyticsClient());
  // Counted once per photo, so two JPEGs give 2. The decoder and proxy names that do not apply
  // must stay at 0.
  EXPECT_EQ(counts.features.value(QStringLiteral("LoadedImageUsingDefault")), 2);
  EXPECT_EQ(counts.features.value(QStringLiteral("UsedLibRaw")), 0);
  EXPECT_EQ(counts.features.value(QStringLiteral("ZelkSyncEditProxy")), 0);
  EXPECT_EQ(counts.features.value(QStringLiteral("DocumentsOpened.jpg")), 2);
  toolbox.shutdownAnalytics();
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocMgrTest, APhotoThatDoesNotOpenIsNamedOnceAndTheOthersOpen) {
  HMOpenInfo request = Photos(2);
  const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a photo");
  // Closing writes the bytes to disk, so that the load meets a file with wrong content and not an
  // empty one.
  file.close();
  auto* location = new QVPhotoLocation(QVExploreKey(), QVQtPath(broken), false);
  request.addDoc(location, false, false);
  // The request goes on using the location in both loads below, so it must hold its own reference
  // once this one is given back.
  location->Release();
  // Three photos were asked for and two opened: the broken one is not counted and does not stop
  // the rest.
  EXPECT_EQ(manager->loadDocs(request), 2);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("An error (")));
  EXPECT_TRUE(boxes[0].text.endsWith(broken));
  docmgrtest::DocMgrRecorder::CloseAll();

  boxes.clear();
  // The same request is loaded a second time. Quiet removes only the box; the result stays 2.
  request.quiet = true;
  EXPECT_EQ(manager->loadDocs(request), 2);
  EXPECT_TRUE(boxes.isEmpty());
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocMgrTest, AnOpenStepThatFailsOpensNothingAndTheLoadGoesOn) {
  HMOpenInfo request = Photos(2);
  recorder.openResult = 1002;
  EXPECT_EQ(manager->loadDocs(request), 0);
  // Two calls show that the second photo is tried although the first open failed. Neither document
  // stays in the list.
  EXPECT_EQ(recorder.openCalls, 2);
  EXPECT_EQ(manager->count(), 0);
}

TEST_F(DocMgrTest, FileOperationTitles) {
  HMOpenInfo three = Photos(3);
  QVRef<HMDocFileOp> op(new HMDocFileOp());
  op->endsProgress = false;
  // The photos must be handed over before Run, which works through them and leaves one result for
  // each.
  op->initializeLoad(three.photos, false);
  op->Run();
  ASSERT_EQ(op->results().size(), 3u);
  // The index is counted from 0 inside and shown from 1, and the name is the file name without its
  // folder.
  EXPECT_EQ(op->titles(), (QStringList{QStringLiteral("Loading - 1.jpg (1 of 3)"), QStringLiteral("Loading - 2.jpg (2 of 3)"),
                                       QStringLiteral("Loading - 3.jpg (3 of 3)")}));
  for (const HMDocMsg& message : op->results()) EXPECT_EQ(message.status(), 0);
  // With a total of 1 the "(1 of 1)" part is left out.
  EXPECT_EQ(op->titleFor(three.photos[0].location, 0, 1), QStringLiteral("Loading - 1.jpg"));
}

// The builder's settings step runs inside the load; a photo without settings builds with none.
class RecordingBuilder : public HMPhotoBuilder {
 public:
  // Notes the call and passes it on unchanged, so the real step still runs and its result decides
  // the load.
  int loadPhotoSettings(QString& guid, QVNDPresetWrapper*& settings) override {
    calls << QStringLiteral("loadPhotoSettings");
    return HMPhotoBuilder::loadPhotoSettings(guid, settings);
  }
  QStringList calls;
};

TEST_F(DocMgrTest, ThePhotoBuilderLoadsAPhotoWithoutSettings) {
  HMOpenInfo request = Photos(1);
  RecordingBuilder builder;
  ASSERT_EQ(builder.loadFromInfo(request.photos[0].location), 0);
  ASSERT_NE(builder.doc(), nullptr);
  EXPECT_EQ(QVDocGetBounds(builder.doc()).width, 16);
  // One entry: the step runs exactly once per load, even for a photo that has no settings.
  EXPECT_EQ(builder.calls, QStringList{QStringLiteral("loadPhotoSettings")});
  EXPECT_EQ(builder.photoSettings(), nullptr);
  // A photo's current settings are read under the edition's settings key.
  EXPECT_EQ(builder.settingsKey(), HMConstants::currentNDESettingsKey());
  EXPECT_EQ(builder.decoderUsed(), 0);
  // Starts as false, so that true below can only have come from the call.
  bool allowed = false;
  EXPECT_EQ(builder.ndeSettingsAllowMatchRefUse(allowed), 0);
  EXPECT_TRUE(allowed);
  QVImageCacheCollection* collection = nullptr;
  // A default-made key names no photo, so there is nothing to build a collection for and 1003
  // comes back.
  EXPECT_EQ(builder.createCacheCollectionForPhoto(QVExploreKey(), collection), 1003);
  QVImageRef merged = nullptr;
  // The merged image is handed to the caller, who must release it.
  ASSERT_EQ(builder.mergeLayers(merged), 0);
  ASSERT_NE(merged, nullptr);
  QVImageRelease(merged);
  // A null location is answered with an error code instead of being read.
  EXPECT_EQ(builder.loadFromInfo(nullptr), 1005);
}

TEST(PhotoBuilder, UnionOfLayerBoundsAndTheMaskPictureOfALayer) {
  // No layers give the zero rectangle, so a caller has to be ready for an empty size.
  EXPECT_TRUE(QVRectEqual(HMPhotoBuilder::getRectSupersect({}), QVRectMake(0, 0, 0, 0)));
  QVLayerRef a = QVLayerCreateWithParams(CFSTR("a"), kQVColorSpaceRGB, 8, QVRectMake(10, 10, 5, 5), 1, 0);
  QVLayerRef b = QVLayerCreateWithParams(CFSTR("b"), kQVColorSpaceRGB, 8, QVRectMake(2, 12, 4, 10), 1, 0);
  // a covers x 10 to 15 and y 10 to 15, b covers x 2 to 6 and y 12 to 22. Together that is x 2 to
  // 15 and y 10 to 22: origin (2, 10), width 13, height 12.
  EXPECT_TRUE(QVRectEqual(HMPhotoBuilder::getRectSupersect({a, b}), QVRectMake(2, 10, 13, 12)));

  ASSERT_EQ(QVLayerCreateImage(a), 0);
  HMPhotoBuilder builder;
  // A made-up non-null value, never to be used as an image: it shows that the call itself writes
  // null when there is no mask picture, so success alone does not mean there is a picture.
  QVImageRef picture = reinterpret_cast<QVImageRef>(1);
  EXPECT_EQ(builder.createCompositeMaskImageForLayer(a, &picture), 0);  // no mask: none
  EXPECT_EQ(picture, nullptr);
  QVImageRef mask = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2(QVRectMake(0, 0, 5, 5), 8, 1, kQVColorSpaceGray, 0, kQVImageDataSourceTiled, &mask),
            0);
  const float grey = 0.5f;
  QVImageFillColor(mask, &grey, QVImageGetLoPlane(mask), -1);
  ASSERT_EQ(QVLayerCreateLayerMask2(a, mask), 0);
  // The layer keeps the mask from here on; later lines reach it only through QVLayerGetLayerMask.
  QVImageRelease(mask);
  QVMaskSetEnabled(QVLayerGetLayerMask(a), false);
  EXPECT_EQ(builder.createCompositeMaskImageForLayer(a, &picture), 0);  // disabled: none
  EXPECT_EQ(picture, nullptr);
  QVMaskSetEnabled(QVLayerGetLayerMask(a), true);
  ASSERT_NE(QVLayerGetImage(a), nullptr);
  ASSERT_TRUE(QVMaskGetEnabled(QVLayerGetLayerMask(a)));
  ASSERT_EQ(builder.createCompositeMaskImageForLayer(a, &picture), 0);
  ASSERT_NE(picture, nullptr);
  uint8_t sample = 0;
  // The pixel is read at the picture's own origin, which need not be (0, 0).
  ASSERT_EQ(QVImageRead(picture, QVRectMake(QVImageGetBounds(picture).x, QVImageGetBounds(picture).y, 1, 1), 0, -1,
                        &sample, 0),
            0);
  // Half grey in 8 bits is 0.5 x 255 = 127.5, so 127 or 128 may come out depending on rounding;
  // the tolerance of 1 allows for both.
  EXPECT_NEAR(sample, 128, 1);
  QVImageRelease(picture);
  QVLayerRelease(a);
  QVLayerRelease(b);
}

// The catalogue's orientation of a photo by its path; nothing while the catalogue is not
// running, and nothing for a path it does not hold. It keeps no profile code (0).
TEST(PhotoMetadata, OrientationFromTheCatalogue) {
  QVExploreService* explore = QVExploreService::sharedInstance();
  // The flag is static and is only switched by hand here, without starting the service, so its old
  // value is kept and put back at the end.
  const bool wasRunning = QVExploreService::sRunning.load();
  const QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(QStringLiteral("/photos/turned.jpg"))));
  // Both outputs start with values other than 0, so the zeros below prove that they are reset even
  // when the call fails.
  QVMetaDataOrientation orientation = 5;
  QVColorProfileStandardProfile profile = 7;
  QVExploreService::sRunning = false;
  EXPECT_EQ(HMDocFileOp::getPhotoMetadata(url.get(), orientation, profile), 1001);
  EXPECT_EQ(orientation, 0);
  EXPECT_EQ(profile, 0u);

  QVExploreService::sRunning = true;
  explore->addPhotoForTesting(QVQtPath(QStringLiteral("/photos/turned.jpg")));
  QVExploreKey key;
  CBaseCore* item = nullptr;
  ASSERT_EQ(explore->keyFromPath(QVQtPath(QStringLiteral("/photos/turned.jpg")), &key), 0);
  // This hands out a copy: the new orientation reaches the catalogue only through update, and the
  // copy must be released by the test.
  ASSERT_EQ(explore->readPhotoCopy(key, &item), 0);
  ASSERT_NE(dynamic_cast<QVExplorePhoto*>(item), nullptr);
  dynamic_cast<QVExplorePhoto*>(item)->setOrientation(6);
  EXPECT_EQ(explore->update(item, 0, QStringLiteral("test")), 0);
  item->Release();
  profile = 7;
  EXPECT_EQ(HMDocFileOp::getPhotoMetadata(url.get(), orientation, profile), 0);
  EXPECT_EQ(orientation, 6);
  EXPECT_EQ(profile, 0u);

  const QVQtCF::Ref<CFURLRef> other(QVQtPathUtils::createURL(QVQtPath(QStringLiteral("/photos/not here.jpg"))));
  // A leftover value again, to show that an unknown path also resets the orientation and does not
  // keep the one from the previous photo.
  orientation = 3;
  HMDocFileOp::getPhotoMetadata(other.get(), orientation, profile);  // the catalogue's own code
  EXPECT_EQ(orientation, 0);
  QVExploreService::sRunning = wasRunning;
}

// Converting a host catalogue's develop settings for a photo without its own: only for a
// catalogued photo with data in the cache (a version by its identifier, any other photo by its
// path); a failed conversion leaves the migrated flag off, a successful one hands its settings.
class LrMigration : public ::testing::Test {
 protected:
  // The catalogue is started once for the whole suite, with its store in a temporary folder that
  // must outlive the individual tests.
  static void SetUpTestSuite() {
    sDir = new QTemporaryDir();
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(sDir->path() + "/ExploreService", true)));
    bool upgrade = false;
    sStarted = QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade) == 0;
  }
  static void TearDownTestSuite() {
    // Stopped before the folder is deleted, because the running service keeps its store in there.
    QVExploreService::shutdown();
    delete sDir;
    sDir = nullptr;
  }
  void SetUp() override {
    // A failed start in SetUpTestSuite is turned into a failure of each test here, instead of
    // letting them run without a catalogue.
    ASSERT_TRUE(sStarted);
    HMLrMigrationCacheMgr::sharedInstance()->clearForTesting();
  }
  // The cache is shared, so it is emptied after each test as well as before, and no entry leaks
  // into another suite.
  void TearDown() override { SetUp(); }
  // A catalogued photo (or version) at name; its identifier.
  static QString Add(QVExplorePhoto* item, const QString& name) {
    const QString path = sDir->path() + "/" + name;
    // Creates an empty file, or empties an existing one, so real content has to be written after
    // Add and not before.
    QFile(path).open(QIODevice::WriteOnly);
    item->setPath(QVQtPath(path));
    item->setName(name);
    EXPECT_EQ(QVExploreService::sharedInstance()->update(item, 0, QStringLiteral("test")), 0);
    QVExploreBaseItem* read = nullptr;
    // The identifier is taken from the stored item, read back by its key, and not from the object
    // passed in. When reading fails the result is empty, which the callers check for.
    EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(item->key(), 0, &read), 0);
    const QString guid = read ? read->guid() : QString();
    if (read) read->Release();
    return guid;
  }
  static inline QTemporaryDir* sDir = nullptr;
  static inline bool sStarted = false;
};

TEST_F(LrMigration, OnlyCataloguedPhotosWithDataAreConverted) {
  QVRef<QVExplorePhoto> photo(new QVExplorePhoto());
  const QString guid = Add(photo.get(), QStringLiteral("a.jpg"));
  ASSERT_FALSE(guid.isEmpty());
  QVRef<QVExploreVersion> version(new QVExploreVersion());
  // Pointing at the photo's identifier is what ties the version to its original.
  version->setOriginal(guid);
  const QString versionGuid = Add(version.get(), QStringLiteral("b.jpg"));
  ASSERT_FALSE(versionGuid.isEmpty());
  HMLrMigrationCacheMgr* cache = HMLrMigrationCacheMgr::sharedInstance();

  HMPhotoBuilder builder;
  QVNDPresetWrapper* settings = nullptr;
  EXPECT_EQ(builder.migrateLrSettings(QStringLiteral("no-such-photo"), settings), 0);  // nothing handed over
  // An entry under a similar but different identifier: the cache is no longer empty, yet a partial
  // match must not count.
  cache->addForTesting(versionGuid + QStringLiteral("-other"));
  EXPECT_EQ(builder.migrateLrSettings(QString(), settings), 0);                          // not catalogued
  // A well-formed identifier that the catalogue does not hold gives 1016, while the malformed and
  // the empty one above simply give 0 and no settings.
  EXPECT_EQ(builder.migrateLrSettings(QStringLiteral("00000000-0000-4000-8000-000000000001"), settings),
            1016);  // unknown
  EXPECT_EQ(builder.migrateLrSettings(guid, settings), 0);                               // no data
  cache->addForTesting(QVQtPath(sDir->path() + "/b.jpg"));  // a version is looked up by identifier
  EXPECT_EQ(builder.migrateLrSettings(versionGuid, settings), 0);
  EXPECT_EQ(settings, nullptr);
  EXPECT_TRUE(cache->LrDataExists(QVQtPath(sDir->path() + "/b.jpg")));  // not the version's: left alone

  // An entry without a readable payload converts nothing.
  cache->addForTesting(QVQtPath(sDir->path() + "/a.jpg"));
  builder.setThreadCount(3);
  // The entry is found by the photo's path, but with nothing to convert the call still returns 0.
  // Callers must therefore look at settings, not at the result, to know whether anything was
  // converted.
  EXPECT_EQ(builder.migrateLrSettings(guid, settings), 0);
  EXPECT_EQ(settings, nullptr);
  EXPECT_FALSE(builder.settingsMigrated);  // the photo loads as it would have

  // The version's payload (kept under its identifier) is converted once: its settings handed
  // over, the entry consumed.
  const QByteArray body = QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>crs</key><dict>"
      "<key>Saturation</key><string>50</string><key>Dehaze</key><string>30</string></dict></dict></plist>");
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(body));
  ASSERT_EQ(cache->setLrMetaDataForPhotoVersion(data.get(), sDir->path() + "/b.jpg", versionGuid), 0);
  ASSERT_TRUE(cache->LrDataExists(versionGuid));
  EXPECT_EQ(builder.migrateLrSettings(versionGuid, settings), 0);
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(builder.settingsMigrated);
  // The entry is removed on success, which is why a second conversion further down finds nothing.
  EXPECT_FALSE(cache->LrDataExists(versionGuid));
  EXPECT_EQ(settings->usage(), QVNDPresetWrapper::kUsagePhotoSettings);
  // The converted settings are an archive, so the values are checked by loading it into a fresh
  // controller that has been given an empty layer first.
  QVRef<PCStackDocCtrlr> read(new PCStackDocCtrlr());
  ASSERT_EQ(read->initializeWithEmptyLayer(), 0);
  QVQtCF::Ref<CFDataRef> archive(QVQtCF::createData(settings->data()));
  ASSERT_EQ(read->loadArchive(archive.get()), 0);
  QVCoreStackBundleColorTone* tone = read->localImageStackCtrlr(0)->colorToneBundle();
  ASSERT_NE(tone, nullptr);
  // The host's 50 on a scale of 100 becomes 0.5.
  EXPECT_FLOAT_EQ(tone->saturation(), 0.5f);
  // Dehaze is scaled the same way but changes sign: 30 becomes -0.3.
  EXPECT_FLOAT_EQ(tone->rawFilter()->paramFloat(CFSTR("RAWDecodeDehaze")), -0.3f);
  // The caller owns the settings handed over. The pointer is then cleared, so that a null after
  // the next call means nothing new was given.
  settings->Release();
  settings = nullptr;
  EXPECT_EQ(builder.migrateLrSettings(versionGuid, settings), 0);  // not converted again
  EXPECT_EQ(settings, nullptr);
}

// The settings step of a load is given the photo's catalogue identifier, and no identifier for a
// key the catalogue does not hold.
TEST_F(LrMigration, TheSettingsStepIsGivenTheCatalogueIdentifier) {
  QVRef<QVExplorePhoto> photo(new QVExplorePhoto());
  const QString guid = Add(photo.get(), QStringLiteral("c.jpg"));
  ASSERT_FALSE(guid.isEmpty());
  // Add left an empty file at this path, so the real picture is written afterwards; in the other
  // order Add would empty it and the load would fail.
  ASSERT_TRUE(docmgrtest::WriteJpeg(sDir->path() + "/c.jpg"));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(sDir->path() + "/c.jpg"), &key), 0);
  struct GuidBuilder : HMPhotoBuilder {
    int loadPhotoSettings(QString& id, QVNDPresetWrapper*& settings) override {
      // Recorded before the base step runs, because the identifier is passed by reference and
      // could be changed there.
      given << id;
      return HMPhotoBuilder::loadPhotoSettings(id, settings);
    }
    QStringList given;
  } builder;
  QVRef<QVPhotoLocation> catalogued(new QVPhotoLocation(key, QVQtPath(sDir->path() + "/c.jpg"), false));
  // Same file, but a key that is not in the catalogue. The empty identifier expected below shows
  // that the lookup goes by key and does not fall back to the path.
  QVRef<QVPhotoLocation> unknown(
      new QVPhotoLocation(QVExploreKey(QVExploreKey::kOriginCatalogue, 987654), QVQtPath(sDir->path() + "/c.jpg"), false));
  ASSERT_EQ(builder.loadFromInfo(catalogued.get()), 0);
  ASSERT_EQ(builder.loadFromInfo(unknown.get()), 0);
  EXPECT_EQ(builder.given, (QStringList{guid, QString()}));
}

}  // namespace
