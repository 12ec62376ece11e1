/*
 * Builds the text for a win by judging the entry's patterns again against the winning number, so
 * the line names just those that hit; the advice for a missing prize needs only the draw number.
 */
#include "core/ledger/win_notice.h"

#include "core/common/message_format.h"
#include "core/workbench/lottery.h"

namespace plimora {
namespace {

/// %1 draw, %2 bet, %3 the numbers that hit, %4 yen.
constexpr const char* kWinNoticeFmt = "第%1回 %2 %3：%4 円";
/// %1 draw.
constexpr const char* kPrizeUnknownFmt =
    "第%1回の賞金が未登録です。plimora-cli db update で結果ページから取得するか、"
    "plimora-cli db add %1 当せん番号 --prizes ストレート,ボックス,セット(ストレート),"
    "セット(ボックス),ミニ で入力するか、plimora-cli ledger judge --payouts 賞金ファイル.csv "
    "で判定してください。";

}  // namespace

// Hits keep the list's order, joined by single spaces; if no pattern hits, the line is still built
// with that part empty.
std::string WinNotice(const LedgerEntry& entry, const JudgedDraw& win) {
  const LedgerList& list = entry.list;
  std::string hits;
  const auto add = [&](const std::string& key) {
    if (JudgePattern(list.betType, key, win.winningNumber) == HIT_NONE) return;
    if (!hits.empty()) hits += ' ';
    hits += key;
  };
  // Mini patterns sit in their own list with their own type, so the bet type decides which list is
  // read.
  if (list.betType == BET_MINI) {
    for (const Pattern2& p : list.miniPatterns) add(PatternKey(p));
  } else {
    for (const Pattern3& p : list.patterns) add(PatternKey(p));
  }
  // The arguments follow %1 to %4 in order; a win with no amount set reads as 0 yen.
  return FillMessage(kWinNoticeFmt, {std::to_string(win.draw), BetTypeLabel(list.betType), hits,
                                     FormatAmount(win.won.value_or(0))});
}

std::string PrizeUnknownAdvice(int draw) {
  return FillMessage(kPrizeUnknownFmt, {std::to_string(draw)});
}

}  // namespace plimora
