// The filmstrip controller.
#include "ZarvoFilmstripController.h"

#include <QScrollBar>

#include "BrowserItem.h"
#include "IFilmstripLeader.h"
#include "ZarvoBrowserMetadataDelegate.h"
#include "ZarvoFilmstripModel.h"
#include "ZarvoGraphicsView.h"

// Ties a strip of cells to a leader. Selection changes, double clicks and the visible keys go out
// to the leader; dataset, picture and metadata changes come in and become updates of the strip or
// its cells. setLeader exchanges the leader together with its badge delegate, the model's leader
// and the edit handler, holding a counted reference to the leader and to the delegate. The signal
// handlers of initController read fLeader when they fire, so a new leader needs no new
// connections. The destructor undoes these links.
ZarvoFilmstripController::ZarvoFilmstripController(ZarvoGraphicsView* view, ZarvoBrowserModel* model, QObject* parent,
                                                   bool standalone)
    : ZarvoBrowserController(kGraphicsViewMode, 0, view, model, parent, true), fStandalone(standalone) {
  setLabelOptions(-1, -1, 3);
  if (auto* strip = qobject_cast<ZarvoFilmstripModel*>(model))
    connect(strip->reducer(), &ZarvoFilmstripReducer::pictureReduced, this, &ZarvoFilmstripController::newImageAvailable);
}

ZarvoFilmstripController::~ZarvoFilmstripController() {
  // Goes first, while the reference to the leader is still held, and drops the delegate's
  // registrations for this controller.
  setMetadataDelegate(nullptr);
  if (fLeader) {
    // The pictures asked for this strip's cells name its render context, which goes with it.
    fLeader->forgetRenderContext(renderContext());
    fLeader->setFollower(nullptr);
    fLeader->Release();
  }
  if (auto* strip = qobject_cast<ZarvoFilmstripModel*>(model())) strip->setLeader(nullptr);
}

void ZarvoFilmstripController::initController() {
  // A second call would connect the signals again and report each selection change to the leader
  // twice.
  if (fInitialised) return;
  fInitialised = true;
  connect(this, &ZarvoBrowserController::browseItemSelectionChanged, this, [this] {
    if (fLeader) fLeader->selectionChanged(mostSelectedKey());
  });
  connect(this, &ZarvoBrowserController::itemDoubleClicked, this, [this](const QVExploreKey& key) {
    if (fLeader) fLeader->doubleClick(key);
  });
}

void ZarvoFilmstripController::setLeader(IFilmstripLeader* leader) {
  if (leader == fLeader) return;
  if (leader) leader->AddRef();
  // The badges come from the leader's delegate, which also passes on the catalogue's changes; the
  // old one goes while its leader still lives.
  ZarvoBrowserMetadataDelegate* delegate = leader ? leader->metadataDelegate() : nullptr;
  setMetadataDelegate(delegate);
  // setMetadataDelegate took its own reference, so the one received from metadataDelegate is given
  // back here.
  if (delegate) delegate->Release();
  if (fLeader) {
    fLeader->forgetRenderContext(renderContext());
    fLeader->setFollower(nullptr);
    fLeader->Release();
  }
  fLeader = leader;
  // With the remembered keys gone, the new leader gets its cache hints even if the same cells stay
  // visible.
  fHintedKeys.clear();
  if (auto* strip = qobject_cast<ZarvoFilmstripModel*>(model())) strip->setLeader(leader);
  if (fLeader) {
    fLeader->setFollower(this);
    setEditHandler(fLeader->editHandler());
  }
  updateForModelChanges();
}

void ZarvoFilmstripController::setMetadataDelegate(ZarvoBrowserMetadataDelegate* delegate) {
  if (delegate == fMetadataDelegate) return;
  // The new delegate is registered before the old one is let go. The early return above keeps a
  // repeated call from registering twice.
  if (delegate) {
    delegate->AddRef();
    delegate->registerWithExploreService();
    delegate->registerForUpdates(this);
  }
  if (fMetadataDelegate) {
    fMetadataDelegate->unregisterForUpdates(this);
    fMetadataDelegate->unregisterWithExploreService();
    fMetadataDelegate->Release();
  }
  fMetadataDelegate = delegate;
}

void ZarvoFilmstripController::setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) {
  if (item && fMetadataDelegate && item->key().isValid()) {
    BItemMetadataParams params;
    // When get fails, the item's metadata isn't touched here and the base class still runs.
    if (fMetadataDelegate->get(item->key(), params) == 0) item->setMetadata(params);
  }
  ZarvoBrowserController::setBrowserItemMetaData(item, scheduleUpdate);
}

void ZarvoFilmstripController::horizontallyCenterSelection() {
  int index = indexOfKey(mostSelectedKey());
  if (index < 0) {
    const QList<int> selected = selectedIndexes();
    if (selected.isEmpty()) return;
    // Without a most selected cell in the grid the first selected index is centred; with no
    // selection nothing scrolls.
    index = selected.first();
  }
  if (!view()) return;
  updateGrid(false);
  const QRect cell = layout().cellRect(index);
  QScrollBar* bar = view()->horizontalScrollBar();
  // A cell centred at 1000 in a viewport 600 wide scrolls to 700. The scroll bar clamps to its
  // range, so cells near either end stay off centre.
  bar->setValue(cell.center().x() - view()->viewport()->width() / 2);
  updatePositions(false);
}

void ZarvoFilmstripController::datasetChanged() {
  updateForModelChanges();
  // Emitted after the strip's own update, so listeners run when that call has returned.
  emit leaderDatasetChanged();
}

void ZarvoFilmstripController::newImageAvailable(const QVExploreKey& key) { scheduleBrowserItemUpdate(key); }

void ZarvoFilmstripController::itemChanged(const QVExploreKey& key) { scheduleBrowserItemUpdate(key); }

void ZarvoFilmstripController::itemMetadataChanged(const QVExploreKey& key) { scheduleBrowserItemMetaDataUpdate(key); }

void ZarvoFilmstripController::rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  ZarvoBrowserController::rekey(oldKey, newKey);
}

void ZarvoFilmstripController::updatePositions(bool resized) {
  ZarvoBrowserController::updatePositions(resized);
  const QList<QVExploreKey> keys = visibleKeys();
  // Hints are sent only when the visible keys differ from the last ones sent, so a small scroll
  // over the same cells doesn't call the leader.
  if (fLeader && keys != fHintedKeys) {
    fHintedKeys = keys;
    fLeader->setCacheHints(keys);
  }
}

void ZarvoFilmstripController::configureBrowserItem(BrowserItem* item, ZarvoBrowserModelItem* modelItem) {
  ZarvoBrowserController::configureBrowserItem(item, modelItem);
  if (fLeader) item->setEditHandler(fLeader->editHandler());
}
