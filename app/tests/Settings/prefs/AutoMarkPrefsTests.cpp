// Auto-mark rules and the portrait batch's choices: the rule vocabulary, its default list and
// JSON form; the stored list (appending, skipping unknown types, unreadable text); the batch
// folders per edition; the one-time flags.
#include <QJsonArray>
#include <QJsonDocument>

#include <vector>

#include "HMAutoMarkRule.h"
#include "PrefsTestSupport.h"
#include "QVDevivIzuvara.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;
using R = HMAutoMarkRule;

// Rules are checked from the vocabulary outwards: names and permitted actions per type, the
// default list built from them, the JSON form of one rule, and the stored text that holds a list
// of rules. Reading is lenient at both levels, as an unusable field becomes 0 or false and a rule
// whose type comes out as 0 is dropped from the list. The batch choices go through the same
// settings object, and a child process prints them to show what reached the disk.
TEST(AutoMarkRule, VocabularyOfTypesAndActions) {
  struct TypeRow {
    int type;
    const char* name;
    QList<R::RuleAction> actions;
  };
  const TypeRow types[] = {
      {0, "Unknown", {}},
      {1, "File Type", {R::PreferRaw, R::PreferQVPhoto, R::PreferJpg, R::PreferPsd, R::PreferTiff}},
      {2, "Edited", {R::PreferEdited, R::PreferUnedited, R::PreferLatest}},
      {3, "", {}},
      {4, "Image Dimensions", {R::PreferLargest}},
      {5, "File Size", {R::PreferLargest}},
      {6, "Rating", {R::PreferMoreStars}},
      {7, "Likes", {R::PreferLiked, R::PreferLikedAndUnmarked}},
      {8, "Modification Date", {R::PreferLatest, R::PreferOldest}},
      {9, QVDevivIzuvara::kMarketingName, {R::PreferPublished}},
      {10, "Label", {R::PreferLabeled, R::PreferRed, R::PreferGreen, R::PreferYellow, R::PreferBlue, R::PreferPurple}},
      {11, "Location", {R::PreferLocationMetadata}},
      {12, "", {}},
      {-1, "", {}},
  };
  for (const TypeRow& row : types) {
    EXPECT_EQ(R::ruleName(R::RuleType(row.type)), QString::fromUtf8(row.name)) << row.type;
    EXPECT_EQ(R::possibleActions(R::RuleType(row.type)), row.actions) << row.type;
  }
  struct ActionRow {
    int action;
    const char* name;
  };
  for (ActionRow row : {ActionRow{0, ""}, ActionRow{1, "Prefer RAW"}, ActionRow{2, "Prefer QVPhoto"},
                        ActionRow{7, "Prefer Original"}, ActionRow{12, "Prefer Liked and Unmarked"},
                        ActionRow{21, "Prefer Location Metadata"}, ActionRow{22, "Prefer TIFF"}, ActionRow{23, ""}})
    EXPECT_EQ(R::actionName(R::RuleAction(row.action)), QString::fromUtf8(row.name)) << row.action;
  EXPECT_EQ(R(1, R::Label, true, R::PreferRed).actionName(), "Prefer Red");
  EXPECT_EQ(R(1, R::Label, true, R::PreferRed).ruleName(), "Label");
  EXPECT_EQ(R::translate(QString()), QString());
}

TEST(AutoMarkRule, DefaultRules) {
  const std::vector<R> rules = R::defaultRules();
  // Fatal on purpose: the loop below indexes two tables of ten entries by the size of this list.
  ASSERT_EQ(rules.size(), 10u);
  // Priority is the position plus one, but type 3 is not used, so the two part from the third rule
  // on: rules[2] has priority 3 and type 4, and rules[9] has priority 10 and type 11.
  const int types[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
  const int actions[] = {1, 5, 9, 9, 10, 11, 8, 14, 15, 21};
  for (size_t i = 0; i < rules.size(); ++i) {
    EXPECT_EQ(rules[i].priority, int(i) + 1);
    EXPECT_EQ(rules[i].type, types[i]);
    EXPECT_EQ(rules[i].action, actions[i]);
    EXPECT_TRUE(rules[i].enabled);
    EXPECT_TRUE(R::possibleActions(rules[i].type).contains(rules[i].action)) << "a default offers its own action";
  }
  const R fresh;
  EXPECT_EQ(fresh.priority, 0);
  EXPECT_EQ(fresh.type, R::Unknown);
  // A fresh rule is enabled although its type is Unknown, whereas a rule read from "{}" comes out
  // disabled.
  EXPECT_TRUE(fresh.enabled);
  EXPECT_EQ(fresh.action, 0);
}

TEST(AutoMarkRule, JsonForm) {
  struct Case {
    const char* json;
    bool known;
    int priority, type, action;
    bool enabled;
  };
  // A number is taken only if it is whole and fits an int. So "3", 2.5 and 1e12 all read as 0,
  // -2147483648 is kept, and 2147483648 and -2147483649, each one step outside the range, become
  // 0. In the same way "enabled" must be a real boolean: 1 reads as false. The result is true for
  // any type other than 0, even 12 or -3, which have no name.
  const Case cases[] = {
      {"{}", false, 0, 0, 0, false},
      {R"({"type": 12, "action": 40})", true, 0, 12, 40, false},
      {R"({"priority": "3", "type": 1, "action": 1, "enabled": true})", true, 0, 1, 1, true},
      {R"({"priority": 2.5, "type": "4", "action": 9, "enabled": 1})", false, 0, 0, 9, false},
      {R"({"priority": 7, "type": 6, "action": 10, "enabled": false})", true, 7, 6, 10, false},
      {R"({"priority": 1e12, "type": -3, "action": null, "enabled": true})", true, 0, -3, 0, true},
      {R"({"priority": 2.2e102, "type": -1e300, "action": -2147483648, "enabled": true})", false, 0, 0, INT32_MIN,
       true},
      {R"({"priority": 2147483648, "type": 2147483647, "action": -2147483649})", true, 0, INT32_MAX, 0, false},
  };
  for (const Case& c : cases) {
    // The rule starts with values unlike the expected ones, so a field that fromJson() left alone
    // would show. A false result does not mean an untouched rule: the fourth case returns false
    // and still sets the action to 9.
    R rule(99, R::Label, true, R::PreferRed);
    EXPECT_EQ(rule.fromJson(QJsonDocument::fromJson(c.json).object()), c.known) << c.json;
    EXPECT_EQ(rule.priority, c.priority) << c.json;
    EXPECT_EQ(rule.type, c.type) << c.json;
    EXPECT_EQ(rule.action, c.action) << c.json;
    EXPECT_EQ(rule.enabled, c.enabled) << c.json;
  }
  for (const R& rule : R::defaultRules()) {
    R back;
    ASSERT_TRUE(back.fromJson(rule.toJson()));
    EXPECT_EQ(back, rule);
  }
  const QJsonObject written = R(3, R::Likes, false, R::PreferLikedAndUnmarked).toJson();
  // Type and action are written as their numbers, 7 and 12, so renumbering either enumeration
  // would change the meaning of rules already stored.
  EXPECT_EQ(written, (QJsonObject{{"priority", 3}, {"enabled", false}, {"type", 7}, {"action", 12}}));
  EXPECT_NE(R(1, R::Likes, true, R::PreferLiked), R(2, R::Likes, true, R::PreferLiked));
  EXPECT_NE(R(1, R::Likes, true, R::PreferLiked), R(1, R::Likes, false, R::PreferLiked));
}

TEST_F(SettingsTest, AutoMarkRulesStoredAsIndentedJson) {
  HMSettings settings;
  settings.load();
  std::vector<R> rules;
  EXPECT_FALSE(settings.getAutoMarkRules(rules)) << "nothing stored: callers take the defaults";
  EXPECT_TRUE(rules.empty());

  // Storing an empty list differs from storing nothing: the getter now returns true, so a user who
  // removed every rule does not get the defaults back.
  settings.setAutoMarkRules({});
  EXPECT_TRUE(settings.getAutoMarkRules(rules));
  EXPECT_TRUE(rules.empty());

  const std::vector<R> mine = {R(1, R::Rating, true, R::PreferMoreStars), R(2, R::FileType, false, R::PreferTiff)};
  settings.setAutoMarkRules(mine);
  // The text is in the store right after the setter, with no save or write cycle in between.
  const QByteArray text = settings.store()->value("AutoMarkRules").toByteArray();
  EXPECT_TRUE(text.contains("\n    \"rules\": [")) << text.toStdString();
  const QJsonObject stored = QJsonDocument::fromJson(text).object();
  EXPECT_EQ(stored.value("version").toInt(), 1);
  EXPECT_EQ(stored.value("rules").toArray().size(), 2);

  // The getter appends to what the caller holds.
  rules = {R(9, R::Label, true, R::PreferBlue)};
  EXPECT_TRUE(settings.getAutoMarkRules(rules));
  // One rule held by the caller plus two stored ones makes three, so a caller that wants only the
  // stored rules must pass an empty vector.
  ASSERT_EQ(rules.size(), 3u);
  EXPECT_EQ(rules[1], mine[0]);
  EXPECT_EQ(rules[2], mine[1]);
}

TEST_F(SettingsTest, StoredAutoMarkTextKeepsOnlyReadableRulesOfAKnownType) {
  struct Case {
    const char* text;
    size_t rules;
  };
  // In the first case types 1 and 6 stay and type 0 goes, leaving 2. In the second only the last
  // entry counts: the first has no type, the next three are not objects, and a missing action does
  // not matter. Text with no usable "rules" array gives no rules.
  const Case cases[] = {
      {R"({"rules": [{"type": 1, "action": 1}, {"type": 0, "action": 5}, {"type": 6, "action": 10}]})", 2},
      {R"({"rules": [{"action": 5}, 7, "text", [], {"type": 11}]})", 1},
      {R"({"version": 1})", 0},
      {R"({"rules": {"type": 1}})", 0},
      {"not json at all", 0},
      {"[1, 2, 3]", 0},
  };
  HMSettings settings;
  settings.load();
  for (const Case& c : cases) {
    settings.store()->setValue("AutoMarkRules", QByteArray(c.text));
    std::vector<R> rules;
    // The result says that something is stored, not that it could be read: even text that is not
    // JSON returns true with an empty list.
    EXPECT_TRUE(settings.getAutoMarkRules(rules)) << c.text;
    EXPECT_EQ(rules.size(), c.rules) << c.text;
  }
  settings.store()->setValue("AutoMarkRules",
                             QByteArray(R"({"rules": [{"type": 1, "action": 1}, {"type": 0}, {"type": 6}]})"));
  std::vector<R> rules;
  settings.getAutoMarkRules(rules);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].type, R::FileType) << "in the stored order";
  EXPECT_EQ(rules[1].type, R::Rating);
}

TEST_F(SettingsTest, BatchSaveChoicesAndFlags) {
  const QString pictures = QVQtPathUtils::picturesPath().path();
  {
    HMSettings settings;
    settings.load();
    EXPECT_EQ(settings.batchSaveSourcePath(), pictures);
    EXPECT_EQ(settings.batchSaveDestinationPath(), pictures);
    EXPECT_FALSE(settings.batchSaveIncludeSubfolders());
    EXPECT_EQ(settings.batchSaveFileType(), 4);
    EXPECT_EQ(settings.batchSaveJpegQuality(), 80);
    EXPECT_TRUE(settings.showSyncPreviewWarning());
    EXPECT_FALSE(settings.catalinaFixApplied());

    settings.setBatchSaveSourcePath("/photos/in");
    settings.setBatchSaveDestinationPath("/photos/out");
    settings.setBatchSaveIncludeSubfolders(true);
    settings.setBatchSaveFileType(2);
    settings.setBatchSaveJpegQuality(93);
    settings.setShowSyncPreviewWarning(false);
    settings.setCatalinaFixApplied(true);
    // The child process sees only what is on disk, so the store is synced before it starts.
    settings.store()->sync();
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("AutoMarkChild.DISABLED_PrintBatch");
  EXPECT_EQ(read.value("source"), "/photos/in");
  EXPECT_EQ(read.value("destination"), "/photos/out");
  EXPECT_EQ(read.value("subfolders"), "true");
  EXPECT_EQ(read.value("type"), "2");
  EXPECT_EQ(read.value("quality"), "93");
  EXPECT_EQ(read.value("syncPreviewWarning"), "false");
  EXPECT_EQ(read.value("catalinaFix"), "true");

  HMSettings settings;
  settings.load();
  settings.store()->setValue("BatchSaveFileType", "PSD");
  // A missing entry gives 4, but an entry that does not convert to a number gives 0, so the
  // default does not cover bad text.
  EXPECT_EQ(settings.batchSaveFileType(), 0) << "text that is no number";
}

// The prefix keeps this out of ordinary runs; the parent test starts it by its full name in a new
// process. The printed keys must match those the parent looks up. It has no fixture, so it
// configures the edition itself before creating settings.
TEST(AutoMarkChild, DISABLED_PrintBatch) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  prefstest::PrintValue("source", settings.batchSaveSourcePath());
  prefstest::PrintValue("destination", settings.batchSaveDestinationPath());
  prefstest::PrintValue("subfolders", settings.batchSaveIncludeSubfolders() ? "true" : "false");
  prefstest::PrintValue("type", QString::number(settings.batchSaveFileType()));
  prefstest::PrintValue("quality", QString::number(settings.batchSaveJpegQuality()));
  prefstest::PrintValue("syncPreviewWarning", settings.showSyncPreviewWarning() ? "true" : "false");
  prefstest::PrintValue("catalinaFix", settings.catalinaFixApplied() ? "true" : "false");
}

TEST_F(SettingsTest, BatchFoldersAreEmptyInTheStoreBuild) {
  // Mode 1 of the edition descriptor (edition type 1) is the store build; each reads an empty store.
  struct Edition {
    const char* descriptor;
    bool empty;
  };
  for (Edition e : {Edition{"<------,19,01,01,------>", true}, Edition{"<------,19,01,00,------>", false}}) {
    // The child inherits the environment, so the descriptor is set just before it starts and
    // removed right after, before the checks, so that no later child picks it up.
    setenv("ZELK_TEST_HOSTCONFIG", e.descriptor, 1);
    QMap<QString, QString> read = prefstest::ReadInNewProcess("AutoMarkChild.DISABLED_PrintBatch");
    unsetenv("ZELK_TEST_HOSTCONFIG");
    // Nothing was saved in this test, so the child prints defaults: empty folders for the first
    // descriptor and the pictures folder for the second.
    EXPECT_EQ(read.value("source").isEmpty(), e.empty) << e.descriptor;
    EXPECT_EQ(read.value("destination").isEmpty(), e.empty) << e.descriptor;
  }
}

}  // namespace
