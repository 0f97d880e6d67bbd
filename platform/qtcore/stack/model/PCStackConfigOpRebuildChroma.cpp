// The chroma-rebuild operation of a layer's stack.
#include "PCStackConfigOpRebuildChroma.h"

#include <QCoreApplication>

#include "PCStackCtrlr.h"

PCStackConfigOpRebuildChroma::PCStackConfigOpRebuildChroma(PCStackCtrlr* stack) : fStack(stack) {
  if (fStack) fStack->AddRef();
}

PCStackConfigOpRebuildChroma::~PCStackConfigOpRebuildChroma() {
  if (fStack) fStack->Release();
}

QString PCStackConfigOpRebuildChroma::title() const {
  return QCoreApplication::translate("PCStackConfigOpRebuildChroma", "Reducing Noise");
}

int PCStackConfigOpRebuildChroma::apply(QVProgressRef progress) {
  if (!fStack) return 1026;
  if (QVProgressGetCancel(progress)) return 1007;
  // The noise reduction's colour is made in every render from the stack's settings: what this
  // layer held of it before is of no use from now on.
  fStack->noteChromaRebuilt();
  return 0;
}
