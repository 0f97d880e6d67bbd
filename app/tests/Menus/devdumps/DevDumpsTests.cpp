// The developer's dump of the open photo's settings: the settings archive written whole to the
// chosen file from the File menu's developer entry (only while the developer menus are on),
// nothing on a cancel, an earlier file kept when the write fails.
#include <QAction>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "EditMenusSupport.h"
#include "PCConfig.h"
#include "QVQtCF.h"

namespace {

class DevDumps : public editmenustest::EditMenusTest {
 protected:
  QByteArray Archive() {
    CFDataRef made = nullptr;
    EXPECT_EQ(doc->createArchive(made), 0);
    QVQtCF::Ref<CFDataRef> data(made);
    return data ? QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), int(CFDataGetLength(data.get())))
                : QByteArray();
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  QTemporaryDir dir;
};

TEST_F(DevDumps, TheEntryIsBuiltOnlyForTheDeveloper) {
  for (bool developer : {false, true}) {
    PCConfig::sDebugUI = developer;
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    Activate();
    QAction* dump = Item(PCMenuView::kFileSaveSettingsToFile);
    EXPECT_EQ(dump != nullptr, developer);
    if (dump) {
      QStringList asked;
      controller->askSettingsFile = [&](const QString& proposed) {
        asked << proposed;
        return dir.filePath("from-menu.plist");
      };
      editmenustest::Open(Menu(PCMenuView::kFileMenu));
      EXPECT_TRUE(dump->isEnabled());
      dump->trigger();
      EXPECT_EQ(asked.size(), 1);
      EXPECT_EQ(Read(dir.filePath("from-menu.plist")), Archive());
    }
    Deactivate();
    controller->cleanup(true);
  }
  PCConfig::sDebugUI = false;
  controller = QVRef<PCController>(new PCController(stack));
}

TEST_F(DevDumps, WritesTheWholeArchiveOrNothing) {
  Activate();
  const QString target = dir.filePath("settings.plist");
  struct Case {
    const char* what;
    QString chosen;
    int code;
    QByteArray after;
  };
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an earlier dump, longer than nothing at all");
  old.close();
  const QByteArray earlier = Read(target);
  const QByteArray archive = Archive();
  ASSERT_FALSE(archive.isEmpty());
  const Case cases[] = {
      {"cancelled", QString(), 1007, earlier},
      {"folder missing", dir.filePath("missing/settings.plist"), 1005, earlier},
      {"replaced", target, 0, archive},
  };
  for (const Case& c : cases) {
    controller->askSettingsFile = [&](const QString&) { return c.chosen; };
    EXPECT_EQ(controller->saveSettingsToFile(), c.code) << c.what;
    EXPECT_EQ(Read(target), c.after) << c.what;
  }
  EXPECT_TRUE(archive.startsWith("<?xml") || archive.startsWith("bplist")) << "a property list";
}

TEST_F(DevDumps, WithoutADocumentNothingIsAsked) {
  Activate();
  controller->deactivate(true);
  bool asked = false;
  controller->askSettingsFile = [&](const QString&) {
    asked = true;
    return dir.filePath("x.plist");
  };
  EXPECT_EQ(controller->saveSettingsToFile(), 1026);
  EXPECT_FALSE(asked);
  active = false;
  controller->deactivate(false);
}

}  // namespace
