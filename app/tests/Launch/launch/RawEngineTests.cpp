// The raw engine's start-up: where the camera description files are looked for in debug and
// release builds, the copy kept in the system folder, and the engine's debug switches.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "HMRawEngineFiles.h"
#include "LaunchTestSupport.h"
#include "QVConfig.h"

namespace {

class RawEngine : public launchtest::LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    fPrevious = QDir::currentPath();
    for (const char* folder : {"work", "user", "system"}) QDir().mkpath(Dir(folder));
    QDir::setCurrent(Dir("work"));
  }
  void TearDown() override { QDir::setCurrent(fPrevious); }
  QString Dir(const char* name) const { return QString::fromStdString(fHome.File(name)); }
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QString fPrevious;
};

TEST_F(RawEngine, SearchTablesOfDebugAndReleaseBuilds) {
  const QString user = Dir("user"), system = Dir("system");
  EXPECT_EQ(HMRawEngineFiles::searchPaths("cameras.xml", true, user, system),
            QStringList({"cameras.xml", user + "/cameras.xml", system + "/cameras.xml"}));
  EXPECT_EQ(HMRawEngineFiles::searchPaths("iso_spec.jsn", false, user, system),
            QStringList({user + "/iso_spec.jsn", system + "/iso_spec.jsn"}));

  struct Case {
    bool debug;
    std::vector<const char*> present;  // folders holding the file ("work" is the working folder)
    QString found;
  };
  const Case cases[] = {
      {true, {"work", "user", "system"}, "cameras.xml"},
      {false, {"work", "user", "system"}, user + "/cameras.xml"},
      // A stray file in the working folder is never read by a release build.
      {false, {"work", "system"}, system + "/cameras.xml"},
      {true, {"system"}, system + "/cameras.xml"},
      {true, {"user"}, user + "/cameras.xml"},
      // Found nowhere: the last place, which does not exist.
      {true, {}, system + "/cameras.xml"},
  };
  for (const Case& c : cases) {
    for (const char* folder : {"work", "user", "system"}) QFile::remove(Dir(folder) + "/cameras.xml");
    for (const char* folder : c.present) Write(Dir(folder) + "/cameras.xml", folder);
    EXPECT_EQ(HMRawEngineFiles::firstExisting(HMRawEngineFiles::searchPaths("cameras.xml", c.debug, user, system)),
              c.found)
        << c.debug << " " << c.present.size();
  }
}

TEST_F(RawEngine, SystemCopyIsWrittenWhenMissingOrDifferent) {
  const QString shipped = Dir("work") + "/camera_spec.jsn";
  const QString copy = Dir("system") + "/sub/camera_spec.jsn";
  Write(shipped, "Canon\tEOS 5D\t4368\t2912\t1.0\n");
  ASSERT_EQ(HMRawEngineFiles::installCopy(shipped, copy), 0);
  EXPECT_EQ(Read(copy), Read(shipped));
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(copy).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The same contents: the file is left as it is.
  const ino_t inode = st.st_ino;
  ASSERT_EQ(HMRawEngineFiles::installCopy(shipped, copy), 0);
  ASSERT_EQ(stat(QFile::encodeName(copy).constData(), &st), 0);
  EXPECT_EQ(st.st_ino, inode);

  // Other contents are replaced whole; no temporary file stays behind.
  Write(copy, "old");
  ASSERT_EQ(HMRawEngineFiles::installCopy(shipped, copy), 0);
  EXPECT_EQ(Read(copy), Read(shipped));
  EXPECT_EQ(QDir(Dir("system") + "/sub").entryList(QDir::Files | QDir::Hidden), QStringList({"camera_spec.jsn"}));

  // A link planted where the copy goes is replaced; its target is not written.
  const QString target = Dir("user") + "/elsewhere";
  Write(target, "keep");
  QFile::remove(copy);
  ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(copy).constData()), 0);
  ASSERT_EQ(HMRawEngineFiles::installCopy(shipped, copy), 0);
  EXPECT_FALSE(QFileInfo(copy).isSymLink());
  EXPECT_EQ(Read(target), "keep");

  EXPECT_NE(HMRawEngineFiles::installCopy(Dir("work") + "/missing", copy), 0);
  EXPECT_EQ(Read(copy), Read(shipped));
}

TEST_F(RawEngine, DebugSwitchesComeFromTheConfiguration) {
  QVConfig* config = QVConfig::sharedInstance();
  ASSERT_EQ(config->initialize("Zelk Lumora"), 0);
  const struct { bool logging, lens; } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(config->setValue("QVRaw", "QVRaw_Logging", c.logging));
    ASSERT_TRUE(config->setValue("QVRaw", "QVRaw_LensCorrectionLogging", c.lens));
    QVRawLoadConfig(config);
    EXPECT_EQ(QVRawDebugEnabled(), c.logging);
    EXPECT_EQ(QVRawLensCorrectionLoggingEnabled(), c.lens);
  }
  config->setValue("QVRaw", "QVRaw_Logging", true);
  QVRawLoadConfig(config);
  QVRawLoadConfig(nullptr);
  EXPECT_FALSE(QVRawDebugEnabled());
}

}  // namespace
