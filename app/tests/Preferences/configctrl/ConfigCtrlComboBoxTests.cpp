// The combo box control of a choice item of the debug configuration: what a reload shows and
// selects, that it never writes back nor changes the caller's signal blocking, that picking an
// entry stores its value in the model (saved only when the model is), and the references it
// holds; and the item handles over the model.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

#include "HMConfigCtrlComboBox.h"
#include "QVConfig.h"
#include "QVConfigItemBool.h"
#include "QVConfigItemInt.h"
#include "ZarvoComboBox.h"

namespace {

using Choices = std::vector<std::pair<const char*, int>>;

// A model over one group "g" holding the choice item "level" (the given choices, default
// value) and the switch "trace".
class ConfigModel {
 public:
  ConfigModel(const Choices& choices, int defaultValue) {
    QJsonArray values;
    for (const auto& [label, value] : choices) values.append(QJsonObject{{"display_name", label}, {"value", value}});
    QJsonObject level{{"name", "level"}, {"display_name", "Log Level"}, {"value_type", 2},
                      {"value", defaultValue}, {"values", values}};
    QJsonObject trace{{"name", "trace"}, {"display_name", "Trace"}, {"value_type", 1}, {"value", false}};
    QJsonObject group{{"class_id", "g"}, {"display_name", "Group"}, {"items", QJsonArray{level, trace}}};
    QJsonObject root{{"children", QJsonArray{group}}};
    path = fDir.filePath("QVConfig.json");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    file.close();
    EXPECT_EQ(model.initialize("Zelk Config Test", path), 0);
  }
  QTemporaryDir fDir;
  QString path;
  QVConfig model;
};

// Releases the caller's reference at scope end.
struct ItemRef {
  explicit ItemRef(QVConfigItemInt* made) : item(made) {}
  ~ItemRef() { item->Release(); }
  QVConfigItemInt* item;
};

QStringList Texts(const QComboBox& box) {
  QStringList texts;
  for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
  return texts;
}

struct ReloadCase {
  const char* what;
  Choices choices;
  int value;
  int selected;
};

TEST(ConfigCtrlComboBox, ReloadShowsTheChoicesAndSelectsTheLastMatchOrTheFirst) {
  const std::vector<ReloadCase> cases = {
      {"one match", {{"Off", 0}, {"Errors", 1}, {"All", 2}}, 1, 1},
      {"two equal choices: the later", {{"Off", 0}, {"Low", 3}, {"Also low", 3}, {"All", 9}}, 3, 2},
      {"no match: the first", {{"Off", 0}, {"Errors", 1}}, 7, 0},
      {"no choices", {}, 4, -1},
  };
  for (const ReloadCase& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigModel config(c.choices, c.value);
    ItemRef item(new QVConfigItemInt(&config.model, "g", "level"));
    ZarvoComboBox box;
    HMConfigCtrlComboBox ctrl;
    ctrl.setControl(&box);
    ctrl.setConfigItem(item.item);
    int written = 0;
    config.model.registerCallback("g", [&written](QVConfig*) { ++written; });
    ctrl.reload();
    ASSERT_EQ(box.count(), int(c.choices.size()));
    for (int i = 0; i < box.count(); ++i) {
      EXPECT_EQ(box.itemText(i), c.choices[i].first);
      EXPECT_EQ(box.itemData(i, Qt::UserRole), QVariant(c.choices[i].second));
      EXPECT_TRUE(box.itemIcon(i).isNull());
    }
    EXPECT_EQ(box.currentIndex(), c.selected);
    // Filling the box wrote nothing back: the item keeps a value no choice has.
    EXPECT_EQ(written, 0);
    EXPECT_EQ(config.model.valueInt("g", "level"), c.value);
    // A second reload starts afresh.
    ctrl.reload();
    EXPECT_EQ(box.count(), int(c.choices.size()));
  }
}

TEST(ConfigCtrlComboBox, ReloadKeepsTheCallersSignalBlocking) {
  ConfigModel config({{"Off", 0}, {"On", 1}}, 1);
  ItemRef item(new QVConfigItemInt(&config.model, "g", "level"));
  ZarvoComboBox box;
  HMConfigCtrlComboBox ctrl;
  ctrl.setControl(&box);
  ctrl.setConfigItem(item.item);
  int changes = 0;
  QObject::connect(&box, qOverload<int>(&QComboBox::currentIndexChanged), [&changes](int) { ++changes; });

  box.blockSignals(true);
  ctrl.reload();
  EXPECT_TRUE(box.signalsBlocked());
  box.blockSignals(false);
  ctrl.reload();
  EXPECT_FALSE(box.signalsBlocked());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Texts(box), QStringList({"Off", "On"}));
}

TEST(ConfigCtrlComboBox, PickingAnEntryStoresItsValueInTheModelNotOnDisk) {
  ConfigModel config({{"Off", 0}, {"Errors", 1}, {"All", 5}}, 0);
  ItemRef item(new QVConfigItemInt(&config.model, "g", "level"));
  ZarvoComboBox box;
  HMConfigCtrlComboBox ctrl;
  ctrl.setControl(&box);
  ctrl.setConfigItem(item.item);
  ctrl.reload();
  int written = 0;
  config.model.registerCallback("g", [&written](QVConfig*) { ++written; });

  box.setCurrentIndex(2);
  EXPECT_EQ(config.model.valueInt("g", "level"), 5);
  EXPECT_EQ(item.item->value(), 5);
  EXPECT_EQ(written, 1);
  EXPECT_FALSE(QFileInfo::exists(config.model.valuesPath()));

  // An index with no entry (a box cleared with its signals on) stores 0.
  box.clear();
  EXPECT_EQ(config.model.valueInt("g", "level"), 0);

  // The model's own save is what keeps a pick; a second model reads it.
  ctrl.reload();
  box.setCurrentIndex(1);
  ASSERT_EQ(config.model.save(), 0);
  QVConfig again;
  ASSERT_EQ(again.initialize("Zelk Config Test", config.path), 0);
  EXPECT_EQ(again.valueInt("g", "level"), 1);
}

TEST(ConfigCtrlComboBox, HoldsOneReferenceOnItsItem) {
  ConfigModel config({{"Off", 0}}, 0);
  QVConfigItemInt* first = new QVConfigItemInt(&config.model, "g", "level");
  QVConfigItemInt* second = new QVConfigItemInt(&config.model, "g", "level");
  {
    HMConfigCtrlComboBox ctrl;
    ctrl.setConfigItem(first);
    EXPECT_EQ(first->RefCount(), 2);
    ctrl.setConfigItem(first);  // the same item again keeps one reference
    EXPECT_EQ(first->RefCount(), 2);
    ctrl.setConfigItem(second);
    EXPECT_EQ(first->RefCount(), 1);
    EXPECT_EQ(second->RefCount(), 2);
    EXPECT_EQ(ctrl.configItem(), second);
  }
  EXPECT_EQ(second->RefCount(), 1);
  first->Release();
  second->Release();
}

TEST(ConfigCtrlComboBox, WithoutABoxOrAnItemNothingHappens) {
  ConfigModel config({{"Off", 0}, {"On", 1}}, 1);
  HMConfigCtrlComboBox ctrl;
  ctrl.reload();
  ctrl.currentIndexChanged(0);
  ZarvoComboBox box;
  ctrl.setControl(&box);
  ctrl.reload();
  EXPECT_EQ(box.count(), 0);
  EXPECT_EQ(config.model.valueInt("g", "level"), 1);
  // A box that goes away first leaves the control harmless.
  auto* gone = new ZarvoComboBox;
  ctrl.setControl(gone);
  delete gone;
  ctrl.reload();
  EXPECT_EQ(ctrl.control(), nullptr);
}

TEST(ConfigItemHandles, ReadAndWriteTheModelByKey) {
  ConfigModel config({{"Off", 0}, {"On", 1}}, 1);
  ItemRef level(new QVConfigItemInt(&config.model, "g", "level"));
  EXPECT_EQ(level.item->displayName(), "Log Level");
  EXPECT_EQ(level.item->value(), 1);
  ASSERT_EQ(level.item->choices().size(), 2);
  EXPECT_EQ(level.item->choices()[1].displayName, "On");
  EXPECT_TRUE(level.item->setValue(0));
  EXPECT_EQ(config.model.valueInt("g", "level"), 0);

  QVConfigItemBool* trace = new QVConfigItemBool(&config.model, "g", "trace");
  EXPECT_EQ(trace->displayName(), "Trace");
  EXPECT_FALSE(trace->value());
  EXPECT_TRUE(trace->setValue(true));
  EXPECT_TRUE(config.model.valueBool("g", "trace"));
  trace->Release();

  // Unknown items answer empty and refuse writes.
  ItemRef unknown(new QVConfigItemInt(&config.model, "g", "missing"));
  EXPECT_EQ(unknown.item->value(), 0);
  EXPECT_FALSE(unknown.item->setValue(3));
  EXPECT_TRUE(unknown.item->choices().isEmpty());
  EXPECT_TRUE(unknown.item->displayName().isEmpty());
  QVConfigItemBool* none = new QVConfigItemBool(nullptr, "g", "trace");
  EXPECT_FALSE(none->value());
  EXPECT_FALSE(none->setValue(true));
  none->Release();
}

}  // namespace
