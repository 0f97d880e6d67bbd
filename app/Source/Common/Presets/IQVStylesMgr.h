// The styles manager as its users hold it (the shortcut manager is handed one): set up for a kind
// of styles, its menu and commands, the save, update and delete flows, and its style look-ups.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

class IQVStyleMgrDelegate;
class QMenu;
class QVNDPresetWrapper;
class QWidget;

// What an owner sets a styles manager up with (read once by initialize).
struct QVStyleMgrSetupInfo {
  QString categoryKey;   // the preset type: the category's uuid in the preset service
  QString categoryName;  // its name when it has to be made
  QString pluginID;
  bool showUpdateStyle = true;
  bool showSaveStyle = true;
  bool showDeleteStyle = true;
};

class IQVStylesMgr {
 public:
  virtual ~IQVStylesMgr() = default;

  virtual int initialize(IQVStyleMgrDelegate* delegate, const QVStyleMgrSetupInfo& setup) = 0;
  virtual int initStylesMenu(QMenu* menu) = 0;
  virtual void setParentWidget(QWidget* parent) = 0;
  // Whether a menu entry's data is the save, delete or update command.
  virtual bool isSaveStyleCommand(const QString& text) const = 0;
  virtual bool isDeleteStyleCommand(const QString& text) const = 0;
  virtual bool isUpdateStyleCommand(const QString& text) const = 0;
  virtual int doSaveStyle() = 0;
  virtual int doDeleteStyle() = 0;
  virtual int doUpdateStyle() = 0;
  virtual int savePreset(QVNDPresetWrapper* preset, bool notify) = 0;
  virtual void updateStyleModifiedState() = 0;
  // New references (the caller releases them), or null.
  virtual QVNDPresetWrapper* findStyleByIDCopy(const QString& uuid) const = 0;
  virtual QVNDPresetWrapper* createNewUserStyle(const QString& name, CFDataRef data) = 0;
  virtual bool userStyleExists(const QString& name) const = 0;
};
