// LibRaw's own command-line tool as the reference of the raw decoders' tests: a file rendered
// with the tool's arguments into a 16-bit PPM and read back as interleaved samples.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// False when the tool fails or its output is not a 16-bit RGB PPM (P6, maximum 65535, samples
// most significant byte first).
inline bool LibRawToolRender(const std::string& file, const std::string& arguments, const std::string& out, int* width,
                             int* height, std::vector<uint16_t>* samples) {
  const std::string command = "dcraw_emu " + arguments + " -Z '" + out + "' '" + file + "'";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(out, std::ios::binary);
  std::string magic;
  int maximum = 0;
  in >> magic >> *width >> *height >> maximum;
  in.get();
  if (magic != "P6" || maximum != 65535 || *width <= 0 || *height <= 0) return false;
  std::vector<unsigned char> bytes(size_t(*width) * size_t(*height) * 6);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!in) return false;
  samples->resize(bytes.size() / 2);
  for (size_t i = 0; i < samples->size(); ++i) (*samples)[i] = uint16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  return true;
}
