// The developer's harness of the edit-stack model: presets rendered through an edit stack with
// the live render images counted before and after, sweeps and their report, and reproductions.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QList>
#include <QString>
#include <QThread>

#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVImage.h"

class QVCoreImage;
class QVNDPresetWrapper;

class PCStackTester : public QThread {
 public:
  PCStackTester();
  ~PCStackTester() override;

  // What the start-up runs: reads the debug switch "preset_leak_test" of "core_stack" and does
  // nothing more (start-up behaves the same whichever way it is set).
  void test();

  // The photo the presets are rendered on: the picture of a photo that cannot be shown (0), a
  // JPEG or any file a reader serves (0 or the read's code, logged), or an image of the caller's
  // (retained; null forgets the test photo).
  int loadTestImage();
  int loadTestImage2(const QString& path);
  void setTestImage(QVImageRef image);
  // The thread's work: the render reproduction of the photo set with setRenderBugPhoto (nothing
  // without one). runThreaded runs it on the tester's own thread and returns once it has ended.
  void setRenderBugPhoto(const QString& path) { fRenderBugPhoto = path; }
  void runThreaded();
  // The leak check of one preset's settings archive of a usage: a document controller over the
  // test photo, the archive loaded, one render ("Test Leaks"), everything released, and the
  // number of live render images compared with the one before. A check that leaves none alive
  // counts as passed (its steps' failure logged and returned); a leak is logged with the
  // preset's name and identifier and the live-image report. 1005 without a test photo.
  int testPreset(CFDataRef archive, int usage, const QString& name, const QString& identifier);
  // "-------Begin Preset Leak Test-------", the counts ("Tested %d  Passed: %d  Failed: %d") and
  // "-------End Preset Leak Test-------" in the log, image tracking on meanwhile; runs no check of
  // its own. 0.
  int testLeaks();
  // The check of one preset of the preset service, by its id, and of a photo's settings record
  // under a settings key: the lookup's code (logged) or the check's.
  int testPreset(const QString& presetID);
  int testPhotoSetting(const QString& photoGuid, const QString& settingsKey);
  // Presets checked one by one, the tracking of live images reset before each: the first failing
  // code (logged unless 1007), else 0.
  int testPresets(const QList<QVNDPresetWrapper*>& presets);
  // Every preset of the categories of that usage for the module (pluginID; a category naming no
  // module counts for all), stopping at the first failure (logged unless 1007). Always 0.
  int testPresetsUsage(int usage, const QString& pluginID);

  // The catalogue key of the photo at path: its own with an empty name, else that of its first
  // version bearing the name (case-sensitive); key is left as it was when none does. 0; 1016 for
  // a file that does not exist; the catalogue's code.
  static int versionKeyWithName(const QString& path, const QString& name, QVExploreKey* key);
  // The photo developed whole with its current settings as a render image (one reference for the
  // caller), or null (the failure logged unless 1007).
  static QVCoreImage* createQVCoreImageFromFile(const QString& path);
  // Reproductions of a reported rendering fault: the photo at path developed as the export
  // develops it and dumped as "bad_pixels" into folder (empty: "+raw" in the home folder) —
  // renderBug2 with the render engine's five pixel-dump and graph-tracing switches on meanwhile
  // (raw pixel rows), renderBug as a TIFF. Both leave the five switches off, whatever happens.
  static void renderBug2(const QString& path, const QString& folder = {});
  static void renderBug(const QString& path, const QString& folder = {});
  // The names of the five switches (group, key).
  static QList<QPair<QString, QString>> renderBugSwitches();

  // The photo at path loaded as the editor loads it and rendered ("test") with the live render
  // images counted before and after: 0, 1006 when one was left alive (logged with the report), or
  // the first failing step's code (logged unless 1007). testPCStackDocLeaks runs it ten times,
  // whatever each gives, and answers how many left one alive.
  static int testPCStackDockLeak(const QString& path);
  static int testPCStackDocLeaks(const QString& path);

  // The PNG at path read with 8 reader threads, an added alpha plane and 16-bit samples, wrapped
  // for canvas (144 pixels of mirrored wings, the final render) and dumped as "resize_cpu.TIFF"
  // into folder (empty: "+raw" in the home folder). 0 or the read's, wrap's or dump's code (logged).
  static int resizeTest(const QString& path, const QString& folder = {});

  int presetsTested() const { return fTested; }
  int presetsPassed() const { return fPassed; }

 protected:
  void run() override;

 private:
  QVDocRef fTestDoc = nullptr;
  QString fRenderBugPhoto;
  int fPassed = 0;
  int fTested = 0;
};

// Readers of the leak checks (one reference on the document in *outDoc, null on failure; a
// failing read logged and its code returned): the file whole with 8 reader threads, the same
// with the data for raw rendering on the graphics device asked too, and only its previews (800 x
// 800 asked, the preview kinds 0x204).
int QVPhotoLeakTestCreate100DocPixels(const QString& path, QVDocRef* outDoc);
int QVPhotoLeakTestCreate100DocGPU(const QString& path, QVDocRef* outDoc);
int QVPhotoLeakTestCreateFastPreviewDoc(const QString& path, QVDocRef* outDoc);

// The photo at path (read as the graphics-device reader reads it) rendered through the
// application's preset processor as the settings service renders it: with the settings record
// first as its own settings and second, when given, as the preset over them; at most 8 threads,
// 16 bits, its whole size up to the processor's largest edge. 0 and the render in *outImage (one
// reference; none asked: released), or the read's or the processor's code (logged unless 1007).
int QVPhotoApplySettings(const QString& path, const QVNDPresetWrapper* first, const QVNDPresetWrapper* second,
                         QVImageRef* outImage = nullptr);

// Settings made on the spot, as a reproduction of settings no dialog made: an edit stack of one
// layer with its develop group, white balance "Custom" in Kelvin mode at 32500 K and tint 112, and
// a colour-adjustment bundle, archived as a photo-settings record and applied to the photo at path
// as QVPhotoApplySettings applies. 0 or the first failing step's code (logged unless 1007).
int QVPhotoTestDynamicSettingsCreation(const QString& path, QVImageRef* outImage = nullptr);
// The leak reproduction of a photo: twice, the photo at path read and rendered through the
// preset processor with its current settings record and the preset of presetID over them (a
// missing preset: its settings alone), everything released after each pass; with image tracking
// on, the render images alive after the second pass compared with before the first. 0, 1006 when
// one was left alive (logged with the report), or the first failing step's code (logged).
int QVPhotoLeakTest(const QString& path, const QString& presetID);

// The large copy reproduction: a 7366 x 4918 image of one 16-bit grey channel filled with white,
// copied whole (a same-size blit) into a second and read back into one buffer of 72,451,976 bytes.
// 0 when every sample came back white, 1006 when one did not, or the first failing step's code
// (logged).
int QVPhotoRenderTest();
