// The refinement of the quick mask's chosen categories into mask pixels over the photo as
// oriented: a larger render taken on the main thread, refined on a worker, handed back.
#pragma once

#include <QImage>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "QVCoreStackCropInfo.h"

class PCStackCtrlr;
class QVAIQuickMask;
class QVCoreStackDocCtrlr;

class QVCoreStackConfigJobRefineAIQuickMask {
 public:
  // The refinement's render: at most this many pixels on its long side (a bundle mask's limit).
  static constexpr int32_t kRefineSide = 2048;

  QVCoreStackConfigJobRefineAIQuickMask() = default;
  // Main thread: takes the stack's segmentation and renders the larger copy it is refined at.
  // inverted: the mask painted out (255 - v). 0; 1006 for a selection the photo does not show;
  // 1026 without a stack, segmentation or pixels; the render's code.
  int initialize(QVCoreStackDocCtrlr* doc, PCStackCtrlr* stack, uint64_t selection, bool inverted);
  // Any thread: the refinement; its code is error() (1007 once cancel() was called).
  void workerStep();
  // Main thread, after the worker: nothing is left to do on it (the pixels are ready).
  void mainThreadStep() {}
  void cancel() { fCancel.store(true); }
  int error() const { return fError; }
  // The mask pixels (Grayscale8, the bundle mask's size over the photo as oriented); null before
  // a successful worker step.
  QImage refineMaskPixels() const { return fPixels; }

 private:
  std::shared_ptr<const QVAIQuickMask> fMask;
  std::vector<float> fRGB;
  int32_t fWidth = 0, fHeight = 0;
  uint64_t fSelection = 0;
  bool fInverted = false;
  QSize fPhoto, fSize;
  QVCoreStackCropInfo fCrop;
  std::atomic<bool> fCancel{false};
  int fError = 1026;
  QImage fPixels;
};
