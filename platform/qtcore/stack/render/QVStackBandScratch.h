// A render's working buffers kept from band to band: a worker takes a set for its band and gives
// it back, so a render makes one set per worker at most and never zeroes what is overwritten.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "QVStackBlur.h"
#include "QVStackGeometrySampler.h"
#include "QVStackScratchBuffer.h"
#include "QVStackStructure.h"

class QVStackBandScratch {
 public:
  // What one band works in: its rows with the halo, the detail and effects results, the painted
  // masks' values, the geometry sampler's source and level pixels, the structure and glow stages' values.
  struct Set {
    QVStackScratchBuffer<float> rows, detail, effects, painted;
    QVStackGeometrySampler::Scratch geometry;
    stackstructure::Scratch structure;  // the glow stage's too
    stackblur::Scratch blur;
  };

  // One set held for a band; given back when the lease ends.
  class Lease {
   public:
    explicit Lease(QVStackBandScratch& owner);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Set& operator*() const { return *fSet; }
    Set* operator->() const { return fSet.get(); }

   private:
    QVStackBandScratch& fOwner;
    std::unique_ptr<Set> fSet;
  };

 private:
  std::mutex fLock;
  std::vector<std::unique_ptr<Set>> fFree;
};
