// A print-area style: its id, name, whether the program made it, and the print-area settings it
// applies, kept as a small JSON archive; the program's own styles come with the program.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "QVPrintSettings.h"

class QVNDPresetWrapper;

class QVPrintAreaPreset {
 public:
  // The styles' kind in the preset service.
  static constexpr const char* kCategoryKey = "printarea";
  static constexpr const char* kCategoryName = "Print Area";
  static constexpr const char* kPluginID = "com.tesquali.ktz.printarea";

  // The archive's keys.
  static constexpr const char* kVersion = "version";
  static constexpr const char* kMode = "mode";
  static constexpr const char* kSizeType = "sizeType";
  static constexpr const char* kSizeWidth = "sizeWidth";
  static constexpr const char* kSizeHeight = "sizeHeight";
  static constexpr const char* kSizeUnit = "sizeUnit";
  static constexpr const char* kRotateToFit = "rotateToFit";
  static constexpr const char* kPhotoPerPage = "photoPerPage";
  static constexpr const char* kFittingType = "fittingType";
  static constexpr const char* kColumns = "columns";
  static constexpr const char* kCaptions = "captions";
  static constexpr const char* kStyleID = "style_id";

  QVPrintAreaPreset() { initDefaults(); }
  // Single, 5 x 7 inches, rotate to fit, fill, 5 columns, captions on; no id or name.
  void initDefaults();
  bool isValid() const { return !fStyleID.isEmpty(); }

  QString styleID() const { return fStyleID; }
  void setStyleID(const QString& id) { fStyleID = id; }
  QString name() const { return fName; }
  void setName(const QString& name) { fName = name; }
  bool factory() const { return fFactory; }
  void setFactory(bool factory) { fFactory = factory; }

  // The record's style id becomes the preset's.
  void setPrintAreaSettings(const QVPrintAreaSettings& settings);
  // The settings with the preset's style id, autoSize as sizeAuto() says.
  QVPrintAreaSettings printAreaSettings() const;
  // The program's "Fit" and "Fill" take the page's printable area as their size.
  bool sizeAuto() const;

  // The archive (indented JSON), with the style id when asked and there is one. 0.
  int createInfo(bool includeStyleID, QByteArray& out) const;
  // Reads an archive: 1005 for text that is not JSON (the preset as it was); 1016 at the first
  // required key missing, what was read before it kept; 0.
  int loadInfo(const QByteArray& info);
  // initDefaults, then loadInfo (a failure logged).
  int loadWithData(const QByteArray& data);

  // Equal settings: contact sheets by columns and captions; single sizes by size type, size (any
  // two sizes of Fit, or of Fill, count as one), unit, rotation, photo per page and fitting.
  bool isEqualNoStyleID(const QVPrintAreaPreset& other) const;
  bool operator==(const QVPrintAreaPreset& other) const {
    return isEqualNoStyleID(other) && fStyleID == other.fStyleID;
  }
  bool operator!=(const QVPrintAreaPreset& other) const { return !(*this == other); }

  // The program's own styles in their order ("Fit", "Fill", "8 x 10", "Contact", "5 x 7", "4 x 5",
  // "Custom"), read once from the program's resources.
  static const QList<QVPrintAreaPreset>& factoryPresets();
  // A factory style by its name, or an invalid preset.
  static QVPrintAreaPreset factoryPreset(const QString& name);
  // Puts the program's styles into the preset service as factory styles of the kind, so that they
  // are listed with the user's: 0; 1006 without a service; the service's code. The category must
  // have been made (a styles manager of the kind does that).
  static int installFactoryStyles();
  // A stored style (user's or program's) as a preset: its archive read, its id, name and factory
  // flag taken from the record. An archive that does not read leaves an invalid preset (logged).
  static QVPrintAreaPreset fromStyle(const QVNDPresetWrapper* style);

 private:
  QString fStyleID;
  QString fName;
  bool fFactory = false;
  QVPrintAreaSettings fSettings;
};
