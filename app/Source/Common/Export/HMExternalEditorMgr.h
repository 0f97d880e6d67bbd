// The applications photos and videos can be sent to: those this desktop's entries and MIME
// associations say open images or videos, with the ones the user added (kept in the settings),
// the Send to entries of the menus and the start of one of them with the files.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

class HMDocEditOptions;
class QAction;
class QMenu;
class QWidget;

class HMExternalEditorMgr : public QObject {
  Q_OBJECT

 public:
  // What an application opens: 1 photos, 2 videos, 0 both (or unknown: the user's additions).
  enum Content { kContentAny = 0, kContentPhotos = 1, kContentVideos = 2 };

  static HMExternalEditorMgr* sharedInstance();

  // The user's saved applications that still exist; the others leave the settings ("Removing
  // missing editor NAME." in the application log). Run by the first sharedInstance.
  void load();

  // The desktop files (their ids, "viewer.desktop") that the XDG MIME caches and the user's MIME
  // associations list for an image or video type, then the programs the user added; each once.
  QStringList editors() const;
  Content contentOf(const QString& application) const;
  // A program the user picked (a path): offered after the desktop's, for this run.
  void addEditor(const QString& program);
  // "Send to Other Application...": the user picks a program file or a desktop file, which is
  // added, kept in the settings and returned; empty when cancelled, or when the file cannot be run
  // (said in a message on parent).
  QString addExternalEditor(QWidget* parent);
  // The file picker's answer for tests (empty: cancelled); the real picker without one.
  static void setApplicationChooserForTesting(std::function<QString()> chooser);

  // The name an application is shown by: a desktop file's Name, else its program's file name.
  static QString displayName(const QString& application);
  // The application whose display name is name (the first), or empty.
  QString editorWithName(const QString& name) const;

  // The program an application names: an executable path as it is, a desktop file id by its
  // Exec line's program, a bare name as the search path finds it; empty when none is found.
  static QString programOf(const QString& application);
  // The starts that open paths in the application: one, or one per file for an Exec line that
  // takes a single file. The Exec line is split by the desktop-entry rules, its file codes (%f,
  // %F, %u, %U) filled and its other codes dropped; without a file code the files come last.
  struct Start {
    QString program;
    QStringList arguments;
  };
  static QList<Start> startsFor(const QString& application, const QStringList& paths);
  // Starts the application with the files (never through a shell), without waiting for it: 0;
  // 1005 without files; 1016 when the application is not found ("Export: The application NAME was
  // not found." in the application log); 1003 when it does not start.
  static int editItemsNoGUI(const QString& application, const QStringList& paths);

  // The Send to entries for a selection of photos and videos: one "Send to NAME" per application
  // that opens what is selected, then "Send to Other Application..." and a separator. The
  // entries ask paths() for the files when chosen; the actions are returned.
  QList<QAction*> fillMenu(QMenu* menu, std::function<QStringList()> paths, bool enabled, int photoCount,
                           int videoCount, QWidget* parent);
  // Sends the files to the application: videos as they are, photos as the edit-in options say
  // (asked unless the user said not to): the originals, or copies made with their settings in
  // the chosen format. A failure is told over parent. 0, 1007 when the user cancelled, else the
  // failure's code.
  int editItems(const QString& application, const QStringList& paths, QWidget* parent);

 private:
  int sendCopies(const QString& application, const QStringList& photos, const HMDocEditOptions& options);
  HMExternalEditorMgr() = default;
  mutable std::mutex fLock;
  QStringList fAdded;
};
