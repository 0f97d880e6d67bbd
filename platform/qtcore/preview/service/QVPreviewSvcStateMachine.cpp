// The preview state machines per file kind and mode.
#include "QVPreviewSvcStateMachine.h"

#include "QVQtPath.h"

QVPreviewSvcStateMachine::QVPreviewSvcStateMachine(const QString& suffix, const QString& mode)
    : fSuffix(suffix.toLower()), fMode(mode) {
  fStates.append(State{1, kFlagFirstPicture, QStringLiteral("picture")});
  // Only raw files have data to decode beyond their embedded previews.
  const bool raw = QVQtPath(QStringLiteral("x.") + fSuffix).isRawPhoto();
  if (mode == QLatin1String("accurate") && raw) fStates.append(State{2, kFlagRawDecode, QStringLiteral("raw-decode")});
}

int32_t QVPreviewSvcStateMachine::findStateByFlag(int32_t flag) const {
  for (const State& state : fStates)
    if (state.flags & flag) return state.index;
  return -1;
}
