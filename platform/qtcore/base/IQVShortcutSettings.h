// Where the keyboard shortcut manager keeps its state: the chosen shortcut set and the
// expand-all state of its editor, stored by whoever implements this interface.
#pragma once

#include <QString>

class IQVShortcutSettings {
 public:
  virtual ~IQVShortcutSettings() = default;
  virtual QString shortcutStyleID() const = 0;
  virtual void setShortcutStyleID(const QString& styleID) = 0;
  virtual bool shortcutExpandAll() const = 0;
  virtual void setShorcutExpandAll(bool expandAll) = 0;
};
