#pragma once
// The application's current analysis, owned by the main window: the analysed history the
// analysis window produced last (the draws it read and its statistics), whether the predictions
// may use it, and the last number prediction made from it. The analysis window writes it; the
// prediction commands, the backtest and the main window's command states read it and listen to
// changed().

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "core/analysis/analysed_history.h"

namespace plimora::gui {

class AnalysisSession : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  /// The last analysis, nullptr before the first. While an analysis runs it holds the draws
  /// with cleared statistics.
  std::shared_ptr<const plimora::AnalysedHistory> analysis() const { return analysis_; }
  /// Complete statistics were handed over (the analysis window closed after a finished
  /// analysis) and the draws have not changed since: the predictions may run.
  bool available() const { return available_ && analysis_ != nullptr; }
  /// The analysis when available(), else nullptr.
  std::shared_ptr<const plimora::AnalysedHistory> usableAnalysis() const {
    return available() ? analysis_ : nullptr;
  }

  /// The analysis window's current analysis.
  void setAnalysis(std::shared_ptr<const plimora::AnalysedHistory> analysis);
  /// The analysis window closed with (true) or without (false) complete statistics.
  void setAvailable(bool available);
  /// The draws changed: the analysis is no longer usable and the last prediction goes.
  void invalidate();

  /// The last number-prediction result (position-digit indexes), if one was made.
  const std::optional<std::vector<int>>& lastPrediction() const { return lastPrediction_; }
  void setLastPrediction(std::vector<int> indexes) { lastPrediction_ = std::move(indexes); }

 signals:
  /// available() or the analysis behind it changed.
  void changed();
  /// The database changed: windows still holding the analysed draws are out of date.
  void drawsChanged();

 private:
  std::shared_ptr<const plimora::AnalysedHistory> analysis_;
  bool available_ = false;
  std::optional<std::vector<int>> lastPrediction_;
};

}  // namespace plimora::gui
