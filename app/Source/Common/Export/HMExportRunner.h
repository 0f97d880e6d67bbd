// The export runner: one photo exported with one preset (rendered through the edit documents'
// saver, its pixel steps, named by the preset's template inside the folder it asks for, written
// through a hidden temporary name beside the target, catalogued, with its reference record and
// per-photo script), and the loop over a run's photos and presets that both kinds of run share.
#pragma once

#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <vector>

#include "HMExportJobData.h"
#include "HMExportParams2.h"
#include "HMExportPhoto.h"
#include "HMExportResult.h"
#include "HMExportRunnerCache.h"
#include "HMExportRunnerTurns.h"
#include "HMRenameEngine.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class HMExportRunner {
 public:
  // What the runners of one export share: the naming engine, whose numbers count across the
  // export, the cache of sequence numbers, folders and names taken, and the naming turns.
  struct Shared {
    HMRenameEngine engine;
    HMExportRunnerCache cache;
    HMExportRunnerTurns turns;
    // Whether the written files are added to the catalogue (not for scratch files).
    bool catalogueOutput = true;
    // A size sample's box the photo is developed to fit into in place of the preset's (0 x 0: the
    // preset's), so that it is reduced without a pixel step of its own.
    _QVSize sampleBox{0, 0};
    // A step of the caller's over each flat document before its metadata and write (a batch's
    // older watermark module); empty: none. Called on the run's threads, side by side.
    std::function<int(QVDocRef& flat)> documentStep;
    // What the export has logged once: a watermark field left as typed, a watermark font not installed.
    std::atomic<bool> loggedWatermarkField{false};
    std::atomic<bool> loggedWatermarkFont{false};
  };

  // The folder the photo's files go into for the preset (its fixed subfolder and its generated
  // subfolders made when asked): 0; 1034 for "Other Folder" without a folder; 1113 for a folder
  // that is not there or is no folder; 1025 for a destination the runner does not know; the
  // naming engine's code. A round trip's folder is the destination itself, without subfolders.
  static int createExportPath(HMExportParams2* params, HMExportPhoto* photo, Shared& shared, QVQtPath& outFolder);
  // The output's name inside folder: the preset's template (or its fixed name, or the photo's
  // own), a legal single name, then the collision policy: "Keep Both" numbers it (" 1", " 2",
  // each attempt taking the template's next number), "Skip" sets result.skipped, "Replace"
  // keeps it. 0; 1005 when no name is left; the naming engine's code. A round trip is named
  // exactly "destFileName.extension" whatever is there (1005 for a name that is no single name).
  static int createFileName(HMExportParams2* params, HMExportPhoto* photo, const QString& folder, Shared& shared,
                            QString& outName, HMExportResult& result);
  // The extension of the preset's output for the photo (without the full stop).
  static QString createExtension(HMExportParams2* params, HMExportPhoto* photo);
  // Catalogues the result's files: its GUID and size from the last one. 0 or the catalogue's code.
  static int updateBrowse(HMExportParams2* params, HMExportPhoto* photo, HMExportResult& result);
  // The profile the file is written in (one reference for the caller): the preset's installed
  // profile of that name, sRGB when it names none. 0; 1005 for a profile that is not installed.
  static int applyColorProfile(HMExportParams2* params, QVColorProfileRef& outProfile);
  // The photo's catalogue record with its metadata (null when the catalogue does not know it).
  static QVRef<QVExploreBaseItem> photoRecord(HMExportPhoto* photo);
  // What the naming fields read of the photo: its record (a file's own for a photo the catalogue
  // does not know) and its size; empty without a photo.
  static HMRenameEngine::RenameEngineContext renameContext(HMExportPhoto* photo);
  // Whether the preset keeps none of the photo's metadata (it embeds none, or its filter keeps
  // no block).
  static bool keepsNoMetadata(HMExportParams2* params);
  // Whether the preset's output goes through the pixel steps (resize, watermark, sharpening, or
  // leaving out the metadata), which keep a 16-bit render at 16 bits and write any other at 8.
  static bool needsPixelSteps(HMExportParams2* params);
  // Whether the preset writes an unedited photo's own decoded pixels as they are, without the
  // round trip through the working space: a JPEG, TIFF or PNG without pixel steps, and not the
  // original's bytes.
  static bool writesSourcePixelsFor(HMExportParams2* params);
  // Whether the photo's decoded document is the file as it is: the preset writes source pixels,
  // the photo carries no edit (develop or resize settings, an open edit), and decoded is one
  // upright RGB layer of the file's depth, not raw, in the preset's profile (none: sRGB).
  static bool writesSourcePixels(HMExportParams2* params, bool edited, QVDocRef decoded, QVColorProfileRef profile);
  // The photo's metadata shaped by the preset's metadata section: with the section on and a
  // template named, the template's fields merged over it (a record made for a photo without
  // one). 0; 1016 for a template that is gone or cannot be read; the preset service's code.
  // Nothing is loaded for a preset that keeps none of the photo's metadata.
  static int computeMetadata(HMExportParams2* params, QVRef<QVExploreMetadataProperties>& metadata);
  // The document's metadata for the file: its own with the catalogue's texts of the blocks the
  // preset keeps written over it (none of it when it keeps none), and the reference record.
  static int createMetadata(HMExportParams2* params, const QVExploreMetadataProperties* photoMetadata,
                            const QString& reference, QVDocRef doc);
  // The reference record every exported file carries: the Base64 text of a JSON object with
  // "build", "timestamp" (UTC) and, unless the preset keeps none of the photo's metadata, "guid".
  static QString exportReference(const QString& guid);
  // Exports one photo with one preset into result (its files, folder, code): 0; 1025 for a
  // format it cannot write; 1029 for a resize to zero; 1059 for a source that is gone; 1079
  // for a volume that ran full; the renderer's or writer's code. turn is the step's place in the
  // run's order of naming (photos rendered side by side name their files in that order). With
  // keepRender the photo's document is kept on it for its next presets of the same key
  // (exportDocKey), or taken from there.
  static int exportPhoto(HMExportParams2* params, HMExportPhoto* photo, Shared& shared, QFile* log,
                         QVProgressRef progress, HMExportResult& result, size_t turn = HMExportRunnerTurns::kAnyTurn,
                         bool keepRender = false);
  // The steps of exportPhoto: the folder and the file's name (taken for the export, so no other
  // photo of it takes it; result's code 1059 for a source that is gone, 1025 for a format it
  // cannot write, the folder's or naming's code), then the file written under that name (result's
  // code, if any, returned with its log line).
  static int nameOutput(HMExportParams2* params, HMExportPhoto* photo, Shared& shared, HMExportResult& result);
  static int writeOutput(HMExportParams2* params, HMExportPhoto* photo, Shared& shared, QFile* log,
                         QVProgressRef progress, HMExportResult& result, bool keepRender);
  // The photo's resize settings record in the settings service (one reference), null when none.
  static CFDataRef createResizeSettings(const QString& guid);
  // The rendered document at the size of the resize settings (null: left as it is), through the
  // resize document builder, in the working space; the log names the size made. 0; 1029 for
  // settings whose size is not finite, below 0 or 0; the builder's or renderer's code. The render
  // runs on up to threads processors (the preset's count; 0: the machine's).
  static int resizeDocument(CFDataRef settings, QVDocRef& doc, QFile* log, const QString& source,
                            QVProgressRef progress, int threads = 0);
  // The pixels' steps over a rendered picture: resize, watermark, sharpening. With the export
  // manager's logging level above 0 each step logs what it does (name: the photo's, for them).
  static int resize(HMExportParams2* params, QImage& picture, const QString& name = {});
  // A text watermark's words with the naming fields of the photo expanded (photo and shared may
  // be null: no expansion); a text whose fields do not expand stays as typed.
  using TextExpander = std::function<QString(const QString&)>;
  // A logo is read once per export through the cache (without one, from its file each time):
  // 1122 for a logo that is not there or unreadable, 1002 for one past the decoders' bound.
  static int watermark(HMExportParams2* params, QImage& picture, const TextExpander& expand = {},
                       HMExportRunnerCache* cache = nullptr);
  // The longest watermark text stamped, in characters.
  static constexpr int kWatermarkTextMax = 1000;
  // The text of a watermark for the photo: its first 1,000 characters with the fields expanded
  // (the result cut there too); a field that cannot be filled stays as typed, logged once an export.
  static QString watermarkText(const QString& text, HMExportPhoto* photo, Shared& shared);
  // The preset's output sharpening (an unsharp mask), applied after every other step.
  static int sharpen(HMExportParams2* params, QImage& picture);
  // The per-photo script of the preset, with the photo's result: 0; 1003 for no program.
  static int runScript(HMExportParams2* params, HMExportAction* action, HMExportPhoto* photo,
                       const HMExportResult& result, QFile* log);

  // Every photo with every preset, then the finish actions: the counts of files written and
  // failed; 1007 when cancelled; a volume that ran full ends the run. The log gets a line per
  // photo. Photos are rendered side by side, up to threads at once and as many as the memory
  // budget holds (memoryBudget; each photo's presets one after another); names and results keep
  // the run's order. An export with a per-photo script takes its photos one at a time.
  // Every step of a run (photo and preset) is told once: written (or skipped by the preset's
  // policy), failed with its code, or cancelled (not run: the run was cancelled or stopped).
  struct RunCounts {
    int exported = 0;
    int failed = 0;
    int cancelled = 0;
    // Every step's result, photo by photo and preset by preset; a step not run has 1007.
    std::vector<HMExportResult> results;
    // What stopped the whole run (a full volume, a finish action that failed): its code and its
    // one message; 0 and empty when nothing did.
    int stop = 0;
    QString stopMessage;
  };
  // What a watcher of the run hears around each step (photo by photo, preset by preset): before
  // it (done false) and after it with its time and code (any thread: the run's).
  struct Step {
    size_t photo = 0, preset = 0, photos = 0, presets = 0;
    QString name;  // the photo's file name
    bool done = false;
    qint64 ms = 0;
    int code = 0;
  };
  using StepWatch = std::function<void(const Step&)>;
  // A background run's log begins "Starting Background Export", a foreground one's "Starting Export".
  static int runJob(HMExportJobData* job, int threads, QVProgressRef progress, QFile* log, RunCounts& counts,
                    const StepWatch& watch = {}, bool background = false);
  // The edit cache's picture of the photo as the file's document (in the preset's profile, at the
  // file's depth, upright, with the photo's metadata; one reference in outDoc), when the export
  // can take it: a catalogued photo without an open edit or resize settings, a preset writing
  // neither originals, PSD, PSB, DNG nor a layered photo, the picture made from the photo's
  // current settings and file and no smaller than the file (a picture is never enlarged). Null
  // otherwise. 0; the catalogue's, the conversion's or the copy's code (the caller renders).
  static int loadFileFromCache(HMExportParams2* params, HMExportPhoto* photo, QVColorProfileRef profile,
                               QVProgressRef progress, QVDocRef& outDoc);
  // At logging level 1 and above the program's log, and the run's own log when it has one, get the
  // run's failure code, if any, and the time of each of its steps (name: the photo's).
  static void finishLogging(const QString& name, const HMExportResult& result, QFile* logFile = nullptr);
  // A line of the run's log (any thread).
  static void log(QFile* file, const QString& line);
  // The box a preset's photos are developed to fit into: a long edge, a width or a height the
  // preset resizes to (the photo developed to that size, never enlarged, is what the resize would
  // make of it); {0, 0}: developed at full size.
  static _QVSize renderBox(HMExportParams2* params);
  // What a preset makes of a photo before its own steps (the size developed, the profile, the
  // depth, layers kept or not): presets of the same key share one document of each photo.
  static QString exportDocKey(HMExportParams2* params);
  // How many photos of about pixels each are rendered at once with threads processors and
  // available bytes of memory free (at least 1, at most photos).
  static int parallelPhotos(int threads, size_t photos, int64_t pixels, int64_t available);
  // A photo under way holds its decoded pixels, the 16-bit stage and render, its converted and
  // flattened copies and the file's encoder: about 40 bytes a decoded pixel at the peak.
  static constexpr int64_t kPeakBytesPerPixel = 40;
  // The estimated peak of a photo of pixels developed into box (0 x 0: at full size; a box for
  // a photo decoded reduced for it, where under four times the box's pixels are decoded).
  static int64_t estimatedPeakBytes(int64_t pixels, _QVSize box);
  // The memory a run's photos in flight may take together: a quarter of the machine's, no more
  // than is free and the process may still map (-1 when the system tells none of them). A photo
  // starts, in the run's order, once its estimated peak fits beside those in flight; the first
  // of them always starts.
  static int64_t memoryBudget();
  // Tests: the budget in bytes in place of the machine's (0 gives the machine's back).
  static void setMemoryBudgetForTesting(int64_t bytes);
};
