#pragma once
// 「この買い目を記録」 and 「予想として封印」: the draw (and for a purchase the consecutive draws,
// the units per pattern, the day bought and a note) of the active list about to be recorded,
// with its cost.

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>

#include "core/ledger/ledger.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace plimora::gui {

class LedgerRecordDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { Purchase, Seal };
  /// `list` is what will be recorded; `firstDraw` and `draws` the proposed values.
  LedgerRecordDialog(Mode mode, plimora::LedgerList list, int firstDraw, int draws, QDate today,
                     QWidget* parent = nullptr);

  int firstDraw() const;
  int draws() const;
  /// Units per pattern: the document's, as the player may change them for this purchase.
  int units() const;
  QDate bought() const;
  QString note() const;
  /// "200 円 × 2 口 × 15 点 × 3 回 ＝ 18,000 円" for the values shown.
  QString costText() const;

  /// Run when OK is pressed: the dialog closes only when it returns true, so that a refusal
  /// (told by `check` itself) leaves the values there to correct.
  void setAcceptCheck(std::function<bool()> check);
  void accept() override;

 private:
  void updateCost();

  std::function<bool()> acceptCheck_;

  Mode mode_;
  plimora::LedgerList list_;
  QSpinBox* firstDraw_ = nullptr;
  QSpinBox* draws_ = nullptr;
  QSpinBox* units_ = nullptr;
  QDateEdit* bought_ = nullptr;
  QLineEdit* note_ = nullptr;
  QLabel* cost_ = nullptr;
};

}  // namespace plimora::gui
