// The pixel base of a stack controller: what the renderer decoded of the photo, shared read-only
// by the stack and its copies.
#pragma once

struct QVStackCtrlrPixels {
  int placeholder = 0;
};
