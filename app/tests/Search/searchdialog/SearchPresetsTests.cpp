// Saved searches and the last search in the preset service: saved, listed, applied back into the
// same rows, renamed and deleted; the last search restored when the window is shown; a saved
// search whose data does not parse is listed, and applying it answers 1005 and keeps the rows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>

#include "BRFilterSearchCriteriaEditor.h"
#include "BRSearchDlg.h"
#include "BRSearchPresets.h"
#include "CBaseCore.h"
#include "CatalogueSuite.h"
#include "QVExploreSearchNode.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtPath.h"

namespace {

using namespace QVExploreSearch;

class SearchPresets : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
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
    BRSearchDlg::shutdownForTesting();
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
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
  dialog->reset(false);
  EXPECT_TRUE(dialog->criteriaEditors().isEmpty());
  ASSERT_EQ(dialog->applyStyle(id), 0);
  EXPECT_EQ(dialog->criteriaEditors().size(), 2);
  EXPECT_EQ(dialog->getMatchOperator(), 2);
  EXPECT_EQ(Json(), before);
  // Updated, renamed, deleted.
  dialog->criteriaEditors().first()->setValue("city");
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
  EXPECT_EQ(dialog->applyStyle(id), 1016);
}

TEST_F(SearchPresets, LastSearchComesBackAndStaysOutOfTheList) {
  const QString before = Json();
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
  QVRef<QVNDPresetWrapper> bad(new QVNDPresetWrapper(QByteArray("{\"op\": \"drop\""), QString()));
  bad->setUuid("bad-search");
  bad->setName("Broken");
  bad->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  bad->setVisibleToUser(true);
  bad->setPluginIDs({BRSearchPresets::kPluginID});
  bad->setCategories({BRSearchPresets::kCategory});
  ASSERT_EQ(QVNDService::sharedInstance()->savePreset(bad.get(), false, QString()), 0);
  dialog->populateStyleMenu();
  EXPECT_GE(dialog->presetBox()->findData("bad-search"), 0);
  const QString before = Json();
  EXPECT_EQ(dialog->applyStyle("bad-search"), 1005);
  EXPECT_EQ(Json(), before);
  EXPECT_EQ(dialog->presetGuid(), keep);
}

}  // namespace
