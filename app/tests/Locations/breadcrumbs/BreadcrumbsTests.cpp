// The breadcrumb row: the folder row from "Home", a mounted volume's name or "/", the same path
// without a controller, view types outside the four builders, and the photo of the detail and
// compare views after the row.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "BRBreadcrumbMgr.h"
#include "BRBrowseOptionsBar.h"
#include "BRController.h"
#include "BrowseFixtures.h"
#include "FakeVolumesSupport.h"
#include "QVExploreService.h"

namespace {

QStringList Texts(const BRBreadcrumbMgr& manager) {
  QStringList texts;
  for (const BRBreadcrumbMgr::Item& item : manager.items()) texts << item.text;
  return texts;
}

class Breadcrumbs : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    ASSERT_TRUE(fMounts.isValid());
    fCard = fakevolumes::Install(fMounts.path());
    ASSERT_TRUE(QDir().mkpath(fCard + "/DCIM/100"));
    fController = new BRController(nullptr);
  }
  void TearDown() override {
    delete fController;
    fakevolumes::Remove();
    ServicesTest::TearDown();
  }
  QTemporaryDir fMounts;
  QString fCard;
  BRController* fController = nullptr;
};

// Linux rows: under the home folder the row starts at "Home", under a mounted volume at its
// name, anywhere else at "/"; without a controller every row starts at "/". Each item leads to
// its folder's key.
TEST_F(Breadcrumbs, FolderRowsStartAtHomeAVolumeOrTheRoot) {
  const QString home = QDir::cleanPath(qEnvironmentVariable("ZELK_HOME"));
  QStringList homeParts = home.split('/', Qt::SkipEmptyParts);
  struct Row {
    bool withController;
    QString path;
    QStringList texts;
  };
  const QStringList cardParts = fCard.split('/', Qt::SkipEmptyParts);
  const Row rows[] = {
      {true, fRoot, {"Home", "photos"}},
      {true, home, {"Home"}},
      {true, fCard + "/DCIM/100", {"CARD", "DCIM", "100"}},
      {true, "/usr/share", {"/", "usr", "share"}},
      {true, "/", {"/"}},
      {false, fRoot, QStringList{"/"} + homeParts + QStringList{"photos"}},
      {false, fCard + "/DCIM", QStringList{"/"} + cardParts + QStringList{"DCIM"}},
  };
  for (const Row& row : rows) {
    BRBreadcrumbMgr manager(row.withController ? fController : nullptr, nullptr);
    manager.buildFolderBreadcrumbs(QVQtPath(row.path, true));
    EXPECT_EQ(Texts(manager), row.texts) << row.withController << " " << row.path.toStdString();
  }
  // The items lead to their folders: the last one to the folder shown, "Home" to the home.
  BRBreadcrumbMgr manager(fController, nullptr);
  manager.buildFolderBreadcrumbs(QVQtPath(fRoot, true));
  ASSERT_EQ(manager.items().size(), 2);
  EXPECT_EQ(manager.items().last().key, fRootKey);
  QVExploreKey homeKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(home, true), &homeKey), 0);
  EXPECT_EQ(manager.items().first().key, homeKey);
}

TEST_F(Breadcrumbs, TypesOutsideTheFourBuildersLeaveTheRow) {
  BRBreadcrumbMgr manager(fController, nullptr);
  manager.buildFolderBreadcrumbs(QVQtPath(fRoot, true));
  const QStringList before = Texts(manager);
  for (const int type : {0, 5, 8, -1}) {
    manager.buildBreadcrumbs(type, fRootKey);
    EXPECT_EQ(Texts(manager), before) << type;
  }
  manager.buildBreadcrumbs(3, fRootKey);
  EXPECT_EQ(Texts(manager), QStringList{"Search Results"});
}

// The detail and compare components add the shown photo's name (leading nowhere) after the
// location's row; the compare one appends its text also when empty, the detail one does not;
// a view that shows nothing adds nothing.
TEST_F(Breadcrumbs, TheDetailAndCompareComponentsEndTheRowWithThePhoto) {
  BRBrowseOptionsBar bar;
  BRBreadcrumbMgr manager(fController, &bar);
  QVExploreKey photo;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/p03.jpg"), &photo), 0);
  bool shows = true;
  QString text;
  auto func = [&](QVExploreKey& key, QString& out) {
    key = photo;
    out = text;
    return shows;
  };
  manager.setDetailViewFunc(func);
  manager.setCompareViewFunc(func);
  struct Row {
    bool compare;
    bool shows;
    QString text;
    QStringList items;
    QStringList appended;
  };
  const Row rows[] = {
      {false, true, "", {"Home", "photos", "p03.jpg"}, {}},
      {true, true, "", {"Home", "photos", "p03.jpg"}, {""}},
      {false, true, "2 of 12", {"Home", "photos", "p03.jpg"}, {"2 of 12"}},
      {true, false, "", {"Home", "photos"}, {}},
  };
  for (const Row& row : rows) {
    manager.buildFolderBreadcrumbs(QVQtPath(fRoot, true));
    shows = row.shows;
    text = row.text;
    if (row.compare)
      manager.buildCompareViewComponent();
    else
      manager.buildDetailViewComponent();
    EXPECT_EQ(Texts(manager), row.items) << row.compare << row.shows;
    EXPECT_EQ(manager.appendedTexts(), row.appended) << row.compare << row.shows;
    EXPECT_FALSE(manager.items().last().key.isValid() && row.shows) << "the photo's item leads nowhere";
    ASSERT_EQ(bar.breadcrumbs().size(), row.items.size());
  }
  EXPECT_EQ(manager.rowText(), QStringLiteral("Home > photos"));
}

}  // namespace
