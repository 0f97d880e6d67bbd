// The manager's side of the bundle loader, over the loader's fixture bundles: what it keeps,
// how refusals reach the user, and a folder search that loads nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "ModulesTestSupport.h"

namespace moduletest {
namespace {

QFileInfo Bundle(const char* name) {
  return QFileInfo(QStringLiteral(ZELK_MODULE_BUNDLE_DIR "/%1.so").arg(QLatin1String(name)));
}

class BundleTest : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
    fRecords = int(manager->plugins().size());
  }
  int fRecords = 0;
};

TEST_F(BundleTest, RefusalsAreCollectedAndShownOnceInOneBox) {
  const struct Case {
    const char* bundle;
    const char* message;  // the path stands for %1
  } cases[] = {
      {"api320", "The plugin: %1 could not be loaded because the api version is 320.  The host api version is 321"},
      {"noid", "The plugin: %1 could not be loaded because no plugin id was supplied."},
  };
  QString expected;
  for (const Case& c : cases) {
    QFileInfo file = Bundle(c.bundle);
    ASSERT_TRUE(file.exists()) << c.bundle;
    EXPECT_EQ(manager->loadPlugin(file), -1) << c.bundle;
    expected += QString::fromLatin1(c.message).arg(file.absoluteFilePath()) + QLatin1Char('\n');
  }
  EXPECT_EQ(manager->plugins().size(), fRecords);
  EXPECT_TRUE(boxes.isEmpty());
  manager->reportPluginLoadFailure();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, HMHostConfig::sharedInstance()->productName());
  EXPECT_EQ(boxes[0].text, expected);
  manager->reportPluginLoadFailure();
  EXPECT_EQ(boxes.size(), 1);  // shown once, then forgotten
}

TEST_F(BundleTest, AModuleOfAnotherProductIsDropped) {
  // The full edition's product names its own module; a bundle with another id that does not
  // ask to be loaded in every product is dropped, and that is no failure.
  ASSERT_FALSE(HMHostConfig::sharedInstance()->mProductPluginID.isEmpty());
  QFileInfo file = Bundle("api321");
  EXPECT_EQ(manager->loadPlugin(file), 0);
  EXPECT_EQ(manager->plugins().size(), fRecords);
  manager->reportPluginLoadFailure();
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(BundleTest, FolderSearchLoadsNothing) {
  const QString root = HomeFile("search", true);
  ASSERT_TRUE(QFile::copy(Bundle("api321").absoluteFilePath(), root + QStringLiteral("/api321.so")));
  ASSERT_EQ(::symlink(QFile::encodeName(root).constData(), QFile::encodeName(root + "/loop").constData()), 0);
  QString folder = root;
  EXPECT_EQ(manager->loadPluginsAtPath(folder), 0);
  EXPECT_EQ(manager->plugins().size(), fRecords);
}

}  // namespace
}  // namespace moduletest
