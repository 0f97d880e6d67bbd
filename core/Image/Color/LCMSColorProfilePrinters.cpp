// LCMSColorProfile: the printer profiles of this machine, the ICC profiles of device
// class "prtr" found in the system and the user's ICC folders.
#include <lcms2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BaseCF.h"
#include "CImageColorProfileDesc.h"
#include "ColorProfileUtil.h"
#include "LCMSColorProfile.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSystemICCFolder[] = "/usr/share/color/icc";
constexpr int kMaxFolderDepth = 8;

// The user's ICC folder (~/.local/share/icc), through the folder services so that it lies
// under ZELK_HOME when that is set.
std::string UserICCFolder() {
  CFURLRef url = nullptr;
  QVFileMgrGetFolderPathCopy(nullptr, kQVFolderApplicationSupport, CFSTR("icc"), &url);
  if (!url) return {};
  char* path = QVFileMgrGetFileSystemRepresentationUTF8Copy(url);
  CFRelease(url);
  std::string out = path ? path : "";
  free(path);
  return out;
}

bool HasICCExtension(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".icc" || ext == ".icm";
}

// Regular files with an ICC extension below folder, in name order. Symbolic links to
// folders are not followed, so the walk cannot loop; its depth is bounded too.
std::vector<std::string> ProfileFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  if (folder.empty()) return files;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it.depth() >= kMaxFolderDepth) it.disable_recursion_pending();
    std::error_code fileEc;
    if (HasICCExtension(it->path()) && fs::is_regular_file(it->path(), fileEc)) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int LCMSColorProfile::GetPrinterProfilesCopy(CFArrayRef* outArray) {
  if (!outArray) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &CBaseCore::sArrayCallbacks);
  *outArray = array;
  if (!array) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  if (QVProcessGetSandboxed()) return kQVResultOK;

  for (const std::string& folder : {std::string(kSystemICCFolder), UserICCFolder()}) {
    for (const std::string& file : ProfileFilesIn(folder)) {
      cmsHPROFILE native = static_cast<cmsHPROFILE>(colorprofile::OpenProfileFile(file.c_str()));
      if (!native) continue;
      const bool printer = colorprofile::DescTypeOfProfile(native) == kQVColorProfileDescTypePrinter;
      cmsCloseProfile(native);
      if (!printer) continue;
      CFStringRef path = BaseCreateString(file);
      CFStringRef fileName = BaseCreateString(fs::path(file).filename().string());
      if (path && fileName) {
        auto* desc = new CImageColorProfileDesc;
        // The file name stands in for the device mode's description until the profile's
        // own description replaces it.
        desc->SetDisplayName(fileName);
        desc->SetName(path);
        desc->SetPath(path);
        desc->SetType(kQVColorProfileDescTypePrinter);
        UpdateDisplayNameFromDesc(desc);
        CFArrayAppendValue(array, desc);
        desc->Release();
      }
      if (path) CFRelease(path);
      if (fileName) CFRelease(fileName);
    }
  }
  return kQVResultOK;
}
