// The import Destination pane over a catalogue of the test's own. Its menu: its headings and rows
// (recent destinations, catalogued folders, the current browse location, the chooser), what each
// row does to the destination and the recent destinations (a new one in front, five at most, one
// already there keeping its place), the destination a pane starts with,
// and what a record loaded into it adds to the recent ones. Its reset, its own state beside the
// parameters ("Put in Subfolder", the template shown, the pane open), the subfolder name checked
// against the catalogue once typing stops, and the generated subfolders' rules.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QDir>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <memory>

#include "BRImportDestinationPane.h"
#include "BRImportParams.h"
#include "BRViewLocation.h"
#include "BRImportPreset.h"
#include "BRImportPrefs.h"
#include "CBaseCore.h"
#include "CatalogueSuite.h"
#include "HMRenameRules.h"
#include "HMRenameWidget.h"
#include "HMSettings.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZarvoResetToolButton.h"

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
  static QComboBox* Menu(BRImportDestinationPane& pane) { return pane.findChild<QComboBox*>("locationMenuButton"); }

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
  QComboBox* menu = pane.findChild<QComboBox*>("locationMenuButton");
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

// The header's reset: the browse folder, no subfolder, no backup, the default template, one change.
TEST_F(ImportDestinationMenu, ResetPutsTheDefaultsBack) {
  const QString a = fFolders["A"], b = fFolders["B"], browsed = fFolders["Browsed"];
  StoreRecent({a});
  QVRef<BRViewLocation> location = FolderLocation(browsed);
  BRImportDestinationPane pane(location.get());
  std::unique_ptr<QWidget> header(pane.createHeader());
  auto* reset = header->findChild<ZarvoResetToolButton*>("mResetButton");
  ASSERT_NE(reset, nullptr);
  QVRef<BRImportParams> params(new BRImportParams());
  params->destinationPath = QVQtPath(a, true);
  params->destinationNewSubfolder = "Trip";
  params->backupEnable = true;
  params->backupPath = QVQtPath(b, true);
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setEnabled(true);
  rules->setRename("{date_YYYY}");
  params->setGenerateSubfolders(rules.get());
  pane.setParams(params.get());
  pane.findChild<QCheckBox*>("newFolderCheckBox")->setChecked(true);
  auto* backup = pane.findChild<QComboBox*>("mBackupComboBox");
  ASSERT_EQ(backup->currentText().isEmpty(), false);
  ASSERT_EQ(pane.backupFolder(), b);
  QSignalSpy changes(&pane, &BRImportDestinationPane::paramsChanged);
  reset->click();
  EXPECT_GE(changes.count(), 1);
  EXPECT_EQ(pane.destination(), browsed);
  EXPECT_EQ(pane.recentDestinations(), (QStringList{browsed, a}));
  EXPECT_EQ(Menu(pane)->currentText(), browsed);
  EXPECT_FALSE(pane.findChild<QCheckBox*>("mSecondaryEnable")->isChecked());
  EXPECT_FALSE(backup->isEnabled());
  EXPECT_EQ(backup->currentText(), "None");
  EXPECT_FALSE(pane.findChild<QCheckBox*>("newFolderCheckBox")->isChecked());
  EXPECT_TRUE(pane.findChild<QLineEdit*>("newFolderLineEdit")->text().isEmpty());
  EXPECT_FALSE(pane.findChild<QLineEdit*>("newFolderLineEdit")->isEnabled());
  QVRef<BRImportParams> read(new BRImportParams());
  EXPECT_TRUE(pane.getParams(read.get(), false));
  EXPECT_EQ(read->destinationPath.path(), browsed);
  EXPECT_TRUE(read->destinationNewSubfolder.isEmpty());
  EXPECT_FALSE(read->backupEnable);
  EXPECT_TRUE(read->backupPath.path().isEmpty());
  ASSERT_NE(read->generateSubfolders(), nullptr);
  EXPECT_EQ(read->generateSubfolders()->rename(), BRImportDestinationPane::defaultSubfolderTemplate());
  EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join("\n").toStdString();
}

// "Put in Subfolder", the template shown and the pane open are kept in the "destination"
// section; a record (the last settings, a preset) changes the name, never the box, and an
// unticked box leaves the name out of the parameters.
TEST_F(ImportDestinationMenu, ThePanesOwnStateBesideTheParameters) {
  const QString a = fFolders["A"];
  const struct {
    bool newSubFolder, showTemplate, expanded;
  } cases[] = {{true, false, true}, {false, true, false}, {true, true, true}, {false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.newSubFolder << c.showTemplate << c.expanded);
    QVRef<BRImportPreset> stored(new BRImportPreset());
    {
      BRImportDestinationPane pane(nullptr);
      pane.findChild<QCheckBox*>("newFolderCheckBox")->setChecked(c.newSubFolder);
      pane.findChild<QToolButton*>("mDisclosureButton")->setChecked(c.showTemplate);
      pane.setExpanded(c.expanded);
      BRImportPrefs prefs(stored.get());
      pane.getUIPrefs(&prefs);
    }
    const QJsonObject section = stored->gui("destination");
    EXPECT_EQ(section.value("NewSubFolder").toBool(!c.newSubFolder), c.newSubFolder);
    EXPECT_EQ(section.value("GenerateSubfolders").toBool(!c.showTemplate), c.showTemplate);
    EXPECT_EQ(section.value("PaneExpanded").toBool(!c.expanded), c.expanded);
    BRImportDestinationPane pane(nullptr);
    BRImportPrefs prefs(stored.get());
    pane.setUIPrefs(&prefs);
    auto* box = pane.findChild<QCheckBox*>("newFolderCheckBox");
    EXPECT_EQ(box->isChecked(), c.newSubFolder);
    EXPECT_EQ(pane.findChild<QLineEdit*>("newFolderLineEdit")->isEnabled(), c.newSubFolder);
    EXPECT_EQ(pane.findChild<QToolButton*>("mDisclosureButton")->isChecked(), c.showTemplate);
    EXPECT_EQ(pane.findChild<QWidget*>("mRenameWidgetHolder")->isVisibleTo(&pane), c.showTemplate);
    EXPECT_EQ(pane.isExpanded(), c.expanded);
    // A record with a name: the field takes it, the box stays.
    QVRef<BRImportParams> params(new BRImportParams());
    params->destinationPath = QVQtPath(a, true);
    params->destinationNewSubfolder = "Trip";
    pane.setParams(params.get());
    EXPECT_EQ(pane.findChild<QLineEdit*>("newFolderLineEdit")->text(), "Trip");
    EXPECT_EQ(box->isChecked(), c.newSubFolder);
    QVRef<BRImportParams> read(new BRImportParams());
    pane.getParams(read.get(), false);
    EXPECT_EQ(read->destinationNewSubfolder, c.newSubFolder ? "Trip" : "");
  }
  // No key stored: nothing changes.
  QVRef<BRImportPreset> empty(new BRImportPreset());
  BRImportPrefs prefs(empty.get());
  BRImportDestinationPane pane(nullptr);
  pane.setUIPrefs(&prefs);
  EXPECT_FALSE(pane.findChild<QCheckBox*>("newFolderCheckBox")->isChecked());
  EXPECT_TRUE(pane.isExpanded());
}

// The name typed is checked once typing has stopped for a tick: a folder the catalogue holds in
// the destination, in any letter case, is pointed out; another name, or a destination the
// catalogue does not hold, is not. The field takes no character a folder name may not hold.
TEST_F(ImportDestinationMenu, TheSubfolderNameIsCheckedWhenTypingStops) {
  const QString a = fFolders["A"];
  ASSERT_TRUE(QDir().mkpath(a + "/Trip"));
  ASSERT_TRUE(QDir().mkpath(a + "/OnDiskOnly"));
  QVRef<BRViewLocation> catalogued = FolderLocation(a);
  QVRef<BRViewLocation> child = FolderLocation(a + "/Trip");
  BRImportDestinationPane pane(catalogued.get());
  QVRef<BRImportParams> params(new BRImportParams());
  params->destinationPath = QVQtPath(a, true);
  pane.setParams(params.get());
  const struct {
    QString name;
    bool taken;
  } names[] = {{"Trip", true}, {"TRIP", true}, {"trip", true}, {"Trips", false}, {"OnDiskOnly", false}, {"", false}};
  for (const auto& n : names) EXPECT_EQ(pane.subfolderNameTaken(n.name), n.taken) << n.name.toStdString();
  auto* box = pane.findChild<QCheckBox*>("newFolderCheckBox");
  auto* field = pane.findChild<QLineEdit*>("newFolderLineEdit");
  auto* label = pane.findChild<QLabel*>("duplicateMessageLabel");
  ASSERT_TRUE(box && field && label);
  EXPECT_TRUE(label->font().italic());
  box->setChecked(true);
  pane.show();
  QTest::keyClicks(field, "tR/i:p");
  EXPECT_EQ(field->text(), "tRip") << "no / or : in a folder name";
  EXPECT_TRUE(label->isHidden()) << "not while typing";
  EXPECT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, 2000));
  EXPECT_EQ(label->text(), "Folder Already Exists");
  QTest::keyClick(field, Qt::Key_S);
  EXPECT_TRUE(QTest::qWaitFor([&] { return label->isHidden(); }, 2000));
  EXPECT_TRUE(label->text().isEmpty());
  // Another destination, not catalogued: never taken.
  QVRef<BRImportParams> elsewhere(new BRImportParams());
  elsewhere->destinationPath = QVQtPath(fFolders["Chosen"] , true);
  ASSERT_TRUE(QDir().mkpath(fFolders["Chosen"] + "/Trip"));
  pane.setParams(elsewhere.get());
  EXPECT_FALSE(pane.subfolderNameTaken("Trip"));
}

// The generated subfolders' rules come and go with the record: shown (the template open) and
// enabled as they say, their template in the naming widget; back out with the first number 1.
TEST_F(ImportDestinationMenu, TheGeneratedSubfoldersRules) {
  const struct {
    bool hasRules, expanded, enabled;
  } cases[] = {{true, true, true}, {true, false, true}, {true, true, false}, {true, false, false}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hasRules << c.expanded << c.enabled);
    BRImportDestinationPane pane(nullptr);
    // Shown first, so that a record without rules has something to put away.
    pane.findChild<QToolButton*>("mDisclosureButton")->click();
    QVRef<BRImportParams> params(new BRImportParams());
    params->destinationPath = QVQtPath(fFolders["A"], true);
    if (c.hasRules) {
      QVRef<HMRenameRules> rules(new HMRenameRules());
      rules->setExpanded(c.expanded);
      rules->setEnabled(c.enabled);
      rules->setRename("{date_YYYY}");
      params->setGenerateSubfolders(rules.get());
    }
    pane.setParams(params.get());
    auto* holder = pane.findChild<QWidget*>("mRenameWidgetHolder");
    auto* naming = pane.findChild<HMRenameWidget*>();
    ASSERT_TRUE(holder && naming);
    EXPECT_EQ(pane.findChild<QToolButton*>("mDisclosureButton")->isChecked(), c.expanded);
    EXPECT_EQ(holder->isVisibleTo(&pane), c.expanded);
    EXPECT_EQ(holder->isEnabled(), c.enabled);
    EXPECT_EQ(pane.findChild<QCheckBox*>("mGenerateSubfolders")->isChecked(), c.enabled);
    EXPECT_EQ(naming->getRenameText(), c.hasRules ? "{date_YYYY}" : BRImportDestinationPane::defaultSubfolderTemplate());
    QVRef<BRImportParams> read(new BRImportParams());
    pane.getParams(read.get(), false);
    ASSERT_NE(read->generateSubfolders(), nullptr);
    EXPECT_EQ(read->generateSubfolders()->expanded(), c.expanded);
    EXPECT_EQ(read->generateSubfolders()->enabled(), c.enabled);
    EXPECT_EQ(read->generateSubfolders()->rename(), naming->getRenameText());
    EXPECT_EQ(read->generateSubfolders()->sequenceStart(), 1);
  }
}

// The example: the destination, the subfolder typed (while it is used) and the levels the
// import makes from the template for a photo taken now.
TEST_F(ImportDestinationMenu, TheExampleFollowsDestinationSubfolderAndTemplate) {
  const QString a = fFolders["A"];
  BRImportDestinationPane pane(nullptr);
  QVRef<BRImportParams> params(new BRImportParams());
  params->destinationPath = QVQtPath(a, true);
  params->destinationNewSubfolder = "Trip";
  pane.setParams(params.get());
  auto* label = pane.findChild<HMRenameWidget*>()->exampleLabel();
  const QString year = QString::number(QDate::currentDate().year());
  const QString day = QDate::currentDate().toString("yyyy-MM-dd");
  pane.updateExamples(3);
  EXPECT_EQ(pane.exampleFolder().toStdString(), (a + "/" + year + "/" + day).toStdString());
  EXPECT_EQ(label->text(), "Example: " + pane.exampleFolder());
  pane.findChild<QCheckBox*>("newFolderCheckBox")->setChecked(true);
  EXPECT_EQ(pane.exampleFolder().toStdString(), (a + "/Trip/" + year + "/" + day).toStdString());
  // A template that gives no folder says so.
  pane.findChild<HMRenameWidget*>()->templateEdit()->setText("   ");
  EXPECT_TRUE(pane.exampleFolder().isEmpty());
  EXPECT_EQ(label->text(), "The subfolder template gives no folder.");
}
