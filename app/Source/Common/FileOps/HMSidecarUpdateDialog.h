// The question asked when a photo's settings sidecar was changed by another program: take the
// sidecar's settings, or keep the local ones and write the sidecar anew ("Apply to All" answers
// the folder's next questions). Asked from any thread, always shown on the main thread.
#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class HMSidecarUpdateDialog : public QObject {
  Q_OBJECT

 public:
  // What travels to the main thread: the photo's name and the answers.
  struct Params {
    QString name;
    bool pending = false;
    bool useLocal = false;
    bool updateFromSidecar = false;
    bool applyToAll = false;
  };
  // The browse view's side (the main window sets it; empty functions: no browse view): whether a
  // folder is the one shown, and the answers remembered for it by "Apply to All".
  struct BrowseHooks {
    std::function<bool(const QVExploreKey&)> folderInView;
    std::function<void(bool& useLocal, bool& updateFromSidecar)> remembered;
    std::function<void(bool useLocal, bool updateFromSidecar)> remember;
  };

  // Makes the one dialog object (parent: its parent object). Main thread.
  static void initialize(QObject* parent);
  static void setBrowseHooks(BrowseHooks hooks);
  // Decides, or asks, for the photo at path: useLocal keeps the local settings (the sidecar is
  // written anew), updateFromSidecar takes the sidecar's; both false: no decision. True when the
  // answers are final; false when it did not ask (the photo's folder is not in view, or another
  // window or a progress held the screen for 100 ms): the conflict is then asked again later.
  // With "AlwaysUpdatePhotoSettingsFromSidecar" on, the sidecar is taken without a question.
  static bool runOnMainThread(const QVQtPath& path, bool& useLocal, bool& updateFromSidecar);
  // The conflict of the photo at photoPath with its sidecar settled by the answer: the sidecar's
  // settings records taken (changed true), or the sidecar written anew from the local settings.
  // A sidecar that does not read as one (not a document, too large, of a newer format) is never
  // taken: it is kept aside as "<name>.unreadable" and the local settings written beside the
  // photo. 0, 1007 when not asked now (the conflict stays), or the failure's code.
  static int settleConflict(const QString& photoPath, bool& changed);

  explicit HMSidecarUpdateDialog(QObject* parent);
  // The question itself (main thread): "Update from Sidecar", "Use Local Settings", "Apply to All".
  void run(const QString& name, bool& useLocal, bool& updateFromSidecar, bool& applyToAll);

 signals:
  void runDialog(HMSidecarUpdateDialog::Params* params);

 private slots:
  void onRunDialog(HMSidecarUpdateDialog::Params* params);

 private:
  QVExploreKey fFolder;  // guarded by sDialogMutex: the folder of the photo last asked about
  static HMSidecarUpdateDialog* sDialog;
  static QMutex sDialogMutex;
};
