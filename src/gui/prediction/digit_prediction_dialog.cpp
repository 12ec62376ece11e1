/*
 * Runs a digit prediction and shows its result as a table of ten digits by three positions.
 * onPredict() checks the request with BeginDigitPrediction() and then hands the base class's run()
 * a job and a handler for the result. The handler stores the digits in predicted_ and calls
 * showMarks(), which refreshes both the table and the proposal that can be applied. An earlier
 * prediction given to the constructor takes the same path through showMarks().
 */
#include "gui/prediction/digit_prediction_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/backtest/proposal_summary.h"
#include "core/prediction/messages.h"
#include "gui/prediction/prediction_texts.h"

namespace plimora::gui {

namespace t = text::prediction;

DigitPredictionDialog::DigitPredictionDialog(
    std::shared_ptr<const plimora::AnalysedHistory> history, const QString& drawNumber,
    const std::vector<int>* lastPrediction, MessageBoxes& boxes, QWidget* parent)
    : PredictionDialog(t::kDigitPredictionCaption, std::move(history), drawNumber, boxes, parent),
      options_(this, false) {
  predictCounts_ = options_.addCountRow(t::kPredictCountLabel, 5, "predictCount");

  // One row per digit from 0 to 9; column 0 names the digit and columns 1 to 3 hold the marks of
  // the three positions.
  marks_ = new QTableWidget(10, 4, this);
  marks_->setObjectName(QStringLiteral("marksList"));
  marks_->setAccessibleName(QString::fromUtf8(t::kMarksName));
  marks_->setSelectionBehavior(QAbstractItemView::SelectRows);
  marks_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  marks_->setShowGrid(true);
  marks_->verticalHeader()->hide();
  QStringList headers;
  for (const char* h : t::kMarkColumns) headers << QString::fromUtf8(h);
  marks_->setHorizontalHeaderLabels(headers);
  marks_->horizontalHeader()->setStretchLastSection(true);
  marks_->setColumnWidth(0, 48);
  for (int c = 1; c < 4; ++c) marks_->setColumnWidth(c, 84);
  marks_->verticalHeader()->setDefaultSectionSize(22);
  // Room for the ten rows of 22 pixels, the header and a small frame, so the whole table is
  // visible without scrolling. The row height here has to match the default section size above.
  marks_->setMinimumHeight(22 * 10 + marks_->horizontalHeader()->sizeHint().height() + 4);
  marks_->setMinimumWidth(48 + 3 * 84 + 4);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(drawNumberRow());
  layout->addWidget(options_.group());
  layout->addWidget(progressGroup());
  layout->addWidget(new QLabel(QString::fromUtf8(t::kResultLabel), this));
  layout->addWidget(marks_);
  layout->addWidget(proposalLine());
  layout->addLayout(buttonRow(t::kPredictButton, t::kApplyPredictionButton));
  connect(startButton_, &QPushButton::clicked, this, &DigitPredictionDialog::onPredict);

  // The digits are copied, so the pointer need not stay valid after construction. hasPrediction_
  // is kept apart from predicted_ so that an empty result can be told from no result.
  if (lastPrediction != nullptr) {
    predicted_ = *lastPrediction;
    hasPrediction_ = true;
  }
  // Needed without a prediction too, because this call fills in the digit column.
  showMarks();
}

void DigitPredictionDialog::onPredict() {
  if (running()) return;
  const std::array<int32_t, 3> counts = {predictCounts_[0]->value(), predictCounts_[1]->value(),
                                         predictCounts_[2]->value()};
  const plimora::DigitPredictionStart start =
      plimora::BeginDigitPrediction(*history_, drawNumberText(), options_.read(), counts);
  // A refused request leaves before anything is changed, so the prediction already shown stays in
  // place.
  if (start.error) {
    warn(*start.error);
    return;
  }
  // The job captures its own history pointer, request and random source instead of this, so it
  // does not depend on the dialog's members while it runs. The second function is the one that
  // touches the widgets.
  run(
      [history = history_, request = start.request, random = makeRandom()](
          plimora::Progress& progress, plimora::StopFlag& stop) mutable {
        return plimora::PredictDigits(*history, request, random, progress, stop);
      },
      [this](const plimora::DigitPredictionResult& result) {
        // Stored before showMarks(), which reads the member rather than taking the digits as an
        // argument.
        predicted_ = result.predictedDigits;
        hasPrediction_ = true;
        showMarks();
        inform(plimora::msg::prediction::kPredictionDone);
      });
}

void DigitPredictionDialog::showMarks() {
  // Applied, the digits become the ticks of a straight bet.
  showProposal(plimora::StraightPatterns(predicted_), plimora::BET_STRAIGHT);
  // Removes the old items but keeps the header labels, which clear() would also delete. The table
  // owns the items set below.
  marks_->clearContents();
  const plimora::DigitMarkGrid marks = plimora::DigitMarks(predicted_);
  for (int digit = 0; digit < 10; ++digit) {
    auto* cell = new QTableWidgetItem(QString::number(digit));
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    marks_->setItem(digit, 0, cell);
    for (int p = 0; p < 3; ++p) {
      // marks is indexed by digit and then position; the position moves one column to the right
      // because column 0 holds the digit.
      auto* mark = new QTableWidgetItem(QString::fromStdString(marks[digit][p]));
      mark->setTextAlignment(Qt::AlignCenter);
      marks_->setItem(digit, p + 1, mark);
    }
  }
}

}  // namespace plimora::gui
