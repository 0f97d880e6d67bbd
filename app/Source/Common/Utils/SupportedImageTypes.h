// The one list of file extensions the application opens as images, in the format registry's
// order, with the file-dialog filters made from it. Made on first use and never changed.
#pragma once

#include <QString>
#include <QStringList>

#include "QVQtPathFilter.h"

class SupportedImageTypes {
 public:
  // The single instance; the first call must come from one thread (the user-interface thread)
  // before others read it.
  static SupportedImageTypes* instance();

  // Whether the extension (without the full stop) is in the list, without regard to case.
  bool isSupported(const QString& extension) const;
  // "Images (*.jpg *.jpeg … *.jls )": one pattern and a blank per extension.
  QString filterString() const { return fFilterString; }
  // The patterns of the formats that keep transparency, each followed by a blank, with no
  // prefix: callers put it inside their own filter text.
  QString filterStringTransparent() const { return fFilterStringTransparent; }
  // The bare patterns ("*.jpg"), for name filters of folder listings.
  QStringList filterList() const { return fFilterList; }
  // A new path filter holding every extension of the registry, read afresh.
  QVQtPathFilter filterObject() const;

 private:
  SupportedImageTypes();

  QStringList fExtensions;
  QString fFilterString;
  QString fFilterStringTransparent;
  QStringList fFilterList;
};
