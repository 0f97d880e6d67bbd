// The settings commands' scratch documents: a controller made only to change a stored settings
// record off the screen (one empty layer over the photo's frame, the record loaded into it).
#pragma once

#include <QByteArray>

#include "CBaseCore.h"
#include "PCStackDocCtrlr.h"
#include "QVDocumentTypes.h"

// 0 and the document in outDoc; an archive that does not read answers its code. Empty data
// leaves the empty layer at its defaults.
int PCMakeScratchDoc(const _QVRectF& rect, const QByteArray& settings, QVRef<PCStackDocCtrlr>& outDoc);
// The document's archive as bytes: 0 or the archive's code.
int PCScratchDocBytes(PCStackDocCtrlr* doc, QByteArray& outBytes, CFDataRef* outArchive = nullptr);
// A preset's settings of the parts of a layer of doc: those parts merged over a scratch layer of
// doc's frame at its defaults, as bytes. 0 or the first code.
int PCPresetPartsBytes(PCStackDocCtrlr* doc, int layer, int32_t parts, QByteArray& outBytes);
// A catalogued photo's upright rectangle and orientation as the catalogue holds them: 0; 1002
// for a photo the catalogue does not hold; 1016 without metadata; 1063 without a catalogue.
int PCCataloguedPhotoFrame(const QString& guid, _QVRectF& outRect, QVMetaDataOrientation& outOrientation);
// A catalogued photo's settings record made from a preset's settings: the preset merged over an
// empty stack of the photo's frame and orientation, as bytes. 0 or the first code (1002 when the
// record comes out empty).
int PCPhotoSettingsFromPreset(const QString& guid, const QByteArray& preset, QByteArray& outBytes);
