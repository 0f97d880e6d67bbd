// The edit document manager over the real catalogue, settings service, preview service and task
// manager: items by key, the backup question, loads and their messages, a settings save's
// picture left for the exports, cancel-others, purge and shutdown.
#include <QColor>
#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "EditDocsSupport.h"
#include "HMConstants.h"
#include "HMDocMgr.h"
#include "KTZRunInfo.h"
#include "PCBackupMgr.h"
#include "PCDocItem.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVExportCacheMgr.h"
#include "QVNDPresetWrapper.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"

namespace editdocstest {
namespace {

// Each test gets its own manager and task host on top of the services the base fixture starts.
// Helper failures are split: Add returns its code for the caller to check, while lookups inside
// the helpers use EXPECT and let the test go on.
class DocMgrTest : public ServicesTest {
 protected:
  // The base fixture comes first, so the services are up before the manager starts on the host's
  // task manager.
  void SetUp() override {
    ServicesTest::SetUp();
    manager.startup(&host);
  }
  // The reverse of SetUp: the manager ends while the services it uses still stand. Tests that shut
  // the manager down themselves come through here too, so shutdown has to stand a second call.
  void TearDown() override {
    manager.shutdown();
    // A test stopped by a failed ASSERT may leave a responder that refers to its own ended locals,
    // so the global responder is cleared here for every test.
    ZarvoMessageBox::setResponder({});
    ServicesTest::TearDown();
  }
  // The key's item, added: 0 and the item, or the code.
  int Add(const QVExploreKey& key, QVRef<PCDocItem>& out) {
    QVQtPath path;
    EXPECT_EQ(QVExploreService::sharedInstance()->pathFromKey(key, &path), 0);
    QVRef<QVPhotoLocation> location(new QVPhotoLocation(key, path, false));
    // Stays null when addItemCopy hands out no item, so the caller's reference is then emptied
    // rather than left holding an earlier item.
    PCDocItem* made = nullptr;
    const int err = manager.addItemCopy(location.get(), made);
    out = QVRef<PCDocItem>(made);
    return err;
  }
  // The photo's current settings record stored with data; the photo's identifier.
  QString StoreRecord(const QVExploreKey& key, const QByteArray& data) {
    // The record is filed under the photo's identifier and the current settings key, the same pair
    // the tests read it back with. It must be stored before Add, since the item takes its settings
    // when it is added.
    QString guid;
    EXPECT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(data, guid));
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    EXPECT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(),
                                                                record.get(), true, false, "test"),
              0);
    return guid;
  }
  // Declared before the manager, and therefore destroyed after it: the manager holds a pointer to
  // this host from startup on.
  TaskHost host;
  PCDocMgr manager;
};

TEST_F(DocMgrTest, APhotoAddedTwiceKeepsItsOneItem) {
  const QVExploreKey key = Photo("a.jpg");
  QVRef<PCDocItem> first, second;
  ASSERT_EQ(Add(key, first), 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->key, key);
  EXPECT_FALSE(first->guid.isEmpty());
  EXPECT_EQ(first->width, 64);
  EXPECT_EQ(first->height, 48);
  EXPECT_NE(first->cacheImage(), nullptr);
  // A second add of the same key is refused with 1006 and hands out nothing; the item already
  // there stays the only one, as the lookup by key below shows.
  EXPECT_EQ(Add(key, second), 1006);
  EXPECT_FALSE(second);
  EXPECT_EQ(manager.itemCount(), 1);
  QVRef<PCDocItem> found(manager.itemWithKeyCopy(key));
  EXPECT_EQ(found.get(), first.get());
  // True both while the item is held and after its removal, so docExists does not depend on the
  // manager having an item for the key.
  EXPECT_TRUE(manager.docExists(key));
  EXPECT_EQ(manager.removeItem(key), 0);
  EXPECT_EQ(manager.itemCount(), 0);
  // The catalogue still knows it.
  EXPECT_TRUE(manager.docExists(key));
}

TEST_F(DocMgrTest, ALoadGivesOneMessageAndTheItemItsController) {
  const QVExploreKey key = Photo("b.jpg", 80, 60);
  QVRef<PCDocItem> item;
  ASSERT_EQ(Add(key, item), 0);
  // The listener is made before the load is scheduled, so that a load which ends quickly cannot
  // announce itself unheard.
  Messages messages(manager);
  ASSERT_EQ(manager.scheduleLoad(item.get(), true), 0);
  EXPECT_TRUE(manager.docIsLoading(key));
  ASSERT_TRUE(messages.waitFor(1));
  // Waiting on after the first message gives a second one time to arrive; without it the count of
  // exactly one would prove little.
  messages.settle(100);
  ASSERT_EQ(messages.got.size(), 1);
  EXPECT_EQ(messages.got[0].status, 0);
  EXPECT_EQ(messages.got[0].key, key);
  EXPECT_TRUE(messages.got[0].jobCreated.isValid());
  // -1 marks an item without a load job. It goes back to that by the time the message is received,
  // along with docIsLoading.
  EXPECT_EQ(item->jobID, -1);
  EXPECT_FALSE(manager.docIsLoading(key));
  ASSERT_NE(item->docCtrlr(), nullptr);
  EXPECT_EQ(item->docCtrlr()->globalID(), item->guid);
  EXPECT_NE(item->doc(), nullptr);
  EXPECT_EQ(manager.scheduleLoad(nullptr, false), 1006);
}

TEST_F(DocMgrTest, AStoredSettingsRecordBecomesTheItemsSettings) {
  const QVExploreKey key = Photo("c.jpg");
  // No load is scheduled in this test: the settings must be on the item as soon as Add returns.
  const QByteArray data("<plist>stored</plist>");
  StoreRecord(key, data);
  QVRef<PCDocItem> item;
  ASSERT_EQ(Add(key, item), 0);
  ASSERT_NE(item->settings(), nullptr);
  EXPECT_EQ(QVQtCF::toByteArray(item->settings()), data);
}

TEST_F(DocMgrTest, ARecordThatDoesNotReadOpensWithDefaultsAndIsNeverSavedOver) {
  const QVExploreKey key = Photo("bad.jpg");
  const QByteArray garbage("not a settings archive");
  const QString guid = StoreRecord(key, garbage);
  const QString settingsKey = HMConstants::currentNDESettingsKey();
  QVRef<PCDocItem> item;
  ASSERT_EQ(Add(key, item), 0);
  Messages messages(manager);
  ASSERT_EQ(manager.scheduleLoad(item.get(), true), 0);
  ASSERT_TRUE(messages.waitFor(1));
  // Unreadable settings do not fail the load: it reports 0 and yields a controller. The refusal
  // comes only at the save, with 1005, and the stored bytes are then read back to show that they
  // are still the ones put in.
  EXPECT_EQ(messages.got[0].status, 0);
  ASSERT_NE(item->docCtrlr(), nullptr);
  QVCoreStackDocSave saver;
  EXPECT_EQ(saver.saveNDE(&host, item->docCtrlr(), false), 1005);
  QVNDPresetWrapper* stored = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, settingsKey, false, stored), 0);
  QVRef<QVNDPresetWrapper> held(stored);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->data(), garbage);
}

// The settings a save stores go to the edit cache with the edit's picture: an export of the same
// settings may take it; once the settings change, it is none of the photo's.
TEST_F(DocMgrTest, ASettingsSaveLeavesTheEditsPictureForTheExports) {
  // The cache is a shared instance, set up here with a limit of 64 and initialized again with 0 at
  // the end of the test.
  ASSERT_EQ(QVExportCacheMgr::initialize(QString(), 64), 0);
  const QVExploreKey key = Photo("cached.jpg", 80, 60);
  QVRef<PCDocItem> item;
  ASSERT_EQ(Add(key, item), 0);
  Messages messages(manager);
  ASSERT_EQ(manager.scheduleLoad(item.get(), true), 0);
  ASSERT_TRUE(messages.waitFor(1));
  ASSERT_NE(item->docCtrlr(), nullptr);
  QVCoreStackDocSave saver;
  ASSERT_EQ(saver.saveNDE(&host, item->docCtrlr(), false), 0);
  QVNDPresetWrapper* stored = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getSettingForPhotoCopy(item->guid, HMConstants::currentNDESettingsKey(),
                                                                  false, stored),
            0);
  QVRef<QVNDPresetWrapper> held(stored);
  ASSERT_TRUE(stored);
  QVQtCF::Ref<CFDataRef> settings(QVQtCF::createData(stored->data()));
  _QVSize size{0, 0};
  ASSERT_EQ(QVExportCacheMgr::sharedInstance()->getCachedSize(item->guid, settings.get(), size), 0);
  EXPECT_GT(size.width, 0);
  EXPECT_GT(size.height, 0);
  // Width to height must be 80 to 60, compared by cross-multiplying so that no division rounds: a
  // 40 x 30 picture gives 2400 on both sides. A size of 0 x 0 would pass as well, which is why
  // both sides are first checked to be above zero.
  EXPECT_EQ(size.width * 60, size.height * 80) << "the photo's shape";
  QVQtCF::Ref<CFDataRef> other(QVQtCF::createData(QByteArray("<plist>other</plist>")));
  // A miss is not an error: the call still answers 0 and reports it through a width of 0. The
  // variable holds the earlier hit's size until then, so the zero must have been written by this
  // call.
  ASSERT_EQ(QVExportCacheMgr::sharedInstance()->getCachedSize(item->guid, other.get(), size), 0);
  EXPECT_EQ(size.width, 0);
  QVExportCacheMgr::initialize(QString(), 0);
}

TEST_F(DocMgrTest, TheBackupQuestionKeepsOrDeletesTheBackup) {
  const struct {
    const char* answer;
    bool kept;
  } cases[] = {{"Cancel", false}, {"OK", true}};
  int photo = 0;
  for (const auto& c : cases) {
    // A new photo for each answer (backup0.jpg, backup1.jpg), so that nothing the first case
    // leaves behind can decide the second.
    const QVExploreKey key = Photo(QString("backup%1.jpg").arg(photo++));
    // A first session leaves its backup: the loaded document's archive.
    QVRef<PCDocItem> first;
    ASSERT_EQ(Add(key, first), 0);
    Messages messages(manager);
    ASSERT_EQ(manager.scheduleLoad(first.get(), true), 0);
    ASSERT_TRUE(messages.waitFor(1));
    ASSERT_NE(first->docCtrlr(), nullptr);
    ASSERT_EQ(first->backupMgr()->createBackup(nullptr, first->docCtrlr(), false), 0);
    const QString settingsPath = first->backupMgr()->settingsPath().path();
    ASSERT_TRUE(QFile::exists(settingsPath));
    // The archive is taken from the controller that was just backed up, to be compared later with
    // the settings the second item gets from the backup.
    CFDataRef archive = nullptr;
    ASSERT_EQ(first->docCtrlr()->createArchive(archive), 0);
    QVQtCF::Ref<CFDataRef> heldArchive(archive);
    // The first item has to leave the manager, or the second Add would answer 1006 instead of
    // finding the backup.
    manager.removeItem(key);

    QStringList asked;
    // The question is asked inside Add, so the responder is in place only around that call. It
    // captures this pass's locals by reference and must not outlive them.
    ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
      asked << record.title + " | " + record.text + " | " + record.buttons.join(",") + " | " + record.defaultButton;
      return QString::fromLatin1(c.answer);
    });
    QVRef<PCDocItem> second;
    ASSERT_EQ(Add(key, second), 0) << c.answer;
    ZarvoMessageBox::setResponder({});
    ASSERT_EQ(asked.size(), 1) << c.answer;
    EXPECT_TRUE(
        asked[0].startsWith("Use Backup? | A backup editing session of this photo was found.  Do you want to "
                            "use the backup? | "))
        << asked[0].toStdString();
    EXPECT_EQ(QFile::exists(settingsPath), c.kept) << c.answer << " " << settingsPath.toStdString() << " vs "
                                                   << second->backupMgr()->settingsPath().path().toStdString();
    EXPECT_EQ(second->hasBackup(), c.kept) << c.answer;
    if (c.kept) {
      ASSERT_NE(second->settings(), nullptr);
      // CFEqual compares the contents of the two data objects, not their addresses.
      EXPECT_TRUE(CFEqual(second->settings(), archive));
      // The full load supersedes the backup.
      ASSERT_EQ(manager.scheduleLoad(second.get(), true), 0);
      // The listener has been connected since the first session and already counts that load's
      // message, so the second load is the one that brings the count to 2.
      ASSERT_TRUE(messages.waitFor(2));
      EXPECT_EQ(messages.got.last().status, 0);
      EXPECT_FALSE(QFile::exists(settingsPath));
    } else {
      EXPECT_EQ(second->settings(), nullptr) << "the photo has no stored settings";
    }
    manager.removeItem(key);
  }
}

TEST_F(DocMgrTest, LoadsCancelledByALaterOneStillAnnounceThemselves) {
  QList<QVExploreKey> keys;
  for (int i = 0; i < 3; ++i) keys.append(Photo(QString("q%1.jpg").arg(i), 400, 300));
  Messages messages(manager);
  // As the module opens photos one after another: each added, then loaded cancelling the others.
  QList<QVRef<PCDocItem>> items;
  // Scheduling with true cancels the loads still under way. How far each earlier one has come
  // depends on timing, so only the last item is checked for a controller; a message with status 0
  // and a job number back at -1 are required of all three.
  for (const QVExploreKey& key : keys) {
    QVRef<PCDocItem> item;
    ASSERT_EQ(Add(key, item), 0);
    ASSERT_EQ(manager.scheduleLoad(item.get(), true), 0);
    items.append(item);
  }
  ASSERT_TRUE(messages.waitFor(3));
  messages.settle(200);
  ASSERT_EQ(messages.got.size(), 3);
  for (const PCDocMsg& message : messages.got) EXPECT_EQ(message.status, 0);
  for (const QVRef<PCDocItem>& item : items) EXPECT_EQ(item->jobID, -1);
  EXPECT_NE(items.last()->docCtrlr(), nullptr);
  EXPECT_EQ(host.tasks->runningClientJobs(manager.clientID()), 0);
}

// A placeholder's controller is let go only once no load fills it: finishing the loads filling it
// cancels them and returns when they have ended.
TEST_F(DocMgrTest, FinishingTheLoadsFillingAPlaceholderReturnsWhenTheyHaveEnded) {
  const QVExploreKey key = Photo("f.jpg", 2400, 1600);
  QVRef<PCDocItem> item;
  ASSERT_EQ(Add(key, item), 0);
  KTZRunInfo run;
  // A placeholder needs a picture to show; Add has already given the item one from the photo.
  ASSERT_EQ(item->makeFakeDoc(run), 0);
  PCStackDocCtrlr* placeholder = item->fakeDocCtrlr();
  ASSERT_NE(placeholder, nullptr);
  Messages messages(manager);
  // A null controller is accepted and matches no load.
  manager.finishLoadsFilling(nullptr);
  manager.finishLoadsFilling(placeholder);  // nothing loading: returns at once
  ASSERT_EQ(manager.scheduleLoad(item.get(), false), 0);
  manager.finishLoadsFilling(placeholder);
  // Checked straight after the call, with no event processing in between, so the load must have
  // ended within finishLoadsFilling itself.
  EXPECT_FALSE(manager.docIsLoading(key)) << "the placeholder's load has ended";
  EXPECT_EQ(item->jobID, -1);
  EXPECT_EQ(host.tasks->runningClientJobs(manager.clientID()), 0);
  ASSERT_TRUE(messages.waitFor(1)) << "the ended load still announces itself";
  // Making the placeholder opened a document in the shared document manager, which outlives this
  // test, so it is removed here.
  if (HMDoc* opened = item->fakeHMDoc()) HMDocMgr::sharedInstance()->removeDoc(opened, false);
}

// The document built into a placeholder has the photo's canvas: the catalogue's size where the
// placeholder had it, the photo's own where the catalogue did not know it yet and the placeholder
// took its smaller picture's size (the photo was shown cut to that picture's size, and saved
// pictures rendered whole at 100 %).
TEST_F(DocMgrTest, APlaceholderFilledByTheLoadHasThePhotosCanvas) {
  struct Case {
    const char* name;
    bool sizeKnown;
  } cases[] = {{"known.jpg", true}, {"unknown.jpg", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QVExploreKey key = Photo(c.name, 240, 160);
    QVRef<PCDocItem> item;
    ASSERT_EQ(Add(key, item), 0);
    // With no size on the item, the placeholder falls back to the 60 x 40 picture set below. The
    // load must then widen the canvas to 240 x 160; in the other case it has that size from the
    // start.
    if (!c.sizeKnown) item->width = item->height = 0;
    QVImageRef picture = PCDocItem::createBackgroundColorImage(QColor(10, 20, 30), _QVSize{60, 40});
    item->setCacheImage(picture);
    // Only the creator's reference is released; the item goes on using the picture for its
    // placeholder.
    if (picture) QVImageRelease(picture);
    KTZRunInfo run;
    ASSERT_EQ(item->makeFakeDoc(run), 0);
    Messages messages(manager);
    ASSERT_EQ(manager.scheduleLoad(item.get(), false), 0);
    ASSERT_TRUE(messages.waitFor(1));
    ASSERT_NE(item->docCtrlr(), nullptr);
    EXPECT_EQ(item->docCtrlr(), item->fakeDocCtrlr()) << "the placeholder's controller is the one filled";
    const _QVRectF canvas = item->docCtrlr()->canvasRect100();
    EXPECT_FLOAT_EQ(canvas.width, 240);
    EXPECT_FLOAT_EQ(canvas.height, 160);
    if (HMDoc* opened = item->fakeHMDoc()) HMDocMgr::sharedInstance()->removeDoc(opened, false);
  }
}

TEST_F(DocMgrTest, PurgeKeepsLoadingItemsAndItemsWithAnApplicationDocument) {
  QVRef<PCDocItem> idle, loading;
  ASSERT_EQ(Add(Photo("idle.jpg"), idle), 0);
  ASSERT_EQ(Add(Photo("loading.jpg"), loading), 0);
  // No job is really started: purge goes by the job number alone here, so any value other than -1
  // keeps the item. Set back to -1, the same item goes at the next purge.
  loading->jobID = 77;  // as while its job runs
  manager.purge();
  EXPECT_EQ(manager.itemCount(), 1);
  QVRef<PCDocItem> kept(manager.itemWithKeyCopy(loading->key));
  EXPECT_EQ(kept.get(), loading.get());
  loading->jobID = -1;
  manager.purge();
  EXPECT_EQ(manager.itemCount(), 0);
}

TEST_F(DocMgrTest, AfterShutdownNoLoadAnnouncesItself) {
  QVRef<PCDocItem> item;
  ASSERT_EQ(Add(Photo("s.jpg", 800, 600), item), 0);
  Messages messages(manager);
  ASSERT_EQ(manager.scheduleLoad(item.get(), false), 0);
  // Called right after scheduling, so the load may be waiting, running or about to complete. In
  // each case no message may follow, even when events are processed for another 300 ms.
  ASSERT_EQ(manager.shutdown(), 0);
  EXPECT_FALSE(manager.isStarted());
  EXPECT_EQ(manager.itemCount(), 0);
  messages.settle(300);
  EXPECT_TRUE(messages.got.isEmpty());
  EXPECT_EQ(host.tasks->runningJobs(), 0);
}

// A completion still running when the manager shuts down (its message's receiver busy) is waited
// for: the shut-down returns only after the completion has, so none of it runs on a manager gone.
TEST_F(DocMgrTest, AShutDownWaitsForACompletionStillRunning) {
  QVRef<PCDocItem> item;
  ASSERT_EQ(Add(Photo("held.jpg"), item), 0);
  std::mutex lock;
  std::condition_variable changed;
  bool entered = false;
  bool left = false;
  // Declared after the mutex and the flags, so it is destroyed before them; that breaks the
  // connection before the variables its lambda refers to are gone.
  QObject context;
  QObject::connect(
      &manager, &PCDocMgr::docReady, &context,
      [&](const PCDocMsg&) {
        {
          // The lock is held only while the flag is set, not during the sleep, so the main thread
          // can wake and reach shutdown while the completion is still busy.
          std::lock_guard<std::mutex> hold(lock);
          entered = true;
        }
        changed.notify_all();
        // Holds the completion on its worker, as a slow receiver would.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::lock_guard<std::mutex> hold(lock);
        left = true;
      },
      Qt::DirectConnection);
  // The direct connection runs the lambda on the thread that emits. A queued one would let the
  // completion go on at once, and would need the main thread's event loop, which does not run
  // while the test waits below.
  ASSERT_EQ(manager.scheduleLoad(item.get(), false), 0);
  {
    std::unique_lock<std::mutex> hold(lock);
    // The predicate covers a completion that was entered before the wait began, as well as
    // spurious wake-ups.
    ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(60), [&] { return entered; }))
        << "the load's completion announced itself";
  }
  ASSERT_EQ(manager.shutdown(), 0);
  {
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_TRUE(left) << "the shut-down returned while the completion was still running";
  }
  EXPECT_EQ(host.tasks->runningJobs(), 0);
}

TEST_F(DocMgrTest, CompletionsRaceTheMainThreadsReads) {
  QList<QVRef<PCDocItem>> items;
  for (int i = 0; i < 4; ++i) {
    QVRef<PCDocItem> item;
    ASSERT_EQ(Add(Photo(QString("r%1.jpg").arg(i)), item), 0);
    items.append(item);
  }
  Messages messages(manager);
  // Scheduled without cancelling the others, so all four loads run to their end and every item
  // must have a controller afterwards.
  for (const QVRef<PCDocItem>& item : items) ASSERT_EQ(manager.scheduleLoad(item.get(), false), 0);
  QElapsedTimer timer;
  timer.start();
  int reads = 0;
  // The main thread looks items up and asks for their loading state while the workers complete and
  // change both. The 60-second limit ends the loop if a message never comes, and the count below
  // then fails.
  while (messages.size() < items.size() && timer.elapsed() < 60000) {
    for (const QVRef<PCDocItem>& item : items) {
      QVRef<PCDocItem> found(manager.itemWithKeyCopy(item->key));
      EXPECT_TRUE(found);
      manager.docIsLoading(item->key);
      ++reads;
    }
    QCoreApplication::processEvents();
  }
  messages.settle(0);
  ASSERT_EQ(messages.got.size(), items.size());
  EXPECT_GT(reads, 0);
  for (const QVRef<PCDocItem>& item : items) EXPECT_NE(item->docCtrlr(), nullptr);
}

TEST_F(DocMgrTest, AFileGoneSinceItWasCataloguedReachesTheMessage) {
  const QVExploreKey key = Photo("gone.jpg");
  QVRef<PCDocItem> item;
  ASSERT_EQ(Add(key, item), 0);
  // Removed only after Add, which needs the photo's path and size; the load is thus the first to
  // find the file missing.
  ASSERT_TRUE(QFile::remove(photos + "/gone.jpg"));
  Messages messages(manager);
  ASSERT_EQ(manager.scheduleLoad(item.get(), true), 0);
  ASSERT_TRUE(messages.waitFor(1));
  EXPECT_NE(messages.got[0].status, 0);
  EXPECT_EQ(item->docCtrlr(), nullptr);
  // A failed load also clears the job number, so the item does not count as loading for ever and
  // purge can drop it.
  EXPECT_EQ(item->jobID, -1);
}

}  // namespace
}  // namespace editdocstest
