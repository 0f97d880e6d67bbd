// The states a preview job goes through for one file kind and mode. "fast": one state, the
// first picture. "accurate": the same first picture, then for a raw file whose largest embedded
// preview is smaller than the request the raw reader's reduced decode, announced again.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class QVPreviewSvcStateMachine {
 public:
  // Flags of the states.
  static constexpr int32_t kFlagFirstPicture = 0x1;
  static constexpr int32_t kFlagRawDecode = 0x2;

  struct State {
    int32_t index = 0;  // from 1
    int32_t flags = 0;
    QString name;
  };

  QVPreviewSvcStateMachine(const QString& suffix, const QString& mode);

  QString suffix() const { return fSuffix; }
  QString mode() const { return fMode; }
  const QList<State>& states() const { return fStates; }
  // The index of the first state carrying flag, or -1.
  int32_t findStateByFlag(int32_t flag) const;
  // Whether state index is the machine's last one.
  bool isLast(int32_t index) const { return index >= fStates.size(); }

 private:
  QString fSuffix;
  QString fMode;
  QList<State> fStates;
};
