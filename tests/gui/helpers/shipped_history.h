#pragma once
// The draw history shipped in data/, read once per test program through the same CSV import a
// user runs.

#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"

namespace plimora::gui::test {

inline const plimora::DrawDatabase& ShippedHistory() {
  static const plimora::DrawDatabase db = [] {
    plimora::DrawDatabase d;
    plimora::ImportDrawsCsvFile(d, PLIMORA_DATA_DIR "/numbers3-history.csv");
    return d;
  }();
  return db;
}

}  // namespace plimora::gui::test
