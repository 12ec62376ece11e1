/*
 * Turns two parallel lists of draw texts into one shared block of parsed records and hands out
 * views of it. The public constructors gather the texts, copied or moved, and end in the private
 * one, which cuts both to one length, parses each pair and keeps the block as read-only. From then
 * on a history is a shared pointer plus a length, and the accessors limit their spans to that
 * length.
 */
#include "core/analysis/draw_history.h"

#include <algorithm>

#include "core/database/draw_database.h"

namespace plimora {

std::optional<AnalysableRecord> ReadAnalysableRecord(std::string_view drawNumber,
                                                     std::string_view winningNumber) {
  if (!IsWinningNumber(winningNumber)) return std::nullopt;
  return AnalysableRecord{DrawValue(drawNumber),
                          {winningNumber[0] - '0', winningNumber[1] - '0', winningNumber[2] - '0'}};
}

DrawHistory::DrawHistory(const DrawDatabase& db) : DrawHistory(db.drawNumbers, db.winningNumbers) {}

DrawHistory::DrawHistory(DrawDatabase&& db)
    : DrawHistory(std::make_shared<Draws>(
          Draws{std::move(db.drawNumbers), std::move(db.winningNumbers), {}})) {}

DrawHistory::DrawHistory(std::span<const std::string> drawNumbers,
                         std::span<const std::string> winningNumbers)
    : DrawHistory(std::make_shared<Draws>(Draws{{drawNumbers.begin(), drawNumbers.end()},
                                                {winningNumbers.begin(), winningNumbers.end()},
                                                {}})) {}

DrawHistory::DrawHistory(std::shared_ptr<Draws> store) {
  const size_t n = std::min(store->drawNumbers.size(), store->winningNumbers.size());
  store->drawNumbers.resize(n);
  store->winningNumbers.resize(n);
  store->records.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    DrawRecord record;
    if (const auto read = ReadAnalysableRecord(store->drawNumbers[i], store->winningNumbers[i])) {
      record = {read->draw, true, read->digits};
    } else {
      // A record without a readable winning number keeps its slot, so index i means the same draw
      // in the texts and the records.
      record.draw = DrawValue(store->drawNumbers[i]);
    }
    store->records.push_back(record);
  }
  store_ = std::move(store);
  size_ = n;
}

DrawHistory DrawHistory::Prefix(size_t count) const {
  DrawHistory prefix = *this;
  // Clamped to this view's own length, not the store's, so a prefix cannot grow back: Prefix(4)
  // and then Prefix(8) of ten draws still has 4.
  prefix.size_ = std::min(count, size_);
  return prefix;
}

std::span<const std::string> DrawHistory::drawNumbers() const {
  // A default-constructed history has no store to read from.
  if (!store_) return {};
  return {store_->drawNumbers.data(), size_};
}

std::span<const std::string> DrawHistory::winningNumbers() const {
  if (!store_) return {};
  return {store_->winningNumbers.data(), size_};
}

std::span<const DrawRecord> DrawHistory::records() const {
  if (!store_) return {};
  return {store_->records.data(), size_};
}

std::string DrawHistory::NextDrawNumber() const {
  return empty() ? std::string() : DrawNumberAfter(latest().draw);
}

// Scans from the front, so the draws need not be sorted and a repeated value gives its lowest
// index.
std::optional<size_t> DrawHistory::FindValue(int value) const {
  const std::span<const DrawRecord> all = records();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].draw == value) return i;
  }
  return std::nullopt;
}

}  // namespace plimora
