// BlurHash encoding and decoding: the cosine basis over linear sRGB, the DC term as 24-bit sRGB,
// the AC terms quantised to 19 steps per channel against the largest term, all in base 83.
#include "QVQtImageUtils.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

namespace {

// A character's position is its digit value, for writing and reading alike, so reordering the
// alphabet would change the meaning of every existing hash.
constexpr char kBase83[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#$%*+,-.:;=?@[]^_{|}~";

// Writes the most significant digit first, padded with '0' to the length. 100 in two digits gives
// 100 / 83 = 1 and 100 % 83 = 17, so "1H". The value must be non-negative and below 83 to the
// power of length, or its upper digits are lost.
void Encode83(int value, int length, QString& out) {
  for (int i = 1; i <= length; ++i) {
    int divisor = 1;
    for (int k = 0; k < length - i; ++k) divisor *= 83;
    out += QLatin1Char(kBase83[(value / divisor) % 83]);
  }
}

// The value of text[from, from + length), or -1 for a character outside the alphabet.
int Decode83(const QString& text, int from, int length) {
  int value = 0;
  for (int i = from; i < from + length; ++i) {
    // The test against 128 comes before the narrowing to char, which could otherwise turn a wider
    // character into a letter of the alphabet. strchr also matches the terminating zero, so a zero
    // character in the text is caught by the check that follows.
    const char* at = text.at(i).unicode() < 128 ? std::strchr(kBase83, char(text.at(i).unicode())) : nullptr;
    if (!at || *at == '\0') return -1;
    value = value * 83 + int(at - kBase83);
  }
  return value;
}

double SrgbToLinear(int value) {
  const double v = value / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

int LinearToSrgb(double value) {
  const double v = std::clamp(value, 0.0, 1.0);
  if (v <= 0.0031308) return int(v * 12.92 * 255 + 0.5);
  return int((1.055 * std::pow(v, 1 / 2.4) - 0.055) * 255 + 0.5);
}

// The power is taken of the magnitude and the sign put back, since pow of a negative number with
// exponent 0.5 is not a number.
double SignPow(double value, double exponent) { return std::copysign(std::pow(std::abs(value), exponent), value); }

struct Rgb {
  double r = 0, g = 0, b = 0;
};

}  // namespace

namespace QVQtImageUtils {

int createBlurHash(const QImage& image, const QColorSpace& profile, int xComponents, int yComponents,
                   QString* outHash) {
  // Nine is the most per direction because both counts share one base-83 digit: 8 + 8 x 9 = 80
  // still fits below 83.
  if (!outHash || image.isNull() || xComponents < 1 || xComponents > 9 || yComponents < 1 || yComponents > 9)
    return 1005;
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  if (profile.isValid() && profile != QColorSpace(QColorSpace::SRgb)) {
    // Setting the colour space only labels the pixels; the conversion after it changes their
    // values. With an invalid profile the pixels are taken as sRGB already.
    rgb.setColorSpace(profile);
    rgb.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
  }
  const int width = rgb.width(), height = rgb.height();
  // Linear values once per pixel; the cosines once per column and row.
  std::vector<double> linear(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      double* p = &linear[(size_t(y) * size_t(width) + size_t(x)) * 3];
      p[0] = SrgbToLinear(qRed(row[x]));
      p[1] = SrgbToLinear(qGreen(row[x]));
      p[2] = SrgbToLinear(qBlue(row[x]));
    }
  }
  std::vector<Rgb> factors;
  std::vector<double> cosX(width), cosY(height);
  // Rows of components are the outer loop, so component (i, j) lands at j * xComponents + i, the
  // order in which createBlurHashImage reads them back.
  for (int j = 0; j < yComponents; ++j) {
    for (int y = 0; y < height; ++y) cosY[y] = std::cos(M_PI * j * y / height);
    for (int i = 0; i < xComponents; ++i) {
      for (int x = 0; x < width; ++x) cosX[x] = std::cos(M_PI * i * x / width);
      Rgb sum;
      for (int y = 0; y < height; ++y) {
        const double* p = &linear[size_t(y) * size_t(width) * 3];
        for (int x = 0; x < width; ++x, p += 3) {
          const double basis = cosX[x] * cosY[y];
          sum.r += basis * p[0];
          sum.g += basis * p[1];
          sum.b += basis * p[2];
        }
      }
      // The first component has a basis of 1 throughout, so its scale makes it the plain mean; the
      // others are doubled so that the decoder can sum the terms without weights.
      const double scale = (i == 0 && j == 0 ? 1.0 : 2.0) / (double(width) * double(height));
      factors.push_back({sum.r * scale, sum.g * scale, sum.b * scale});
    }
  }
  QString hash;
  // 4 by 3 components give 3 + 2 x 9 = 21, written as "L".
  Encode83((xComponents - 1) + (yComponents - 1) * 9, 1, hash);
  double maximum = 1;
  if (factors.size() > 1) {
    double actual = 0;
    for (size_t k = 1; k < factors.size(); ++k)
      actual = std::max({actual, std::abs(factors[k].r), std::abs(factors[k].g), std::abs(factors[k].b)});
    // A largest term of 0.25 gives floor(41.5 - 0.5) = 41 and a maximum of 42 / 166. A flat
    // picture gives -1, clamped to 0, so the maximum stays at least 1 / 166 and the division by it
    // below is defined.
    const int quantised = std::clamp(int(std::floor(actual * 166 - 0.5)), 0, 82);
    maximum = (quantised + 1) / 166.0;
    Encode83(quantised, 1, hash);
  } else {
    Encode83(0, 1, hash);
  }
  const Rgb& dc = factors[0];
  Encode83((LinearToSrgb(dc.r) << 16) + (LinearToSrgb(dc.g) << 8) + LinearToSrgb(dc.b), 4, hash);
  for (size_t k = 1; k < factors.size(); ++k) {
    // The square root spends more of the steps on small terms. Zero maps to 9, the maximum to 18
    // and its negative to 0. The clamp is needed because the quantised maximum can be slightly
    // below the real one. Three such values make at most 6858, which fits two base-83 digits (up
    // to 6888).
    auto quant = [&](double v) { return std::clamp(int(std::floor(SignPow(v / maximum, 0.5) * 9 + 9.5)), 0, 18); };
    Encode83(quant(factors[k].r) * 19 * 19 + quant(factors[k].g) * 19 + quant(factors[k].b), 2, hash);
  }
  *outHash = hash;
  return 0;
}

QImage createBlurHashImage(const QString& hash, int width, int height) {
  if (hash.size() < 6 || width < 1 || height < 1 || width > 4096 || height > 4096) return {};
  const int sizeFlag = Decode83(hash, 0, 1);
  if (sizeFlag < 0) return {};
  const int numY = sizeFlag / 9 + 1, numX = sizeFlag % 9 + 1;
  // This exact length keeps the later reads inside the text: 4 by 3 components need 4 + 2 x 12 =
  // 28 characters.
  if (hash.size() != 4 + 2 * numX * numY) return {};
  const int quantisedMax = Decode83(hash, 1, 1);
  const int dc = Decode83(hash, 2, 4);
  if (quantisedMax < 0 || dc < 0) return {};
  const double maximum = (quantisedMax + 1) / 166.0;
  std::vector<Rgb> colours(size_t(numX) * size_t(numY));
  colours[0] = {SrgbToLinear(dc >> 16), SrgbToLinear((dc >> 8) & 255), SrgbToLinear(dc & 255)};
  for (size_t k = 1; k < colours.size(); ++k) {
    const int value = Decode83(hash, 4 + int(k) * 2, 2);
    // Two digits can spell up to 6888, but three 19-step values end at 6858; anything above, or
    // the -1 of a bad character, rejects the hash.
    if (value < 0 || value >= 19 * 19 * 19) return {};
    // Undoes the encoder's square root by squaring with the sign kept: 9 gives 0, 18 the maximum,
    // 0 its negative.
    auto unquant = [&](int q) { return SignPow((q - 9) / 9.0, 2.0) * maximum; };
    colours[k] = {unquant(value / (19 * 19)), unquant((value / 19) % 19), unquant(value % 19)};
  }
  QImage out(width, height, QImage::Format_RGB32);
  out.setColorSpace(QColorSpace(QColorSpace::SRgb));
  std::vector<double> cosX(size_t(width) * size_t(numX));
  for (int x = 0; x < width; ++x)
    for (int i = 0; i < numX; ++i) cosX[size_t(x) * size_t(numX) + size_t(i)] = std::cos(M_PI * x * i / width);
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      Rgb sum;
      for (int j = 0; j < numY; ++j) {
        const double cy = std::cos(M_PI * y * j / height);
        for (int i = 0; i < numX; ++i) {
          const double basis = cosX[size_t(x) * size_t(numX) + size_t(i)] * cy;
          const Rgb& c = colours[size_t(j) * size_t(numX) + size_t(i)];
          sum.r += c.r * basis;
          sum.g += c.g * basis;
          sum.b += c.b * basis;
        }
      }
      // The summed cosines can leave the range 0 to 1; LinearToSrgb clamps them, so each channel
      // stays within 0 to 255.
      row[x] = qRgb(LinearToSrgb(sum.r), LinearToSrgb(sum.g), LinearToSrgb(sum.b));
    }
  }
  return out;
}

}  // namespace QVQtImageUtils
