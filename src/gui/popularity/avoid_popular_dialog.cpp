/*
 * Lets the user thin a pattern list by popularity and shows the effect before OK is pressed. The
 * constructor builds the controls, connects their change signals to update() and then calls it
 * once for the first preview. update() recomputes result_ from the untouched patterns_, so trying
 * several settings does not accumulate removals. The preview, the state of OK and returnAfter()
 * follow from that stored result, which the caller reads through result().
 */
#include "gui/popularity/avoid_popular_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/common/whole_text.h"
#include "gui/popularity/popularity_texts.h"

namespace plimora::gui {

namespace t = text::popularity;

namespace {
QString T(const char* utf8) { return QString::fromUtf8(utf8); }
// A missing value becomes the kNotSold dash, which keeps it distinct from a real return of 0.000.
QString Yen(std::optional<double> value) {
  return value ? QString::number(*value, 'f', 3) : T(t::kNotSold);
}
}  // namespace

// The report is held by reference and must outlive the dialog, since each update() reads it again.
// The patterns are moved into a member and belong to the dialog.
AvoidPopularDialog::AvoidPopularDialog(const plimora::PopularityReport& report, int32_t betType,
                                       plimora::PatternList3 patterns, QWidget* parent)
    : QDialog(parent), report_(report), betType_(betType), patterns_(std::move(patterns)) {
  setObjectName(QStringLiteral("avoidPopularDialog"));
  setWindowTitle(T(t::kAvoidCaption));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  keepLeast_ = new QRadioButton(T(t::kKeepLeast), this);
  keepLeast_->setObjectName(QStringLiteral("keepLeastRadio"));
  dropAbove_ = new QRadioButton(T(t::kDropAbove), this);
  dropAbove_->setObjectName(QStringLiteral("dropAboveRadio"));
  keepLeast_->setChecked(true);
  count_ = new QSpinBox(this);
  count_->setObjectName(QStringLiteral("keepCountSpin"));
  count_->setAccessibleName(T(t::kKeepCountName));
  const int length = static_cast<int>(patterns_.size());
  // The upper end is one below the list's length, so this mode drops at least one pattern from a
  // list of two or more. The outer max keeps the range valid for shorter lists: lengths 0 and 1
  // both give 1 to 1.
  count_->setRange(1, std::max(1, length - 1));
  // Integer division rounds down: 125 patterns give 87, and a single one gives 0, which max raises
  // to 1.
  count_->setValue(std::max(1, length * 7 / 10));  // the least popular 70 % by default
  maxIndex_ = new QDoubleSpinBox(this);
  maxIndex_->setObjectName(QStringLiteral("maxIndexSpin"));
  maxIndex_->setAccessibleName(T(t::kMaxIndexName));
  maxIndex_->setRange(0.05, 20.0);
  maxIndex_->setSingleStep(0.05);
  maxIndex_->setDecimals(2);
  maxIndex_->setValue(1.2);
  grid->addWidget(keepLeast_, 0, 0, 1, 2);
  grid->addWidget(new QLabel(T(t::kKeepCount), this), 1, 0);
  grid->addWidget(count_, 1, 1);
  grid->addWidget(dropAbove_, 2, 0, 1, 2);
  grid->addWidget(new QLabel(T(t::kMaxIndex), this), 3, 0);
  grid->addWidget(maxIndex_, 3, 1);
  layout->addLayout(grid);
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("previewLabel"));
  preview_->setWordWrap(true);
  preview_->setMinimumWidth(420);
  layout->addWidget(preview_);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(T(text::kOk), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("okButton"));
  buttons->addButton(T(text::kCancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  KeepWrappedTextsWhole(this);

  // Connected after the starting values are set, so that update() does not run before preview_ and
  // ok_ exist.
  for (QRadioButton* radio : {keepLeast_, dropAbove_}) {
    connect(radio, &QRadioButton::toggled, this, &AvoidPopularDialog::update);
  }
  connect(count_, &QSpinBox::valueChanged, this, &AvoidPopularDialog::update);
  connect(maxIndex_, &QDoubleSpinBox::valueChanged, this, &AvoidPopularDialog::update);
  update();
}

std::optional<double> AvoidPopularDialog::returnBefore() const {
  return plimora::ListReturn(report_, betType_, patterns_);
}

std::optional<double> AvoidPopularDialog::returnAfter() const {
  return plimora::ListReturn(report_, betType_, result_.kept);
}

// Hides QWidget::update(), so a call here recomputes the result instead of scheduling a repaint.
void AvoidPopularDialog::update() {
  const bool keep = keepLeast_->isChecked();
  count_->setEnabled(keep);
  maxIndex_->setEnabled(!keep);
  // Both spin box values are passed whichever radio is checked; the mode tells which choice
  // applies. result_ must be assigned before the preview is built, because returnAfter() reads
  // result_.kept.
  result_ = plimora::AvoidPopular(report_, betType_, patterns_,
                                  keep ? plimora::AvoidPopularMode::KeepLeastPopular
                                       : plimora::AvoidPopularMode::DropAboveIndex,
                                  count_->value(), maxIndex_->value());
  ok_->setEnabled(!result_.error);
  if (result_.error) {
    preview_->setText(QString::fromStdString(*result_.error));
    return;
  }
  preview_->setText(T(t::kPreviewFmt)
                        .arg(patterns_.size())
                        .arg(result_.kept.size())
                        .arg(Yen(returnBefore()), Yen(returnAfter())));
}

}  // namespace plimora::gui
