/* The metadata object handle: creation and references. The field functions join this
   header with the metadata framework. */
#ifndef QVDOCUMENT_QVMETADATA_H
#define QVDOCUMENT_QVMETADATA_H

#include "QVDocumentTypes.h"

QV_EXTERN_C_BEGIN

/* A new empty object with one reference. */
QV_EXPORT QVMetaDataRef QVMetaDataCreate(void);
/* A missing handle is logged (1005) and nothing else happens. */
QV_EXPORT void QVMetaDataRetain(QVMetaDataRef metaData);
QV_EXPORT void QVMetaDataRelease(QVMetaDataRef metaData);

QV_EXTERN_C_END

#endif
