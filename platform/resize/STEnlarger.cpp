// The enlarger: each destination tile reads its source piece with a margin (mirrored at the image's
// edges), upsamples it with Lanczos-3, then in each round reduces the result back to the source grid
// by area (each source pixel is the mean of the destination pixels it covers), enlarges the residual
// bilinearly with an edge-stopping range weight and adds it; last, each pixel is held within the
// range of the four source pixels around it, so that edges sharpen without halos.
#include "STEnlarger.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-9) return 1.0;
  if (x >= 3.0) return 0.0;
  const double px = kPi * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// A resampling table along one axis: output k reads inputs index[offset[k] .. offset[k + 1]) with
// their weights (which sum to 1).
struct Table {
  std::vector<int> offset;
  std::vector<int> index;
  std::vector<float> weight;
};

// Lanczos-3 from the local input range [0, inputs) that starts at global input in0, to global
// outputs [out0, out0 + outputs) at scale (outputs per input); taps outside the range are held to it.
Table LanczosTable(int in0, int inputs, int out0, int outputs, double scale) {
  Table t;
  const double stretch = std::min(1.0, scale);
  const double reach = 3.0 / stretch;
  t.offset.reserve(size_t(outputs) + 1);
  t.offset.push_back(0);
  for (int k = 0; k < outputs; ++k) {
    const double centre = (out0 + k + 0.5) / scale - 0.5;
    const int first = int(std::floor(centre - reach)) + 1, last = int(std::floor(centre + reach));
    const size_t start = t.weight.size();
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
      const double w = Lanczos3((centre - i) * stretch);
      if (w == 0.0) continue;
      t.index.push_back(std::clamp(i - in0, 0, inputs - 1));
      t.weight.push_back(float(w));
      sum += w;
    }
    for (size_t j = start; j < t.weight.size(); ++j) t.weight[j] = float(t.weight[j] / sum);
    t.offset.push_back(int(t.weight.size()));
  }
  return t;
}

// Area reduction from the local range [0, inputs) of the finer grid that starts at global fine
// index fine0, to global coarse outputs [out0, out0 + outputs): coarse k covers the fine interval
// [k * scale, (k + 1) * scale).
Table AreaTable(int fine0, int inputs, int out0, int outputs, double scale) {
  Table t;
  t.offset.reserve(size_t(outputs) + 1);
  t.offset.push_back(0);
  for (int k = 0; k < outputs; ++k) {
    const double from = (out0 + k) * scale, to = (out0 + k + 1) * scale;
    const size_t start = t.weight.size();
    double sum = 0.0;
    for (int j = int(std::floor(from)); double(j) < to; ++j) {
      const double w = std::min(to, double(j + 1)) - std::max(from, double(j));
      if (w <= 0.0) continue;
      t.index.push_back(std::clamp(j - fine0, 0, inputs - 1));
      t.weight.push_back(float(w));
      sum += w;
    }
    for (size_t j = start; j < t.weight.size(); ++j) t.weight[j] = float(t.weight[j] / sum);
    t.offset.push_back(int(t.weight.size()));
  }
  return t;
}

// Rows x inWidth x channels to rows x outWidth x channels along x.
void ApplyX(const Table& t, const float* in, int inWidth, int rows, float* out, int outWidth, int channels) {
  for (int y = 0; y < rows; ++y) {
    const float* row = in + size_t(y) * inWidth * channels;
    float* to = out + size_t(y) * outWidth * channels;
    for (int k = 0; k < outWidth; ++k) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = t.offset[k]; j < t.offset[k + 1]; ++j) {
        const float w = t.weight[j];
        const float* p = row + size_t(t.index[j]) * channels;
        for (int c = 0; c < channels; ++c) acc[c] += w * p[c];
      }
      for (int c = 0; c < channels; ++c) to[size_t(k) * channels + c] = acc[c];
    }
  }
}

// inRows x width x channels to outRows x width x channels along y.
void ApplyY(const Table& t, const float* in, int width, float* out, int outRows, int channels) {
  const size_t line = size_t(width) * channels;
  for (int k = 0; k < outRows; ++k) {
    float* to = out + size_t(k) * line;
    std::fill(to, to + line, 0.0f);
    for (int j = t.offset[k]; j < t.offset[k + 1]; ++j) {
      const float w = t.weight[j];
      const float* from = in + size_t(t.index[j]) * line;
      for (size_t i = 0; i < line; ++i) to[i] += w * from[i];
    }
  }
}

// Where a destination index falls between two source samples of the local piece: the first and
// the weight of the second.
struct Between {
  int first;
  float f;
};

std::vector<Between> BetweenTable(int dest0, int dests, int source0, int sources, double scale) {
  std::vector<Between> b(static_cast<size_t>(dests));
  for (int k = 0; k < dests; ++k) {
    const double c = (dest0 + k + 0.5) / scale - 0.5 - source0;
    int first = int(std::floor(c));
    float f = float(c - first);
    if (first < 0) first = 0, f = 0.0f;
    if (first > sources - 2) first = std::max(0, sources - 2), f = sources > 1 ? 1.0f : 0.0f;
    b[size_t(k)] = {first, std::clamp(f, 0.0f, 1.0f)};
  }
  return b;
}

struct Job {
  const uint8_t* source;
  int64_t sourceRowBytes;
  int sw, sh;
  uint8_t* destination;
  int64_t destinationRowBytes;
  int dw, dh, channels, bytes;
  double sx, sy;
  STEnlarger::Settings settings;
};

float Luma(const float* p) { return (p[0] + p[1] + p[2]) * (1.0f / 3.0f); }

// A worker's buffers, kept from one tile to the next: the pieces of neighbouring tiles are of the
// same size or near it, and every sample of each is written before it is read, so a tile does
// not pay for fresh pages and their zeroing every time.
struct TileScratch {
  std::vector<float> S, H, U, D, R, V;
};

// One destination tile [dx0, dx1) x [dy0, dy1).
void Tile(const Job& job, int dx0, int dy0, int dx1, int dy1, TileScratch& scratch) {
  const int C = job.channels;
  const int M = STEnlarger::kMargin;
  const int sx0 = int(std::floor(dx0 / job.sx)) - M, sx1 = int(std::ceil(dx1 / job.sx)) + M;
  const int sy0 = int(std::floor(dy0 / job.sy)) - M, sy1 = int(std::ceil(dy1 / job.sy)) + M;
  const int nx = sx1 - sx0, ny = sy1 - sy0;
  // The destination pixels the source piece covers.
  const int ex0 = int(std::floor(sx0 * job.sx)), ex1 = int(std::ceil(sx1 * job.sx));
  const int ey0 = int(std::floor(sy0 * job.sy)), ey1 = int(std::ceil(sy1 * job.sy));
  const int mx = ex1 - ex0, my = ey1 - ey0;

  // The source piece, mirrored beyond the image, as samples of 0 to 1.
  std::vector<float>& S = scratch.S;
  S.resize(static_cast<size_t>(nx) * ny * C);
  const float full = job.bytes == 1 ? 255.0f : 65535.0f, inv = 1.0f / full;
  for (int y = 0; y < ny; ++y) {
    const uint8_t* row = job.source + job.sourceRowBytes * STEnlarger::mirror(sy0 + y, job.sh);
    float* to = S.data() + size_t(y) * nx * C;
    for (int x = 0; x < nx; ++x) {
      const int gx = STEnlarger::mirror(sx0 + x, job.sw);
      for (int c = 0; c < C; ++c)
        to[size_t(x) * C + c] = job.bytes == 1 ? row[size_t(gx) * C + c] * inv
                                               : reinterpret_cast<const uint16_t*>(row)[size_t(gx) * C + c] * inv;
    }
  }

  const Table upX = LanczosTable(sx0, nx, ex0, mx, job.sx), upY = LanczosTable(sy0, ny, ey0, my, job.sy);
  std::vector<float>& H = scratch.H;
  std::vector<float>& U = scratch.U;
  H.resize(size_t(ny) * mx * C);
  U.resize(size_t(my) * mx * C);
  ApplyX(upX, S.data(), nx, ny, H.data(), mx, C);
  ApplyY(upY, H.data(), mx, U.data(), my, C);

  const std::vector<Between> bx = BetweenTable(ex0, mx, sx0, nx, job.sx), by = BetweenTable(ey0, my, sy0, ny, job.sy);
  const STEnlarger::Settings& s = job.settings;
  const int corrected = C == 4 ? 3 : C;  // alpha is resampled only
  if (s.rounds > 0 && s.strength > 0.0f) {
    const Table downX = AreaTable(ex0, mx, sx0, nx, job.sx), downY = AreaTable(ey0, my, sy0, ny, job.sy);
    std::vector<float>& D = scratch.D;
    std::vector<float>& R = scratch.R;
    D.resize(size_t(my) * nx * C);
    R.resize(size_t(ny) * nx * C);
    const float edge2 = std::max(1e-6f, s.edge * s.edge);
    for (int round = 0; round < s.rounds; ++round) {
      ApplyX(downX, U.data(), mx, my, D.data(), nx, C);
      ApplyY(downY, D.data(), nx, R.data(), ny, C);
      for (size_t i = 0; i < R.size(); ++i) R[i] = S[i] - R[i];  // the residual
      for (int y = 0; y < my; ++y) {
        const Between b = by[size_t(y)];
        const float* s0 = S.data() + size_t(b.first) * nx * C;
        const float* s1 = s0 + size_t(nx) * C;
        const float* r0 = R.data() + size_t(b.first) * nx * C;
        const float* r1 = r0 + size_t(nx) * C;
        float* u = U.data() + size_t(y) * mx * C;
        for (int x = 0; x < mx; ++x, u += C) {
          const Between a = bx[size_t(x)];
          const size_t i0 = size_t(a.first) * C, i1 = i0 + C;
          const float spatial[4] = {(1 - a.f) * (1 - b.f), a.f * (1 - b.f), (1 - a.f) * b.f, a.f * b.f};
          const float* taps[4] = {s0 + i0, s0 + i1, s1 + i0, s1 + i1};
          const float* residual[4] = {r0 + i0, r0 + i1, r1 + i0, r1 + i1};
          const float here = Luma(u);
          float w[4], sum = 0.0f;
          for (int k = 0; k < 4; ++k) {
            const float d = here - Luma(taps[k]);
            w[k] = spatial[k] / (1.0f + d * d / edge2);
            sum += w[k];
          }
          if (sum <= 1e-12f) continue;
          const float scale = s.strength / sum;
          for (int c = 0; c < corrected; ++c)
            u[c] +=
                scale * (w[0] * residual[0][c] + w[1] * residual[1][c] + w[2] * residual[2][c] + w[3] * residual[3][c]);
        }
      }
    }
  }
  // Each pixel within the range of the four source pixels around it.
  for (int y = 0; y < my; ++y) {
    const Between b = by[size_t(y)];
    const float* s0 = S.data() + size_t(b.first) * nx * C;
    const float* s1 = s0 + size_t(nx) * C;
    float* u = U.data() + size_t(y) * mx * C;
    for (int x = 0; x < mx; ++x, u += C) {
      const size_t i0 = size_t(bx[size_t(x)].first) * C, i1 = i0 + C;
      for (int c = 0; c < C; ++c) {
        const float lo = std::min(std::min(s0[i0 + c], s0[i1 + c]), std::min(s1[i0 + c], s1[i1 + c]));
        const float hi = std::max(std::max(s0[i0 + c], s0[i1 + c]), std::max(s1[i0 + c], s1[i1 + c]));
        u[c] = std::clamp(u[c], lo, hi);
      }
    }
  }
  if (s.smoothing > 0.0f) {
    // A 3 x 3 binomial over the tile's inner pixels (the margin absorbs the border).
    std::vector<float>& V = scratch.V;
    V.assign(U.begin(), U.end());
    const float a = std::min(1.0f, s.smoothing);
    for (int y = 1; y + 1 < my; ++y)
      for (int x = 1; x + 1 < mx; ++x)
        for (int c = 0; c < C; ++c) {
          auto at = [&](int xx, int yy) { return V[(size_t(yy) * mx + xx) * C + c]; };
          const float blur = (at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1) + 2 * at(x - 1, y) + 4 * at(x, y) +
                              2 * at(x + 1, y) + at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1)) *
                             (1.0f / 16.0f);
          U[(size_t(y) * mx + x) * C + c] = (1 - a) * at(x, y) + a * blur;
        }
  }
  for (int y = dy0; y < dy1; ++y) {
    uint8_t* row = job.destination + job.destinationRowBytes * y;
    const float* u = U.data() + (size_t(y - ey0) * mx + size_t(dx0 - ex0)) * C;
    for (int x = dx0; x < dx1; ++x)
      for (int c = 0; c < C; ++c, ++u) {
        const float v = std::clamp(*u, 0.0f, 1.0f) * full + 0.5f;
        if (job.bytes == 1)
          row[size_t(x) * C + c] = uint8_t(v);
        else
          reinterpret_cast<uint16_t*>(row)[size_t(x) * C + c] = uint16_t(v);
      }
  }
}

}  // namespace

int STEnlarger::mirror(int i, int n) {
  if (n <= 1) return 0;
  const int period = 2 * n;
  i %= period;
  if (i < 0) i += period;
  return i < n ? i : period - 1 - i;
}

STEnlarger::Settings STEnlarger::fromControl(const STScaleControlStruct& control) {
  Settings s;
  s.strength = std::clamp(float(control.biasY) / 3.0f, 0.0f, 2.0f);
  s.edge = std::clamp(float(control.threshold), 1.0f, 255.0f) / 100.0f;
  s.smoothing = std::clamp(float(control.smoothness), 0.0f, 100.0f) / 100.0f;
  s.rounds = 1 + std::clamp(int(control.level), 0, 2);
  s.threads = std::max(0, int(control.threads));
  s.cancel = control.cancel;
  s.cancelContext = control.cancelContext;
  return s;
}

int STEnlarger::run(const void* source, int64_t sourceRowBytes, int sw, int sh, void* destination,
                    int64_t destinationRowBytes, int dw, int dh, int channels, int bytes, const Settings& settings) {
  if (!source || !destination || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return 1005;
  if ((channels != 3 && channels != 4) || (bytes != 1 && bytes != 2)) return 1005;
  if (sourceRowBytes < int64_t(sw) * channels * bytes || destinationRowBytes < int64_t(dw) * channels * bytes)
    return 1005;
  const Job job{static_cast<const uint8_t*>(source),
                sourceRowBytes,
                sw,
                sh,
                static_cast<uint8_t*>(destination),
                destinationRowBytes,
                dw,
                dh,
                channels,
                bytes,
                double(dw) / sw,
                double(dh) / sh,
                settings};
  const int across = (dw + kTile - 1) / kTile, down = (dh + kTile - 1) / kTile;
  const int tiles = across * down;
  std::atomic<int> next{0};
  std::atomic<bool> cancelled{false};
  auto work = [&] {
    TileScratch scratch;
    for (int t = next++; t < tiles && !cancelled; t = next++) {
      if (settings.cancel && settings.cancel(settings.cancelContext)) {
        cancelled = true;
        break;
      }
      const int x0 = (t % across) * kTile, y0 = (t / across) * kTile;
      Tile(job, x0, y0, std::min(dw, x0 + kTile), std::min(dh, y0 + kTile), scratch);
    }
  };
  int threads = settings.threads > 0 ? settings.threads : int(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, std::max(1, tiles));
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return cancelled ? 1007 : 0;
}
