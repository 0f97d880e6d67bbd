// Saving a tiled resize document as tile files: the save flow of one photo (its dialog, formats,
// size rules and JPEG quality), then every tile of the grid written as its own file beside the
// chosen name, "<name> R<row>C<column>.<extension>", after one question when any is there already.
#pragma once

#include <QString>

#include <functional>

#include "HMQuickExport.h"
#include "QVProgress.h"

class QWidget;

class GDStackDocCtrlr;
class QVExploreKey;

class GDTilingQuickExport : public HMQuickExport {
 public:
  // A tile's file beside the chosen path: "/Photos/Sunset-Resize.tif", row 0, column 1 is
  // "/Photos/Sunset-Resize R0C1.tif".
  static QString tileFileName(const QString& path, int row, int column);
  // The tiles' files the document's grid gives (tiles wholly outside the picture left out), in
  // row-major order.
  static QStringList tileFileNames(GDStackDocCtrlr* doc, const QString& path);
  // Cuts the document into its tiles and writes each at once through the save writer (a file of
  // that name replaced; the chosen file itself never written), in createExportColorProfile's
  // profile (sRGB without one) at quality for JPEG. The first failure ends the loop, the tiles
  // before it kept. 0; 1005 without a document; 1007 when cancelled; the cut's and the writer's
  // codes. written: the tiles' paths.
  static int saveImpl(GDStackDocCtrlr* doc, const QString& path, int type, int quality, QVProgressRef progress,
                      QStringList* written = nullptr);
  // The profile the tiles carry (a new reference, or null): a document in the working space takes
  // the photo's own colour space (its metadata's, else the catalogue photo's: Adobe RGB (1998),
  // ProPhoto or sRGB), else the profile of the edit-a-copy options; any other document its own.
  static __QVColorProfile* createExportColorProfile(GDStackDocCtrlr* doc);
  // work on a thread of the pool while the progress window titled title runs its modal loop here
  // (its Cancel, when cancel is set, marks the progress object work is given): work's code.
  static int runUnderProgress(QWidget* parent, const QString& title, bool cancel,
                              const std::function<int(QVProgressRef)>& work);
  static __QVColorProfile* createColorProfileForKey(const QVExploreKey& key);

 protected:
  // An untiled resize document: rendered whole at its output size and written to path (a free
  // name beside it when it is taken and replacing was not asked) in createExportColorProfile's
  // profile, on a thread of the pool under the "Saving" progress. 0; EACCES for a folder it cannot
  // write; the render's or writer's code.
  static int writeWhole(QWidget* parent, GDStackDocCtrlr* doc, const QString& path, int type, int quality, bool asked,
                        QString* written);
  // A document that tiles: a folder it cannot write is told before the first tile; tiles already
  // there are asked about once ("%1 of the tile files already exist. Replace them?"; No writes
  // nothing, 1007); then saveImpl on a thread of the pool under the "Saving" progress window,
  // whose Cancel stops the cut between tiles (1007; the tiles written stay). An untiled resize
  // document: writeWhole. Any other document: one file, as the base saves it.
  int writeChosen(QWidget* parent, QVCoreStackDocCtrlr* controller, const QString& path, int type, int quality,
                  __QVColorProfile* profile, bool asked, QString* written) override;
};
