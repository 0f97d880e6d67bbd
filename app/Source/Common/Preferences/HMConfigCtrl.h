// The base of the debug configuration dialog's controls: the binding of one input widget of a
// page to one item of the configuration model, counted like the core's objects.
#pragma once

#include <QObject>

#include "CBaseCore.h"

class HMConfigCtrl : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  HMConfigCtrl() = default;
  ~HMConfigCtrl() override;

 public slots:
  // Shows the item's current value in the widget.
  virtual void reload() = 0;
};
