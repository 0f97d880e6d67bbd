// qvview's window: the viewer, the develop sliders bound to the tone bundle, undo and redo.
#include "ViewToolWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreViewUpdateInfo.h"

// Binds a row of sliders to the tone bundle of the document's stack and turns their movement into
// undo steps. A press opens a command holding the bundle's values before the edit, moves write the
// bundle and ask for a redraw, and the release hands the completed command to the undo stack.
// Changes of the undo stack run the other way, from bundle to sliders, with fSyncing marking them
// so that they are not taken for edits. A slider is known by its index in the table below, so
// fSliders must keep the table's order.
const std::vector<ViewToolWindow::Key>& ViewToolWindow::keys() {
  using Tone = QVCoreStackBundleColorTone;
  static const std::vector<Key> all{
      {"ToneEnhancerExposure", "Exposure", -5, 5, [](Tone* t, float v) { return t->setExposure(v); },
       [](Tone* t) { return t->exposure(); }},
      {"ColorEnhancerTemp", "Temperature", -4, 4, [](Tone* t, float v) { return t->setTemperature(false, v); },
       [](Tone* t) { return t->temperature(false); }},
      {"ColorEnhancerTint", "Tint", -4, 4, [](Tone* t, float v) { return t->setTint(false, v); },
       [](Tone* t) { return t->tint(false); }},
      {"ToneEnhancerContrast", "Contrast", -1, 1, [](Tone* t, float v) { return t->setContrast(v); },
       [](Tone* t) { return t->contrast(); }},
      {"ToneEnhancerHilites", "Highlights", -1, 1, [](Tone* t, float v) { return t->setHilites(v); },
       [](Tone* t) { return t->hilites(); }},
      {"ToneEnhancerShadows", "Shadows", -1, 1, [](Tone* t, float v) { return t->setShadows(v); },
       [](Tone* t) { return t->shadows(); }},
      {"ColorEnhancerSaturation", "Saturation", -1, 1, [](Tone* t, float v) { return t->setSaturation(v); },
       [](Tone* t) { return t->saturation(); }},
  };
  return all;
}

// Clamps first, then rounds to the nearest thousandth: 0.25 gives 250, and 7 for Exposure is held
// at 5 and gives 5000.
int ViewToolWindow::positionFor(const Key& key, double value) {
  const double clamped = std::min(double(key.max), std::max(double(key.min), value));
  return int(std::lround(clamped * kStepsPerUnit));
}

ViewToolWindow::ViewToolWindow(PCStackDocCtrlr* doc) : fDoc(QVRef<PCStackDocCtrlr>::Retain(doc)) {
  setWindowTitle(QStringLiteral("qvview"));
  fUndo = new KTZUndoStack(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout makes the window the parent of fView, yet fView is a member: it is destroyed before
  // the QWidget base and so leaves the child list before the base deletes its children.
  layout->addWidget(&fView, 1);
  auto* panel = new QWidget(this);
  panel->setFixedWidth(240);
  auto* column = new QVBoxLayout(panel);
  for (size_t i = 0; i < keys().size(); ++i) {
    const Key& key = keys()[i];
    column->addWidget(new QLabel(QString::fromLatin1(key.label), panel));
    auto* slider = new QSlider(Qt::Horizontal, panel);
    slider->setObjectName(QString::fromLatin1(key.name));
    slider->setRange(positionFor(key, key.min), positionFor(key, key.max));
    connect(slider, &QSlider::sliderPressed, this, [this, i] { pressed(i); });
    // This fires for setValue() from code as well as for the user's hand; moved() tells them apart
    // by fSyncing.
    connect(slider, &QSlider::valueChanged, this, [this, i](int position) { moved(i, position); });
    connect(slider, &QSlider::sliderReleased, this, [this, i] { released(i); });
    column->addWidget(slider);
    fSliders.push_back(slider);
  }
  auto* buttons = new QHBoxLayout;
  auto* undo = new QPushButton(QStringLiteral("Undo"), panel);
  auto* redo = new QPushButton(QStringLiteral("Redo"), panel);
  undo->setObjectName(QStringLiteral("undo"));
  redo->setObjectName(QStringLiteral("redo"));
  connect(undo, &QPushButton::clicked, fUndo, &QUndoStack::undo);
  connect(redo, &QPushButton::clicked, fUndo, &QUndoStack::redo);
  connect(fUndo, &QUndoStack::canUndoChanged, undo, &QWidget::setEnabled);
  connect(fUndo, &QUndoStack::canRedoChanged, redo, &QWidget::setEnabled);
  // canUndoChanged and canRedoChanged are sent only on a change, so the state of the empty stack
  // is set by hand.
  undo->setEnabled(false);
  redo->setEnabled(false);
  // Undo and redo reload the bundle through the stack: the sliders and the view follow.
  connect(fUndo, &QUndoStack::indexChanged, this, [this] {
    syncSliders();
    documentChanged();
  });
  buttons->addWidget(undo);
  buttons->addWidget(redo);
  column->addLayout(buttons);
  column->addStretch(1);
  layout->addWidget(panel);
  fController.setView(&fView);
  fController.setDataProvider(doc);
  // Needs a slider for every key, so it comes after the loop that fills fSliders.
  syncSliders();
}

ViewToolWindow::~ViewToolWindow() {
  // The undo stack goes first: its last signals reach a window that is still whole.
  fUndo->disconnect(this);
  // Deleting the child here also takes it off the window's child list, so QWidget does not delete
  // it again.
  delete fUndo;
  // Set only when the window goes while a slider is still held; a released command belongs to the
  // undo stack.
  delete fGesture;
  fController.clearDataProvider();
}

void ViewToolWindow::documentChanged() {
  fController.refreshPhotoSize();
  QVRef<QVCoreViewUpdateInfo> request(new QVCoreViewUpdateInfo());
  fController.setNeedsImage(request.get());
}

QSlider* ViewToolWindow::slider(const QString& key) const {
  for (size_t i = 0; i < keys().size(); ++i)
    if (key == QLatin1String(keys()[i].name)) return fSliders[i];
  return nullptr;
}

void ViewToolWindow::syncSliders() {
  QVCoreStackBundleColorTone* tone = fDoc->targetStackCtrlr()->colorToneBundle();
  fSyncing = true;
  // setValue() calls moved() at once when the position differs. Unmarked, that would write the
  // rounded value back as an edit: 0.1236 would become 0.124.
  for (size_t i = 0; i < keys().size(); ++i) fSliders[i]->setValue(positionFor(keys()[i], keys()[i].get(tone)));
  fSyncing = false;
}

void ViewToolWindow::pressed(size_t /*index*/) {
  QVCoreStackBundleColorTone* tone = fDoc->targetStackCtrlr()->colorToneBundle();
  delete fGesture;
  fGesture = new QVCoreStackCmdBundleChange(fDoc->targetStackCtrlr(), tone->group(), tone);
  // Must run before the bundle is written, since these are the values that undo returns to.
  fGesture->loadOrigInfoFromBundle(tone);
}

void ViewToolWindow::moved(size_t index, int position) {
  if (fSyncing) return;
  PCStackCtrlr* stack = fDoc->targetStackCtrlr();
  // A change without a drag (a click on the groove, the keyboard) is a step of its own.
  const bool alone = !fSliders[index]->isSliderDown() && !fGesture;
  if (alone) pressed(index);
  // Position 250 becomes 0.25. When the setter returns false nothing is redrawn; a lone change
  // drops its command, while a drag keeps its own for the moves to come.
  if (!keys()[index].set(stack->colorToneBundle(), float(position) / kStepsPerUnit)) {
    if (alone) {
      delete fGesture;
      fGesture = nullptr;
    }
    return;
  }
  // False for each live move; released() passes true once, at the end of the edit.
  stack->stackChanged(false);
  documentChanged();
  if (alone) released(index);
}

void ViewToolWindow::released(size_t index) {
  if (!fGesture) return;
  QVCoreStackBundleColorTone* tone = fDoc->targetStackCtrlr()->colorToneBundle();
  QVCoreStackCmdBundleChange* command = fGesture;
  // Ownership passes to the undo stack. A pointer left here would be deleted a second time by the
  // next press or the destructor.
  fGesture = nullptr;
  command->loadInfoFromBundle(tone);
  command->setLabelText(QString::fromLatin1(keys()[index].label));
  // QUndoStack runs redo() on a command as it is pushed, but the bundle already holds the dragged
  // values.
  command->setSkipFirstRedo(true);
  fUndo->pushCommand(command);
  fDoc->targetStackCtrlr()->stackChanged(true);
}
