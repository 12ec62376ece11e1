#pragma once
// Every message box of the application goes through this interface, so tests can answer them
// without a modal box ever blocking.

#include <QString>

#include "core/common/error.h"

class QWidget;

namespace plimora::gui {

class MessageBoxes {
 public:
  enum class Answer { Yes, No, Cancel, Ok };
  virtual ~MessageBoxes() = default;
  /// Warning icon, OK button: refusals and failures.
  virtual void warning(QWidget* parent, const QString& text) = 0;
  /// Information icon, OK button: completion of dialog operations.
  virtual void information(QWidget* parent, const QString& text) = 0;
  /// Error icon, OK button: file and network errors.
  virtual void critical(QWidget* parent, const QString& text) = 0;
  /// Yes / No / Cancel question (the unsaved-changes question).
  virtual Answer question(QWidget* parent, const QString& text) = 0;
  /// Yes / No question (はい / いいえ, いいえ the default): true for はい.
  virtual bool confirm(QWidget* parent, const QString& text) = 0;

  /// The box for `error`'s kind: a refusal warns; damaged, busy, newer, I/O and network errors
  /// are errors; a fault of the program says so and asks for a report.
  void error(QWidget* parent, const plimora::Error& error);
};

/// The real boxes (QMessageBox), titled "Plimora".
class QtMessageBoxes : public MessageBoxes {
 public:
  void warning(QWidget* parent, const QString& text) override;
  void information(QWidget* parent, const QString& text) override;
  void critical(QWidget* parent, const QString& text) override;
  Answer question(QWidget* parent, const QString& text) override;
  bool confirm(QWidget* parent, const QString& text) override;
};

}  // namespace plimora::gui
