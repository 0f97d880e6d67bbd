// The debug configuration the application ships, as the configuration model reads it, and
// the settings object of a process whose edition has no store.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "HMSettings.h"
#include "QVConfig.h"
#include "ZelkTestSupport.h"

namespace {

// The shipped configuration is checked twice, through the model and as raw JSON, and then for
// saving and for settings without a store. Find() walks the groups and returns the first item
// whose group key and name both match, or null. The pointer leads into the list passed in, so that
// list must outlive it; the tests keep their groups in a local variable for this reason. The tests
// that initialise a model or create settings first set up a temporary home, which keeps them away
// from the user's own files.
const QVConfigItem* Find(const QList<QVConfigGroup>& groups, const QString& group, const QString& item) {
  for (const QVConfigGroup& g : groups)
    if (g.key == group)
      for (const QVConfigItem& i : g.items)
        if (i.name == item) return &i;
  return nullptr;
}

TEST(DebugConfiguration, GroupsItemsAndChoices) {
  zelktest::TempHome home("zelk-config");
  QVConfig config;
  ASSERT_EQ(config.initialize("Zelk Lumora"), 0);
  QList<QVConfigGroup> groups = config.groups();
  ASSERT_EQ(groups.size(), 30);
  int items = 0;
  for (const QVConfigGroup& g : groups) items += int(g.items.size());
  EXPECT_EQ(items, 106);
  EXPECT_EQ(groups.first().key, "core_tex_manager");
  EXPECT_EQ(groups.last().key, "ai_quick_mask");
  EXPECT_EQ(groups.last().displayName, "AI QuickMask");

  const QVConfigItem* nde = Find(groups, "nde_service", "log_level");
  ASSERT_NE(nde, nullptr);
  QStringList labels;
  for (const QVConfigChoice& c : nde->values) labels << c.displayName;
  // These choices come in alphabetical order of their labels, not by value: "High" is first
  // although its value is 3.
  EXPECT_EQ(labels, QStringList({"High", "Low", "Medium", "Off"}));
  EXPECT_EQ(nde->values.first().value, 3);

  const QVConfigItem* filter = Find(groups, "core_view_renderer", "sTraceViewRenderTimingFilter");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->displayName, "   Only show traces over 1ms");
  EXPECT_TRUE(filter->defaultValue.toBool());

  const QVConfigItem* peaking = Find(groups, "core_image_utils", "focus_peaking_threshold");
  ASSERT_NE(peaking, nullptr);
  // The labels run from 6 to 20, which makes 20 - 6 + 1 = 15 choices. Sorted as text, "10" would
  // come before "6", so this item keeps its own order, as sortAlphabetically being false confirms.
  ASSERT_EQ(peaking->values.size(), 15);
  EXPECT_EQ(peaking->values.first().displayName, "6");
  EXPECT_EQ(peaking->values.first().value, 60);
  EXPECT_EQ(peaking->values.last().displayName, "20");
  EXPECT_FALSE(peaking->sortAlphabetically);
  EXPECT_EQ(config.valueInt("core_image_utils", "focus_peaking_threshold"), 100);

  EXPECT_EQ(config.valueInt("explore_service", "zelksync_logging"), 1);
  EXPECT_EQ(config.valueInt("dedurivi_remote_drive", "log_level"), 1);
  EXPECT_EQ(config.valueInt("print", "print_log_level"), 2);
  EXPECT_EQ(config.valueInt("core_view", "heartbeat_frames_per_second"), -1);
  EXPECT_EQ(config.valueInt("browse", "catalog_cores"), -1);
  EXPECT_TRUE(config.valueBool("process_module", "save_backup"));
  EXPECT_FALSE(config.valueBool("core_stack", "preset_leak_test"));
  // The tile size is an item of the group core_context and not a group itself, so using its name
  // as a group key finds nothing.
  EXPECT_EQ(Find(groups, "context_tile_size", "x"), nullptr);
  EXPECT_EQ(Find(groups, "core_context", "context_tile_size")->values.first().displayName, "Best For Device");
}

TEST(DebugConfiguration, ResourceFieldsAppearOnlyWhereTheyBelong) {
  QFile resource(":/DovraLayers/QVConfig");
  ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
  QJsonObject root = QJsonDocument::fromJson(resource.readAll()).object();
  EXPECT_EQ(root.value("class_id").toString(), "model");
  EXPECT_EQ(root.value("version").toInt(), 1);
  // Names are gathered in resource order, so the comparisons below fix the order as well as the
  // set. Only the presence of a field counts here, not its value.
  QStringList weighted, unsorted;
  for (const QJsonValue& g : root.value("children").toArray()) {
    QJsonObject group = g.toObject();
    if (group.contains("weight")) weighted << group.value("class_id").toString();
    for (const QJsonValue& i : group.value("items").toArray())
      if (i.toObject().contains("sort_alphabetically")) unsorted << i.toObject().value("name").toString();
  }
  EXPECT_EQ(weighted, QStringList({"nde_service", "process_module"}));
  EXPECT_EQ(unsorted, QStringList({"context_tile_size", "heartbeat_frames_per_second", "dynamic_quality_target_fps",
                                   "focus_peaking_threshold"}));
}

TEST(DebugConfiguration, SavedValuesSurviveANewModel) {
  zelktest::TempHome home("zelk-config");
  QVConfig config;
  ASSERT_EQ(config.initialize("Zelk Lumora"), 0);
  ASSERT_TRUE(config.setValue("preview_service", "log_level", 2));
  ASSERT_TRUE(config.setValue("explore_service", "log_level", 3));
  // The second model is a separate object and can learn the two values only from what save() wrote
  // under the same application name.
  ASSERT_EQ(config.save(), 0);
  QVConfig later;
  ASSERT_EQ(later.initialize("Zelk Lumora"), 0);
  EXPECT_EQ(later.valueInt("preview_service", "log_level"), 2);
  EXPECT_EQ(later.valueInt("explore_service", "log_level"), 3);
  // An item that was never set still reads 0, so saving did not spread the changed levels to other
  // groups.
  EXPECT_EQ(later.valueInt("export_mgr", "log_level"), 0);
}

// This binary never configures the edition: the settings object has no store.
TEST(SettingsWithoutStore, KeepsDefaultsAndWritesNothing) {
  zelktest::TempHome home("zelk-config");
  // The capture starts before the settings object exists so that the message is counted. A count
  // of 1 also requires that no earlier settings object in this process has logged it.
  zelktest::LogCapture log;
  HMSettings settings;
  settings.load();
  EXPECT_EQ(settings.store(), nullptr);
  EXPECT_EQ(log.Count("1026"), 1);
  EXPECT_EQ(settings.lastBrowsedTab(), "Catalog");
  // Saving without a store reports success, so callers see no error.
  EXPECT_EQ(settings.saveToDisk(), 0);
  settings.setTruncateLogFile(false);
  // The setter has no effect without a store: after false was passed in, the getter still answers
  // with its default, true.
  EXPECT_TRUE(settings.truncateLogFile());
  HMSettings second;
  EXPECT_EQ(log.Count("1026"), 1) << "logged once per process";
  EXPECT_FALSE(zelktest::Exists(home.Path() + "/.config/tesquali.com"));
}

}  // namespace
