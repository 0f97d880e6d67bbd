// Saved searches and the last search in the preset service: saved, listed, applied back into the
// same rows, renamed and deleted; the last search restored when the window is shown; a saved
// search whose data does not parse is listed, and applying it answers 1005 and keeps the rows;
// "Always Search" keeps the place a search of the current photos was saved in and goes back there.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QPushButton>
#include <QStringList>

#include "BRFilterSearchCriteriaEditor.h"
#include "BRGridOnlyController.h"
#include "BRSearchDlg.h"
#include "BRSearchPresets.h"
#include "CBaseCore.h"
#include "CatalogueSuite.h"
#include "QVExploreSearchContext.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtPath.h"
#include "ZarvoMessageBox.h"

namespace {

using namespace QVExploreSearch;

// The tests compare definitions and not counts, so the catalogue needs no photos. Each test starts
// with two rows, name and rating, joined by match 2, and with a preset store of its own.
class SearchPresets : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    // The service is shared by the whole process; it is reset and pointed at this test's temporary
    // directory so that searches saved by another test are not listed here.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation = QVQtPath(store.path() + QStringLiteral("/NDService"));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    dialog = BRSearchDlg::sharedInstance();
    dialog->reset(false);
    ASSERT_TRUE(dialog->setSource(BRSearchDlg::kCatalogedFolders));
    dialog->addCriteriaEditor(kFieldName, kSearchOpStartsWith)->setValue("beach");
    dialog->addCriteriaEditor(kFieldRating, kSearchOpGreaterThanOrEqual)->setValue("4");
    dialog->setMatchType(2);
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp(): the dialog first, then the service. The store
    // directory is a member and goes only after TearDown(), so it is still there while the service
    // shuts down.
    BRSearchDlg::shutdownForTesting();
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  // The whole definition as text, so that one comparison covers the rows and the match operator.
  QString Json() {
    QVRef<QVExploreSearchNode> node(dialog->createSearchParams());
    return node->toString();
  }
  QTemporaryDir store;
  BRSearchDlg* dialog = nullptr;
};

TEST_F(SearchPresets, SavedSearchRoundTrip) {
  const QString before = Json();
  const QString id = dialog->createNewUserStyle("Beach days");
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(dialog->presetGuid(), id);
  EXPECT_GE(dialog->presetBox()->findData(id), 0) << "listed in the box";
  EXPECT_TRUE(BRSearchPresets::nameExists("beach DAYS")) << "names are compared in any case";
  // Emptied first, so that the rows found after applyStyle() can have come only from the saved
  // search.
  dialog->reset(false);
  EXPECT_TRUE(dialog->criteriaEditors().isEmpty());
  ASSERT_EQ(dialog->applyStyle(id), 0);
  EXPECT_EQ(dialog->criteriaEditors().size(), 2);
  EXPECT_EQ(dialog->getMatchOperator(), 2);
  EXPECT_EQ(Json(), before);
  // Updated, renamed, deleted.
  dialog->criteriaEditors().first()->setValue("city");
  // The update is written by id from a node, and read back into a new node, so the check does not
  // depend on what the dialog holds.
  QVRef<QVExploreSearchNode> changed(dialog->createSearchParams());
  ASSERT_EQ(BRSearchPresets::update(id, changed.get()), 0);
  QVRef<QVExploreSearchNode> read(new QVExploreSearchNode());
  ASSERT_EQ(BRSearchPresets::load(id, read.get()), 0);
  EXPECT_EQ(read->toString(), changed->toString());
  EXPECT_EQ(BRSearchPresets::nameOf(id), QStringLiteral("Beach days")) << "an update keeps the name";
  ASSERT_EQ(BRSearchPresets::rename(id, "Cities"), 0);
  EXPECT_EQ(BRSearchPresets::nameOf(id), QStringLiteral("Cities"));
  ASSERT_EQ(BRSearchPresets::remove(id), 0);
  EXPECT_TRUE(BRSearchPresets::savedSearches().isEmpty());
  // An id that is no longer stored answers 1016, unlike data that does not parse, which answers
  // 1005.
  EXPECT_EQ(dialog->applyStyle(id), 1016);
}

TEST_F(SearchPresets, LastSearchComesBackAndStaysOutOfTheList) {
  const QString before = Json();
  // The last search goes into the store as well, yet savedSearches() must leave it out, or users
  // would see an entry they did not save.
  dialog->saveStickySettings();
  EXPECT_TRUE(BRSearchPresets::savedSearches().isEmpty()) << "the last search is no saved search";
  dialog->reset(false);
  dialog->restoreStickySettings();
  EXPECT_EQ(dialog->criteriaEditors().size(), 2);
  EXPECT_EQ(dialog->sourceType(), BRSearchDlg::kCatalogedFolders);
  EXPECT_EQ(Json(), before);
}

TEST_F(SearchPresets, DataThatDoesNotParseIsListedAndKeepsTheDefinition) {
  // A saved search made elsewhere whose data is no search.
  const QString keep = dialog->createNewUserStyle("Good");
  ASSERT_FALSE(keep.isEmpty());
  // The JSON object is never closed. Everything else is filled in as for a proper saved search, so
  // it is listed and fails only when applied.
  QVRef<QVNDPresetWrapper> bad(new QVNDPresetWrapper(QByteArray("{\"op\": \"drop\""), QString()));
  bad->setUuid("bad-search");
  bad->setName("Broken");
  bad->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  bad->setVisibleToUser(true);
  bad->setPluginIDs({BRSearchPresets::kPluginID});
  bad->setCategories({BRSearchPresets::kCategory});
  ASSERT_EQ(QVNDService::sharedInstance()->savePreset(bad.get(), false, QString()), 0);
  // The preset was saved straight into the service, past the dialog, so the box has to be filled
  // again.
  dialog->populateStyleMenu();
  EXPECT_GE(dialog->presetBox()->findData("bad-search"), 0);
  const QString before = Json();
  EXPECT_EQ(dialog->applyStyle("bad-search"), 1005);
  EXPECT_EQ(Json(), before);
  EXPECT_EQ(dialog->presetGuid(), keep);
}

// A browser that shows one place and records where it is sent.
class PlaceController : public BRGridOnlyController {
 public:
  QVExploreKey currentViewKey() const override { return shown; }
  // Goes to the place registered for the path; for a path not in keyOfPath the hash gives a
  // default key, so no place is shown, and the answer is still 0.
  int openPath(const QVQtPath& path, bool, bool) override {
    opened.append(path.path());
    shown = keyOfPath.value(path.path());
    return 0;
  }
  // Changes the place without adding to opened, so opened tells of navigation by path alone.
  int selectAlbum(const QVExploreKey& key, bool, bool, const QVExploreKey&) override {
    shown = key;
    return 0;
  }
  bool showSubFolders() const override { return subfolders; }
  void setShowSubFolders(bool show, bool) override { subfolders = show; }
  QVExploreKey shown;
  QHash<QString, QVExploreKey> keyOfPath;
  QStringList opened;
  bool subfolders = false;
};

TEST_F(SearchPresets, AlwaysSearchKeepsThePlaceOfTheCurrentPhotosAndGoesBackThere) {
  const QString shots = QDir(sDir->path()).filePath("shots");
  ASSERT_TRUE(QDir().mkpath(shots));
  QVExploreBaseItem* folder = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->discoverFolder(QVQtPath(shots, true), &folder), 0);
  PlaceController browser;
  browser.shown = folder->key();
  // Keyed by the folder's own path text, because openPath() looks it up by exact string. Key and
  // path are read before the release that follows.
  browser.keyOfPath.insert(folder->path().path(), folder->key());
  browser.subfolders = true;
  folder->Release();
  BRSearchDlg::initialize(nullptr, &browser);
  // Handing over a controller must keep the existing dialog; otherwise the pointer taken in
  // SetUp() would no longer be the one in use.
  ASSERT_EQ(BRSearchDlg::sharedInstance(), dialog);
  // The row is offered for the current photos of a folder shown, for nothing else.
  struct Case {
    int32_t source;
    bool placeShown;
    bool offered;
  };
  for (const Case& c : {Case{BRSearchDlg::kCurrentPhotos, true, true}, Case{BRSearchDlg::kCatalogedFolders, true, false},
                        Case{BRSearchDlg::kCurrentPhotos, false, false}}) {
    const QVExploreKey keep = browser.shown;
    // A default key means no place is shown. The real one is put back after each case, as the rest
    // of the test needs it.
    if (!c.placeShown) browser.shown = QVExploreKey();
    ASSERT_TRUE(dialog->setSource(c.source));
    EXPECT_EQ(dialog->isSaveContextEnabled(), c.offered) << c.source << " " << c.placeShown;
    browser.shown = keep;
  }
  // Saved with the place; applied from elsewhere, it goes there and ticks the box again.
  ASSERT_TRUE(dialog->setSource(BRSearchDlg::kCurrentPhotos));
  dialog->alwaysSearchBox()->setChecked(true);
  const QString id = dialog->createNewUserStyle("Here");
  ASSERT_FALSE(id.isEmpty());
  QVRef<QVExploreSearchNode> stored(new QVExploreSearchNode());
  ASSERT_EQ(BRSearchPresets::load(id, stored.get()), 0);
  ASSERT_NE(stored->context(), nullptr);
  EXPECT_EQ(stored->context()->key(), browser.shown);
  EXPECT_EQ(stored->context()->name(), QStringLiteral("shots"));
  EXPECT_TRUE(stored->context()->showSubfolders());
  const QVExploreKey place = browser.shown;
  // The browser is moved away and subfolders switched off, so both must be restored from the
  // stored context for the checks to pass.
  browser.shown = QVExploreKey();
  browser.subfolders = false;
  dialog->reset(false);
  EXPECT_FALSE(dialog->alwaysSearch());
  ASSERT_EQ(dialog->applyStyle(id), 0);
  EXPECT_EQ(browser.opened, QStringList{QDir::cleanPath(shots)});
  EXPECT_EQ(browser.shown, place);
  EXPECT_TRUE(browser.subfolders);
  EXPECT_TRUE(dialog->alwaysSearch());
  EXPECT_EQ(dialog->criteriaEditors().size(), 2) << "the rules come after the place";
  // The last search kept with its place but no saved search: back there, the box not ticked.
  auto* resetButton = dialog->findChild<QPushButton*>("mResetBtn");
  ASSERT_NE(resetButton, nullptr);
  // Drops the link to the saved search "Here", so that what is stored next is a last search
  // belonging to none. The source has to survive the reset, since the box is offered for the
  // current photos alone.
  resetButton->click();
  EXPECT_TRUE(dialog->presetGuid().isEmpty());
  ASSERT_EQ(dialog->sourceType(), BRSearchDlg::kCurrentPhotos);
  dialog->alwaysSearchBox()->setChecked(true);
  dialog->saveStickySettings();
  browser.shown = QVExploreKey();
  // Still holds the navigation from applyStyle(); cleared so that the size of 1 below counts the
  // restore only.
  browser.opened.clear();
  dialog->reset(false);
  dialog->restoreStickySettings();
  EXPECT_EQ(browser.opened.size(), 1);
  EXPECT_FALSE(dialog->alwaysSearch());
  // A place that is gone: one warning, nothing navigated, the box unticked.
  QStringList boxes;
  // Answers the warning at once, so the test does not wait for a user, and records its text. The
  // lambda refers to the local list, so the responder is removed again once the call is done.
  ZarvoMessageBox::setResponder([&boxes](const ZarvoMessageBoxRecord& box) {
    boxes.append(box.title + ": " + box.text);
    return QStringLiteral("OK");
  });
  QVRef<QVExploreSearchContext> gone(new QVExploreSearchContext(QVExploreKey(1, 987654321), "Trip", "guid", false));
  browser.opened.clear();
  // Ticked beforehand so that the last check shows the failed apply unticking it.
  dialog->alwaysSearchBox()->setChecked(true);
  EXPECT_FALSE(dialog->applyContext(gone.get(), true));
  ZarvoMessageBox::setResponder({});
  EXPECT_EQ(boxes, QStringList{"Search Location is not Valid: The saved search location \"Trip\" was not found."});
  EXPECT_TRUE(browser.opened.isEmpty());
  EXPECT_FALSE(dialog->alwaysSearch());
  // The browser is a local and is destroyed before TearDown() shuts the dialog down, so the dialog
  // must let go of the pointer here.
  BRSearchDlg::sharedInstance()->forgetController(&browser);
}

}  // namespace
