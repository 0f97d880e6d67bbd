// The edit controller's window-wide shortcuts: the brush keys and the mask overlay, the
// filmstrip's selection and metadata keys, and the develop sliders called up for the keyboard.
#include <QShortcut>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "HMHostConfig.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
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
using BrushEmit = void (PCEmitter::*)();
struct BrushShortcut {
  int number;
  QKeySequence (*sequence)();
  BrushEmit signal;
};
// The brush keys, in the order they are made (the mask overlay's, 19, comes first).
const BrushShortcut kBrushShortcuts[] = {
    {0, QVKeySequence::kBrushSizeIncrement, &PCEmitter::brushSizeLarger},
    {1, QVKeySequence::kBrushSizeDecrement, &PCEmitter::brushSizeSmaller},
    {2, QVKeySequence::kBrushFeatherIncrement, &PCEmitter::brushFeatherSofter},
    {3, QVKeySequence::kBrushFeatherDecrement, &PCEmitter::brushFeatherHarder},
    {4, QVKeySequence::kBrushOpacity10Percent, &PCEmitter::brushOpacity10},
    {5, QVKeySequence::kBrushOpacity20Percent, &PCEmitter::brushOpacity20},
    {6, QVKeySequence::kBrushOpacity30Percent, &PCEmitter::brushOpacity30},
    {7, QVKeySequence::kBrushOpacity40Percent, &PCEmitter::brushOpacity40},
    {8, QVKeySequence::kBrushOpacity50Percent, &PCEmitter::brushOpacity50},
    {9, QVKeySequence::kBrushOpacity60Percent, &PCEmitter::brushOpacity60},
    {10, QVKeySequence::kBrushOpacity70Percent, &PCEmitter::brushOpacity70},
    {11, QVKeySequence::kBrushOpacity80Percent, &PCEmitter::brushOpacity80},
    {12, QVKeySequence::kBrushOpacity90Percent, &PCEmitter::brushOpacity90},
    {13, QVKeySequence::kBrushOpacity100Percent, &PCEmitter::brushOpacity100},
    {14, QVKeySequence::kBrushOpacityIncrement, &PCEmitter::brushOpacityHarder},
    {15, QVKeySequence::kBrushOpacityDecrement, &PCEmitter::brushOpacitySofter},
    {16, QVKeySequence::kBrushAngleIncrement, &PCEmitter::brushAngleIncrement},
    {17, QVKeySequence::kBrushAngleDecrement, &PCEmitter::brushAngleDecrement},
    {18, QVKeySequence::kBrushModeToggle, &PCEmitter::toggleBrushMode},
};

// The filmstrip's keys, in the order they are made: what each does to the strip's selection, one
// step on the module's history for the metadata.
struct StripShortcut {
  int number;
  QKeySequence (*sequence)();
  std::function<void(KTZFilmstrip&, KTZUndoStack&)> apply;
};
const std::vector<StripShortcut>& StripShortcuts() {
  using S = KTZFilmstrip;
  using U = KTZUndoStack;
  static const std::vector<StripShortcut> rows = {
      {22, QVKeySequence::kSelectAll, [](S& s, U&) { s.selectAll(); }},
      {24, QVKeySequence::kDeselect,
       [](S& s, U&) {
         if (s.isExpanded()) s.deselect();
       }},
      {27, QVKeySequence::kStars1, [](S& s, U& u) { s.setSelectionRating(&u, 1); }},
      {28, QVKeySequence::kStars2, [](S& s, U& u) { s.setSelectionRating(&u, 2); }},
      {29, QVKeySequence::kStars3, [](S& s, U& u) { s.setSelectionRating(&u, 3); }},
      {30, QVKeySequence::kStars4, [](S& s, U& u) { s.setSelectionRating(&u, 4); }},
      {31, QVKeySequence::kStars5, [](S& s, U& u) { s.setSelectionRating(&u, 5); }},
      {40, QVKeySequence::kClearStars, [](S& s, U& u) { s.setSelectionRating(&u, 0); }},
      // Labels red to purple are the label list's positions 0 to 4.
      {32, QVKeySequence::kRed, [](S& s, U& u) { s.setSelectionColor(&u, 0); }},
      {33, QVKeySequence::kYellow, [](S& s, U& u) { s.setSelectionColor(&u, 1); }},
      {34, QVKeySequence::kGreen, [](S& s, U& u) { s.setSelectionColor(&u, 2); }},
      {35, QVKeySequence::kBlue, [](S& s, U& u) { s.setSelectionColor(&u, 3); }},
      {36, QVKeySequence::kPurple, [](S& s, U& u) { s.setSelectionColor(&u, 4); }},
      {37, QVKeySequence::kLike, [](S& s, U& u) { s.setUserFlag(&u, 4); }},
      {38, QVKeySequence::kDislike, [](S& s, U& u) { s.setUserFlag(&u, 2); }},
      {39, QVKeySequence::kClearLikeDislike, [](S& s, U& u) { s.setUserFlag(&u, 0); }},
  };
  return rows;
}

// Whether every enabled shortcut of the window holding the shortcut's key is one of the two
// delete keys (20, 21): an ambiguous press between them alone is still a Delete.
bool DeleteKeysAlone(const std::map<int, QShortcut*>& keys, const QShortcut* shortcut) {
  QWidget* window = qobject_cast<QWidget*>(shortcut->parent());
  if (!window) return false;
  for (const QShortcut* other : window->findChildren<QShortcut*>()) {
    if (other == shortcut || !other->isEnabled() || other->key() != shortcut->key()) continue;
    const bool deleteKey = (keys.count(20) && keys.at(20) == other) || (keys.count(21) && keys.at(21) == other);
    if (!deleteKey) return false;
  }
  return true;
}

// A shortcut of the window under the manager's id of its table number, so it can be remapped.
QShortcut* WindowShortcut(const QKeySequence& sequence, QWidget* window, int number) {
  auto* shortcut = new QShortcut(sequence, window);
  shortcut->setContext(Qt::WindowShortcut);
  shortcut->setProperty(kShortcutManagerShortcutKeyProperty, PCController::shortcutIdOf(number));
  return shortcut;
}
}  // namespace

int PCController::createShortcutKeys() {
  QWidget* window = fHost ? fHost->hostWindow() : nullptr;
  if (!window || !fShortcutKeys.empty()) return 0;
  QShortcut* mask = WindowShortcut(QVKeySequence::kMaskShowToggle(), window, 19);
  QObject::connect(mask, &QShortcut::activated, this, [this] { toggleShowMask(); });
  fShortcutKeys[19] = mask;
  for (const BrushShortcut& entry : kBrushShortcuts) {
    QShortcut* shortcut = WindowShortcut(entry.sequence(), window, entry.number);
    const BrushEmit signal = entry.signal;
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, signal] {
      if (PCEmitter* hub = emitter()) emit(hub->*signal)();
    });
    fShortcutKeys[entry.number] = shortcut;
  }
  createBrowseShortcutKeys(window);
  if (HMHostConfig::sharedInstance()->supportsDevelopSliders()) {
    for (const SliderShortcut& entry : kSliderShortcuts) {
      QShortcut* shortcut = WindowShortcut(entry.sequence(), window, entry.number);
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

int PCController::createBrowseShortcutKeys(QWidget* window) {
  if (!HMHostConfig::sharedInstance()->supportsMetadataShortcutsInEdit()) return 0;
  // Delete and Backspace-delete: the open photo to the trash. Here both are the Delete key, which
  // two shortcuts of one window share: Qt then sends each press to one of them as ambiguous.
  for (const auto& [number, sequence] :
       {std::pair{20, QVKeySequence::kDelete()}, std::pair{21, QVKeySequence::kDeleteBackspace()}}) {
    QShortcut* shortcut = WindowShortcut(sequence, window, number);
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [this] { deletePhotos(true); });
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, shortcut, [this, shortcut] {
      // Only when the press is ambiguous between the two delete keys, not with another command.
      if (!DeleteKeysAlone(fShortcutKeys, shortcut)) return;
      deletePhotos(true);
    });
    fShortcutKeys[number] = shortcut;
  }
  for (const StripShortcut& entry : StripShortcuts()) {
    QShortcut* shortcut = WindowShortcut(entry.sequence(), window, entry.number);
    const auto* apply = &entry.apply;
    // The host's filmstrip as it is when the key is pressed.
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, apply] {
      if (KTZFilmstrip* strip = fHost ? fHost->filmstrip() : nullptr) (*apply)(*strip, fUndoStack);
    });
    fShortcutKeys[entry.number] = shortcut;
  }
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
