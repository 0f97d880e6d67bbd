// The keyword commands: the metadata edit's keyword add, remove and replace rules with undo giving
// each photo its exact list back; a rename across a generated library (new paths on the same
// photos, the shared-prefix sibling untouched, undo exact); move, delete (single words kept while
// a keyword still names them), import and its round trip, create nested and assigned; the add
// and edit dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "BRAddKeywordDlg.h"
#include "BREditKeywordDlg.h"
#include "BRKeywordCmd.h"
#include "BRKeywordListFile.h"
#include "BRKeywordsPane.h"
#include "BRUndoCmdCreateKeyword.h"
#include "BRUndoCmdEditMetaData.h"
#include "BrowseEditSupport.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreService.h"
#include "ZarvoMessageBox.h"

namespace {

using Model = QVExploreHierarchicalKeywordsModel;

QVExploreService* Service() { return QVExploreService::sharedInstance(); }

QStringList Carried(const QVExploreKey& key) {
  QStringList carried;
  EXPECT_EQ(Service()->keywordsOf(key, &carried), 0);
  return carried;
}

QStringList List() {
  Model* model = Service()->metadataModel()->getHierarchicalKeywordsModelCopy();
  const QStringList keywords = model ? model->keywords() : QStringList();
  if (model) model->Release();
  return keywords;
}

class KeywordEdits : public browsetest::BrowseEditsTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BrowseEditsTest::SetUp());
    HMSettings::sharedInstance()->setBrowseShowEditMultipleMetaDataWarning(false);
  }
  KTZUndoStack* history() { return BRPlugin::sharedInstance()->undoStack(); }
  void Give(int i, const QStringList& keywords) {
    for (const QString& keyword : keywords) ASSERT_EQ(Service()->addKeyword({photo(i)}, keyword, "test"), 0);
  }
};

// Each rule on photos carrying keywords of their own; undo gives every photo its exact list.
TEST_F(KeywordEdits, AddRemoveAndReplaceFollowTheirRulesAndUndoIsExact) {
  ASSERT_NO_FATAL_FAILURE(Give(1, {"Loose"}));
  ASSERT_NO_FATAL_FAILURE(Give(2, {"Animals|Dogs", "Animals|Cats", "Dogs", "Animals"}));
  ASSERT_NO_FATAL_FAILURE(Give(3, {"a, b", "a"}));
  const struct {
    const char* what;
    BREditMetaDataType type;
    QVariant value;
    QList<int> photos;
    QList<QStringList> after;
  } rows[] = {
      {"add a hierarchical keyword",
       BREditMetaDataTypeAddKeywords,
       QStringList{" Places | Europe|Köln "},
       {1, 4},
       {{"Loose", "Places|Europe|Köln"}, {"Places|Europe|Köln"}}},
      {"add a text of keywords", BREditMetaDataTypeAddKeywords, QString("x, y ,x"), {1}, {{"Loose", "x", "y"}}},
      {"remove a hierarchical keyword and the words only it named",
       BREditMetaDataTypeRemoveKeywords,
       QStringList{"Animals|Dogs|"},
       {2},
       {{"Animals", "Animals|Cats"}}},
      {"remove one keyword given as text, never split",
       BREditMetaDataTypeRemoveKeywords,
       QString("a, b"),
       {3},
       {{"a"}}},
      {"replace by a text (X in the form the catalogue holds, x)",
       BREditMetaDataTypeKeywordsText,
       QString(" X , ,Y|Z, X"),
       {1, 3},
       {{"Y|Z", "x"}, {"Y|Z", "x"}}},
      {"replace by an empty text", BREditMetaDataTypeKeywordsText, QString(""), {2}, {{}}},
  };
  for (const auto& row : rows) {
    QList<QVExploreKey> keys;
    QList<QStringList> before;
    for (int i : row.photos) {
      keys << photo(i);
      before << Carried(photo(i));
    }
    history()->clear();
    ASSERT_TRUE(controller().editMetaDataProperty(row.type, row.value, keys)) << row.what;
    ASSERT_TRUE(history()->canUndo()) << row.what;
    for (int n = 0; n < keys.size(); ++n) EXPECT_EQ(Carried(keys[n]), row.after[n]) << row.what;
    history()->undo();
    for (int n = 0; n < keys.size(); ++n) EXPECT_EQ(Carried(keys[n]), before[n]) << row.what << " undone";
    history()->redo();
    for (int n = 0; n < keys.size(); ++n) EXPECT_EQ(Carried(keys[n]), row.after[n]) << row.what << " redone";
    history()->undo();
  }
  // An added keyword's levels are in the catalogue's list.
  EXPECT_TRUE(List().contains("Places|Europe"));
  EXPECT_TRUE(List().contains("Places"));
}

TEST_F(KeywordEdits, AReplaceOverTheLimitChangesNothingAndAnswers1005) {
  ASSERT_NO_FATAL_FAILURE(Give(1, {"Kept"}));
  QStringList many;
  for (int i = 0; i <= QVExploreService::kMaxKeywordsPerPhoto; ++i) many << QStringLiteral("k%1").arg(i);
  BRUndoCmdEditMetaData command(&controller(), grid(), {photo(1), photo(2)},
                                BREditMetaDataMsg(BREditMetaDataTypeKeywordsText, many));
  command.redo();
  EXPECT_EQ(command.result(), 1005);
  EXPECT_EQ(Carried(photo(1)), QStringList{"Kept"});
  EXPECT_TRUE(Carried(photo(2)).isEmpty());
  EXPECT_FALSE(List().contains("k1"));
}

// A rename on a generated library: every photo with the keyword or one below it carries the new
// paths instead, the sibling that shares the prefix keeps its own, and undo gives each photo its
// list back exactly.
TEST_F(KeywordEdits, ARenameAcrossAGeneratedLibraryAndItsUndo) {
  QList<QVExploreService::GeneratedPhoto> photos;
  for (int i = 0; i < 300; ++i) {
    QVExploreService::GeneratedPhoto p;
    p.path = QStringLiteral("%1/gen/g%2.jpg").arg(qEnvironmentVariable("ZELK_HOME")).arg(i);
    p.size = 1000 + i;
    p.mtime = 1600000000 + i;
    p.width = 640;
    p.height = 480;
    p.keywords << QStringLiteral("Topic%1|Subject%2|Keyword%3").arg(i % 5).arg(i / 5 % 10).arg(i % 3);
    if (i % 7 == 0) p.keywords << QStringLiteral("Topic0|Subject0");
    if (i % 11 == 0) p.keywords << QStringLiteral("Topic0|Subject0x");
    photos << p;
  }
  QList<QVExploreKey> keys;
  ASSERT_EQ(Service()->addGenerated(photos, nullptr, &keys), 0);
  ASSERT_EQ(keys.size(), 300);
  QMap<QVExploreKey, QStringList> before;
  for (const QVExploreKey& key : keys) before.insert(key, Carried(key));
  const QStringList listBefore = List();
  BREditKeywordCmd command(nullptr, nullptr, "Topic0|Subject0|", "Places|Europe|");
  ASSERT_EQ(command.runFirst(), 0);
  int renamed = 0;
  for (const QVExploreKey& key : keys) {
    QStringList expected;
    for (const QString& keyword : before.value(key)) {
      if (keyword == "Topic0|Subject0" || keyword.startsWith("Topic0|Subject0|"))
        expected << "Places|Europe" + keyword.mid(QString("Topic0|Subject0").size());
      else
        expected << keyword;
    }
    expected.sort();
    expected.removeDuplicates();
    if (expected != before.value(key)) ++renamed;
    EXPECT_EQ(Carried(key), expected);
  }
  EXPECT_EQ(renamed, command.changedPhotos());
  EXPECT_GT(renamed, 40);
  EXPECT_FALSE(List().contains("Topic0|Subject0"));
  EXPECT_TRUE(List().contains("Topic0|Subject0x"));
  command.undo();
  for (const QVExploreKey& key : keys) EXPECT_EQ(Carried(key), before.value(key));
  EXPECT_EQ(List(), listBefore);
  command.redo();
  EXPECT_TRUE(List().contains("Places|Europe"));
}

TEST_F(KeywordEdits, MoveDeleteAndImportAreOneStepEachAndUndoExactly) {
  ASSERT_NO_FATAL_FAILURE(Give(1, {"Animals|Dogs|Poodle", "Dog"}));
  ASSERT_NO_FATAL_FAILURE(Give(2, {"Animals", "Dogs", "Animals|Dogs", "Animals|Cats"}));
  ASSERT_NO_FATAL_FAILURE(Give(3, {"Dogs", "Places|Europe"}));
  // The dragged keywords below another dragged one move with it.
  EXPECT_EQ(BRUndoCmdMoveKeyword::roots({"Animals|Dogs", "Animals|Dogs|Poodle|", "Dog", "Dogs"}),
            (QStringList{"Animals|Dogs", "Dog", "Dogs"}));
  const QList<QStringList> start{Carried(photo(1)), Carried(photo(2)), Carried(photo(3))};
  const QStringList listStart = List();
  BRUndoCmdMoveKeyword move(nullptr, nullptr, "Pets", {"Animals|Dogs", "Animals|Dogs|Poodle"});
  ASSERT_EQ(move.runFirst(), 0);
  EXPECT_EQ(Carried(photo(1)), (QStringList{"Dog", "Pets|Dogs|Poodle"}));
  EXPECT_EQ(Carried(photo(2)), (QStringList{"Animals", "Animals|Cats", "Dogs", "Pets|Dogs"}));
  move.undo();
  EXPECT_EQ(Carried(photo(1)), start[0]);
  EXPECT_EQ(List(), listStart);
  // Deleting "Animals|Dogs" takes the word "Dogs" from the photo that carried it, keeps "Animals"
  // while "Animals|Cats" stays, and leaves a photo without the keyword alone.
  BRDeleteAllInstancesOfKeywordCmd erase(nullptr, nullptr, {"Animals|Dogs|Poodle|", "Animals|Dogs|"});
  ASSERT_EQ(erase.runFirst(), 0);
  EXPECT_EQ(Carried(photo(1)), QStringList{"Dog"});
  EXPECT_EQ(Carried(photo(2)), (QStringList{"Animals", "Animals|Cats"}));
  EXPECT_EQ(Carried(photo(3)), (QStringList{"Dogs", "Places|Europe"}));
  EXPECT_FALSE(List().contains("Animals|Dogs"));
  erase.undo();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Carried(photo(i + 1)), start[i]) << i;
  EXPECT_EQ(List(), listStart);
  // An import adds what is new and renames a keyword held in another form to the list's form.
  BRUndoCmdImportKeywords import(nullptr, nullptr, {"places|europe", "Travel", "Travel|Rome"});
  ASSERT_EQ(import.runFirst(), 0);
  EXPECT_EQ(Carried(photo(3)), (QStringList{"Dogs", "places|europe"}));
  EXPECT_TRUE(List().contains("Travel|Rome"));
  import.undo();
  EXPECT_EQ(Carried(photo(3)), start[2]);
  EXPECT_EQ(List(), listStart);
}

// The list exported, every keyword deleted, the file imported: the same keywords again.
TEST_F(KeywordEdits, AnExportedListImportedGivesTheSameKeywords) {
  for (const char* keyword : {"Animals|Birds|Owl", "Places|Europe|Köln", "Loose", "Shot 10", "Shot 9"})
    ASSERT_EQ(Service()->addKeyword(keyword, false), 0);
  const QStringList listBefore = List();
  Model* model = Service()->metadataModel()->getHierarchicalKeywordsModelCopy();
  const QByteArray bytes = BRKeywordListFile::exportBytes(model->keywords(), model, "\r\n");
  model->Release();
  QStringList tops;
  for (const QString& keyword : listBefore)
    if (!keyword.contains('|')) tops << keyword;
  BRDeleteAllInstancesOfKeywordCmd erase(nullptr, nullptr, tops);
  ASSERT_EQ(erase.runFirst(), 0);
  ASSERT_TRUE(List().isEmpty());
  QStringList read;
  ASSERT_EQ(BRKeywordListFile::parseBytes(bytes, &read), 0);
  BRUndoCmdImportKeywords import(nullptr, nullptr, read);
  ASSERT_EQ(import.runFirst(), 0);
  EXPECT_EQ(List(), listBefore);
}

TEST_F(KeywordEdits, ACreatedKeywordNestsIsAssignedAndUndoTakesItAway) {
  ASSERT_EQ(Service()->addKeyword("Places|", false), 0);
  BRKeywordsPane* pane = controller().keywordsPane();
  BRUndoCmdCreateKeyword command(pane, "Places|", "Köln", {photo(1), photo(2)});
  EXPECT_EQ(command.makeKeyword(), "Places|Köln");
  EXPECT_EQ(BRUndoCmdCreateKeyword(pane, "Places", "Köln", {}).makeKeyword(), "Places|Köln");
  EXPECT_EQ(BRUndoCmdCreateKeyword(pane, "", "Köln", {}).makeKeyword(), "Köln");
  command.redo();
  EXPECT_TRUE(List().contains("Places|Köln"));
  EXPECT_EQ(Carried(photo(1)), QStringList{"Places|Köln"});
  EXPECT_EQ(Carried(photo(2)), QStringList{"Places|Köln"});
  EXPECT_NE(pane->findItemForKeyword("Places|Köln"), nullptr);
  command.undo();
  EXPECT_FALSE(List().contains("Places|Köln"));
  EXPECT_TRUE(List().contains("Places"));
  EXPECT_TRUE(Carried(photo(1)).isEmpty());
  EXPECT_EQ(pane->findItemForKeyword("Places|Köln"), nullptr);
  // Undo of a keyword that was there already leaves it (and its photos) alone.
  ASSERT_EQ(Service()->addKeyword({photo(3)}, "Places|Köln", "test"), 0);
  BRUndoCmdCreateKeyword again(pane, "Places", "Köln", {});
  again.redo();
  again.undo();
  EXPECT_EQ(Carried(photo(3)), QStringList{"Places|Köln"});
}

TEST_F(KeywordEdits, TheAddDialogRefusesBadNamesAndKeepsItsChoices) {
  const struct {
    const char* name;
    bool accepted;
  } names[] = {{"Köln", true}, {"*star", true}, {"star*", false}, {"a|b", false},
               {"a<b", false}, {"", false},     {"   ", false}};
  for (const auto& row : names)
    EXPECT_EQ(BRAddKeywordDlg::acceptsName(QString::fromUtf8(row.name).trimmed()), row.accepted) << row.name;
  HMSettings::sharedInstance()->setAddKeywordsNestInsideOf(true);
  BRAddKeywordDlg dialog("Places|Europe", true, nullptr);
  EXPECT_TRUE(dialog.nestBox()->isEnabled());
  EXPECT_EQ(dialog.nestBox()->text(), "Nest inside of \"Places > Europe\"");
  EXPECT_EQ(dialog.buttons()->button(QDialogButtonBox::Ok)->text(), "Apply");
  dialog.nameField()->setText("a|b");
  dialog.nestBox()->setChecked(false);
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.keyword.isEmpty());
  EXPECT_FALSE(dialog.refusal()->isHidden()) << "the refusal says why";
  EXPECT_FALSE(HMSettings::sharedInstance()->addKeywordsNestInsideOf()) << "written even when refused";
  dialog.nameField()->setText("  Köln ");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.keyword, "Köln");
  EXPECT_FALSE(dialog.nestInside);
  BRAddKeywordDlg plain("", false, nullptr);
  EXPECT_FALSE(plain.nestBox()->isEnabled());
  EXPECT_FALSE(plain.addToSelectedBox()->isEnabled());
  HMSettings::sharedInstance()->setAddKeywordsNestInsideOf(true);
}

TEST_F(KeywordEdits, TheEditDialogChangesTheLastLevelOnly) {
  const struct {
    const char* keyword;
    const char* typed;
    bool changed;
    const char* result;
  } rows[] = {{"Animals|Dogs", "Canines", true, "Animals|Canines"},
              {"Animals|Dogs|", "Dogs", false, "Animals|Dogs"},
              {"Animals|Dogs", "dogs", true, "Animals|dogs"},
              {"Dogs", " Hounds ", true, " Hounds "}};
  for (const auto& row : rows) {
    BREditKeywordDlg dialog;
    QString keyword = QString::fromUtf8(row.keyword);
    QString shown;
    QTimer::singleShot(0, &dialog, [&] {
      shown = dialog.nameField()->text();
      dialog.nameField()->setText(QString::fromUtf8(row.typed));
      dialog.onOkay();
    });
    EXPECT_EQ(dialog.editKeyword(keyword), row.changed) << row.keyword;
    EXPECT_EQ(keyword, QString::fromUtf8(row.result)) << row.keyword;
    EXPECT_EQ(shown, QString::fromUtf8(row.keyword).section('|', -1, -1, QString::SectionSkipEmpty)) << row.keyword;
  }
  // Blanks alone: the warning, and the dialog stays open until cancelled.
  QStringList warned;
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    warned << record.title + ": " + record.text;
    return QString("OK");
  });
  BREditKeywordDlg dialog;
  QString keyword = "Dogs";
  bool stillOpen = false;
  QTimer::singleShot(0, &dialog, [&] {
    dialog.nameField()->setText("   ");
    dialog.onOkay();
    stillOpen = dialog.isVisible();
    dialog.reject();
  });
  EXPECT_FALSE(dialog.editKeyword(keyword));
  ZarvoMessageBox::setResponder({});
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(warned, QStringList{"Keyword Error: Please enter a non-empty keyword."});
  EXPECT_EQ(keyword, "Dogs");
}

}  // namespace
