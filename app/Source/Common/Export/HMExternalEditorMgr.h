// The applications exported photos can be opened in: those this machine's desktop files say
// open images, with the ones the user added, and the start of one of them with the files.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

class QWidget;

class HMExternalEditorMgr {
 public:
  static HMExternalEditorMgr* sharedInstance();

  // The desktop files (their ids, "viewer.desktop") that the XDG MIME caches of the data folders
  // list for an image type, then the programs the user added; each once, in that order.
  QStringList editors() const;
  // A program the user picked (a path): offered after the desktop's.
  void addEditor(const QString& program);
  // "Send to Other Application...": the user picks a program file, which is added and returned;
  // empty when cancelled, or when the file cannot be run (said in a message on parent).
  QString addExternalEditor(QWidget* parent);
  // The file picker's answer for tests (empty: cancelled); the real picker without one.
  static void setApplicationChooserForTesting(std::function<QString()> chooser);

  // The name an application is shown by: a desktop file's Name, else its program's file name.
  static QString displayName(const QString& application);

  // The program an application names: an executable path as it is, a desktop file id by its
  // Exec line's program, a bare name as the search path finds it; empty when none is found.
  static QString programOf(const QString& application);
  // Starts the application with the files as its arguments (never through a shell), without
  // waiting for it: 0; 1005 without files; 1016 when the application is not found ("Export: The
  // application NAME was not found." in the application log); 1003 when it does not start.
  static int editItemsNoGUI(const QString& application, const QStringList& paths);

 private:
  HMExternalEditorMgr() = default;
  mutable std::mutex fLock;
  QStringList fAdded;
};
