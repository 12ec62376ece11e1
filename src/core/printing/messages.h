#pragma once
// Every text of the printing subsystem, in one place, exactly as the program writes it. The
// blanks inside the Japanese formats are ideographic spaces (U+3000); report lines end in CR LF
// as the report files do.

namespace plimora::msg {

inline constexpr const char* kPurchaseTitleFmt =
    "第　%s　回　　ナンバーズ3　　購入パターンリスト\r\n\r\n";
inline constexpr const char* kPurchaseCountFmt = "購入パターン数：%d口　　購入金額：%s円\r\n\r\n";
inline constexpr const char* kResultTitleFmt = "第　%s　回　　ナンバーズ3　　結果\r\n\r\n";
inline constexpr const char* kWinningNumberFmt = "当選数字：[ %s ]\r\n\r\n";
inline constexpr const char* kMoneyHeader = "当選金額：\r\n";
/// One line per prize kind: its name padded to one width (kMoneyLineNames), prize, hit count,
/// amount.
inline constexpr const char* kMoneyLineFmt = "　%s：%s円　×　%d口　＝　%s円\r\n";
inline constexpr const char* kMoneyLineNames[5] = {
    "ストレート　　　", "ボックス　　　　", "セットストレート",
    "セットボックス　", "ミニ　　　　　　",
};
inline constexpr const char* kMoneyTotalFmt = "　合計：%s円\r\n\r\n";

/// A report file that cannot be written.
inline constexpr const char* kErrorOccurred = "エラーが発生しました。";
/// A print setting outside its range, and one that is not an integer.
inline constexpr const char* kIntegerRangeFmt = "%d から %d までの整数を入力してください。";
inline constexpr const char* kIntegerRequired = "整数を入力してください。";

}  // namespace plimora::msg
