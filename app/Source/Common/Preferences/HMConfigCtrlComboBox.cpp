// The debug configuration dialog's control of a choice item.
#include "HMConfigCtrlComboBox.h"

#include <QIcon>
#include <QVariant>

#include "QVConfigItemInt.h"
#include "ZarvoComboBox.h"

namespace {
// Inserting at a position past the end appends, whatever the box holds.
constexpr int kConfigCtrlAppendPosition = 5000;
}  // namespace

HMConfigCtrlComboBox::~HMConfigCtrlComboBox() { setConfigItem(nullptr); }

void HMConfigCtrlComboBox::setControl(ZarvoComboBox* control) {
  // Without this the former box would go on writing its choices into the item.
  if (fControl) disconnect(fControl, nullptr, this, nullptr);
  fControl = control;
  if (control)
    connect(control, qOverload<int>(&QComboBox::currentIndexChanged), this, &HMConfigCtrlComboBox::currentIndexChanged);
}

void HMConfigCtrlComboBox::setConfigItem(QVConfigItemInt* item) {
  if (item) item->AddRef();
  // fItem already points to the new item when the old one is released, so anything that release
  // sets off does not meet the old pointer here.
  QVConfigItemInt* previous = fItem;
  fItem = item;
  if (previous) previous->Release();
}

void HMConfigCtrlComboBox::reload() {
  // The QPointer turns null when the page destroys the box, so a late reload does nothing.
  if (!fControl) return;
  const bool wasBlocked = fControl->blockSignals(true);
  fControl->clear();
  int current = 0;
  if (fItem) {
    const int value = fItem->value();
    const QList<QVConfigChoice> choices = fItem->choices();
    for (int i = 0; i < choices.size(); ++i) {
      fControl->insertItem(kConfigCtrlAppendPosition, QIcon(), choices[i].displayName, QVariant(choices[i].value));
      // The search runs on after a match: with values 1, 2, 2 and an item at 2, index 2 is
      // selected. With an item at 7 nothing matches, and the first entry is shown while the item
      // keeps 7.
      if (choices[i].value == value) current = i;
    }
  }
  fControl->setCurrentIndex(fControl->count() > 0 ? current : -1);
  fControl->blockSignals(wasBlocked);
}

void HMConfigCtrlComboBox::currentIndexChanged(int index) {
  if (!fItem || !fControl) return;
  bool ok = false;
  // An index of -1, sent when the box loses its selection, has no data, so ok is false and 0 is
  // stored.
  int value = fControl->itemData(index, Qt::UserRole).toInt(&ok);
  fItem->setValue(ok ? value : 0);
}
