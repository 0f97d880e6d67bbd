// Exported progress handle functions.
#include "QVProgress.h"

#include "CBaseProgress.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {
CBaseProgress* P(QVProgressRef progress) { return CBaseProgress::From(progress); }
}  // namespace

extern "C" {

QVProgressRef QVProgressCreate(void) {
  return QVGuardValue<QVProgressRef>(nullptr, [] { return (new CBaseProgress)->Handle(); });
}

void QVProgressRetain(QVProgressRef progress) {
  QV_REQUIRE_ARG(progress, );
  P(progress)->AddRef();
}

void QVProgressRelease(QVProgressRef progress) {
  QV_REQUIRE_ARG(progress, );
  P(progress)->Release();
}

void QVProgressSetCB(QVProgressRef progress, QVProgressCallback callback, void* context) {
  QV_REQUIRE_ARG(progress, );
  P(progress)->SetCB(callback, context);
}

void* QVProgressGetContext(QVProgressRef progress) {
  QV_REQUIRE_ARG(progress, nullptr);
  return P(progress)->GetContext();
}

int QVProgressDoProgress(QVProgressRef progress, QVProgressCmdType command) {
  if (!progress) return 0;
  return QVGuard([&] { return P(progress)->DoProgress(command); });
}

int QVProgressDoProgressBeginStage(QVProgressRef progress, int32_t stage, CFStringRef name, int32_t count) {
  if (!progress) return 0;
  CBaseProgress* p = P(progress);
  p->fStage = stage;
  p->SetStageName(name);
  p->fStageCount = count;
  p->fStageValue = 0;
  return QVGuard([&] { return p->DoProgress(kQVProgressBeginStage); });
}

int QVProgressDoProgressUpdateStage(QVProgressRef progress, int32_t value) {
  if (!progress) return 0;
  P(progress)->fStageValue = value;
  return QVGuard([&] { return P(progress)->DoProgress(kQVProgressUpdateStage); });
}

int QVProgressDoProgressEndStage(QVProgressRef progress) {
  if (!progress) return 0;
  return QVGuard([&] { return P(progress)->DoProgress(kQVProgressEndStage); });
}

int32_t QVProgressGetStage(QVProgressRef progress) {
  QV_REQUIRE_ARG(progress, 0);
  return P(progress)->fStage;
}

void QVProgressSetStage(QVProgressRef progress, int32_t stage) {
  QV_REQUIRE_ARG(progress, );
  P(progress)->fStage = stage;
}

int32_t QVProgressGetStageValue(QVProgressRef progress) {
  QV_REQUIRE_ARG(progress, 0);
  return P(progress)->fStageValue;
}

void QVProgressSetStageValue(QVProgressRef progress, int32_t value) {
  QV_REQUIRE_ARG(progress, );
  P(progress)->fStageValue = value;
}

int32_t QVProgressGetStageCount(QVProgressRef progress) {
  QV_REQUIRE_ARG(progress, 0);
  return P(progress)->fStageCount;
}

void QVProgressSetStageCount(QVProgressRef progress, int32_t count) {
  QV_REQUIRE_ARG(progress, );
  P(progress)->fStageCount = count;
}

CFStringRef QVProgressGetStageName(QVProgressRef progress) {
  QV_REQUIRE_ARG(progress, nullptr);
  return P(progress)->GetStageName();
}

void QVProgressSetStageName(QVProgressRef progress, CFStringRef name) {
  QV_REQUIRE_ARG(progress, );
  P(progress)->SetStageName(name);
}

CFStringRef QVProgressGetTitle(QVProgressRef progress) {
  QV_REQUIRE_ARG(progress, nullptr);
  return P(progress)->GetTitle();
}

void QVProgressSetTitle(QVProgressRef progress, CFStringRef title) {
  QV_REQUIRE_ARG(progress, );
  P(progress)->SetTitle(title);
}

intptr_t QVProgressGetRefcon(QVProgressRef progress) {
  QV_REQUIRE_ARG(progress, 0);
  return P(progress)->fRefcon;
}

void QVProgressSetRefcon(QVProgressRef progress, intptr_t refcon) {
  QV_REQUIRE_ARG(progress, );
  P(progress)->fRefcon = refcon;
}

void QVProgressSetCancel(QVProgressRef progress, bool cancelled) {
  if (!progress) return;
  QVGuard([&] {
    P(progress)->SetCancel(cancelled);
    return 0;
  });
}

bool QVProgressGetCancel(QVProgressRef progress) { return progress && P(progress)->GetCancel(); }

void QVProgressAddCancelCB(QVProgressRef progress, QVProgressCancelCallback callback, void* context) {
  if (!progress || !callback) return;
  QVGuard([&] {
    P(progress)->AddCancelCallback(callback, context);
    return 0;
  });
}

void QVProgressRemoveCancelCB(QVProgressRef progress, QVProgressCancelCallback callback, void* context) {
  if (!progress) return;
  P(progress)->RemoveCancelCallback(callback, context);
}

}  // extern "C"
