// qvstack's output options.
#include "StackToolArgs.h"

#include <cmath>

#include "QVQtRegularFile.h"

namespace qvstack {

namespace {
// Turns command-line words into OutputOptions and those into a render request. ParseArguments
// offers each argument to the takers in turn; OutputOptions::take can serve as one and reads its
// values through TakeValue, which moves the shared index. makeParams then checks profile, depth
// and file extension against each other, and createFileProfile makes the profile again from the
// same name for the written file.
bool IsJpeg(const QString& path) {
  return path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

QVColorProfileRef ProfileFromFile(const QString& path) {
  QByteArray bytes;
  // The read is capped at 64 << 20 = 67108864 bytes; a failed read gives null, which makeParams
  // reports as 1062.
  if (QVQtRegularFile::read(path, 64 << 20, &bytes) != 0) return nullptr;
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
  QVColorProfileRef profile = QVColorProfileCreate();
  const int err = QVColorProfileSetICCData(profile, data);
  CFRelease(data);
  // The new profile is released here because the caller gets null and could not do it.
  if (err || !QVColorProfileIsValid(profile)) {
    QVColorProfileRelease(profile);
    return nullptr;
  }
  return profile;
}

QVColorProfileRef CreateProfile(const QString& name) {
  if (name == QLatin1String("pp22")) return QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (name == QLatin1String("srgb")) return QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  if (name == QLatin1String("linear")) return QVColorProfileCreateLinearProPhoto();
  // Any other name is a path, and the comparisons above are case-sensitive: "SRGB" is looked for
  // as a file.
  return ProfileFromFile(name);
}
}  // namespace

// On failure *index stays on the option, so the caller must stop on the error instead of looping
// again. The value is taken as it stands, even one that starts with "--".
bool TakeValue(const QStringList& args, int* index, QString* out, QString* error) {
  if (*index + 1 >= args.size()) {
    *error = args.value(*index) + QStringLiteral(" needs a value");
    return false;
  }
  *out = args.value(*index + 1);
  *index += 2;
  return true;
}

int ParseArguments(const QStringList& args, const std::vector<OptionTaker>& takers, QString* input, QString* error) {
  for (int i = 0; i < args.size();) {
    bool taken = false;
    for (const OptionTaker& take : takers)
      if ((taken = take(args, &i, error))) break;
    if (taken) {
      // A taker claims an option with a bad value by answering true, so only the error text tells
      // the two apart; it must be empty on entry.
      if (!error->isEmpty()) return 1005;
      continue;
    }
    if (args[i].startsWith(QLatin1String("--")) || !input->isEmpty()) {
      *error = QStringLiteral("unknown argument ") + args[i];
      return 2;
    }
    *input = args[i++];
  }
  return 0;
}

// "640x480" gives 640 and 480; "640x" and "1x2x3" are refused. The sides may already be
// overwritten when the answer is false.
bool ParseSize(const QString& text, int& width, int& height) {
  const QStringList parts = text.split(QLatin1Char('x'));
  if (parts.size() != 2) return false;
  bool okW = false, okH = false;
  width = parts[0].toInt(&okW);
  height = parts[1].toInt(&okH);
  return okW && okH && width >= 1 && height >= 1 && width <= 65535 && height <= 65535;
}

bool OutputOptions::take(const QStringList& args, int* index, QString* error) {
  const QString option = args.value(*index);
  auto value = [&](QString* out) { return TakeValue(args, index, out, error); };
  QString text;
  bool ok = true;
  if (option == QLatin1String("--json")) {
    json = true;
    ++*index;
  } else if (option == QLatin1String("--out")) {
    value(&out);
  } else if (option == QLatin1String("--profile")) {
    value(&profile);
  } else if (option == QLatin1String("--scale")) {
    if (value(&text)) scale = text.toFloat(&ok);
    // !(scale > 0) is also true for NaN, which scale <= 0 would let through.
    if (!ok || !(scale > 0) || !std::isfinite(scale)) *error = QStringLiteral("--scale takes a positive number");
  } else if (option == QLatin1String("--size")) {
    if (value(&text) && !ParseSize(text, boxWidth, boxHeight)) *error = QStringLiteral("--size takes WxH");
  } else if (option == QLatin1String("--depth")) {
    if (value(&text)) depth = text.toInt(&ok);
    if (!ok || (depth != 8 && depth != 16 && depth != 32)) *error = QStringLiteral("--depth takes 8, 16 or 32");
  } else if (option == QLatin1String("--threads")) {
    if (value(&text)) threads = text.toInt(&ok);
    if (!ok || threads < 0) *error = QStringLiteral("--threads takes a count");
  } else {
    return false;
  }
  return true;
}

int OutputOptions::makeParams(QVCoreStackCreateImageParams& params, QString* error) const {
  const bool linear = profile == QLatin1String("linear");
  // Without --depth, "a.jpg" gives 8 and "a.tif" 16. With --depth 16, "a.jpg" is refused below.
  const int bits = depth ? depth : (IsJpeg(out) ? 8 : 16);
  if ((bits == 32 && !linear) || (IsJpeg(out) && bits != 8)) {
    *error = QStringLiteral("--depth 32 takes --profile linear, and JPEG 8 bits");
    return 1005;
  }
  params.setName(QStringLiteral("qvstack"));
  params.setScale(scale);
  if (boxWidth > 0) params.fitBox = {boxWidth, boxHeight};
  params.outputDepth = bits;
  params.linearOutput = linear;
  params.threads = threads;
  // Linear output sets no output profile in the request; the flag above says it instead.
  if (!linear) {
    QVColorProfileRef made = CreateProfile(profile);
    if (!made) {
      *error = QStringLiteral("no such profile: ") + profile;
      return 1062;
    }
    params.setOutputProfile(made);
    QVColorProfileRelease(made);
  }
  return 0;
}

QVColorProfileRef OutputOptions::createFileProfile() const { return CreateProfile(profile); }

}  // namespace qvstack
