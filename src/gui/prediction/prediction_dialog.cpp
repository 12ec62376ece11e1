/*
 * Builds the controls the prediction windows share and guards the window while its job runs. A
 * derived window lays out the rows and groups made here, then starts its work through run(), which
 * disables the buttons, hands the work to the job runner and enables them again before the result
 * or the error is shown. Progress reaches the bar through the runner's signal. The running state
 * also decides whether reject() and closeEvent() let the window go. ExclusionOptionsGroup stands
 * apart from the dialog and only translates between its controls and an ExclusionOptions value.
 */
#include "gui/prediction/prediction_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "core/backtest/proposal_summary.h"
#include "gui/common/message_box.h"
#include "gui/common/panel_colour.h"
#include "gui/common/typed_number_spin_box.h"
#include "gui/prediction/prediction_texts.h"

namespace plimora::gui {

namespace t = text::prediction;

namespace {

QString T(const char* text) { return QString::fromUtf8(text); }

// Two digits: room for any count a user may type by mistake, and a box no wider than needed.
constexpr int kTypedCountMax = 99;

// The arrows stay within 0-`maximum`; a larger typed count is kept, so the prediction refuses it
// with its message rather than the box dropping the keystroke.
QSpinBox* CountSpin(QWidget* parent, int maximum, const QString& name) {
  // With `maximum` 2 the arrows stop at 2, yet a typed 15 stays in the box and is what value()
  // returns.
  auto* spin = new TypedNumberSpinBox(parent, 0, maximum, kTypedCountMax);
  spin->setAlignment(Qt::AlignRight);
  spin->setObjectName(name);
  return spin;
}

}  // namespace

// Grid plan: column 0 holds the check box or label, and position p has its spin in column 1 + 2p
// and the unit in 2 + 2p, so the last position uses columns 5 and 6. Row 0 is the position header,
// row 1 the check for the previous draw, which has no counts.
ExclusionOptionsGroup::ExclusionOptionsGroup(QWidget* parent, bool itemWording) {
  group_ = new QGroupBox(T(t::kOptionsGroup), parent);
  auto* grid = new QGridLayout(group_);
  for (int p = 0; p < 3; ++p) {
    grid->addWidget(new QLabel(T(text::kPositionNames[p]), group_), 0, 1 + 2 * p, Qt::AlignCenter);
  }
  previous_ = new QCheckBox(T(t::kExcludePrevious), group_);
  previous_->setObjectName(QStringLiteral("excludePreviousCheck"));
  grid->addWidget(previous_, 1, 0);
  nextRow_ = 2;
  frequent_ =
      new QCheckBox(T(itemWording ? t::kExcludeFrequentItems : t::kExcludeFrequentDigits), group_);
  frequent_->setObjectName(QStringLiteral("excludeFrequentCheck"));
  rare_ = new QCheckBox(T(itemWording ? t::kExcludeRareItems : t::kExcludeRareDigits), group_);
  rare_->setObjectName(QStringLiteral("excludeRareCheck"));
  // The tuples carry pointers to the member arrays, so the spins created below land in
  // frequentCounts_ and rareCounts_. The object names run from frequentCount0 to rareCount2.
  for (auto [check, spins, prefix] : {std::tuple{frequent_, &frequentCounts_, "frequentCount"},
                                      std::tuple{rare_, &rareCounts_, "rareCount"}}) {
    grid->addWidget(check, nextRow_, 0);
    for (int p = 0; p < 3; ++p) {
      (*spins)[p] = CountSpin(group_, 2, QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(p));
      grid->addWidget((*spins)[p], nextRow_, 1 + 2 * p);
      grid->addWidget(new QLabel(T(text::kPieces), group_), nextRow_, 2 + 2 * p);
    }
    ++nextRow_;
  }
}

std::array<QSpinBox*, 3> ExclusionOptionsGroup::addCountRow(const char* label, int maximum,
                                                            const char* objectPrefix) {
  // The cast holds because the constructor gave the group a QGridLayout; another layout type there
  // would break it.
  auto* grid = static_cast<QGridLayout*>(group_->layout());
  grid->addWidget(new QLabel(T(label), group_), nextRow_, 0, Qt::AlignRight);
  std::array<QSpinBox*, 3> spins{};
  for (int p = 0; p < 3; ++p) {
    spins[p] =
        CountSpin(group_, maximum, QStringLiteral("%1%2").arg(QLatin1String(objectPrefix)).arg(p));
    // The constructor leaves nextRow_ at 4, after the two count rows 2 and 3, so the first added
    // row goes to 4 and the next to 5.
    grid->addWidget(spins[p], nextRow_, 1 + 2 * p);
    grid->addWidget(new QLabel(T(text::kPieces), group_), nextRow_, 2 + 2 * p);
  }
  ++nextRow_;
  return spins;
}

plimora::ExclusionOptions ExclusionOptionsGroup::read() const {
  plimora::ExclusionOptions options;
  options.excludePrevious = previous_->isChecked();
  options.excludeFrequent = frequent_->isChecked();
  options.excludeRare = rare_->isChecked();
  // Counts are copied even when their check box is off and without a range check, so a typed count
  // above the arrows' limit arrives here unchanged.
  for (int p = 0; p < 3; ++p) {
    options.frequentCounts[p] = frequentCounts_[p]->value();
    options.rareCounts[p] = rareCounts_[p]->value();
  }
  return options;
}

void ExclusionOptionsGroup::show(const plimora::ExclusionOptions& options) {
  previous_->setChecked(options.excludePrevious);
  frequent_->setChecked(options.excludeFrequent);
  rare_->setChecked(options.excludeRare);
  for (int p = 0; p < 3; ++p) {
    frequentCounts_[p]->setValue(options.frequentCounts[p]);
    rareCounts_[p]->setValue(options.rareCounts[p]);
  }
}

PredictionDialog::PredictionDialog(const char* caption,
                                   std::shared_ptr<const plimora::AnalysedHistory> history,
                                   const QString& drawNumber, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), history_(std::move(history)), boxes_(boxes) {
  setWindowTitle(T(caption));
  setPanelBackground(this);

  drawNumber_ = new QLineEdit(drawNumber, this);
  drawNumber_->setObjectName(QStringLiteral("drawNumberEdit"));
  drawNumber_->setAccessibleName(T(t::kPredictedDrawName));
  // The pattern also matches an empty edit and sets no length limit, so drawNumberText() may
  // return "" or more digits than an int holds. The validator filters typing only; the preset text
  // is not checked.
  drawNumber_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), drawNumber_));
  drawNumber_->setAlignment(Qt::AlignRight);
  drawNumber_->setMaximumWidth(80);

  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("progressBar"));
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  runner_ = new JobRunner(this);
  connect(runner_, &JobRunner::progressed, progressBar_, &QProgressBar::setValue);
}

std::string PredictionDialog::drawNumberText() const { return drawNumber_->text().toStdString(); }

QHBoxLayout* PredictionDialog::drawNumberRow() {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(T(text::kDrawPrefix), this));
  row->addWidget(drawNumber_);
  row->addWidget(new QLabel(T(text::kDrawSuffix), this));
  row->addStretch();
  return row;
}

// The window has one progress bar, made in the constructor, so call this once: a second group
// would take the bar out of the first.
QGroupBox* PredictionDialog::progressGroup(QWidget* picture) {
  auto* group = new QGroupBox(T(text::kProgressGroup), this);
  auto* row = new QHBoxLayout(group);
  if (picture != nullptr) row->addWidget(picture);
  row->addWidget(progressBar_);
  return group;
}

QLabel* PredictionDialog::proposalLine() {
  // Created on first use and then reused, so the layout code and showProposal may come in either
  // order and still share one label.
  if (proposal_ == nullptr) {
    proposal_ = new QLabel(this);
    proposal_->setObjectName(QStringLiteral("proposalSummary"));
    proposal_->setWordWrap(true);
  }
  return proposal_;
}

void PredictionDialog::showProposal(const plimora::PatternList3& patterns, int32_t betType) {
  // An empty list clears the line, so no summary of an earlier list is left standing.
  proposalLine()->setText(patterns.empty() ? QString()
                                           : QString::fromStdString(plimora::FormatProposalSummary(
                                                 plimora::SummariseProposal(patterns, betType))));
}

// Must be called before run(): setRunning goes through the three button pointers, which are null
// until they are set here.
QHBoxLayout* PredictionDialog::buttonRow(const char* startText, const char* okText,
                                         QPushButton* extra) {
  startButton_ = new QPushButton(T(startText), this);
  startButton_->setObjectName(QStringLiteral("startButton"));
  okButton_ = new QPushButton(T(okText), this);
  okButton_->setObjectName(QStringLiteral("okButton"));
  cancelButton_ = new QPushButton(T(text::kCancel), this);
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  // Enter in an edit must not close the window: no button is the default.
  for (QPushButton* b : {startButton_, okButton_, cancelButton_}) b->setAutoDefault(false);
  // OK goes straight to accept(), which has no running check of its own; setRunning keeps the
  // button disabled during a job instead.
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(startButton_);
  if (extra != nullptr) row->addWidget(extra);
  row->addStretch();
  row->addWidget(okButton_);
  row->addWidget(cancelButton_);
  return row;
}

// Cancel and the Esc key both end here, and during a job the request is dropped without a message.
void PredictionDialog::reject() {
  if (!running()) QDialog::reject();
}

void PredictionDialog::closeEvent(QCloseEvent* event) {
  // Covers closing by the window frame, which must not get past the check in reject().
  if (running()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void PredictionDialog::setRunning(bool running) {
  // An extra button given to buttonRow is not in this list, so the window that adds one has to
  // switch it itself.
  for (QPushButton* b : {startButton_, okButton_, cancelButton_}) b->setEnabled(!running);
  // The bar goes back to 0 after success and failure alike, ready for the next run.
  if (!running) progressBar_->setValue(0);
}

plimora::RandomEngine PredictionDialog::makeRandom() const {
  // seed_ is passed along and not used up, so with a seed set each run starts from the same engine
  // state.
  return plimora::MakeRandomEngine(seed_);
}

void PredictionDialog::warn(const std::string& message) {
  // Line ends are reduced to a bare "\n" for the message box: "a\r\nb" is shown from "a\nb".
  boxes_.warning(
      this, QString::fromStdString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void PredictionDialog::inform(const std::string& message) {
  boxes_.information(this, QString::fromStdString(message));
}

void PredictionDialog::showError(const plimora::Error& error) { boxes_.error(this, error); }

}  // namespace plimora::gui
