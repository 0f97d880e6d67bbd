// Fuzz target: arbitrary bytes as a saved search node (QVExploreSearchNode::loadJson). A node
// that loads must write a JSON form that loads to the same text, and its search over a small
// catalogue must give exactly the photos the in-memory filter matches.
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "QVExploreFilter.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"

namespace {

// Builds six photos in a temporary directory on the first input and answers the searches of later
// inputs from the same catalogue. A node's result view is checked photo by photo against the
// filter, then a search sorted by the service is checked against a sort of that view. Input that
// does not load, or a search that returns an error, ends quietly; a disagreement aborts. The
// constructor's order matters: the service starts before the photos are stored, keywords need the
// photos' keys, and the items are fetched last, after all of these changes.
struct Catalogue {
  QTemporaryDir dir;
  QVExploreService* service = QVExploreService::sharedInstance();
  QList<QVExploreBaseItem*> items;
  QVExploreFilterTools* tools = nullptr;

  Catalogue() {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    bool upgrade = false;
    if (service->initialize(nullptr, &params, false, upgrade) != 0) std::abort();
    QVExploreBaseItem* root = nullptr;
    QDir().mkpath(dir.path() + "/p");
    service->discoverFolder(QVQtPath(dir.path() + "/p", true), &root);
    if (root) root->Release();
    // Values on which a database's text matching and an in-memory comparison can easily differ:
    // the LIKE wildcard %, a quote, non-ASCII letters in both cases, a ligature and the Kelvin
    // sign, empty text beside an absent field, and numbers where other photos hold text.
    const QList<QJsonObject> props{{{"city", "Zürich"}, {"title", "50% off"}, {"aperture", 2.8}},
                                   {{"city", "ÅNGSTRÖM"}, {"artists", QJsonArray{"Ann"}}, {"sublocation", ""},
                                    {"model", "EOS R"}, {"country", "Österreich"}},
                                   {},
                                   {{"description", "it's"}, {"make", "Canon"}, {"city", ""}, {"model", 7},
                                    {"country", "österreich"}},
                                   {{"title", QString::fromUtf8("Straße \uFB01nal \u212Aelvin")}},
                                   {{"city", 5}, {"state", "zürich"}}};
    QList<QVExploreKey> keys;
    // Each property varies on its own cycle: photos 0 and 3 are nef, ratings run 0 to 5, labels 0,
    // 1, 2, 3, 0, 1. Sizes go from 1000 x 3000 to 6000 x 3000, with photo 2 square. No image files
    // are written, only paths set.
    for (int k = 0; k < 6; ++k) {
      auto* photo = new QVExplorePhoto();
      photo->setPath(QVQtPath(dir.path() + QStringLiteral("/p/%1.%2").arg(k).arg(k % 3 ? "jpg" : "nef")));
      photo->setRating(k % 6);
      photo->setLabel(k % 4);
      photo->setSize(1000 * (k + 1), 3000);
      // Photo 2 has no capture date and, by the list above, no metadata either, so conditions on
      // absent values have a photo to meet. The others stay valid dates: k = 5 gives 26 November
      // 2023, 15:00.
      if (k != 2)
        photo->setCaptureDate(QDateTime(QDate(2018 + k, 1 + 2 * k, 1 + 5 * k), QTime(3 * k, 0), Qt::UTC));
      photo->setMetadata(props[k % props.size()]);
      if (service->update(photo, 0, "fuzz") != 0) std::abort();
      keys.append(photo->key());
      photo->Release();
    }
    // Keywords in levels (a keyword with children holds more photos than a year: the join order
    // then finds the keyword's photos among the year's).
    if (service->addKeyword({keys[0], keys[1], keys[4]}, QStringLiteral("Places|Europe|K\u00f6ln"), "fuzz") != 0 ||
        service->addKeyword({keys[3]}, QStringLiteral("Places"), "fuzz") != 0 ||
        service->addKeyword({keys[5]}, QStringLiteral("People"), "fuzz") != 0)
      std::abort();
    QVExploreResultView* all = nullptr;
    if (service->searchAdvancedSync(nullptr, nullptr, &all) != 0) std::abort();
    for (int k = 0; k < all->count(); ++k) {
      QVExploreBaseItem* item = nullptr;
      // These references are kept for the life of the process, because every input runs the filter
      // over them after the view is released.
      all->itemAtCopy(k, 0, &item);
      if (item) items.append(item);
    }
    all->Release();
    tools = service->createToolsForFilter();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Catalogue* catalogue = new Catalogue();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  if (node->loadJson(bytes) != 0) return 0;
  QVRef<QVExploreSearchNode> again(new QVExploreSearchNode());
  // The texts of the two nodes are compared, not the bytes, since the input may be spaced or
  // ordered differently from what createData writes.
  if (again->loadJson(node->createData()) != 0 || again->toString() != node->toString()) std::abort();
  QVExploreResultView* view = nullptr;
  const int rc = catalogue->service->searchAdvancedSync(node.get(), nullptr, &view);
  if (rc == 0) {
    for (QVExploreBaseItem* item : catalogue->items) {
      const bool matched = QVExploreFilter::matchAdvanced(node.get(), item, true, true, catalogue->tools);
      // Checked both ways: a photo the search missed and a photo it should not have returned both
      // abort.
      if (matched != view->contains(item->key())) {
        fprintf(stderr, "MISMATCH %s memory=%d sql=%d count=%d\n", qPrintable(item->name()), matched, view->contains(item->key()), view->count());
        std::abort();
      }
    }
  }
  if (rc == 0) {
    // Sorted by capture date (over the photo table alone where the node allows): the same keys, in
    // the order the whole statement's sort gives them.
    QVRef<QVExploreSortParams> capture(new QVExploreSortParams());
    capture->setSortType(QVExploreSortParams::kSortCapture);
    QVExploreResultView* sorted = nullptr;
    // The unsorted search of this node has just succeeded, so an error here can only come with the
    // sorting and counts as a failure.
    if (catalogue->service->searchAdvancedSync(node.get(), capture.get(), &sorted) != 0) std::abort();
    int copied = 0;
    uint64_t revision = 0;
    QVExploreResultView* expected = view->sortedCopy(capture.get(), &copied, &revision);
    if (!expected || sorted->keys() != expected->keys()) {
      fprintf(stderr, "SORTED MISMATCH count=%d sorted=%d\n", view->count(), sorted->count());
      std::abort();
    }
    expected->Release();
    sorted->Release();
  }
  // The view starts as null and is released whatever the return code, if the search set one.
  if (view) view->Release();
  return 0;
}
