/* Progress objects: a long operation announces stages and values to one watcher callback;
   the watcher (or anyone) can cancel, and registered cancel callbacks hear of it at once. */
#ifndef QVCORE_QVPROGRESS_H
#define QVCORE_QVPROGRESS_H

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVProgress* QVProgressRef;

typedef int32_t QVProgressCmdType;
enum {
  kQVProgressBegin = 0,       /* the operation begins */
  kQVProgressBeginStage = 1,  /* stage, stage name and count set, stage value 0 */
  kQVProgressUpdateStage = 2, /* the stage value changed */
  kQVProgressEndStage = 3,    /* the stage ends */
  kQVProgressEnd = 4          /* the operation ends, also after a failure */
};

/* The watcher: its result is handed back to the announcer; 1007 cancels. */
typedef int (*QVProgressCallback)(QVProgressRef progress, QVProgressCmdType command);
/* A cancel callback: called with the new cancelled state. */
typedef void (*QVProgressCancelCallback)(QVProgressRef progress, void* context, bool cancelled);

QV_EXPORT QVProgressRef QVProgressCreate(void);
QV_EXPORT void QVProgressRetain(QVProgressRef progress);
QV_EXPORT void QVProgressRelease(QVProgressRef progress);

QV_EXPORT void QVProgressSetCB(QVProgressRef progress, QVProgressCallback callback, void* context);
QV_EXPORT void* QVProgressGetContext(QVProgressRef progress);

/* Announce a command; the watcher's result (0 without watcher; 0 for a null progress). */
QV_EXPORT int QVProgressDoProgress(QVProgressRef progress, QVProgressCmdType command);
QV_EXPORT int QVProgressDoProgressBeginStage(QVProgressRef progress, int32_t stage, CFStringRef name, int32_t count);
QV_EXPORT int QVProgressDoProgressUpdateStage(QVProgressRef progress, int32_t value);
QV_EXPORT int QVProgressDoProgressEndStage(QVProgressRef progress);

/* Plain fields, without announcing. Strings are borrowed on get and held on set. */
QV_EXPORT int32_t QVProgressGetStage(QVProgressRef progress);
QV_EXPORT void QVProgressSetStage(QVProgressRef progress, int32_t stage);
QV_EXPORT int32_t QVProgressGetStageValue(QVProgressRef progress);
QV_EXPORT void QVProgressSetStageValue(QVProgressRef progress, int32_t value);
QV_EXPORT int32_t QVProgressGetStageCount(QVProgressRef progress);
QV_EXPORT void QVProgressSetStageCount(QVProgressRef progress, int32_t count);
QV_EXPORT CFStringRef QVProgressGetStageName(QVProgressRef progress);
QV_EXPORT void QVProgressSetStageName(QVProgressRef progress, CFStringRef name);
QV_EXPORT CFStringRef QVProgressGetTitle(QVProgressRef progress);
QV_EXPORT void QVProgressSetTitle(QVProgressRef progress, CFStringRef title);
QV_EXPORT intptr_t QVProgressGetRefcon(QVProgressRef progress);
QV_EXPORT void QVProgressSetRefcon(QVProgressRef progress, intptr_t refcon);

/* Cancelling; all four accept a null progress (nothing happens, GetCancel is false). */
QV_EXPORT void QVProgressSetCancel(QVProgressRef progress, bool cancelled);
QV_EXPORT bool QVProgressGetCancel(QVProgressRef progress);
QV_EXPORT void QVProgressAddCancelCB(QVProgressRef progress, QVProgressCancelCallback callback, void* context);
/* Removes the first registered pair with that function and context. */
QV_EXPORT void QVProgressRemoveCancelCB(QVProgressRef progress, QVProgressCancelCallback callback, void* context);

QV_EXTERN_C_END

#endif
