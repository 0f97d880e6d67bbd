// The capture-date dialog of the browse's Photo menu: one date for every selected photo, each
// shifted by whole hours (a camera set to the wrong time zone) or each set to its file's creation
// date, the most selected photo's date shown before and after; on OK the catalogue's photos are
// written. The write also runs without a window (qvimport capture-date).
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "BRCaptureDateBase.h"
#include "QVExploreKey.h"

class QComboBox;
class QDateTimeEdit;
class QDialogButtonBox;
class QRadioButton;

class BRCaptureDateDlg : public QDialog, public BRCaptureDateBase {
  Q_OBJECT

 public:
  // The earliest and latest dates the date field takes.
  static QDateTime earliestDate();
  static QDateTime latestDate();

  explicit BRCaptureDateDlg(QWidget* parent = nullptr);
  ~BRCaptureDateDlg() override;

  // Shows the dialog for photos with most's dates (the first photo's when most is not one of
  // them); on OK writes them: true. Cancel, or no photo: false, nothing written.
  bool run(const QVExploreKey& most, const QList<QVExploreKey>& photos);

  QDateTime getSpecificDate() override;
  int getAdjustTimeZoneValue() override;

  // A catalogued photo's capture date (null when it has none) and its file's creation date: 0, or
  // the catalogue's code (1016 for a key of no photo).
  static int readDates(const QVExploreKey& photo, QDateTime& outCapture, QDateTime& outCreation);
  // The new capture date of a photo by the adjustment (1 specific, 2 shifted by hours, 3 its
  // creation date); null when there is none to give (a shift of no date).
  static QDateTime adjustedDate(int type, const QDateTime& specific, int hours, const QDateTime& capture,
                                const QDateTime& creation);
  // Writes each photo's adjusted date where it differs from its own; a photo that cannot be read
  // or written is logged and the next goes on. The count written; each write as "PATH OLD NEW"
  // in outLines when given (and traced "capturedate: …").
  static int applyToPhotos(const QList<QVExploreKey>& photos, int type, const QDateTime& specific, int hours,
                           QStringList* outLines = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void choose(int type);
  void showCorrected();
  void traceControls() const;

  QRadioButton* fSpecific;
  QRadioButton* fTimeZone;
  QRadioButton* fCreation;
  QComboBox* fHours;
  QDateTimeEdit* fOriginal;
  QDateTimeEdit* fCorrected;
  QDialogButtonBox* fButtons;
};
