// The export of the edit module's open photo to a file the person names, run by the export
// manager's dialog road until the export engine's dialog and jobs exist.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class HMExportPhoto;
class QVCoreStackDocCtrlr;
class QWidget;

class PCExportToFile {
 public:
  // For each photo, from its open document or, without one, opened from the catalogue with the
  // settings it was handed (else its stored ones): the save dialog "Export" asks where (the
  // format by the name's extension: JPEG, TIFF or PNG), and the developed photo is written there
  // in sRGB (JPEG at quality 90) through the saver's temporary name and swap; the dialog has
  // asked before a file is replaced. Photos that cannot be opened are left out: a box lists them
  // by file name once the others are written. 0; 1025 when every photo was left out; 1007 when
  // the dialog is cancelled (no box); the saver's code.
  static int run(const std::vector<HMExportPhoto*>& photos, QWidget* parent);
  // Quick export: the open document written without a dialog with the stored quick-export
  // settings: into "LastQuickExportDir" (the photo's folder when none), as "LastQuickExportFileType"
  // (the writer's type: 3 TIFF, 8 PNG, anything else JPEG at "LastQuickExportJpegQuality"), under
  // the photo's name, a free name when that is taken (a file there is never replaced). 0; 1026
  // without a document; the saver's code. The written path in written.
  static int quickExport(QVCoreStackDocCtrlr* doc, QString* written);
  // Tests: answers the dialog (an empty answer cancels) with the name it starts from.
  static void setAskForTesting(std::function<QString(const QString& start)> ask);
};
