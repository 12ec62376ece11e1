#pragma once
// "条件で絞り込み": the conditions of a 3-digit list, with what they keep counted as they
// change, and the audit of the set over the last draws of the database, in plain words.

#include <QDialog>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/fairness/fairness.h"
#include "core/ledger/sealed_rule.h"
#include "core/workbench/conditions.h"
#include "core/workbench/document.h"
#include "core/workbench/number_features.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace plimora::gui {

class MessageBoxes;

class ConditionsDialog : public QDialog {
  Q_OBJECT
 public:
  /// `winners`: the database's winning numbers in draw order (may be empty); `initial`: the
  /// conditions to start from; `forGeneration`: whether they already cut generated lists.
  ConditionsDialog(const plimora::Document& doc, std::vector<plimora::NumberDigits> winners,
                   const plimora::Conditions& initial, bool forGeneration,
                   QWidget* parent = nullptr);

  /// The conditions as the controls set them.
  plimora::Conditions conditions() const;
  /// "パターン作成にもこの条件を使う" is ticked.
  bool useForGeneration() const;

  /// Offers sealing the conditions in the store at `storePath` (created by the first seal) and
  /// the honest audit of a sealed rule: over the draws of `run` dated after its seal, as the
  /// store dates them. Without it the dialog offers neither. Refusals are told through `boxes`.
  void enableSeals(std::string storePath, plimora::WinningRun run, MessageBoxes& boxes);

 private:
  void buildUi(const plimora::Conditions& initial, bool forGeneration);
  void refresh();
  void setControls(const plimora::Conditions& conditions);
  /// Reads the sealed rules and the draw dates again, choosing rule `select` (0: the last).
  void reloadSeals(int64_t select);
  void sealConditions();
  void refreshSealedAudit();

  const plimora::Document& doc_;
  std::vector<plimora::NumberDigits> winners_;
  QSpinBox* sumLow_ = nullptr;
  QSpinBox* sumHigh_ = nullptr;
  QSpinBox* spreadLow_ = nullptr;
  QSpinBox* spreadHigh_ = nullptr;
  std::array<QCheckBox*, 10> rootSums_{};
  std::array<QCheckBox*, 8> oddEven_{};
  std::array<QCheckBox*, 8> highLow_{};
  std::array<QCheckBox*, 3> kinds_{};
  QLabel* keptLabel_ = nullptr;
  QLabel* patternsLabel_ = nullptr;
  QSpinBox* auditDraws_ = nullptr;
  QLabel* auditLabel_ = nullptr;
  QLabel* auditDetail_ = nullptr;
  QCheckBox* forGeneration_ = nullptr;
  QLabel* notice_ = nullptr;  // what the conditions do that the player may not have meant
  QPushButton* okButton_ = nullptr;

  // The sealed rules (shown once enableSeals is called).
  std::string storePath_;
  plimora::WinningRun run_;
  MessageBoxes* boxes_ = nullptr;
  std::vector<plimora::SealedRule> rules_;
  std::map<int, int> dates_;
  QGroupBox* sealGroup_ = nullptr;
  QPushButton* sealButton_ = nullptr;
  QComboBox* sealCombo_ = nullptr;
  QPushButton* useSealButton_ = nullptr;
  QLabel* sealedAudit_ = nullptr;
};

}  // namespace plimora::gui
