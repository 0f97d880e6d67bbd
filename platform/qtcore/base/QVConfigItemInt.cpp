// A counted handle on one choice item of the debug configuration model.
#include "QVConfigItemInt.h"

#include "QVConfigItemLookup.h"

// Forwards reads and writes to the model by group and item key, looking the item up on each call,
// so a handle made before the definitions are loaded starts working once they are.
QVConfigItemInt::QVConfigItemInt(QVConfig* model, const QString& group, const QString& key)
    : fModel(model), fGroup(group), fKey(key) {}

QString QVConfigItemInt::displayName() const {
  QVConfigItem item;
  return QVConfigItemLookup::find(fModel, fGroup, fKey, &item) ? item.displayName : QString();
}

// A result of 0 can also be a genuine choice value, so it does not prove that the item is missing.
int QVConfigItemInt::value() const { return fModel ? fModel->valueInt(fGroup, fKey, 0) : 0; }

bool QVConfigItemInt::setValue(int value) { return fModel && fModel->setValue(fGroup, fKey, value); }

QList<QVConfigChoice> QVConfigItemInt::choices() const {
  QVConfigItem item;
  return QVConfigItemLookup::find(fModel, fGroup, fKey, &item) ? item.values : QList<QVConfigChoice>();
}
