// The import Destination pane's menu over a catalogue of the test's own: its headings and rows
// (recent destinations, catalogued folders, the current browse location, the chooser), what each
// row does to the destination and the recent destinations (a new one in front, five at most, one
// already there keeping its place), the destination a pane starts with,
// and what a record loaded into it adds to the recent ones.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "BRImportDestinationPane.h"
#include "BRImportParams.h"
#include "BRViewLocation.h"
#include "CBaseCore.h"
#include "CatalogueSuite.h"
#include "HMSettings.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"

namespace {

// The menu's rows: a folder row by its folder, a separator as "---", other rows by their text.
QStringList MenuRows(QComboBox* box) {
  QStringList rows;
  for (int i = 0; i < box->count(); ++i) {
    if (box->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator")
      rows << "---";
    else
      rows << box->itemText(i);
  }
  return rows;
}

QStandardItem* Item(QComboBox* box, int row) {
  auto* model = qobject_cast<QStandardItemModel*>(box->model());
  return model ? model->item(row) : nullptr;
}

class ImportDestinationMenu : public apptest::CatalogueSuite {
 protected:
  static void SetUpTestSuite() {
    apptest::ConfigureEdition();
    CatalogueSuite::SetUpTestSuite();
  }
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      return QString();
    });
    for (const char* name : {"A", "B", "C", "Browsed", "Chosen", "Album"}) {
      fFolders[name] = fDir.path() + "/" + name;
      ASSERT_TRUE(QDir().mkpath(fFolders[name]));
    }
    HMSettings::sharedInstance()->setImportRecentlyUsedDestinationPaths({});
  }
  void TearDown() override {
    BRImportDestinationPane::setChooseFolderHook({});
    ZarvoMessageBox::setResponder({});
  }
  // A browse location of the folder, as the browse controller records it (type, key, path).
  QVRef<BRViewLocation> FolderLocation(const QString& folder) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->discoverFolder(QVQtPath(folder, true), &item), 0);
    QVRef<QVExploreBaseItem> held(item);
    return QVRef<BRViewLocation>(new BRViewLocation(BRViewLocation::kFolder, item ? item->key() : QVExploreKey(), folder));
  }
  void StoreRecent(const QStringList& recent) { HMSettings::sharedInstance()->setImportRecentlyUsedDestinationPaths(recent); }
  QStringList StoredRecent() const { return HMSettings::sharedInstance()->getImportRecentlyUsedDestinationPaths(); }
  static QComboBox* Menu(BRImportDestinationPane& pane) { return pane.findChild<QComboBox*>("mDestinationComboBox"); }

  QTemporaryDir fDir;
  QMap<QString, QString> fFolders;
  QStringList fBoxes;
};

}  // namespace

// The rows in their order, the headings shown and not chosen, the destination's row checked and
// current, "Current Browse Location" offered only where the browse shows a folder.
TEST_F(ImportDestinationMenu, RowsUnderTheirHeadings) {
  const QString a = fFolders["A"], b = fFolders["B"], browsed = fFolders["Browsed"];
  StoreRecent({a, b});
  QVRef<BRViewLocation> folder = FolderLocation(browsed);
  // An album: a catalogue item without a folder (its key is no folder's), and no location at all.
  QVRef<BRViewLocation> album(new BRViewLocation(BRViewLocation::kAlbum, QVExploreKey(), QString()));
  const struct {
    const char* name;
    BRViewLocation* location;
    bool browseOffered;
  } cases[] = {{"a folder browsed", folder.get(), true}, {"an album browsed", album.get(), false}, {"no location", nullptr, false}};
  const QStringList catalogued = BRImportDestinationPane::cataloguedFolders();
  ASSERT_TRUE(catalogued.contains(browsed)) << "the browsed folder was catalogued";
  QStringList cataloguedShown;
  for (const QString& path : catalogued) cataloguedShown.prepend(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BRImportDestinationPane pane(c.location);
    QVRef<BRImportParams> params(new BRImportParams());
    params->destinationPath = QVQtPath(b, true);
    pane.setParams(params.get());
    QComboBox* menu = Menu(pane);
    const QStringList expected = QStringList{"Recent Locations", a, b, "---", "Cataloged Folders"} + cataloguedShown +
                                 QStringList{"---", "Current Browse Location", "Choose..."};
    EXPECT_EQ(MenuRows(menu), expected);
    for (const char* heading : {"Recent Locations", "Cataloged Folders"}) {
      QStandardItem* item = Item(menu, menu->findText(heading));
      ASSERT_NE(item, nullptr);
      EXPECT_FALSE(item->isEnabled()) << heading;
      EXPECT_TRUE(item->font().italic()) << heading;
      EXPECT_TRUE(menu->itemData(menu->findText(heading)).toString().isEmpty());
    }
    EXPECT_EQ(Item(menu, menu->findText("Current Browse Location"))->isEnabled(), c.browseOffered);
    EXPECT_EQ(menu->currentIndex(), 2) << "the destination's row";
    EXPECT_EQ(menu->currentText(), b);
    EXPECT_EQ(menu->toolTip(), b);
    for (int row = 0; row < menu->count(); ++row) {
      QStandardItem* item = Item(menu, row);
      const bool folderRow = item && !menu->itemData(row).toString().isEmpty() &&
                             menu->itemData(row).toString().startsWith('/');
      if (!folderRow) continue;
      EXPECT_TRUE(item->isCheckable()) << row;
      EXPECT_EQ(item->checkState(), row == 2 ? Qt::Checked : Qt::Unchecked) << row;
    }
  }
}

// No catalogue (no "Cataloged Folders") and nothing browsed: the Pictures folder is the first
// destination, and "Current Browse Location" is not offered.
TEST(ImportDestinationMenuAlone, NothingBrowsedStartsInPictures) {
  apptest::ConfigureEdition();
  HMSettings::sharedInstance()->setImportRecentlyUsedDestinationPaths({});
  BRImportDestinationPane pane(nullptr);
  QComboBox* menu = pane.findChild<QComboBox*>("mDestinationComboBox");
  const QString pictures = QDir::cleanPath(QVQtPathUtils::picturesPath().path());
  EXPECT_EQ(MenuRows(menu), (QStringList{"Recent Locations", pictures, "---", "Current Browse Location", "Choose..."}));
  EXPECT_FALSE(Item(menu, 3)->isEnabled());
  EXPECT_EQ(pane.destination(), pictures);
  HMSettings::sharedInstance()->setImportRecentlyUsedDestinationPaths({});
}

// Each row chosen in turn: a folder row makes its folder the destination and keeps the recent
// order; "Current Browse Location" and a folder chosen are added in front, without a change
// signal; a chooser cancelled keeps everything.
TEST_F(ImportDestinationMenu, EachRowChosen) {
  const QString a = fFolders["A"], b = fFolders["B"], c = fFolders["C"], browsed = fFolders["Browsed"],
                chosen = fFolders["Chosen"];
  StoreRecent({a, b, c});
  QVRef<BRViewLocation> location = FolderLocation(browsed);
  BRImportDestinationPane pane(location.get());
  QVRef<BRImportParams> start(new BRImportParams());
  start->destinationPath = QVQtPath(a, true);
  pane.setParams(start.get());
  QComboBox* menu = Menu(pane);
  QSignalSpy changes(&pane, &BRImportDestinationPane::paramsChanged);
  QString answer;
  int asked = 0;
  BRImportDestinationPane::setChooseFolderHook([&] {
    ++asked;
    return answer;
  });
  const struct {
    QString row;          // the row's text
    QString answer;       // the chooser's answer ("": Cancel)
    QString destination;  // afterwards
    QStringList recent;   // afterwards, in the pane and stored
    int changed;          // paramsChanged emitted
    int asks;             // chooser shown
  } steps[] = {
      {c, "", c, {a, b, c}, 1, 0},
      {a, "", a, {a, b, c}, 1, 0},
      {"Current Browse Location", "", browsed, {browsed, a, b, c}, 0, 0},
      {"Choose...", chosen, chosen, {chosen, browsed, a, b, c}, 0, 1},
      {"Choose...", "", chosen, {chosen, browsed, a, b, c}, 0, 1},
      {b, "", b, {chosen, browsed, a, b, c}, 1, 0},
      {"Current Browse Location", "", browsed, {chosen, browsed, a, b, c}, 0, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE((step.row + " " + step.answer).toStdString());
    answer = step.answer;
    const int signalsBefore = changes.count();
    const int askedBefore = asked;
    const int row = menu->findText(step.row);
    ASSERT_GE(row, 0);
    menu->setCurrentIndex(row);
    EXPECT_EQ(pane.destination(), step.destination);
    EXPECT_EQ(pane.recentDestinations(), step.recent);
    EXPECT_EQ(StoredRecent(), step.recent);
    EXPECT_EQ(changes.count() - signalsBefore, step.changed);
    EXPECT_EQ(asked - askedBefore, step.asks);
    EXPECT_EQ(menu->currentText(), step.destination) << "the menu shows the destination";
    QVRef<BRImportParams> read(new BRImportParams());
    pane.getParams(read.get(), false);
    EXPECT_EQ(read->destinationPath.path(), step.destination);
  }
  EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join("\n").toStdString();
}

// The destination a pane starts with and what it adds to the recent ones: with none stored, the
// browse folder; a record's destination; a record without one, the browse folder again.
TEST_F(ImportDestinationMenu, WhatAPaneStartsWithAndWhatLoadingAdds) {
  const QString a = fFolders["A"], b = fFolders["B"], browsed = fFolders["Browsed"], chosen = fFolders["Chosen"];
  QVRef<BRViewLocation> location = FolderLocation(browsed);
  const struct {
    const char* name;
    QStringList stored;
    const char* loaded;  // "-": no record; "": a record without a destination
    QString destination;
    QStringList recent;
  } cases[] = {
      {"nothing stored, no record", {}, "-", browsed, {browsed}},
      {"nothing stored, a record", {}, "Chosen", chosen, {chosen, browsed}},
      {"stored, no record", {a, b}, "-", browsed, {browsed, a, b}},
      {"stored, a record of one stored", {a, b}, "B", b, {a, b}},
      {"stored, a record of another", {a, b}, "Chosen", chosen, {chosen, a, b}},
      {"stored, a record without a destination", {a, b}, "", browsed, {browsed, a, b}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRecent(c.stored);
    BRImportDestinationPane pane(location.get());
    if (QString(c.loaded) == "-") {
      pane.setParams(nullptr);
    } else {
      QVRef<BRImportParams> params(new BRImportParams());
      if (*c.loaded) params->destinationPath = QVQtPath(fFolders[c.loaded], true);
      pane.setParams(params.get());
    }
    EXPECT_EQ(pane.destination(), c.destination);
    EXPECT_EQ(pane.recentDestinations(), c.recent);
    EXPECT_EQ(StoredRecent(), c.recent);
    EXPECT_EQ(Menu(pane)->currentText(), c.destination);
    // The next pane offers them in the same order.
    BRImportDestinationPane again(location.get());
    EXPECT_EQ(again.recentDestinations(), c.recent);
  }
}
