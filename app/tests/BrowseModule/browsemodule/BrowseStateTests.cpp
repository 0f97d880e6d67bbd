// The browse state record: its JSON form written and read back, what an empty or partial object
// leaves, the selection's look-ups, clear, and a location of another form read as no location.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "BRPluginState.h"
#include "BRViewLocation.h"
#include "QVExploreSearchNode.h"

namespace {

QVExploreKey Key(int64_t id) { return QVExploreKey(QVExploreKey::kOriginCatalogue, id); }

// A record with every field set.
BRPluginState* FullState() {
  auto* state = new BRPluginState();
  auto* location = new BRViewLocation(BRViewLocation::kFolder, Key(42), QStringLiteral("/photos/a, b"));
  state->setLocation(location);
  location->Release();
  state->locationSource = 5;
  state->primaryWindowMode = BRPluginState::kModeFilmstrip;
  state->secondaryWindowMode = 4;
  state->searchMode = true;
  state->showSubfolders = true;
  state->tabName = QStringLiteral("Catalog");
  state->currentPreset = QByteArray("preset-\xc3\xa9");
  state->dvCurrent = Key(7);
  state->cvCurrent = Key(8);
  state->setSelection({{Key(7), kQVSelectionStateMostSelected}, {Key(9), kQVSelectionStateSelected}});
  auto* filter = new QVExploreSearchNode();
  filter->setGroupRawPlusJpg(true);
  state->setFilter(filter);
  filter->Release();
  return state;
}

TEST(BrowseState, ARoundTripGivesTheSameFields) {
  BRPluginState* written = FullState();
  const QJsonObject json = written->toJson();
  auto* read = new BRPluginState();
  ASSERT_EQ(read->fromJson(json), 0);
  ASSERT_NE(read->location(), nullptr);
  EXPECT_EQ(read->location()->type(), BRViewLocation::kFolder);
  EXPECT_EQ(read->location()->key(), Key(42));
  // The JSON form carries the type and the key; the folder's path comes from the catalogue.
  EXPECT_TRUE(read->location()->path().isEmpty());
  EXPECT_EQ(read->locationSource, 5);
  EXPECT_EQ(read->primaryWindowMode, 3);
  EXPECT_EQ(read->secondaryWindowMode, 4);
  EXPECT_TRUE(read->searchMode);
  EXPECT_TRUE(read->showSubfolders);
  EXPECT_EQ(read->tabName, QStringLiteral("Catalog"));
  EXPECT_EQ(read->currentPreset, written->currentPreset);
  EXPECT_EQ(read->dvCurrent, Key(7));
  EXPECT_EQ(read->cvCurrent, Key(8));
  EXPECT_EQ(read->selection(), written->selection());
  ASSERT_TRUE(read->hasFilter());
  QVExploreSearchNode* filter = read->filterCopy();
  QVExploreSearchNode* original = written->filterCopy();
  EXPECT_EQ(filter->createJson(), original->createJson());
  filter->Release();
  original->Release();
  EXPECT_EQ(read->toJson(), json);
  read->Release();
  written->Release();
}

// Absent keys: an empty object resets the modes, flags and texts and keeps the rest; a record
// without a location or selection writes neither, and reading keeps the location source.
TEST(BrowseState, AbsentKeysAndDefaults) {
  BRPluginState* state = FullState();
  ASSERT_EQ(state->fromJson(QJsonObject()), 0);
  EXPECT_EQ(state->primaryWindowMode, 0);
  EXPECT_EQ(state->secondaryWindowMode, 0);
  EXPECT_FALSE(state->searchMode);
  EXPECT_FALSE(state->showSubfolders);
  EXPECT_TRUE(state->tabName.isEmpty());
  EXPECT_TRUE(state->currentPreset.isEmpty());
  ASSERT_NE(state->location(), nullptr);
  EXPECT_EQ(state->location()->key(), Key(42));
  EXPECT_EQ(state->locationSource, 5);
  EXPECT_EQ(state->dvCurrent, Key(7));
  EXPECT_EQ(state->selection().size(), 2);
  EXPECT_TRUE(state->hasFilter());

  auto* bare = new BRPluginState();
  const QJsonObject json = bare->toJson();
  EXPECT_FALSE(json.contains("location"));
  EXPECT_FALSE(json.contains("location_source"));
  EXPECT_FALSE(json.contains("selection"));
  EXPECT_FALSE(json.contains("dv_current"));
  EXPECT_FALSE(json.contains("filter"));
  EXPECT_TRUE(json.contains("tab_name"));
  bare->locationSource = 6;
  ASSERT_EQ(bare->fromJson(json), 0);
  EXPECT_EQ(bare->locationSource, 6);
  // Values of the wrong type read as the defaults.
  ASSERT_EQ(bare->fromJson(QJsonObject{{"primary_window_mode", "two"}, {"search_mode", 1}, {"tab_name", 3}}), 0);
  EXPECT_EQ(bare->primaryWindowMode, 0);
  EXPECT_FALSE(bare->searchMode);
  EXPECT_TRUE(bare->tabName.isEmpty());
  bare->Release();
  state->Release();
}

// Selection: the read entries follow the ones held; an entry without a type has state 0, seen
// only by selectionKeys; of two most-selected entries the first counts.
TEST(BrowseState, SelectionLookUps) {
  auto* state = new BRPluginState();
  state->setSelection({{Key(1), kQVSelectionStateSelected}});
  const QJsonArray read{QJsonObject{{"key", Key(2).toJsonObject()}, {"type", 1}},
                        QJsonObject{{"key", Key(3).toJsonObject()}},
                        QJsonObject{{"key", Key(4).toJsonObject()}, {"type", 1}}};
  ASSERT_EQ(state->fromJson(QJsonObject{{"selection", read}}), 0);
  EXPECT_EQ(state->selectionKeys(), (QList<QVExploreKey>{Key(1), Key(2), Key(3), Key(4)}));
  EXPECT_EQ(state->mostSelected(), Key(2));
  EXPECT_EQ(state->selection(kQVSelectionStateMostSelected), (QList<QVExploreKey>{Key(2), Key(4)}));
  EXPECT_EQ(state->selection(kQVSelectionStateSelected), (QList<QVExploreKey>{Key(1)}));
  state->Release();
}

// clear keeps the tab, the preset and the filter, which toJson still writes.
TEST(BrowseState, ClearKeepsTabPresetAndFilter) {
  BRPluginState* state = FullState();
  state->clear();
  EXPECT_EQ(state->location(), nullptr);
  EXPECT_EQ(state->locationSource, -1);
  EXPECT_EQ(state->primaryWindowMode, 0);
  EXPECT_FALSE(state->dvCurrent.isValid());
  EXPECT_TRUE(state->selection().isEmpty());
  const QJsonObject json = state->toJson();
  EXPECT_EQ(json.value("tab_name").toString(), QStringLiteral("Catalog"));
  EXPECT_FALSE(json.value("current_preset").toString().isEmpty());
  EXPECT_TRUE(json.contains("filter"));
  EXPECT_FALSE(json.contains("location"));
  state->Release();
}

// A location object of another form is read as no location (type 0, no key) and the read goes
// on with the fields after it.
TEST(BrowseState, ALocationOfAnotherFormReadsAsNoLocation) {
  BRPluginState* state = FullState();
  BRPluginState* other = FullState();
  QJsonObject json = other->toJson();
  other->Release();
  json.insert("location", QJsonObject{{"tag", "something else"}});
  json.insert("primary_window_mode", 1);
  json.insert("tab_name", QStringLiteral("Browse"));
  EXPECT_EQ(state->fromJson(json), 0);
  ASSERT_NE(state->location(), nullptr);
  EXPECT_EQ(state->location()->type(), BRViewLocation::kNone);
  EXPECT_FALSE(state->location()->key().isValid());
  EXPECT_EQ(state->primaryWindowMode, 1);
  EXPECT_EQ(state->tabName, QStringLiteral("Browse"));
  state->Release();
}

}  // namespace
