#include "gui/workbench/workbench_form.h"

#include <QPaintEvent>

#include "core/workbench/document.h"
#include "gui/app/app_settings.h"
#include "gui/app/message_box.h"

namespace plimora::gui {

struct WorkbenchUi {};

WorkbenchForm::WorkbenchForm(plimora::CPlimoraDoc& doc, MessageBoxes& boxes,
                             AppSettings& settings, QWidget* parent)
    : QWidget(parent), doc_(doc), boxes_(boxes), settings_(settings),
      ui_(std::make_unique<WorkbenchUi>()) {
  setMinimumSize(707, 498);
}

WorkbenchForm::~WorkbenchForm() = default;

void WorkbenchForm::InitialUpdate() {}
bool WorkbenchForm::IsBusy() const { return false; }
QString WorkbenchForm::drawNumberText() const { return {}; }
QString WorkbenchForm::winningNumberText() const { return {}; }
void WorkbenchForm::clearAnalysisFlags() {
  analysisAvailable_ = false;
  hasLastPrediction_ = false;
}
void WorkbenchForm::setLastPrediction(std::vector<int> indexes) {
  lastPrediction_ = std::move(indexes);
  hasLastPrediction_ = true;
}
void WorkbenchForm::DownloadResult() {}
void WorkbenchForm::setRandomSeed(uint64_t seed) { random_.seed(seed); }
void WorkbenchForm::setWorkerGate(std::function<void()>) {}
void WorkbenchForm::paintEvent(QPaintEvent*) {}
void WorkbenchForm::contextMenuEvent(QContextMenuEvent*) {}

}  // namespace plimora::gui
