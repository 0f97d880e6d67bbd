// One product of the family: a table row's name, version and flags, and everything derived
// from them (names, folders, bundle, log file, port files, helper names), worked out once.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "BaseProductTable.h"
#include "CBaseCore.h"
#include "QVProduct.h"

// One version record of a product.
class BaseProductVersion : public CBaseCore {
 public:
  explicit BaseProductVersion(CFStringRef version) { SetVersion(version); }
  ~BaseProductVersion() override;
  void SetVersion(CFStringRef version);
  CFStringRef GetVersion() const { return fVersion; }

 private:
  CFStringRef fVersion = nullptr;
};

// What a port file holds. Strings are new references (or null) owned by the record.
struct BaseServerData {
  uint16_t port = 0;
  int32_t pid = 0;
  CFStringRef version = nullptr;
  CFStringRef token = nullptr;
  BaseServerData() = default;
  BaseServerData(const BaseServerData&) = delete;
  BaseServerData& operator=(const BaseServerData&) = delete;
  ~BaseServerData() { Clear(); }
  void Clear();
};

class BaseProduct : public CBaseCore {
 public:
  BaseProduct();
  ~BaseProduct() override;

  static BaseProduct* From(QVProductRef product) { return reinterpret_cast<BaseProduct*>(product); }
  QVProductRef Handle() { return reinterpret_cast<QVProductRef>(this); }

  // Copies the row's fields and appends one version record.
  void Load(const _ProductDef& row);
  void SetName(CFStringRef name);
  void SetPresetExt(CFStringRef ext);
  void SetKTZPluginID(CFStringRef pluginID);

  // Names (borrowed).
  CFStringRef GetName() const { return fName; }
  CFStringRef GetPresetExt() const { return fPresetExt; }
  CFStringRef GetKTZPluginID() const { return fPluginID; }
  CFStringRef GetVersion() const;
  int32_t GetVersionBCD() const;
  QVProductIDType GetID() const { return fID; }
  CFStringRef GetExecFolder();
  CFStringRef GetExecName();
  CFStringRef GetDataFolder();
  CFStringRef GetDisplayName();
  CFStringRef GetPrefName();
  CFStringRef GetPrefFolder();

  uint32_t GetBorders() const { return fBorders; }
  uint32_t GetTextures() const { return fTextures; }
  uint32_t GetColorTables() const { return fColorTables; }
  uint32_t GetCustomBrushes() const { return fCustomBrushes; }
  uint32_t GetSunFlares() const { return fSunFlares; }
  uint32_t GetSkies() const { return fSkies; }
  uint32_t GetWatermarks() const { return fWatermarks; }
  uint32_t GetFilmGrains() const { return fFilmGrains; }
  uint32_t GetBackgrounds() const { return fBackgrounds; }
  uint32_t GetSizeSplit() const { return fSizeSplit; }

  // Folders (Algorithms of the product folders). Copy/Create give new references.
  static int GetZarvoUrlCopy(bool userScope, bool unused, CFURLRef* outURL);
  // The family folder's path relative to the folder type it is resolved in.
  static CFStringRef CreateFamilyRelativePath(bool userScope, bool sandboxed, int32_t* outFolderType);
  int GetSupportURLInternal(bool userScope, bool create, CFURLRef* outURL);  // borrowed
  int GetCommonContentFolderCopy(bool userScope, bool unused, CFURLRef* outURL);
  int GetSupportUrlCopy(bool userScope, QVProductSupportType type, CFStringRef subPath, bool create, CFURLRef* outURL);
  int GetSupportFileUrlCopy(bool userScope, QVProductSupportType type, CFStringRef subPath, CFStringRef fileName,
                            bool create, CFURLRef* outURL);
  int CreatePresetPath(CFStringRef subPath, CFStringRef presetName, bool factory, CFURLRef* outURL);
  CFStringRef GetPresetPath(bool userScope);  // borrowed constant
  CFStringRef CreateLargeAndSmallSubPath(CFStringRef kind, CFStringRef size, CFStringRef subPath);
  int GetLogFilePathCopy(CFURLRef* outURL);

  // Application bundle.
  int GetLaunchURL(CFURLRef* outURL);  // borrowed
  int Launch(CFArrayRef arguments, uint32_t flags, int32_t* outPID);

  // The product's own local server. token may be null when not wanted.
  int GetIPCPort(QVProductIPCPortSrcType source, uint32_t* outPID, uint16_t* outPort, CFStringRef* outToken);
  int GetIPCPortFile(uint32_t* outPID, uint16_t* outPort, CFStringRef* outToken);
  int GetIPCPortNetService(uint16_t* outPort, CFStringRef* outToken);
  // "ServerData.plist" in the user-scope data folder (created).
  int CreateServerDataPath(CFURLRef* outURL);
  // "CmdLineArgs.plist" beside it, moved out of any sandbox container (MoveOutOfContainer).
  int CreateCmdLineArgsPath(CFURLRef* outURL);
  // The path with every "/Library/Group Containers/" and group container identifier removed
  // and every "Zelk/user" made "Zelk" (case-sensitive), so a sandboxed and an unsandboxed
  // process name the same file. A path inside this platform's container application-support
  // folder (BaseFoldersGetContainerSupport) is first moved to the user's own one.
  static std::string MoveOutOfContainer(std::string path);

  // The launcher helper.
  CFStringRef GetHelperServiceName();
  CFStringRef GetHelperServiceDisplayName();
  int GetHelperIPCPort(QVProductIPCPortSrcType source, uint16_t* outPort, CFStringRef* outToken);
  int GetHelperIPCPortNetService(uint16_t* outPort, CFStringRef* outToken);
  int CreateHelperServerDataPath(CFURLRef* outURL);
  int WriteHelperServerData(uint16_t port, CFStringRef version, CFStringRef token);
  int ReadHelperServerDataCopy(BaseServerData* out);
  int DeleteHelperServerData();

  // The port-file format shared by products and the helper: "listen_port", "pid" (this
  // process), and "version" and "token" when given; written whole, 0600. Not logged here.
  static int WriteServerDataFile(CFURLRef url, uint16_t port, CFStringRef version, CFStringRef token);
  // The writer of the helper's file: WriteServerDataFile, a failure logged as
  // "BaseProduct::WriteServerData failed".
  static int WriteServerData(CFURLRef url, uint16_t port, CFStringRef version, CFStringRef token);
  // Clears out, then reads: the read's error for a file that cannot be read (a link, a
  // special file or one over kExchangeFileMaxBytes included), 0 otherwise (also for data that
  // does not parse or is not a dictionary; out stays clear).
  static int ReadServerDataCopy(CFURLRef url, BaseServerData* out);
  // Removes the port file at url only when this process wrote it (its "pid" is this
  // process's and its "listen_port" the one this process wrote last there) or when the
  // process it names no longer runs; another running server's file stays. Port files are
  // written and removed under a lock in their folder. 0, also when the file is left.
  static int DeleteOwnServerData(CFURLRef url);

  // Port files and the command-line hand-over file are read up to this size.
  static constexpr size_t kExchangeFileMaxBytes = 64 * 1024;

 private:
  // A cached string worked out by make() on first request.
  template <class F>
  CFStringRef Cached(CFStringRef& slot, F make);

  mutable std::recursive_mutex fLock;  // guards the cached values
  CFStringRef fName = nullptr;
  CFStringRef fExecFolder = nullptr;
  CFStringRef fExecName = nullptr;
  CFStringRef fDataFolder = nullptr;
  CFStringRef fDisplayName = nullptr;
  CFStringRef fPrefName = nullptr;
  CFStringRef fPresetExt = nullptr;
  CFStringRef fPrefFolder = nullptr;
  CFStringRef fPluginID = nullptr;
  CFURLRef fUserDataURL = nullptr;
  CFURLRef fSharedDataURL = nullptr;
  CFURLRef fLaunchURL = nullptr;
  CFMutableArrayRef fVersions = nullptr;  // BaseProductVersion records; element 0 is the version
  QVProductIDType fID = 0;
  uint32_t fBorders = 0, fTextures = 0, fColorTables = 0, fCustomBrushes = 0, fSunFlares = 0, fSkies = 0,
           fWatermarks = 0, fFilmGrains = 0, fBackgrounds = 0;
  uint32_t fSizeSplit = 0;
  CFStringRef fHelperServiceName = nullptr;
  CFStringRef fHelperServiceDisplayName = nullptr;
  bool fVersioned = true;
};
