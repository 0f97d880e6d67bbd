// How a photo is handed over for editing: edit a copy, edit the original or add it as layers;
// for a copy its depth, resolution, format, profile and smartness; with its stored form. The
// settings store keeps one; its reading of a document's context lies with the documents
// (Documents/HMDocEditOptions.cpp).
#pragma once

#include <QByteArray>
#include <QString>

#include "QVQtPath.h"

class KTZDocContextMap;

class HMDocEditOptions {
 public:
  HMDocEditOptions() = default;
  // Copies every field (and takes its own reference on the contexts).
  HMDocEditOptions(const HMDocEditOptions& other);
  // Copies what a question answers; leaves limitEditOriginal, homePluginID, sourceKind,
  // keepComposite and keepPSDLayers as they are (callers set those after assigning).
  HMDocEditOptions& operator=(const HMDocEditOptions& other);
  ~HMDocEditOptions();

  // 0 edit a copy with settings applied, 1 edit the original, 2 add as layers.
  int action = 0;
  bool limitEditOriginal = false;
  int bitDepth = 16;
  int resolution = 300;
  int resolutionUnit = 1;  // 1 pixels per inch, 2 pixels per centimetre
  QString colorProfile;    // display name; empty keeps the photo's profile
  int fileFormat = 4;      // a QVImageFormatType: 4 PSD, 3 TIFF, 2 JPEG, 0 none
  bool offerDontAsk = true;
  QVQtPath copyFolder;
  QVQtPath originalFolder;
  QString homePluginID;
  int sourceKind = 1;  // 1 an ordinary file, 2 a copy a host catalogue handed over
  bool smart = false;
  bool keepComposite = false;
  bool keepPSDLayers = false;

  void setDocContexts(KTZDocContextMap* contexts);
  KTZDocContextMap* docContexts() const { return fDocContexts; }

  // An XML property list holding one dictionary: "action", "bit_depth", "resolution",
  // "resolution_unit", "file_format", "smart" (integers) and "color_profile" (text).
  void save(QByteArray& bytes) const;
  // 0, or -1 without change when the bytes are not such a dictionary. A missing integer reads
  // as 0, a missing profile as empty; any non-zero "smart" reads as true.
  int load(const QByteArray& bytes);

  // A smart copy that can be made: smart on, and either the original of a host's hand-over
  // (action 1, source kind 2) or a PSD copy (action 0, format 4).
  bool hasValidSmart() const;
  // The layers of a PSD are kept: asked for, a ".psd" path, and no stored edit settings for it.
  bool shouldPreservePSDLayers(const QVQtPath& path) const;

  bool operator==(const HMDocEditOptions& other) const = default;

 private:
  KTZDocContextMap* fDocContexts = nullptr;
};
