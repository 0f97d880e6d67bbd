// The print items over a real catalogue: built from keys in order, replaced, stopped by a key
// that is no photo, unavailable photos left out; the collection's order, use and reload marks.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include "CatalogueSuite.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"
#include "QVPrintViewItems.h"

namespace {

// Runs the print items against a catalogue in which each test creates its own photos. Photo()
// writes a small JPEG into the suite's directory, catalogues it and returns its key; loadKeys() on
// the controller turns such keys into view items, which the tests then look at through
// viewItems(). The last test needs no catalogue: it fills a QVPrintViewItems by hand to pin
// sorting, reload marks and removal.
class PrintItems : public apptest::CatalogueSuite {
 protected:
  QVExploreKey Photo(const QString& name, const QColor& colour = QColor(120, 80, 40)) {
    const QString path = QDir(sDir->path()).filePath(name);
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "JPEG"));
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
    return key;
  }
};

TEST_F(PrintItems, KeysBecomeItemsInTheirOrder) {
  ASSERT_TRUE(sStarted);
  // The names are not in alphabetical order, so the order passed in can be told apart from a sort
  // by name.
  const QList<QVExploreKey> keys{Photo("c.jpg"), Photo("a.jpg"), Photo("b.jpg")};
  QVPrintController controller(nullptr, nullptr);
  ASSERT_EQ(controller.loadKeys(keys, keys[1]), 0);
  EXPECT_EQ(controller.viewItems().keys(), keys);
  EXPECT_EQ(controller.printItemCount(), 3);
  const QStringList names{"c.jpg", "a.jpg", "b.jpg"};
  QList<QVPrintViewItem*> items;
  controller.viewItems().itemsForPrint(items);
  ASSERT_EQ(items.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->order, i);
    EXPECT_TRUE(items[i]->inUse);
    EXPECT_TRUE(items[i]->available);
    EXPECT_EQ(items[i]->path.filename(), names[i]);
    EXPECT_FALSE(items[i]->globalID.isEmpty());
    // 32 x 24 is the size of the image Photo() writes.
    EXPECT_EQ(items[i]->docWidth, 32);
    EXPECT_EQ(items[i]->docHeight, 24);
    EXPECT_TRUE(controller.isEnabled(keys[i]));
  }
  ASSERT_NE(controller.mostSelectedViewItem(), nullptr);
  EXPECT_EQ(controller.mostSelectedViewItem()->key, keys[1]);
  EXPECT_TRUE(controller.mostSelectedViewItem()->mostSelected);

  // Loading again replaces the items: each key once, the flags fresh.
  controller.setEnabled(keys[2], false);
  EXPECT_FALSE(controller.isEnabled(keys[2]));
  ASSERT_EQ(controller.loadKeys({keys[2], keys[0]}, keys[0]), 0);
  // The new keys come first in the order given, and the dropped one moves to the end: loading b
  // and c leaves b, c, a.
  EXPECT_EQ(controller.viewItems().keys(), (QList<QVExploreKey>{keys[2], keys[0], keys[1]}));
  EXPECT_TRUE(controller.isEnabled(keys[2]));
  EXPECT_FALSE(controller.isEnabled(keys[1]));  // held from before, no longer printed
  // The pointers were collected before the second load, so they are dropped before the list is
  // filled again.
  items.clear();
  controller.viewItems().itemsForPrint(items);
  // Two, although keys() lists three: an item held from before stays in the collection but is not
  // printed.
  EXPECT_EQ(items.size(), 2);
}

TEST_F(PrintItems, EmptyListAddsNothingWhateverTheMostSelectedKey) {
  ASSERT_TRUE(sStarted);
  const QVExploreKey key = Photo("lone.jpg");
  QVPrintController controller(nullptr, nullptr);
  EXPECT_EQ(controller.loadKeys({}, key), 0);
  EXPECT_EQ(controller.printItemCount(), 0);
  // The key passed as most selected is valid and catalogued, yet it is not taken, because no item
  // was loaded for it.
  EXPECT_FALSE(controller.viewItems().mostSelectedKey().isValid());
  EXPECT_FALSE(controller.isEnabled(key));
  EXPECT_FALSE(controller.isEnabled(QVExploreKey()));
}

TEST_F(PrintItems, AKeyThatIsNoPhotoStopsTheLoad) {
  ASSERT_TRUE(sStarted);
  const QVExploreKey first = Photo("one.jpg");
  const QVExploreKey second = Photo("two.jpg");
  const QString text = QDir(sDir->path()).filePath("notes.txt");
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a photo");
  file.close();
  QVExploreKey notPhoto;
  // Getting a key for a text file succeeds, so the failure below comes from loadKeys() and not
  // from a bad key.
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(text), &notPhoto), 0);
  QVPrintController controller(nullptr, nullptr);
  // The load stops at the third key without undoing the first two, and the valid fourth is never
  // reached. The most selected key stays unset even though its item was loaded.
  EXPECT_NE(controller.loadKeys({first, second, notPhoto, Photo("three.jpg")}, first), 0);
  EXPECT_EQ(controller.viewItems().keys(), (QList<QVExploreKey>{first, second}));
  EXPECT_FALSE(controller.viewItems().mostSelectedKey().isValid());
}

TEST(PrintViewItems, OrderUseAndReloadMarks) {
  QVPrintViewItems items;
  const auto make = [](int64_t id, int32_t order) {
    auto* item = new QVPrintViewItem();
    item->key = QVExploreKey(1, id);
    item->order = order;
    // Only the item with order 1, id 3, is out of use.
    item->inUse = order != 1;
    // Any value other than -1 will do; it lets the check below see that the page number was reset.
    item->pageNumber = 3;
    return item;
  };
  // Id 4 is added after id 2 with the same order 0 and goes in front of it, which gives 4, 2, 3,
  // 1. The local reference ends with each pass, so the collection has to hold its own.
  for (const auto& [id, order] : {std::pair{1, 2}, {2, 0}, {3, 1}, {4, 0}}) {
    QVRef<QVPrintViewItem> item(make(id, order));
    items.add(item.get());
  }
  // Sorted by order; among equal orders the newest first.
  EXPECT_EQ(items.keys(), (QList<QVExploreKey>{QVExploreKey(1, 4), QVExploreKey(1, 2),
                                                QVExploreKey(1, 3), QVExploreKey(1, 1)}));
  QList<QVPrintViewItem*> printed;
  items.itemsForPrint(printed);
  EXPECT_EQ(printed.size(), 3);
  // The reset also reaches id 3, which is not in use.
  for (const QVExploreKey& key : items.keys()) EXPECT_EQ(items.find(key)->pageNumber, -1);

  QVPrintViewItem* item = items.find(QVExploreKey(1, 2));
  QVImageRef pixels = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 4, 4}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &pixels), 0);
  item->setPrintPixels(pixels);
  // The item took its own reference, so the test can give up the one it got from the create call.
  QVImageRelease(pixels);
  // Releasing the old image before retaining the new one could free it here, since both are the
  // same object.
  item->setPrintPixels(item->printPixels());  // the same image again stays alive
  EXPECT_EQ(QVImageGetWidth(item->printPixels()), 4);
  EXPECT_FALSE(item->needsToLoad());
  item->loadToken = 7;
  items.setSoftProof(true);
  EXPECT_TRUE(item->needsToLoad());  // the new proofing state clears the token
  item->loadToken = 9;
  EXPECT_FALSE(item->needsToLoad());  // a job is out
  EXPECT_FALSE(items.find(QVExploreKey(1, 1))->needsToLoad() &&
               items.find(QVExploreKey(1, 1))->loadToken != 0);

  items.setMostSelected(QVExploreKey(1, 3));
  EXPECT_EQ(items.mostSelectedItem(), items.find(QVExploreKey(1, 3)));
  items.setMostSelected(QVExploreKey(1, 99));
  // An unknown key clears the choice instead of leaving the earlier one, id 3, in place.
  EXPECT_EQ(items.mostSelectedItem(), nullptr);
  items.remove(QVExploreKey(1, 3));
  // Removing a key that is not held does nothing: of four items, only id 3 has gone.
  items.remove(QVExploreKey(1, 99));
  EXPECT_EQ(items.count(), 3);
  QVRef<QVExploreResultView> view(items.createResultView());
  EXPECT_EQ(view->keys(), items.keys());
  items.clear();
  EXPECT_EQ(items.count(), 0);
}

}  // namespace
