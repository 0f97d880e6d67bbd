// The exported functions of the two plain channel groups, alpha groups and selections:
// the same operations under two prefixes.
#include "DocHandles.h"
#include "QVLayer.h"

// One family over a group class; Prefix names the functions.
#define QV_PLAIN_GROUP_FAMILY(Prefix, Handle, Class)                                                                \
  Handle Prefix##Create(void) {                                                                                     \
    return QVDocCreateHandle<Handle>([] { return new Class(); });                                                   \
  }                                                                                                                 \
  /* A refused dictionary (logged by Load) leaves the new group empty, never none. */                               \
  Handle Prefix##CreateWithInfo(CFDictionaryRef info) {                                                             \
    return QVDocCreateHandle<Handle>([&] {                                                                          \
      QVRef<Class> group(new Class());                                                                              \
      if (group->Load(info) != 0) group = QVRef<Class>(new Class());                                                \
      return group.Detach();                                                                                        \
    });                                                                                                             \
  }                                                                                                                 \
  void Prefix##Release(Handle h) {                                                                                  \
    QV_REQUIRE_ARG(h, );                                                                                            \
    Of(h)->Release();                                                                                               \
  }                                                                                                                 \
  CFDictionaryRef Prefix##GetInfoCopy(Handle h) {                                                                   \
    QV_REQUIRE_ARG(h, nullptr);                                                                                     \
    return QVGuardValue<CFDictionaryRef>(nullptr, [&] { return Of(h)->GetInfoCopy(); });                            \
  }                                                                                                                 \
  QV_DOC_GETTER(QVImageRef, Prefix##GetImage, Handle, nullptr, o->GetImage())                                       \
  QV_DOC_CODE(Prefix##CreateImage, Handle, o->CreateImage())                                                        \
  QV_DOC_GETTER(QVImageRef, Prefix##GetDstImage, Handle, nullptr, o->GetDstImage())                                 \
  QV_DOC_CODE(Prefix##CreateDstImage, Handle, o->CreateDstImage())                                                  \
  QV_DOC_GETTER(CFArrayRef, Prefix##GetChannels, Handle, nullptr, o->GetChannels())                                 \
  QV_DOC_GETTER(int32_t, Prefix##GetDepth, Handle, 0, o->GetDepth())                                                \
  QV_DOC_GETTER(_QVRect, Prefix##GetBounds, Handle, _QVRect{}, o->GetBounds())                                      \
  void Prefix##AddChannel(Handle h, QVChannelRef channel) {                                                         \
    QV_REQUIRE_ARG(h&& channel, );                                                                                  \
    QVDocGuardVoid([&] { Of(h)->AddChannel(Of(channel)); });                                                        \
  }                                                                                                                 \
  void Prefix##AddChannels(Handle h, CFArrayRef channels) {                                                         \
    QV_REQUIRE_ARG(h&& channels, );                                                                                 \
    QVDocGuardVoid([&] { Of(h)->AddChannels(channels); });                                                          \
  }                                                                                                                 \
  QV_DOC_GETTER(bool, Prefix##GetDirty, Handle, false, o->GetDirty())                                               \
  int Prefix##GetTileInfo(Handle h, int32_t tileWidth, int32_t tileHeight, int32_t* outColumns, int32_t* outRows) { \
    QV_REQUIRE_ARG(h&& outColumns&& outRows, kQVResultBadParam);                                                    \
    Of(h)->GetTileInfo(tileWidth, tileHeight, outColumns, outRows);                                                 \
    return 0;                                                                                                       \
  }

// Builds the whole C interface of alpha groups and of selections from one macro, so a change to
// the macro body changes both. The prefix is pasted onto each name: QVAlpha gives QVAlphaCreate
// and QVAlphaAddChannel. A handle comes from one of the create functions, is cast back to its
// object by Of in the other calls, and ends with the family's Release. Work that may allocate,
// such as loading, adding channels or creating images, runs guarded, while the plain getters and
// GetTileInfo call the object directly. AddChannel needs both handles, and GetTileInfo leaves its
// two outputs untouched when it refuses an argument.
QV_PLAIN_GROUP_FAMILY(QVAlpha, QVAlphaRef, CImageAlpha)
QV_PLAIN_GROUP_FAMILY(QVSelection, QVSelectionRef, CImageSelection)

QVAlphaRef QVAlphaCreateWithParams(_QVRect rect, int32_t depth, int32_t count) {
  // Alpha groups alone have this third way of being created, so it stands outside the shared
  // family. The static factory must give a CImageAlpha pointer, because the type of that pointer
  // selects the Ref overload that makes a QVAlphaRef. Capturing the parameters by reference is
  // sound since the guard runs the lambda before this function returns. The rectangle, depth and
  // count go to the factory as given, with no range check at this level. An exception inside the
  // factory is logged and becomes a null handle, so callers have to test the result before passing
  // it on.
  return QVDocCreateHandle<QVAlphaRef>([&] { return CImageAlpha::CreateWithParams(rect, depth, count); });
}
