// The saver of an edit-stack document: writes a controller's document in a format, profile,
// depth and resolution through the image-format writer, which replaces the destination only
// once the new file is whole. Applies no edits: settings are stored and handed back unchanged.
#pragma once

#include "QVColorProfile.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class KTZHost;
class QVCoreStackDocCtrlr;

class QVCoreStackDocSave {
 public:
  QVCoreStackDocSave() = default;
  ~QVCoreStackDocSave();
  QVCoreStackDocSave(const QVCoreStackDocSave&) = delete;
  QVCoreStackDocSave& operator=(const QVCoreStackDocSave&) = delete;

  // Retains the new profile (null: the document's own), then releases the old.
  void setSaveColorProfile(QVColorProfileRef profile);
  QVColorProfileRef saveColorProfile() const { return fProfile; }
  void setBitDepth(int depth) { fBitDepth = depth; }
  int bitDepth() const { return fBitDepth; }
  void setResolution(double resolution) { fResolution = resolution; }
  double resolution() const { return fResolution; }
  // 1 pixels per inch, 2 pixels per centimetre.
  void setResolutionUnit(int unit) { fResolutionUnit = unit; }
  int resolutionUnit() const { return fResolutionUnit; }
  // A format type of the format registry (2 JPEG, 3 TIFF, 4 PSD ...); 0: from the path.
  void setFileFormat(int format) { fFormat = format; }
  int fileFormat() const { return fFormat; }
  void setSmart(bool smart) { fSmart = smart; }
  bool smart() const { return fSmart; }
  // A copy leaves the controller's document where it was (its path is not changed).
  void setSaveCopy(bool copy) { fSaveCopy = copy; }
  bool saveCopy() const { return fSaveCopy; }

  // Writes the controller's document to path: layered formats (PSD, PSB, the layered photo
  // document) with its layers, others flattened to the composite of the visible layers. The
  // file is written beside the destination under a temporary name with the destination's
  // permissions and swapped in, so a failed save leaves the destination as it was. 0 and
  // writtenPath() set, 1005 for a missing controller, document or path, 1025 for a format it
  // cannot write, or the writer's code: EINVAL (EISDIR) for a destination that is no regular
  // file, EACCES (EROFS) for one the user may not write, both before a byte is written.
  int saveFile(KTZHost* host, const QVQtPath& path, QVCoreStackDocCtrlr* controller, QVProgressRef progress);
  const QVQtPath& writtenPath() const { return fWritten; }

 private:
  QVColorProfileRef fProfile = nullptr;
  int fBitDepth = 0;
  double fResolution = 0;
  int fResolutionUnit = 1;
  int fFormat = 0;
  bool fSmart = false;
  bool fSaveCopy = false;
  QVQtPath fWritten;
};
