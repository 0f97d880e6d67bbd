// Sending photos to other applications: the desktop's image and video applications from a private
// XDG data folder (MIME cache, desktop files), the Exec line split and filled by the desktop-entry
// rules, the Send to entries of a selection, a start with a fake editor that records its
// arguments, a start that fails and says so, the user's applications kept in the settings; where
// copies go, the edit-in options dialog and the add-as-layer question.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "EventWaits.h"
#include "HMDocEditOptions.h"
#include "HMSendTo.h"
#include "HMSendToAddAsLayerDlg.h"
#include "HMSendToExternalAppDlg.h"
#include "QVPhotoLocation.h"
#include "HMExternalEditorMgr.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

// Makes the parent folders as needed and replaces any earlier content. A failed open marks the
// test as failed but leaves only this helper, so the caller goes on. With executable set, the
// owner's execute bit is added to the mode the file got on creation.
void Write(const QString& path, const QByteArray& bytes, bool executable = false) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// A file that cannot be opened and an empty file both give empty bytes.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets its own fixture object and so its own temporary folder, with desktop files, a
// fake editor and two photos in it. The tests read the editor's recorded arguments back through
// StartedWith.
class SendTo : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, while TearDown still runs.
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ASSERT_TRUE(dir.isValid());
    // All four variables are redirected, so applications installed on the machine cannot add
    // entries to the menus. Only the data folder is filled; the other three name folders that are
    // not created here.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("XDG_DATA_DIRS", dir.filePath("system").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", dir.filePath("sysconfig").toUtf8());
    // The fake editor: one line per argument, into a file named by its first argument's folder.
    editor = dir.filePath("bin/fake editor");
    // The script collects its output in args.tmp and renames it to args at the end. StartedWith
    // waits for args to exist, so it cannot read a half-written list.
    Write(editor, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"" + dir.filePath("args").toUtf8() + ".tmp\"\n"
                  "mv \"" + dir.filePath("args").toUtf8() + ".tmp\" \"" + dir.filePath("args").toUtf8() + "\"\n",
          true);
    // Must be set before the first Desktop call, which writes below this folder.
    apps = dir.filePath("data/applications");
    // The editor's path holds a space, so the Exec line quotes it; unquoted, it would split into
    // two words. The first three entries differ in their file code: %F passes all the files, %U
    // passes URLs and %f passes one file per start.
    Desktop("viewer.desktop", "Viewer", "\"" + editor + "\" --view %F");
    Desktop("player.desktop", "Player", "\"" + editor + "\" %U");
    Desktop("tom.desktop", "Tom & Jerry", "\"" + editor + "\" %f");
    // Its program does not exist. The cache below still lists it for JPEG files, and the menu test
    // expects no entry for it.
    Desktop("gone.desktop", "Gone", "/nowhere/editor %F");
    Write(apps + "/mimeinfo.cache",
          "[MIME Cache]\nimage/jpeg=viewer.desktop;tom.desktop;gone.desktop;\nvideo/mp4=player.desktop;tom.desktop;\n"
          "text/plain=notes.desktop;\n");
    // The space in the name shows whether a path stays one argument, and it turns into %20 where a
    // URL is asked for.
    photo = dir.filePath("photos/a b.jpg");
    Write(photo, "jpeg");
    Write(dir.filePath("photos/c.jpg"), "jpeg");
    // The edit-in options answered: the originals, as they are.
    HMSendToExternalAppDlg::setResponder([](HMSendToExternalAppDlg& dialog) {
      // The choice has to be made before Ok, which closes the dialog. The value handed back is the
      // result that the click on Ok has set.
      dialog.findChild<QRadioButton*>(QStringLiteral("radioEditOriginal"))->click();
      dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
      return dialog.result();
    });
  }
  // These hooks are static and would outlive the test. Some of them capture a test's locals or the
  // fixture by reference, so they must be cleared before those are gone.
  void TearDown() override {
    HMSendToExternalAppDlg::setResponder({});
    HMExternalEditorMgr::setApplicationChooserForTesting({});
    ZarvoMessageBox::setResponder({});
  }
  // The name and Exec line go in as given, without escaping. An existing id is overwritten, which
  // the Exec line test uses to rewrite one entry for each of its cases.
  void Desktop(const QString& id, const QString& name, const QString& exec) {
    Write(apps + "/" + id, ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n").toUtf8());
  }
  // Waits up to 30 seconds, as the editor is a separate process. The file ends with a line break,
  // so "--view", one photo and another split into four pieces, and the empty last one is dropped.
  // After a timeout the list is empty and the test is already marked as failed.
  QStringList StartedWith() {
    EXPECT_TRUE(apptest::WaitFor([&] { return QFile::exists(dir.filePath("args")); }, 30000));
    QStringList lines = QString::fromUtf8(Read(dir.filePath("args"))).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // Removed so that the next call waits for the next start and does not read this one again.
    QFile::remove(dir.filePath("args"));
    return lines;
  }
  QTemporaryDir dir;
  QString editor, apps, photo;
};

}  // namespace

// Nothing is started here: startsFor only works out the program and the arguments of each start,
// and those are compared.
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
    // The leading x stands for the quoted editor path. The replacement hits each "x " in the line,
    // so a new case must not contain it a second time. The same id is rewritten in each round, so
    // startsFor has to see the new Exec line and not a result kept from the round before.
    Desktop("case.desktop", "Case", QString(k.exec).replace(QStringLiteral("x "), "\"" + editor + "\" "));
    const QList<HMExternalEditorMgr::Start> starts = HMExternalEditorMgr::startsFor("case.desktop", k.files);
    // Stops the test here, since the loop below indexes the expected list by the actual count.
    ASSERT_EQ(starts.size(), k.starts.size()) << k.name;
    for (int i = 0; i < starts.size(); ++i) {
      // The program is the bare path: its quotes are gone and its space is kept.
      EXPECT_EQ(starts[i].program, editor) << k.name;
      EXPECT_EQ(starts[i].arguments, k.starts[i]) << k.name;
    }
  }
  // A desktop file whose program is missing and an id without a desktop file both give an empty
  // list, not a start that would fail later.
  EXPECT_TRUE(HMExternalEditorMgr::startsFor("gone.desktop", {photo}).isEmpty());
  EXPECT_TRUE(HMExternalEditorMgr::startsFor("none.desktop", {photo}).isEmpty());
  // A program the user added takes the files as its arguments.
  const auto plain = HMExternalEditorMgr::startsFor(editor, {photo});
  // The path with its space is taken whole and not split like an Exec line, so there is one start
  // with the photo as its only argument.
  ASSERT_EQ(plain.size(), 1);
  EXPECT_EQ(plain[0].arguments, QStringList{photo});
}

// Compares the entries and their order for photos, for videos and for both. An application listed
// for both types, as Tom & Jerry is, appears once.
TEST_F(SendTo, TheMenuOffersWhatOpensTheSelectionAndOtherApplicationLast) {
  HMExternalEditorMgr* editors = HMExternalEditorMgr::sharedInstance();
  struct Case {
    const char* name;
    int photos, videos;
    // The ampersand in Tom & Jerry is doubled, because Qt reads a single one in an action's text
    // as a shortcut mark. For videos Tom & Jerry comes before Player, although the cache line
    // names Player first.
    QStringList texts;
  } const cases[] = {
      {"photos", 2, 0, {"Send to Viewer", "Send to Tom && Jerry", "Send to Other Application..."}},
      {"videos", 0, 1, {"Send to Tom && Jerry", "Send to Player", "Send to Other Application..."}},
      {"both", 1, 1, {"Send to Viewer", "Send to Tom && Jerry", "Send to Player", "Send to Other Application..."}},
  };
  for (const Case& k : cases) {
    QMenu menu;
    // The function that supplies the files returns nothing, as no entry is triggered here; the two
    // counts alone describe the selection.
    const QList<QAction*> actions = editors->fillMenu(&menu, [] { return QStringList(); }, true, k.photos, k.videos, nullptr);
    QStringList texts;
    for (QAction* a : actions)
      if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, k.texts) << k.name;
    ASSERT_FALSE(actions.isEmpty());
    // The returned list ends with a separator, so its last element is not the Other Application
    // entry. Code that wants that entry has to look for it by its text.
    EXPECT_TRUE(actions.last()->isSeparator()) << k.name;
  }
}

// The first part runs the whole way from a menu entry to the arguments the process received; the
// second part calls editItems directly with a program that cannot be started.
TEST_F(SendTo, AnEntryStartsTheEditorWithTheFilesAndAFailedStartIsTold) {
  HMExternalEditorMgr* editors = HMExternalEditorMgr::sharedInstance();
  const QString c = dir.filePath("photos/c.jpg");
  QMenu menu;
  const QList<QAction*> actions =
      editors->fillMenu(&menu, [&] { return QStringList{photo, c}; }, true, 2, 0, nullptr);
  ASSERT_FALSE(actions.isEmpty());
  // Triggering passes through the edit-in options, which the fixture answers with the originals,
  // so the recorded paths are those of the photos themselves.
  actions.first()->trigger();  // Viewer: --view and every file
  EXPECT_EQ(StartedWith(), (QStringList{"--view", photo, c}));

  // An editor whose program cannot start: the user is told which.
  QStringList boxes;
  // Keeps each message's text and answers with its first button, or with an empty string if it has
  // none.
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    boxes << record.text;
    return record.buttons.isEmpty() ? QString() : record.buttons.first();
  });
  const QString broken = dir.filePath("bin/broken");
  Write(broken, "not a program", true);
  QFile::setPermissions(broken, QFile::ReadOwner);  // no longer executable
  // The process id in the name makes it all but certain that no such program exists.
  Desktop("broken.desktop", "Broken Editor", "/bin/sh-missing-" + QString::number(getpid()) + " %F");
  // The failure is reported twice: as a non-zero return value and as exactly one message box. The
  // box names the application by its Name entry, not by its desktop file id.
  EXPECT_NE(editors->editItems("broken.desktop", {photo}, nullptr), 0);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes.first().contains(QStringLiteral("Broken Editor"))) << boxes.first().toStdString();
}

// Follows a chosen program from the menu into the settings, then checks that load drops a saved
// program which no longer exists.
TEST_F(SendTo, OtherApplicationIsKeptAndAVanishedOneLeavesTheSettings) {
  HMExternalEditorMgr* editors = HMExternalEditorMgr::sharedInstance();
  HMSettings* settings = HMSettings::sharedInstance();
  // The settings object is shared with other tests, so the list is emptied here and again at the
  // end. The comparisons below expect nothing but this test's own entry.
  settings->clearExternalEditors();
  // Answers in place of the user with the fake editor's path.
  HMExternalEditorMgr::setApplicationChooserForTesting([&] { return editor; });
  QMenu menu;
  const QList<QAction*> actions = editors->fillMenu(&menu, [&] { return QStringList{photo}; }, true, 1, 0, nullptr);
  QAction* other = nullptr;
  // Looked up by its text, since the list ends with a separator.
  for (QAction* a : actions)
    if (a->text() == QLatin1String("Send to Other Application...")) other = a;
  ASSERT_NE(other, nullptr);
  other->trigger();
  EXPECT_EQ(StartedWith(), QStringList{photo});
  other->trigger();  // the same application twice: one saved entry
  // Waits for the second start to finish and clears its record, so that the start is over before
  // the settings are read.
  StartedWith();
  QStringList saved;
  settings->externalEditors(saved);
  EXPECT_EQ(saved, QStringList{editor});
  EXPECT_TRUE(editors->editors().contains(editor));

  // No file of this name is made, so load finds a saved entry without a program.
  settings->addExternalEditor(dir.filePath("bin/vanished"));
  // Has to exist before load is called, or the message about the removed editor would be missed.
  zelktest::LogCapture log;
  editors->load();
  // Emptied first so that entries from the earlier read cannot show up in this one.
  saved.clear();
  settings->externalEditors(saved);
  EXPECT_EQ(saved, QStringList{editor});
  EXPECT_TRUE(log.Contains("Removing missing editor vanished.")) << log.All();
  settings->clearExternalEditors();
}

namespace {

// Photos of a request, each a new location the list releases.
struct Photos {
  // Each photo gets a location made with new, whose reference belongs to this object. Callers hand
  // on the list, whose elements hold plain pointers, so this object must outlive their use. It
  // must not be copied, as both copies would release the same locations.
  explicit Photos(const QStringList& paths) {
    for (const QString& path : paths) {
      _KTZRunInfoPhoto photo;
      photo.location = new QVPhotoLocation(QVExploreKey(), QVQtPath(path), false);
      list << photo;
    }
  }
  ~Photos() {
    for (_KTZRunInfoPhoto& photo : list) photo.location->Release();
  }
  QList<_KTZRunInfoPhoto> list;
};

// Sets up a writable folder, a read-only one and one for copies. The folder question and the count
// of open documents are answered from the fields, which a test sets before each run.
class SendToOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The edition first: the settings store is opened for its product.
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath("open"));
    QDir().mkpath(dir.filePath("locked"));
    QDir().mkpath(dir.filePath("copies"));
    Write(dir.filePath("open/a.jpg"), "jpeg");
    Write(dir.filePath("locked/b.jpg"), "jpeg");
    Write(dir.filePath("open/c.nef"), "raw");
    // The permissions go last, because no file can be created in the folder once it has lost its
    // write bit. Read and execute stay, so its photo can still be found and read.
    QFile::setPermissions(dir.filePath("locked/b.jpg"), QFile::ReadOwner);
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    // Counts each question, so a test can also show that none was asked. An empty chosen stands
    // for a cancelled question.
    HMSendTo::setFolderChooserForTesting([this] {
      ++folderQuestions;
      return chosen;
    });
    HMSendTo::openDocumentCount = [this] { return openDocuments; };
  }
  void TearDown() override {
    // The folder needs its write bit back, or the temporary folder could not delete the photo
    // inside it when it is destroyed after this.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    HMSendTo::setFolderChooserForTesting({});
    HMSendTo::openDocumentCount = {};
    HMSendToExternalAppDlg::setResponder({});
    HMSendToAddAsLayerDlg::setResponder({});
  }
  QTemporaryDir dir;
  QString chosen;
  int folderQuestions = 0;
  int openDocuments = 0;
};

}  // namespace

// Checks when a folder for the copies is asked for. Only a copy of a photo in a read-only folder
// leads to the question; editing the original or adding a layer does not.
TEST_F(SendToOptions, CopiesGoBesideThePhotosOrWhereTheUserSays) {
  if (QFileInfo(dir.filePath("locked")).isWritable()) GTEST_SKIP() << "this user writes into a 0500 folder (root)";
  struct Case {
    const char* name;
    QString photo;
    // 0 makes a copy, 1 edits the original and 2 adds a layer to an open document.
    int action;
    int openDocs;
    QString answer;  // the folder the user names ("-": never asked)
    bool result;
    // Compared only when the result is true; it stays empty for the original and for a layer,
    // which need no copy.
    QString copyFolder;
  } const cases[] = {
      {"writable, a copy", dir.filePath("open/a.jpg"), 0, 0, "-", true, dir.filePath("open")},
      {"read-only, a copy, cancelled", dir.filePath("locked/b.jpg"), 0, 0, "", false, ""},
      {"read-only, a copy elsewhere", dir.filePath("locked/b.jpg"), 0, 0, dir.filePath("copies"), true, dir.filePath("copies")},
      {"read-only, a folder that cannot be written", dir.filePath("locked/b.jpg"), 0, 0, dir.filePath("locked"), false, ""},
      {"read-only, the original", dir.filePath("locked/b.jpg"), 1, 0, "-", true, ""},
      {"read-only, a layer of an open document", dir.filePath("locked/b.jpg"), 2, 1, "-", true, ""},
  };
  for (const Case& k : cases) {
    folderQuestions = 0;
    // "-" and an empty answer both leave chosen empty, but the first expects no question and the
    // second expects one that is cancelled. Naming the locked folder itself is asked once and then
    // fails, with no second question.
    chosen = k.answer == QLatin1String("-") ? QString() : k.answer;
    openDocuments = k.openDocs;
    Photos photos({k.photo});
    HMSendTo sendTo(nullptr);
    HMSendTo::SendToData proposal;
    HMDocEditOptions options;
    // Hands over the photos whose folder setImageSaveDir then looks at, so it has to come first.
    sendTo.load(photos.list, QStringLiteral("Viewer"), options, proposal);
    EXPECT_EQ(sendTo.setImageSaveDir(k.action), k.result) << k.name;
    EXPECT_EQ(folderQuestions, k.answer == QLatin1String("-") ? 0 : 1) << k.name;
    if (k.result) EXPECT_EQ(QDir::cleanPath(sendTo.copyFolder().path()), QDir::cleanPath(k.copyFolder)) << k.name;
  }
}

// For this application id run overrides the caller's format, bit depth and profile. For another
// application it only has to fill in an empty profile, with the working colour space from the
// settings.
TEST_F(SendToOptions, TheLayeredEditorGetsLayeredSixteenBitAdobeRGB) {
  Photos photos({dir.filePath("open/a.jpg")});
  HMDocEditOptions options;
  // The starting values differ from the expected ones, so the checks show that run has changed
  // them: 2 becomes 4, 8 becomes 16 and the empty profile gets a name.
  options.fileFormat = 2;
  options.bitDepth = 8;
  options.colorProfile = QString();
  EXPECT_TRUE(HMSendTo::run(photos.list, QStringLiteral("com.tesquali.ktz.dovralayersplugin"), options));
  EXPECT_EQ(options.fileFormat, 4);
  EXPECT_EQ(options.bitDepth, 16);
  EXPECT_EQ(options.colorProfile, QStringLiteral("Adobe RGB (1998)"));
  EXPECT_TRUE(options.keepPSDLayers);
  HMDocEditOptions plain;
  plain.colorProfile = QString();
  EXPECT_TRUE(HMSendTo::run(photos.list, QStringLiteral("Viewer"), plain));
  EXPECT_EQ(plain.colorProfile, HMSettings::sharedInstance()->workingColorSpace());
  // The file holds no real raw data, so its name has to be enough. The temporary list lives until
  // the call has returned, which keeps its locations valid.
  EXPECT_TRUE(HMSendTo::hasRAWOrPhotoshopFiles(Photos({dir.filePath("open/c.nef")}).list));
  EXPECT_FALSE(HMSendTo::hasRAWOrPhotoshopFiles(photos.list));
}

TEST_F(SendToOptions, TheEditInDialogShowsAndWritesTheChoice) {
  if (QFileInfo(dir.filePath("locked")).isWritable()) GTEST_SKIP() << "this user writes into a 0500 folder (root)";
  // The dialog run below turns this off by its check box, and the end of the test sets it again
  // for later users of the shared settings.
  HMSettings::sharedInstance()->setShowDocEditOptions(true);
  // Each flag starts as the opposite of the value expected later, so a responder that does not run
  // cannot pass unnoticed.
  struct Seen {
    bool bitDepthEnabledForJpeg = true;
    QString bitDepthForJpeg;
    bool bitDepthEnabledForTiff = false;
    bool copyOptionsEnabledForOriginal = true;
    bool originalEnabled = true;
    QString title;
  } seen;
  HMSendToExternalAppDlg::setResponder([&](HMSendToExternalAppDlg& dialog) {
    auto* format = dialog.findChild<QComboBox*>(QStringLiteral("popupFileFormat"));
    auto* depth = dialog.findChild<QComboBox*>(QStringLiteral("popupBitDepth"));
    auto* original = dialog.findChild<QRadioButton*>(QStringLiteral("radioEditOriginal"));
    seen.title = dialog.windowTitle();
    seen.originalEnabled = original->isEnabled();
    // Entries are found by their data, since their position in the list need not match it. Here 2
    // is the JPEG entry and 1 the TIFF entry.
    format->setCurrentIndex(format->findData(2));
    seen.bitDepthEnabledForJpeg = depth->isEnabled();
    seen.bitDepthForJpeg = depth->currentText();
    format->setCurrentIndex(format->findData(1));
    seen.bitDepthEnabledForTiff = depth->isEnabled();
    // The same responder also serves the read-only photo further down, where this button is
    // disabled and a click would do nothing.
    if (original->isEnabled()) {
      original->click();
      seen.copyOptionsEnabledForOriginal = dialog.findChild<QGroupBox*>(QStringLiteral("groupBoxCopyOptions"))->isEnabled();
      // Goes back to a copy after the state of the group has been read, so the options end with
      // action 0.
      dialog.findChild<QRadioButton*>(QStringLiteral("radioEditACopy"))->click();
    }
    dialog.findChild<QSpinBox*>(QStringLiteral("editTextResolution"))->setValue(240);
    dialog.findChild<QCheckBox*>(QStringLiteral("dontAskAgainCheckBox"))->setChecked(true);
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    return dialog.result();
  });
  Photos photos({dir.filePath("open/a.jpg")});
  HMDocEditOptions options;
  ASSERT_TRUE(HMSendToExternalAppDlg::run(photos.list, QStringLiteral("Viewer"), options));
  EXPECT_EQ(seen.title, QStringLiteral("Edit In Viewer"));
  EXPECT_FALSE(seen.bitDepthEnabledForJpeg);
  EXPECT_EQ(seen.bitDepthForJpeg, QStringLiteral("8-bit"));
  EXPECT_TRUE(seen.bitDepthEnabledForTiff);
  EXPECT_FALSE(seen.copyOptionsEnabledForOriginal);
  EXPECT_EQ(options.action, 0);
  // The popup's data for TIFF is 1 but the option reads 3, so the two numberings must not be mixed
  // up.
  EXPECT_EQ(options.fileFormat, 3);
  EXPECT_EQ(options.bitDepth, 8);  // kept from the JPEG choice
  EXPECT_EQ(options.resolution, 240);
  // The photo's folder can be written, so the copy goes beside it.
  EXPECT_EQ(QDir::cleanPath(options.copyFolder.path()), QDir::cleanPath(dir.filePath("open")));
  EXPECT_FALSE(HMSettings::sharedInstance()->showDocEditOptions());
  // The options travel through the settings as they were chosen.
  HMSettings::sharedInstance()->setDocEditOptions(options);
  EXPECT_EQ(HMSettings::sharedInstance()->docEditOptions().fileFormat, 3);
  EXPECT_EQ(HMSettings::sharedInstance()->docEditOptions().resolution, 240);

  // Read-only photos: the original cannot be edited; a raw beside a layered document has no id.
  Photos locked({dir.filePath("locked/b.jpg")});
  // Set before the run, since a copy of a photo in the locked folder needs another place to go.
  chosen = dir.filePath("copies");
  HMDocEditOptions lockedOptions;
  ASSERT_TRUE(HMSendToExternalAppDlg::run(locked.list, QStringLiteral("Viewer"), lockedOptions));
  // The responder ran although the setting to show the options is off by now, so the dialog's own
  // run does not depend on that setting.
  EXPECT_FALSE(seen.originalEnabled);
  // Cancel writes nothing.
  HMSendToExternalAppDlg::setResponder([](HMSendToExternalAppDlg& dialog) {
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
    return dialog.result();
  });
  HMDocEditOptions untouched;
  // An arbitrary value that would reveal any write to the options after Cancel.
  untouched.resolution = 123;
  EXPECT_FALSE(HMSendToExternalAppDlg::run(photos.list, QStringLiteral("Viewer"), untouched));
  EXPECT_EQ(untouched.resolution, 123);
  HMSettings::sharedInstance()->setShowDocEditOptions(true);
}

// Covers the three buttons with a document open, and then the wording of the question with none
// open.
TEST_F(SendToOptions, TheAddAsLayerQuestionsTwoAnswers) {
  if (QFileInfo(dir.filePath("locked")).isWritable()) GTEST_SKIP() << "this user writes into a 0500 folder (root)";
  struct Case {
    const char* name;
    bool othersOpen;
    const char* button;  // "layer", "new", "cancel"
    QString answer;      // the folder named when asked
    bool result;
    // -1 is the value set before the run, so it marks options that were left alone. That also
    // holds when New Photo is clicked but the folder question after it is cancelled.
    int action;
    int questions;
  } const cases[] = {
      {"a layer of the open document: nothing asked", true, "layer", "", true, 2, 0},
      {"a new photo asks for a folder", true, "new", dir.filePath("copies"), true, 0, 1},
      {"a new photo, the folder question cancelled", true, "new", "", false, -1, 1},
      {"cancel", true, "cancel", "", false, -1, 0},
  };
  for (const Case& k : cases) {
    folderQuestions = 0;
    chosen = k.answer;
    openDocuments = k.othersOpen ? 1 : 0;
    QString question;
    // Set again in each round because it captures that round's case and question by reference.
    HMSendToAddAsLayerDlg::setResponder([&](HMSendToAddAsLayerDlg& dialog) {
      question = dialog.question();
      QPushButton* button = QLatin1String(k.button) == QLatin1String("layer") ? dialog.addAsLayerButton()
                            : QLatin1String(k.button) == QLatin1String("new") ? dialog.newPhotoButton()
                                                                               : dialog.cancelButton();
      button->click();
      return dialog.result();
    });
    Photos photos({dir.filePath("locked/b.jpg")});
    HMDocEditOptions options;
    options.action = -1;
    EXPECT_EQ(HMSendToAddAsLayerDlg::run(photos.list, QStringLiteral("com.tesquali.ktz.dovralayersplugin"),
                                         k.othersOpen, options),
              k.result)
        << k.name;
    EXPECT_EQ(options.action, k.action) << k.name;
    EXPECT_EQ(folderQuestions, k.questions) << k.name;
    // Both accepted answers, layer and new photo, ask for the layered format; the two rejected
    // ones make no promise about it.
    if (k.result) {
      EXPECT_EQ(options.fileFormat, 4) << k.name;
      EXPECT_TRUE(options.keepPSDLayers) << k.name;
    }
    // Holds for each case, since all of them run with a document open.
    EXPECT_TRUE(question.startsWith(QStringLiteral("You have a file open in Layers already."))) << k.name;
  }
  HMSendToAddAsLayerDlg::setResponder([](HMSendToAddAsLayerDlg& dialog) { return int(dialog.question().size()); });
  Photos photos({dir.filePath("open/a.jpg")});
  HMDocEditOptions options;
  QString question;
  HMSendToAddAsLayerDlg::setResponder([&](HMSendToAddAsLayerDlg& dialog) {
    question = dialog.question();
    dialog.cancelButton()->click();
    return dialog.result();
  });
  // With nothing open the question is worded differently. Cancel is enough here, as only the text
  // is compared.
  HMSendToAddAsLayerDlg::run(photos.list, QStringLiteral("com.tesquali.ktz.dovralayersplugin"), false, options);
  EXPECT_EQ(question, QStringLiteral("Do you want to add this photo as a layer, or open it as a new photo?"));
}
