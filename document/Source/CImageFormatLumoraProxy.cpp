// The raw engine reader's proxies: a reduced image of a file, with the lens override applied,
// and a new render from the engine data a document keeps.
#include "CImageFormatLumora.h"
#include "LumoraLensOverride.h"
#include "QVDocumentTypes.h"
#include "QVLog.h"
#include "RawContainerCheck.h"

namespace {
// Gets a reduced image from the engine, either from a file or from engine data kept earlier. Both
// paths fetch the engine's functions through SetUpEngine, stop on its error, and answer 1058 when
// the function they need is absent. The file path also checks the container first and may swap in
// overriding lens values.
constexpr int kProxyFunctionMissing = 1058;

int ProxyResult(int result) {
  if (result != 0 && result != kQVResultCancelled && result != kQVDocErrRawEngineDeclines) QV_LOG_EVENT(result);
  return result;
}
}  // namespace

int CImageFormatLumora::BuildProxy4(CFURLRef url, const _QVLumoraBuildProxyParams* params, QVProgressRef progress,
                                    QVImageRef* outImage, QVLumoraData** outData) {
  if (outImage) *outImage = nullptr;
  if (outData) *outData = nullptr;
  if (!url || !params || !outImage || !outData) return ProxyResult(kQVResultBadParam);
  if (int result = RawContainerCheck::CheckFile(url)) return result;
  LumoraReaderFunctions engine;
  if (int result = SetUpEngine(&engine)) return result;
  if (!engine.buildProxy4) return ProxyResult(kProxyFunctionMissing);

  // The caller's parameters are const, so changes go into this copy. It points into override and
  // lens, which therefore sit outside the block below and live until the engine call returns.
  _QVLumoraBuildProxyParams passed = *params;
  LumoraLensOverride override;
  LumoraLensRecord lens;
  if (params->lensData && override.Ask(params->lensData->lensMake, params->lensData->lensModel)) {
    lens.CopyFrom(*params->lensData);
    lens.SetLens(override.lensMake, override.lensModel);
    passed.rawParams = &override.rawParams;
    passed.lensData = &lens.record;
    passed.computeLensMatch = 0;
  }
  return ProxyResult(LumoraCall([&] { return engine.buildProxy4(url, &passed, progress, outImage, outData); }));
}

int CImageFormatLumora::BuildProxyFromData(QVLumoraData* data, int32_t value, const QVRAWPARAMETERS* rawParams,
                                           QVProgressRef progress, QVImageRef* outImage) {
  LumoraReaderFunctions engine;
  if (int result = SetUpEngine(&engine)) return result;
  if (!engine.buildProxyFromData) return ProxyResult(kProxyFunctionMissing);
  // Arguments are tested after the engine, so an engine error wins over a null argument, and
  // *outImage stays untouched on any of these returns.
  if (!data || !outImage) return ProxyResult(kQVResultBadParam);
  *outImage = nullptr;
  return ProxyResult(LumoraCall([&] { return engine.buildProxyFromData(data, value, rawParams, progress, outImage); }));
}
