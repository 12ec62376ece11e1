// Feeds arbitrary bytes to the draw-history CSV import. A refused file must be a CsvError that
// leaves the database as it was; whatever is imported must be three-digit winning numbers under
// decimal draw numbers, and the database written as CSV must read back to itself.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/database/draw_csv.h"

namespace {

bool Digits(const std::string& s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::vector<std::pair<int, std::string>> Sorted(const plimora::DrawDatabase& db) {
  std::vector<std::pair<int, std::string>> draws;
  for (size_t i = 0; i < db.size(); ++i) {
    draws.emplace_back(plimora::DrawValue(db.drawNumbers[i]), db.winningNumbers[i]);
  }
  std::sort(draws.begin(), draws.end());
  return draws;
}

plimora::DrawDatabase Held() {
  plimora::DrawDatabase db;
  db.drawNumbers = {"3", "10", "7"};  // out of order, as a change can leave it
  db.winningNumbers = {"333", "100", "007"};
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  plimora::DrawDatabase db = Held();
  plimora::DrawImport import;
  try {
    import = plimora::ImportDrawsCsv(db, bytes, {.replaceConflicts = true, .validRowsOnly = true});
  } catch (const plimora::CsvError&) {
    const plimora::DrawDatabase held = Held();
    if (db.drawNumbers != held.drawNumbers || db.winningNumbers != held.winningNumbers) {
      std::abort();  // a refused file touched the database
    }
    return 0;
  }
  if (db.size() != Held().size() + import.added()) std::abort();
  for (size_t i = 0; i < db.size(); ++i) {
    if (!Digits(db.drawNumbers[i]) || !Digits(db.winningNumbers[i]) ||
        db.winningNumbers[i].size() != 3) {
      std::abort();
    }
  }
  // Written and read back into an empty database: the same draws (in draw order there).
  plimora::DrawDatabase back;
  plimora::ImportDrawsCsv(back, plimora::DrawsCsvText(db));
  if (Sorted(back) != Sorted(db)) std::abort();
  (void)plimora::ImportSummary(import);
  return 0;
}
