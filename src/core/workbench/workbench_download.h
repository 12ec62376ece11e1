#pragma once
// The workbench's "抽選結果のダウンロード" command before its worker starts: the checks of the
// draw-number field. Shared by the form and the command-line tool.

#include <optional>
#include <string>

namespace plimora {

/// "開催回を入力してください。" for an empty draw number, "入力された値は正しくありません。" when
/// its DrawValue is not positive; nothing when the download may start.
std::optional<std::string> CheckWorkbenchDownload(const std::string& drawNumber);

}  // namespace plimora
