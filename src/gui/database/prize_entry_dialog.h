#pragma once
// The small dialog of the database window's 「賞金…」 button: one draw's five prizes per unit
// and its date, typed by the player, checked as a payouts file's cells are.

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/workbench/lottery.h"

class QLineEdit;

namespace plimora::gui {

class MessageBoxes;

/// What the player typed: the five prizes (a kind left empty or "-" is not sold, 0 yen) when
/// any prize field is filled, and the date ("YYYY-MM-DD") when given.
struct TypedResults {
  std::optional<std::array<int64_t, kPrizeKinds>> prizes;
  std::string date;
};

class PrizeEntryDialog : public QDialog {
  Q_OBJECT
 public:
  /// `draw` and `winning` name the draw in the caption; `held` fills the fields.
  PrizeEntryDialog(MessageBoxes& boxes, const QString& draw, const QString& winning,
                   const TypedResults& held, QWidget* parent = nullptr);

  /// The values typed, once the dialog was accepted.
  const TypedResults& results() const { return results_; }

  /// Checks the fields; a refused value is named in a warning and the dialog stays open.
  void accept() override;

 private:
  MessageBoxes& boxes_;
  std::array<QLineEdit*, kPrizeKinds> prizeEdits_{};
  QLineEdit* dateEdit_ = nullptr;
  TypedResults results_;
};

}  // namespace plimora::gui
