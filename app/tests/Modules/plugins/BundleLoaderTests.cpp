// Loading module bundles: the interface version, the two entry points, the module id, paths
// that are not absolute and files others may change; and the search of a bundle folder.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "HMPlugin.h"
#include "HMPluginBundleSearch.h"
#include "HMPluginConfig.h"
#include "KTZPluginInterface.h"
#include "WidgetTestSupport.h"
#include "ZarvoModuleButton.h"

namespace {

QString Home() { return QString::fromStdString(widgettest::HomePath()); }

// A private copy of a fixture bundle with the given mode, so that its folders are trusted.
QString CopyFixture(const char* name, mode_t mode) {
  const QString source = QStringLiteral(HM_PLUGIN_FIXTURE_DIR "/") + QLatin1String(name) + QStringLiteral(".so");
  const QString target = Home() + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".so");
  if (!QFile::copy(source, target)) return QString();
  chmod(QFile::encodeName(target).constData(), mode);
  return target;
}

// Loads the file into a new record; the test releases it with its buttons.
struct LoadResult {
  int code = 0;
  QString message;
  HMPlugin* record = nullptr;
  ~LoadResult() {
    const QList<ZarvoModuleButton*> buttons = record->buttons();
    record->Release();
    qDeleteAll(buttons);
  }
};

void Load(const QString& path, LoadResult* result) {
  result->record = new HMPlugin();
  result->code = result->record->load(QFileInfo(path), result->message);
}

TEST(HMPluginLoad, LoadsABundleOfTheHostsVersion) {
  const QString path = CopyFixture("api321", 0755);
  ASSERT_FALSE(path.isEmpty());
  LoadResult result;
  Load(path, &result);
  ASSERT_EQ(result.code, 0) << result.message.toStdString();
  EXPECT_TRUE(result.message.isEmpty());
  EXPECT_EQ(result.record->apiVersion(), 321);
  EXPECT_EQ(result.record->bundlePath(), path);
  ASSERT_NE(result.record->instance(), nullptr);
  EXPECT_EQ(result.record->info().pluginID, QStringLiteral("com.example.fixture"));
  EXPECT_TRUE(result.record->config()->visibleModuleSelector());
  ASSERT_EQ(result.record->buttons().size(), 1);
  EXPECT_EQ(result.record->buttons().first()->toolTip(), QStringLiteral("Switch to Fixture"));
}

TEST(HMPluginLoad, RefusesBundlesWithTheUsersMessage) {
  const struct {
    const char* fixture;
    mode_t mode;
    int code;
    const char* message;  // %1 is the path
  } cases[] = {
      {"api320", 0755, -1,
       "The plugin: %1 could not be loaded because the api version is 320.  The host api version is 321"},
      {"api322", 0755, -1,
       "The plugin: %1 could not be loaded because the api version is 322.  The host api version is 321"},
      {"nocreate", 0755, -1, "The plugin: %1 could not be loaded because the call CreateInstance could not be found."},
      {"nullcreate", 0755, -1, "An error (-1) occurred loading the plugin:\n\n%1"},  // makes no module
      {"noversion", 0755, -1, "The plugin: %1 could not be loaded because the call GetAPIVersion could not be found."},
      {"noid", 0755, -1, "The plugin: %1 could not be loaded because no plugin id was supplied."},
      {"api321", 0775, -1, "An error (-1) occurred loading the plugin:\n\n%1"},  // group may write
      {"api321", 0757, -1, "An error (-1) occurred loading the plugin:\n\n%1"},  // others may write
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fixture << " mode " << std::oct << c.mode);
    const QString path = CopyFixture(c.fixture, c.mode);
    ASSERT_FALSE(path.isEmpty());
    LoadResult result;
    Load(path, &result);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.message, QString::fromLatin1(c.message).arg(path));
    EXPECT_TRUE(result.record->buttons().isEmpty());
    QFile::remove(path);
  }
}

TEST(HMPluginLoad, TakesOnlyAbsolutePaths) {
  const QString path = CopyFixture("api321", 0755);
  ASSERT_FALSE(path.isEmpty());
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Home()));
  LoadResult result;
  Load(QStringLiteral("api321.so"), &result);
  QDir::setCurrent(previous);
  EXPECT_EQ(result.code, 1005);
  EXPECT_EQ(result.message, QStringLiteral("An error (1005) occurred loading the plugin:\n\napi321.so"));
  EXPECT_EQ(result.record->instance(), nullptr);
}

TEST(HMPluginBundleSearch, FollowsLinksOnceAndStopsAtTheDepthLimit) {
  const QString root = Home() + QStringLiteral("/bundles");
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/a/b")));
  QFile(root + QStringLiteral("/a/b/one.ktzplugin")).open(QIODevice::WriteOnly);
  QFile(root + QStringLiteral("/two.txt")).open(QIODevice::WriteOnly);
  // A link back to the top (a loop), a link to a file and one whose target is gone.
  ASSERT_EQ(symlink(QFile::encodeName(root).constData(), QFile::encodeName(root + "/a/b/loop").constData()), 0);
  ASSERT_EQ(symlink(QFile::encodeName(root + "/two.txt").constData(), QFile::encodeName(root + "/a/link").constData()),
            0);
  ASSERT_EQ(symlink("/nonexistent/target", QFile::encodeName(root + "/dangling").constData()), 0);

  QList<QFileInfo> found;
  EXPECT_EQ(HMPluginBundleSearch(root, &found), 0);
  QStringList paths;
  for (const QFileInfo& info : found) paths.append(info.absoluteFilePath().mid(root.size()));
  paths.sort();
  // The loop's target is listed but not entered again; the dangling link is skipped.
  EXPECT_EQ(paths, QStringList({QStringLiteral(""), QStringLiteral("/a"), QStringLiteral("/a/b"),
                                QStringLiteral("/a/b/one.ktzplugin"), QStringLiteral("/two.txt"),
                                QStringLiteral("/two.txt")}));

  // Folders nested deeper than the limit are not walked.
  QString deep = Home() + QStringLiteral("/deep");
  for (int i = 0; i < kHMPluginBundleSearchMaxDepth + 3; ++i) deep += QStringLiteral("/d");
  ASSERT_TRUE(QDir().mkpath(deep));
  found.clear();
  HMPluginBundleSearch(Home() + QStringLiteral("/deep"), &found);
  EXPECT_EQ(found.size(), kHMPluginBundleSearchMaxDepth + 1);
  EXPECT_EQ(HMPluginBundlePattern(), QStringLiteral("*.ktzplugin"));
}

}  // namespace
