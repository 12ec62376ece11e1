#pragma once
// Every text the store gives back to whoever shows it.

namespace plimora::msg::store {

// SQLite's own words come last, after what happened and what to do in Japanese.
/// %1 the store's file, %2 SQLite's (or the system's) own words.
inline constexpr const char* kCannotOpenFmt =
    "記録ファイル %1 を開けません。ファイルとそのフォルダーの場所と権限を確かめてください（%2）。";
/// %1 the store's file, %2 what was being done, %3 SQLite's own words.
inline constexpr const char* kCannotWriteFmt =
    "記録ファイル %1 に%2を保存できません。変更は保存されていません。空き容量とファイル（-wal、"
    "-shm を含む）の書き込み権限を確かめてください（%3）。";
/// %1 the store's file, %2 SQLite's own words.
inline constexpr const char* kCannotReadFmt =
    "記録ファイル %1 を読めません。ファイルが壊れていないか確かめてください（%2）。";
/// %1 the path given.
inline constexpr const char* kNotAFileFmt =
    "%1 は通常のファイルではない（フォルダーやデバイス）ため、記録ファイルとして使えません。"
    "何も変更していません。";
/// %1 the path given.
inline constexpr const char* kDanglingLinkFmt =
    "記録ファイル %1 はリンクですが、リンク先がありません。リンク先を作らずに中止しました。";
/// %1 the store's file, %2 its schema version.
inline constexpr const char* kUnknownSchemaFmt =
    "記録ファイル %1 の形式番号 %2 は Plimora の記録ファイルのものではありません。"
    "ファイルは変更していません。";
/// %1 the store's file, %2 the table, %3 the row (its id or draw), %4 what is wrong.
inline constexpr const char* kDamagedRowFmt =
    "記録ファイル %1 の表 %2 の行 %3 が壊れています（%4）。ほかのプログラムで変更された可能性が"
    "あります。ファイルは変更していません。バックアップから戻してください。";
/// %1 the store's file, %2 the copy, %3 the reason.
inline constexpr const char* kCannotBackUpFmt =
    "記録ファイル %1 を %2 にバックアップできません。元のファイルは変更していません（%3）。";

/// %1 the output path, %2 the file in use it names.
inline constexpr const char* kOutputInUseFmt =
    "出力先 %1 は使用中のファイル %2 です。上書きすると失われるため、何も書き込んでいません。"
    "別のファイル名を指定してください。";
/// %1 the output path, %2 what the file holds (kKind…).
inline constexpr const char* kOutputIsOursFmt =
    "出力先 %1 には%2が入っています。上書きすると失われるため、何も書き込んでいません。"
    "別のファイル名を指定してください。";
inline constexpr const char* kKindSqlite = "SQLite データベース（記録ファイルかそのコピー）";
inline constexpr const char* kKindDrawDatabase = "抽選データベース";
inline constexpr const char* kKindDocument = ".plm 文書";

/// What is wrong with a damaged row, for kDamagedRowFmt.
inline constexpr const char* kBadDraw = "回号が範囲外です";
inline constexpr const char* kBadDate = "抽選日が日付ではありません";
inline constexpr const char* kBadWinningNumber = "当せん番号が 3 桁の数字ではありません";
inline constexpr const char* kBadPrizeKind = "賞の種類が 0〜4 ではありません";
inline constexpr const char* kBadPrize = "賞金が範囲外です";
inline constexpr const char* kBadWinners = "当せん口数が範囲外です";
/// %1 the store's file, %2 the seconds waited.
inline constexpr const char* kBusyFmt =
    "記録ファイル %1 はほかのプログラムが書き込み中のため、%2 秒待っても保存できませんでした。"
    "何も変更していません。しばらくしてからもう一度実行してください。";
/// %1 the store's file, %2 its schema version, %3 the newest this program knows.
inline constexpr const char* kNewerSchemaFmt =
    "記録ファイル %1 は新しいバージョンの Plimora で作られています（形式 %2、このプログラムは "
    "%3 まで）。ファイルは変更していません。";

/// After an import that brought dates or prizes: %1 the store, %2 dates, %3 draws' prizes.
inline constexpr const char* kStoredExtrasFmt =
    "記録ファイル %1 に保存：抽選日 %2 件、賞金 %3 回分";

/// A download brought other prizes than the store held: %1 draw, %2 held, %3 downloaded.
inline constexpr const char* kPrizesKeptFmt =
    "第%1回の賞金は記録ファイルの値を残しました（記録：%2、ダウンロード：%3）。";
/// 該当なし in a prize list: nobody won the kind, or it was not sold.
inline constexpr const char* kNoWinner = "該当なし";

/// A typed prize out of bounds: %1 the kind's limit.
inline constexpr const char* kBadTypedPrizeFmt =
    "賞金は 0 以上の整数で、%1 円以下にしてください（売られなかった種類は - か空欄）。";

/// What Write() was saving, for kCannotWriteFmt.
inline constexpr const char* kWhatSchema = "形式の更新";
inline constexpr const char* kWhatDrawDates = "抽選日";
inline constexpr const char* kWhatPayouts = "賞金";

}  // namespace plimora::msg::store
