// The quick-edit tests' browse: the fixture folder catalogued with its files' marks, opened in a
// started browse over a host that shows the browse menus on the grid's window (their keys work
// there as on the menu bar), and the catalogue's and the cells' marks of a photo.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "BRController.h"
#include "BRGridController.h"
#include "BRMenuController.h"
#include "BRMenuView.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "HMSettings.h"
#include "KTZPresetBrowser.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"

namespace browsetest {

// The marks the catalogue holds for a photo: rating, label number (0 none), like/dislike bits.
struct Marks {
  int rating = -99;
  int label = -99;
  int flag = -99;
  QDateTime capture;
  bool operator==(const Marks& o) const { return rating == o.rating && label == o.label && flag == o.flag; }
};

inline Marks CatalogueMarks(const QVExploreKey& key) {
  Marks marks;
  QVExploreBaseItem* item = nullptr;
  QVExploreService::sharedInstance()->readCopy(key, 0, &item);
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
    QVExploreItemLocker lock(media);
    marks.rating = media->rating();
    marks.label = media->label();
    marks.flag = media->userFlags() & 6;
    marks.capture = media->captureDate();
  }
  if (item) item->Release();
  return marks;
}

// A host whose menu bar is the grid's window: each added menu's items are the window's actions.
class MenuBarHost : public KTZHostTestBase {
 public:
  void addMenu(QMenu* menu) override {
    shown.append(menu);
    if (window) window->addActions(AllActions(menu));
  }
  void removeMenu(QMenu* menu) override {
    shown.removeAll(menu);
    if (window)
      for (QAction* action : AllActions(menu)) window->removeAction(action);
  }
  static QList<QAction*> AllActions(QMenu* menu) {
    QList<QAction*> all;
    for (QAction* action : menu->actions()) {
      if (action->menu())
        all += AllActions(action->menu());
      else if (!action->isSeparator())
        all.append(action);
    }
    return all;
  }
  KTZPresetBrowser* presetBrowser() override { return presets; }
  KTZPresetBrowser* filterBrowser() override { return filters; }
  QWidget* window = nullptr;
  QList<QMenu*> shown;
  KTZPresetBrowser* presets = nullptr;  // borrowed; none unless a test gives one
  KTZPresetBrowser* filters = nullptr;  // borrowed; none unless a test gives one
};

class MenuBarBrowse : public HostHolder<MenuBarHost>, public StartedBrowse {
 public:
  MenuBarBrowse() : StartedBrowse(&host) {}
};

// The fixture folder catalogued (its files' ratings and labels read), opened in a browse whose
// menus sit on the grid's window.
class BrowseEditsTest : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    HMSettings::sharedInstance()->setBrowseDoAutoAdvance(false);
    HMSettings::sharedInstance()->setBrowseShowEditMultipleMetaDataWarning(true);
    ServicesTest::SetUp();
    ASSERT_EQ(QVExploreService::sharedInstance()->catalogFolderSync({fRootKey}, 12, 2, {}), 0);
    fBrowse = std::make_unique<MenuBarBrowse>();
    BRController& controller = *fBrowse->controller;
    // The menus were handed over at activation: hand them again with the window known.
    ASSERT_EQ(controller.deactivate(), 0);
    fBrowse->host.window = &fBrowse->view;
    ASSERT_EQ(controller.activate(), 0);
    ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
    ASSERT_TRUE(WaitFor([&] { return controller.gridController()->count() > 0; }, 20000));
    fBrowse->view.activateWindow();
    fBrowse->view.setFocus();
    QApplication::processEvents();
  }
  void TearDown() override {
    fBrowse.reset();
    ServicesTest::TearDown();
  }
  BRController& controller() { return *fBrowse->controller; }
  BRGridController* grid() { return fBrowse->controller->gridController(); }
  BRMenuView* menus() { return controller().menuController()->menuView(); }
  QVExploreKey photo(int i) { return keyOf(jpeg(i)); }
  // The badge record the cell of key shows (the grid's record of it).
  BItemMetadataParams badge(const QVExploreKey& key) {
    BItemMetadataParams params;
    grid()->getMetadataParams(key, params);
    return params;
  }
  void select(const QList<int>& photos) {
    QList<QVExploreKey> keys;
    for (int i : photos) keys << photo(i);
    controller().setSelection(keys, true);
  }
  std::unique_ptr<MenuBarBrowse> fBrowse;
};

}  // namespace browsetest
