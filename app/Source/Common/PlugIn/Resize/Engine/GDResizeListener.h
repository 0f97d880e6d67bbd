// What hears that a tile of an enlarged preview has changed: told on the preview's worker thread
// under the broadcaster's lock, it must move its work to its own thread.
#pragma once

class GDResizeListener {
 public:
  virtual ~GDResizeListener() = default;
  virtual void tileDidChangeAsync() = 0;
};
