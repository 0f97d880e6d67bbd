// The external applications' registry: image and video types' desktop files from the XDG MIME
// caches and the user's associations, the user's saved programs, the Exec line split by the
// desktop-entry rules, the Send to menu entries and the detached start.
#include "HMExternalEditorMgr.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include "HMDocEditOptions.h"
#include "HMExportJobData.h"
#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "HMExportPhoto.h"
#include "HMExportPhotoList.h"
#include "HMExportResizeParams.h"
#include "HMSendTo.h"
#include "HMSendToExternalAppDlg.h"
#include "HMSettings.h"
#include "KTZRunInfo.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

namespace {

// The folders a desktop file id is looked up in, the user's first.
QStringList EditorFolders() { return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation); }

// A bare id such as "viewer.desktop" gives true and is looked up in the application folders;
// "/home/me/viewer.desktop" has a slash, gives false and is opened as the path it is. The methods
// below choose between EditorDesktopPath and the given path by this test.
bool EditorIsDesktopId(const QString& application) {
  return application.endsWith(QLatin1String(".desktop")) && !application.contains(QLatin1Char('/'));
}

// The results are bits to be or-ed together: an application listed for image/png and video/mp4
// collects 1 | 2 = 3. Any other type gives 0, and the reader skips its line.
int EditorContentBit(const QString& mime) {
  if (mime.startsWith(QLatin1String("image/"))) return 1;
  if (mime.startsWith(QLatin1String("video/"))) return 2;
  return 0;
}

// The desktop files of the image and video types in one mimeinfo.cache or mimeapps.list
// ("image/jpeg=a.desktop;b.desktop;"), with what each opens; a [Removed Associations] group of
// the user's list takes its entries out again.
void EditorReadAssociations(const QString& path, QStringList& order, QMap<QString, int>& content) {
  QFile file(path);
  // A list that does not exist or cannot be read adds nothing; what earlier lists put into order
  // and content stays, since the callers pass the same two through several files.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  // A file of any size is read only as far as a megabyte.
  QTextStream lines(file.read(1 << 20));
  bool removed = false;
  while (!lines.atEnd()) {
    const QString line = lines.readLine().trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // Every group header sets the flag anew, so the lines of all groups but the removed one are
      // read alike, and a header after the removed group turns reading on again.
      removed = line == QLatin1String("[Removed Associations]");
      continue;
    }
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    const int bit = EditorContentBit(line.left(equals));
    if (!bit) continue;
    for (const QString& id : line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      if (!EditorIsDesktopId(id)) continue;
      if (removed) continue;  // a removal names a type; the entry stays for the others
      // The first mention fixes an id's place, which the map alone could not keep because it sorts
      // by key. Later mentions, in this file or the next, only add bits.
      if (!order.contains(id)) order << id;
      content[id] |= bit;
    }
  }
}

// A static inside the function exists from its first use on, and the reference lets the test
// setter replace it. While it is empty, addExternalEditor shows the real picker.
std::function<QString()>& EditorChooser() {
  static std::function<QString()> chooser;
  return chooser;
}

// The first folder that has the file wins, so a user's own "viewer.desktop" hides one of the same
// id in a system folder. Empty when no folder has it.
QString EditorDesktopPath(const QString& id) {
  for (const QString& folder : EditorFolders()) {
    const QString path = QDir(folder).filePath(id);
    if (QFileInfo::exists(path)) return path;
  }
  return {};
}

// The value of a key of a desktop file's [Desktop Entry] group (trimmed); empty when it has none.
QString EditorDesktopValue(const QString& desktopPath, const QLatin1String& key) {
  QFile file(desktopPath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QTextStream lines(file.read(1 << 20));
  bool entry = false;
  while (!lines.atEnd()) {
    const QString line = lines.readLine().trimmed();
    // Each header decides again, so the Name and Exec lines of later groups, such as an action's,
    // are never taken for the application's own.
    if (line.startsWith(QLatin1Char('['))) entry = line == QLatin1String("[Desktop Entry]");
    // Only blanks may stand between the key and the equals sign: for Name, "Name = Viewer"
    // matches, while "Name[de]=..." does not, since its rest starts with a bracket. The first
    // match is returned.
    if (entry && line.startsWith(key) && line.mid(key.size()).trimmed().startsWith(QLatin1Char('=')))
      return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
  }
  return {};
}

// The string escapes of a desktop file's value: \s \n \t \r \\.
QString EditorUnescapeValue(const QString& value) {
  QString out;
  for (int i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    // A backslash at the very end has nothing to escape and is kept as an ordinary character.
    if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
      out += c;
      continue;
    }
    // The character after the backslash is consumed here. A pair that is no escape of this level
    // keeps its backslash, because EditorSplitExec still needs pairs such as \" and \$; this step
    // therefore has to run before the split. Four backslashes inside quotes become two here and
    // one there.
    const QChar next = value[++i];
    if (next == QLatin1Char('s')) out += QLatin1Char(' ');
    else if (next == QLatin1Char('n')) out += QLatin1Char('\n');
    else if (next == QLatin1Char('t')) out += QLatin1Char('\t');
    else if (next == QLatin1Char('r')) out += QLatin1Char('\r');
    else if (next == QLatin1Char('\\')) out += QLatin1Char('\\');
    else out += QLatin1Char('\\') + QString(next);
  }
  return out;
}

// An Exec line's words: blanks separate them, a word in double quotes keeps its blanks and takes
// \" \` \$ \\ as those characters. Each word is also told whether it was quoted.
QList<QPair<QString, bool>> EditorSplitExec(const QString& exec) {
  QList<QPair<QString, bool>> words;
  QString word;
  // inWord tells an empty quoted word from no word at all, quoted is true only between the quotes,
  // and wasQuoted stays set until the word ends so that the flag can be handed out with it.
  bool inWord = false, quoted = false, wasQuoted = false;
  for (int i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (quoted) {
      // Only these four characters lose their backslash; before another character it is kept as
      // text, and outside quotes a backslash has no meaning at all.
      if (c == QLatin1Char('\\') && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
        word += exec[++i];
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    if (c == QLatin1Char('"')) {
      // A quote does not end the word before it: a"b c" becomes the single word "ab c", told as
      // quoted. Setting inWord here makes a bare pair of quotes count as an empty word.
      quoted = inWord = wasQuoted = true;
    } else if (c.isSpace()) {
      // Without the inWord test, two blanks in a row would give an empty argument.
      if (inWord) words.append({word, wasQuoted});
      word.clear();
      inWord = wasQuoted = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it, so it is added here; a quote left open ends with the line
  // in the same way.
  if (inWord) words.append({word, wasQuoted});
  return words;
}

QString EditorUrl(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

// The arguments of the Exec words for these files: %F and %U as words of their own expand to every
// file; %f and %u become one file; %% a percent sign; every other code is dropped.
QStringList EditorExpand(const QList<QPair<QString, bool>>& words, const QStringList& files, bool& tookFiles) {
  QStringList out;
  for (const auto& [word, quoted] : words) {
    // Only here can one word become several arguments: with a.jpg and b.jpg, %F gives two. A
    // quoted word does not take this way and always stays one argument at most.
    if (!quoted && (word == QLatin1String("%F") || word == QLatin1String("%U"))) {
      for (const QString& file : files) out << (word == QLatin1String("%U") ? EditorUrl(file) : file);
      tookFiles = true;
      continue;
    }
    QString arg;
    bool dropped = false;
    for (int i = 0; i < word.size(); ++i) {
      // A percent sign that ends the word has no code after it and is kept.
      if (word[i] != QLatin1Char('%') || i + 1 >= word.size()) {
        arg += word[i];
        continue;
      }
      const QChar code = word[++i];
      if (code == QLatin1Char('%')) {
        arg += QLatin1Char('%');
      } else if (code == QLatin1Char('f') || code == QLatin1Char('u')) {
        if (!files.isEmpty()) arg += code == QLatin1Char('u') ? EditorUrl(files.first()) : files.first();
        // Tells startsFor that the files have their place in the line, so that it does not add
        // them a second time at the end.
        tookFiles = true;
      } else {
        dropped = true;
      }
    }
    // A word that was nothing but a dropped code, such as %i, leaves no argument. An empty quoted
    // word dropped nothing and is passed on as an empty argument.
    if (arg.isEmpty() && dropped) continue;
    out << arg;
  }
  return out;
}

void EditorTrace(const QString& text) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("sendto: ") + text);
}

}  // namespace

// The static is set up once, even with several threads asking at the same time. load is called on
// the new object directly, since calling sharedInstance from inside its own initialisation would
// re-enter it. The object is never deleted.
HMExternalEditorMgr* HMExternalEditorMgr::sharedInstance() {
  static HMExternalEditorMgr* manager = [] {
    auto* made = new HMExternalEditorMgr();
    made->load();
    return made;
  }();
  return manager;
}

// Works on its own copy of the saved list, so entries can leave the settings during the loop. The
// test is only whether the file exists; whether it can be run is asked later by programOf, when
// the menu is filled or the application started.
void HMExternalEditorMgr::load() {
  HMSettings* settings = HMSettings::sharedInstance();
  if (!settings) return;
  QStringList saved;
  settings->externalEditors(saved);
  bool removed = false;
  for (const QString& application : saved) {
    const bool exists = EditorIsDesktopId(application) ? !EditorDesktopPath(application).isEmpty()
                                                       : QFileInfo(application).isFile();
    if (exists) {
      addEditor(application);
      continue;
    }
    QVLogUTF8("Removing missing editor %s.\n", QFileInfo(application).fileName().toUtf8().constData());
    settings->removeExternalEditor(application);
    removed = true;
  }
  // The settings are written once after the loop, and not at all when every saved application was
  // found.
  if (removed) settings->writeSettings();
}

// The lists are read from disk at each call, so a newly installed application shows up without a
// restart. The user's associations come before the caches, which decides the order of the menu and
// which application editorWithName finds first.
QStringList HMExternalEditorMgr::editors() const {
  QStringList out;
  QMap<QString, int> content;
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
    EditorReadAssociations(QDir(folder).filePath("mimeapps.list"), out, content);
  for (const QString& folder : EditorFolders()) EditorReadAssociations(QDir(folder).filePath("mimeinfo.cache"), out, content);
  // The lock guards fAdded alone and is taken after the files are read, so addEditor does not wait
  // for the disk.
  std::lock_guard<std::mutex> hold(fLock);
  for (const QString& program : fAdded)
    if (!out.contains(program)) out << program;
  return out;
}

// Gathers the same lists as editors and reads this application's bits: 1 is photos, 2 videos. Both
// bits (3) and an id that no list mentions (0) give kContentAny, so an unknown application is
// offered for every selection.
HMExternalEditorMgr::Content HMExternalEditorMgr::contentOf(const QString& application) const {
  if (!EditorIsDesktopId(application)) return kContentAny;
  QStringList order;
  QMap<QString, int> content;
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
    EditorReadAssociations(QDir(folder).filePath("mimeapps.list"), order, content);
  for (const QString& folder : EditorFolders()) EditorReadAssociations(QDir(folder).filePath("mimeinfo.cache"), order, content);
  const int bits = content.value(application);
  return bits == 1 ? kContentPhotos : bits == 2 ? kContentVideos : kContentAny;
}

// An empty name and one already held change nothing. The settings are left alone:
// addExternalEditor saves what it adds, and load adds what is saved already.
void HMExternalEditorMgr::addEditor(const QString& program) {
  std::lock_guard<std::mutex> hold(fLock);
  if (!program.isEmpty() && !fAdded.contains(program)) fAdded << program;
}

void HMExternalEditorMgr::setApplicationChooserForTesting(std::function<QString()> chooser) {
  EditorChooser() = std::move(chooser);
}

QString HMExternalEditorMgr::addExternalEditor(QWidget* parent) {
  const QString chosen = EditorChooser() ? EditorChooser()()
                                         : QFileDialog::getOpenFileName(parent, tr("Choose the application"),
                                                                        QStringLiteral("/usr/bin"));
  if (chosen.isEmpty()) return {};
  const QFileInfo file(chosen);
  // A desktop file the user picked is kept by its path; its Exec line names the program.
  QString application;
  if (file.suffix() == QLatin1String("desktop") && file.isFile()) {
    // The Exec line is tested before the file is accepted: it must have a first word that
    // programOf can find. The path is kept rather than the program, so that startsFor can still
    // use the line's other arguments.
    const QString exec = EditorUnescapeValue(EditorDesktopValue(file.absoluteFilePath(), QLatin1String("Exec")));
    const auto words = EditorSplitExec(exec);
    if (!words.isEmpty() && !programOf(words.first().first).isEmpty()) application = file.absoluteFilePath();
  } else {
    // programOf doubles as the test here: a folder or a file without execute permission gives
    // empty and ends in the warning below.
    application = programOf(file.absoluteFilePath());
  }
  if (application.isEmpty()) {
    ZarvoMessageBox::warning(parent, tr("Export Warning"),
                             tr("\"%1\" is not a program that can be started.").arg(chosen));
    return {};
  }
  addEditor(application);
  if (HMSettings* settings = HMSettings::sharedInstance()) {
    QStringList saved;
    settings->externalEditors(saved);
    // Picking the same application again neither adds it twice nor writes the settings.
    if (!saved.contains(application)) {
      settings->addExternalEditor(application);
      settings->writeSettings();
    }
  }
  return application;
}

// An id whose file is gone, or a file without a Name, falls back to its name without the last
// suffix: "org.example.viewer.desktop" gives "org.example.viewer". A Name is cut to 200
// characters, so that a broken file cannot stretch the menu.
QString HMExternalEditorMgr::displayName(const QString& application) {
  const QString desktop = EditorIsDesktopId(application) ? EditorDesktopPath(application)
                          : application.endsWith(QLatin1String(".desktop")) ? application
                                                                              : QString();
  if (!desktop.isEmpty() || EditorIsDesktopId(application)) {
    const QString name = desktop.isEmpty() ? QString() : EditorDesktopValue(desktop, QLatin1String("Name")).left(200);
    if (!name.isEmpty()) return name;
    return QFileInfo(application).completeBaseName();
  }
  return QFileInfo(application).fileName();
}

QString HMExternalEditorMgr::editorWithName(const QString& name) const {
  for (const QString& application : editors())
    if (displayName(application) == name) return application;
  return {};
}

// Three forms are told apart in this order: a desktop file by its ending, a path by its slash, and
// else a bare name for the search path. A relative path such as "bin/tool" gives empty, so the
// answer does not depend on the current folder.
QString HMExternalEditorMgr::programOf(const QString& application) {
  if (application.isEmpty()) return {};
  if (application.endsWith(QLatin1String(".desktop"))) {
    const QString path = EditorIsDesktopId(application) ? EditorDesktopPath(application) : application;
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    const auto words = EditorSplitExec(EditorUnescapeValue(EditorDesktopValue(path, QLatin1String("Exec"))));
    // An Exec line whose program is itself a desktop file counts as not found. That keeps the
    // recursion to one step, and a file that names itself cannot loop.
    return words.isEmpty() || words.first().first.endsWith(QLatin1String(".desktop")) ? QString()
                                                                                      : programOf(words.first().first);
  }
  if (application.contains(QLatin1Char('/'))) {
    const QFileInfo file(application);
    return file.isAbsolute() && file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
  }
  return QStandardPaths::findExecutable(application);
}

QList<HMExternalEditorMgr::Start> HMExternalEditorMgr::startsFor(const QString& application, const QStringList& paths) {
  const QString program = programOf(application);
  if (program.isEmpty()) return {};
  // A plain program has no Exec line to fill in: it is started once with all the paths as its
  // arguments.
  if (!application.endsWith(QLatin1String(".desktop"))) return {Start{program, paths}};
  const QString desktop = EditorIsDesktopId(application) ? EditorDesktopPath(application) : application;
  auto words = EditorSplitExec(EditorUnescapeValue(EditorDesktopValue(desktop, QLatin1String("Exec"))));
  // The first word is the program, already resolved above. programOf found it in this same line,
  // so there is a word to take off.
  words.removeFirst();
  // A line that takes one file at a time (%f, %u) runs once per file.
  bool single = false;
  for (const auto& [word, quoted] : words)
    if (word.contains(QLatin1String("%f")) || word.contains(QLatin1String("%u"))) single = true;
  QList<Start> starts;
  // Three files and "viewer --open %f" give three groups of one, hence three starts; with %F, or
  // no file code, they stay one group and one start. An empty list of paths still makes one group.
  const QList<QStringList> groups = [&] {
    QList<QStringList> out;
    if (single && paths.size() > 1)
      for (const QString& p : paths) out << QStringList{p};
    else
      out << paths;
    return out;
  }();
  for (const QStringList& files : groups) {
    bool took = false;
    QStringList arguments = EditorExpand(words, files, took);
    // With "viewer -n" and two files the arguments become -n, a.jpg, b.jpg.
    if (!took) arguments << files;
    starts << Start{program, arguments};
  }
  return starts;
}

// Each argument reaches the program as its own string, so blanks and quotes in file names need no
// escaping. With several starts the first failure ends the loop; those already started keep
// running.
int HMExternalEditorMgr::editItemsNoGUI(const QString& application, const QStringList& paths) {
  if (paths.isEmpty()) return 1005;
  const QList<Start> starts = startsFor(application, paths);
  if (starts.isEmpty()) {
    QVLogUTF8("Export: The application %s was not found.\n", application.toUtf8().constData());
    return 1016;
  }
  for (const Start& start : starts) {
    if (!QProcess::startDetached(start.program, start.arguments)) {
      QVLogUTF8("Export: The application %s did not start.\n", start.program.toUtf8().constData());
      return 1003;
    }
  }
  EditorTrace(QStringLiteral("started %1 %2 files").arg(starts.first().program).arg(paths.size()));
  return 0;
}

int HMExternalEditorMgr::editItems(const QString& application, const QStringList& paths, QWidget* parent) {
  if (application.isEmpty() || paths.isEmpty()) return 1005;
  // Videos go as they are; photos as the edit-in options say.
  QStringList videos, photos;
  const QMimeDatabase types;
  // Whatever is not recognised as a video, an unknown type included, goes with the photos and so
  // through the edit-in options.
  for (const QString& path : paths)
    (types.mimeTypeForFile(path).name().startsWith(QLatin1String("video/")) ? videos : photos) << path;
  int rc = 0;
  QStringList asTheyAre = videos;
  if (!photos.isEmpty()) {
    QList<_KTZRunInfoPhoto> request;
    for (const QString& path : photos) {
      _KTZRunInfoPhoto photo;
      photo.location = new QVPhotoLocation(QVExploreKey(), QVQtPath(path), false);
      request << photo;
    }
    HMSettings* settings = HMSettings::sharedInstance();
    HMDocEditOptions options = settings ? settings->docEditOptions() : HMDocEditOptions();
    options.offerDontAsk = false;  // asked for another application: the box is offered
    const bool ask = !settings || settings->showDocEditOptions();
    const QString name = displayName(application);
    // Both ways get the same options object and answer whether to go on; false is the user's
    // cancel and becomes 1007 below.
    const bool accepted = ask ? HMSendToExternalAppDlg::run(request, name, options) : HMSendTo::run(request, name, options);
    // The locations made for the request are released before the answer is looked at, so that
    // cancelling gives them back too.
    for (_KTZRunInfoPhoto& photo : request) photo.location->Release();
    if (!accepted) return 1007;
    // The flag was off for this one box only; it is set again before saving, so the stored options
    // do not keep it off.
    options.offerDontAsk = true;
    if (settings && ask) settings->setDocEditOptions(options);
    // Action 1 sends the originals, which join the videos in one start. Otherwise the export opens
    // the finished copies itself, and only the videos are left for editItemsNoGUI.
    if (options.action == 1) {
      asTheyAre << photos;
    } else {
      rc = sendCopies(application, photos, options);
      if (rc != 0 && rc != 1007)
        ZarvoMessageBox::warning(parent, tr("Send To"),
                                 tr("The copies for \"%1\" could not be made, so nothing was sent to it.").arg(name));
      // Any result but 0 ends here, before the videos are started, so a failed or cancelled export
      // sends nothing from the rest of the selection. 1007 passes without a message because the
      // user chose it.
      if (rc != 0) return rc;
    }
  }
  if (asTheyAre.isEmpty()) return 0;
  rc = editItemsNoGUI(application, asTheyAre);
  if (rc != 0)
    ZarvoMessageBox::warning(parent, tr("Send To"),
                             tr("\"%1\" could not be started, so the photos were not sent to it.").arg(displayName(application)));
  return rc;
}

// Needs at least one photo, since the first one's folder can become the destination; editItems
// calls it only with a non-empty list.
int HMExternalEditorMgr::sendCopies(const QString& application, const QStringList& photos,
                                    const HMDocEditOptions& options) {
  // A copy with the photo's settings applied, in the chosen format, colour space, bit depth and
  // resolution, written beside the photo (or where the user said) under a free name; the export's
  // finish then opens the copies in the application.
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  // held owns the references while list carries the plain pointers that the photo list is created
  // from, so held has to outlive that call.
  std::vector<QVRef<HMExportPhoto>> held;
  std::vector<HMExportPhoto*> list;
  for (const QString& path : photos) {
    QVExploreKey key;
    // Each file needs a catalogue key before it can be exported. The first one that fails ends the
    // whole request with its code, before any copy is written.
    if (const int rc = catalogue->catalogFileSync(QVQtPath(path), &key); rc != 0) return rc;
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(key);
    list.push_back(photo.get());
    held.push_back(std::move(photo));
  }
  QVRef<HMExportParams2> params(new HMExportParams2());
  params->setName(tr("Send to %1").arg(displayName(application)));
  // Formats 2 and 3 pass through and everything else becomes 4. Format 2 is never saved in 16 bit:
  // with a bit depth of 16 it is still processed in 16 bit, but saved without it.
  params->setFileType(options.fileFormat == 2 || options.fileFormat == 3 ? options.fileFormat : 4);
  params->setSaveTo16Bit(options.bitDepth == 16 && options.fileFormat != 2);
  params->setProcessIn16Bit(options.bitDepth == 16);
  params->setColorProfileName(options.colorProfile);
  params->setCollisionAction(HMExportParams2::kKeepBoth);
  const QString folder = options.copyFolder.isEmpty() ? QFileInfo(photos.first()).absolutePath() : options.copyFolder.path();
  params->setDest(HMExportParams2::kOtherFolder);
  params->setDestFolder(QVQtPath(folder, true), true);
  // A resolution of 0 or less leaves the resize settings as a new parameter object has them.
  if (options.resolution > 0) {
    params->resizeParams()->setResolution(options.resolution);
    params->resizeParams()->setResUnits(options.resolutionUnit == 2 ? HMExportResizeParams::kPixelsPerCentimeter
                                                                     : HMExportResizeParams::kPixelsPerInch);
  }
  params->setOpenInApp(application);
  QVRef<HMExportJobData> job(new HMExportJobData());
  QVRef<HMExportPhotoList> photoList(HMExportPhotoList::create(list));
  job->setPhotoList(photoList.get());
  job->setExportParams({params.get()});
  job->setCataloguesOutput(false);
  return HMExportMgr::sharedInstance()->runJobs(job.get());
}

QList<QAction*> HMExternalEditorMgr::fillMenu(QMenu* menu, std::function<QStringList()> paths, bool enabled,
                                              int photoCount, int videoCount, QWidget* parent) {
  QList<QAction*> actions;
  if (!menu) return actions;
  // A mixed selection, or one with no counts at all, sets neither flag, and then no application is
  // left out for its content. With 3 photos and 0 videos only the applications for videos alone
  // are skipped.
  const bool photosOnly = photoCount > 0 && videoCount == 0;
  const bool videosOnly = photoCount == 0 && videoCount > 0;
  for (const QString& application : editors()) {
    if (programOf(application).isEmpty()) continue;  // gone from this machine
    const Content content = contentOf(application);
    if ((videosOnly && content == kContentPhotos) || (photosOnly && content == kContentVideos)) continue;
    QString name = displayName(application);
    // Qt takes a single & in a menu text as the mark of a shortcut letter, so it is doubled to be
    // shown as itself.
    QAction* action = menu->addAction(tr("Send to %1").arg(name.replace(QLatin1Char('&'), QLatin1String("&&"))));
    action->setEnabled(enabled);
    action->setData(application);
    // The captures are copies, because the entry is chosen long after this loop and its variables
    // are gone. An empty paths function counts as no files, and nothing is sent.
    connect(action, &QAction::triggered, this, [this, application, paths, parent] {
      const QStringList files = paths ? paths() : QStringList();
      if (!files.isEmpty()) editItems(application, files, parent);
    });
    actions << action;
  }
  QAction* other = menu->addAction(tr("Send to Other Application..."));
  other->setEnabled(enabled);
  connect(other, &QAction::triggered, this, [this, paths, parent] {
    const QString application = addExternalEditor(parent);
    if (application.isEmpty()) return;
    const QStringList files = paths ? paths() : QStringList();
    if (!files.isEmpty()) editItems(application, files, parent);
  });
  actions << other;
  // The separator is in the returned list as well, so a caller that takes the entries out again
  // can remove it with them.
  actions << menu->addSeparator();
  return actions;
}
