// The application's requests to a proxy during a run, each one request and its answer on the
// listening link; what the proxy sends back is checked before it is used.
#include "CProxyPluginAPI.h"

#include <CoreFoundation/CFNumber.h>

#include "CHTTPMessage.h"
#include "CRunInfo.h"
#include "QVHttpMessage.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVProxyProtocol.h"
#include "QVStream.h"
#include "QVUtilsDictionary.h"

using namespace QVProxyProtocol;

namespace {

// The answer's "result", 0 when it has none (or no dictionary).
int ResultOf(CHTTPMessage& response) {
  // Binary content also counts as 0, so a caller for which a missing dictionary is a failure has
  // to test AnswerOf as well.
  CFDictionaryRef answer = response.isBinaryContent() ? nullptr : response.GetResponse();
  return answer ? QVUtilsCFDictionaryGetValueInt(answer, kBaseResponseResult) : 0;
}

// The dictionary belongs to the response. Callers use it while the response lives and retain
// whatever they hand out from it.
CFDictionaryRef AnswerOf(CHTTPMessage& response) {
  return response.isBinaryContent() ? nullptr : response.GetResponse();
}

}  // namespace

CProxyPluginAPI::~CProxyPluginAPI() {
  if (fStream) QVStreamRelease(fStream);
}

void CProxyPluginAPI::SetStream(struct __QVStream* stream) {
  // Retaining first matters when the same stream is set again: releasing first could drop its last
  // reference.
  if (stream) QVStreamRetain(stream);
  if (fStream) QVStreamRelease(fStream);
  fStream = stream;
}

// Reports only whether the request went out and an answer came back; a "result" inside the answer
// is left to the caller. Without a stream nothing is sent.
int CProxyPluginAPI::Exchange(CFStringRef cmd, CFDictionaryRef body, CFDataRef binary, CHTTPMessage& response) {
  if (!fStream) return kQVResultBadParam;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, kURI, cmd));
  // Bytes under "raw" (a tile's pixels, a path) travel packed beside the dictionary, not inside
  // its text; the peer reads the same dictionary back.
  if (body) request->SetContentPacked(body);
  if (binary) request->SetContentBinary(binary);
  int rc = request->Write(fStream);
  // The answer is read even when the caller ignores its contents, since an unread one would be
  // taken for the reply to the next request on this stream.
  if (rc == 0) rc = response.Read(fStream);
  return rc;
}

int CProxyPluginAPI::ProxyFinished(CRunInfo& run) {
  CFDictionaryRef info = run.GetInfoCopy();
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  // Only the exchange itself decides the return value; the contents of the answer are not looked
  // at.
  const int rc = Exchange(kCmdProxyFinished, info, nullptr, *response.get());
  CFRelease(info);
  return rc;
}

// On 0 the caller owns one reference to the new run; on failure *outRun stays null.
int CProxyPluginAPI::RunCompleted(CRunInfo& run, CRunInfo** outRun) {
  *outRun = nullptr;
  CFDictionaryRef info = run.GetInfoCopy();
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = Exchange(kCmdRunCompleted, info, nullptr, *response.get());
  CFRelease(info);
  if (rc != 0) return rc;
  CFDictionaryRef answer = AnswerOf(*response.get());
  // An empty dictionary counts as no answer, as loading it would yield a run without any of the
  // proxy's values.
  if (!answer || CFDictionaryGetCount(answer) == 0) return -1;
  auto* back = new CRunInfo();
  back->Load(answer);
  *outRun = back;
  return 0;
}

int CProxyPluginAPI::GetDocCopy(QVDocRef* outDoc) {
  *outDoc = nullptr;
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = Exchange(kCmdGetImageInfo, nullptr, nullptr, *response.get());
  if (rc != 0) return rc;
  CFDictionaryRef answer = AnswerOf(*response.get());
  // The dictionary has to be tested apart from the result, because ResultOf gives 0 when there is
  // none.
  if (!answer || CFDictionaryGetCount(answer) == 0 || ResultOf(*response.get()) != 0) return -1;
  QVDocRef doc = QVDocCreateWithInfo(answer);
  if (!doc) return kQVResultBadParam;
  // A description the framework refused gives an empty document: no run can use it.
  if (QVDocGetLayerCount(doc) <= 0) {
    QVDocRelease(doc);
    return kQVResultBadParam;
  }
  *outDoc = doc;
  return 0;
}

int CProxyPluginAPI::GetDocPathCopy(CFStringRef* outPath) {
  *outPath = nullptr;
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = Exchange(kCmdGetDocFilePath, nullptr, nullptr, *response.get());
  if (rc != 0) return rc;
  CFDictionaryRef answer = AnswerOf(*response.get());
  if (!answer || ResultOf(*response.get()) != 0) return -1;
  CFStringRef path = QVUtilsCFDictionaryGetValueCFStringRef(answer, kDocFilePath);
  // An empty path counts as none, so 0 always comes with at least one character. The string is
  // then retained because it belongs to the response, which goes away on return.
  if (!path || CFStringGetLength(path) == 0) return -1;
  *outPath = static_cast<CFStringRef>(CFRetain(path));
  return 0;
}

int CProxyPluginAPI::GetDocContentsCopy(CFDataRef* outData) {
  *outData = nullptr;
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = Exchange(kCmdGetDocFileContents, nullptr, nullptr, *response.get());
  if (rc != 0) return rc;
  // The contents arrive as binary, so a dictionary in their place means there is no file. Its
  // "result" is passed on when it is not 0; a 0 or absent one becomes -1, so that 0 is never
  // returned without data.
  if (!response->isBinaryContent()) {
    const int result = ResultOf(*response.get());
    return result != 0 ? result : -1;
  }
  CFDataRef data = response->GetRawContent();
  if (!data || CFDataGetLength(data) == 0) return -1;
  *outData = static_cast<CFDataRef>(CFRetain(data));
  return 0;
}

int CProxyPluginAPI::GetImageTileCopy(QVTileRef request, QVTileRef* outTile) {
  *outTile = nullptr;
  if (!request) return kQVResultBadParam;
  CFDictionaryRef info = QVTileGetInfoCopy(request);
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = Exchange(kCmdGetImageTile, info, nullptr, *response.get());
  if (info) CFRelease(info);
  if (rc != 0) return rc;
  CFDictionaryRef answer = AnswerOf(*response.get());
  if (!answer || CFDictionaryGetCount(answer) == 0) return -1;
  // The tile checks its own sizes against its bytes; it must also be the one asked for.
  QVTileRef tile = QVTileCreateWithInfo(answer);
  if (!tile) return kQVResultBadParam;
  const int32_t depth = QVTileGetDepth(tile);
  // Position and size must equal the request's, since the caller places the pixels by what it
  // asked for: a 128-wide tile in answer to a 256-wide request is refused. The depth need not
  // match the request, only be 8, 16 or 32.
  if ((depth != 8 && depth != 16 && depth != 32) || !QVTileGetData(tile) || QVTileGetX(tile) != QVTileGetX(request) ||
      QVTileGetY(tile) != QVTileGetY(request) || QVTileGetWidth(tile) != QVTileGetWidth(request) ||
      QVTileGetHeight(tile) != QVTileGetHeight(request)) {
    // The rejected tile is released here, as the caller gets only null.
    QVTileRelease(tile);
    return kQVResultBadParam;
  }
  *outTile = tile;
  return 0;
}

int CProxyPluginAPI::SetImageTile(QVTileRef tile) {
  if (!tile) return kQVResultBadParam;
  CFDictionaryRef info = QVTileGetInfoCopy(tile);
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = Exchange(kCmdSetImageTile, info, nullptr, *response.get());
  if (info) CFRelease(info);
  return rc;
}

int CProxyPluginAPI::BeginImageTransaction(int32_t transaction, int32_t imageKind, CFArrayRef channels,
                                           int32_t layerID) {
  CFMutableDictionaryRef body = QVUtilsCFDictionaryCreateMutable2();
  QVUtilsCFDictionarySetValueInt(body, kTransactionType, transaction);
  QVUtilsCFDictionarySetValueInt(body, kLayerID, layerID);
  QVUtilsCFDictionarySetValueInt(body, kType, imageKind);
  // Null channels are sent as an empty array, so the kChannel entry is present in either case.
  CFArrayRef none = channels ? nullptr : CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks);
  CFDictionarySetValue(body, kChannel, channels ? channels : none);
  if (none) CFRelease(none);
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = Exchange(kCmdBeginImageTransaction, body, nullptr, *response.get());
  CFRelease(body);
  return rc;
}

int CProxyPluginAPI::EndImageTransaction() {
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  // The command has no body, so nothing in it names the transaction that ends.
  return Exchange(kCmdEndImageTransaction, nullptr, nullptr, *response.get());
}

int CProxyPluginAPI::GetColorProfileCopy(QVColorProfileRef* outProfile) {
  *outProfile = nullptr;
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = Exchange(kCmdGetColorProfile, nullptr, nullptr, *response.get());
  if (rc != 0) return rc;
  CFDictionaryRef answer = AnswerOf(*response.get());
  if (!answer || CFDictionaryGetCount(answer) == 0) return -1;
  // On success the caller takes over this new reference.
  QVColorProfileRef profile = QVColorProfileCreateWithInfo(answer);
  if (!profile) return kQVResultBadParam;
  *outProfile = profile;
  return 0;
}

int CProxyPluginAPI::CreateLayer(CFStringRef name, int32_t& layerID) {
  if (!fStream) return kQVResultBadParam;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, kURI, kCmdCreateLayer));
  // The name travels as a request parameter and not in a body, so this method writes and reads by
  // itself instead of going through Exchange.
  if (name) request->SetParam(kName, name);
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  int rc = request->Write(fStream);
  if (rc == 0) rc = response->Read(fStream);
  if (rc != 0) return rc;
  CFDictionaryRef answer = AnswerOf(*response.get());
  CFTypeRef id = answer ? CFDictionaryGetValue(answer, kLayerID) : nullptr;
  // layerID is written only when the answer holds a number under kLayerID. Otherwise it keeps the
  // caller's value and the call still returns 0, so preset it to a value that can be told from a
  // real ID.
  if (id && CFGetTypeID(id) == CFNumberGetTypeID()) layerID = QVUtilsGetIntValue(static_cast<CFNumberRef>(id));
  return 0;
}

int CProxyPluginAPI::SetSelectionPath(CFDataRef path, int32_t treatment) {
  CFMutableDictionaryRef body = QVUtilsCFDictionaryCreateMutable2();
  QVUtilsCFDictionarySetValueInt(body, kSelectionPathTreatment, treatment);
  // The path bytes go under kRaw, which Exchange sends packed. With a null path the key is left
  // out and the treatment goes alone.
  if (path) CFDictionarySetValue(body, kRaw, path);
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = Exchange(kCmdSetSelectionPath, body, nullptr, *response.get());
  CFRelease(body);
  return rc;
}

int CProxyPluginAPI::ResizeDoc(int32_t value) {
  if (!fStream) return kQVResultBadParam;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, kURI, kCmdResizeDoc));
  // Sent as a parameter, hence the separate write and read with their own stream check above.
  request->SetParam(kResizeLayerData, value);
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  int rc = request->Write(fStream);
  if (rc == 0) rc = response->Read(fStream);
  return rc;
}

int CProxyPluginAPI::Progress(int32_t stage, int32_t value) {
  if (!fStream) return kQVResultBadParam;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, kURI, kCmdProgress));
  request->SetParam(kProgressStage, stage);
  request->SetParam(kProgressValue, value);
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  int rc = request->Write(fStream);
  // Waits for the proxy's answer, so each progress report costs a full round trip on the link.
  if (rc == 0) rc = response->Read(fStream);
  return rc;
}

int CProxyPluginAPI::SaveJpegData(CFDataRef jpeg) {
  // Empty data is refused before the proxy is contacted.
  if (!jpeg || CFDataGetLength(jpeg) == 0) return kQVResultBadParam;
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = Exchange(kCmdSaveJpegData, nullptr, jpeg, *response.get());
  // A delivered request can still be refused: a transport error comes first, then the answer's own
  // "result", where an absent one counts as success.
  return rc != 0 ? rc : ResultOf(*response.get());
}

int CProxyPluginAPI::SaveJpegData(QVDocRef doc, CFIndex* outBytes) {
  // Stays 0 unless encoding succeeds. After that it holds the JPEG's size even if sending it
  // fails.
  if (outBytes) *outBytes = 0;
  // Only the target layer's image is encoded, with the document's colour profile. A null document
  // and one without a target layer end the same way.
  QVLayerRef target = doc ? QVDocGetTargetLayer(doc) : nullptr;
  if (!target) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  CFDataRef jpeg = nullptr;
  int rc = QVImageFormatSaveImageToData2(QVLayerGetImage(target), QVDocGetColorProfile(doc), kQVImageFormatJPEG, &jpeg);
  if (rc == 0 && outBytes) *outBytes = CFDataGetLength(jpeg);
  if (rc == 0) rc = SaveJpegData(jpeg);
  // Cancelling is returned like other codes but not logged as an error.
  if (rc != 0 && rc != kQVResultCancelled) QV_LOG_EVENT(rc);
  // Released only after the sending overload has returned, on success and failure alike; it is
  // still null when the encoder produced nothing.
  if (jpeg) CFRelease(jpeg);
  return rc;
}
