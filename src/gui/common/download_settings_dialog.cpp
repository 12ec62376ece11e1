/*
 * Lets the user edit the stored results host, and words the message for a stored host that cannot
 * be used for a download. The edit starts from the settings; OK trims the text, checks it and
 * writes it back, and closes the dialog only once the write succeeded. Both paths judge a host by
 * plimora::ResultsHostProblem() but differ on an empty one: the dialog stores it, while the free
 * function reports it as not set.
 */
#include "gui/common/download_settings_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/database/result_download.h"
#include "gui/common/app_settings.h"
#include "gui/common/common_texts.h"
#include "gui/common/message_box.h"
#include "gui/common/panel_colour.h"

namespace plimora::gui {

namespace t = text::common;

namespace {
QString qText(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

DownloadSettingsDialog::DownloadSettingsDialog(AppSettings& settings, MessageBoxes& boxes,
                                               QWidget* parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
  setObjectName(QStringLiteral("downloadSettingsDialog"));
  setWindowTitle(qText(t::kDownloadSettingsCaption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setPanelBackground(this);

  auto* label = new QLabel(qText(t::kResultsHostLabel), this);
  hostEdit_ = new QLineEdit(QString::fromStdString(settings_.resultsHost()), this);
  hostEdit_->setObjectName(QStringLiteral("resultsHostEdit"));
  hostEdit_->setMinimumWidth(hostEdit_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
  label->setBuddy(hostEdit_);
  auto* example = new QLabel(qText(t::kResultsHostExample), this);
  example->setObjectName(QStringLiteral("resultsHostExample"));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(qText(text::kOk), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("downloadSettingsOk"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(qText(text::kCancel), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("downloadSettingsCancel"));
  // Goes to the override, so pressing OK runs the check and the write before the dialog can close.
  connect(buttons, &QDialogButtonBox::accepted, this, &DownloadSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(hostEdit_);
  layout->addWidget(example);
  layout->addWidget(buttons);
  // The dialog stays at its size hint and cannot be widened by the user, so the minimum width of
  // the edit, 36 times that of "x", sets how much of a long host is visible.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void DownloadSettingsDialog::accept() {
  const QString host = hostEdit_->text().trimmed();
  // Text of spaces only is empty after trimming, so it skips the check and clears the setting.
  const std::optional<std::string> problem =
      host.isEmpty() ? std::nullopt : plimora::ResultsHostProblem(host.toStdString());
  if (problem) {
    // One pass over both placeholders: a host typed with "%2" in it stays as typed.
    boxes_.warning(this, qText(t::kBadResultsHostFmt).arg(host, QString::fromStdString(*problem)));
    hostEdit_->setFocus();
    hostEdit_->selectAll();
    return;
  }
  try {
    settings_.setResultsHost(host.toStdString());
  } catch (const std::exception& e) {
    // The dialog stays open with the typed host, so the user can try again or cancel.
    boxes_.critical(this, QString::fromUtf8(e.what()));
    return;
  }
  QDialog::accept();
}

// Empty is tested first, so a host that was never set gets its own message instead of being called
// incorrect.
std::optional<QString> resultsHostProblem(const std::string& host) {
  if (host.empty()) return qText(t::kNoResultsHost);
  if (const std::optional<std::string> problem = plimora::ResultsHostProblem(host)) {
    return qText(t::kStoredResultsHostBadFmt)
        .arg(QString::fromStdString(host), QString::fromStdString(*problem));
  }
  return std::nullopt;
}

}  // namespace plimora::gui
