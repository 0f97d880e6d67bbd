// One personality of a module as the plug-in framework describes it: the module and
// personality ids, its button's text, tooltip, shortcut and order.
#pragma once

#include <QKeySequence>
#include <QMetaType>
#include <QString>

struct KTZPluginPersonality {
  KTZPluginPersonality() = default;
  KTZPluginPersonality(const QString& module, const QString& personality)
      : moduleID(module), personalityID(personality) {}

  QString moduleID;       // the module that owns the personality
  QString personalityID;  // the personality's own id
  QKeySequence shortcut;  // shortcut of its button
  int shortcutKey = -1;   // the shortcut manager's id of the shortcut; -1 none
  QString name;           // shown in messages
  QString buttonText;     // text of its button; no button when empty
  QString toolTip;
  float order = 0.0f;  // the button order, ascending
};

Q_DECLARE_METATYPE(KTZPluginPersonality)
