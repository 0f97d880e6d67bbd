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
// Codes of the print dialog, stored as plain integers.
enum QVPrintIntent : int32_t { kQVPrintIntentDefault = 0 };
enum QVPrintAreaMode : int32_t { kQVPrintAreaModeDefault = 0 };
enum QVPrintAreaSizeType : int32_t { kQVPrintAreaSizeTypeDefault = 5 };
enum QVPrintAreaUnit : int32_t { kQVPrintAreaUnitDefault = 0 };
enum QVPrintAreaFittingType : int32_t { kQVPrintAreaFittingTypeDefault = 0 };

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
