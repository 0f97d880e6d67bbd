// The colour wells' binding: the filter's three keys read and written, the live preview of a
// pick, its one step when accepted and the colour restored when cancelled.
#include "QVCoreStackPaneColorWells.h"

#include <algorithm>

#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "ZarvoColorPickerButton.h"

int QVCoreStackPaneColorWells::intParam(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item->paramInt(name.get());
}
float QVCoreStackPaneColorWells::floatParam(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item->paramFloat(name.get());
}
void QVCoreStackPaneColorWells::setIntParam(QVCoreStackItem* item, const char* key, int value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamInt(name.get(), value);
}
void QVCoreStackPaneColorWells::setFloatParam(QVCoreStackItem* item, const char* key, float value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamFloat(name.get(), value);
}

QVCoreStackPaneColorWells::QVCoreStackPaneColorWells(QWidget* parent, const char* filterID)
    : QVCoreStackPane(parent), mFilterID(filterID) {}

QVCoreStackItem* QVCoreStackPaneColorWells::filter() const {
  QVCoreStackBundle* b = bundle();
  return b ? b->stackItemWithClassID(QString::fromLatin1(mFilterID)) : nullptr;
}

void QVCoreStackPaneColorWells::bindColorWell(ZarvoColorPickerButton* well, const Keys& keys, const QString& step) {
  const int which = int(mWells.size());
  mWells.push_back({well, keys, step});
  connect(well, &ZarvoColorPickerButton::colorChanging, this,
          [this, which](const QColor& c) { onColorChanging(which, c); });
  connect(well, &ZarvoColorPickerButton::colorChanged, this,
          [this, which](const QColor& c) { onColorChanged(which, c); });
  connect(well, &ZarvoColorPickerButton::colorPickerCanceled, this, [this, which] { onColorCanceled(which); });
}

QColor QVCoreStackPaneColorWells::color(int which) const {
  const QVCoreStackItem* item = filter();
  if (!item || which < 0 || which >= int(mWells.size())) return QColor();
  const Keys& keys = mWells[size_t(which)].keys;
  return QColor(std::clamp(intParam(item, keys[0]), 0, 255), std::clamp(intParam(item, keys[1]), 0, 255),
                std::clamp(intParam(item, keys[2]), 0, 255));
}

void QVCoreStackPaneColorWells::writeColor(int which, const QColor& c) {
  QVCoreStackItem* item = filter();
  if (!item || !c.isValid() || which < 0 || which >= int(mWells.size())) return;
  const Keys& keys = mWells[size_t(which)].keys;
  setIntParam(item, keys[0], c.red());
  setIntParam(item, keys[1], c.green());
  setIntParam(item, keys[2], c.blue());
}

int QVCoreStackPaneColorWells::reload() {
  const int result = QVCoreStackPane::reload();
  for (int which = 0; which < int(mWells.size()); ++which) mWells[size_t(which)].button->setColor(color(which));
  return result;
}

void QVCoreStackPaneColorWells::onColorChanging(int which, const QColor& c) {
  if (!filter() || !c.isValid()) return;
  if (!mColorPending) {
    mColorStart = color(which);
    mColorPending = true;
  }
  beginLiveUpdate();
  writeColor(which, c);
  docModelChanged(true);
}

void QVCoreStackPaneColorWells::onColorChanged(int which, const QColor& c) {
  if (!filter() || !c.isValid()) return;
  // A colour set with no live step before it (a typed value) is a gesture of its own.
  const QColor start = mColorPending ? mColorStart : color(which);
  if (mColorPending) endLiveUpdate();
  mColorPending = false;
  writeColor(which, start);
  if (start.rgb() != c.rgb())
    recordBundleStep(
        [&] {
          writeColor(which, c);
          return true;
        },
        [&](QVCoreStackCmdBundleChange& command) { command.setValueText(mWells[size_t(which)].step, c.name()); });
  docModelChanged(false);
  reload();
}

void QVCoreStackPaneColorWells::onColorCanceled(int which) {
  // The colour from before the dialog comes back; no step.
  if (!mColorPending) return;
  endLiveUpdate();
  mColorPending = false;
  writeColor(which, mColorStart);
  docModelChanged(false);
  reload();
}

void QVCoreStackPaneColorWells::swapColors(const QString& step) {
  if (!filter()) return;
  const QColor a = color(0), b = color(1);
  if (a.rgb() == b.rgb()) return;
  recordBundleStep(
      [&] {
        writeColor(0, b);
        writeColor(1, a);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(step, QString()); });
  docModelChanged(false);
  reload();
}
