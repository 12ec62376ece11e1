#include "gui/prediction/prediction_commands.h"

#include <QDialog>

#include "core/analysis/digit_statistics.h"
#include "core/workbench/document.h"
#include "gui/common/message_box.h"
#include "gui/prediction/digit_prediction_dialog.h"
#include "gui/prediction/pattern_prediction_dialog.h"
#include "gui/prediction/prediction_extraction_dialog.h"
#include "gui/prediction/prediction_texts.h"
#include "gui/workbench/workbench_form.h"

namespace plimora::gui {

namespace t = text::prediction;

PredictionCommands::PredictionCommands(WorkbenchForm& form, plimora::Document& doc,
                                       MessageBoxes& boxes, AnalysedDatabase analysed,
                                       QWidget* parent)
    : QObject(parent),
      form_(form),
      doc_(doc),
      boxes_(boxes),
      analysed_(std::move(analysed)),
      parent_(parent),
      exec_([](QDialog& dialog) { return dialog.exec(); }) {}

std::optional<plimora::DrawDatabase> PredictionCommands::copyForWindow() const {
  const plimora::DrawDatabase* source = analysed_ ? analysed_() : nullptr;
  if (source == nullptr || !form_.analysisAvailable()) return std::nullopt;
  plimora::DrawDatabase copy;
  copy.drawNumbers = source->drawNumbers;
  copy.winningNumbers = source->winningNumbers;
  copy.statistics = plimora::PredictionCopy(source->statistics);
  return copy;
}

bool PredictionCommands::formIsFree() {
  if (!form_.isBusy()) return true;
  boxes_.warning(
      parent_,
      QString::fromUtf8(t::kApplyWhileBusyFmt).arg(QString::fromUtf8(text::kRetryWhenDone)));
  return false;
}

QString PredictionCommands::presetDrawNumber(const plimora::DrawDatabase& db) const {
  QString typed = form_.drawNumberText();
  if (!typed.isEmpty() || db.empty()) return typed;
  return QString::fromStdString(db.NextDrawNumber());
}

void PredictionCommands::digitPrediction() {
  std::optional<plimora::DrawDatabase> db = copyForWindow();
  if (!db) return;
  const QString draw = presetDrawNumber(*db);
  DigitPredictionDialog dialog(std::move(*db), draw,
                               form_.hasLastPrediction() ? &form_.lastPrediction() : nullptr,
                               boxes_, parent_);
  const int code = exec_(dialog);
  // A result made and then cancelled is still shown the next time.
  if (dialog.hasPrediction()) form_.setLastPrediction(dialog.predictedDigits());
  if (code == QDialog::Accepted && formIsFree()) {
    form_.applyDigitPrediction(dialog.drawNumberText(), dialog.predictedDigits());
  }
}

void PredictionCommands::patternPrediction() {
  std::optional<plimora::DrawDatabase> db = copyForWindow();
  if (!db) return;
  const QString draw = presetDrawNumber(*db);
  PatternPredictionDialog dialog(std::move(*db), draw, doc_.m_nBetType, boxes_, parent_);
  if (exec_(dialog) == QDialog::Accepted && formIsFree()) {
    form_.applyPatternPrediction(dialog.drawNumberText(), dialog.predictedPatterns(),
                                 dialog.betType());
  }
}

void PredictionCommands::predictionExtraction() {
  std::optional<plimora::DrawDatabase> db = copyForWindow();
  if (!db) return;
  const QString draw = presetDrawNumber(*db);
  PredictionExtractionDialog dialog(std::move(*db), draw, doc_.m_nBetType, doc_.m_patterns, boxes_,
                                    parent_);
  if (exec_(dialog) == QDialog::Accepted && formIsFree()) {
    form_.applyPredictionExtraction(dialog.drawNumberText(), dialog.workingList(),
                                    dialog.betType());
  }
}

}  // namespace plimora::gui
