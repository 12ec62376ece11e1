#pragma once
// The three prediction commands of the main window: each opens its window modally with a copy
// of the analysed draws and, on OK, applies the result to the workbench form.

#include <QObject>
#include <functional>

#include "core/database/draw_database.h"

class QDialog;
class QWidget;

namespace plimora {
class Document;
}

namespace plimora::gui {

class MessageBoxes;
class WorkbenchForm;

class PredictionCommands : public QObject {
  Q_OBJECT

 public:
  /// `analysed` gives the draws and statistics of the last completed analysis, or nullptr when
  /// there is none; the commands do nothing then (they are disabled anyway).
  using AnalysedDatabase = std::function<const plimora::DrawDatabase*()>;
  PredictionCommands(WorkbenchForm& form, plimora::Document& doc, MessageBoxes& boxes,
                     AnalysedDatabase analysed, QWidget* parent);

  /// Runs a window modally and returns its result code; tests replace it to drive the window.
  void setExec(std::function<int(QDialog&)> exec) { exec_ = std::move(exec); }

  /// "数字予想(&N)".
  void digitPrediction();
  /// "パターン予想(&P)".
  void patternPrediction();
  /// "予想データによる抽出(&S)".
  void predictionExtraction();

 private:
  /// The copy a window receives: the draws and the statistics the predictions read.
  std::optional<plimora::DrawDatabase> copyForWindow() const;
  /// False, with a warning, while a job of the form runs: its result is about to replace the
  /// lists, so the prediction is not applied.
  bool formIsFree();
  /// The form's draw number, else the draw after the latest one.
  QString presetDrawNumber(const plimora::DrawDatabase& db) const;

  WorkbenchForm& form_;
  plimora::Document& doc_;
  MessageBoxes& boxes_;
  AnalysedDatabase analysed_;
  QWidget* parent_;
  std::function<int(QDialog&)> exec_;
};

}  // namespace plimora::gui
