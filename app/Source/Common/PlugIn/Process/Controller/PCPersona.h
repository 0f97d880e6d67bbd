// One personality of the edit module as the controller sees it: its identity and module-bar
// entry, its reset, its preset tabs, the tool groups it lent the host and its activation hooks;
// the personas themselves are made by their folder's maker, set at start-up.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

#include "CBaseCore.h"

class IQVModuleCtrlr;
class IQVModuleView;
class KTZHost;
class PCToolController;
class PCSubView;
struct KTZPluginInfo;
struct KTZPluginPersonality;
class ZarvoToolButton;
class ZarvoToolOptionsBar;

class PCPersona : public CBaseCore {
 public:
  using Maker = std::function<PCPersona*(const QString& personalityID)>;
  // Who makes the persona of a personality id, with a reference (null for an id it does not
  // know): the personas' folder, at start-up (the program's start and the test binaries' hook).
  // Without a maker no persona is made.
  static void setMaker(Maker maker);
  static PCPersona* make(const QString& personalityID);

  explicit PCPersona(const QString& personalityID);

  // A new sub-view, one reference for the caller.
  virtual PCSubView* createSubView() = 0;
  // Fills the personality record of the module description; the plug-in info stays as it is.
  virtual void info(KTZPluginInfo& info, KTZPluginPersonality& personality) = 0;
  virtual QString displayName() const = 0;
  virtual QString productKey() const = 0;
  // Resets the photo settings this personality owns.
  virtual void reset() = 0;
  // Hands the tool groups this persona added back to the host, in order; 0.
  virtual int removeTools();
  virtual int addTools() { return 0; }
  // Shows or hides the left panel as the edition says; a persona then sets its own tabs. 0.
  virtual int updatePresetTabs();
  virtual int activate();
  virtual int deactivate();
  virtual int finalConfiguration() { return 0; }

  bool isEffects() const;
  bool isDevelop() const;
  bool isPortrait() const;
  // Whether the persona is the current one (between activate and deactivate).
  bool isActive() const { return fActive; }

  QString personalityID() const { return fPersonalityID; }
  void setView(IQVModuleView* view) { fView = view; }
  void setController(IQVModuleCtrlr* controller) { fController = controller; }
  void setToolController(PCToolController* tools) { fTools = tools; }
  void setHost(KTZHost* host) { fHost = host; }
  IQVModuleView* view() const { return fView; }
  IQVModuleCtrlr* controller() const { return fController; }
  KTZHost* host() const { return fHost; }

 protected:
  ~PCPersona() override;
  // The switch tool tip: "Switch to %1 (%2)" with the display name and the shortcut.
  QString switchToolTip(const QString& shortcut) const;
  // A tool group handed to the host, kept so removeTools can take it back.
  QList<QList<std::pair<ZarvoToolButton*, ZarvoToolOptionsBar*>>*> fToolGroups;
  QList<QList<std::pair<ZarvoToolButton*, ZarvoToolOptionsBar*>>*> fNestedToolGroups;

 private:
  QString fPersonalityID;
  IQVModuleView* fView = nullptr;
  IQVModuleCtrlr* fController = nullptr;
  PCToolController* fTools = nullptr;
  KTZHost* fHost = nullptr;
  bool fActive = false;
};
