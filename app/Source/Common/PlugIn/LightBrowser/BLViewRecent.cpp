// The start page's recent photos strip: set-up and teardown, following the controller's recent
// photos, the context menu (reveal, delete), the double click and the strip's keyboard.
#include <QAction>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "BLCtrlr.h"
#include "BLView.h"
#include "BLViewForm.h"
#include "HMConduitMgr.h"
#include "HMHostConfig.h"
#include "HMUtils.h"
#include "QVBookmark.h"
#include "QVBookmarkManager.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPath.h"
#include "QVRecentFilmstrip.h"
#include "QVRecentFilmstripLeader.h"
#include "QVRecentItemControler.h"
#include "QVWidgets.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

// The catalogue's changes of listed photos, on its bus thread: a key that changed and a photo
// renamed or moved, handed to the view's thread.
class BLView::RecentCatalogueListener : public QVExploreService::IListener {
 public:
  explicit RecentCatalogueListener(BLView* view) : fView(view) {}
  // Runs on the bus thread and only sorts. Keys {A, B} with A valid and different from B become
  // the pair (A, B) in rekeyed. Keys {A} or {A, A} go to moved as A, provided the change carries
  // kHintPath, and are dropped otherwise.
  void message(const QList<_QVExploreServiceChange>& changes) override {
    QList<QPair<QVExploreKey, QVExploreKey>> rekeyed;
    QList<QVExploreKey> moved;
    for (const _QVExploreServiceChange& change : changes) {
      // The empty test also guards the at(0) calls below.
      if (change.kind != _QVExploreServiceChange::kChanged || change.keys.isEmpty()) continue;
      if (change.keys.size() >= 2 && change.keys.at(0).isValid() && change.keys.at(0) != change.keys.at(1))
        rekeyed.append({change.keys.at(0), change.keys.at(1)});
      else if (change.hints & _QVExploreServiceChange::kHintPath)
        moved.append(change.keys.at(0));
    }
    if (rekeyed.isEmpty() && moved.isEmpty()) return;
    // The lambda captures this local pointer instead of the listener, which ~BLView() may have
    // released by the time the queued call runs.
    BLView* view = fView;
    // Both lists are captured by value because message() has returned before the call runs. With
    // the view as context object, Qt runs the lambda in the view's thread and drops it if the view
    // is destroyed first.
    QMetaObject::invokeMethod(view, [view, rekeyed, moved] { view->followRecentChanges(rekeyed, moved); },
                              Qt::QueuedConnection);
  }

 private:
  // Not owned: the view creates this listener and gives it up in its own destructor.
  BLView* fView;
};

// Applies one batch from the listener in the view's thread. However many photos the batch touches,
// the strip is refreshed once at the end, and not at all when none of them was in the list.
void BLView::followRecentChanges(const QList<QPair<QVExploreKey, QVExploreKey>>& rekeyed,
                                 const QList<QVExploreKey>& moved) {
  if (!fRecentItems) return;
  bool changed = false;
  // The call stands left of the || so that it runs for each pair. With the operands swapped, the
  // first success would short-circuit the rest and leave later photos under their old keys.
  for (const auto& [from, to] : rekeyed) changed = fRecentItems->rekey(from, to) || changed;
  for (const QVExploreKey& key : moved) changed = fRecentItems->followPath(key) || changed;
  if (!changed) return;
  fRecentLeader->setDatasetView(fRecentItems->resultView());
  updateRecentThumbnails();
}

// The order matters: the list needs the watcher, the leader needs the list's adaptor and result
// view, and updateRecentWidget() returns without effect until fRecentFilmstrip is set.
void BLView::initializeRecentFilmstrip() {
  BLCtrlr* ctrl = controller();
  // As a child of the view, the watcher is deleted by Qt after the body of ~BLView() has run, so
  // it outlives fRecentItems, which was given a pointer to it.
  fRecentWatcher = new QFileSystemWatcher(this);
  fRecentItems = new QVRecentItemControler(fRecentWatcher);
  // Started by the host catalogue application, the strip begins empty and fills as photos open.
  if (ctrl->hasRecentFiles() && !HMConduitMgr::sharedInstance()->hostIsLightroom())
    fRecentItems->load(ctrl->recentFiles());

  fRecentFilmstrip = new QVRecentFilmstrip(fForm->graphicsView, this);
  // Held by reference count: the destructor gives it up with Release(), not with delete.
  fRecentLeader = new QVRecentFilmstripLeader();
  fRecentLeader->setModelAdaptor(fRecentItems->modelAdaptor());
  fRecentLeader->doubleClickHandler = [this](const QVExploreKey& key) { onDoubleClickRecentPhoto(key); };
  fRecentFilmstrip->setLeader(fRecentLeader);
  fRecentLeader->setDatasetView(fRecentItems->resultView());

  connect(ctrl, &BLCtrlr::updateRecentFileSignal, this, &BLView::updateRecentFileSlot);
  connect(ctrl, &BLCtrlr::updateRecentFileLaterSignal, this, &BLView::updateRecentFileLaterSlot);

  updateRecentWidget();
  initRecentContextMenu();

  connect(fRecentWatcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
    // The signal also comes for a file that was only rewritten. Such a photo still exists under
    // its path, so the list stays as it is.
    if (QFileInfo::exists(path)) return;
    // A photo the catalogue has followed to its new name stays; a gone one leaves the strip.
    for (const QVExploreKey& key : fRecentItems->keys())
      if (fRecentItems->itemPath(key) == path && fRecentItems->followPath(key)) return;
    fRecentItems->removeItem(path);
    fRecentLeader->setDatasetView(fRecentItems->resultView());
    updateRecentThumbnails();
  });
  // With recent photos this forces a hide and show of the strip; without any the second call
  // leaves it hidden. Having the view as context keeps the timer from firing into a destroyed
  // view.
  QTimer::singleShot(kRecentStartRefreshMs, this, [this] {
    updateRecentThumbnails();
    fRecentFilmstrip->setVisible(false);
    fRecentFilmstrip->setVisible(controller()->hasRecentFiles());
  });
  // The strip takes focus: arrows move the current photo, Enter opens it, the Menu key opens
  // its context menu.
  fForm->graphicsView->installEventFilter(this);
  // Without a running service no listener is made, and the null fRecentListener tells the
  // destructor that there is nothing to remove.
  if (QVExploreService::sRunning) {
    fRecentListener = new RecentCatalogueListener(this);
    QVExploreService::sharedInstance()->addListener(fRecentListener, 100);
  }
}

// Takes things down in the reverse direction of their use: first the sources of calls (listener,
// controller signals, event filter), then the strip, then the leader, and last the list whose
// adaptor the leader used.
BLView::~BLView() {
  if (fRecentListener) {
    // Unregistered before its reference is dropped, so that the service does not keep an entry for
    // a listener that has been given up.
    QVExploreService::sharedInstance()->removeListener(fRecentListener);
    fRecentListener->Release();
    fRecentListener = nullptr;
  }
  if (fRecentFilmstrip) {
    // From here on no signal of the controller can start a slot on the half dismantled strip.
    disconnect(controller(), &BLCtrlr::updateRecentFileSignal, this, &BLView::updateRecentFileSlot);
    disconnect(controller(), &BLCtrlr::updateRecentFileLaterSignal, this, &BLView::updateRecentFileLaterSlot);
    fForm->graphicsView->removeEventFilter(this);
    // The strip lets go of the leader and the leader of the list's pictures before the list goes.
    delete fRecentFilmstrip;
    // The null pointer makes updateRecentWidget() and the other methods that test it return early.
    fRecentFilmstrip = nullptr;
    // The adaptor comes from fRecentItems, deleted below. Detaching it here matters even if
    // Release() does not drop the last reference to the leader.
    fRecentLeader->setModelAdaptor(nullptr);
    fRecentLeader->Release();
    fRecentLeader = nullptr;
  }
  delete fRecentItems;
}

// Shows or hides the strip together with its bottom area, and picks up the colour profile of the
// display the view is on.
void BLView::updateRecentWidget() {
  if (!fRecentFilmstrip) return;
  BLCtrlr* ctrl = controller();
  const bool visible = ctrl->hasRecentFiles();
  QString name;
  // Zero means that a name was found. With any other result the strip and the controller keep the
  // profile they had.
  if (HMUtils::GetWidgetColorProfileName(this, name) == 0) {
    fRecentFilmstrip->browserController()->setDisplayProfile(name);
    ctrl->displayProfileName = name;
  }
  fRecentFilmstrip->setVisible(visible);
  fForm->bottomWidget->setVisible(visible);
}

// Uses the profile name the controller holds from an earlier updateRecentWidget(). The set-up
// calls that method before the first refresh here, so a name found then is already in place.
void BLView::updateRecentThumbnails() {
  if (fRecentFilmstrip) fRecentFilmstrip->updateThumbnails(controller()->displayProfileName, controller()->recentFiles());
  updateRecentWidget();
}

// Puts the photo into the list, or refreshes it there. An invalid key changes nothing.
void BLView::updateRecentFileSlot(const QVExploreKey& inKey) {
  if (!fRecentFilmstrip || !inKey.isValid()) return;
  bool changed = false;
  fRecentItems->update(inKey, changed);
  if (!fRecentLeader) return;
  // The leader gets a new result view only when the list itself changed; otherwise the one it has
  // still fits.
  if (changed) {
    fRecentLeader->setDatasetView(fRecentItems->resultView());
    updateRecentWidget();
  }
  // Told even when the list is unchanged, because the photo behind the key can have changed while
  // its place has not. The leader may have no follower, hence the test.
  if (IFilmstripFollower* follower = fRecentLeader->follower()) follower->itemChanged(inKey);
  updateRecentThumbnails();
}

// Ignores the key: after the delay the whole strip is refreshed, not a single photo. The strip is
// tested inside the timer call, since its state at that moment counts.
void BLView::updateRecentFileLaterSlot(const QVExploreKey&) {
  QTimer::singleShot(kRecentLaterRefreshMs, this, [this] {
    updateRecentThumbnails();
    if (!fRecentFilmstrip) return;
    fRecentFilmstrip->setVisible(false);
    fRecentFilmstrip->setVisible(controller()->hasRecentFiles());
  });
}

QMenu* BLView::createRecentContextMenu() {
  auto* menu = new QMenu(fForm->graphicsView);
  QVWidgetsInitStyledMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, &BLView::onAboutToShowRecentContextMenu);
  return menu;
}

// The actions have fixed places: 0 reveals the photo, 1 deletes it. In a store build place 0 stays
// null, so code that walks fRecentActions must test each entry.
void BLView::initRecentContextMenu() {
  fRecentMenu = createRecentContextMenu();
  fRecentActions = {nullptr, nullptr};
  if (!HMHostConfig::sharedInstance()->mStoreBuild) {
    // The desktop's file browser, by the project's name for it.
    fRecentActions[0] = fRecentMenu->addAction(tr("Show in File Manager"));
    // The key is read when the action fires, not when it is connected, so one menu serves
    // whichever photo was clicked last.
    connect(fRecentActions[0], &QAction::triggered, this, [this] {
      if (fRecentContextKey.isValid()) showPhotoLocation(fRecentContextKey);
    });
    fRecentMenu->addSeparator();
  }
  fRecentActions[1] = fRecentMenu->addAction(tr("Delete Photo"));
  connect(fRecentActions[1], &QAction::triggered, this, [this] {
    if (fRecentContextKey.isValid()) deleteRecentPhoto(fRecentContextKey);
  });
  // The menu and its actions exist by now in either case; in a sandbox the graphics view's request
  // signal is just not connected to it.
  if (BLCtrlr::isSandboxed()) return;
  fForm->graphicsView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fForm->graphicsView, &QWidget::customContextMenuRequested, this, &BLView::requestRecentContextMenu);
}

// Expects pos in viewport coordinates, which is what both the view's signal and the Menu key
// branch of eventFilter() deliver.
void BLView::requestRecentContextMenu(const QPoint& pos) {
  // Cleared first, so that a click beside the photos does not leave the previous photo as the
  // target of the actions.
  fRecentContextKey = QVExploreKey();
  if (!fRecentFilmstrip || !fRecentMenu) return;
  const QVExploreKey key = fRecentFilmstrip->keyAtPos(pos);
  if (!key.isValid()) return;
  fRecentContextKey = key;
  // popup() returns at once, while the menu is still open. The key therefore has to live in a
  // member until an action is triggered.
  fRecentMenu->popup(fForm->graphicsView->viewport()->mapToGlobal(pos));
}

void BLView::onAboutToShowRecentContextMenu() {
  for (QAction* action : std::as_const(fRecentActions))
    if (action) action->setEnabled(fRecentContextKey.isValid());
}

void BLView::showPhotoLocation(const QVExploreKey& inKey) { controller()->showPhotoLocation(inKey); }

void BLView::deleteRecentPhoto(const QVExploreKey& inKey) {
  if (!fRecentLeader) return;
  // The list is touched only after the controller reports success; on false the photo stays in the
  // strip.
  if (!controller()->deleteRecentPhoto(inKey)) return;
  fRecentItems->removeItem(inKey);
  fRecentLeader->setDatasetView(fRecentItems->resultView());
  updateRecentThumbnails();
}

// Opens a recent photo, for the double click as well as for Enter. A photo without a path in the
// list gets a warning, a list refresh and a log entry, and is not opened.
void BLView::onDoubleClickRecentPhoto(const QVExploreKey& key) {
  if (!fRecentItems) return;
  const QString path = fRecentItems->itemPath(key);
  if (path.isEmpty()) {
    // The list no longer holds the photo: it is named by the path its key gives, so the box
    // never names an empty file.
    QString named;
    // The service may be null. When it is not, the call has added a reference, which the Release()
    // below gives back.
    if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
      QVQtPath keyPath;
      if (service->pathFromKey(key, &keyPath) == 0) named = keyPath.path();
      service->Release();
    }
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), HMHostConfig::sharedInstance()->productName(),
                             tr("File not found '%1'").arg(named), ZarvoMessageBox::Ok, ZarvoMessageBox::NoButton);
    // One missing photo means that the list may be out of date, so all of it is checked; the strip
    // is redrawn only if that changed something.
    if (fRecentItems->updateItems()) {
      fRecentLeader->setDatasetView(fRecentItems->resultView());
      updateRecentThumbnails();
    }
    QVLogWithParams(1, CFSTR("BLView"), 1059, CFSTR("onDoubleClickRecentPhoto - File Not Found: %s"),
                    named.toLocal8Bit().constData());
    QV_LOG_EVENT(1059);
    return;
  }
  // The checkout is tried only when sandbox access is lacking. Its failure is logged but does not
  // stop the open below.
  if (!QVBookmark::hasSandboxAccess(path, false) && QVBookmarkManager::checkOutPath(QVQtPath(path)) != 0)
    QVLogUTF8("Export: could not checkout path %s.\n", path.toUtf8().constData());
  controller()->open(key);
}

// Returns true for Enter and Menu even when no photo is current, so the graphics view does not see
// these keys. Other events, the arrow keys among them, go to the base and on to the view.
bool BLView::eventFilter(QObject* watched, QEvent* event) {
  if (fRecentFilmstrip && watched == fForm->graphicsView && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    ZarvoFilmstripController* strip = fRecentFilmstrip->browserController();
    const QVExploreKey current = strip->mostSelectedKey();
    // Qt reports the main key as Key_Return and the one on the keypad as Key_Enter.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (current.isValid()) onDoubleClickRecentPhoto(current);
      return true;
    }
    if (key->key() == Qt::Key_Menu) {
      const int index = strip->indexOfKey(current);
      // A negative index means that the strip has no cell for the current key, so there is no
      // place to open the menu at.
      if (index >= 0) {
        const QRect cell = strip->layout().cellRect(index);
        // The cell lies in scene coordinates and mapFromScene() turns its centre into viewport
        // ones. requestRecentContextMenu() then finds the photo again by that point, just as for a
        // mouse click.
        requestRecentContextMenu(fForm->graphicsView->mapFromScene(QPointF(cell.center())));
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
