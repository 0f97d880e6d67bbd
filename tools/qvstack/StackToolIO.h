// qvstack's input and output: JSON lines on standard output, documents written through the
// format framework, and pictures read back for comparison.
#pragma once

#include <QJsonObject>
#include <QString>

#include "QVColorProfile.h"
#include "QVDocumentTypes.h"
#include "QVImage.h"

namespace qvstack {

void Print(const QJsonObject& object);
// Prints {"error": text, "code": code} and answers code (1 when code is 0).
int Fail(const QString& text, int code);
// Writes the document to path in the format its extension names. 0 or the writer's code.
int WriteDoc(QVDocRef doc, const QString& path);
// Writes an image as a one-layer document carrying the profile. 0 or the writer's code.
int WriteImage(QVImageRef image, QVColorProfileRef profile, const QString& path);
// The first layer's (or composite) pixels of a file (one reference for the caller). 0 or the reader's code.
int ReadPixels(const QString& path, QVImageRef& image);

}  // namespace qvstack
