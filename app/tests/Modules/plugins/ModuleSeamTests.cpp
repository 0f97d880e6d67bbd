// What the module manager reaches before its neighbours land: the open information's
// references, the document manager opening, finding and closing real documents, the tool manager's journal
// and the environment page.
#include <QVariant>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DocMgrTestSupport.h"
#include "SendToAnswers.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMEnvView.h"
#include "HMOpenInfo.h"
#include "HMToolManager.h"
#include "KTZDocContextMap.h"
#include "QVPhotoLocation.h"

namespace {

TEST(HMOpenInfo, CopiesHoldTheirOwnReferences) {
  auto* location = new QVPhotoLocation(QVExploreKey(), QVQtPath(QStringLiteral("/p/a.jpg")), false);
  auto* contexts = new KTZDocContextMap();
  {
    HMOpenInfo info;
    info.addDoc(location, true, false);
    info.addDoc(nullptr, false, false);
    info.setDocContexts(contexts);
    info.pluginID = QStringLiteral("com.example.module");
    HMOpenInfo copy(info);
    HMOpenInfo assigned;
    assigned = copy;
    EXPECT_EQ(location->RefCount(), 4);
    EXPECT_EQ(contexts->RefCount(), 4);
    EXPECT_EQ(assigned.photos.size(), 2);
    EXPECT_EQ(assigned.pluginID, QStringLiteral("com.example.module"));
    assigned = HMOpenInfo();
    EXPECT_EQ(location->RefCount(), 3);
    EXPECT_EQ(assigned.docContexts(), nullptr);
  }
  EXPECT_EQ(location->RefCount(), 1);
  EXPECT_EQ(contexts->RefCount(), 1);
  location->Release();
  contexts->Release();
}

TEST(HMDocMgr, OpensWhatItIsGivenAndFindsAndClosesItsDocuments) {
  // Two photos opened into the layers module ask whether they come as layers: OK.
  apptest::SendToAnswers sendToAnswers;
  docmgrtest::DocMgrRecorder recorder;
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  EXPECT_EQ(manager->current(), nullptr);
  HMOpenInfo none;
  none.pluginID = QStringLiteral("com.example.module");
  EXPECT_EQ(manager->loadDocs(none), 0);  // no photos: nothing opens

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("open.jpg"));
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  ASSERT_TRUE(docmgrtest::WriteJpeg(folder.filePath(QStringLiteral("second.jpg"))));
  HMOpenInfo info(QList<QVQtPath>{QVQtPath(path), QVQtPath(folder.filePath(QStringLiteral("second.jpg")))});
  info.setActionNoUI(1);
  info.quiet = true;
  EXPECT_EQ(manager->loadDocs(info), 2);
  EXPECT_EQ(recorder.loaded.size(), 2);
  ASSERT_EQ(manager->count(), 2);

  HMDoc* doc = manager->docAtIndex(0);
  doc->markedForClosing = true;
  manager->setCurrent(doc, false);
  auto* open = new QVPhotoLocation(QVExploreKey(), QVQtPath(path), false);
  auto* other = new QVPhotoLocation(QVExploreKey(), QVQtPath(QStringLiteral("/p/other.jpg")), false);
  EXPECT_EQ(manager->docWithInfo(open), doc);
  EXPECT_EQ(manager->docWithInfo(other), nullptr);
  manager->closeMarkedDoc();
  EXPECT_EQ(manager->count(), 1);
  ASSERT_EQ(recorder.closed.size(), 1);
  EXPECT_EQ(recorder.closed.first().second, 0);
  open->Release();
  other->Release();
}

TEST(HMToolManager, RemovingAllToolsReachesTheObserverThroughTheHostsInterface) {
  HMToolManager tools;
  KTZToolManager* asHostSeesIt = &tools;
  QList<HMToolManager*> removed;
  HMToolManager::observer() = [&removed](HMToolManager* manager) { removed.append(manager); };
  ASSERT_EQ(HMToolManager::fromHost(asHostSeesIt), &tools);
  HMToolManager::fromHost(asHostSeesIt)->RemoveAllTools();
  HMToolManager::observer() = nullptr;
  tools.RemoveAllTools();  // no observer: nothing happens
  EXPECT_EQ(removed, QList<HMToolManager*>({&tools}));
  EXPECT_EQ(HMToolManager::fromHost(nullptr), nullptr);
}

TEST(HMEnvView, IsAnEmptyPageThatTravelsAsAMetaType) {
  HMEnvView page;
  page.setObjectName(QStringLiteral("mLayersPage"));
  EXPECT_TRUE(page.children().isEmpty());
  const QVariant value = QVariant::fromValue(&page);
  EXPECT_EQ(value.value<HMEnvView*>(), &page);
}

}  // namespace
