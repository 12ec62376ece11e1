#pragma once
// Every user-visible text of the draw database, the result download and the database dialog.

// A namespace of its own: the workbench's texts live in plimora::msg and a few are equal.
namespace plimora::msg::db {

// Database file.
inline constexpr const char* kOutOfMemory = "メモリ不足エラーです。";
inline constexpr const char* kFileOpenFailed = "ファイルオープン失敗";
/// The damaged-file warning: prefix + database path + middle + draws kept + backup + backup
/// path + suffix.
inline constexpr const char* kDatabaseDamagedPrefix = "データベースファイル ";
inline constexpr const char* kDatabaseDamagedMiddle = " は壊れていました。読み込めた ";
inline constexpr const char* kDatabaseDamagedBackup =
    " 件の当選データだけを使います。\n元のファイルは ";
inline constexpr const char* kDatabaseDamagedSuffix = " に保存しました。";

// Download from the workbench.
inline constexpr const char* kEnterDrawNumber = "開催回を入力してください。";
inline constexpr const char* kInvalidValue = "入力された値は正しくありません。";
inline constexpr const char* kStatusConnecting = "接続中";
inline constexpr const char* kStatusDownloaded = "ダウンロード完了";
inline constexpr const char* kStatusDownloadFailed = "ダウンロード失敗";

// Download errors.
inline constexpr const char* kNoResultsHost =
    "結果サーバーが設定されていません。plimorasys.ini の [DL] セクションに resultsHost "
    "を設定してください。";
/// prefix + host + suffix.
inline constexpr const char* kBadResultsHostPrefix = "結果サーバーの設定 \"";
inline constexpr const char* kBadResultsHostSuffix =
    "\" は正しくありません。plimorasys.ini の [DL] セクションの resultsHost "
    "にはホスト名（必要ならホスト名:ポート番号）だけを書いてください。";
/// prefix + host + middle + libcurl's error text.
inline constexpr const char* kNetworkErrorPrefix = "結果サーバー ";
inline constexpr const char* kNetworkErrorMiddle = " との通信でエラーが発生しました。\n";
inline constexpr const char* kPageTooLarge = "ページが大きすぎます。";

// Database dialog.
inline constexpr const char* kDatabaseDialogTitle = "データベースの管理";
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
inline constexpr const char* kDuplicateDraw = "開催回が重複しています。";
inline constexpr const char* kSelectDataToUpdate = "更新するデータを選択してください。";
inline constexpr const char* kDigitsNotEntered = "数字が正しく入力されていません。";
inline constexpr const char* kDownloadComplete = "ダウンロード完了。";
inline constexpr const char* kUpdateComplete = "更新完了。";
inline constexpr const char* kDownloadFailed = "ダウンロードに失敗しました。";
/// The first draw number the automatic update tries.
inline constexpr const char* kAutoUpdateFirstDraw = "1030";

}  // namespace plimora::msg::db
