// The styles of one kind (usage 3, a preset type, a plug-in id) in the preset service: the
// category made when missing, the styles listed and sorted, the styles menu with its commands,
// saving, updating and deleting them for a delegate, and whether the settings still match.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>

#include "IQVStylesMgr.h"

class IQVStyleMgrDelegate;
class QMenu;
class ZarvoToolButtonGroup;
class QVNDPresetCategory;
class QVNDPresetWrapper;
class QVNDService;

class QVStylesMgr : public QObject, public IQVStylesMgr {
  Q_OBJECT

 public:
  // One listed style.
  struct StyleEntry {
    enum Type { Factory = 0, User = 1 };
    QString name;
    QString id;
    Type type = User;
    // Factory styles first, then by name in the natural order.
    bool operator<(const StyleEntry& other) const;
  };

  explicit QVStylesMgr(QObject* parent = nullptr);
  ~QVStylesMgr() override;

  // Keeps the delegate (not owned, may be null) and the setup and makes the category when
  // missing: 0; 1005 for an empty preset type or name; the service's code (logged). Without a
  // preset service it answers 0 and every later operation answers 1006.
  int initialize(IQVStyleMgrDelegate* delegate, const QVStyleMgrSetupInfo& setup) override;
  int startupNDService(const QString& categoryName, const QString& presetType);
  // Whether a service is held (an initialisation that found one).
  bool hasService() const { return fService != nullptr; }
  // Drops the service early; later operations answer 1006.
  void releaseNDService();

  // The category's styles, each inserted at its sorted place: 0, 1006, or the service's code.
  int getStyleEntries(std::deque<StyleEntry>& entries) const;
  // The user's styles, then the program's (each checkable, its data the style's uuid, the
  // current one checked and marked "*" when changed), then the commands the setup shows: 0, or
  // the listing's code (the menu is left empty). With the start-up trace the menu says what it
  // holds once it is shown.
  int initStylesMenu(QMenu* menu) override;
  // Binds a group's buttons to the program's styles of their names (letter case aside): a
  // button's value becomes its style's uuid and its hover and click are the manager's
  // valueChanging and valueChanged; a button no style is named by shows the styles menu when it
  // has a menu, else it is disabled. 0.
  int initStylesToolButtons(ZarvoToolButtonGroup* group);
  bool isUpdateStyleCommand(const QString& text) const override { return isUpdateCommand(text); }
  bool isSaveStyleCommand(const QString& text) const override { return isSaveCommand(text); }
  bool isDeleteStyleCommand(const QString& text) const override { return isDeleteCommand(text); }
  // The same tests for owners without a manager at hand.
  static bool isUpdateCommand(const QString& text);
  static bool isSaveCommand(const QString& text);
  static bool isDeleteCommand(const QString& text);
  static bool isEditingStyleMenuCommand(const QString& text);

  // The flows over the parent widget: save asks for a name, update asks first, delete for the
  // style to go. 0 when done or cancelled, 1006 without a service, or the failing step's code.
  int doSaveStyle() override;
  int doUpdateStyle() override;
  int doDeleteStyle() override;
  // Save without asking: the new style's uuid, made current (empty: not saved, for an empty
  // name, a name a style of the category has letter case aside, or a failure).
  QString saveStyle(const QString& name);
  // Stores the current settings into the current user style: 0; 1016 when it is none of the
  // category's user styles; 1006; the service's code.
  int updateCurrentStyle();
  // Deletes a user style of the category and makes the delegate's default current: 0; 1016
  // for a uuid that is no user style of the category; 1006; the service's code.
  int deleteStyle(const QString& uuid);

  // The service's save of a preset (notify as given, no sender): 0, 1006, or its code (logged).
  int savePreset(QVNDPresetWrapper* preset, bool notify) override;
  // A new user style of the category holding the data, saved once (a failed save still hands it
  // back): a new reference, or null for an empty name, no data, no service or no category.
  QVNDPresetWrapper* createNewUserStyle(const QString& name, CFDataRef data) override;
  // Deletes a preset by uuid: whether the service did.
  bool deleteUserStyle(const QString& uuid);
  // The category (a new reference, null when missing): 0, 1006, or the service's code.
  int findCategoryCopy(QVNDPresetCategory*& outCategory) const;
  // The category's presets (those shown to the user, or all), in the service's order (new
  // references the caller releases): 0, 1006, or the service's code.
  int createPresetIterator(QList<QVNDPresetWrapper*>& outPresets, bool visibleOnly = true) const;

  // A new reference on the preset of that uuid, or null (no service, no such preset).
  QVNDPresetWrapper* findStyleByIDCopy(const QString& uuid) const override;
  // The same for a user style of this category only.
  QVNDPresetWrapper* findUserStyleCopy(const QString& uuid) const;
  // The first style of the category of that name, letter case aside, whose program flag is
  // `factory`: a new reference, or null.
  QVNDPresetWrapper* findStyleByNameCopy(const QString& name, bool factory) const;
  // Whether a user or program style of the category has the name (letter case aside).
  bool isStyleExists(const QString& name) const;
  bool userStyleExists(const QString& name) const override;
  // The category's user styles' names and uuids, in the listing's order.
  QList<QPair<QString, QString>> userStyles() const;
  // A style's settings by uuid without a manager: 0 and a new dictionary the caller releases;
  // 1006 without a service; 1016 for no such style; 1005 for data that is no property list.
  static int createStyleWithID(const QString& uuid, CFMutableDictionaryRef& outSettings);

  void setParentWidget(QWidget* parent) override { fParent = parent; }
  // The dialogs' parent: the one set, else the active window.
  QWidget* parentWidget() const;
  bool isCurrentStyleModified() const { return fModified; }
  // Passes a named style's state to the delegate.
  void onUpdateSelectedStyle(const QString& id, const QString& name, bool modified);

  // With the start-up trace: once the menu is on screen, "styles: menu KIND F factory U user
  // NAME|..." and a line "styles: item X Y W H enabled|disabled TEXT" per entry (global pixels).
  static void traceMenuWhenShown(QMenu* menu, const QString& kind, const QStringList& factoryNames,
                                 const QStringList& userNames);
  // With the start-up trace: "styles: saved NAME UUID".
  static void traceSaved(const QString& name, const QString& uuid);

 public slots:
  // Whether the current settings still match the current style; tells the delegate.
  void updateStyleModifiedState() override;

 signals:
  void valueChanging(const QString& id);
  void valueChanged(const QString& id);

 private:
  QPointer<QWidget> fParent;
  QVStyleMgrSetupInfo fSetup;
  QVNDService* fService = nullptr;  // one reference, from a successful initialisation
  bool fModified = false;
  IQVStyleMgrDelegate* fDelegate = nullptr;
};
