#pragma once
// Every text of the ledger given back to whoever shows it.

namespace plimora::msg::ledger {

inline constexpr const char* kEmptyList = "記録する買い目がありません。";
/// %1 the most draws.
inline constexpr const char* kDrawsOutOfRangeFmt = "継続回数は 1〜%1 回で指定してください。";
inline constexpr const char* kUnitsOutOfRange = "口数は 1〜10 で指定してください。";
inline constexpr const char* kBadBetType = "申込タイプが正しくありません。";
inline constexpr const char* kBadPattern = "買い目に 0〜9 以外の数字があります。";
/// %1 the highest draw.
inline constexpr const char* kDrawOutOfRangeFmt =
    "回号は 1〜%1 で指定してください（続けて買う最後の回も %1 までです）。何も記録していません。";
/// %1 the text given.
inline constexpr const char* kBadDayFmt = "購入日 %1 は日付ではありません（YYYY-MM-DD）。";
inline constexpr const char* kNoteNotUtf8 =
    "メモの文字コードが UTF-8 ではありません。UTF-8 "
    "の文字で入力してください。何も記録していません。";
/// %1 the text given.
inline constexpr const char* kBadSealTimeFmt =
    "封印日時 %1 は日時ではありません（YYYY-MM-DDTHH:MM:SSZ）。";
/// %1 the entry's id.
inline constexpr const char* kNoEntryFmt = "記録 %1 はありません。";
/// %1 the entry's id.
inline constexpr const char* kNothingToClaimFmt = "記録 %1 に未受取の当選はありません。";
/// %1 the entry's id.
inline constexpr const char* kNothingToUnclaimFmt = "記録 %1 に受取済みの当選はありません。";
/// %1 the day bought, %2 the first draw, %3 its date.
inline constexpr const char* kBoughtAfterDrawFmt =
    "購入日 %1 は第 %2 回の抽選日 %3 より後です。抽選の後には購入できません。"
    "購入日か回号を確かめてください。何も記録していません。";
/// %1 the repeated bets ("122（122 212 221）" joined by "、"), %2 the patterns beyond one per
/// bet, %3 the extra yen.
inline constexpr const char* kRepeatsFmt =
    "同じ買い目を重ねて買っています：%1。重複 %2 点で、%3 円が余分です"
    "（ボックスは K削減で同じ組合せを除けます）。";
/// %1 how many more repeated bets are not named.
inline constexpr const char* kMoreRepeatsFmt = "ほか %1 組";
/// %1 the entry's id.
inline constexpr const char* kForecastNotRemovableFmt =
    "記録 %1 は封印した予想のため削除できません。";
inline constexpr const char* kBadBudget = "月の予算は 0 以上の金額（円）で指定してください。";
/// %1 the draw.
inline constexpr const char* kDrawAlreadyKnownFmt =
    "第 %1 回の抽選結果はすでにデータベースにあるため、予想として封印できません。";
/// %1 the draw.
inline constexpr const char* kDrawHeldInStoreFmt =
    "第 %1 回の抽選日か賞金が記録ファイルにあり、抽選済みのため、予想として封印できません。";
inline constexpr const char* kAmountTooLarge =
    "金額の合計が大きすぎて計算できません。記録ファイルの金額が壊れている可能性があります。";
/// %1 the draw, %2 the draw database's file.
inline constexpr const char* kNoDrawsToSealFmt =
    "データベース %2 に抽選結果がないため、第 %1 回がまだ抽選前か確かめられません。"
    "抽選結果を取り込んだデータベースを指定してから封印してください。";
/// %1 the store's file.
inline constexpr const char* kNoStoreToBackUpFmt =
    "記録ファイル %1 がないため、バックアップするものがありません。";
/// %1 the entry's id (recorded).
inline constexpr const char* kBudgetNotCheckedFmt =
    "記録 %1 は保存しました。月の予算を超えていないかは確かめられませんでした。";
/// %1 the entry's id (recorded).
inline constexpr const char* kNotJudgedYetFmt =
    "記録 %1 は保存しました。すでに抽選された回は判定できませんでした"
    "（plimora-cli ledger judge で判定できます）。";
/// %1 the month ("2026-12"), %2 spent in it, %3 the budget.
inline constexpr const char* kOverBudgetFmt = "%1 の購入額 %2 円が月の予算 %3 円を超えました。";

/// %1 the first forecast's id.
inline constexpr const char* kChainBrokenFmt =
    "封印した予想（記録 %1）が封印したときと違います。内容か順序が変更されています。";

/// %1 the rule's id.
inline constexpr const char* kRuleChainBrokenFmt =
    "封印した条件 %1 が封印したときと違います。内容か順序が変更されています。";

// Sealed rules (condition sets).
inline constexpr const char* kNoConditionsToSeal =
    "封印する条件がありません。数字を絞り込む条件を 1 つ以上指定してください。";
inline constexpr const char* kRuleKeepsNothing =
    "条件に合う数字が 1 つもないため、封印できません。条件をゆるめてください。";
/// %1 the rule's id.
inline constexpr const char* kNoRuleFmt = "封印した条件 %1 はありません。";
/// %1 the rule's id.
inline constexpr const char* kRuleChangedFmt =
    "封印した条件 %1 の内容が封印したときのハッシュと合いません。封印の後に変更されているため、"
    "この封印では確かめられません。";
/// %1 the rule's id, %2 the conditions given, %3 the sealed ones (both as the command line
/// writes them).
inline constexpr const char* kRuleMismatchFmt =
    "指定した条件（%2）は封印した条件 %1（%3）と違います（ハッシュが一致しません）。"
    "封印した条件のまま確かめるか、新しい条件を封印して、その後の抽選で確かめてください。";
/// Stands for the conditions in kRuleMismatchFmt when none narrows anything.
inline constexpr const char* kNoConditionsGiven = "絞り込みなし";

/// %1 the forecast's id, %2 the draw, %3 the database's winning number.
inline constexpr const char* kResultMismatchFmt =
    "封印した予想（記録 %1）の判定結果が第 %2 回の当せん番号 %3 と合いません。"
    "判定結果が変更されています。";

/// What is wrong with a damaged row of the ledger's tables.
inline constexpr const char* kStoredBadId = "番号が正しくありません";
inline constexpr const char* kStoredBadKind = "種類が 0（購入）か 1（予想）ではありません";
inline constexpr const char* kStoredBadDay = "購入日が日付ではありません";
inline constexpr const char* kStoredBadDraws = "回号か継続回数が範囲外です";
inline constexpr const char* kStoredBadBet = "申込タイプが 0〜3 ではありません";
inline constexpr const char* kStoredBadUnits = "口数が 1〜10 ではありません";
inline constexpr const char* kStoredBadPatterns = "買い目が正しくありません";
inline constexpr const char* kStoredBadText =
    "文字列の列に文字列以外の値か UTF-8 でない文字があります";
inline constexpr const char* kStoredBadSealTime = "封印日時が日時ではありません";
inline constexpr const char* kStoredBadConditions = "条件がコマンドラインの形で書かれていません";
inline constexpr const char* kStoredBadPlace = "封印の順番が正しくありません";
inline constexpr const char* kStoredBadResult =
    "当せん番号・当たり数・当せん額のいずれかが範囲外です";

/// %1 the sheet, %2 the row, %3 the column, %4 the text's length, %5 the cell's limit, %6 the
/// mark that ends the shortened text.
inline constexpr const char* kCellShortenedFmt =
    "シート「%1」の %2 行目「%3」は %4 文字あり、Excel のセルの上限 %5 文字を超えるため、"
    "途中までを書き出し、末尾に「%6」と記しました。全文は CSV で書き出せます。";

/// What Store::Change was saving, for its error message.
inline constexpr const char* kWhatEntry = "購入記録";
inline constexpr const char* kWhatForecast = "封印した予想";
inline constexpr const char* kWhatRule = "封印した条件";
inline constexpr const char* kWhatJudgement = "判定結果";
inline constexpr const char* kWhatClaim = "受取済みの印";
inline constexpr const char* kWhatUnclaim = "受取済みの取り消し";
inline constexpr const char* kWhatRemoval = "記録の削除";
inline constexpr const char* kWhatBudget = "月の予算";

/// EntryStateLabel in the order of EntryState.
inline constexpr const char* kStateLabels[3] = {"未抽選", "賞金未登録", "判定済み"};

}  // namespace plimora::msg::ledger
