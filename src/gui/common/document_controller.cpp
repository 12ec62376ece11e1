#include "gui/common/document_controller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "core/common/cp932.h"
#include "core/common/file_io.h"
#include "gui/common/app_settings.h"
#include "gui/common/common_texts.h"
#include "gui/common/file_dialogs.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"

namespace plimora::gui {

namespace t = text::common;

namespace {

// "Which file, what is wrong", then the details: the system's cause in Japanese for a file that
// cannot be read or written, the reader's finding for content that is not a document.
QString fileErrorText(const char* headlineFmt, const QString& path, const std::exception& error,
                      const char* contentProblem) {
  QString text = QString::fromUtf8(headlineFmt).arg(QFileInfo(path).fileName());
  const auto* file = dynamic_cast<const plimora::FileError*>(&error);
  if (file != nullptr && file->systemError() != 0) {
    text += QLatin1Char('\n') +
            QString::fromStdString(plimora::SystemErrorText(file->systemError())) +
            QStringLiteral("。");
  } else if (file == nullptr && contentProblem != nullptr) {
    text += QLatin1Char('\n') + QString::fromUtf8(contentProblem);
  }
  text += QStringLiteral("\n\n") +
          QString::fromUtf8(t::kDetailsFmt).arg(QString::fromUtf8(error.what()));
  // A file error's details name the file already.
  if (file == nullptr) text += QLatin1Char('\n') + QDir::toNativeSeparators(path);
  return text;
}

}  // namespace

DocumentController::DocumentController(AppSettings& settings, MessageBoxes& boxes,
                                       FileDialogs& dialogs, QWidget* dialogParent)
    : settings_(settings), boxes_(boxes), dialogs_(dialogs), dialogParent_(dialogParent) {
  doc_.OnNewDocument(settings_.printSettings());
  // The settings are first read here, at start: what they could not give is said once.
  if (const QString notice = settings_.takeNotice(); !notice.isEmpty()) {
    boxes_.warning(dialogParent_, notice);
  }
}

QString DocumentController::displayName() const {
  return path_.isEmpty() ? QString::fromUtf8(t::kUntitled) : QFileInfo(path_).fileName();
}

void DocumentController::setModified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  emit stateChanged();
}

bool DocumentController::refusedForJob() {
  if (!jobRunning_) return false;
  boxes_.warning(
      dialogParent_,
      QString::fromUtf8(t::kBusyRefusalFmt).arg(QString::fromUtf8(text::kRetryWhenDone)));
  return true;
}

bool DocumentController::maybeSave() {
  if (refusedForJob()) return false;
  if (!modified_) return true;
  const QString question = QString::fromUtf8(t::kAskToSaveFmt).arg(displayName());
  switch (boxes_.question(dialogParent_, question)) {
    case MessageBoxes::Answer::Yes:
      return save();
    case MessageBoxes::Answer::No:
      return true;
    default:
      return false;
  }
}

bool DocumentController::newDocument() {
  if (!maybeSave()) return false;
  doc_.DeleteContents();
  doc_.OnNewDocument(settings_.printSettings());
  path_.clear();
  modified_ = false;
  emit documentReset();
  emit stateChanged();
  return true;
}

bool DocumentController::open() {
  if (refusedForJob()) return false;
  const QString directory = path_.isEmpty() ? QDir::currentPath() : QFileInfo(path_).path();
  const QString chosen =
      dialogs_.openFileName(dialogParent_, directory, QString::fromUtf8(t::kFileFilter));
  if (chosen.isEmpty()) return false;
  return openFile(chosen);
}

bool DocumentController::openFile(const QString& path) {
  // The open document's own file is read again too, so its unsaved changes can be dropped.
  if (!maybeSave()) return false;
  return load(path);
}

bool DocumentController::openRecent(int index) {
  const QStringList files = settings_.recentFiles();
  if (index < 0 || index >= files.size()) return false;
  const QString& path = files[index];
  if (!maybeSave()) return false;
  if (load(path)) return true;
  settings_.removeRecentFile(path);
  emit recentFilesChanged();
  return false;
}

bool DocumentController::load(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  std::vector<plimora::ResetPrintSetting> reset;
  try {
    // The core reads into a fresh document first: a damaged file leaves this one as it was.
    reset = doc_.LoadFile(nativePath(absolute));
  } catch (const std::exception& e) {
    boxes_.critical(dialogParent_, fileErrorText(t::kCannotOpenFmt, absolute, e, t::kNotADocument));
    return false;
  }
  adoptFile(absolute, /*reloaded=*/true);
  // Print settings out of range took their defaults; the lists were kept. Said once, over the
  // document the form now shows.
  if (!reset.empty()) {
    const std::string name = QFileInfo(absolute).fileName().toStdString();
    boxes_.warning(dialogParent_,
                   QString::fromStdString(plimora::PrintSettingsResetNotice(name, reset)));
  }
  return true;
}

bool DocumentController::save() {
  if (refusedForJob()) return false;
  if (path_.isEmpty()) return saveAs();
  return saveTo(path_);
}

bool DocumentController::saveAs() {
  if (refusedForJob()) return false;
  const QString suggested =
      path_.isEmpty() ? QString::fromUtf8(t::kUntitled) + t::kFileExtension : path_;
  QString chosen =
      dialogs_.saveFileName(dialogParent_, suggested, QString::fromUtf8(t::kFileFilter));
  if (chosen.isEmpty()) return false;
  if (!chosen.endsWith(QLatin1String(t::kFileExtension), Qt::CaseInsensitive)) {
    chosen += QLatin1String(t::kFileExtension);
  }
  return saveTo(chosen);
}

bool DocumentController::saveTo(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  try {
    // Atomic: a failed write leaves the previous file and the open document untouched.
    doc_.SaveFile(nativePath(absolute));
  } catch (const std::exception& e) {
    const bool encoding = dynamic_cast<const plimora::EncodingError*>(&e) != nullptr;
    boxes_.critical(dialogParent_, fileErrorText(t::kCannotSaveFmt, absolute, e,
                                                 encoding ? t::kCannotEncode : nullptr));
    return false;
  }
  adoptFile(absolute, /*reloaded=*/false);
  return true;
}

void DocumentController::adoptFile(const QString& absolute, bool reloaded) {
  path_ = absolute;
  modified_ = false;
  settings_.addRecentFile(absolute);
  if (reloaded) emit documentReset();
  emit stateChanged();
  emit recentFilesChanged();
}

}  // namespace plimora::gui
