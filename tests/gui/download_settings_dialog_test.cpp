// "ダウンロード設定" driven through its edit: a host the download could not use is refused with
// the reason, and the stored setting stays as it was.

#include "gui/common/download_settings_dialog.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/common/app_settings.h"
#include "helpers/recording_message_boxes.h"

using plimora::gui::AppSettings;
using plimora::gui::DownloadSettingsDialog;
using plimora::gui::test::RecordingMessageBoxes;

class DownloadSettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void typedHostIsCheckedBeforeItIsStored() {
    const struct {
      const char* typed;
      const char* message;  // empty: stored
      const char* stored;
    } cases[] = {
        {"results.example.jp:8080", "", "results.example.jp:8080"},
        {"", "", ""},
        {"h:99999",
         "結果サーバー「h:99999」は正しくありません。ポート番号は 1～65535 の数字で書いてくださ"
         "い。\nホスト名か、ホスト名:ポート番号（ポート番号は 1～65535）を入力してください。",
         "kept.example.jp"},
        // A placeholder typed as part of the host is shown as typed.
        {"a%2b",
         "結果サーバー「a%2b」は正しくありません。ホスト名に使えない文字があります（使えるのは英"
         "数字と「-」「.」「_」です）。\nホスト名か、ホスト名:ポート番号（ポート番号は 1～65535）"
         "を入力してください。",
         "kept.example.jp"},
    };
    for (const auto& c : cases) {
      QTemporaryDir dir;
      AppSettings settings(dir.filePath(QStringLiteral("plimorasys.ini")));
      settings.setResultsHost("kept.example.jp");
      RecordingMessageBoxes boxes;
      DownloadSettingsDialog dialog(settings, boxes);
      dialog.findChild<QLineEdit*>(QStringLiteral("resultsHostEdit"))
          ->setText(QString::fromUtf8(c.typed));
      dialog.accept();
      QCOMPARE(boxes.last(), QString::fromUtf8(c.message));
      QCOMPARE(settings.resultsHost(), std::string(c.stored));
    }
  }
};

QTEST_MAIN(DownloadSettingsDialogTest)
#include "download_settings_dialog_test.moc"
