// Stand-ins of the catalogue framework's core: catalogue keys and their forms, paths, the
// preferred language and the debug configuration model with the user's values.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

#include "QVConfig.h"
#include "QVExploreKey.h"
#include "QVQtLocale.h"
#include "QVQtPath.h"
#include "QVQtSysInfo.h"
#include "ZelkTestSupport.h"

namespace {

// Checks small core types one by one: the byte form of a catalogue key, path clean-up, the
// platform switches, the preferred language and the configuration model. The configuration test is
// a chain in which definitions are loaded, values set and saved, and further objects read the
// saved file back, so its steps depend on their order. The language test changes the process
// environment and the platform test a static switch, so these two reach beyond their own objects.
TEST(ExploreKey, StreamAndVariantForms) {
  EXPECT_FALSE(QVExploreKey().isValid());
  // Both parts must be non-zero for a key to be valid.
  EXPECT_FALSE(QVExploreKey(0, 5).isValid());
  EXPECT_FALSE(QVExploreKey(1, 0).isValid());
  QVExploreKey key(3, 0x0102030405060708ll);
  ASSERT_TRUE(key.isValid());
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << key;
  }
  // Version 2, origin, the open catalogue's GUID (none is open: the null one), identifier.
  EXPECT_EQ(bytes.toHex(), "0203" + QByteArray(32, '0') + "0102030405060708");
  QVExploreKey read;
  QDataStream in(bytes);
  in >> read;
  EXPECT_EQ(read, key);
  EXPECT_EQ(QVExploreKey::fromVariant(key.toVariant()), key);
  // A key of one run (form version 1), a form of version 3, forms cut short, other types.
  const QVariant invalid[] = {QVariant(),
                              QVariant("text"),
                              QVariant(QByteArray("\x01\x03\0\0\0\0\0\0\0\x01", 10)),
                              QVariant(QByteArray("\x03\x03", 2) + QByteArray(24, 1)),
                              QVariant(bytes.left(25)),
                              QVariant(QByteArray(9, 1)),
                              QVariant(42)};
  // The full form is 1 + 1 + 16 + 8 = 26 bytes, so left(25) lacks just the last byte of the
  // identifier. The form marked version 3 has all 26 bytes and so is not refused for its length.
  for (const QVariant& v : invalid) EXPECT_FALSE(QVExploreKey::fromVariant(v).isValid()) << v.typeName();
  QDataStream wrong(QByteArray("\x03\x03", 2));
  // The variable still holds the valid key read above, so the last check shows that a failed read
  // resets it instead of leaving the old key.
  wrong >> read;
  EXPECT_NE(wrong.status(), QDataStream::Ok);
  EXPECT_FALSE(read.isValid());
}

TEST(QtPath, TextAndFolder) {
  QVQtPath path("/a//b/", true);
  EXPECT_EQ(path.path(), "/a/b");
  EXPECT_TRUE(path.isFolder());
  EXPECT_EQ(QVQtPath("/a/b/c.jpg", false).folderPath(), "/a/b");
  EXPECT_TRUE(QVQtPath().isEmpty());
}

TEST(SysInfo, DebugBuildFollowsNdebugAndCanBeForced) {
#ifdef NDEBUG
  EXPECT_FALSE(QVQtSysInfo::isDebugBuild());
#else
  EXPECT_TRUE(QVQtSysInfo::isDebugBuild());
#endif
  EXPECT_FALSE(QVQtSysInfo::isMacPlatform());
  QVQtSysInfo::forceMacPlatform(1);
  EXPECT_TRUE(QVQtSysInfo::isMacPlatform());
  // Leaves the static switch answering false again, as it did before the test.
  QVQtSysInfo::forceMacPlatform(-1);
  EXPECT_FALSE(QVQtSysInfo::isMacPlatform());
}

TEST(Locale, PreferredLanguageFollowsLanguageFirst) {
  // Qt reads the system locale once per process; this test sets it before anything asks.
  setenv("LANGUAGE", "fr_FR", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  // Values inherited from the machine that runs the tests could otherwise decide the language.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(QVQtLocale::preferredLanguage(), QLocale::French);
  EXPECT_EQ(QVQtLocale::preferredLanguageName(), "French");
}

// Both groups hold an item named log_level, so a lookup has to go by group and name together. The
// item of type 7 is there to be rejected.
const char kDefinitions[] = R"({"class_id": "model", "version": 1, "children": [
  {"class_id": "view", "display_name": "View", "items": [
    {"name": "log_level", "display_name": "Log Level", "value_type": 2, "value": 0,
     "values": [{"display_name": "Off", "value": 0}, {"display_name": "High", "value": 3}]},
    {"name": "trace", "display_name": "   Trace", "value_type": 1, "value": true}]},
  {"class_id": "other", "display_name": "Other", "enabled": true, "sort_by_weight": false, "weight": 0, "items": [
    {"name": "log_level", "display_name": "Log Level", "value_type": 2, "value": 1},
    {"name": "odd", "display_name": "Odd", "value_type": 7, "value": 1}]}]})";

TEST(Config, DefinitionsValuesAndSave) {
  // The values file is expected below this temporary home, so it is set up before a configuration
  // is initialized.
  zelktest::TempHome home("zelk-config");
  std::string definitions = home.File("defs.json");
  zelktest::WriteFile(definitions, kDefinitions);
  QVConfig config;
  // The error does not stop the load: both groups are there afterwards, and only the item of
  // unknown type is missing from the second.
  EXPECT_EQ(config.initialize("Zelk Corvane AI", QString::fromStdString(definitions)), 1029) << "unknown item type";
  QList<QVConfigGroup> groups = config.groups();
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[1].items.size(), 1);
  EXPECT_FALSE(groups[1].sortByWeight);
  EXPECT_EQ(groups[0].items[1].displayName, "   Trace");
  EXPECT_EQ(config.valueInt("view", "log_level"), 0);
  EXPECT_EQ(config.valueInt("other", "log_level"), 1);
  EXPECT_TRUE(config.valueBool("view", "trace"));
  // The last argument is the answer for a group or item that is not defined.
  EXPECT_EQ(config.valueInt("none", "log_level", 9), 9);
  EXPECT_FALSE(config.setValue("view", "nothing", 1));

  // The file name is built from the name given to initialize with its spaces dropped.
  std::string values = home.Path() + "/.config/tesquali.com/QVConfig-ZelkCorvaneAI2023.json";
  EXPECT_EQ(config.valuesPath().toStdString(), values);
  // Callbacks of a group run after each known value of that group is set, seeing the new value.
  QList<int> seen;
  config.registerCallback("view", [&](QVConfig* c) { seen.append(c->valueInt("view", "log_level")); });
  ASSERT_TRUE(config.setValue("view", "log_level", 3));
  ASSERT_TRUE(config.setValue("view", "trace", false));
  EXPECT_FALSE(config.setValue("view", "nothing", 2));
  ASSERT_TRUE(config.setValue("other", "log_level", 1));  // another group's (its default)
  // The first 3 comes from setting log_level, the second from setting trace while log_level is
  // still 3. The unknown item and the other group add nothing.
  EXPECT_EQ(seen, QList<int>({3, 3}));
  ASSERT_EQ(config.save(), 0);
  EXPECT_EQ(zelktest::Mode(values), 0600u);
  QJsonObject saved = QJsonDocument::fromJson(QByteArray::fromStdString(zelktest::ReadFile(values))).object();
  EXPECT_EQ(saved.value("version").toInt(), 1);
  // The other group was set to 1, which is its default, so it is not written.
  EXPECT_EQ(saved.value("values").toObject().keys(), QStringList({"view"}));

  // A later run reads the values back; items the definitions lack are ignored.
  QJsonObject root = saved;
  QJsonObject v = root.value("values").toObject();
  v.insert("gone", QJsonObject{{"x", 1}});
  root.insert("values", v);
  zelktest::WriteFile(values, QJsonDocument(root).toJson().toStdString());
  QVConfig later;
  later.initialize("Zelk Corvane AI", QString::fromStdString(definitions));
  EXPECT_EQ(later.valueInt("view", "log_level"), 3);
  EXPECT_FALSE(later.valueBool("view", "trace"));

  // Capturing starts before initialize, which is where the damaged file is reported.
  zelktest::LogCapture log;
  zelktest::WriteFile(values, "{ damaged");
  QVConfig damaged;
  damaged.initialize("Zelk Corvane AI", QString::fromStdString(definitions));
  // 3 was saved earlier, so 0 shows the fall back to the default of the definitions.
  EXPECT_EQ(damaged.valueInt("view", "log_level"), 0);
  EXPECT_TRUE(log.Contains("damaged"));
  EXPECT_EQ(damaged.initialize("Zelk Corvane AI", QString::fromStdString(home.File("missing.json"))), 1005);
}

}  // namespace
