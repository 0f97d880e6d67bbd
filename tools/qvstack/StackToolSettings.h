// qvstack's settings options (--settings, --set, --wb, --kelvin, --crop) read from the command
// line and applied to a document through the model's own setters, in model units.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "QVCoreStackCropInfo.h"
#include "QVProgress.h"

class PCStackCtrlr;
class PCStackDocCtrlr;

namespace qvstack {

// Opens a photo as the edit module does, through the edit-stack builder (one reference in out):
// 0 or the builder's code.
int OpenDocument(const QString& path, PCStackDocCtrlr*& out);

// Sets one key, in model units, in whichever stack item of the stack holds it (the tone and colour
// bundle's first), through the item's setter; the caller tells the stack it changed. 0; 1016 for
// a key no stack item holds; 1005 for a value that does not read as the parameter's type or is
// refused; error says which.
int SetKey(PCStackCtrlr* stack, const QString& key, const QString& text, QString* error);

struct SettingsOptions {
  QString settingsPath;                 // --settings S.plist
  QList<QPair<QString, QString>> sets;  // --set KEY=VALUE, in order
  int whiteBalance = -1;                // --wb 0-8
  bool kelvin = false;                  // --kelvin
  bool hasCrop = false;                 // --crop X,Y,W,H[,ANGLE]
  QVCoreStackCropInfo crop;

  // Takes the option at args[*index] (and its value) when it is one of these: true and *index
  // past it; false for another option. A malformed value: true with *error set.
  bool take(const QStringList& args, int* index, QString* error);
  // Applies the options to the document's target layer: the archive first, then the preset, the
  // Kelvin mode, each --set in order, the crop. 0; 1005 for a value that does not read or is
  // refused (not finite, of the wrong type); 1016 for a key no stack item holds; the model's code.
  int apply(PCStackDocCtrlr* doc, QString* error) const;
  // The options given, for a report.
  QJsonObject summary() const;
};

}  // namespace qvstack
