#include "core/database/auto_update.h"

#include <algorithm>

#include "core/database/messages.h"

namespace plimora {

namespace {

std::string ValuePlusOne(const std::string& draw) {
  // 64-bit so that a saturated value still steps without overflow.
  return std::to_string(static_cast<long long>(DrawValue(draw)) + 1);
}

bool Contains(const std::vector<std::string>& rows, const std::string& draw) {
  return std::find(rows.begin(), rows.end(), draw) != rows.end();
}

// One pass from the top moves past an ascending run of rows. On rows that are out of order
// (a draw changed by hand) one pass can stop on a draw the database already holds, and fetching
// it would store a duplicate, so further passes follow until the candidate is free. The number of
// passes is bounded because a saturated draw value can no longer step.
std::string SkipPresentRows(std::string candidate, const std::vector<std::string>& rows) {
  for (size_t pass = 0; pass <= rows.size(); ++pass) {
    for (const auto& row : rows) {
      if (row == candidate) candidate = ValuePlusOne(row);
    }
    if (!Contains(rows, candidate)) break;
  }
  return candidate;
}

}  // namespace

std::string FirstAutoUpdateDraw(const std::vector<std::string>& rowsAtStart) {
  return SkipPresentRows(msg::db::kAutoUpdateFirstDraw, rowsAtStart);
}

std::string NextAutoUpdateDraw(const std::string& foundDraw,
                               const std::vector<std::string>& rowsAtStart) {
  return SkipPresentRows(ValuePlusOne(foundDraw), rowsAtStart);
}

std::optional<std::string> ValidateWinningNumber(const std::string& winning) {
  // Three digits exactly, not only an atoi value of 0-999 in three bytes: " 12", "+12" or "1a2"
  // would pass that and store a winning number the statistics cannot read. The form's edit
  // accepts digits only, so the two rules differ only for typed command-line arguments.
  const bool threeDigits =
      winning.size() == 3 &&
      std::all_of(winning.begin(), winning.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!threeDigits) return std::string(msg::db::kDigitsNotEntered);
  return std::nullopt;
}

std::optional<std::string> AddDraw(DrawDatabase& db, const std::string& draw,
                                   const std::string& winning) {
  if (auto refusal = ValidateWinningNumber(winning)) return refusal;
  // The whole list is searched, not only up to the insertion point: after a change by hand the
  // list need not be ascending, and a duplicate further down must still be refused.
  if (db.FindDraw(draw)) return std::string(msg::db::kDuplicateDraw);
  db.InsertDraw(draw, winning);
  return std::nullopt;
}

std::optional<std::string> ChangeDraw(DrawDatabase& db, size_t index, const std::string& draw,
                                      const std::string& winning) {
  if (index >= db.size()) return std::string(msg::db::kSelectDataToUpdate);
  if (auto refusal = ValidateWinningNumber(winning)) return refusal;
  for (size_t i = 0; i < db.size(); ++i) {
    if (i != index && db.drawNumbers[i] == draw) return std::string(msg::db::kDuplicateDraw);
  }
  db.ReplaceDraw(index, draw, winning);
  return std::nullopt;
}

}  // namespace plimora
