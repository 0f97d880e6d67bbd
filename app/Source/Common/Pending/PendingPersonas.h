// Placeholders for the edit module's personas and their sub-views until the personas land:
// each persona describes its personality (id, name, button, order) and records what the edit
// controller asks of it; its sub-view holds nothing.
#pragma once

#include <QString>
#include <QStringList>

#include "CBaseCore.h"

class KTZHost;
class PCController;
class PCToolController;
class PCView;
struct KTZPluginInfo;
struct KTZPluginPersonality;

class PCSubView : public CBaseCore {
 public:
  explicit PCSubView(const QString& personalityID) : fPersonalityID(personalityID) {}
  QString personalityID() const { return fPersonalityID; }

 private:
  QString fPersonalityID;
};

class PCPersona : public CBaseCore {
 public:
  PCPersona(const QString& personalityID, const QString& name, const QString& buttonText, float order);

  void setView(PCView* view) { fView = view; }
  void setController(PCController* controller) { fController = controller; }
  void setToolController(PCToolController* tools) { fTools = tools; }
  void setHost(KTZHost* host) { fHost = host; }
  // A new sub-view (one reference for the caller).
  PCSubView* createSubView() { return new PCSubView(fPersonalityID); }
  // Fills the personality record the module description lists.
  void info(KTZPluginInfo& info, KTZPluginPersonality& personality);
  int finalConfiguration();
  void updatePresetTabs() { calls << QStringLiteral("updatePresetTabs"); }
  void activate();
  void deactivate();
  bool isActive() const { return fActive; }
  QString displayName() const { return fName; }
  QString productKey() const { return fName; }
  QString personalityID() const { return fPersonalityID; }
  bool isEffects() const;
  bool isDevelop() const;

  // Tests: the calls in order, and a result finalConfiguration answers.
  QStringList calls;
  int finalConfigurationResultForTesting = 0;

 private:
  QString fPersonalityID;
  QString fName;
  QString fButtonText;
  float fOrder;
  PCView* fView = nullptr;
  PCController* fController = nullptr;
  PCToolController* fTools = nullptr;
  KTZHost* fHost = nullptr;
  bool fActive = false;
};

// The six personas, made by the personality id they answer.
class DPPersona : public PCPersona {
 public:
  DPPersona();
};
class LAPersona : public PCPersona {
 public:
  LAPersona();
};
class WYPersona : public PCPersona {
 public:
  WYPersona();
};
class TWPersona : public PCPersona {
 public:
  TWPersona();
};
class XKPersona : public PCPersona {
 public:
  XKPersona();
};
class JXPersona : public PCPersona {
 public:
  JXPersona();
};
