// An image's rows written to a PPM, PGM or PAM file band by band: the file's form follows the
// image's format, the rows come from the image itself or from the bands a row sink hands on.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PamIO.h"
#include "PamWriter.h"
#include "QVImage.h"

namespace qvtool {

class NetpbmRows {
 public:
  explicit NetpbmRows(std::string path) : path_(std::move(path)) {}

  // Starts the file for an image of image's bounds and format: its colour channels (gray or
  // RGB), plus alpha for a ".pam" path; 16-bit samples when the image has more than 8 bits.
  bool begin(QVImageRef image, std::string& error);
  bool begun() const { return begun_; }
  // The rows rows of image (inside its bounds), next in the file: read into a band of about
  // 1 MB, written out whenever it is full.
  bool write(QVImageRef image, _QVRect rows, std::string& error);
  // The rows still in the band, then the file put in place.
  bool commit(std::string& error);

  // A row sink's callback (refCon: a NetpbmRows of the output): the first band starts the file
  // with the sink's format, every band is written. Failures keep their reason for error().
  static int TakeBand(QVImageRef sink, QVImageRef band, void* refCon);
  const std::string& error() const { return error_; }

 private:
  PamWriter writer_;
  PamImage shape_;
  std::string path_;
  bool flush(std::string& error);

  std::vector<uint8_t> band_;
  int32_t held_ = 0;  // rows in band_ not yet written
  bool begun_ = false;
  std::string error_;
};

}  // namespace qvtool
