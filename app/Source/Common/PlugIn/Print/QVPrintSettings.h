// The print subsystem's two records remembered per printer: the print settings (page, copies,
// resolution, colour, watermark, sharpening, the system's print data) and the print-area
// layout, with their enumerations.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QSizeF>
#include <QString>

#include <cstdint>

#include "HMWatermarkPreset2.h"

// The page-size units, numbered as the toolkit's (QPageSize::Unit).
enum QVPrintPageSizeUnit : int32_t {
  kQVPrintPageSizeUnitMillimeter = 0,
  kQVPrintPageSizeUnitPoint = 1,
  kQVPrintPageSizeUnitInch = 2,
  kQVPrintPageSizeUnitPica = 3,
  kQVPrintPageSizeUnitDidot = 4,
  kQVPrintPageSizeUnitCicero = 5
};
// Codes of the print dialog, stored as plain integers: the numbers are those of the store.
enum QVPrintIntent : int32_t {
  kQVPrintIntentPerceptual = 0,
  kQVPrintIntentRelativeColorimetric = 1,
  kQVPrintIntentDefault = kQVPrintIntentPerceptual
};
// One photo size repeated (or one photo per page), or a contact sheet of columns with captions.
enum QVPrintAreaMode : int32_t {
  kQVPrintAreaModeSingle = 0,
  kQVPrintAreaModeContactSheet = 1,
  kQVPrintAreaModeDefault = kQVPrintAreaModeSingle
};
// The photo sizes the print area offers; "Custom" takes the area's own size.
enum QVPrintAreaSizeType : int32_t {
  kQVPrintAreaSizeType8x10 = 0,
  kQVPrintAreaSizeType5x7 = 1,
  kQVPrintAreaSizeType4x5 = 2,
  kQVPrintAreaSizeType3_5x5 = 3,
  kQVPrintAreaSizeType2_5x3_5 = 4,
  kQVPrintAreaSizeTypeCustom = 5,
  kQVPrintAreaSizeTypeDefault = kQVPrintAreaSizeTypeCustom
};
// The unit of the area's photo size; the layout knows inches and centimetres only.
enum QVPrintAreaUnit : int32_t {
  kQVPrintAreaUnitInches = 0,
  kQVPrintAreaUnitCentimeters = 1,
  kQVPrintAreaUnitDefault = kQVPrintAreaUnitInches
};
// A photo lies inside its cell (fit) or covers it, cropped (fill).
enum QVPrintAreaFittingType : int32_t {
  kQVPrintAreaFittingTypeFit = 0,
  kQVPrintAreaFittingTypeFill = 1,
  kQVPrintAreaFittingTypeDefault = kQVPrintAreaFittingTypeFit
};

Q_DECLARE_METATYPE(QVPrintPageSizeUnit)
Q_DECLARE_METATYPE(QVPrintIntent)
Q_DECLARE_METATYPE(QVPrintAreaMode)
Q_DECLARE_METATYPE(QVPrintAreaSizeType)
Q_DECLARE_METATYPE(QVPrintAreaUnit)
Q_DECLARE_METATYPE(QVPrintAreaFittingType)

// The print-area pane's factory default style.
inline constexpr const char* kQVPrintAreaDefaultStyleID = "67380925-abfb-4833-81cd-3fd5585dff24";

struct QVPrintSettings {
  QString printSetupName;  // the printer's name, also its group's
  QString printerName;     // the printer's description
  int copyCount = 1;
  QString pageSizeName;
  QSizeF pageSize;  // points
  QVPrintPageSizeUnit pageSizeUnit = kQVPrintPageSizeUnitInch;
  bool portraitOrientation = true;
  int resolution = 300;  // dots per inch
  QString colorProfile;
  QVPrintIntent intent = kQVPrintIntentDefault;
  bool watermarkEnabled = false;
  HMWatermarkPreset2 watermarkPreset;
  bool sharpeningEnabled = false;
  QString sharpeningPreset;
  QByteArray platformData;  // the system's own print settings, opaque
};

struct QVPrintAreaSettings {
  QString styleID = QString::fromLatin1(kQVPrintAreaDefaultStyleID);
  QVPrintAreaMode mode = kQVPrintAreaModeDefault;
  QVPrintAreaSizeType sizeType = kQVPrintAreaSizeTypeDefault;
  bool autoSize = false;  // the style fits or fills the page; never stored
  QSizeF size{-1, -1};
  QVPrintAreaUnit sizeUnit = kQVPrintAreaUnitDefault;
  bool rotateToFit = true;
  bool photoPerPage = false;
  QVPrintAreaFittingType fittingType = kQVPrintAreaFittingTypeDefault;
  int columns = 5;
  unsigned int captionFlags = 1;
};
