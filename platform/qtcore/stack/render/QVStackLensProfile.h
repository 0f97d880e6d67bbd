// A lens profile of the raw engine's database made ready for the geometry pass: its map of the
// sensor frame sampled once on a grid, looked up between the nodes for every pixel.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct _QVLumoraLensProfileQuery;

class QVStackLensProfile {
 public:
  // Node spacing of the grid, in sensor pixels: a 64th of the frame's shorter side, 2 to 16; the
  // lens maps are smooth at that scale (the lookup's error stays near a hundredth of a pixel).
  int32_t step() const { return fStep; }

  // 0 and a profile for the query's lens, focal length and frame; 0 and null when the database
  // has no such lens or nothing is calibrated for it; the engine's code otherwise (1005 for a
  // lens whose distortion would fold the frame).
  static int make(const _QVLumoraLensProfileQuery& query, std::shared_ptr<const QVStackLensProfile>& out);

  // Where the point (x, y) of the corrected sensor frame (pixel centres at +0.5) was recorded,
  // for red, green and blue: x then y of each.
  void map(double x, double y, double out[6]) const;

  const QString& lensModel() const { return fLensModel; }
  int32_t width() const { return fWidth; }
  int32_t height() const { return fHeight; }

 private:
  int32_t fWidth = 0, fHeight = 0, fStep = 16;
  int32_t fColumns = 0, fRows = 0;  // nodes
  std::vector<float> fNodes;        // six floats a node, row by row
  QString fLensModel;
};
