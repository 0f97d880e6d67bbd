// What the saver's tests share: a photo opened as the edit module opens it, every layer with its
// pixels, and a written file read back as a document.
#pragma once

#include <QString>

#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocBuilder.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace docsavertest {

// Null when the photo does not open.
inline QVRef<PCStackDocCtrlr> OpenForEdit(const QString& path) {
  QVCoreStackDocBuilder builder;
  builder.loadAllLayers = true;
  if (builder.loadDoc(path) != 0) return QVRef<PCStackDocCtrlr>();
  PCStackDocCtrlr* made = nullptr;
  if (builder.createDocCtrlr(made) != 0) return QVRef<PCStackDocCtrlr>();
  return QVRef<PCStackDocCtrlr>(made);
}

// The document a written file reads as, released by the caller; null when it does not open.
inline QVDocRef ReadFileDoc(const QString& path) {
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVDocRef doc = nullptr;
  const int err = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
  QVImageFormatOptionsRelease(options);
  if (err != 0 && doc) {
    QVDocRelease(doc);
    doc = nullptr;
  }
  return doc;
}

}  // namespace docsavertest
