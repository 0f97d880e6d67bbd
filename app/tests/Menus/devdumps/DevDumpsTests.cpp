// The developer's commands of the File menu: the open photo's settings archive written whole to the
// chosen file (only while the developer menus are on), nothing on a cancel, an earlier file kept
// when the write fails; proxies of the open photo and of chosen photos, which replace no file; the
// preview's layers listed; the stack's pictures dumped privately; the graphics engines' entries
// off in this build.
#include <functional>

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "EditMenusSupport.h"
#include "HMFormatOptions.h"
#include "PCConfig.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"
#include "QVQtCF.h"
#include "SaveTargets.h"

namespace {

// Fixture of the command tests: on top of the editing fixture it can fetch the open photo's
// archive, read a file back and offer a folder of the test's own. The tests replace the
// controller's file questions (askSettingsFile, askProxyFile, askProxySources) with lambdas, run a
// command directly or through its menu entry, then compare the return code and the files on disk.
// The developer flag and the format responder are static state that outlives a fixture, so tests
// that set them put them back at their end.
class DevDumps : public editmenustest::EditMenusTest {
 protected:
  // createArchive() hands the data out through its argument and the Ref holds it until the bytes
  // are copied, so the result stays valid after the Ref is gone. A failed call is recorded by the
  // EXPECT and still returns, with an empty array when there is no data.
  QByteArray Archive() {
    CFDataRef made = nullptr;
    EXPECT_EQ(doc->createArchive(made), 0);
    QVQtCF::Ref<CFDataRef> data(made);
    return data ? QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                             int(CFDataGetLength(data.get())))
                : QByteArray();
  }
  // A file that cannot be opened reads as "(missing)", which keeps it apart from an empty file and
  // shows up plainly in a failed comparison.
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  // Removed with its contents when the fixture is destroyed; gtest builds a new fixture for each
  // test, so no test finds another one's files.
  QTemporaryDir dir;
};

TEST_F(DevDumps, TheEntryIsBuiltOnlyForTheDeveloper) {
  for (bool developer : {false, true}) {
    // The flag is set before the controller is made and its menus are built, so each pass looks at
    // a menu built under its own value.
    PCConfig::sDebugUI = developer;
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    Activate();
    QAction* dump = Item(PCMenuView::kFileSaveSettingsToFile);
    // Without the flag the entry has to be absent, not merely disabled.
    EXPECT_EQ(dump != nullptr, developer);
    if (dump) {
      QStringList asked;
      // This lambda stands in for the file dialog. It holds the block's local list by reference,
      // so the command must run before the block ends, as trigger() does here.
      controller->askSettingsFile = [&](const QString& proposed) {
        asked << proposed;
        return dir.filePath("from-menu.plist");
      };
      editmenustest::Open(Menu(PCMenuView::kFileMenu));
      EXPECT_TRUE(dump->isEnabled());
      dump->trigger();
      EXPECT_EQ(asked.size(), 1);
      // Archive() makes a second archive after the write; the comparison relies on an unchanged
      // photo giving the same bytes both times.
      EXPECT_EQ(Read(dir.filePath("from-menu.plist")), Archive());
    }
    Deactivate();
    controller->cleanup(true);
  }
  // The flag is static and would carry over into later tests. The controller made next is built
  // with the flag off again, so TearDown() does not meet the one already cleaned up.
  PCConfig::sDebugUI = false;
  controller = QVRef<PCController>(new PCController(stack));
}

// The cases share one target file and run in order: the two that must leave it alone come first
// and compare with the earlier text, the one that replaces it comes last.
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
  // The file starts with content so that a command that emptied it before failing would be
  // noticed.
  old.write("an earlier dump, longer than nothing at all");
  old.close();
  const QByteArray earlier = Read(target);
  const QByteArray archive = Archive();
  // With an empty archive the "replaced" case would accept a file that holds nothing.
  ASSERT_FALSE(archive.isEmpty());
  // A null path means the question was cancelled and gives 1007; a path in a folder that does not
  // exist gives 1005. In both cases the file read afterwards is still the target, not the path
  // chosen.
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
  // Both encodings of a property list are accepted: XML text starts with "<?xml", the binary form
  // with "bplist".
  EXPECT_TRUE(archive.startsWith("<?xml") || archive.startsWith("bplist")) << "a property list";
}

TEST_F(DevDumps, WithoutADocumentNothingIsAsked) {
  Activate();
  // With true the photo goes while the visit's menus stay, so the command can still be called and
  // has to notice by itself that there is nothing to save. It returns 1026 before the question is
  // asked.
  controller->deactivate(true);
  bool asked = false;
  controller->askSettingsFile = [&](const QString&) {
    asked = true;
    return dir.filePath("x.plist");
  };
  EXPECT_EQ(controller->saveSettingsToFile(), 1026);
  EXPECT_FALSE(asked);
  // The visit is ended here by hand rather than through Deactivate(), so the fixture's flag is
  // cleared by hand too.
  active = false;
  controller->deactivate(false);
}

// The developer's whole group, built while the developer flag is on: the commands on the open
// photo enabled with one, the graphics engines' entries off with a note, the proxies of chosen
// photos needing no photo open.
TEST_F(DevDumps, TheDeveloperGroupOffersWhatThisBuildCanDo) {
  PCConfig::sDebugUI = true;
  controller = QVRef<PCController>(new PCController(stack));
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
  Activate();
  // Expected states per entry with and without an open photo. Save Proxy is {true, false} because
  // it works on the open photo, Save Proxy From File is {true, true} because it asks for its own,
  // and {false, false} marks an entry that is off either way.
  const struct {
    int key;
    const char* text;
    bool withPhoto, withoutPhoto;
  } rows[] = {{PCMenuView::kFileSaveProxy, "Save Proxy Jpeg2000...", true, false},
              {PCMenuView::kFileSaveProxyFromFile, "Save Proxy From File Jpeg2000...", true, true},
              {PCMenuView::kFileSaveQVPhoto, "Save QVPhoto...", true, false},
              {PCMenuView::kFileSaveSettingsToFile, "Save Settings to file...", true, false},
              {PCMenuView::kFileLogViewLayers, "Log Main View Layer Info...", true, false},
              {PCMenuView::kFileUpdateAdaptivePresets, "Update Adaptive Presets", true, true},
              {PCMenuView::kFileVulkanTester, "Vulkan Tester", false, false},
              {PCMenuView::kFileDumpPreviewBackendFrames, "Dump Preview Backend Frames", false, false},
              {PCMenuView::kFileDumpPreviewOverlayFrames, "Dump Preview Overlay Frames", false, false},
              {PCMenuView::kFileDumpQuickExportOpenGL, "Dump Quick Export GPU OpenGL", false, false},
              {PCMenuView::kFileDumpQuickExportVulkan, "Dump Quick Export GPU Vulkan", false, false},
              {PCMenuView::kFileDumpQuickExportCPU, "Dump Quick Export CPU", false, false},
              {PCMenuView::kFileRawSandbox, "RAW Sandbox", true, false}};
  // The pass with the photo has to come first: the second pass starts by closing it, and nothing
  // here opens it again.
  for (bool open : {true, false}) {
    if (!open) controller->deactivate(true);  // the photo goes, the menus stay
    // The menu is opened anew in each pass, so the states are read as they stand after the photo
    // has gone.
    editmenustest::Open(Menu(PCMenuView::kFileMenu));
    for (const auto& row : rows) {
      QAction* entry = Item(row.key);
      ASSERT_NE(entry, nullptr) << row.text;
      EXPECT_EQ(entry->text(), QString::fromLatin1(row.text));
      EXPECT_EQ(entry->isEnabled(), open ? row.withPhoto : row.withoutPhoto) << row.text << " open " << open;
      // A tooltip is required just for entries that are off even with a photo; one that is off
      // merely because no photo is open is not checked for it.
      if (!row.withPhoto) EXPECT_FALSE(entry->toolTip().isEmpty()) << row.text << " says why it is off";
    }
  }
  // The frame dump is a switch rather than a one-time command, and stays checkable even though it
  // is disabled here.
  EXPECT_TRUE(Item(PCMenuView::kFileDumpPreviewBackendFrames)->isCheckable());
  active = false;
  controller->deactivate(false);
  controller->cleanup(true);
  PCConfig::sDebugUI = false;
  controller = QVRef<PCController>(new PCController(stack));
}

// A small photo file of the fixture's canvas size.
QString DevDumpsPhoto(const QString& path) {
  QImage image(60, 40, QImage::Format_RGB32);
  // Red and green rise with the position and stay within a byte: at the last pixel (59, 39) they
  // are 236 and 234. Blue is a constant 128.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) image.setPixel(x, y, qRgb(x * 4, y * 6, 128));
  // QImage::save() picks the format from the suffix, so the same helper makes JPEG and PNG files.
  // A failed save gives an empty string, which callers test before they go on.
  return image.save(path) ? path : QString();
}

// Two questions are answered in turn, the quality and then the file, and each case stops at a
// different point. The writing case must come last, because every case checks the same output path
// and a file written earlier would still be there.
TEST_F(DevDumps, AProxyOfTheOpenPhotoGoesToTheChosenFileAtTheChosenQuality) {
  Activate();
  const QString photo = DevDumpsPhoto(dir.filePath("photo.jpg"));
  ASSERT_FALSE(photo.isEmpty());
  // The proposed file name is derived from the photo's path, so the document needs one: photo.jpg
  // at quality 80 is proposed as "photo-JPEG2000-80" in the same folder, without a suffix.
  doc->setPath(photo);
  struct Case {
    const char* what;
    int quality;  // the format options' answer (-1: cancelled)
    QString chosen;
    int code;
    bool asked, written;
  };
  const QString out = dir.filePath("proxy.qvphoto");
  // The two ways of backing out differ: cancelling the options gives 1007 and the file is not
  // asked for, while choosing no file afterwards counts as success, 0, with nothing written.
  const Case cases[] = {{"options cancelled", -1, out, 1007, false, false},
                        {"no file chosen", 80, QString(), 0, true, false},
                        {"written", 80, out, 0, true, true}};
  for (const Case& c : cases) {
    // The responder answers in place of the options dialog and refers to this turn's case, so it
    // is replaced in the next turn and cleared after the loop.
    HMFormatOptions::setResponderForTesting([&c](int) { return c.quality; });
    QStringList asked;
    controller->askProxyFile = [&](const QString& proposed) {
      asked << proposed;
      return c.chosen;
    };
    EXPECT_EQ(controller->saveProxy(202), c.code) << c.what;
    EXPECT_EQ(!asked.isEmpty(), c.asked) << c.what;
    if (c.asked) EXPECT_EQ(asked.value(0), dir.filePath("photo-JPEG2000-80")) << c.what;
    // A new QFileInfo is made in each turn, so no cached size is used; a file that does not exist
    // has size 0.
    EXPECT_EQ(QFileInfo(out).size() > 0, c.written) << c.what;
  }
  HMFormatOptions::setResponderForTesting({});
  EXPECT_EQ(Read(out).left(4), QByteArray("8BPS")) << "a layered photo document";
}

// Both writers to a chosen file: a writable file is replaced with its mode kept, a link is itself
// replaced (its target untouched), a read-only file, a FIFO and a folder are refused before a
// byte, a name of 255 bytes is saved; nothing temporary is left.
TEST_F(DevDumps, EachKindOfChosenFileIsReplacedAsANameOrRefused) {
  Activate();
  const QString photo = DevDumpsPhoto(dir.filePath("photo.jpg"));
  ASSERT_FALSE(photo.isEmpty());
  doc->setPath(photo);
  HMFormatOptions::setResponderForTesting([](int) { return 80; });
  // Gives both commands the same shape, a chosen path in and a return code out, so that one shared
  // check can drive them.
  struct Writer {
    const char* what;
    std::function<int(const QString& chosen)> save;
  };
  const Writer writers[] = {
      {"settings",
       [this](const QString& chosen) {
         // The path is captured by value: the hook stays in the controller after this call
         // returns, when the referenced argument may be gone.
         controller->askSettingsFile = [chosen](const QString&) { return chosen; };
         return controller->saveSettingsToFile();
       }},
      {"proxy",
       [this](const QString& chosen) {
         controller->askProxyFile = [chosen](const QString&) { return chosen; };
         return controller->saveProxy(202);
       }},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.what);
    // Each writer gets a folder of its own, so the files left by the first do not get in the way
    // of the second.
    const QString folder = dir.filePath(writer.what);
    ASSERT_TRUE(QDir().mkpath(folder));
    zelktest::ExpectSavesToEachTarget(folder.toStdString(), 1005, [&](const std::string& path) {
      return writer.save(QString::fromStdString(path));
    });
  }
  HMFormatOptions::setResponderForTesting({});
}

TEST_F(DevDumps, ProxiesOfChosenPhotosLandBesideThemAndReplaceNoFile) {
  Activate();
  const QString a = DevDumpsPhoto(dir.filePath("a.jpg")), b = DevDumpsPhoto(dir.filePath("b.png"));
  ASSERT_FALSE(a.isEmpty() || b.isEmpty());
  // The name that a.jpg's proxy would take is occupied beforehand, while b.png's is free, so one
  // run covers both outcomes.
  QFile kept(dir.filePath("a.qvphoto"));
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("someone's own file");
  kept.close();
  QStringList startedIn;
  controller->askProxySources = [&](const QString& folder) {
    startedIn << folder;
    return QStringList({a, b});
  };
  ASSERT_EQ(controller->saveProxyFromFile(202), 0);
  EXPECT_EQ(Read(dir.filePath("a.qvphoto")), QByteArray("someone's own file"));
  EXPECT_EQ(Read(dir.filePath("b.qvphoto")).left(4), QByteArray("8BPS"));
  const QStringList proxies = QDir(dir.path()).entryList({"*.qvphoto"}, QDir::Files, QDir::Name);
  // Three files: the one that was there, b's proxy under its own name, and a's proxy under some
  // other name. The free name itself is not prescribed; the loop just requires that the third file
  // is a proxy.
  ASSERT_EQ(proxies.size(), 3) << proxies.join(", ").toStdString();
  for (const QString& name : proxies)
    if (name != "a.qvphoto" && name != "b.qvphoto")
      EXPECT_EQ(Read(dir.filePath(name)).left(4), QByteArray("8BPS"))
          << "a's proxy under a free name " << name.toStdString();
  // The next run starts where the last one chose; choosing nothing writes nothing.
  controller->askProxySources = [&](const QString& folder) {
    startedIn << folder;
    return QStringList();
  };
  EXPECT_EQ(controller->saveProxyFromFile(202), 0);
  // The first call's folder is entry 0, so entry 1 belongs to this second run and must be the
  // folder that held a.jpg. value() gives an empty string if there was no second call.
  EXPECT_EQ(startedIn.value(1), QFileInfo(a).absolutePath());
  EXPECT_EQ(QDir(dir.path()).entryList({"*.qvphoto"}, QDir::Files).size(), 3);
}

TEST_F(DevDumps, TheRawSandboxDumpsTwoPrivatePicturesInAPrivateFolder) {
  // A photo with pixels to render: a small file opened for editing.
  const QString photo = DevDumpsPhoto(dir.filePath("sandbox.png"));
  ASSERT_FALSE(photo.isEmpty());
  QVCoreStackDocBuilder builder;
  ASSERT_EQ(builder.loadDoc(photo), 0);
  PCStackDocCtrlr* made = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(made), 0);
  doc = QVRef<PCStackDocCtrlr>(made);
  // The visit is started by hand so that the photo just loaded is the open document; active is
  // then set to match.
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  active = true;
  const QString folder = PCController::rawSandboxFolder();
  // Pictures left by an earlier run would otherwise satisfy the size checks below.
  QDir(folder).removeRecursively();
  ASSERT_EQ(controller->rawSandbox(), 0);
  // In Qt's flags the mask 0x7077 keeps the owner, group and other bits and leaves out 0x0700, the
  // bits for the current user. The folder must come to 0x7000, mode 0700, and each picture to
  // 0x6000, mode 0600.
  EXPECT_EQ(QFileInfo(folder).permissions() & 0x7077,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  for (const char* name : {"MapRefImage - Sandbox 0.5.TIFF", "MapRefImage - Stage1 0.5.TIFF"}) {
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
    EXPECT_GT(QFileInfo(path).size(), 0) << name;
    EXPECT_EQ(QFile::permissions(path) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner) << name;
  }
  controller->deactivate(true);
  EXPECT_EQ(controller->rawSandbox(), 1026) << "no photo, no stack";
  active = false;
  controller->deactivate(false);
}

TEST(ViewLayerInfo, OneLineForTheViewAndEachLayerInDrawingOrder) {
  QVCoreView view;
  QVCoreViewController controller;
  controller.setView(&view);
  view.resize(600, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  // The references are declared after the controller and so are released before it; the layers are
  // therefore taken out of the controller at the end of the test.
  QVRef<QVCoreViewLayer> first(new QVCoreViewLayer()), second(new QVCoreViewLayer());
  controller.addToolLayer(first.get(), "Grid");
  controller.addToolLayer(second.get(), "Crop Tool");
  // A hidden layer must still get its line, which is why three lines are expected: the view and
  // two layers.
  second->setVisible(false);
  const QStringList lines = controller.dumpViewLayerInfo();
  ASSERT_EQ(lines.size(), 3) << lines.join("\n").toStdString();
  EXPECT_TRUE(lines[0].startsWith("view 600x400")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("tool layer 'Grid'")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith("tool layer 'Crop Tool'")) << lines[2].toStdString();
  // The spaces on both sides make the match a word of its own within the line.
  EXPECT_TRUE(lines[2].contains(" hidden ")) << lines[2].toStdString();
  controller.removeToolLayer(first.get());
  controller.removeToolLayer(second.get());
}

}  // namespace
