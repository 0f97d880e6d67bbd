// What the module manager reaches before its neighbours land: the open information's
// references, the document manager's record of what it was asked, the tool manager's journal
// and the environment page.
#include <QVariant>

#include <gtest/gtest.h>

#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMEnvView.h"
#include "HMOpenInfo.h"
#include "HMToolManager.h"
#include "KTZDocContextMap.h"
#include "QVPhotoLocation.h"

namespace {

TEST(HMOpenInfo, CopiesHoldTheirOwnReferences) {
  // The creator's own reference makes the count 1. Each object that keeps the pointer adds one,
  // and both raw pointers need the explicit Release at the end.
  auto* location = new QVPhotoLocation(QVExploreKey(), QVQtPath(QStringLiteral("/p/a.jpg")), false);
  auto* contexts = new KTZDocContextMap();
  {
    HMOpenInfo info;
    info.addPhoto(_KTZRunInfoPhoto{true, false, location});
    // A default entry with no location of its own still counts as a photo, so the copies must
    // carry two entries while the location gains just one reference per copy.
    info.addPhoto(_KTZRunInfoPhoto{});
    info.setDocContexts(contexts);
    info.pluginID = QStringLiteral("com.example.module");
    HMOpenInfo copy(info);
    HMOpenInfo assigned;
    assigned = copy;
    // One reference from the test plus one each from info, copy and assigned makes 4.
    EXPECT_EQ(location->RefCount(), 4);
    EXPECT_EQ(contexts->RefCount(), 4);
    EXPECT_EQ(assigned.photos().size(), 2);
    EXPECT_EQ(assigned.pluginID, QStringLiteral("com.example.module"));
    // Assigning over a filled object must drop what it held: 4 becomes 3, and the contexts pointer
    // reads null again.
    assigned = HMOpenInfo();
    EXPECT_EQ(location->RefCount(), 3);
    EXPECT_EQ(assigned.docContexts(), nullptr);
  }
  EXPECT_EQ(location->RefCount(), 1);
  EXPECT_EQ(contexts->RefCount(), 1);
  location->Release();
  contexts->Release();
}

TEST(HMDocMgr, RecordsWhatItOpensAndAnswersTheSetCount) {
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  EXPECT_EQ(manager->current(), nullptr);
  HMOpenInfo info;
  info.pluginID = QStringLiteral("com.example.module");
  EXPECT_EQ(manager->loadDocs(info), 0);  // nothing opens unless a test says so
  manager->testLoadCount = 2;
  EXPECT_EQ(manager->loadDocs(info), 2);
  // The call that answered 0 was recorded too, so this 2 counts calls, not the documents set by
  // testLoadCount.
  EXPECT_EQ(manager->loaded.size(), 2);

  HMDoc doc;
  doc.setOriginalPath(QVQtPath(QStringLiteral("/p/open.jpg")));
  doc.markedForClosing = true;
  manager->testOpenDocs = {&doc};
  manager->testCurrent = &doc;
  // Both locations carry a default key, so the path alone tells the open document from the other.
  auto* open = new QVPhotoLocation(QVExploreKey(), QVQtPath(QStringLiteral("/p/open.jpg")), false);
  auto* other = new QVPhotoLocation(QVExploreKey(), QVQtPath(QStringLiteral("/p/other.jpg")), false);
  EXPECT_EQ(manager->docWithInfo(_KTZRunInfoPhoto{false, false, open}), &doc);
  EXPECT_EQ(manager->docWithInfo(_KTZRunInfoPhoto{false, false, other}), nullptr);
  manager->closeMarkedDoc();
  EXPECT_EQ(manager->current(), nullptr);
  ASSERT_EQ(manager->closed.size(), 1);
  EXPECT_EQ(manager->closed.first().second, 0);
  open->Release();
  other->Release();
  // The manager is shared and testOpenDocs points at a local document, so its state is emptied
  // before that document goes. The current pointer was already null after the close.
  manager->testOpenDocs.clear();
  manager->closed.clear();
  manager->loaded.clear();
  manager->testLoadCount = 0;
}

TEST(HMToolManager, RemovingAllToolsReachesTheObserverThroughTheHostsInterface) {
  HMToolManager tools;
  KTZToolManager* asHostSeesIt = &tools;
  QList<HMToolManager*> removed;
  HMToolManager::observer() = [&removed](HMToolManager* manager) { removed.append(manager); };
  ASSERT_EQ(HMToolManager::fromHost(asHostSeesIt), &tools);
  HMToolManager::fromHost(asHostSeesIt)->RemoveAllTools();
  // The observer outlives this test and captures a local list by reference, so it is unset before
  // the list goes out of scope.
  HMToolManager::observer() = nullptr;
  tools.RemoveAllTools();  // no observer: nothing happens
  EXPECT_EQ(removed, QList<HMToolManager*>({&tools}));
  EXPECT_EQ(HMToolManager::fromHost(nullptr), nullptr);
}

TEST(HMEnvView, IsAnEmptyPageThatTravelsAsAMetaType) {
  HMEnvView page;
  page.setObjectName(QStringLiteral("mLayersPage"));
  EXPECT_TRUE(page.children().isEmpty());
  // The variant carries the bare pointer, so the page stays owned by this scope and the same
  // address must come back.
  const QVariant value = QVariant::fromValue(&page);
  EXPECT_EQ(value.value<HMEnvView*>(), &page);
}

}  // namespace
