// Which kinds of settings an edit-stack archive holds, as PCStackCtrlr::availableSettings reads
// them from a smart item's or a preset's archive.
#pragma once

struct PCStackSettings {
  bool develop = false;
  bool effects = false;
};
