/* Handles of a document's parts: layers, masks, channels, alpha groups, selections and
   smart-layer information and items. */
#ifndef QVDOCUMENT_QVLAYER_H
#define QVDOCUMENT_QVLAYER_H

#include <CoreFoundation/CoreFoundation.h>

#include "QVDocumentTypes.h"
#include "QVImage.h"
#include "QVRawImageInfo.h"

QV_EXTERN_C_BEGIN

/* Create and Copy functions hand out a new reference; getters lend; setters of objects
   retain the new object and release the old one. Every function checks its handle and
   out-parameters: a missing one is logged (1005), then a setter does nothing, a function
   with a code returns 1005 and a getter its default (none, 0, an empty rectangle; 1 for
   QVLayerGetVisible and QVLayerGetBackground, 100 for QVLayerGetOpacity). */

/* ---- layers ---- */
QV_EXPORT QVLayerRef QVLayerCreate(void);
/* Hands back only the handle and no code, so a caller has just the result itself to test. The two
   counts stand apart from the colour space; the channels they stand for are read back through
   QVLayerGetTransparencies and QVLayerGetLayerMasks. */
QV_EXPORT QVLayerRef QVLayerCreateWithParams(CFStringRef name, int32_t colorSpace, int32_t depth, _QVRect rect,
                                             int32_t transparencyCount, int32_t layerMaskCount);
/* Each reference taken here or through QVLayerAddRef needs a QVLayerRelease of its own, besides
   the one that the creating function's reference needs. */
QV_EXPORT QVLayerRef QVLayerRetain(QVLayerRef layer);
QV_EXPORT QVLayerRef QVLayerAddRef(QVLayerRef layer);
QV_EXPORT void QVLayerRelease(QVLayerRef layer);
/* The return value is a code and the copy arrives in outCopy; it carries a new reference that the
   caller gives back with QVLayerRelease. A null outCopy answers 1005, as a null layer does. */
QV_EXPORT int QVLayerCreateCopy(QVLayerRef layer, QVLayerRef* outCopy);
QV_EXPORT int QVLayerCreateShallowCopy(QVLayerRef layer, QVLayerRef* outCopy);
QV_EXPORT void QVLayerAddChannel(QVLayerRef layer, QVChannelRef channel);
/* The array type says nothing about its elements: they have to be QVChannelRef handles, and the
   compiler can't check this. */
QV_EXPORT void QVLayerAddChannels(QVLayerRef layer, CFArrayRef channels);
/* The new channel, lent. */
QV_EXPORT QVChannelRef QVLayerAddChannelParams(QVLayerRef layer, QVChannelType type, int32_t psType);
/* The array is lent, so the caller must not release it. Code that needs it after the layer may
   have changed or gone has to retain it first. */
QV_EXPORT CFArrayRef QVLayerGetChannels(QVLayerRef layer);
QV_EXPORT CFArrayRef QVLayerGetImageChannels(QVLayerRef layer);
QV_EXPORT CFArrayRef QVLayerGetTransparencies(QVLayerRef layer);
/* The layer-mask channels (type 3), not the mask objects. */
QV_EXPORT CFArrayRef QVLayerGetLayerMasks(QVLayerRef layer);
QV_EXPORT int QVLayerRemoveTransparency(QVLayerRef layer);
QV_EXPORT void QVLayerSetName(QVLayerRef layer, CFStringRef name);
QV_EXPORT CFStringRef QVLayerGetName(QVLayerRef layer);
QV_EXPORT void QVLayerSetID(QVLayerRef layer, int32_t identifier);
QV_EXPORT int32_t QVLayerGetID(QVLayerRef layer);
/* A second identifier beside the one of QVLayerSetID. Both are int32_t, so mixing them up compiles
   without a warning. Both getters answer 0 for a missing layer, which looks the same as a stored
   0. */
QV_EXPORT void QVLayerSetPSLayerID(QVLayerRef layer, int32_t identifier);
QV_EXPORT int32_t QVLayerGetPSLayerID(QVLayerRef layer);
QV_EXPORT void QVLayerSetTarget(QVLayerRef layer, int32_t target);
QV_EXPORT int32_t QVLayerGetTarget(QVLayerRef layer);
/* A missing layer reads as 1 here, not 0, so a caller that skips hidden layers won't skip a null
   handle by this test alone. */
QV_EXPORT int32_t QVLayerGetVisible(QVLayerRef layer);
QV_EXPORT void QVLayerSetVisible(QVLayerRef layer, int32_t visible);
/* The 100 given for a missing handle lies within the setter's range of 0 to 255, so the answer
   can't tell a null layer from a real one; test the handle itself. */
QV_EXPORT int32_t QVLayerGetOpacity(QVLayerRef layer);
/* 0 to 255. */
QV_EXPORT void QVLayerSetOpacity(QVLayerRef layer, int32_t opacity);
QV_EXPORT int32_t QVLayerGetBackground(QVLayerRef layer);
QV_EXPORT void QVLayerSetBackground(QVLayerRef layer, int32_t background);
QV_EXPORT int32_t QVLayerGetLayerType(QVLayerRef layer);
QV_EXPORT void QVLayerSetLayerType(QVLayerRef layer, int32_t type);
QV_EXPORT void QVLayerSetCreateEmpty(QVLayerRef layer, int32_t createEmpty);
QV_EXPORT int32_t QVLayerGetCreateEmpty(QVLayerRef layer);
/* A four-character code, first character in the most significant byte. */
QV_EXPORT uint32_t QVLayerGetBlend(QVLayerRef layer);
/* Takes the code packed as the getter returns it: the text "norm" is 0x6E6F726D, with 'n' (0x6E)
   in the top byte. Copying the four characters straight into an integer on a little-endian machine
   gives the reverse order, 0x6D726F6E. */
QV_EXPORT void QVLayerSetBlend(QVLayerRef layer, uint32_t blend);
QV_EXPORT _QVRect QVLayerGetBounds(QVLayerRef layer);
/* Answers a code, unlike most of the plain setters around it, so a refusal can be seen here and is
   lost if the result is ignored. */
QV_EXPORT int QVLayerSetBounds(QVLayerRef layer, _QVRect rect);
QV_EXPORT void QVLayerSetDepth(QVLayerRef layer, int32_t depth);
QV_EXPORT bool QVLayerGetDirty(QVLayerRef layer);
QV_EXPORT void QVLayerSetDirty(QVLayerRef layer, bool dirty);
/* Both out-parameters are required: passing null for a count that isn't needed gives 1005 instead
   of skipping that count. */
QV_EXPORT int QVLayerGetTileInfo(QVLayerRef layer, int32_t tileWidth, int32_t tileHeight, int32_t* outColumns,
                                 int32_t* outRows);
QV_EXPORT void QVLayerSetOrigRect100(QVLayerRef layer, _QVRect rect);
QV_EXPORT _QVRect QVLayerGetOrigRect100(QVLayerRef layer);
QV_EXPORT void QVLayerSetScaledProxy(QVLayerRef layer, bool scaledProxy);
QV_EXPORT bool QVLayerGetScaledProxy(QVLayerRef layer);
QV_EXPORT void QVLayerSetContent(QVLayerRef layer, QVLayerContent content);
QV_EXPORT QVLayerContent QVLayerGetContent(QVLayerRef layer);
/* The components go in by value here, while the getter writes through a bare pointer: its array
   needs room for four floats (16 bytes), which the parameter type doesn't let the compiler check. */
QV_EXPORT void QVLayerSetFillColor(QVLayerRef layer, float c0, float c1, float c2, float c3);
/* Fills four floats. */
QV_EXPORT void QVLayerGetContentColor(QVLayerRef layer, float* outColor);
/* The layer takes its own reference, so a caller that created the image still releases its own. A
   pointer lent earlier by QVLayerGetImage may be dead after this call, because the old image is
   released. */
QV_EXPORT void QVLayerSetImage(QVLayerRef layer, QVImageRef image);
QV_EXPORT QVImageRef QVLayerGetImage(QVLayerRef layer);
/* Hands out no reference in spite of its name: the int is a code, and the layer's image is reached
   through QVLayerGetImage, which lends it. The same pattern holds for QVLayerCreateDstImage and
   QVLayerCreateMips with their getters. */
QV_EXPORT int QVLayerCreateImage(QVLayerRef layer);
QV_EXPORT int QVLayerCreateDstImage(QVLayerRef layer);
QV_EXPORT QVImageRef QVLayerGetDstImage(QVLayerRef layer);
QV_EXPORT int QVLayerMakeMutable(QVLayerRef layer);
QV_EXPORT int QVLayerUpdateImage(QVLayerRef layer);
QV_EXPORT int QVLayerResetImage(QVLayerRef layer);
QV_EXPORT int QVLayerAdjustBounds(QVLayerRef layer, _QVRect rect);
QV_EXPORT int QVLayerCreateMips(QVLayerRef layer);
QV_EXPORT void QVLayerClearMips(QVLayerRef layer);
QV_EXPORT CFArrayRef QVLayerGetMips(QVLayerRef layer);
QV_EXPORT void QVLayerAddMask(QVLayerRef layer, QVMaskRef mask);
QV_EXPORT CFArrayRef QVLayerGetMasks(QVLayerRef layer);
/* One letter away from QVLayerGetLayerMasks but a different kind of answer: a lent mask object
   here, an array of mask channels there. */
QV_EXPORT QVMaskRef QVLayerGetLayerMask(QVLayerRef layer);
/* Gives a code, not a mask; the mask is then borrowed through QVLayerGetLayerMask and isn't the
   caller's to release. */
QV_EXPORT int QVLayerCreateLayerMask(QVLayerRef layer);
QV_EXPORT int QVLayerCreateLayerMask2(QVLayerRef layer, QVImageRef image);
QV_EXPORT int QVLayerRemoveLayerMask(QVLayerRef layer);
QV_EXPORT CFDictionaryRef QVLayerGetMaskBugSelectorDict(QVLayerRef layer);
/* The dictionary is retained, not copied, so later changes to a mutable one passed in here show
   through the layer as well. */
QV_EXPORT void QVLayerSetMaskBugSelectorDict(QVLayerRef layer, CFDictionaryRef dict);
QV_EXPORT int32_t QVLayerGetSmart(QVLayerRef layer);
QV_EXPORT void QVLayerInsertSmartItem(QVLayerRef layer, QVLayerSmartItemRef item, int32_t index);
/* Items behind the removed one move down by one place. To remove several, go from the highest
   index to the lowest: for 1 and 3, remove 3 first, since after removing 1 the other item sits at
   2. */
QV_EXPORT void QVLayerRemoveSmartItemAtIndex(QVLayerRef layer, int32_t index);
QV_EXPORT CFArrayRef QVLayerGetSmartItems(QVLayerRef layer);
QV_EXPORT int QVLayerResetWithSmartImage(QVLayerRef layer);
QV_EXPORT QVImageRef QVLayerGetSmartImage(QVLayerRef layer);
QV_EXPORT void QVLayerSetSmartImage(QVLayerRef layer, QVImageRef image);
/* Copy in the name outweighs Get: the caller owns this reference and gives it back with
   QVLayerSmartInfoRelease, unlike the results of the layer's other getters. */
QV_EXPORT QVLayerSmartInfoRef QVLayerGetSmartInfoCopy(QVLayerRef layer);
/* None turns the layer back into a plain layer. */
QV_EXPORT void QVLayerSetSmartInfo(QVLayerRef layer, QVLayerSmartInfoRef info);
QV_EXPORT void QVLayerSetThumbnail(QVLayerRef layer, QVImageRef image);
QV_EXPORT QVImageRef QVLayerGetThumbnail(QVLayerRef layer);
QV_EXPORT void QVLayerSetLinearImageInfo(QVLayerRef layer, QVLinearImageInfoRef info);
QV_EXPORT QVLinearImageInfoRef QVLayerGetLinearImageInfo(QVLayerRef layer);
QV_EXPORT void QVLayerSetCFAImageInfo(QVLayerRef layer, QVCFAImageInfoRef info);
QV_EXPORT QVCFAImageInfoRef QVLayerGetCFAImageInfo(QVLayerRef layer);
QV_EXPORT void QVLayerSetRawData(QVLayerRef layer, QVDocRawDataRef rawData);
QV_EXPORT QVDocRawDataRef QVLayerGetRawData(QVLayerRef layer);
/* The map, edge map and HR map are three separate settings that share the type QVImageRef, so an
   image handed to the wrong one of them compiles. */
QV_EXPORT void QVLayerSetMapPixels(QVLayerRef layer, QVImageRef image);
QV_EXPORT QVImageRef QVLayerGetMapPixels(QVLayerRef layer);
QV_EXPORT void QVLayerSetEdgeMapPixels(QVLayerRef layer, QVImageRef image);
QV_EXPORT QVImageRef QVLayerGetEdgeMapPixels(QVLayerRef layer);
QV_EXPORT void QVLayerSetHRMapPixels(QVLayerRef layer, QVImageRef image);
QV_EXPORT QVImageRef QVLayerGetHRMapPixels(QVLayerRef layer);

/* ---- masks ---- */
/* One mask channel externally named "Mask 0-0"; identifier 0. */
QV_EXPORT QVMaskRef QVMaskCreate(_QVRect rect, int32_t depth);
QV_EXPORT QVMaskRef QVMaskRetain(QVMaskRef mask);
QV_EXPORT void QVMaskRelease(QVMaskRef mask);
QV_EXPORT QVImageRef QVMaskGetImage(QVMaskRef mask);
/* The image is retained, not copied. QVMaskSetInverted changes the type of the mask's image, so
   another holder of the same image sees the new type too. */
QV_EXPORT void QVMaskSetImage(QVMaskRef mask, QVImageRef image);
QV_EXPORT int QVMaskCreateImage(QVMaskRef mask);
QV_EXPORT _QVRect QVMaskGetBounds(QVMaskRef mask);
QV_EXPORT int QVMaskSetBounds(QVMaskRef mask, _QVRect rect);
QV_EXPORT CFArrayRef QVMaskGetChannels(QVMaskRef mask);
QV_EXPORT int QVMaskMakeMutable(QVMaskRef mask);
/* A missing mask reads as not enabled, the opposite of QVLayerGetVisible, whose default is 1. */
QV_EXPORT bool QVMaskGetEnabled(QVMaskRef mask);
QV_EXPORT void QVMaskSetEnabled(QVMaskRef mask, bool enabled);
QV_EXPORT bool QVMaskGetInverted(QVMaskRef mask);
/* Also retypes the mask's image (5, or 6 when inverted). */
QV_EXPORT void QVMaskSetInverted(QVMaskRef mask, bool inverted);
QV_EXPORT bool QVMaskGetTrimask(QVMaskRef mask);
QV_EXPORT void QVMaskSetTrimask(QVMaskRef mask, bool trimask);
QV_EXPORT bool QVMaskGetPositionRelativeToLayer(QVMaskRef mask);
QV_EXPORT void QVMaskSetPositionRelativeToLayer(QVMaskRef mask, bool relative);
QV_EXPORT uint8_t QVMaskGetDefaultColor(QVMaskRef mask);
/* The parameter is 8 bits wide, so a larger integer is cut without notice before the call: 256
   arrives as 0 and 300 as 44. */
QV_EXPORT void QVMaskSetDefaultColor(QVMaskRef mask, uint8_t color);
QV_EXPORT int32_t QVMaskGetMaskType(QVMaskRef mask);
QV_EXPORT void QVMaskSetMaskType(QVMaskRef mask, int32_t type);
QV_EXPORT void QVMaskSetOrigRect100(QVMaskRef mask, _QVRect rect);
QV_EXPORT _QVRect QVMaskGetOrigRect100(QVMaskRef mask);

/* ---- channels ---- */
QV_EXPORT QVChannelRef QVChannelCreate(void);
/* A refused dictionary (1006 logged) gives an empty channel, never none. */
QV_EXPORT QVChannelRef QVChannelCreateWithInfo(CFDictionaryRef info);
QV_EXPORT QVChannelRef QVChannelRetain(QVChannelRef channel);
QV_EXPORT void QVChannelRelease(QVChannelRef channel);
/* A new dictionary that the caller releases. When it is fed back to QVChannelCreateWithInfo, a
   non-null result doesn't prove success, because a refused dictionary gives an empty channel; the
   alpha and selection pairs behave alike. */
QV_EXPORT CFDictionaryRef QVChannelGetInfoCopy(QVChannelRef channel);
QV_EXPORT void QVChannelSetBounds(QVChannelRef channel, _QVRect rect);
QV_EXPORT _QVRect QVChannelGetBounds(QVChannelRef channel);
QV_EXPORT void QVChannelSetPSType(QVChannelRef channel, int32_t psType);
QV_EXPORT int32_t QVChannelGetPSType(QVChannelRef channel);
QV_EXPORT void QVChannelSetTarget(QVChannelRef channel, int32_t target);
QV_EXPORT int32_t QVChannelGetTarget(QVChannelRef channel);
QV_EXPORT void QVChannelSetDepth(QVChannelRef channel, int32_t depth);
QV_EXPORT int32_t QVChannelGetDepth(QVChannelRef channel);
QV_EXPORT void QVChannelSetExternalID(QVChannelRef channel, CFStringRef identifier);
QV_EXPORT CFStringRef QVChannelGetExternalID(QVChannelRef channel);
QV_EXPORT void QVChannelSetTileSize(QVChannelRef channel, _QVSize size);
QV_EXPORT _QVSize QVChannelGetTileSize(QVChannelRef channel);
QV_EXPORT void QVChannelSetTileOrigin(QVChannelRef channel, _QVPoint origin);
QV_EXPORT _QVPoint QVChannelGetTileOrigin(QVChannelRef channel);
/* Sets a value apart from the PS type above; type 3 is the one that marks a layer-mask channel for
   QVLayerGetLayerMasks. */
QV_EXPORT void QVChannelSetType(QVChannelRef channel, QVChannelType type);
QV_EXPORT void QVChannelSetIndex(QVChannelRef channel, int32_t index);
QV_EXPORT int32_t QVChannelGetIndex(QVChannelRef channel);
QV_EXPORT void QVChannelSetName(QVChannelRef channel, CFStringRef name);
QV_EXPORT CFStringRef QVChannelGetName(QVChannelRef channel);
QV_EXPORT void QVChannelSetDirty(QVChannelRef channel, bool dirty);
QV_EXPORT bool QVChannelGetDirty(QVChannelRef channel);

/* ---- alpha groups ---- */
QV_EXPORT QVAlphaRef QVAlphaCreate(void);
/* count channels "Alpha-0" ... over rect, tiles of 512 x 512. */
QV_EXPORT QVAlphaRef QVAlphaCreateWithParams(_QVRect rect, int32_t depth, int32_t count);
/* A refused dictionary (1006 logged) gives an empty group, never none. */
QV_EXPORT QVAlphaRef QVAlphaCreateWithInfo(CFDictionaryRef info);
QV_EXPORT void QVAlphaRelease(QVAlphaRef alpha);
QV_EXPORT CFDictionaryRef QVAlphaGetInfoCopy(QVAlphaRef alpha);
QV_EXPORT QVImageRef QVAlphaGetImage(QVAlphaRef alpha);
QV_EXPORT int QVAlphaCreateImage(QVAlphaRef alpha);
QV_EXPORT QVImageRef QVAlphaGetDstImage(QVAlphaRef alpha);
QV_EXPORT int QVAlphaCreateDstImage(QVAlphaRef alpha);
QV_EXPORT CFArrayRef QVAlphaGetChannels(QVAlphaRef alpha);
/* Answers 0 for a missing group, so check before dividing by the depth or sizing a buffer with it. */
QV_EXPORT int32_t QVAlphaGetDepth(QVAlphaRef alpha);
QV_EXPORT _QVRect QVAlphaGetBounds(QVAlphaRef alpha);
QV_EXPORT void QVAlphaAddChannel(QVAlphaRef alpha, QVChannelRef channel);
QV_EXPORT void QVAlphaAddChannels(QVAlphaRef alpha, CFArrayRef channels);
QV_EXPORT bool QVAlphaGetDirty(QVAlphaRef alpha);
QV_EXPORT int QVAlphaGetTileInfo(QVAlphaRef alpha, int32_t tileWidth, int32_t tileHeight, int32_t* outColumns,
                                 int32_t* outRows);

/* ---- selections ---- */
QV_EXPORT QVSelectionRef QVSelectionCreate(void);
/* A refused dictionary (1006 logged) gives an empty selection, never none. */
QV_EXPORT QVSelectionRef QVSelectionCreateWithInfo(CFDictionaryRef info);
QV_EXPORT void QVSelectionRelease(QVSelectionRef selection);
QV_EXPORT CFDictionaryRef QVSelectionGetInfoCopy(QVSelectionRef selection);
QV_EXPORT QVImageRef QVSelectionGetImage(QVSelectionRef selection);
QV_EXPORT int QVSelectionCreateImage(QVSelectionRef selection);
QV_EXPORT QVImageRef QVSelectionGetDstImage(QVSelectionRef selection);
QV_EXPORT int QVSelectionCreateDstImage(QVSelectionRef selection);
QV_EXPORT CFArrayRef QVSelectionGetChannels(QVSelectionRef selection);
QV_EXPORT int32_t QVSelectionGetDepth(QVSelectionRef selection);
QV_EXPORT _QVRect QVSelectionGetBounds(QVSelectionRef selection);
QV_EXPORT void QVSelectionAddChannel(QVSelectionRef selection, QVChannelRef channel);
QV_EXPORT void QVSelectionAddChannels(QVSelectionRef selection, CFArrayRef channels);
QV_EXPORT bool QVSelectionGetDirty(QVSelectionRef selection);
QV_EXPORT int QVSelectionGetTileInfo(QVSelectionRef selection, int32_t tileWidth, int32_t tileHeight,
                                     int32_t* outColumns, int32_t* outRows);

/* ---- smart-layer information ---- */
QV_EXPORT QVLayerSmartInfoRef QVLayerSmartInfoCreate(void);
QV_EXPORT QVLayerSmartInfoRef QVLayerSmartInfoCreateWithParams(int32_t state, QVImageRef image);
QV_EXPORT QVLayerSmartInfoRef QVLayerSmartInfoRetain(QVLayerSmartInfoRef info);
QV_EXPORT void QVLayerSmartInfoRelease(QVLayerSmartInfoRef info);
QV_EXPORT void QVLayerSmartInfoSetState(QVLayerSmartInfoRef info, int32_t state);
QV_EXPORT int32_t QVLayerSmartInfoGetState(QVLayerSmartInfoRef info);
QV_EXPORT void QVLayerSmartInfoSetImage(QVLayerSmartInfoRef info, QVImageRef image);
QV_EXPORT QVImageRef QVLayerSmartInfoGetImage(QVLayerSmartInfoRef info);
/* The elements have to be QVLayerSmartItemRef handles; CFArrayRef hides their type from the
   compiler. */
QV_EXPORT int QVLayerSmartInfoAddItems(QVLayerSmartInfoRef info, CFArrayRef items);
QV_EXPORT CFArrayRef QVLayerSmartInfoGetItems(QVLayerSmartInfoRef info);
/* One function with a flag does what layers split into QVLayerCreateCopy and
   QVLayerCreateShallowCopy. The new reference in outCopy is given back with
   QVLayerSmartInfoRelease. */
QV_EXPORT int QVLayerSmartInfoCreateCopy(QVLayerSmartInfoRef info, bool shallow, QVLayerSmartInfoRef* outCopy);

/* ---- smart-layer items ---- */
QV_EXPORT QVLayerSmartItemRef QVLayerSmartItemCreate(void);
QV_EXPORT QVLayerSmartItemRef QVLayerSmartItemRetain(QVLayerSmartItemRef item);
QV_EXPORT void QVLayerSmartItemRelease(QVLayerSmartItemRef item);
QV_EXPORT void QVLayerSmartItemSetPluginID(QVLayerSmartItemRef item, CFStringRef identifier);
QV_EXPORT CFStringRef QVLayerSmartItemGetPluginID(QVLayerSmartItemRef item);
QV_EXPORT void QVLayerSmartItemSetData(QVLayerSmartItemRef item, CFDataRef data);
QV_EXPORT CFDataRef QVLayerSmartItemGetData(QVLayerSmartItemRef item);
/* Kept apart from the block of QVLayerSmartItemSetData, though both take a CFDataRef. Each is
   retained and not copied, so a mutable data object must not be reused as a scratch buffer
   afterwards. */
QV_EXPORT void QVLayerSmartItemSetDataExtended(QVLayerSmartItemRef item, CFDataRef data);
QV_EXPORT CFDataRef QVLayerSmartItemGetDataExtended(QVLayerSmartItemRef item);
QV_EXPORT void QVLayerSmartItemSetVisible(QVLayerSmartItemRef item, bool visible);
/* Gives false for a missing item, whereas QVLayerGetVisible gives 1 for a missing layer, so the
   two can't share one assumption about null handles. */
QV_EXPORT bool QVLayerSmartItemGetVisible(QVLayerSmartItemRef item);
QV_EXPORT int QVLayerSmartItemCreateCopy(QVLayerSmartItemRef item, bool shallow, QVLayerSmartItemRef* outCopy);

QV_EXTERN_C_END

#endif
