// A record naming one personality with counted references to the controller, view, signal hub
// and tool controller that serve it; each setter takes the new object before it lets the old go.
#pragma once

#include <QString>

#include "CBaseCore.h"

class PCController;
class PCEmitter;
class PCToolController;
class PCView;

class PCPersonality : public CBaseCore {
 public:
  explicit PCPersonality(const QString& personalityID) : fPersonalityID(personalityID) {}

  void setController(PCController* controller);
  void setView(PCView* view);
  void setEmitter(PCEmitter* emitter);
  void setToolController(PCToolController* tools);
  PCController* controller() const { return fController; }
  PCView* view() const { return fView; }
  PCEmitter* emitter() const { return fEmitter; }
  PCToolController* toolController() const { return fTools; }

  QString personalityID() const { return fPersonalityID; }
  bool isDevelop() const;
  bool isEffects() const;
  bool isPortrait() const;

 protected:
  // Releases controller, view, hub and tool controller in that order.
  ~PCPersonality() override;

 private:
  QString fPersonalityID;
  PCController* fController = nullptr;  // one reference each
  PCView* fView = nullptr;
  PCEmitter* fEmitter = nullptr;
  PCToolController* fTools = nullptr;
};
