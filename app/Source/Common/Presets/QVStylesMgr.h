// A category of user styles in the preset service and its menu: the styles listed, and saving,
// updating and deleting them for a delegate that turns its settings into a style's data and back.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class IQVStyleMgrDelegate;
class QMenu;
class QVNDPresetWrapper;
class QWidget;

struct QVStyleMgrSetupInfo {
  QString categoryKey;   // the category's uuid in the preset service
  QString categoryName;  // its name when it has to be made
  QString pluginID;
  bool showUpdateStyle = true;
  bool showSaveStyle = true;
  bool showDeleteStyle = true;
};

class QVStylesMgr : public QObject {
  Q_OBJECT

 public:
  explicit QVStylesMgr(QObject* parent = nullptr);
  ~QVStylesMgr() override;

  // Keeps the delegate (not owned) and the setup and finds the category, making it when missing:
  // 0, or the preset service's code (logged).
  int initialize(IQVStyleMgrDelegate* delegate, const QVStyleMgrSetupInfo& setup);

  // The user's styles of the category by name (each action's data its uuid), then the commands
  // the setup shows (each action's data the command's text).
  void initStylesMenu(QMenu* menu);
  static bool isUpdateStyleCommand(const QString& text);
  static bool isSaveStyleCommand(const QString& text);
  static bool isDeleteStyleCommand(const QString& text);

  // The dialogs' roads: update asks first, save asks for a name, delete for the style to go.
  void doUpdateStyle(QWidget* parent);
  void doSaveStyle(QWidget* parent);
  void doDeleteStyle(QWidget* parent);
  // The same without asking. saveStyle: the new style's uuid, made current (empty: not saved,
  // for an empty name or a name a style of the category has, letter case aside).
  QString saveStyle(const QString& name);
  // Stores the current settings into the current style: 0; 1016 when it is not one of the
  // category's; the service's code.
  int updateCurrentStyle();
  // 0; 1016 for a uuid that is no style of the category; the service's code. Deleting the
  // current style makes the default current.
  int deleteStyle(const QString& uuid);

  // A new reference on the style of that uuid (the caller releases it), or null.
  QVNDPresetWrapper* findStyleByIDCopy(const QString& uuid) const;
  // The category's user styles' names and uuids, in name order.
  QList<QPair<QString, QString>> userStyles() const;

 public slots:
  // Shows the current style's name, marked when the settings no longer match it; nothing when
  // no style of the category is current.
  void updateStyleModifiedState();

 private:
  IQVStyleMgrDelegate* fDelegate = nullptr;
  QVStyleMgrSetupInfo fSetup;
};
