// The edit controller's window-wide shortcuts: the develop sliders called up for the keyboard.
#include <QShortcut>

#include "HMHostConfig.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "QVKeySequence.h"
#include "QVShortcutManager.h"

namespace {
using Emit = void (PCEmitter::*)(QShortcut*);
struct SliderShortcut {
  int number;
  QKeySequence (*sequence)();
  Emit signal;
};
const SliderShortcut kSliderShortcuts[] = {
    {41, QVKeySequence::kDevelopSliderExposure, &PCEmitter::activateDevelopSliderExposure},
    {42, QVKeySequence::kDevelopSliderContrast, &PCEmitter::activateDevelopSliderContrast},
    {43, QVKeySequence::kDevelopSliderHighlights, &PCEmitter::activateDevelopSliderHighlights},
    {44, QVKeySequence::kDevelopSliderMidtones, &PCEmitter::activateDevelopSliderMidtones},
    {45, QVKeySequence::kDevelopSliderShadows, &PCEmitter::activateDevelopSliderShadows},
    {46, QVKeySequence::kDevelopSliderWhites, &PCEmitter::activateDevelopSliderWhites},
    {47, QVKeySequence::kDevelopSliderBlacks, &PCEmitter::activateDevelopSliderBlacks},
    {48, QVKeySequence::kDevelopSliderTemperature, &PCEmitter::activateDevelopSliderTemperature},
    {49, QVKeySequence::kDevelopSliderTint, &PCEmitter::activateDevelopSliderTint},
    {50, QVKeySequence::kDevelopSliderSaturation, &PCEmitter::activateDevelopSliderSaturation},
    {51, QVKeySequence::kDevelopSliderVibrance, &PCEmitter::activateDevelopSliderVibrance},
};
}  // namespace

int PCController::createShortcutKeys() {
  QWidget* window = fHost ? fHost->hostWindow() : nullptr;
  if (!window || !fShortcutKeys.empty()) return 0;
  if (HMHostConfig::sharedInstance()->supportsDevelopSliders()) {
    for (const SliderShortcut& entry : kSliderShortcuts) {
      auto* shortcut = new QShortcut(entry.sequence(), window);
      shortcut->setContext(Qt::WindowShortcut);
      const Emit signal = entry.signal;
      QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, shortcut, signal] {
        if (PCEmitter* hub = emitter()) emit(hub->*signal)(shortcut);
      });
      fShortcutKeys[entry.number] = shortcut;
    }
  }
  QList<QShortcut*> list;
  for (const auto& [number, shortcut] : fShortcutKeys) list.append(shortcut);
  QVShortcutManager::instance()->registerShortcuts(list);
  return 0;
}

void PCController::destroyShortcutKeys() {
  QList<QShortcut*> list;
  for (const auto& [number, shortcut] : fShortcutKeys) list.append(shortcut);
  QVShortcutManager::instance()->unregisterShortcuts(list);
  for (QShortcut* shortcut : list) {
    QObject::disconnect(shortcut, &QShortcut::activated, nullptr, nullptr);
    delete shortcut;
  }
  fShortcutKeys.clear();
}
