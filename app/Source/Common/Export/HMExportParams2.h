// One export preset: where the files go, their format, what happens to a file of the same
// name and which optional steps run (resize, rename, watermarks, metadata, sharpening,
// subfolders, finish actions); its JSON text is what the preset service keeps.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QJsonObject>
#include <QString>

#include <string>
#include <vector>

#include "CBaseCore.h"
#include "HMExportAction.h"
#include "HMExportMetadata.h"
#include "HMExportResizeParams.h"
#include "HMExportSharpeningParams.h"
#include "HMExportWatermarkParams.h"
#include "HMRenameRules.h"
#include "QVQtPath.h"

// The scalar fields: name, JSON key, default of a new record, read default (a missing or
// mistyped "quality" reads a new record's, never 0, which would write every JPEG blocky).
#define HM_EXPORT_PARAMS_BOOLS(X)                           \
  X(async, setAsync, "async", false, false)                 \
  X(processIn16Bit, setProcessIn16Bit, "processIn16Bit", true, false) \
  X(useGPU, setUseGPU, "useGPU", false, false)              \
  X(mergeLayers, setMergeLayers, "mergeLayers", true, false) \
  X(subfolderEnabled, setSubfolderEnabled, "subfolderEnabled", false, false) \
  X(preserveTransparency, setPreserveTransparency, "preserveTransparency", true, true) \
  X(saveTo16Bit, setSaveTo16Bit, "saveTo16Bit", true, true) \
  X(embedMetadata, setEmbedMetadata, "embedMetadata", true, false) \
  X(createZelkSidecar, setCreateZelkSidecar, "createZelkSidecar", false, false)
#define HM_EXPORT_PARAMS_INTS(X)                                  \
  X(fileType, setFileType, "fileType", 2, 0)                      \
  X(quality, setQuality, "quality", 90, 90)                       \
  X(threads, setThreads, "threads", 1, 1)                         \
  X(collisionAction, setCollisionAction, "collisionAction", 0, 0) \
  X(dest, setDest, "dest", 1, 1)                                  \
  X(compressionType, setCompressionType, "compressionType", 1, -1)
#define HM_EXPORT_PARAMS_STRINGS(X)                               \
  X(name, setName, "name")                                        \
  X(destFileName, setDestFileName, "destFileName")                \
  X(colorProfileName, setColorProfileName, "colorProfile")        \
  X(subfolder, setSubfolder, "subfolder")

class HMExportParams2 : public CBaseCore {
 public:
  // Where the files go ("dest").
  enum ExportDestination { kSameFolder = 0, kOtherFolder = 1, kDesktop = 2, kAskWhenExporting = 3, kHostFolder = 100 };
  // A file of the output's name already there ("collisionAction").
  enum CollisionAction { kKeepBoth = 0, kSkip = 1, kReplace = 2 };
  // The archive's name when the ZIP action names none.
  static const QString kDefaultZipName;

  HMExportParams2() = default;

#define HM_DECLARE_FIELD(get, set, key, made, read) \
  auto get() const { return f_##get; }              \
  void set(decltype(made) value) {                  \
    if (f_##get == value) return;                   \
    f_##get = value;                                \
    fDirty = true;                                  \
  }
  HM_EXPORT_PARAMS_BOOLS(HM_DECLARE_FIELD)
  HM_EXPORT_PARAMS_INTS(HM_DECLARE_FIELD)
#undef HM_DECLARE_FIELD
#define HM_DECLARE_STRING(get, set, key)    \
  const QString& get() const { return f_##get; } \
  void set(const QString& value) {          \
    if (f_##get == value) return;           \
    f_##get = value;                        \
    fDirty = true;                          \
  }
  HM_EXPORT_PARAMS_STRINGS(HM_DECLARE_STRING)
#undef HM_DECLARE_STRING

  // The image writer's compression for a TIFF of "compressionType" (1 LZW, 2 ZIP, else none).
  int tiffWriterCompression() const;

  const QVQtPath& destFolder() const { return fDestFolder; }
  // Assigns a different path; marks the record dirty only with markDirty.
  void setDestFolder(const QVQtPath& folder, bool markDirty);
  bool exportOriginal() const { return fExportOriginal; }
  // Copying the original file: "fileType" becomes 0.
  void setExportOriginal(bool on);

  // The held sections (borrowed), made with their defaults on first use (not marking dirty).
  HMRenameRules* generateSubfolders();
  HMRenameRules* renameRules();
  HMExportResizeParams* resizeParams();
  HMExportWatermarkParams* watermarkParams();
  HMExportMetadata* metadataParams();
  HMExportSharpeningParams* sharpeningParams();
  // Hold the given section (retained, null allowed) in place of the held one; not dirty.
  void setGenerateSubfolders(HMRenameRules* rules) { fGenerateSubfolders = QVRef<HMRenameRules>::Retain(rules); }
  void setRenameRules(HMRenameRules* rules) { fRename = QVRef<HMRenameRules>::Retain(rules); }
  void setResizeParams(HMExportResizeParams* resize) { fResize = QVRef<HMExportResizeParams>::Retain(resize); }
  void setWatermarkParams(HMExportWatermarkParams* params) { fWatermark = QVRef<HMExportWatermarkParams>::Retain(params); }
  void setMetadataParams(HMExportMetadata* metadata) { fMetadata = QVRef<HMExportMetadata>::Retain(metadata); }
  void setSharpeningParams(HMExportSharpeningParams* params) {
    fSharpening = QVRef<HMExportSharpeningParams>::Retain(params);
  }
  // The identifiers of the stored styles the sections were taken from (empty: none).
  std::string generateSubfoldersStyleGuid, renameRulesStyleGuid, watermarkStyleGuid, sharpeningParamsStyleGuid;

  // ---- finish actions ----
  // Appends the action (retained) and marks dirty.
  void addAction(HMExportAction* action);
  // Remove the first action of the type, or that very action: whether one went. Not dirty.
  bool removeAction(HMExportAction::ActionType type);
  bool removeAction(HMExportAction* action);
  // The first action of the type with a reference for the caller, or null.
  HMExportAction* findActionCopy(HMExportAction::ActionType type) const;
  bool actionExists(HMExportAction::ActionType type) const;
  // The actions (borrowed), highest order first.
  std::vector<HMExportAction*> finishActions() const;
  size_t actionCount() const { return fActions.size(); }
  void setShowFilesWhenDone(bool on);
  void setCreateZIP(bool on);
  // An empty path removes the action.
  void setOpenInApp(const QString& application);
  void setRunScript(bool on, const QString& script);

  // ---- JSON and bytes ----
  QJsonObject toJson() const;
  // Reads with the read defaults; a section's failure ends it with that status. 0.
  int fromJson(const QJsonObject& object);
  // The indented JSON text in UTF-8 (a new buffer for the caller).
  CFDataRef serialize() const;
  QByteArray serializedBytes() const;
  // 1001 (not logged) for text that does not parse, the record unchanged; a document that is no
  // object reads as an empty object.
  int deserialize(CFDataRef bytes);
  int deserializeBytes(const QByteArray& bytes);
  // A new clean record (one reference for the caller), with the name only when asked.
  HMExportParams2* copy(bool withName) const;

  // The record's own flag or any held section's.
  bool dirty() const;
  void setDirty(bool dirty);
  // The per-catalogue default preset; saved on its own while dirty.
  bool isDefault() const { return fIsDefault; }
  void setIsDefault(bool on) { fIsDefault = on; }
  // The preset's identifier in the preset service (empty: never stored).
  const std::string& presetUuid() const { return fPresetUuid; }
  void setPresetUuid(const std::string& uuid) { fPresetUuid = uuid; }

 protected:
  ~HMExportParams2() override = default;

 private:
  void setAction(HMExportAction::ActionType type, bool on, int order, int basis, const QString& data, bool updateData);

#define HM_STORE_FIELD(get, set, key, made, read) decltype(made) f_##get = made;
  HM_EXPORT_PARAMS_BOOLS(HM_STORE_FIELD)
  HM_EXPORT_PARAMS_INTS(HM_STORE_FIELD)
#undef HM_STORE_FIELD
#define HM_STORE_STRING(get, set, key) QString f_##get;
  HM_EXPORT_PARAMS_STRINGS(HM_STORE_STRING)
#undef HM_STORE_STRING
  QVQtPath fDestFolder;
  bool fExportOriginal = false;
  QVRef<HMRenameRules> fGenerateSubfolders;
  QVRef<HMRenameRules> fRename;
  QVRef<HMExportResizeParams> fResize;
  QVRef<HMExportWatermarkParams> fWatermark;
  QVRef<HMExportMetadata> fMetadata;
  QVRef<HMExportSharpeningParams> fSharpening;
  std::vector<QVRef<HMExportAction>> fActions;
  bool fDirty = false;
  bool fIsDefault = false;
  std::string fPresetUuid;
};
