// The export runner as it stands until the per-photo pipeline is built: each photo rendered
// through the edit documents' saver, resized to the preset's size, stamped with its watermarks
// and written in JPEG, TIFF or PNG under a legal, unique name inside the chosen folder; the
// per-photo script; and the loop over a run's photos and presets that both kinds of run share.
#pragma once

#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <vector>

#include "HMExportJobData.h"
#include "HMExportParams2.h"
#include "HMExportPhoto.h"
#include "HMExportResult.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class HMExportRunner {
 public:
  // The folder the photo's files go into for the preset (its subfolder made when asked): 0;
  // 1034 for "Other Folder" without a folder; 1113 for a folder that is not there; 1025 for a
  // destination the runner does not know.
  static int createExportPath(HMExportParams2* params, HMExportPhoto* photo, QVQtPath& outFolder);
  // Exports one photo with one preset into result (its files, folder, code): 0; 1025 for a
  // format it cannot write; 1029 for a resize to zero; the renderer's or writer's code.
  static int exportPhoto(HMExportParams2* params, HMExportPhoto* photo, QFile* log, QVProgressRef progress,
                         HMExportResult& result);
  // The pixels' resize and watermark steps over a rendered picture.
  static int resize(HMExportParams2* params, QImage& picture);
  static int watermark(HMExportParams2* params, QImage& picture);
  // The per-photo script of the preset, with the photo's result: 0; 1003 for no program.
  static int runScript(HMExportParams2* params, HMExportAction* action, HMExportPhoto* photo,
                       const HMExportResult& result, QFile* log);

  // Every photo with every preset, in order, then the finish actions: the counts of files
  // written and failed; 1007 when cancelled; a volume that ran full ends the run. The log gets
  // a line per photo.
  struct RunCounts {
    int exported = 0;
    int failed = 0;
    // Every photo's result, presets in order.
    std::vector<HMExportResult> results;
  };
  static int runJob(HMExportJobData* job, int threads, QVProgressRef progress, QFile* log, RunCounts& counts);
  // A line of the run's log (any thread).
  static void log(QFile* file, const QString& line);
};
