#pragma once
// Every message box of the application goes through this interface, so tests can answer them
// without a modal box ever blocking.

#include <QString>

class QWidget;

namespace plimora::gui {

class MessageBoxes {
 public:
  enum class Answer { Yes, No, Cancel, Ok };
  virtual ~MessageBoxes() = default;
  /// Warning icon, OK button: refusals and failures.
  virtual void Warning(QWidget* parent, const QString& text) = 0;
  /// Information icon, OK button: completion of dialog operations.
  virtual void Information(QWidget* parent, const QString& text) = 0;
  /// Error icon, OK button: file and network errors.
  virtual void Critical(QWidget* parent, const QString& text) = 0;
  /// Yes / No / Cancel question (the unsaved-changes question).
  virtual Answer Question(QWidget* parent, const QString& text) = 0;
};

/// The real boxes (QMessageBox), titled "Plimora".
class QtMessageBoxes : public MessageBoxes {
 public:
  void Warning(QWidget* parent, const QString& text) override;
  void Information(QWidget* parent, const QString& text) override;
  void Critical(QWidget* parent, const QString& text) override;
  Answer Question(QWidget* parent, const QString& text) override;
};

}  // namespace plimora::gui
