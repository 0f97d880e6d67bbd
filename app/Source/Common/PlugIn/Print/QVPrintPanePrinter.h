// The print window's printer pane: a printer or a PDF file, which printer, the paper, the
// orientation and the copies, each change handed to the print controller at once.
#pragma once

#include <QList>
#include <QPageSize>
#include <QWidget>

#include "QVPrinterInfoMgr.h"

class QButtonGroup;
class QComboBox;
class QPushButton;
class QSpinBox;
class QVPrintController;

class QVPrintPanePrinter : public QWidget {
  Q_OBJECT

 public:
  // printers: the list asked for this print run (may be empty: then only a file can be chosen).
  QVPrintPanePrinter(QVPrintController* controller, const QList<QVPrinterInfoEntry>& printers, QWidget* parent);

  // Brings the controls in line with the controller.
  void updateUI();
  // True while "File" is chosen: the print goes into a PDF.
  bool printsToFile() const;
  void setPrintsToFile(bool toFile);
  // The papers offered: the printer's own, or the common sizes for a file.
  QList<QPageSize> papers() const;

 signals:
  // The printer, its paper or orientation changed: the pages are laid out anew.
  void changed();

 private:
  void onDestination(bool toFile);
  void onPrinter(int index);
  void onPaper(int index);
  void fillPapers();

  QVPrintController* fController;
  QList<QVPrinterInfoEntry> fPrinters;
  QPushButton* fPrinterButton;
  QPushButton* fFileButton;
  QComboBox* fPrinterCombo;
  QComboBox* fPaperCombo;
  QPushButton* fPortraitButton;
  QPushButton* fLandscapeButton;
  QSpinBox* fCopies;
  bool fFilling = false;
};
