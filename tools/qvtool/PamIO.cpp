// Binary Netpbm reading and writing: header parsing with every field checked,
// big-endian 16-bit samples turned to host order and back.
#include "PamIO.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace qvtool {

namespace {

constexpr int64_t kMaxSide = 1 << 20;         // pixels per side
constexpr int64_t kMaxBytes = int64_t{1} << 34;  // pixel bytes of one image

struct Cursor {
  const uint8_t* p;
  const uint8_t* end;
  bool atEnd() const { return p >= end; }
};

// Skips white space and comments (from '#' to the end of the line).
void SkipSpace(Cursor& c) {
  while (!c.atEnd()) {
    if (*c.p == '#') {
      while (!c.atEnd() && *c.p != '\n') ++c.p;
    } else if (std::isspace(*c.p)) {
      ++c.p;
    } else {
      break;
    }
  }
}

bool ReadNumber(Cursor& c, int64_t max, int64_t& value) {
  SkipSpace(c);
  if (c.atEnd() || !std::isdigit(*c.p)) return false;
  value = 0;
  while (!c.atEnd() && std::isdigit(*c.p)) {
    value = value * 10 + (*c.p - '0');
    if (value > max) return false;
    ++c.p;
  }
  return true;
}

bool ReadLine(Cursor& c, std::string& line) {
  if (c.atEnd()) return false;
  const uint8_t* start = c.p;
  while (!c.atEnd() && *c.p != '\n') ++c.p;
  line.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(c.p - start));
  if (!c.atEnd()) ++c.p;
  return true;
}

bool ParseP7Header(Cursor& c, int64_t& w, int64_t& h, int64_t& depth, int64_t& maxval, std::string& tuple,
                   std::string& error) {
  w = h = depth = maxval = -1;
  std::string line;
  for (int lines = 0; lines < 1000; ++lines) {
    if (!ReadLine(c, line)) break;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string key;
    if (!(in >> key)) continue;
    if (key == "ENDHDR") return true;
    if (key == "TUPLTYPE") {
      std::string rest;
      std::getline(in >> std::ws, rest);
      tuple = tuple.empty() ? rest : tuple + " " + rest;
      continue;
    }
    int64_t* field = key == "WIDTH" ? &w : key == "HEIGHT" ? &h : key == "DEPTH" ? &depth : key == "MAXVAL" ? &maxval : nullptr;
    if (!field) {
      error = "unknown header line '" + key + "'";
      return false;
    }
    std::string digits, extra;
    if (!(in >> digits) || (in >> extra) || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); })) {
      error = "bad value for " + key;
      return false;
    }
    *field = std::stoll(digits);
  }
  error = "header without ENDHDR";
  return false;
}

}  // namespace

bool ParsePam(const uint8_t* data, size_t size, PamImage& image, std::string& error) {
  Cursor c{data, data + size};
  if (size < 3 || data[0] != 'P' || (data[1] != '5' && data[1] != '6' && data[1] != '7') || !std::isspace(data[2])) {
    error = "not a binary PGM, PPM or PAM file";
    return false;
  }
  const char kind = static_cast<char>(data[1]);
  c.p += 3;
  int64_t w = 0, h = 0, depth = 0, maxval = 0;
  std::string tuple;
  if (kind == '7') {
    if (!ParseP7Header(c, w, h, depth, maxval, tuple, error)) return false;
  } else {
    depth = kind == '5' ? 1 : 3;
    if (!ReadNumber(c, kMaxSide, w) || !ReadNumber(c, kMaxSide, h) || !ReadNumber(c, 65535, maxval)) {
      error = "bad or missing width, height or maxval";
      return false;
    }
    // Exactly one white-space byte separates the header from the samples.
    if (c.atEnd() || !std::isspace(*c.p)) {
      error = "no separator after the header";
      return false;
    }
    ++c.p;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error = "width or height out of range";
    return false;
  }
  if (depth < 1 || depth > 4) {
    error = "channel count (DEPTH) must be 1 to 4";
    return false;
  }
  if (maxval < 1 || maxval > 65535) {
    error = "maxval must be 1 to 65535";
    return false;
  }
  const int64_t bps = maxval > 255 ? 2 : 1;
  const int64_t bytes = w * h * depth * bps;
  if (bytes > kMaxBytes || bytes > c.end - c.p) {
    error = "pixel data shorter than the header promises";
    return false;
  }
  image.width = static_cast<int32_t>(w);
  image.height = static_cast<int32_t>(h);
  image.channels = static_cast<int32_t>(depth);
  image.bytesPerSample = static_cast<int32_t>(bps);
  image.maxval = static_cast<uint32_t>(maxval);
  image.tupleType = tuple;
  image.pixels.assign(c.p, c.p + bytes);
  if (bps == 2) {
    for (size_t i = 0; i < image.pixels.size(); i += 2) {
      const uint16_t v = static_cast<uint16_t>(image.pixels[i] << 8 | image.pixels[i + 1]);
      std::memcpy(&image.pixels[i], &v, 2);
    }
  }
  return true;
}

bool ReadPam(const std::string& path, PamImage& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return ParsePam(data.data(), data.size(), image, error);
}

bool WritePam(const std::string& path, const PamImage& image, bool forcePam, std::string& error) {
  if (image.width <= 0 || image.height <= 0 || image.channels < 1 || image.channels > 4 ||
      (image.bytesPerSample != 1 && image.bytesPerSample != 2) || image.maxval < 1 || image.maxval > 65535 ||
      image.pixels.size() != image.rowBytes() * image.height) {
    error = "inconsistent image";
    return false;
  }
  std::string header;
  if (!forcePam && (image.channels == 1 || image.channels == 3)) {
    header = std::string(image.channels == 1 ? "P5" : "P6") + "\n" + std::to_string(image.width) + " " +
             std::to_string(image.height) + "\n" + std::to_string(image.maxval) + "\n";
  } else {
    static const char* kTuples[] = {"GRAYSCALE", "GRAYSCALE_ALPHA", "RGB", "RGB_ALPHA"};
    const std::string tuple = image.tupleType.empty() ? kTuples[image.channels - 1] : image.tupleType;
    header = "P7\nWIDTH " + std::to_string(image.width) + "\nHEIGHT " + std::to_string(image.height) + "\nDEPTH " +
             std::to_string(image.channels) + "\nMAXVAL " + std::to_string(image.maxval) + "\nTUPLTYPE " + tuple +
             "\nENDHDR\n";
  }
  std::vector<uint8_t> body(image.pixels);
  if (image.bytesPerSample == 2) {
    for (size_t i = 0; i < body.size(); i += 2) {
      uint16_t v;
      std::memcpy(&v, &body[i], 2);
      v = static_cast<uint16_t>(std::min<uint32_t>(v, image.maxval));
      body[i] = static_cast<uint8_t>(v >> 8);
      body[i + 1] = static_cast<uint8_t>(v & 0xFF);
    }
  } else if (image.maxval < 255) {
    for (uint8_t& v : body) v = static_cast<uint8_t>(std::min<uint32_t>(v, image.maxval));
  }
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      error = "cannot write " + path;
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    error = "cannot replace " + path;
    return false;
  }
  return true;
}

}  // namespace qvtool
