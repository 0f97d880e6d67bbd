// qvstack's input and output: JSON lines on standard output, documents written through the
// format framework, and pictures read back for comparison.
#pragma once

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFURL.h>

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "QVColorProfile.h"
#include "QVDocumentTypes.h"
#include "QVImage.h"

namespace qvstack {

// A new file URL of a path (the caller releases it).
CFURLRef URLOf(const QString& path);
void Print(const QJsonObject& object);
// A property-list value as JSON (data as "<data>").
QJsonValue JSONValue(CFTypeRef value);
// Prints {"error": text, "code": code} and answers code (1 when code is 0).
int Fail(const QString& text, int code);
// Writes the document to path in the format its extension names. 0 or the writer's code.
int WriteDoc(QVDocRef doc, const QString& path);
// Writes an image as a one-layer document carrying the profile. 0 or the writer's code.
int WriteImage(QVImageRef image, QVColorProfileRef profile, const QString& path);
// The first layer's (or composite) pixels of a file (one reference for the caller). 0 or the reader's code.
int ReadPixels(const QString& path, QVImageRef& image);

}  // namespace qvstack
