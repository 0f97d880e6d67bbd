/* Result codes and shared scalar types of the document framework's C interface.
   Every public header of the document framework includes this one. */
#ifndef QVDOCUMENT_QVDOCUMENTTYPES_H
#define QVDOCUMENT_QVDOCUMENTTYPES_H

#include "QVCoreTypes.h"

/* Codes of the document framework, beside the core's own. */
enum {
  kQVDocErrNoReaderOrDocument = 1026, /* no reader or writer for a type, or a missing document */
  kQVDocErrShortData = 1004,          /* too few planes or short data */
  kQVDocErrJPEGSegments = 1027,       /* a JPEG segment stream that cannot be parsed */
  kQVDocErrTiffRange = 1029,          /* a TIFF count or offset beyond the data, or a date out of range */
  kQVDocErrTiffPhotometric = 1052,    /* a TIFF photometric interpretation that is not read */
  kQVDocErrRawEngineDeclines = 1068   /* the raw engine does not handle the file: fail over */
};

#endif
