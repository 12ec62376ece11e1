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

inline constexpr const char* kFileOpenFailed = "ファイルオープン失敗";
inline constexpr const char* kDownloadComplete = "ダウンロード完了。";

}  // namespace plimora::gui::dbtext
