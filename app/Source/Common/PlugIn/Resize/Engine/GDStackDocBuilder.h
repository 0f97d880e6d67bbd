// The builder of resize documents that export, print, batch and the resize module render
// through: from pixels and their colour profile, from a one-layer document, or from a photo it
// loads itself by catalogue key or location, with the photo's resize settings archive.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

#include "GDStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVProgress.h"

class GDStackCtrlr;
class QVNDPresetWrapper;
class QVPhotoLocation;

// One builder for one build, held on the caller's stack: setters first (each retains what it is
// given and releases what it held), then loadDoc and createDocCtrlr (or fillInDocCtrlr).
class GDStackDocBuilder {
 public:
  GDStackDocBuilder();
  ~GDStackDocBuilder();
  GDStackDocBuilder(const GDStackDocBuilder&) = delete;
  GDStackDocBuilder& operator=(const GDStackDocBuilder&) = delete;

  void setPhotoSettings(CFDataRef data);
  void setPreset(CFDataRef data);
  void setStyle(CFDataRef data);
  void setDoc(QVDocRef doc);
  void setImage(QVImageRef image);
  void setColorProfile(QVColorProfileRef profile);
  // Pixels already in the working space (16-bit RGB in ProPhoto gamma 2.2) that the layer takes as
  // its base as they are, neither copied nor converted: a render that fills them while the file is
  // still read (GDStackStreamRender) builds its document over them. Set, the document and image
  // setters' pixels are not used.
  void setWorkingImage(QVImageRef working);
  // Polled for cancellation and handed to the photo loader (null: the builder's own, never
  // cancelled).
  void setCancelProgress(QVProgressRef progress);
  void setPath(const QString& path) { fPath = path; }
  void setKey(const QVExploreKey& key) { fKey = key; }
  // The processor limit of the built layer's render (its controller's maxCPUs, at least 1) and of
  // the flattening of layers; 1 unless set.
  void setThreadCount(int count) { fThreadCount = count < 1 ? 1 : count; }
  int threadCount() const { return fThreadCount; }
  // Set: the photo settings are merged into a document built without them.
  void setMergeSettings(bool merge) { fMergeSettings = merge; }
  // Set: a layered document is taken as one composite of its layers (as it looks) instead of being
  // refused; the photo loader is asked for the file's composite. The build sets it itself for an
  // image-editor document (PSD, PSB) with photo settings or without layers (one composite).
  void setFlatten(bool flatten) { fFlatten = flatten; }
  bool flatten() const { return fFlatten; }
  // The machine memory of the pixel budget (tests; below 0: this machine's).
  void setPhysicalMemory(int64_t physicalMemory) { fPhysicalMemory = physicalMemory; }
  CFDataRef photoSettings() const { return fPhotoSettings; }
  CFDataRef preset() const { return fPreset; }
  CFDataRef style() const { return fStyle; }
  QVDocRef doc() const { return fDoc; }
  const QString& path() const { return fPath; }
  const QVExploreKey& key() const { return fKey; }
  // A settings record by its usage: 1 the photo's settings, 2 a preset, 3 a style; null or
  // another usage changes nothing.
  void loadSettings(const QVNDPresetWrapper* record);

  // Loads a catalogued photo (its location from the key) or a photo location: the document, the
  // photo's resize settings record as the photo settings, the path and key; one log line names
  // the file, its reader and the result. 0; 1007 when cancelled; the location's or the loader's
  // code.
  int loadDoc(const QVExploreKey& key);
  int loadDoc(QVPhotoLocation* location);
  // The name of the reader the log line gives for a reader code: 1 "LibRaw", 2 "ImageIO",
  // 3 "QVLumora", 4 "Adobe DNG SDK", any other "Default".
  static QString readerName(int implementation);

  // Fills a document without layers: one resize layer over the document's pixels (a one-layer
  // document's layer keeps its name, visibility, opacity, blend mode and origin; a nameless layer is
  // named after the path's file; a layered document flattened, with the flatten flag, is one layer
  // named after the file) or the image in its profile, with the photo settings loaded into it, or
  // merged after the build with the merge-settings flag. 0; 1003 for a document of two or more
  // layers without the flatten flag; 1026 without a document and not both image and profile; 1052 for pixels that
  // are not RGB; 1005 for settings that do not read; 1029 for settings whose target size is not
  // finite, below 0 or 0; 1007 when cancelled; the layer's codes. Logged but 1007.
  int fillInDocCtrlr(GDStackDocCtrlr* doc);
  // A new document filled so, one reference in outDoc on success only (a failed fill hands out
  // nothing: the caller has nothing to release).
  int createDocCtrlr(GDStackDocCtrlr*& outDoc);
  int createDocCtrlrPresetProcessor(GDStackDocCtrlr*& outDoc) { return createDocCtrlr(outDoc); }
  // A document of RGB pixels of 8 to 16 bits; false without document.
  bool isValidDepthAndColor() const;
  // The document's status is 1 (partly loaded); false without document.
  bool isPartiallyLoaded() const;

  // One stand-alone resize layer over an image in its profile (null: ProPhoto gamma 2.2), one
  // reference in outLayer: 0; 1026 without an image; the controller's codes.
  static int makeLayer(QVImageRef image, QVColorProfileRef profile, QVProgressRef progress,
                       QVCoreStackLayer*& outLayer);

  // A resize document over the pixels (in profile; null reads sRGB) with the archive's settings
  // (null: none), one reference in *outDoc on success only. 0; 1052 for pixels that are not RGB;
  // 1005 for an archive that does not read; 1029 for one whose target size is not finite, below
  // 0 or 0; 1002 when the working image cannot be made. physicalMemory as the document takes it;
  // threads the layer's processor limit (0: the machine's count).
  static int makeDocCtrlr(QVImageRef image, QVColorProfileRef profile, CFDataRef archive, GDStackDocCtrlr** outDoc,
                          int64_t physicalMemory = -1, int threads = 0);
  // The same from a document's composite (or its only layer) and profile; a layered document as one
  // composite when flatten is set (the export's way: a photo is resized as it looks), else 1003.
  static int makeDocCtrlr(QVDocRef doc, CFDataRef archive, GDStackDocCtrlr** outDoc, int64_t physicalMemory = -1,
                          bool flatten = false, int threads = 0);
  // The pixels as the resize stack works on them: 16-bit RGB in ProPhoto (gamma 2.2), one
  // reference for the caller. 0; 1052 for pixels that are not RGB; the conversion's code.
  static int createWorkingImage(QVImageRef image, QVColorProfileRef profile, QVImageRef* outImage);
  // The same into working (16-bit, three channels, the bounds of image), in row bands on up to
  // threads threads: every pixel comes out as createWorkingImage makes it, whatever the bands.
  static int fillWorkingImage(QVImageRef image, QVColorProfileRef profile, QVImageRef working, int threads);
  // The conversion fillWorkingImage makes of image (in profile, null: sRGB) into working, made once
  // for rectangles of them (each pixel as fillWorkingImage converts it), one in *outConversion: for
  // pixels outside the working space only (1025 for ProPhoto ones, which fillWorkingImage copies).
  static int createWorkingConversion(QVImageRef image, QVColorProfileRef profile, QVImageRef working,
                                     QVColorConversionRef* outConversion);
  // Whether fillWorkingImage converts pixels in profile (null: sRGB) rather than copying them.
  static bool convertsIntoWorkingSpace(QVColorProfileRef profile);
  // The first three channels of 16-bit source into destination (of its size, three channels),
  // row band by row band: pixels of the working space with transparency. 0; 1005 for another
  // depth or size; the images' codes.
  static int copyColourChannels(QVImageRef source, QVImageRef destination);
  // Converts source's pixels from one profile into another in destination (the same image to
  // convert in place, relative intent), in row bands on up to threads threads, each band on one
  // (the core's conversion spreads over four at most, and resize documents are large). 0, or the
  // first band's failure in band order.
  static int convertProfile(QVColorProfileRef from, QVColorProfileRef to, QVImageRef source, QVImageRef destination,
                            int threads);

 private:
  // The pixels a build takes (borrowed) and their profile (borrowed, null: sRGB): the
  // document's composite or only layer, or the image. 0; 1003, 1026 as fillInDocCtrlr.
  int sourcePixels(QVImageRef& outPixels, QVColorProfileRef& outProfile) const;
  // A document of two or more layers flattened into the one-layer document the build takes, when
  // the flatten flag is set (or the document is an image-editor one with settings, which sets it).
  // 0 (nothing to do, or done); 1003 for layers that may not be flattened; the flattening's code.
  int flattenLayers(CFDataRef settings);
  bool isImageEditorDocument() const;
  int fill(GDStackDocCtrlr* doc, CFDataRef settings);
  // The layer's pixels turned to the orientation the settings were made in (the crop and the
  // target stand in it: a layer turned before its settings were stored). 0; the reader's and the
  // turn's codes.
  int turnToSettings(GDStackCtrlr* stack, CFDataRef settings);
  bool cancelled() const;

  CFDataRef fPhotoSettings = nullptr, fPreset = nullptr, fStyle = nullptr;  // retained
  QVDocRef fDoc = nullptr;                                                  // retained
  QVImageRef fImage = nullptr;                                              // retained
  QVColorProfileRef fProfile = nullptr;                                     // retained
  QVProgressRef fProgress = nullptr;                                        // retained
  QVImageRef fWorking = nullptr;                                            // retained
  QString fPath;
  QVExploreKey fKey;
  int fThreadCount = 1;
  bool fMergeSettings = false;
  bool fFlatten = false;
  int64_t fPhysicalMemory = -1;
};
