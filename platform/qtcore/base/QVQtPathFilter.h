// Which files a folder listing of the catalogue keeps: a list of photo extensions and the
// fixed list of video extensions. Directory and hidden-file rules are not kept here.
#pragma once

#include <QString>
#include <QStringList>

class QVQtPathFilter {
 public:
  // A filter over the photo kinds the catalogue knows (raw files included).
  QVQtPathFilter();

  // Extensions without the full stop, lower case, in the order added.
  const QStringList& extensions() const { return fExtensions; }
  void clearExtensions() { fExtensions.clear(); }
  void addExtension(const QString& extension);
  // Whether an extension (without the full stop) is a photo or video one of this filter,
  // without regard to case.
  bool isSupported(const QString& extension) const;

  // The video extensions, lower case.
  static const QStringList& videoExtensions();
  // The extensions of camera raw files (DNG included), lower case.
  static const QStringList& rawExtensions();
  static bool isRawExtension(const QString& extension);
  // Whether a folder may not be catalogued or browsed: not an existing folder, or inside the
  // system's own trees (/proc, /sys, /dev, /run).
  static bool isDirectoryFiltered(const QString& folder);

 private:
  QStringList fExtensions;
};
