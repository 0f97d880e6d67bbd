// Writing a binary Netpbm file (P5, P6 or P7) a band of rows at a time, so that no command has
// to hold a whole output image: the header first, then the rows in order, then the commit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvtool {

struct PamImage;

class PamWriter {
 public:
  PamWriter() = default;
  // A writer not committed removes its unfinished file.
  ~PamWriter();
  PamWriter(const PamWriter&) = delete;
  PamWriter& operator=(const PamWriter&) = delete;

  // Starts the file for an image of the fields of shape (its pixels are not looked at): P5 or P6
  // unless forcePam or the channel count asks for P7. A regular file (or a new name) is written
  // beside the target and renamed over it at the commit; any other existing target (a device, a
  // pipe) is written straight into and never replaced. false with the reason in error.
  bool begin(const std::string& path, const PamImage& shape, bool forcePam, std::string& error);
  // Appends rows of interleaved samples (16-bit samples in host order), whole rows only; samples
  // above maxval are written as maxval. Every row of the image must come, in order.
  bool write(const uint8_t* rows, size_t bytes, std::string& error);
  // Closes the file and puts it in the target's place once every row was written.
  bool commit(std::string& error);

 private:
  bool fail(const std::string& what, std::string& error);
  void abandon();

  std::string path_;
  std::string temp_;  // empty when writing straight into the target
  int fd_ = -1;
  uint64_t expected_ = 0;
  uint64_t written_ = 0;
  size_t rowBytes_ = 0;
  uint32_t maxval_ = 0;
  int32_t bytesPerSample_ = 0;
  std::vector<uint8_t> piece_;  // samples turned to file order
};

}  // namespace qvtool
