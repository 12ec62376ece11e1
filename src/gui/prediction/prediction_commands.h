#pragma once
// The three prediction commands of the main window: each opens its window modally on the
// session's analysis (shared read-only) and, on OK, applies the result to the workbench form
// (after asking about unsaved work when the result replaces the list).

#include <QObject>
#include <functional>
#include <memory>

#include "core/analysis/analysed_history.h"

class QDialog;
class QWidget;

namespace plimora {
class Document;
}

namespace plimora::gui {

class AnalysisSession;
class MessageBoxes;
class WorkbenchForm;

class PredictionCommands : public QObject {
  Q_OBJECT

 public:
  /// The commands read `session`'s usable analysis and do nothing without one (they are
  /// disabled then anyway).
  PredictionCommands(WorkbenchForm& form, plimora::Document& doc, MessageBoxes& boxes,
                     AnalysisSession& session, QWidget* parent);

  /// Runs a window modally and returns its result code; tests replace it to drive the window.
  void setExec(std::function<int(QDialog&)> exec) { exec_ = std::move(exec); }

  /// Asked before a prediction replaces the workbench's list: false keeps the list (the user
  /// cancelled saving the unsaved work). Without one, the list is replaced.
  void setConfirmReplace(std::function<bool()> confirm) { confirmReplace_ = std::move(confirm); }

  /// "数字予想(&N)".
  void digitPrediction();
  /// "パターン予想(&P)".
  void patternPrediction();
  /// "予想データによる抽出(&S)".
  void predictionExtraction();

 private:
  /// False, with a warning, while a job of the form runs: its result is about to replace the
  /// lists, so the prediction is not applied.
  bool formIsFree();
  /// The digit and pattern predictions reset the workbench: unsaved work is offered for saving.
  bool mayReplaceList();
  /// The form's draw number when its result is still to come, else the draw after the latest.
  QString presetDrawNumber(const plimora::AnalysedHistory& history) const;

  WorkbenchForm& form_;
  plimora::Document& doc_;
  MessageBoxes& boxes_;
  AnalysisSession& session_;
  QWidget* parent_;
  std::function<int(QDialog&)> exec_;
  std::function<bool()> confirmReplace_;
};

}  // namespace plimora::gui
