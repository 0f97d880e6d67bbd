// A button that switches to a module or to one of its personalities: a checkable tool button
// that carries the module id and the personality id it stands for.
#pragma once

#include <QString>

#include "ZarvoToolButton.h"

class ZarvoModuleButton : public ZarvoToolButton {
  Q_OBJECT

 public:
  ZarvoModuleButton(const QString& moduleID, const QString& personalityID, QWidget* parent = nullptr);

  QString moduleID() const { return fModuleID; }
  // Empty for the module's own button.
  QString personalityID() const { return fPersonalityID; }

 private:
  QString fModuleID;
  QString fPersonalityID;
};
