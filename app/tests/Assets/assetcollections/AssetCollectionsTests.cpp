// The extras as a tree: a kind's categories and their extras read from the program's and the
// user's folders (the program's first, anything that is no extra left out), the nodes' children
// and references, the bus that hands the extras' changes over in batches per interval, and the
// listener that turns them into the sync service's records only while extras are synced.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "HMAssetMgrListener.h"
#include "KTZAssetCollection.h"
#include "KTZAssetMessage.h"
#include "QVDevivIzuvara.h"

namespace {

// Saves a transparent PNG at the path and makes its missing folders first, so a test can name a
// whole tree in one line per file. A failed save ends only this helper; the calling test is marked
// failed but goes on.
void Picture(const QString& path, int w = 8, int h = 6) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  ASSERT_TRUE(image.save(path, "PNG")) << qPrintable(path);
}

// Flattens the items to "category/name", with " (user)" after the user's own, in the collection's
// order, so that comparing one list checks membership, order and origin together.
QStringList Names(const KTZAssetCollection* collection) {
  QStringList out;
  for (const QVRef<KTZAssetItem>& item : collection->items())
    out << item->category() + u'/' + item->name() + (item->user() ? QStringLiteral(" (user)") : QString());
  return out;
}

TEST(AssetCollections, ATreeOfCategoriesTheProgramsFirst) {
  QTemporaryDir factory, user, outside;
  Picture(factory.filePath(QStringLiteral("Borders/Simple/White.png")));
  Picture(factory.filePath(QStringLiteral("Borders/Film/edge.png")));
  Picture(factory.filePath(QStringLiteral("Borders/Film/Small/edge.png")));  // a preview, not an extra
  // The suffix says PNG but the bytes are plain text, so the counts below hold only if such a file
  // is turned away in spite of its name.
  QFile text(factory.filePath(QStringLiteral("Borders/Film/notes.png")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  Picture(outside.filePath(QStringLiteral("away.png")));
  Picture(user.filePath(QStringLiteral("Borders/Mine/frame.png")));
  Picture(user.filePath(QStringLiteral("Borders/Mine/Small/frame.png")));
  // The link sits in a user category, but its target lies in a third folder outside both roots; it
  // must add nothing to the count.
  ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("away.png")), user.filePath(QStringLiteral("Borders/Mine/away.png"))));
  ASSERT_TRUE(QDir().mkpath(user.filePath(QStringLiteral("Borders/Empty"))));

  auto* borders = new KTZAssetCollection(QStringLiteral("Borders"), factory.path(), user.path());
  EXPECT_EQ(borders->standardType(), 6);
  EXPECT_EQ(borders->smallType(), 5);
  // Three remain: Film/edge, Simple/White and the user's Mine/frame. The preview files, the text
  // file and the link are not counted.
  EXPECT_EQ(borders->load(), 3);
  // By name alone Mine would fall between Film and Simple; it comes last because the program's
  // extras precede the user's, and only within each group do the categories go by name.
  EXPECT_EQ(Names(borders), QStringList({"Film/edge", "Simple/White", "Mine/frame (user)"}));
  EXPECT_EQ(borders->categories(false), QStringList({"Film", "Simple"}));
  EXPECT_EQ(borders->categories(true), QStringList({"Mine"})) << "a category without extras is none to choose";
  // The user's top category holds every folder, the empty one too, as child categories.
  QStringList mine;
  borders->topCategory(true)->categoryNames(mine);
  EXPECT_EQ(mine, QStringList({"Empty", "Mine"}));

  QVRef<KTZAssetItem> frame;
  // The lookup ignores case in both the category and the name. The third argument picks the user's
  // extras: the same pair asked for among the program's, further down, finds nothing.
  ASSERT_TRUE(borders->itemWithCategoryCopy(QStringLiteral("mine"), QStringLiteral("FRAME"), true, &frame));
  EXPECT_EQ(frame->path().standardPath(), user.filePath(QStringLiteral("Borders/Mine")));
  EXPECT_EQ(frame->path().smallPath(), user.filePath(QStringLiteral("Borders/Mine/Small")));
  EXPECT_EQ(frame->smallFilePath(), user.filePath(QStringLiteral("Borders/Mine/Small/frame.png")));
  EXPECT_FALSE(frame->icon().isNull());
  EXPECT_FALSE(borders->itemWithCategoryCopy(QStringLiteral("Mine"), QStringLiteral("frame"), false, nullptr));
  // The item outlives a reload of its collection, and its files go together.
  EXPECT_EQ(borders->load(), 3);
  EXPECT_EQ(frame->removeFromDisk(), 0);
  EXPECT_FALSE(QFileInfo::exists(user.filePath(QStringLiteral("Borders/Mine/frame.png"))));
  EXPECT_FALSE(QFileInfo::exists(user.filePath(QStringLiteral("Borders/Mine/Small/frame.png"))));
  // Removing the extra beside the link leaves the link's target alone.
  EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("away.png"))));
  // Only the two program extras are left once the files are gone and the folders are read again.
  EXPECT_EQ(borders->load(), 2);
  borders->Release();
}

TEST(AssetCollections, NodesHoldTheirChildren) {
  auto* root = new KTZAssetCategory();
  auto* a = new KTZAssetCategory();
  a->setName(QStringLiteral("A"));
  auto* b = new KTZAssetCategory();
  b->setName(QStringLiteral("B"));
  // addChild returns the new child's index, or -1 when given null or the node itself.
  EXPECT_EQ(root->addChild(a), 0);
  EXPECT_EQ(root->addChild(b), 1);
  EXPECT_EQ(root->addChild(nullptr), -1);
  EXPECT_EQ(root->addChild(root), -1);
  // One reference is the test's own from new, the other was taken by root.
  EXPECT_EQ(a->RefCount(), 2);
  EXPECT_EQ(root->indexOfChildWithName(QStringLiteral("B")), 1);
  EXPECT_EQ(root->childWithName(QStringLiteral("A")), a);
  EXPECT_EQ(a->parent(), root);
  // Moved under another parent, it leaves the first.
  auto* other = new KTZAssetCategory();
  other->addChild(b);
  EXPECT_EQ(root->numChildren(), 1);
  EXPECT_EQ(b->parent(), other);
  // Still two after the move: root gave its reference back as other took one.
  EXPECT_EQ(b->RefCount(), 2);
  root->removeChildAtIndex(0);
  // Index 5 is past the end, and by now root has no children at all; the call must do nothing.
  root->removeChildAtIndex(5);
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(a->parent(), nullptr);
  a->Release();
  b->Release();
  other->Release();
  root->Release();
}

// Keeps every batch as it was delivered. The lock is there because the test reads the batches
// while the bus may be delivering from another thread.
class Recorder : public KTZAssetMessageBus::IQVMessageBusListener {
 public:
  void message(const std::vector<_KTZAssetMessage>& messages) override {
    std::lock_guard<std::mutex> hold(lock);
    batches.push_back(messages);
    // Runs with the lock held, and std::mutex is not recursive, so the callback must not call
    // count() or batch() on this same recorder.
    if (onMessage) onMessage();
  }
  size_t count() {
    std::lock_guard<std::mutex> hold(lock);
    return batches.size();
  }
  // Returns a copy, which stays valid after the lock is let go; i must be below count().
  std::vector<_KTZAssetMessage> batch(size_t i) {
    std::lock_guard<std::mutex> hold(lock);
    return batches[i];
  }
  // Set it before the recorder is added to a bus, as the assignment itself is not under the lock.
  std::function<void()> onMessage;
  std::mutex lock;
  std::vector<std::vector<_KTZAssetMessage>> batches;
};

// Polls every 2 ms and returns as soon as the condition holds. The 60 seconds are only the limit
// for a failing run, which gets false.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The number ends up in the path, so Added(3) is recognised later as /x/3.png.
_KTZAssetMessage Added(int n) {
  _KTZAssetMessage m;
  m.kind = _KTZAssetMessage::kExtraAdded;
  m.supportType = 6;
  m.path = QVQtPath(QStringLiteral("/x/%1.png").arg(n));
  return m;
}

TEST(AssetCollections, TheBusBatchesPerInterval) {
  auto* bus = new KTZAssetMessageBus();
  bus->sendMessage(Added(0), false);  // no listener yet: it reaches no one
  auto* recorder = new Recorder();
  bus->addListener(recorder, 400);
  bus->sendMessage(Added(1), false);
  ASSERT_TRUE(WaitFor([&] { return recorder->count() == 1; }));
  // Taken when the test notices the first batch, slightly after its delivery, hence the bound of
  // 390 ms below for an interval of 400.
  const auto delivered = std::chrono::steady_clock::now();
  for (int n = 2; n < 12; ++n) bus->sendMessage(Added(n), false);
  ASSERT_TRUE(WaitFor([&] { return recorder->count() == 2; }));
  EXPECT_GE(std::chrono::steady_clock::now() - delivered, std::chrono::milliseconds(390));
  const std::vector<_KTZAssetMessage> first = recorder->batch(0), second = recorder->batch(1);
  // Message 1 alone: message 0 was sent before the listener was added and is not kept for it.
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].path.path(), QStringLiteral("/x/1.png"));
  ASSERT_EQ(second.size(), 10u) << "ten messages within the interval come as one batch";
  // Messages 2 to 11 arrive in the order sent, so entry 0 is /x/2.png and entry 9 is /x/11.png.
  for (int n = 0; n < 10; ++n) EXPECT_EQ(second[size_t(n)].path.path(), QStringLiteral("/x/%1.png").arg(n + 2));
  bus->Release();
  recorder->Release();
}

TEST(AssetCollections, AListenerRemovedDuringADelivery) {
  auto* bus = new KTZAssetMessageBus();
  auto* first = new Recorder();
  auto* second = new Recorder();
  // Calls back into the bus from inside a delivery, so removeListener must work while message() is
  // still running.
  first->onMessage = [&] { bus->removeListener(second); };
  bus->addListener(first, 0);
  bus->addListener(second, 0);
  bus->sendMessage(Added(1), false);
  ASSERT_TRUE(WaitFor([&] { return first->count() == 1; }));
  // The second delivery removes the same listener again, which must neither fail nor give back a
  // second reference.
  bus->sendMessage(Added(2), false);
  ASSERT_TRUE(WaitFor([&] { return first->count() == 2; }));
  // Flushed before the check, so that a zero count is not just a delivery still on its way.
  bus->flush();
  EXPECT_EQ(second->count(), 0u) << "the removed listener's pending messages are dropped";
  EXPECT_EQ(second->RefCount(), 1) << "the bus gave its reference back";
  bus->Release();
  first->Release();
  second->Release();
}

TEST(AssetCollections, TheListenerHandsOnlySyncedExtrasOver) {
  QTemporaryDir extras;
  const QString frames = extras.filePath(QStringLiteral("Borders/Frames"));
  Picture(frames + QStringLiteral("/a.png"));
  Picture(frames + QStringLiteral("/Small/a.png"));
  Picture(extras.filePath(QStringLiteral("Borders/loose.png")));
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  auto* listener = new HMAssetMgrListener();
  _KTZAssetMessage added;
  added.kind = _KTZAssetMessage::kExtraAdded;
  added.supportType = 6;
  added.userExtras = true;
  added.path = QVQtPath(frames + QStringLiteral("/a.png"));
  _KTZAssetMessage loose = added;
  loose.path = QVQtPath(extras.filePath(QStringLiteral("Borders/loose.png")));
  _KTZAssetMessage removed = added;
  removed.kind = _KTZAssetMessage::kExtraRemoved;
  _KTZAssetMessage category = added;
  category.kind = _KTZAssetMessage::kCategoryAdded;
  // The service is a shared instance that may already hold records, so the test looks only at
  // those added after this count.
  const int storedBefore = int(sync->storedExtrasForTesting().size());

  listener->message({added});  // the service does not run: nothing is handed over
  EXPECT_EQ(int(sync->storedExtrasForTesting().size()), storedBefore);

  sync->setSyncActiveForTesting(true);
  sync->setSyncExtras(true);
  // One batch with all four cases: added and loose are stored in that order, the category message
  // stores nothing, and removed goes to the deleted records.
  listener->message({added, loose, category, removed});
  const QList<_QVDevivIzuvaraExtraParams> stored = sync->storedExtrasForTesting().mid(storedBefore);
  ASSERT_EQ(stored.size(), 2);
  EXPECT_EQ(stored[0].category, QStringLiteral("Frames"));
  EXPECT_EQ(stored[0].smallPath.path(), frames + QStringLiteral("/Small/a.png"));
  // Types 6 and 5 are the standard and small types that the Borders collection reports.
  EXPECT_EQ(stored[0].smallSupportType, 5);
  EXPECT_EQ(stored[0].location, 2);
  EXPECT_EQ(stored[0].assetType, 6);
  EXPECT_EQ(stored[1].category, QString()) << "an extra in the kind's own folder has no category";
  EXPECT_TRUE(stored[1].smallPath.path().isEmpty());
  ASSERT_FALSE(sync->deletedExtrasForTesting().isEmpty());
  EXPECT_EQ(sync->deletedExtrasForTesting().last().path.path(), frames + QStringLiteral("/a.png"));
  // For the small type the folder above "Small" is the category, so Borders/Frames/Small/a.png
  // gives Frames and not Small.
  EXPECT_EQ(HMAssetMgrListener::categoryOf(frames + QStringLiteral("/Small/a.png"), 5), QStringLiteral("Frames"));
  // Switched back off because the shared instance outlives this test.
  sync->setSyncActiveForTesting(false);
  sync->setSyncExtras(false);
  listener->Release();
}

}  // namespace
