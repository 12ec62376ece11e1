#pragma once
// The axis-digit dialog of "軸数字抽出": one digit-only edit per position. It only collects the
// three texts; the form checks them.

#include <QDialog>
#include <QString>
#include <array>

class QLineEdit;

namespace plimora::gui {

class AxisDigitsDialog : public QDialog {
  Q_OBJECT

 public:
  /// `texts` pre-fill the edits (hundreds, tens, ones).
  explicit AxisDigitsDialog(const std::array<QString, 3>& texts, QWidget* parent = nullptr);

  /// The three texts as typed (hundreds, tens, ones).
  std::array<QString, 3> texts() const;

 private:
  std::array<QLineEdit*, 3> edits_{};
};

}  // namespace plimora::gui
