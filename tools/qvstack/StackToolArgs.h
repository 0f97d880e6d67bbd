// The output options of qvstack's render and bench (--scale, --size, --profile, --depth,
// --threads, --json, --out) as a render request of the model.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "QVColorProfile.h"
#include "QVCoreStackCreateImageParams.h"

namespace qvstack {

struct OutputOptions {
  float scale = 1.0f;             // --scale S
  int boxWidth = 0, boxHeight = 0;  // --size WxH (the preview path)
  QString profile = QStringLiteral("pp22");  // --profile linear|pp22|srgb|PATH.icc
  int depth = 0;                  // --depth 8|16|32 (0: 16, 8 for JPEG)
  int threads = 0;                // --threads N
  bool json = false;              // --json
  QString out;                    // --out FILE

  // Takes the option at args[*index] (and its value) when it is one of these: true and *index
  // past it; false for another option. A malformed value: true with *error set.
  bool take(const QStringList& args, int* index, QString* error);
  // The request of these options (output profile retained by it). 0; 1062 for a profile that
  // cannot be had, 1005 for a depth the output cannot take.
  int makeParams(QVCoreStackCreateImageParams& params, QString* error) const;
  // The profile the written file carries (a new reference): linear ProPhoto for linear output.
  QVColorProfileRef createFileProfile() const;
};

// The value after the option at args[*index]: true and *index past both; false with *error set
// when the option is the last argument.
bool TakeValue(const QStringList& args, int* index, QString* out, QString* error);

// Reads a command's arguments: each option through the first taker that knows it (a taker answers
// as OutputOptions::take does), one operand into input. 0; 1005 for a malformed value, 2 for an
// unknown option or a second operand; error says which.
using OptionTaker = std::function<bool(const QStringList& args, int* index, QString* error)>;
int ParseArguments(const QStringList& args, const std::vector<OptionTaker>& takers, QString* input, QString* error);

// "WxH" with both sides 1..65535.
bool ParseSize(const QString& text, int& width, int& height);

}  // namespace qvstack
