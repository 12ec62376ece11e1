/*
 * Changes the session's state first and signals afterwards, so listeners read the new state.
 */
#include "gui/common/analysis_session.h"

namespace plimora::gui {

void AnalysisSession::setAnalysis(std::shared_ptr<const plimora::AnalysedHistory> analysis) {
  analysis_ = std::move(analysis);
  emit changed();
}

void AnalysisSession::setAvailable(bool available) {
  if (available_ == available) return;
  available_ = available;
  emit changed();
}

void AnalysisSession::invalidate() {
  lastPrediction_.reset();
  // Emits changed() only if the analysis was available; drawsChanged() follows either way.
  setAvailable(false);
  emit drawsChanged();
}

}  // namespace plimora::gui
