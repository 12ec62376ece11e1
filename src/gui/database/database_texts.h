#pragma once
// The database dialog's own caption, labels and buttons, and the messages only it and its CSV
// commands show; the messages the core gives back live in core/database/messages.h.

#include "gui/common/texts.h"

namespace plimora::gui::text::database {

inline constexpr const char* kCaption = "データベースの管理";
inline constexpr const char* kButtonAdd = "追加";
inline constexpr const char* kButtonChange = "変更";
inline constexpr const char* kButtonDelete = "削除";
inline constexpr const char* kSelectDataToDelete = "削除するデータを選択してください。";
/// %1 the draw number, %2 its winning number.
inline constexpr const char* kAskDeleteFmt =
    "第%1回（当選数字 %2）をデータベースから削除しますか？\n削除した回は元に戻せません。";
inline constexpr const char* kButtonDownload = "DL";
inline constexpr const char* kButtonAutoUpdate = "自動更新";
inline constexpr const char* kLabelDatabaseFile = "使用中のデータベースファイル：";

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

inline constexpr const char* kDownloadComplete = "ダウンロード完了。";

// The 「賞金…」 button and its dialog: a draw's five prizes and its date, typed.
inline constexpr const char* kButtonPrizes = "賞金…";
inline constexpr const char* kSelectDataForPrizes = "賞金を入力する回を選択してください。";
/// "%1" the draw, "%2" its winning number.
inline constexpr const char* kPrizeEntryCaptionFmt = "第%1回（%2）の賞金";
inline constexpr const char* kPrizeKindLabels[5] = {"ストレート", "ボックス", "セット(ストレート)",
                                                    "セット(ボックス)", "ミニ"};
inline constexpr const char* kDrawDateLabel = "抽選日";
inline constexpr const char* kPrizeEntryHint =
    "1口あたりの賞金（円）。売られなかった種類・該当なしは - か空欄。";
inline constexpr const char* kBadDrawDate = "抽選日は YYYY-MM-DD で、実在する日を入力してください。";
/// "%1" the draw.
inline constexpr const char* kPrizesStoredFmt = "第%1回の賞金と抽選日を記録ファイルに保存しました。";

// The CSV commands ("CSV取込…", "CSV出力…").
inline constexpr const char* kImportButton = "CSV取込…";
inline constexpr const char* kExportButton = "CSV出力…";
inline constexpr const char* kOpenFilter = "CSV ファイル (*.csv *.txt);;すべてのファイル (*)";
inline constexpr const char* kSaveFilter = "CSV ファイル (*.csv)";
inline constexpr const char* kSuggestedName = "numbers3-draws.csv";
inline constexpr const char* kReading = "CSV ファイルを読み込んでいます…";
inline constexpr const char* kAskValidRowsOnly =
    "読み込めない行があります。読み込める行だけを取り込みますか？";
inline constexpr const char* kAskReplaceConflicts =
    "当選数字が食い違う開催回を、ファイルの当選数字で置き換えますか？\n"
    "（「いいえ」：登録済みの当選数字のまま、新しい開催回だけを追加します）";
inline constexpr const char* kAskSave = "取り込んでデータベースに保存しますか？";
inline constexpr const char* kNothingToImport = "取り込む新しい当選データはありません。";
inline constexpr const char* kAskSaveExtras =
    "取り込む新しい当選データはありません。ファイルの抽選日と賞金を記録ファイルに保存しますか？";
/// "%1" is how many draws were written.
inline constexpr const char* kExportedFmt = "%1 件の当選データを書き出しました。";

inline constexpr const char* kDrawListName = "開催回と当選数字の一覧";
inline constexpr const char* kDatabaseFileName = "使用中のデータベース";
}  // namespace plimora::gui::text::database
