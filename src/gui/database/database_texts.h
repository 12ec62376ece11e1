#pragma once
// The database dialog's own caption, labels and buttons, and the messages only it shows; the
// messages the core gives back live in core/database/messages.h.

namespace plimora::gui::dbtext {

inline constexpr const char* kCaption = "データベースの管理";
inline constexpr const char* kColumnDrawNumber = "開催回";
inline constexpr const char* kColumnWinningNumber = "当選数字";
inline constexpr const char* kLabelWinningNumber = "当選数字：";
inline constexpr const char* kLabelDrawPrefix = "第";
inline constexpr const char* kLabelDrawSuffix = "回";
inline constexpr const char* kButtonAdd = "追加";
inline constexpr const char* kButtonChange = "変更";
inline constexpr const char* kButtonDownload = "DL";
inline constexpr const char* kButtonAutoUpdate = "自動更新";
inline constexpr const char* kButtonClose = "終了";
inline constexpr const char* kLabelDatabaseFile = "使用中のデータベースファイル：";
inline constexpr const char* kButtonStop = "中止";

// The progress line under the buttons while a download runs.
/// "%1" is the draw being fetched.
inline constexpr const char* kProgressDrawFmt = "第%1回をダウンロード中…";
/// "%1" is the draw being fetched.
inline constexpr const char* kProgressAutoUpdateFmt = "自動更新：第%1回";
/// "%1" is how many draws the update found so far.
inline constexpr const char* kProgressFoundFmt = "%1 回分取得済み";
/// "%1" year, "%2" month of the page asked for; "%3" its number, "%4" the pages searched at most.
inline constexpr const char* kProgressPageFmt = "%1年%2月のページ（%3/%4）";
inline constexpr const char* kProgressStopping = "中止しています…";
inline constexpr const char* kDownloadStopped = "ダウンロードを中止しました。";
/// "%1" is how many draws the update found and saved before it was stopped.
inline constexpr const char* kAutoUpdateStoppedFmt =
    "自動更新を中止しました。\n%1 回分を保存しました。";

inline constexpr const char* kFileOpenFailed = "ファイルオープン失敗";
inline constexpr const char* kDownloadComplete = "ダウンロード完了。";

}  // namespace plimora::gui::dbtext
