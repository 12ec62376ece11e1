#pragma once
// Every text the store gives back to whoever shows it.

namespace plimora::msg::store {

/// %1 the store's file, %2 SQLite's own words.
inline constexpr const char* kCannotOpenFmt = "記録ファイル %1 を開けません（%2）。";
/// %1 the store's file, %2 what was being done, %3 SQLite's own words.
inline constexpr const char* kCannotWriteFmt = "記録ファイル %1 に%2を保存できません（%3）。";
/// %1 the store's file, %2 SQLite's own words.
inline constexpr const char* kCannotReadFmt = "記録ファイル %1 を読めません（%2）。";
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

/// What Write() was saving, for kCannotWriteFmt.
inline constexpr const char* kWhatSchema = "形式の更新";
inline constexpr const char* kWhatDrawDates = "抽選日";
inline constexpr const char* kWhatPayouts = "賞金";

}  // namespace plimora::msg::store
