// The engine's LibRaw sessions: opening under the camera list, rendering with the engine's
// output settings, the visible sensor samples, and fitting rendered images to a size.
#include "LumoraRaw.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "LumoraCameras.h"
#include "LumoraHotPixels.h"
#include "LumoraWork.h"
#include "QVImageLimits.h"
#include "QVLumora.h"
#include "QVLumoraMatrix3.h"
#include "QVLumoraRawBounds.h"
#include "QVRawImageInfo.h"
#include "QVRegularFile.h"

namespace {
constexpr int kLumoraIOError = 13;

struct MemImageFree {
  void operator()(libraw_processed_image_t* image) const { libraw_dcraw_clear_mem(image); }
};
}  // namespace

std::mutex& LumoraLibRawOpenLock() {
  static std::mutex lock;
  return lock;
}

int LumoraLibRawCode(int result) {
  switch (result) {
    case LIBRAW_SUCCESS:
      return 0;
    case LIBRAW_CANCELLED_BY_CALLBACK:
      return kQVResultCancelled;
    case LIBRAW_IO_ERROR:
      return kLumoraIOError;
    case LIBRAW_FILE_UNSUPPORTED:
    case LIBRAW_NOT_IMPLEMENTED:
    case LIBRAW_REQUEST_FOR_NONEXISTENT_IMAGE:
      return kQVLumoraNotHandled;
    case LIBRAW_UNSUFFICIENT_MEMORY:
      return kQVResultNotCreated;
    default:
      return kQVResultFailed;
  }
}

namespace {
// Lets a decode's reserved room go when the step that needed it ends, however it ends.
struct ReleaseAtEnd {
  QVLumoraRawReservation& room;
  ~ReleaseAtEnd() { room.Release(); }
};
}  // namespace

LumoraRawSession::LumoraRawSession(QVProgressRef progress) : progress_(progress) {}

LumoraRawSession::~LumoraRawSession() {
  if (!data_) return;
  LumoraLibRawCall([&] {
    libraw_close(data_);
    return 0;
  });
}

int LumoraRawSession::Progress(void* session, enum LibRaw_progress, int, int) {
  auto* self = static_cast<LumoraRawSession*>(session);
  return LumoraCheckCancel(self->progress_) ? 1 : 0;
}

int LumoraRawSession::OpenPath(const std::string& path, bool anyCamera) {
  if (path.empty()) return kQVResultBadParam;
  // LibRaw opens the regular file checked here by its name: a FIFO or a device at the path
  // never reaches it.
  QVRegularFile file;
  if (int err = file.Open(path)) return err;
  struct stat info {};
  if (::fstat(file.Fd(), &info) == 0) fileBytes_ = uint64_t(info.st_size);
  std::lock_guard<std::mutex> guard(LumoraLibRawOpenLock());
  if (!(data_ = libraw_init(0))) return kQVResultNotCreated;
  path_ = path;
  libraw_set_dataerror_handler(data_, QVLumoraLibRawDataError, const_cast<char*>(path_.c_str()));
  return AfterOpen(LumoraLibRawCall([&] { return libraw_open_file(data_, file.Name()); }), anyCamera);
}

int LumoraRawSession::OpenFile(const std::string& path) { return OpenPath(path, false); }

int LumoraRawSession::OpenFileForScene(const std::string& path) { return OpenPath(path, true); }

int LumoraRawSession::OpenBytes(const void* bytes, size_t size) {
  if (!bytes || size == 0) return kQVResultBadParam;
  fileBytes_ = size;
  std::lock_guard<std::mutex> guard(LumoraLibRawOpenLock());
  if (!(data_ = libraw_init(0))) return kQVResultNotCreated;
  return AfterOpen(LumoraLibRawCall([&] { return libraw_open_buffer(data_, const_cast<void*>(bytes), size); }), false);
}

int LumoraRawSession::AfterOpen(int code, bool anyCamera) {
  // A file LibRaw cannot open is one the engine does not handle: the caller fails over.
  if (code != 0) return code == kQVResultCancelled || code == kQVResultNotCreated ? code : kQVLumoraNotHandled;
  auto cameras = LumoraCurrentCameras();
  if (!anyCamera && (!cameras || !cameras->Supports(data_->idata.make, data_->idata.model))) return kQVLumoraNotHandled;
  libraw_set_progress_handler(data_, &LumoraRawSession::Progress, this);
  libraw_output_params_t& out = data_->params;
  out.output_color = 4;  // ProPhoto
  out.output_bps = 16;
  out.gamm[0] = 1 / 2.2;  // a pure power curve: no linear toe
  out.gamm[1] = 0;
  out.use_camera_wb = 1;
  out.user_flip = 0;  // callers turn the result themselves
  return 0;
}

QVLumoraRawFields LumoraRawSession::Fields(bool halfSize) const {
  QVLumoraRawFields fields = QVLumoraRawFieldsOf(*data_, fileBytes_);
  fields.halfSize = halfSize;
  // Where LibRaw will read the sensor from: a file of TIFF directories keeps its header at
  // offset 0, so a sensor placed there (no strip or tile names it) has no data at all.
  if (auto* library = static_cast<LibRaw*>(data_->parent_class)) {
    const libraw_internal_data_t* internal = library->get_internal_data_pointer();
    const INT64 offset = internal->unpacker_data.data_offset;
    if (offset < 0 || uint64_t(offset) >= fileBytes_ || (offset == 0 && internal->identify_data.tiff_nifds > 0))
      fields.dataBytes = 0;
    else
      fields.dataBytes = fileBytes_ - uint64_t(offset);
  }
  return fields;
}

int LumoraRawSession::CheckBounds(bool halfSize) { return room_.Reserve(Fields(halfSize)); }

int LumoraRawSession::CheckSensorData() const { return QVLumoraCheckSensorData(Fields(false)); }

int LumoraRawSession::Unpack() {
  if (unpacked_) return 0;
  // The sensor the file claims must fit the file and this process before LibRaw allocates it.
  if (int err = CheckBounds(data_->params.half_size != 0)) return err;
  const int err = LumoraLibRawCall([&] { return libraw_unpack(data_); });
  room_.Release();  // what the unpack holds is mapped now
  if (err) return err;
  unpacked_ = true;
  return 0;
}

int LumoraRawSession::Render(bool halfSize, bool addTransparency, QVImageRef* outImage) {
  const ReleaseAtEnd release{room_};
  data_->params.half_size = halfSize ? 1 : 0;
  if (int err = Unpack()) return err;
  if (int err = CheckBounds(halfSize)) return err;
  if (int err = LumoraLibRawCall([&] { return libraw_dcraw_process(data_); })) return err;
  if (!addTransparency) {
    // Three colours and no alpha: LibRaw writes its output rows (curve and turn applied) straight
    // into the image's own buffer, with no intermediate copy of the whole image.
    int width = 0, height = 0, colours = 0, bits = 0;
    auto* raw = static_cast<LibRaw*>(data_->parent_class);
    raw->get_mem_image_format(&width, &height, &colours, &bits);
    if (colours == 3 && bits == 16 && width > 0 && height > 0) {
      QVImageRef image = nullptr;
      if (int err = QVImageCreateWithParams2(_QVRect{0, 0, width, height}, 16, 3, kQVColorSpaceRGB, 0,
                                             kQVImageDataSourceMemory, &image))
        return err;
      void* buffer = QVImageLockBuffer(image);
      const int32_t rowBytes = QVImageGetRowBytes(image);
      int err = 0;
      if (!buffer || rowBytes < width * 6)
        err = kQVResultFailed;
      else
        err = LumoraLibRawCall([&] { return raw->copy_mem_image(buffer, rowBytes, 0); });
      QVImageUnlockBuffer(image);
      if (err) {
        QVImageRelease(image);
        return err;
      }
      *outImage = image;
      return 0;
    }
  }
  int result = 0;
  std::unique_ptr<libraw_processed_image_t, MemImageFree> mem;
  const int made = LumoraLibRawCall([&] {
    mem.reset(libraw_dcraw_make_mem_image(data_, &result));
    return 0;
  });
  if (made) return made;
  if (!mem) return result ? LumoraLibRawCode(result) : kQVResultNotCreated;
  if (mem->type != LIBRAW_IMAGE_BITMAP || mem->bits != 16 || (mem->colors != 1 && mem->colors != 3) ||
      mem->width == 0 || mem->height == 0)
    return kQVResultFailed;
  const size_t width = mem->width, height = mem->height, colours = mem->colors;
  if (mem->data_size != width * height * colours * 2) return kQVResultFailed;

  const _QVRect bounds{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  const int32_t planes = addTransparency ? 4 : 3;
  QVImageRef image = nullptr;
  if (int err = QVImageCreateWithParams2(bounds, 16, planes, kQVColorSpaceRGB, addTransparency ? 1 : 0,
                                         kQVImageDataSourceMemory, &image))
    return err;
  const auto* samples = reinterpret_cast<const uint16_t*>(mem->data);
  std::vector<uint16_t> row(width * static_cast<size_t>(planes));
  int err = 0;
  for (size_t y = 0; y < height && err == 0; ++y) {
    const uint16_t* in = samples + y * width * colours;
    for (size_t x = 0; x < width; ++x) {
      uint16_t* px = &row[x * static_cast<size_t>(planes)];
      for (size_t c = 0; c < 3; ++c) px[c] = in[x * colours + (colours == 3 ? c : 0)];
      if (addTransparency) px[3] = 0xFFFF;
    }
    err = QVImageWrite2(image, _QVRect{0, static_cast<int32_t>(y), bounds.width, 1}, 0, -1, row.data(), 0, 0);
  }
  if (err) {
    QVImageRelease(image);
    return err;
  }
  *outImage = image;
  return 0;
}

int LumoraRawSession::CopyMosaic(CFDataRef* out, int32_t* outWidth, int32_t* outHeight) const {
  const libraw_rawdata_t& raw = data_->rawdata;
  const libraw_image_sizes_t& s = data_->sizes;
  if (!unpacked_ || !raw.raw_image || s.width == 0 || s.height == 0) return kQVLumoraNotHandled;
  if (size_t(s.top_margin) + s.height > s.raw_height || size_t(s.left_margin) + s.width > s.raw_width ||
      s.raw_pitch < s.raw_width * 2u)
    return kQVResultInconsistent;
  const size_t width = s.width, height = s.height, pitch = s.raw_pitch / 2;
  // The visible rows go straight into the block the record's data keeps (not zero-filled first).
  const size_t length = width * height * 2;
  auto* bytes = static_cast<UInt8*>(std::malloc(length));
  if (!bytes) return kQVResultNotCreated;
  for (size_t y = 0; y < height; ++y)
    std::memcpy(bytes + y * width * 2, raw.raw_image + (y + s.top_margin) * pitch + s.left_margin, width * 2);
  CFDataRef data = CFDataCreateWithBytesNoCopy(nullptr, bytes, static_cast<CFIndex>(length), kCFAllocatorMalloc);
  if (!data) {
    std::free(bytes);
    return kQVResultNotCreated;
  }
  *out = data;
  *outWidth = s.width;
  *outHeight = s.height;
  return 0;
}

namespace {
constexpr int32_t kSceneRowsPerWrite = 64;

// Gives the whole pages of [begin, end) of a heap block back to the system (they read as zeros
// after): for LibRaw's buffers that nothing reads again before the session frees them, so that
// they are not held beside the copy made of them.
void DropPages(const void* begin, const void* end) {
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  if (!begin || page == 0 || (page & (page - 1)) != 0) return;
  const uintptr_t from = (uintptr_t(begin) + page - 1) & ~(page - 1);
  const uintptr_t to = uintptr_t(end) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

bool UsableMultipliers(const float* m) {
  for (int c = 0; c < 3; ++c)
    if (!(m[c] > 0.0f) || !std::isfinite(m[c])) return false;
  return true;
}

void Normalise(const float* in, float* out) {
  const float least = std::min({in[0], in[1], in[2]});
  for (int c = 0; c < 3; ++c) out[c] = in[c] / least;
}
}  // namespace

void LumoraRawSession::SceneInfo(QVLumoraSceneInfo* info) const {
  std::memset(info, 0, sizeof *info);
  const libraw_image_sizes_t& s = data_->sizes;
  const libraw_colordata_t& colour = data_->color;
  info->fullWidth = info->width = s.width;
  info->fullHeight = info->height = s.height;
  info->orientation = Orientation();
  // LibRaw's rule: the as-shot multipliers when usable, else the camera's own (green 1 when it
  // gives none), else none at all.
  float shot[3] = {colour.cam_mul[0], colour.cam_mul[1] == 0 ? 1.0f : colour.cam_mul[1], colour.cam_mul[2]};
  float camera[3] = {colour.pre_mul[0], colour.pre_mul[1] == 0 ? 1.0f : colour.pre_mul[1], colour.pre_mul[2]};
  info->asShotValid = UsableMultipliers(shot) ? 1 : 0;
  const float ones[3] = {1, 1, 1};
  Normalise(info->asShotValid ? shot : UsableMultipliers(camera) ? camera : ones, info->multipliers);
  bool matrix = false;
  QVLumoraMatrix3 rgbFromCamera{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      info->cameraFromXYZ[i * 3 + j] = colour.cam_xyz[i][j];
      info->rgbFromCamera[i * 3 + j] = colour.rgb_cam[i][j];
      rgbFromCamera[size_t(i * 3 + j)] = colour.rgb_cam[i][j];
      matrix = matrix || colour.cam_xyz[i][j] != 0.0f;
    }
  // DNG files keep their colour matrix out of cam_xyz; LibRaw made rgb_cam from it as
  // inverse(diag(1 / s) cam_xyz xyz_rgb), s the camera's D65 response, whose inverse it kept as
  // pre_mul: cam_xyz = diag(s) inverse(rgb_cam) inverse(xyz_rgb).
  QVLumoraMatrix3 cameraFromRGB{}, rgbFromXYZ{};
  const QVLumoraMatrix3 xyzFromRGB = {0.412453, 0.357580, 0.180423, 0.212671, 0.715160,
                                      0.072169, 0.019334, 0.119193, 0.950227};
  if (!matrix && UsableMultipliers(camera) && QVLumoraMatrix3Invert(rgbFromCamera, &cameraFromRGB) &&
      QVLumoraMatrix3Invert(xyzFromRGB, &rgbFromXYZ)) {
    const QVLumoraMatrix3 m = QVLumoraMatrix3Multiply(cameraFromRGB, rgbFromXYZ);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) info->cameraFromXYZ[i * 3 + j] = float(m[size_t(i * 3 + j)] / camera[i]);
    matrix = true;
  }
  info->hasCameraMatrix = matrix ? 1 : 0;
  // The camera and lens, bounded by our fields whatever the file holds.
  auto copy = [](char* to, size_t size, const char* from) {
    if (size == 0) return;
    const size_t n = from ? ::strnlen(from, size - 1) : 0;
    if (n > 0) std::memcpy(to, from, n);
    to[n] = '\0';
  };
  copy(info->cameraMake, sizeof info->cameraMake, data_->idata.make);
  copy(info->cameraModel, sizeof info->cameraModel, data_->idata.model);
  copy(info->lensMake, sizeof info->lensMake, data_->lens.LensMake);
  const libraw_lensinfo_t& lens = data_->lens;
  copy(info->lensModel, sizeof info->lensModel, lens.Lens[0] ? lens.Lens : lens.makernotes.Lens);
  if (!info->lensModel[0]) {
    // Without a name, the focal range the maker's notes give describes the lens ("18-70mm").
    const float lo = lens.MinFocal > 0 ? lens.MinFocal : lens.makernotes.MinFocal;
    const float hi = lens.MaxFocal > 0 ? lens.MaxFocal : lens.makernotes.MaxFocal;
    if (std::isfinite(lo) && std::isfinite(hi) && lo > 0 && hi >= lo && hi < 100000) {
      if (hi > lo)
        std::snprintf(info->lensModel, sizeof info->lensModel, "%g-%gmm", double(lo), double(hi));
      else
        std::snprintf(info->lensModel, sizeof info->lensModel, "%gmm", double(lo));
    }
  }
  info->focalLength = std::isfinite(data_->other.focal_len) && data_->other.focal_len > 0 ? data_->other.focal_len : 0.0f;
  info->fNumber = std::isfinite(data_->other.aperture) && data_->other.aperture > 0 ? data_->other.aperture : 0.0f;
}

int LumoraRawSession::RenderScene(bool halfSize, bool removeHotPixels, QVImageRef* outImage, QVLumoraSceneInfo* info) {
  const ReleaseAtEnd release{room_};
  SceneInfo(info);
  const libraw_image_sizes_t& s = data_->sizes;
  const int64_t limit = QVImageGetPixelLimit();
  if (s.width <= 0 || s.height <= 0) return kQVLumoraNotHandled;
  if (int64_t(s.width) * s.height > limit || int64_t(s.raw_width) * s.raw_height > limit) return kQVResultNotCreated;
  if (data_->idata.colors != 3) return kQVLumoraNotHandled;  // four-colour sensors: not RGB
  libraw_output_params_t& out = data_->params;
  out.output_color = 0;  // camera RGB: the renderer applies its own matrix
  out.output_bps = 16;
  out.gamm[0] = 1.0;
  out.gamm[1] = 1.0;
  out.no_auto_bright = 1;
  out.highlight = 0;
  out.use_auto_wb = 0;
  out.adjust_maximum_thr = 0.0f;  // raw white is the file's white level, not the brightest sample
  out.user_qual = 3;              // AHD
  out.half_size = halfSize ? 1 : 0;
  out.user_flip = 0;
  out.use_camera_wb = info->asShotValid;
  if (!info->asShotValid)
    for (int c = 0; c < 4; ++c) out.user_mul[c] = c == 3 ? info->multipliers[1] : info->multipliers[c];
  if (int err = Unpack()) return err;
  if (int err = CheckBounds(halfSize)) return err;
  // A Bayer mosaic (one plane, neither X-Trans nor a Leaf pattern) only.
  const libraw_rawdata_t& raw = data_->rawdata;
  if (removeHotPixels && raw.raw_image && data_->idata.filters > 9 && raw.sizes.raw_pitch >= 2) {
    int32_t black = int32_t(data_->color.black);
    black += int32_t(*std::min_element(data_->color.cblack, data_->color.cblack + 4));
    LumoraRemoveHotPixels(raw.raw_image, int32_t(raw.sizes.raw_pitch / 2), int32_t(raw.sizes.raw_height),
                          int32_t(raw.sizes.left_margin), int32_t(raw.sizes.top_margin), int32_t(raw.sizes.width),
                          int32_t(raw.sizes.height), black, int32_t(data_->color.maximum));
  }
  if (int err = LumoraLibRawCall([&] { return libraw_dcraw_process(data_); })) return err;
  const int32_t width = s.iwidth, height = s.iheight;
  const ushort(*pixels)[4] = data_->image;
  if (!pixels || width <= 0 || height <= 0 || data_->idata.colors != 3) return kQVResultFailed;
  // The multipliers as LibRaw applied them (it normalises them in place).
  const float applied[3] = {data_->color.pre_mul[0], data_->color.pre_mul[1], data_->color.pre_mul[2]};
  if (UsableMultipliers(applied)) Normalise(applied, info->multipliers);
  info->width = width;
  info->height = height;
  info->halfSize = halfSize ? 1 : 0;

  // The mosaic is read no more: its pages go before the copy below is made.
  if (raw.raw_image && raw.sizes.raw_pitch >= 2)
    DropPages(raw.raw_image, raw.raw_image + size_t(raw.sizes.raw_pitch / 2) * size_t(raw.sizes.raw_height));

  QVImageRef image = nullptr;
  if (int err = QVImageCreateWithParams2(_QVRect{0, 0, width, height}, 16, 3, kQVColorSpaceRGB, 0,
                                         kQVImageDataSourceTiled, &image))
    return err;
  std::vector<uint16_t> rows(size_t(width) * 3 * kSceneRowsPerWrite);
  int err = 0;
  for (int32_t y = 0; y < height && !err; y += kSceneRowsPerWrite) {
    // LibRaw's rows copied so far are read no more either: the copy takes their place.
    if (y > 0) DropPages(pixels, pixels + size_t(y) * size_t(width));
    const int32_t count = std::min(kSceneRowsPerWrite, height - y);
    for (int32_t r = 0; r < count; ++r) {
      const ushort(*in)[4] = pixels + size_t(y + r) * size_t(width);
      uint16_t* o = rows.data() + size_t(r) * size_t(width) * 3;
      for (int32_t x = 0; x < width; ++x) {
        o[3 * x] = in[x][0];
        o[3 * x + 1] = in[x][1];
        o[3 * x + 2] = in[x][2];
      }
    }
    if ((err = LumoraCheckCancel(progress_)) != 0) break;
    err = QVImageWrite2(image, _QVRect{0, y, width, count}, 0, -1, rows.data(), int64_t(width) * 6, 0);
  }
  if (err) {
    QVImageRelease(image);
    return err;
  }
  *outImage = image;
  return 0;
}

int32_t LumoraRawSession::Orientation() const { return QVRawFlipToOrientation(data_ ? data_->sizes.flip : 0); }

int LumoraFitImage(QVImageRef image, int32_t width, int32_t height, QVImageRef* outImage) {
  const _QVRect b = QVImageGetBounds(image);
  const double scale =
      (width <= 0 || height <= 0) ? 1.0 : std::min({1.0, double(width) / b.width, double(height) / b.height});
  if (scale >= 1.0) {
    QVImageRetain(image);
    *outImage = image;
    return 0;
  }
  return QVImageCreateScaledImage(image, outImage, static_cast<float>(scale));
}
