/*
 * Carries out the workbench's operations on a Document. Longer work is split: a Begin function
 * checks the request and copies what the worker needs, and an Apply function writes the finished
 * result back. Refusals travel as optional message texts, empty on success. IsMiniActive decides
 * which of the two pattern lists an operation uses, and because hits belong to positions in a
 * list, changes to the shown list go along with resetting or redoing the judgement.
 */
#include "core/workbench/workbench_actions.h"

#include <utility>

#include "core/workbench/messages.h"
#include "core/workbench/workbench_download.h"

namespace plimora {
namespace {

// Extraction and deletion work on 3-digit lists; a mini list goes through them with hundreds 0.
PatternList3 Widen(const PatternList2& mini) {
  PatternList3 widened;
  widened.reserve(mini.size());
  for (const Pattern2& p : mini) widened.push_back({0, p.tens, p.ones});
  return widened;
}

PatternList2 Narrow(const PatternList3& patterns) {
  PatternList2 narrowed;
  narrowed.reserve(patterns.size());
  // Dropping the hundreds loses nothing for a list made by Widen, where they are 0: (4,5) becomes
  // (0,4,5) and then (4,5) again.
  for (const Pattern3& p : patterns) narrowed.push_back({p.tens, p.ones});
  return narrowed;
}

// Add mode appends without looking for duplicates, so a pattern generated twice stands in the list
// twice.
template <typename List>
void StoreList(List& target, const List& generated, bool addMode) {
  if (addMode) {
    target.insert(target.end(), generated.begin(), generated.end());
  } else {
    target = generated;
  }
}

size_t CodePoints(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "数12" is five bytes
    // but three code points.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

bool HasPatterns(const Document& doc) {
  return !doc.m_patterns.empty() || !doc.m_miniPatterns.empty();
}

// Hits index the list they were judged on, so another shown list needs hits of its own. The
// prizes and the winning number are the user's and stay; without a winning number to judge by,
// only the hits go.
void ClearHits(Document& doc) {
  doc.m_hitList.clear();
  doc.m_strResultText.clear();
  doc.m_nHit.fill(0);
  doc.RecalcAmounts();
}

void JudgeShownListAgain(Document& doc) {
  // A value here is a refusal message, meaning that the stored winning number cannot be judged by.
  if (CheckWinningNumber(doc.m_strWinNumber)) {
    ClearHits(doc);
    return;
  }
  ApplyJudgement(doc, doc.m_strWinNumber, doc.m_strDrawNumber,
                 JudgePatterns(MakeJudgementInput(doc, doc.m_strWinNumber)));
}

}  // namespace

GenerationStart BeginGeneration(Document& doc, DigitSelection& selection,
                                const GenerationOptions& ticked, int32_t previousCountBefore) {
  GenerationStart start;
  start.error = CheckSelection(selection, ticked.betType);
  // The copy comes after the check, which may clear hundreds ticks in the selection, and before
  // the return, so that a refused selection is stored as well.
  doc.m_nSelect = selection;
  if (start.error) return start;

  // From here on the start can no longer be refused; a refusal above leaves the judgement and the
  // lists untouched.
  doc.ResetJudgement();
  const GenerationOptions forced = ForceOptions(ticked);
  doc.m_bKReduceBox = forced.kReduceBox;
  doc.m_bKReduceSet = forced.kReduceSet;
  doc.m_bExcludeAll = forced.excludeAll;
  doc.m_bExcludeDouble = forced.excludeDouble;
  doc.m_bExcludeSingle = forced.excludeSingle;
  doc.m_nBetType = forced.betType;
  if (!forced.addMode) {
    doc.m_nCountBefore = 0;
    doc.m_nCountAfter = 0;
    doc.m_strPatternText.clear();
    doc.m_patterns.clear();
    doc.m_miniPatterns.clear();
  }
  start.input.selection = selection;
  start.input.options = forced;
  start.input.previousCountBefore = forced.addMode ? previousCountBefore : 0;
  return start;
}

void ApplyGeneration(Document& doc, const GenerationInput& input, const GenerationResult& result) {
  // The document stays as BeginGeneration left it, so after a stopped run outside add mode the
  // lists remain empty.
  if (result.stopped) return;
  // The bet is read from the run's own input, not from the document, so the result lands in the
  // list it was generated for even if the document's bet has changed since.
  if (input.options.betType == BET_MINI) {
    StoreList(doc.m_miniPatterns, result.miniPatterns, input.options.addMode);
  } else {
    StoreList(doc.m_patterns, result.patterns, input.options.addMode);
  }
  doc.RefreshPatternText();
  doc.m_nCountBefore = result.countBefore;
}

PatternList3 ExtractionList(const Document& doc) {
  return doc.IsMiniActive() ? Widen(doc.m_miniPatterns) : doc.m_patterns;
}

ExtractionStart BeginExtraction(const Document& doc, int32_t wanted) {
  ExtractionStart start;
  start.input.patterns = ExtractionList(doc);
  // The input is filled in even when this check refuses, so the caller must look at the error
  // before using it.
  start.error = CheckExtractionCount(start.input.patterns.size(), wanted);
  start.input.wanted = wanted;
  start.input.axisMode = false;
  return start;
}

std::optional<std::string> CheckAxisExtraction(const Document& doc, int32_t wanted) {
  if (doc.IsMiniActive()) return msg::kAxisNotForMini;
  return CheckExtractionCount(doc.m_patterns.size(), wanted);
}

ExtractionStart BeginAxisExtraction(const Document& doc, int32_t wanted,
                                    const std::array<std::string, 3>& axisTexts) {
  ExtractionStart start;
  start.error = CheckAxisExtraction(doc, wanted);
  if (start.error) return start;
  AxisParse axis = ParseAxisDigits(axisTexts, doc.m_nSelect);
  if (axis.error) {
    start.error = std::move(axis.error);
    return start;
  }
  // The input is filled only once both checks have passed; on a refusal it keeps its defaults.
  start.input.patterns = doc.m_patterns;
  start.input.wanted = wanted;
  start.input.axisMode = true;
  start.input.axisDigits = axis.digits;
  return start;
}

void ApplyExtraction(Document& doc, PatternList3 extracted) {
  // The target follows the bet at this moment, so the bet must not switch between mini and the
  // others after BeginExtraction took its list.
  if (doc.IsMiniActive()) {
    doc.m_miniPatterns = Narrow(extracted);
  } else {
    doc.m_patterns = std::move(extracted);
  }
  doc.ResetJudgement();
  doc.RefreshPatternText();
}

std::optional<std::string> DeleteByNumber(Document& doc, int32_t number) {
  if (doc.IsMiniActive()) {
    PatternList3 widened = Widen(doc.m_miniPatterns);
    // Deletion works on the widened copy, and a refusal returns before anything is written back.
    if (auto error = DeletePattern(widened, number)) return error;
    doc.m_miniPatterns = Narrow(widened);
  } else {
    if (auto error = DeletePattern(doc.m_patterns, number)) return error;
  }
  doc.ResetJudgement();
  doc.RefreshPatternText();
  return std::nullopt;
}

bool SwitchBetType(Document& doc, int32_t bet) {
  // Both old states must be read before the new bet is stored, or the comparisons below would find
  // no change.
  const bool wasMini = doc.IsMiniActive();
  // The same list pays by other rules under another bet (a box hit is no set hit).
  const bool betChanged = doc.m_nBetType != bet;
  doc.m_nBetType = bet;
  bool activeListChanged = wasMini != doc.IsMiniActive();
  if (bet == BET_MINI && !doc.m_patterns.empty()) {
    PatternList2 derived = DeriveMiniList(doc.m_patterns);
    // The comparison has to come before the move, which empties the derived list of its contents.
    activeListChanged = activeListChanged || derived != doc.m_miniPatterns;
    doc.m_miniPatterns = std::move(derived);
  }
  doc.RefreshPatternText();
  const bool judged = !doc.m_hitList.empty() || !doc.m_strResultText.empty();
  // Going from straight to box keeps the list but changes the rules, so a judged list is judged
  // again. Choosing the same bet with an unchanged list does nothing, and an unjudged document
  // stays unjudged.
  const bool rejudged = (activeListChanged || betChanged) && judged;
  if (rejudged) JudgeShownListAgain(doc);
  return rejudged;
}

void ResetForm(Document& doc) {
  doc.m_patterns.clear();
  doc.m_miniPatterns.clear();
  doc.m_strPatternText.clear();
  doc.m_strResultText.clear();
  doc.m_nBetType = BET_STRAIGHT;
  doc.ResetJudgement();
  doc.m_nSelect.fill(0);
  doc.m_bKReduceBox = doc.m_bKReduceSet = 0;
  doc.m_bExcludeAll = doc.m_bExcludeDouble = doc.m_bExcludeSingle = 0;
  doc.m_nCountBefore = 0;
  doc.m_nCountAfter = 0;
}

JudgeDecision DecideJudge(const Document& doc, const std::string& drawNumber,
                          const std::string& winning) {
  JudgeDecision decision;
  // Patterns are checked first, so no download is asked for when there is nothing to judge.
  if (!HasPatterns(doc)) {
    decision.error = msg::kCreatePatterns;
  } else if (!drawNumber.empty() && winning.empty()) {
    decision.needsDownload = true;
  } else {
    // This branch also takes the case where both numbers are empty, and the check then refuses the
    // empty winning number.
    decision.error = CheckWinningNumber(winning);
  }
  return decision;
}

std::optional<std::string> CheckJudge(const Document& doc, const std::string& winning) {
  if (!HasPatterns(doc)) return msg::kCreatePatterns;
  return CheckWinningNumber(winning);
}

JudgementInput MakeJudgementInput(const Document& doc, const std::string& winning) {
  JudgementInput input;
  input.betType = doc.m_nBetType;
  // Only the shown list is copied; the other stays empty in the input. The worker reads these
  // copies and needs no access to the document.
  if (doc.IsMiniActive()) {
    input.miniPatterns = doc.m_miniPatterns;
  } else {
    input.patterns = doc.m_patterns;
  }
  input.winningNumber = winning;
  return input;
}

void ApplyJudgement(Document& doc, const std::string& winning, const std::string& drawNumber,
                    const JudgementResult& result) {
  doc.m_strWinNumber = winning;
  doc.m_strDrawNumber = drawNumber;
  doc.m_hitList = result.hitList;
  doc.m_nHit = result.hits;
  // The text is built from the document's current bet and lists, so these must still be the ones
  // that were judged, or the hits would point at other patterns.
  doc.m_strResultText =
      BuildResultText(doc.m_nBetType, doc.m_patterns, doc.m_miniPatterns, doc.m_hitList);
  // The amounts come last because they depend on the hit counts stored above.
  doc.RecalcAmounts();
}

std::optional<std::string> SetPrize(Document& doc, PrizeKind kind, const std::string& text) {
  std::optional<std::string> error;
  // The text is stored as typed, commas included. An empty text parses as 0, so clearing the field
  // gives no message.
  if (ParsePrize(text, kind).valid) {
    doc.m_strPrize[kind] = text;
  } else {
    doc.m_strPrize[kind].clear();
    error = msg::kInvalidNumber;
  }
  doc.RecalcAmounts();
  return error;
}

std::optional<std::string> SetWinningNumberText(Document& doc, const std::string& text) {
  // Up to three characters are stored without checking that they are digits, which lets a
  // half-typed "12" stand; CheckWinningNumber tests it when judging. Counting code points makes a
  // full-width digit one character instead of three bytes.
  if (CodePoints(text) < 4) {
    doc.m_strWinNumber = text;
    return std::nullopt;
  }
  doc.m_strWinNumber.clear();
  return msg::kDigitsNotEntered;
}

void ApplyDownloadedResult(Document& doc, const std::string& winning,
                           const std::array<std::string, kPrizeKinds>& prizes) {
  doc.m_strWinNumber = winning;
  doc.m_strPrize = prizes;
  // Hits judged by a winning number that is now gone would stand beside the wrong draw.
  if (winning.empty()) ClearHits(doc);
  // Needed even after ClearHits is skipped, since the prizes have changed. A prize text that is
  // not a number counts as 0.
  doc.RecalcAmounts();
}

DownloadJudgeStart BeginDownloadJudge(const Document& doc, const std::string& drawNumber) {
  DownloadJudgeStart start;
  start.error = CheckWorkbenchDownload(drawNumber);
  if (start.error) return start;
  start.job.drawNumber = drawNumber;
  // The winning number is left empty because it is not known yet; JudgeDownloadedDraw fills it in.
  start.job.judgement = MakeJudgementInput(doc, std::string());
  return start;
}

DownloadedJudgement JudgeDownloadedDraw(const DownloadJudgeJob& job, const std::string& winning) {
  DownloadedJudgement judged;
  judged.refusal = CheckWinningNumber(winning);
  if (judged.refusal) return judged;
  // The job is const and stays unchanged, so the winning number goes into a copy of its input.
  JudgementInput input = job.judgement;
  input.winningNumber = winning;
  judged.judgement = JudgePatterns(input);
  return judged;
}

}  // namespace plimora
