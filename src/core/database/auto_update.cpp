#include "core/database/auto_update.h"

#include <utility>

#include "core/common/message_format.h"
#include "core/database/messages.h"

namespace plimora {

namespace {

std::string ValuePlusOne(const std::string& draw) {
  // 64-bit so that a saturated value still steps without overflow.
  return std::to_string(static_cast<long long>(DrawValue(draw)) + 1);
}

// Moves the candidate past the rows that hold it, one draw at a time. Every step leaves a value
// some row holds, so there are at most as many steps as rows, whatever their order; a saturated
// value that can no longer step ends the walk too.
std::string SkipPresentRows(std::string candidate, const std::unordered_set<std::string>& rows) {
  while (rows.contains(candidate)) {
    std::string next = ValuePlusOne(candidate);
    if (next == candidate) break;
    candidate = std::move(next);
  }
  return candidate;
}

std::unordered_set<std::string> RowSet(const std::vector<std::string>& rows) {
  return std::unordered_set<std::string>(rows.begin(), rows.end());
}

}  // namespace

std::string FirstAutoUpdateDraw(const std::vector<std::string>& rowsAtStart) {
  return SkipPresentRows(msg::db::kAutoUpdateFirstDraw, RowSet(rowsAtStart));
}

std::string NextAutoUpdateDraw(const std::string& foundDraw,
                               const std::vector<std::string>& rowsAtStart) {
  return SkipPresentRows(ValuePlusOne(foundDraw), RowSet(rowsAtStart));
}

AutoUpdateChain::AutoUpdateChain(const std::vector<std::string>& rowsAtStart, size_t maxDraws)
    : rows_(RowSet(rowsAtStart)),
      draw_(SkipPresentRows(msg::db::kAutoUpdateFirstDraw, rows_)),
      maxDraws_(maxDraws) {}

void AutoUpdateChain::Found(DrawDatabase& db, const std::string& winning) {
  db.InsertDraw(draw_, winning);
  unsaved_.emplace_back(draw_, winning);
  ++foundCount_;
  draw_ = SkipPresentRows(ValuePlusOne(draw_), rows_);
}

std::optional<std::string> ValidateWinningNumber(const std::string& winning) {
  // Three digits exactly, not only an atoi value of 0-999 in three bytes: " 12", "+12" or "1a2"
  // would pass that and store a winning number the statistics cannot read. The form's edit
  // accepts digits only, so the two rules differ only for typed command-line arguments.
  if (!IsWinningNumber(winning)) return std::string(msg::kDigitsNotEntered);
  return std::nullopt;
}

std::string AutoUpdateChain::LimitMessage() {
  return FillMessage(msg::db::kAutoUpdateLimitFmt, {std::to_string(kMaxDraws)});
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

std::optional<std::string> DeleteDraw(DrawDatabase& db, const std::string& draw) {
  const auto index = db.FindDraw(draw);
  if (!index) return std::string(msg::db::kDrawToDeleteNotFound);
  const auto at = static_cast<std::ptrdiff_t>(*index);
  db.drawNumbers.erase(db.drawNumbers.begin() + at);
  db.winningNumbers.erase(db.winningNumbers.begin() + at);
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

size_t MergeFoundDraws(DrawDatabase& db, const std::vector<FoundDraw>& found) {
  size_t inserted = 0;
  for (const auto& [draw, winning] : found) {
    if (ValidateWinningNumber(winning) || db.FindDraw(draw)) continue;
    db.InsertDraw(draw, winning);
    ++inserted;
  }
  return inserted;
}

}  // namespace plimora
