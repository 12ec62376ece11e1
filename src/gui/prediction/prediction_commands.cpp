/*
 * Runs the prediction windows on the session's analysis and carries their results to the workbench
 * form. Each command gets the usable analysis, works out the draw number to preset, shows its
 * window through exec_ and, on Accepted, passes the window's values to the form. The guards stand
 * after exec_ in one && chain, so a cancelled window brings neither the busy warning nor the
 * question about unsaved work.
 */
#include "gui/prediction/prediction_commands.h"

#include <QDialog>

#include "core/workbench/document.h"
#include "gui/common/analysis_session.h"
#include "gui/common/message_box.h"
#include "gui/prediction/digit_prediction_dialog.h"
#include "gui/prediction/pattern_prediction_dialog.h"
#include "gui/prediction/prediction_extraction_dialog.h"
#include "gui/prediction/prediction_texts.h"
#include "gui/workbench/workbench_form.h"

namespace plimora::gui {

namespace t = text::prediction;

// confirmReplace_ stays empty here, which mayReplaceList takes as consent.
PredictionCommands::PredictionCommands(WorkbenchForm& form, plimora::Document& doc,
                                       MessageBoxes& boxes, AnalysisSession& session,
                                       QWidget* parent)
    : QObject(parent),
      form_(form),
      doc_(doc),
      boxes_(boxes),
      session_(session),
      parent_(parent),
      exec_([](QDialog& dialog) { return dialog.exec(); }) {}

bool PredictionCommands::formIsFree() {
  if (!form_.isBusy()) return true;
  boxes_.warning(
      parent_,
      QString::fromUtf8(t::kApplyWhileBusyFmt).arg(QString::fromUtf8(text::kRetryWhenDone)));
  return false;
}

QString PredictionCommands::presetDrawNumber(const plimora::AnalysedHistory& history) const {
  QString typed = form_.drawNumberText();
  if (history.draws.empty()) return typed;
  // A draw whose result is already in the database is no draw to predict: offer the next one.
  bool number = false;
  // With draw 6000 stored, a typed "6000" gives way to the next draw, while "6001" is not found
  // and is kept. Text too large for an int leaves `number` false and is kept too.
  const int value = typed.toInt(&number);
  if (!typed.isEmpty() && !(number && history.draws.FindValue(value))) return typed;
  return QString::fromStdString(history.draws.NextDrawNumber());
}

bool PredictionCommands::mayReplaceList() { return !confirmReplace_ || confirmReplace_(); }

void PredictionCommands::digitPrediction() {
  std::shared_ptr<const plimora::AnalysedHistory> history = session_.usableAnalysis();
  if (!history) return;
  // Must come before the std::move below, which leaves `history` empty.
  const QString draw = presetDrawNumber(*history);
  const std::optional<std::vector<int>>& last = session_.lastPrediction();
  DigitPredictionDialog dialog(std::move(history), draw, last ? &*last : nullptr, boxes_, parent_);
  const int code = exec_(dialog);
  // A result made and then cancelled is still shown the next time.
  if (dialog.hasPrediction()) session_.setLastPrediction(dialog.predictedDigits());
  // formIsFree comes first, so nobody is asked to save work for a result that a busy form would
  // refuse.
  if (code == QDialog::Accepted && formIsFree() && mayReplaceList()) {
    form_.applyDigitPrediction(dialog.drawNumberText(), dialog.predictedDigits());
  }
}

void PredictionCommands::patternPrediction() {
  std::shared_ptr<const plimora::AnalysedHistory> history = session_.usableAnalysis();
  if (!history) return;
  const QString draw = presetDrawNumber(*history);
  // The window keeps this bet type and betType() returns it, so the patterns reach the form with
  // the type they were predicted for.
  PatternPredictionDialog dialog(std::move(history), draw, doc_.m_nBetType, boxes_, parent_);
  if (exec_(dialog) == QDialog::Accepted && formIsFree() && mayReplaceList()) {
    form_.applyPatternPrediction(dialog.drawNumberText(), dialog.predictedPatterns(),
                                 dialog.betType());
  }
}

void PredictionCommands::predictionExtraction() {
  std::shared_ptr<const plimora::AnalysedHistory> history = session_.usableAnalysis();
  if (!history) return;
  const QString draw = presetDrawNumber(*history);
  PredictionExtractionDialog dialog(std::move(history), draw, doc_.m_nBetType, doc_.m_patterns,
                                    boxes_, parent_);
  // Unlike the other two commands this one skips mayReplaceList: the result is a cut of the list
  // the window was given.
  if (exec_(dialog) == QDialog::Accepted && formIsFree()) {
    form_.applyPredictionExtraction(dialog.drawNumberText(), dialog.workingList(),
                                    dialog.betType());
  }
}

}  // namespace plimora::gui
