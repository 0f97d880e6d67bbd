// Save As of one photo: the save dialog "Save Photo" offers the writers' formats, the chosen name or
// filter gives the format, JPEG asks its quality first, and the document saver writes the file.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

struct __QVColorProfile;
class QVCoreStackDocCtrlr;
class QVExploreKey;
class QWidget;

class HMQuickExport : public QObject {
  Q_OBJECT

 public:
  // The writer's types offered: 2 JPEG, 3 TIFF, 4 PSD, 7 PSB, 8 PNG, 9 DNG.
  // The dialog filter of a type; the PSD filter for any other.
  static QString filterStr(int type);
  // The six filters in the dialog's order, joined by ";;".
  static QString allFilters();
  // The type a name is written in: its suffix's (case aside); a name without a known suffix takes
  // the selected filter's type, PSD when the filter is none of the six.
  static int saveImageFormatTypeFromFilename(const QString& fileName, const QString& selectedFilter);
  // The name as it is when its suffix is the type's own (or another known one); otherwise the name
  // without a trailing "." followed by the type's extension ("photo.bmp" as PSD: "photo.bmp.psd").
  static QString addFileExtensionIfMissing(const QString& fileName, int type);
  // A box naming the file and the code, for a code other than 0 and 1007.
  static void showSaveError(QWidget* parent, const QString& path, int code);

  // What the size rules read of a document: its uncompressed bytes and its canvas's sides.
  struct DocSize {
    int64_t bytes = 0;
    int64_t width = 0, height = 0;
  };
  // A PSD cannot hold it, so only the large-document format is offered: bytes + 20480 above
  // 2147483648, or a side longer than 30000 pixels.
  static bool shouldDocBePSB(const DocSize& size);
  // A TIFF can hold it: bytes + 20480 below 4294967296.
  static bool canExportAsTiff(const DocSize& size);
  // The profile the file carries: the document's own when a transform from the working
  // ProPhoto space to it can be built, else Adobe RGB (1998); sRGB for a document without one.
  // 0 and a new reference, or the code of the failed test image.
  static int createSaveColorProfile(__QVColorProfile* documentProfile, __QVColorProfile** outProfile);

  // Writes the document to path as type (quality for JPEG) in profile, at the document's own
  // density, unit and depth: a file there is replaced only when replace says so, else the file
  // takes a free name beside it (written: the path used); a DNG of a raw photo keeps the raw's
  // own data where the edit allows it (QVCoreDocExporter::keepRawLayerZeroDNG). 0 or the saver's
  // code, nothing shown.
  static int writeDocument(QVCoreStackDocCtrlr* controller, const QString& path, int type, int quality,
                           __QVColorProfile* profile, bool replace, QString* written);

  // Added to the photo's base name in the proposed name ("-Resize"); empty by default.
  void setFileNameSuffix(const QString& suffix) { fSuffix = suffix; }
  // Asks where and in which format, then writes the open document there with its colour profile
  // ("LastQuickExportDir" and "LastQuickExportFileType" remember the answer once a file is
  // accepted; a format forced to PSB is not remembered). A document too large for a PSD is
  // offered as PSB only, after a warning; a TIFF too large asks before it becomes a PSB of the
  // chosen base name. 0; 1007 when the dialog, the PSB question or the JPEG quality is cancelled
  // (nothing written, nothing remembered); 1005 without a document; the saver's code, also shown
  // in a box.
  int save(QWidget* parent, QVCoreStackDocCtrlr* controller);
  // The same for a catalogue photo, developed with its stored settings on the thread pool under a
  // "Loading Document" progress (no Cancel); the loader's code (1005 without one) when it cannot
  // be opened, named in a box.
  int save(QWidget* parent, const QVExploreKey& key);

  // Tests: answers the save dialog (the proposed path and selected filter in; an empty path cancels).
  struct Answer {
    QString path;
    QString filter;
  };
  static void setDialogForTesting(std::function<Answer(const QString& proposed, const QString& selectedFilter)> dialog);
  // Tests: the filters the last save dialog offered, joined by ";;".
  static QString offeredFiltersForTesting();

 protected:
  // The document's size for the rules above (tests answer sizes no small document has).
  virtual DocSize docSize(QVCoreStackDocCtrlr* controller) const;
  // The write once the name, type, quality and profile are settled (asked: the dialog asked before
  // a file of that name is replaced): writeDocument here; a saver of several files writes them.
  // 0, 1007 (nothing shown) or the code shown in the error box.
  virtual int writeChosen(QWidget* parent, QVCoreStackDocCtrlr* controller, const QString& path, int type, int quality,
                          __QVColorProfile* profile, bool asked, QString* written);

 private:
  QString fSuffix;
};
