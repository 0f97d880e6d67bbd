// The "Add Layers" chooser over the catalogue: its size over the parent and the column slider's
// range, start and remembered count; accepted and cancelled runs; the next chooser opening where
// the last was left; Extras and back to Folders; the extras' default folders and the search that
// keeps "Small" and "LUTs" out; what the small browser refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include "BRGridController.h"
#include "EditDocsSupport.h"
#include "HMAssetMgr.h"
#include "HMBrowseChooser.h"
#include "HMBrowseChooserController.h"
#include "HMSettings.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "QVCoreStackLayer.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationUtil.h"
#include "ZarvoSmallBigSliderWidget.h"

namespace {

// Fixture for the chooser tests. The last location, the top-level extras and the two grid settings
// live outside any chooser, so SetUp resets them; otherwise one test's folder or column count
// would leak into the next.
class LayerChooser : public editdocstest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before the settings are touched.
    if (HasFatalFailure()) return;
    HMBrowseChooser::lastLocation() = QVExploreKey();
    HMBrowseChooser::topLevelExtras() = QVExploreKey();
    // 0 counts as "never stored", which makes the chooser fall back to the browse grid's setting,
    // 4 here.
    HMSettings::sharedInstance()->setChooseFileDialogGridSize(0);
    HMSettings::sharedInstance()->setLastBrowseGridSetting(4);
    parent.resize(1000, 800);
  }
  // Makes the directory if it is not there yet, has the service catalogue it and returns its key.
  // When no item comes back the expectation is recorded and an empty key returned, so the test
  // goes on.
  QVExploreKey Folder(const QString& path) {
    QDir().mkpath(path);
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->discoverFolder(QVQtPath(path, true), &item), 0);
    QVRef<QVExploreBaseItem> held(item);
    return item ? item->key() : QVExploreKey();
  }
  // Runs the chooser, doing act once it waits for the user.
  static bool Run(HMBrowseChooser& chooser, const QVExploreKey& start, QList<QVPhotoLocation*>& out,
                  const std::function<void()>& act) {
    // Has to be queued before runDialog, which returns only when the dialog is finished. The zero
    // timer fires from the dialog's event loop, and act must end the run itself, by a click or by
    // closing. With the chooser as context, act is dropped if the chooser is destroyed first.
    QTimer::singleShot(0, &chooser, act);
    return chooser.runDialog(start, out);
  }
  QWidget parent;
};

TEST_F(LayerChooser, SizeAndColumnSliderFollowTheParent) {
  struct Case {
    QSize parent;
    int stored;  // "ChooseFileDialogGridSize"
    // Three quarters of the parent, cut to whole pixels only at the end: 1001 - 250.25 = 750.75
    // gives 750, while cutting the quarter to 250 first would give 751.
    QSize size;
    // The chooser's width over 153, rounded down and held to at most 12: 750 / 153 = 4.9 gives 4.
    int maxColumns;
    int startColumns;
  } cases[] = {
      {{1000, 800}, 0, {750, 600}, 4, 4},   // never stored: the browse grid's setting
      {{2600, 800}, 0, {1950, 600}, 12, 4},  // 1950 / 153 would allow 12.7
      {{2600, 1000}, 9, {1950, 750}, 12, 9},
      {{1001, 801}, 0, {750, 600}, 4, 4},   // a quarter of 1001 is 250.25, of 801 200.25
  };
  for (const Case& c : cases) {
    HMSettings::sharedInstance()->setChooseFileDialogGridSize(c.stored);
    // The setting and the parent's size must both be in place before the chooser is constructed,
    // since its size and slider are checked straight after.
    parent.resize(c.parent);
    HMBrowseChooser chooser(QStringLiteral("Add Layers"), &parent);
    EXPECT_EQ(chooser.size(), c.size) << c.parent.width();
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Add Layers"));
    EXPECT_EQ(chooser.columnSlider()->minimum(), 3);
    EXPECT_EQ(chooser.columnSlider()->maximum(), c.maxColumns) << c.parent.width();
    EXPECT_EQ(chooser.columnSlider()->value(), c.startColumns) << c.parent.width();
    EXPECT_EQ(chooser.columnSlider()->maximumWidth(), 160);
    EXPECT_TRUE(chooser.columnSlider()->invertedAppearance());
  }
}

TEST_F(LayerChooser, AcceptCancelAndTheNextChooserStartsWhereTheLastWasLeft) {
  const QVExploreKey first = Photo(QStringLiteral("a.jpg"));
  Photo(QStringLiteral("b.jpg"));
  const QVExploreKey folder = Folder(photos);
  const QVExploreKey other = Folder(home + QStringLiteral("/other"));
  QList<QVPhotoLocation*> out;
  {
    // Lives in its own block so that it is destroyed before the stored column count and last
    // location are read below.
    HMBrowseChooser chooser(QStringLiteral("Add Layers"), &parent);
    // Cancel and closing the window: false, the list untouched.
    for (const auto& cancel : std::vector<std::function<void()>>{[&] { chooser.cancelButton()->click(); },
                                                                   [&] { chooser.close(); }}) {
      EXPECT_FALSE(Run(chooser, folder, out, cancel));
      EXPECT_TRUE(out.isEmpty());
    }
    // Add as Layer with nothing selected: true and no location.
    EXPECT_TRUE(Run(chooser, folder, out, [&] { chooser.addButton()->click(); }));
    EXPECT_TRUE(out.isEmpty());
    // A photo selected: its location comes back.
    EXPECT_TRUE(Run(chooser, folder, out, [&] {
      EXPECT_EQ(chooser.controller()->gridController()->selectKeys({first}), 1);
      chooser.addButton()->click();
    }));
    // Fatal, because out[0] below needs an element.
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0]->exploreKey(), first);
    // The list holds raw pointers, so clear() alone would drop them without releasing the
    // locations.
    QVPhotoLocationUtil::Release(out);
    out.clear();
    // The columns chosen and the folder shown are kept when the chooser goes.
    chooser.columnSlider()->setValue(3);
    EXPECT_EQ(chooser.controller()->gridController()->numColumns(), 3);
    // Differs from the folder the runs started in, so the later checks can tell the last place
    // shown from the start passed in.
    chooser.openKey(other);
  }
  EXPECT_EQ(HMSettings::sharedInstance()->chooseFileDialogGridSize(), 3);
  EXPECT_EQ(HMBrowseChooser::lastLocation(), other);
  HMBrowseChooser second(QStringLiteral("Add Layers"), &parent);
  EXPECT_EQ(second.columnSlider()->value(), 3) << "the stored count wins over the browse grid's";
  EXPECT_FALSE(Run(second, folder, out, [&] { second.cancelButton()->click(); }));
  EXPECT_EQ(second.controller()->currentKey(), other) << "opened where the last chooser was, not at the start";
}

TEST_F(LayerChooser, ExtrasAndBackToFoldersAndTheirFolders) {
  const QString user = HMAssetMgr::sharedInstance()->extrasPath(true).path();
  // With an empty path the folders below would be made at the root of the file system.
  ASSERT_FALSE(user.isEmpty());
  // Both folders must exist before the search runs; without them it would have nothing to keep out
  // and the check of the names would prove nothing.
  QDir().mkpath(user + QStringLiteral("/Small"));
  QDir().mkpath(user + QStringLiteral("/LUTs"));
  const QVExploreKey folder = Folder(photos);
  HMBrowseChooser chooser(QStringLiteral("Add Layers"), &parent);
  // The extras' default folders are made under the user's extras, in that order, and only there.
  for (const char* name : {"Backgrounds", "Textures", "Borders"}) EXPECT_TRUE(QDir(user + "/" + name).exists()) << name;
  const QString factory = HMAssetMgr::sharedInstance()->extrasPath(false).path();
  EXPECT_FALSE(QDir(factory + QStringLiteral("/Backgrounds")).exists());
  QList<QVPhotoLocation*> out;
  EXPECT_FALSE(Run(chooser, folder, out, [&] {
    EXPECT_TRUE(chooser.foldersToggle()->isChecked());
    chooser.extrasToggle()->click();
    EXPECT_TRUE(chooser.extrasToggle()->isChecked());
    EXPECT_FALSE(chooser.foldersToggle()->isChecked());
    EXPECT_TRUE(chooser.controller()->extrasMode());
    EXPECT_EQ(chooser.controller()->crumbs(), QStringList{"Extras"});
    // The search of the extras keeps their "Small" and "LUTs" folders out.
    QVRef<QVExploreSearchNode> node(chooser.controller()->createSearchParams());
    QVExploreResultView* view = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->searchAdvancedSync(node.get(), nullptr, &view), 0);
    QVRef<QVExploreResultView> held(view);
    QStringList names;
    for (int i = 0; i < view->count(); ++i) {
      // Starts as null, so a position that yields no item is skipped below.
      QVExploreBaseItem* item = nullptr;
      view->itemAtCopy(i, 0, &item);
      QVRef<QVExploreBaseItem> owned(item);
      if (item) names << item->name();
    }
    // Sorted so that the comparison does not depend on the order in which the search returns the
    // folders.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Backgrounds", "Borders", "Textures"}));
    chooser.foldersToggle()->click();
    EXPECT_EQ(chooser.controller()->currentKey(), folder) << "back to the folder shown before";
    EXPECT_FALSE(chooser.controller()->extrasMode());
    QVRef<QVExploreSearchNode> plain(chooser.controller()->createSearchParams());
    EXPECT_EQ(plain->leftNode(), nullptr) << "outside the extras only the kinds of items count";
    chooser.cancelButton()->click();
  }));
}

TEST_F(LayerChooser, TheSmallBrowserRefusesWhatItCannotDo) {
  HMBrowseChooser chooser(QStringLiteral("Add Layers"), &parent);
  HMBrowseChooserController* controller = chooser.controller();
  const QVExploreKey photo = Photo(QStringLiteral("r.jpg"));
  EXPECT_EQ(controller->rotate({photo}, QVCoreRotateDirection(1)), 1025);
  EXPECT_EQ(controller->addUrlsToAlbum(QVExploreKey(), {}, true), 1025);
  controller->metadataEdit({photo}, BItemMetadataParams());
  // metadataEdit returns no result code, so its refusal is read from this flag.
  EXPECT_TRUE(controller->metadataEditRefused());
  // Starts false, so a true afterwards can only have been written by the call.
  bool matches = false;
  EXPECT_EQ(controller->keyMatchesFilter(photo, matches), 0);
  EXPECT_TRUE(matches);
  EXPECT_EQ(controller->open(QVQtPath(home + QStringLiteral("/missing"), true)) != 0, true);
}

}  // namespace

namespace {

TEST_F(LayerChooser, TheEditModulesAddLayersOpensTheChooserAndAddsThePhotosChosen) {
  const QVExploreKey photo = Photo(QStringLiteral("layer.jpg"), 40, 30);
  const QVExploreKey folder = Folder(photos);
  // insertLayer takes no start folder, so the chooser is steered to the photo's folder through the
  // last location.
  HMBrowseChooser::lastLocation() = folder;
  // As the program gives it at its start.
  PCController::setLayerFileChooser(&HMBrowseChooser::chooseLayerFiles);
  layeropssupport::EditOverOneLayer edit;
  edit.start(QStringLiteral("Base"));
  ASSERT_FALSE(HasFatalFailure());
  struct Case {
    const char* name;
    bool choose;
    QStringList layers;
  };
  // Both passes work on the same document, so the order matters: the cancelled one must leave
  // "Base" alone before the second adds to it.
  for (const Case& c : {Case{"cancelled", false, {"Base"}}, Case{"a photo chosen", true, {"Base", "layer"}}}) {
    SCOPED_TRACE(c.name);
    bool opened = false;
    // The chooser the controller opens, answered once it is shown and waits for the user.
    QTimer poll;
    // insertLayer blocks while the chooser is open and the test holds no pointer to it, so a
    // repeating timer looks through the top-level widgets until it is visible.
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* chooser = qobject_cast<HMBrowseChooser*>(widget);
        // Stopping the timer prevents later ticks but not the rest of this loop, so opened keeps a
        // second chooser from being answered in the same pass.
        if (!chooser || !chooser->isVisible() || opened) continue;
        opened = true;
        poll.stop();
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Add Layers"));
        EXPECT_EQ(chooser->controller()->currentKey(), folder);
        if (c.choose) {
          EXPECT_EQ(chooser->controller()->gridController()->selectKeys({photo}), 1);
          chooser->addButton()->click();
        } else {
          chooser->cancelButton()->click();
        }
      }
    });
    poll.start();
    edit.controller->insertLayer();
    // Needed when no chooser appeared: the timer is then still running and opened is still false.
    poll.stop();
    EXPECT_TRUE(opened);
    QStringList names;
    for (int i = 0; i < edit.doc->numLayers(); ++i) names << edit.doc->layerAtIndex(i)->name();
    // The new layer comes after "Base" and takes the file's name without its extension.
    EXPECT_EQ(names, c.layers);
  }
  // One entry after both passes, although insertLayer ran twice.
  EXPECT_EQ(edit.stack.count(), 1);
  edit.stop();
  // The file chooser is set for the whole class, so it is cleared to keep it from reaching later
  // tests.
  PCController::setLayerFileChooser({});
}

}  // namespace
