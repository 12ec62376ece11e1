/*
 * Runs a pattern prediction for one bet type and lists the proposed patterns as numbered lines.
 * onPredict() checks the request, withdraws the old proposal and starts both the animation and the
 * run. The result handler then fills the text, offers the new proposal and puts the animation back
 * to rest. Stop merely requests an end, and a stopped result goes through the same handler without
 * the completion message.
 */
#include "gui/prediction/pattern_prediction_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/prediction/messages.h"
#include "core/prediction/pattern_prediction.h"
#include "gui/prediction/prediction_texts.h"
#include "gui/workbench/status_animation.h"

namespace plimora::gui {

namespace t = text::prediction;

// Lines are numbered from 1 in list order and joined without a trailing line break, so an empty
// list gives an empty text.
QString PatternLinesText(const plimora::PatternList3& patterns) {
  QStringList lines;
  for (size_t i = 0; i < patterns.size(); ++i) {
    lines << QString::fromStdString(
        plimora::FormatPatternLine(static_cast<int64_t>(i + 1), patterns[i]));
  }
  return lines.join(QLatin1Char('\n'));
}

PatternPredictionDialog::PatternPredictionDialog(
    std::shared_ptr<const plimora::AnalysedHistory> history, const QString& drawNumber,
    int32_t betType, MessageBoxes& boxes, QWidget* parent)
    : PredictionDialog(t::kPatternPredictionCaption, std::move(history), drawNumber, boxes, parent),
      options_(this, true),
      betType_(betType) {
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(new QLabel(QString::fromUtf8(t::kPatternCountLabel), this));
  patternCount_ = new QSpinBox(this);
  patternCount_->setObjectName(QStringLiteral("patternCountSpin"));
  patternCount_->setRange(0, 100);  // 0 can be typed and is refused with its message
  patternCount_->setValue(1);
  patternCount_->setAlignment(Qt::AlignRight);
  countRow->addWidget(patternCount_);
  countRow->addWidget(new QLabel(QString::fromUtf8(text::kPieces), this));
  countRow->addStretch();
  // The cast relies on the options group having a grid layout. Using the item count as the row
  // puts the line below the existing options as long as no grid row was left empty, since there
  // are then at least as many items as rows. It spans seven columns.
  static_cast<QGridLayout*>(options_.group()->layout())
      ->addLayout(countRow, options_.group()->layout()->count(), 0, 1, 7);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("resultText"));
  text_->setAccessibleName(QString::fromUtf8(t::kResultName));
  text_->setReadOnly(true);
  text_->setMinimumHeight(160);

  animation_ = new StatusAnimation(this);
  animationTimer_ = new QTimer(this);
  // One frame a second while a run is under way; the timer is started in onPredict(), not here.
  animationTimer_->setInterval(1000);
  connect(animationTimer_, &QTimer::timeout, this,
          [this] { animation_->setFrame(animation_->frame() + 1); });

  stopButton_ = new QPushButton(QString::fromUtf8(t::kStopPredictionButton), this);
  stopButton_->setObjectName(QStringLiteral("stopButton"));
  // Keeps Enter from pressing Stop when the focus is on it, as push buttons in a dialog are
  // auto-default otherwise.
  stopButton_->setAutoDefault(false);
  connect(stopButton_, &QPushButton::clicked, this, [this] { requestStop(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(drawNumberRow());
  layout->addWidget(options_.group());
  layout->addWidget(progressGroup(animation_));
  layout->addWidget(new QLabel(QString::fromUtf8(t::kResultLabel), this));
  layout->addWidget(text_);
  layout->addWidget(proposalLine());
  layout->addLayout(buttonRow(t::kPredictButton, t::kApplyPredictionButton, stopButton_));
  connect(startButton_, &QPushButton::clicked, this, &PatternPredictionDialog::onPredict);
}

void PatternPredictionDialog::onPredict() {
  // A second start would clear the proposal and launch another job while the first still has its
  // result to deliver.
  if (running()) return;
  const plimora::PatternPredictionStart start = plimora::BeginPatternPrediction(
      *history_, drawNumberText(), options_.read(), patternCount_->value(), betType_);
  if (start.error) {
    warn(*start.error);
    return;
  }
  // Emptied after the request has been accepted, so a refusal keeps the earlier patterns. Showing
  // the empty proposal withdraws the old one for the length of the run.
  predicted_.clear();
  showProposal(predicted_, betType_);
  animationTimer_->start();
  // The job holds its own history pointer, request and random source, leaving predicted_ and the
  // widgets to the result handler.
  run(
      [history = history_, request = start.request, random = makeRandom()](
          plimora::Progress& progress, plimora::StopFlag& stop) mutable {
        return plimora::PredictPatterns(*history, request, random, progress, stop);
      },
      [this](const plimora::PatternPredictionResult& result) {
        // Assigned first, as the text and the proposal below are both made from the member. After
        // a stop this takes whatever patterns the result carries.
        predicted_ = result.predicted.patterns;
        text_->setPlainText(PatternLinesText(predicted_));
        showProposal(predicted_, betType_);
        // Stopped before the frame is reset, and both before the message, so the animation is
        // already at rest when the user is told.
        animationTimer_->stop();
        animation_->setFrame(0);
        if (!result.stopped) inform(plimora::msg::prediction::kPredictionDone);
      });
}

}  // namespace plimora::gui
