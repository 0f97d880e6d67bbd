// The external applications' registry: image types' desktop files read from the XDG MIME caches,
// the user's programs, the program a desktop file's Exec line names, and the detached start.
#include "HMExternalEditorMgr.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include "QVLog.h"
#include "ZarvoMessageBox.h"

namespace {

// The folders a desktop file id is looked up in, the user's first.
QStringList EditorFolders() { return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation); }

// The desktop files of the image types in one mimeinfo.cache ("image/jpeg=a.desktop;b.desktop;").
void EditorReadCache(const QString& path, QStringList& out) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  // A cache of any size is read only as far as a megabyte.
  QTextStream lines(file.read(1 << 20));
  while (!lines.atEnd()) {
    const QString line = lines.readLine().trimmed();
    if (!line.startsWith(QLatin1String("image/"))) continue;
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    for (const QString& id : line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (id.endsWith(QLatin1String(".desktop")) && !id.contains(QLatin1Char('/')) && !out.contains(id)) out << id;
  }
}

std::function<QString()>& EditorChooser() {
  static std::function<QString()> chooser;
  return chooser;
}

// The value of a key of a desktop file's [Desktop Entry] group (trimmed); empty when it has none.
QString EditorDesktopValue(const QString& desktopPath, const QLatin1String& key) {
  QFile file(desktopPath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QTextStream lines(file.read(1 << 20));
  bool entry = false;
  while (!lines.atEnd()) {
    const QString line = lines.readLine().trimmed();
    if (line.startsWith(QLatin1Char('['))) entry = line == QLatin1String("[Desktop Entry]");
    if (entry && line.startsWith(key) && line.mid(key.size()).startsWith(QLatin1Char('=')))
      return line.mid(key.size() + 1).trimmed();
  }
  return {};
}

// A desktop file's Name (the untranslated one); empty when it has none.
QString EditorDesktopName(const QString& desktopPath) {
  return EditorDesktopValue(desktopPath, QLatin1String("Name")).left(200);
}

// The program of a desktop file's Exec line (its first word, quotes taken off); empty for none.
QString EditorExecProgram(const QString& desktopPath) {
  const QString exec = EditorDesktopValue(desktopPath, QLatin1String("Exec"));
  if (exec.startsWith(QLatin1Char('"'))) {
    const int close = exec.indexOf(QLatin1Char('"'), 1);
    return close > 1 ? exec.mid(1, close - 1) : QString();
  }
  return exec.section(QLatin1Char(' '), 0, 0);
}

}  // namespace

HMExternalEditorMgr* HMExternalEditorMgr::sharedInstance() {
  static HMExternalEditorMgr manager;
  return &manager;
}

QStringList HMExternalEditorMgr::editors() const {
  QStringList out;
  for (const QString& folder : EditorFolders()) EditorReadCache(QDir(folder).filePath("mimeinfo.cache"), out);
  std::lock_guard<std::mutex> hold(fLock);
  for (const QString& program : fAdded)
    if (!out.contains(program)) out << program;
  return out;
}

void HMExternalEditorMgr::addEditor(const QString& program) {
  std::lock_guard<std::mutex> hold(fLock);
  if (!program.isEmpty() && !fAdded.contains(program)) fAdded << program;
}

void HMExternalEditorMgr::setApplicationChooserForTesting(std::function<QString()> chooser) {
  EditorChooser() = std::move(chooser);
}

QString HMExternalEditorMgr::addExternalEditor(QWidget* parent) {
  const QString chosen = EditorChooser() ? EditorChooser()()
                                         : QFileDialog::getOpenFileName(parent, QObject::tr("Choose an Application"),
                                                                        QStringLiteral("/usr/bin"));
  if (chosen.isEmpty()) return {};
  const QString program = programOf(QFileInfo(chosen).absoluteFilePath());
  if (program.isEmpty()) {
    ZarvoMessageBox::warning(parent, QObject::tr("Export Warning"),
                             QObject::tr("\"%1\" is not a program that can be started.").arg(chosen));
    return {};
  }
  addEditor(program);
  return program;
}

QString HMExternalEditorMgr::displayName(const QString& application) {
  if (application.endsWith(QLatin1String(".desktop")) && !application.contains(QLatin1Char('/'))) {
    for (const QString& folder : EditorFolders()) {
      const QString path = QDir(folder).filePath(application);
      if (!QFileInfo::exists(path)) continue;
      const QString name = EditorDesktopName(path);
      if (!name.isEmpty()) return name;
      break;
    }
    return application.chopped(8);
  }
  return QFileInfo(application).fileName();
}

QString HMExternalEditorMgr::programOf(const QString& application) {
  if (application.isEmpty()) return {};
  if (application.endsWith(QLatin1String(".desktop")) && !application.contains(QLatin1Char('/'))) {
    for (const QString& folder : EditorFolders()) {
      const QString path = QDir(folder).filePath(application);
      if (!QFileInfo::exists(path)) continue;
      const QString program = EditorExecProgram(path);
      return program.isEmpty() ? QString() : programOf(program);
    }
    return {};
  }
  if (application.contains(QLatin1Char('/'))) {
    const QFileInfo file(application);
    return file.isAbsolute() && file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
  }
  return QStandardPaths::findExecutable(application);
}

int HMExternalEditorMgr::editItemsNoGUI(const QString& application, const QStringList& paths) {
  if (paths.isEmpty()) return 1005;
  const QString program = programOf(application);
  if (program.isEmpty()) {
    QVLogUTF8("Export: The application %s was not found.\n", application.toUtf8().constData());
    return 1016;
  }
  if (!QProcess::startDetached(program, paths)) {
    QVLogUTF8("Export: The application %s did not start.\n", program.toUtf8().constData());
    return 1003;
  }
  return 0;
}
