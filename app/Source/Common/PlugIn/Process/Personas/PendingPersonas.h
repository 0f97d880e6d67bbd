// Placeholders for the edit module's personas other than develop until they land: each
// describes its personality (id, name, button, key, order) and resets its part through the edit
// controller; its sub-view is the base one over its group, with an empty column.
#pragma once

#include <QKeySequence>
#include <QString>

#include "PCPersona.h"

class PendingPersona : public PCPersona {
 public:
  // shortcutKey: the shortcut manager's id of the shortcut, -1 none.
  PendingPersona(const QString& personalityID, const QString& name, const QString& buttonText, float order,
                 const QKeySequence& shortcut, int shortcutKey);

  PCSubView* createSubView() override;
  void info(KTZPluginInfo& info, KTZPluginPersonality& personality) override;
  QString displayName() const override { return fName; }
  QString productKey() const override { return fName; }
  void reset() override;
  int updatePresetTabs() override;

 private:
  QString fName;
  QString fButtonText;
  float fOrder;
  QKeySequence fShortcut;
  int fShortcutKey;
};

// The local adjustments persona, made by the personality id it answers.
class LAPersona : public PendingPersona {
 public:
  LAPersona();
  // The local adjustments' own sub-view (LASubView).
  PCSubView* createSubView() override;
};
