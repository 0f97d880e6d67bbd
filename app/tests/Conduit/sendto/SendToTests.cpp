// Sending photos to other applications: the desktop's image and video applications from a private
// XDG data folder (MIME cache, desktop files), the Exec line split and filled by the desktop-entry
// rules, the Send to entries of a selection, a start with a fake editor that records its
// arguments, a start that fails and says so, and the user's applications kept in the settings.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

#include "EventWaits.h"
#include "HMExternalEditorMgr.h"
#include "HMSettings.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

void Write(const QString& path, const QByteArray& bytes, bool executable = false) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner);
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SendTo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("XDG_DATA_DIRS", dir.filePath("system").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", dir.filePath("sysconfig").toUtf8());
    // The fake editor: one line per argument, into a file named by its first argument's folder.
    editor = dir.filePath("bin/fake editor");
    Write(editor, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"" + dir.filePath("args").toUtf8() + ".tmp\"\n"
                  "mv \"" + dir.filePath("args").toUtf8() + ".tmp\" \"" + dir.filePath("args").toUtf8() + "\"\n",
          true);
    apps = dir.filePath("data/applications");
    Desktop("viewer.desktop", "Viewer", "\"" + editor + "\" --view %F");
    Desktop("player.desktop", "Player", "\"" + editor + "\" %U");
    Desktop("tom.desktop", "Tom & Jerry", "\"" + editor + "\" %f");
    Desktop("gone.desktop", "Gone", "/nowhere/editor %F");
    Write(apps + "/mimeinfo.cache",
          "[MIME Cache]\nimage/jpeg=viewer.desktop;tom.desktop;gone.desktop;\nvideo/mp4=player.desktop;tom.desktop;\n"
          "text/plain=notes.desktop;\n");
    photo = dir.filePath("photos/a b.jpg");
    Write(photo, "jpeg");
    Write(dir.filePath("photos/c.jpg"), "jpeg");
  }
  void TearDown() override {
    HMExternalEditorMgr::setApplicationChooserForTesting({});
    ZarvoMessageBox::setResponder({});
  }
  void Desktop(const QString& id, const QString& name, const QString& exec) {
    Write(apps + "/" + id, ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n").toUtf8());
  }
  QStringList StartedWith() {
    EXPECT_TRUE(apptest::WaitFor([&] { return QFile::exists(dir.filePath("args")); }, 30000));
    QStringList lines = QString::fromUtf8(Read(dir.filePath("args"))).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QFile::remove(dir.filePath("args"));
    return lines;
  }
  QTemporaryDir dir;
  QString editor, apps, photo;
};

}  // namespace

TEST_F(SendTo, ExecLinesAreSplitAndFilledByTheDesktopEntryRules) {
  const QString c = dir.filePath("photos/c.jpg");
  const QString url = QStringLiteral("file://") + dir.filePath("photos/a%20b.jpg");
  struct Case {
    const char* name;
    QString exec;
    QStringList files;
    QList<QStringList> starts;  // the arguments of each start
  } const cases[] = {
      {"every file", "x --view %F", {photo, c}, {{"--view", photo, c}}},
      {"one start per file", "x %f", {photo, c}, {{photo}, {c}}},
      {"urls", "x %U", {photo}, {{url}}},
      {"other codes dropped, %% kept", "x %i %c --name=%k --pct=100%% %F", {photo}, {{"--name=", "--pct=100%", photo}}},
      {"no file code: the files last", "x --new", {photo}, {{"--new", photo}}},
      {"quotes and escapes", "x \"a \\\"q\\\" \\\\ $\" %F", {photo}, {{"a \"q\" \\ $", photo}}},
      {"a quoted code is a word", "x \"%F\"", {photo}, {{photo}}},
  };
  for (const Case& k : cases) {
    Desktop("case.desktop", "Case", QString(k.exec).replace(QStringLiteral("x "), "\"" + editor + "\" "));
    const QList<HMExternalEditorMgr::Start> starts = HMExternalEditorMgr::startsFor("case.desktop", k.files);
    ASSERT_EQ(starts.size(), k.starts.size()) << k.name;
    for (int i = 0; i < starts.size(); ++i) {
      EXPECT_EQ(starts[i].program, editor) << k.name;
      EXPECT_EQ(starts[i].arguments, k.starts[i]) << k.name;
    }
  }
  EXPECT_TRUE(HMExternalEditorMgr::startsFor("gone.desktop", {photo}).isEmpty());
  EXPECT_TRUE(HMExternalEditorMgr::startsFor("none.desktop", {photo}).isEmpty());
  // A program the user added takes the files as its arguments.
  const auto plain = HMExternalEditorMgr::startsFor(editor, {photo});
  ASSERT_EQ(plain.size(), 1);
  EXPECT_EQ(plain[0].arguments, QStringList{photo});
}

TEST_F(SendTo, TheMenuOffersWhatOpensTheSelectionAndOtherApplicationLast) {
  HMExternalEditorMgr* editors = HMExternalEditorMgr::sharedInstance();
  struct Case {
    const char* name;
    int photos, videos;
    QStringList texts;
  } const cases[] = {
      {"photos", 2, 0, {"Send to Viewer", "Send to Tom && Jerry", "Send to Other Application..."}},
      {"videos", 0, 1, {"Send to Tom && Jerry", "Send to Player", "Send to Other Application..."}},
      {"both", 1, 1, {"Send to Viewer", "Send to Tom && Jerry", "Send to Player", "Send to Other Application..."}},
  };
  for (const Case& k : cases) {
    QMenu menu;
    const QList<QAction*> actions = editors->fillMenu(&menu, [] { return QStringList(); }, true, k.photos, k.videos, nullptr);
    QStringList texts;
    for (QAction* a : actions)
      if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, k.texts) << k.name;
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_TRUE(actions.last()->isSeparator()) << k.name;
  }
}

TEST_F(SendTo, AnEntryStartsTheEditorWithTheFilesAndAFailedStartIsTold) {
  HMExternalEditorMgr* editors = HMExternalEditorMgr::sharedInstance();
  const QString c = dir.filePath("photos/c.jpg");
  QMenu menu;
  const QList<QAction*> actions =
      editors->fillMenu(&menu, [&] { return QStringList{photo, c}; }, true, 2, 0, nullptr);
  ASSERT_FALSE(actions.isEmpty());
  actions.first()->trigger();  // Viewer: --view and every file
  EXPECT_EQ(StartedWith(), (QStringList{"--view", photo, c}));

  // An editor whose program cannot start: the user is told which.
  QStringList boxes;
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    boxes << record.text;
    return record.buttons.isEmpty() ? QString() : record.buttons.first();
  });
  const QString broken = dir.filePath("bin/broken");
  Write(broken, "not a program", true);
  QFile::setPermissions(broken, QFile::ReadOwner);  // no longer executable
  Desktop("broken.desktop", "Broken Editor", "/bin/sh-missing-" + QString::number(getpid()) + " %F");
  EXPECT_NE(editors->editItems("broken.desktop", {photo}, nullptr), 0);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes.first().contains(QStringLiteral("Broken Editor"))) << boxes.first().toStdString();
}

TEST_F(SendTo, OtherApplicationIsKeptAndAVanishedOneLeavesTheSettings) {
  HMExternalEditorMgr* editors = HMExternalEditorMgr::sharedInstance();
  HMSettings* settings = HMSettings::sharedInstance();
  settings->clearExternalEditors();
  HMExternalEditorMgr::setApplicationChooserForTesting([&] { return editor; });
  QMenu menu;
  const QList<QAction*> actions = editors->fillMenu(&menu, [&] { return QStringList{photo}; }, true, 1, 0, nullptr);
  QAction* other = nullptr;
  for (QAction* a : actions)
    if (a->text() == QLatin1String("Send to Other Application...")) other = a;
  ASSERT_NE(other, nullptr);
  other->trigger();
  EXPECT_EQ(StartedWith(), QStringList{photo});
  other->trigger();  // the same application twice: one saved entry
  StartedWith();
  QStringList saved;
  settings->externalEditors(saved);
  EXPECT_EQ(saved, QStringList{editor});
  EXPECT_TRUE(editors->editors().contains(editor));

  settings->addExternalEditor(dir.filePath("bin/vanished"));
  zelktest::LogCapture log;
  editors->load();
  saved.clear();
  settings->externalEditors(saved);
  EXPECT_EQ(saved, QStringList{editor});
  EXPECT_TRUE(log.Contains("Removing missing editor vanished.")) << log.All();
  settings->clearExternalEditors();
}
