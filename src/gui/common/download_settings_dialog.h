#pragma once
// "ダウンロード設定": the results host (host or host:port) that downloads fetch from, checked
// before it is stored.

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

namespace plimora::gui {

class AppSettings;
class MessageBoxes;

class DownloadSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  DownloadSettingsDialog(AppSettings& settings, MessageBoxes& boxes, QWidget* parent = nullptr);

  /// OK: an empty text clears the setting; anything else must be a host the download accepts.
  void accept() override;

 private:
  AppSettings& settings_;
  MessageBoxes& boxes_;
  QLineEdit* hostEdit_ = nullptr;
};

/// The one message to show before a download with `host`, or nothing when it can start:
/// where to set a missing host, or that the stored one is not usable.
std::optional<QString> resultsHostProblem(const std::string& host);

}  // namespace plimora::gui
