// The print window's printer pane: a printer or a PDF file, which printer, the paper, the
// orientation and the copies, each change handed to the print controller at once.
#pragma once

#include <QList>
#include <QStringList>
#include <QPageSize>
#include <QWidget>

#include <functional>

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
  // The resolutions offered: the common ones and the printer's own, in rising order.
  QList<int> resolutions() const;
  // "Printer Managed Color" then the installed printer profiles (tests may give their own).
  static inline std::function<QStringList()> sPrinterProfilesForTesting;

 signals:
  // The printer, its paper or orientation changed: the pages are laid out anew.
  void changed();

 private:
  void onDestination(bool toFile);
  void onPrinter(int index);
  void onPaper(int index);
  void fillPapers();
  void fillResolutions();
  void onColor(int index);

  QVPrintController* fController;
  QList<QVPrinterInfoEntry> fPrinters;
  QPushButton* fPrinterButton;
  QPushButton* fFileButton;
  QComboBox* fPrinterCombo;
  QComboBox* fPaperCombo;
  QPushButton* fPortraitButton;
  QPushButton* fLandscapeButton;
  QSpinBox* fCopies;
  QComboBox* fResolution;
  QComboBox* fColor;
  QComboBox* fIntent;
  bool fFilling = false;
};
