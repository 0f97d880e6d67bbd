// The grippers of a frame drawn over a preview (a crop's, a heal's source frame), each a
// four-character code: which part of the frame the pointer takes, none being 0.
#pragma once

#include <cstdint>

// A four-character code as one 32-bit number, first character in the high byte.
constexpr uint32_t QVGripperCode(const char (&code)[5]) {
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
         uint32_t(uint8_t(code[3]));
}

enum class QVCropOverlayGripper : uint32_t {
  kNone = 0,
  kTopLeft = QVGripperCode("grTL"),
  kTop = QVGripperCode("grTC"),
  kTopRight = QVGripperCode("grTR"),
  kLeft = QVGripperCode("grCL"),
  kRight = QVGripperCode("grCR"),
  kBottomLeft = QVGripperCode("grBL"),
  kBottom = QVGripperCode("grBC"),
  kBottomRight = QVGripperCode("grBR"),
  kBody = QVGripperCode("grBO"),    // inside the frame: moves it
  kRotate = QVGripperCode("grRO"),  // turns it about its middle
  kPan = QVGripperCode("grDB"),
  kLevel = QVGripperCode("grLV"),
  kFlipHorizontal = QVGripperCode("grFH"),  // buttons: act at the release
  kFlipVertical = QVGripperCode("grFV"),
  kRestart = QVGripperCode("grRS"),
};

// Whether a gripper is one of the frame's buttons (it changes nothing while dragged).
constexpr bool QVGripperIsButton(QVCropOverlayGripper gripper) {
  return gripper == QVCropOverlayGripper::kFlipHorizontal || gripper == QVCropOverlayGripper::kFlipVertical ||
         gripper == QVCropOverlayGripper::kRestart;
}
