// What every module is told after a document was saved: where it went, the name it was
// proposed under, and the document context that came with it (lent for the call).
#pragma once

#include <QString>

#include "QVQtPath.h"

class KTZDocContext;

class KTZDocSaveMsg {
 public:
  KTZDocSaveMsg(const QVQtPath& path, const QString& name, KTZDocContext* context)
      : fPath(path), fName(name), fContext(context) {}

  const QVQtPath& path() const { return fPath; }
  const QString& name() const { return fName; }
  // Not retained: valid while the message is being handed round.
  KTZDocContext* docContext() const { return fContext; }

 private:
  QVQtPath fPath;
  QString fName;
  KTZDocContext* fContext = nullptr;
};
