/*
 * Shortens a pattern list step by step, keeping the current state in working_. onExtract has the
 * request checked first, then runs the extraction as the window's job; its result replaces
 * working_ and showList redraws what depends on it. The next extraction therefore starts from the
 * shortened list, and workingList() hands out the latest one.
 */
#include "gui/prediction/prediction_extraction_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/prediction/messages.h"
#include "core/prediction/pattern_prediction.h"
#include "gui/common/typed_number_spin_box.h"
#include "gui/common/whole_text.h"
#include "gui/prediction/pattern_prediction_dialog.h"
#include "gui/prediction/prediction_texts.h"

namespace plimora::gui {

namespace t = text::prediction;

// `patterns` is the window's own copy, so extractions leave the caller's list alone.
PredictionExtractionDialog::PredictionExtractionDialog(
    std::shared_ptr<const plimora::AnalysedHistory> history, const QString& drawNumber,
    int32_t betType, plimora::PatternList3 patterns, MessageBoxes& boxes, QWidget* parent)
    : PredictionDialog(t::kPredictionExtractionCaption, std::move(history), drawNumber, boxes,
                       parent),
      betType_(betType),
      working_(std::move(patterns)) {
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(new QLabel(QString::fromUtf8(t::kExtractCountLabel), this));
  // The arrows go from 1 to one less than the list; any count can be typed, and one that does
  // not shorten the list is refused with its message.
  extractCount_ = new TypedNumberSpinBox(this, 1, 1, 999999);
  extractCount_->setObjectName(QStringLiteral("extractCountSpin"));
  extractCount_->setAccessibleName(QString::fromUtf8(t::kExtractCountName));
  // Lets the box hold 0, below the arrows' lowest value, so that a typed 0 reaches the check in
  // onExtract.
  extractCount_->setMinimum(0);
  extractCount_->setValue(1);
  extractCount_->setAlignment(Qt::AlignRight);
  countRow->addWidget(extractCount_);
  countRow->addWidget(new QLabel(QString::fromUtf8(text::kPieces), this));
  countRow->addStretch();

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("patternText"));
  text_->setAccessibleName(QString::fromUtf8(t::kPatternsName));
  text_->setReadOnly(true);
  text_->setMinimumHeight(200);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(drawNumberRow());
  layout->addLayout(countRow);
  layout->addWidget(progressGroup());
  layout->addWidget(new QLabel(QString::fromUtf8(t::kPatternsLabel), this));
  layout->addWidget(text_);
  layout->addWidget(proposalLine());
  layout->addLayout(buttonRow(text::kExtract, t::kApplyExtractionButton));
  // Has to follow buttonRow, which creates startButton_.
  connect(startButton_, &QPushButton::clicked, this, &PredictionExtractionDialog::onExtract);
  showList();
  KeepWrappedTextsWhole(this);
}

void PredictionExtractionDialog::showList() {
  text_->setPlainText(PatternLinesText(working_));
  showProposal(working_, betType_);
  // A list of 120 patterns gives arrows from 1 to 119, and the limit shrinks with each extraction.
  extractCount_->setArrowRange(1, static_cast<int>(working_.size()) - 1);
}

void PredictionExtractionDialog::onExtract() {
  if (running()) return;
  // The request is checked here, before any job starts, so a refused count leaves the buttons and
  // the list untouched.
  const plimora::PredictionExtractionStart start = plimora::BeginPredictionExtraction(
      *history_, drawNumberText(), extractCount_->value(), betType_, working_);
  if (start.error) {
    warn(*start.error);
    return;
  }
  // The job captures the shared history and its own request, not `this`, so its inputs stay alive
  // even if the window is destroyed first.
  run(
      [history = history_, request = start.request](plimora::Progress& progress,
                                                    plimora::StopFlag& stop) {
        return plimora::ExtractByPrediction(*history, request, progress, stop);
      },
      [this](const plimora::PredictionExtractionResult& result) {
        // Set before showList(), which reads the text, the proposal and the arrow limit from
        // working_.
        working_ = result.kept.patterns;
        showList();
        inform(plimora::msg::prediction::kExtractionDone);
      });
}

}  // namespace plimora::gui
