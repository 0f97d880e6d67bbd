// FFmpeg bound at run time by soname (the majors the framework is built against): the functions
// the video first-frame reader and the movie encoder call, loaded on first use, not at start-up.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "QVCoreTypes.h"

// Each library's functions, in the order of its table; each entry names the function itself.
// clang-format off
#define QV_FFMPEG_UTIL_FUNCTIONS(X) \
  X(av_log_set_level) X(av_dict_set) X(av_dict_set_int) X(av_dict_get) X(av_dict_free) X(av_malloc) \
  X(av_free) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_frame_get_buffer) X(av_display_rotation_get) \
  X(av_opt_set) X(av_opt_set_int) X(av_image_alloc) X(av_freep) X(av_rescale_q) X(av_strerror)
#define QV_FFMPEG_FORMAT_FUNCTIONS(X) \
  X(avformat_open_input) X(avformat_find_stream_info) X(avformat_close_input) X(av_find_best_stream) \
  X(av_read_frame) X(av_stream_get_side_data) X(avformat_alloc_output_context2) X(avformat_free_context) \
  X(avformat_new_stream) X(avio_open2) X(avio_closep) X(avformat_write_header) X(av_interleaved_write_frame) \
  X(av_write_trailer)
#define QV_FFMPEG_CODEC_FUNCTIONS(X) \
  X(avcodec_alloc_context3) X(avcodec_free_context) X(avcodec_parameters_to_context) X(avcodec_open2) \
  X(avcodec_send_packet) X(avcodec_receive_frame) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) \
  X(avcodec_find_encoder_by_name) X(avcodec_parameters_from_context) X(avcodec_send_frame) \
  X(avcodec_receive_packet)
#define QV_FFMPEG_SCALE_FUNCTIONS(X) X(sws_getContext) X(sws_scale) X(sws_freeContext) X(sws_getCachedContext) \
  X(sws_setColorspaceDetails) X(sws_getCoefficients)
// clang-format on

namespace FFmpegLibrary {
#define QV_FFMPEG_MEMBER(name) decltype(&::name) name;
struct Util {
  QV_FFMPEG_UTIL_FUNCTIONS(QV_FFMPEG_MEMBER)
};
struct Format {
  QV_FFMPEG_FORMAT_FUNCTIONS(QV_FFMPEG_MEMBER)
};
struct Codec {
  QV_FFMPEG_CODEC_FUNCTIONS(QV_FFMPEG_MEMBER)
};
struct Scale {
  QV_FFMPEG_SCALE_FUNCTIONS(QV_FFMPEG_MEMBER)
};
#undef QV_FFMPEG_MEMBER

struct Functions {
  Util util;
  Format format;
  Codec codec;
  Scale scale;
};

// Binds the four libraries and all their functions, tried again on every call until all are
// bound: the table, or none (the failure is logged). Exported for the movie encoder.
QV_EXPORT const Functions* Get();
}  // namespace FFmpegLibrary
