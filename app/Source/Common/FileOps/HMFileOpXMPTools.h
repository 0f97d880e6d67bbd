// The rules of a photo's XMP sidecar in file operations: which file it is, and that it goes to the
// Trash only with a raw photo or a video (beside any other photo it stays).
#pragma once

#include <QString>
#include <QStringList>

class HMFileOpXMPTools {
 public:
  // The XMP sidecars among a folder's file names of the photo whose name up to its last "." is
  // stem: "<stem>.xmp" with the extension in any case (never "<stem>.CR2.xmp"), as paths in
  // folder in the names' order.
  static QStringList sidecarsOf(const QStringList& names, const QString& folder, const QString& stem);
  // Whether the XMP sidecar goes to the Trash with the photo at photoPath: with a raw or a video
  // only (a JPEG's XMP stays where it is).
  static bool goesToTrashWith(const QString& photoPath);
};
