/* File operations: a queue of copy and move commands, each taking items into a destination
   folder, performed in one call with a progress object that sees every copied file. */
#ifndef QVCORE_QVFILEOPERATION_H
#define QVCORE_QVFILEOPERATION_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFURL.h>
#include "QVCoreTypes.h"
#include "QVProgress.h"

QV_EXTERN_C_BEGIN

typedef struct __QVFileOperation* QVFileOperationRef;

/* A new empty operation, reference count 1. */
QV_EXPORT QVFileOperationRef QVFileOperationCreate(void);
QV_EXPORT void QVFileOperationRetain(QVFileOperationRef operation);
QV_EXPORT void QVFileOperationRelease(QVFileOperationRef operation);

/* Queue a command over items (file or folder URLs) into destination (a folder URL); 0, or
   1005 for a null argument. Each item lands under a free name made from its own with the
   suffix "copy": 'IMG.jpg' becomes 'IMG copy.jpg', then 'IMG copy1.jpg' ...; folders keep
   their whole name before the suffix ('Shots copy'). */
QV_EXPORT int QVFileOperationCopyItems(QVFileOperationRef operation, CFArrayRef items, CFURLRef destination);
QV_EXPORT int QVFileOperationMoveItems(QVFileOperationRef operation, CFArrayRef items, CFURLRef destination);

/* Runs every queued command in order (the queue is kept, so a second call repeats them).
   Copies announce on progress, per copied file, a new stage named after the file and stage
   updates; a watcher answer other than 0 stops the copy (1007). Every item is attempted;
   the result is the first failure met (1007 when stopped), or 0. */
QV_EXPORT int QVFileOperationPerformOperations(QVFileOperationRef operation, QVProgressRef progress);

QV_EXTERN_C_END

#endif
