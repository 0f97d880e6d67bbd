// The print window's print area pane: the layout styles (Fit, Fill, the standard sizes, a
// contact sheet, a size of one's own), one size repeated or a contact sheet, one photo per page,
// the columns and the file-name captions, each change handed to the print controller at once.
#pragma once

#include <QList>
#include <QSizeF>
#include <QWidget>

#include "QVPrintSettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QVPrintController;

class QVPrintPanePrintArea : public QWidget {
  Q_OBJECT

 public:
  QVPrintPanePrintArea(QVPrintController* controller, QWidget* parent);

  // The styles offered, by their names ("Fit", "Fill", "8 x 10", "Contact", "5 x 7", "4 x 5",
  // "Custom"); applying one sets the whole area.
  static QStringList styleNames();
  void applyStyle(const QString& name);
  // The style last applied, "Custom" once its size or options were changed.
  QString currentStyle() const { return fStyle; }
  // Fit and Fill follow the page: applied again after a change of paper or orientation.
  void pageChanged();
  // Brings the controls in line with the controller's area.
  void updateUI();
  // The page's printable area in a unit ((-1, -1) without a printer).
  QSizeF printableArea(QVPrintAreaUnit unit) const;
  // A size asked for, never larger than the printable area: as asked, turned, the area (either
  // way round), or cut to it.
  QSizeF clampToPrintable(const QSizeF& size, QVPrintAreaUnit unit) const;
  // The standard style of a size in inches either way round ("5 x 7" for 7 x 5), else "Custom".
  static QString styleForSize(const QSizeF& inches);

 signals:
  void changed();

 private:
  // The area of a style: Fit and Fill take the printable area of the page as their size.
  QVPrintAreaSettings styleArea(const QString& name) const;
  void apply(const QVPrintAreaSettings& area);
  static QString factoryName(const QString& style);
  // The style an area matches, or "Custom".
  QString matchingStyle(const QVPrintAreaSettings& area) const;

  QVPrintController* fController;
  QList<QPushButton*> fStyleButtons;
  QButtonGroup* fStyles;
  QPushButton* fSingleButton;
  QPushButton* fContactButton;
  QCheckBox* fPhotoPerPage;
  QCheckBox* fRotate;
  QDoubleSpinBox* fWidth;
  QDoubleSpinBox* fHeight;
  QComboBox* fUnit;
  QSlider* fColumns;
  QLabel* fColumnsValue;
  QCheckBox* fCaptions;
  QWidget* fSingleBox;
  QWidget* fContactBox;
  QString fStyle;
  bool fFilling = false;
};
