/*
 * Turns a result page's texts, or values a player typed, into payouts and dates and writes them
 * through a Store opened for that one call. A download goes through DownloadedDrawOf to
 * KeepDownloadedResults, which checks it against the draw file; typed values skip that check and
 * overwrite. KeepDownloadedDraw commits the draw file first, because the store takes only draws
 * that the committed database holds. A StoreError comes back as text in the result.
 */
#include "core/store/downloaded_results.h"

#include <exception>

#include "core/common/draw_value.h"
#include "core/common/message_format.h"
#include "core/database/auto_update.h"
#include "core/store/messages.h"
#include "core/store/store.h"

namespace plimora {

std::optional<std::array<int64_t, kPrizeKinds>> PagePrizes(
    const std::array<std::string, kPrizeKinds>& texts, int found) {
  // A partial list is dropped whole: with found at 4, even four readable texts give nullopt.
  if (found < kPrizeKinds) return std::nullopt;
  std::array<int64_t, kPrizeKinds> prizes{};
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    const std::string& text = texts[kind];
    if (text == msg::store::kNoWinner) continue;  // 0 yen, see the header
    const ParsedPrize prize = ParsePrize(text, static_cast<PrizeKind>(kind));
    // An empty or comma-only text would read as 0: the page said nothing of the kind.
    if (!prize.valid || text.find_first_not_of(',') == std::string::npos) return std::nullopt;
    prizes[kind] = prize.value;
  }
  return prizes;
}

DownloadedDraw DownloadedDrawOf(const ResultRequest& result) {
  return {DrawValue(result.drawNumber), result.winningNumber,
          PagePrizes(result.prizeAmounts, result.prizesFound), result.drawDate};
}

std::string PrizeListText(const std::array<int64_t, kPrizeKinds>& prizes) {
  std::string text;
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    if (kind > 0) text += "／";
    text += prizes[kind] == 0 ? std::string(msg::store::kNoWinner) : FormatAmount(prizes[kind]);
  }
  return text;
}

KeptDownloads KeepDownloadedDraw(const std::string& databasePath, const std::string& storePath,
                                 const ResultRequest& download, std::string& warning) {
  const DatabaseCommit commit =
      CommitDatabaseChange(databasePath, [&](DrawDatabase& db) -> std::optional<std::string> {
        // Held already (also when another program added it meanwhile): kept as it is.
        if (db.FindDrawByValue(DrawValue(download.drawNumber))) return std::string();
        return AddDraw(db, download.drawNumber, download.winningNumber);
      });
  warning = commit.warning;
  KeptDownloads kept =
      KeepDownloadedResults(storePath, commit.database, {DownloadedDrawOf(download)});
  // Set after the call, which returns a fresh KeptDownloads with drawAdded false. The lambda's
  // empty string counts as a refusal too, so a draw already held is not reported as added, yet its
  // prizes and date were still offered.
  kept.drawAdded = !commit.refusal.has_value();
  return kept;
}

std::optional<int64_t> TypedPrize(const std::string& text, PrizeKind kind) {
  // Unlike in PagePrizes, an empty text is an answer here: the kind was not sold.
  if (text.empty() || text == "-") return 0;
  const ParsedPrize prize = ParsePrize(text, kind);
  if (!prize.valid || text.find_first_not_of(',') == std::string::npos) return std::nullopt;
  return prize.value;
}

std::string TypedPrizeRefusal(PrizeKind kind) {
  return FillMessage(msg::store::kBadTypedPrizeFmt, {FormatAmount(PrizeLimit(kind))});
}

std::optional<std::string> KeepTypedResults(
    const std::string& storePath, int draw, const std::string& winningNumber,
    const std::optional<std::array<int64_t, kPrizeKinds>>& prizes, const std::string& date) {
  // Opening a Store for writing creates a missing file, so this return comes first.
  if (!prizes && date.empty()) return std::nullopt;
  try {
    Store store(storePath);
    // Winner counts are unknown here, so SavePayouts writes NULL over those held. Prizes and date
    // are separate transactions: prizes stay saved if the date fails.
    if (prizes) store.SavePayouts({{draw, winningNumber, *prizes, std::nullopt}});
    if (!date.empty()) store.SaveDrawDates({{draw, date}});
  } catch (const StoreError& e) {
    return e.what();
  }
  return std::nullopt;
}

KeptDownloads KeepDownloadedResults(const std::string& storePath, const DrawDatabase& db,
                                    const std::vector<DownloadedDraw>& downloaded) {
  KeptDownloads kept;
  std::vector<StoredPayout> payouts;
  std::vector<std::pair<int, std::string>> dates;
  for (const DownloadedDraw& d : downloaded) {
    if (d.draw < 1) continue;
    // Kept only with its draw: the file must hold it, with this winning number.
    const auto index = db.FindDrawByValue(d.draw);
    // If the file holds draw 100 as 123 and the page said 124, neither its prizes nor its date is
    // kept.
    if (!index || db.winningNumbers[*index] != d.winningNumber) continue;
    if (d.prizes) payouts.push_back({d.draw, d.winningNumber, *d.prizes, std::nullopt});
    if (!d.date.empty()) dates.emplace_back(d.draw, d.date);
  }
  if (payouts.empty() && dates.empty()) return kept;
  try {
    Store store(storePath);
    // Only payouts are compared; a held date stays without a line here.
    for (const PayoutDisagreement& x : store.KeepDownloaded(payouts, dates)) {
      kept.disagreements.push_back(FillMessage(
          msg::store::kPrizesKeptFmt, {std::to_string(x.held.draw), PrizeListText(x.held.prizes),
                                       PrizeListText(x.downloaded.prizes)}));
    }
  } catch (const StoreError& e) {
    // The counts are set only after the write succeeds, so a failure reports 0 for both.
    kept.error = e.what();
    return kept;
  }
  kept.prizes = payouts.size();
  kept.dates = dates.size();
  return kept;
}

}  // namespace plimora
