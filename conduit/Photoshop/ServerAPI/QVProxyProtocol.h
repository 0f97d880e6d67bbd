// The plug-in proxy protocol's names: its URI, the commands of both directions, the keys of
// their dictionaries and the hosts' four-character signatures.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

namespace QVProxyProtocol {

inline const CFStringRef kURI = CFSTR("plugin_proxy");

// Sent by the proxies to the application.
inline const CFStringRef kCmdRunPlugin = CFSTR("run_plugin");
inline const CFStringRef kCmdServerInfo = CFSTR("server_info");
inline const CFStringRef kCmdGetProcessPID = CFSTR("get_process_pid");
inline const CFStringRef kCmdProxyFinished = CFSTR("proxy_finished");
inline const CFStringRef kCmdProxyCancel = CFSTR("proxy_cancel");
inline const CFStringRef kCmdApplyChanges = CFSTR("apply_changes");

// Sent by the application to a proxy while a run is under way.
inline const CFStringRef kCmdGetImageInfo = CFSTR("get_image_info");
inline const CFStringRef kCmdBeginImageTransaction = CFSTR("begin_image_transaction");
inline const CFStringRef kCmdGetImageTile = CFSTR("get_image_tile");
inline const CFStringRef kCmdSetImageTile = CFSTR("set_image_tile");
inline const CFStringRef kCmdEndImageTransaction = CFSTR("end_image_transaction");
inline const CFStringRef kCmdGetColorProfile = CFSTR("get_color_profile");
inline const CFStringRef kCmdCreateLayer = CFSTR("create_layer");
inline const CFStringRef kCmdSetSelectionPath = CFSTR("set_selection_path");
inline const CFStringRef kCmdRunCompleted = CFSTR("run_completed");
inline const CFStringRef kCmdResizeDoc = CFSTR("resize_doc");
inline const CFStringRef kCmdProgress = CFSTR("progress");
inline const CFStringRef kCmdGetDocFilePath = CFSTR("get_doc_file_path");
inline const CFStringRef kCmdGetDocFileContents = CFSTR("get_doc_file_contents");
inline const CFStringRef kCmdSaveJpegData = CFSTR("save_jpeg_data");
// Named by the protocol, sent by nobody: answered like any unknown command.
inline const CFStringRef kCmdCreateImage = CFSTR("create_image");

// Keys of the answers and requests.
inline const CFStringRef kInUse = CFSTR("in_use");
inline const CFStringRef kReadyToRun = CFSTR("ready_to_run");
inline const CFStringRef kSupportsNonRGB = CFSTR("supports_non_RGB");
inline const CFStringRef kProcessID = CFSTR("process_id");
inline const CFStringRef kDocFilePath = CFSTR("doc_file_path");
inline const CFStringRef kTransactionType = CFSTR("transaction_type");
inline const CFStringRef kLayerID = CFSTR("layer_id");
inline const CFStringRef kType = CFSTR("type");
inline const CFStringRef kChannel = CFSTR("channel");
inline const CFStringRef kName = CFSTR("name");
inline const CFStringRef kSelectionPathTreatment = CFSTR("selection_path_treatment");
inline const CFStringRef kRaw = CFSTR("raw");
inline const CFStringRef kResizeLayerData = CFSTR("resize_layer_data");
inline const CFStringRef kProgressStage = CFSTR("progress_stage");
inline const CFStringRef kProgressValue = CFSTR("progress_value");

// Image kinds and transaction kinds of the tile route.
enum ImageKind : int32_t { kImageLayer = 1, kImageSelection = 2, kImageNewSelection = 3, kImageAlpha = 4, kImageMask = 5 };
enum TransactionKind : int32_t { kTransactionRead = 1, kTransactionWrite = 2 };

// The hosts' signatures as "host_id" carries them.
constexpr uint32_t FourCC(const char (&c)[5]) {
  return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
         uint32_t(uint8_t(c[3]));
}
constexpr uint32_t kHostPhotoshop = FourCC("8BIM");
constexpr uint32_t kHostAffinityPhoto = FourCC("AffP");
constexpr uint32_t kHostCorelPaint = FourCC("PSP9");
constexpr uint32_t kHostApplePhotos = FourCC("OAPh");

// The result of a cancelled run.
constexpr int32_t kRunCancelled = -128;

}  // namespace QVProxyProtocol
