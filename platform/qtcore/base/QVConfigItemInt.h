// A counted handle on one choice item of the debug configuration model: the model, the group
// key and the item key; reads and writes go to the model, the handle keeps no value of its own.
#pragma once

#include <QList>
#include <QString>

#include "CBaseCore.h"
#include "QVConfig.h"

class QVConfigItemInt : public CBaseCore {
 public:
  // One reference, the caller's. The model outlives the handle.
  QVConfigItemInt(QVConfig* model, const QString& group, const QString& key);

  QVConfig* model() const { return fModel; }
  const QString& group() const { return fGroup; }
  const QString& key() const { return fKey; }
  // The item's display name in the model's definitions; empty for an unknown item.
  QString displayName() const;
  // The current value in the model; 0 for an unknown item.
  int value() const;
  // Stores the value in the model (its callbacks run); false for an unknown item.
  bool setValue(int value);
  // The named choices in definition order; empty for an unknown item.
  QList<QVConfigChoice> choices() const;

 private:
  QVConfig* fModel;
  QString fGroup;
  QString fKey;
};
