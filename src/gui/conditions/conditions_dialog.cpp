/*
 * Lets the user narrow the three-digit numbers by sum, root sum, odd/even, high/low, spread and
 * kind, and shows at once what the choice keeps and how it would have done in past draws. The
 * controls are the only place the conditions are held: conditions() reads them, and refresh()
 * rebuilds the labels, notices and button states from that reading after a change. A second part
 * works on rules sealed in the store and stays hidden and idle until enableSeals() supplies the
 * store path, the run of draws and the message boxes. From then on reloadSeals() fills rules_ and
 * dates_, the combo's index points into rules_, and refreshSealedAudit() tests the chosen rule on
 * the draws after its seal.
 */
#include "gui/conditions/conditions_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "core/common/calendar_date.h"
#include "core/fairness/audit.h"
#include "core/ledger/chain_head.h"
#include "core/ledger/ledger.h"
#include "core/store/store.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/common/whole_text.h"
#include "gui/conditions/conditions_texts.h"

namespace plimora::gui {
namespace {

namespace t = text::conditions;

QString T(const char* utf8) { return QString::fromUtf8(utf8); }
// Takes a share from 0 to 1, not a percentage: 0.22 becomes "22.0". The percent sign is not added
// here.
QString Percent(double share) { return QString::number(share * 100.0, 'f', 1); }

/// Each side at 2.5 %: "more" or "fewer" is said only when chance would rarely give the count.
constexpr double kSideLevel = 0.025;

// The range is set before the value because a spin box cuts a value to the range it has at that
// moment. The box belongs to `parent`, so callers keep only a plain pointer.
QSpinBox* Spin(QWidget* parent, const char* name, int max, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromUtf8(name));
  spin->setRange(0, max);
  spin->setValue(value);
  return spin;
}

/// One row of tick boxes, one per category, named `<prefix><category>`.
template <size_t N>
QHBoxLayout* Ticks(QWidget* parent, std::array<QCheckBox*, N>& boxes, const char* prefix,
                   const std::vector<QString>& labels, uint32_t mask) {
  // The row is made without a parent; it gets one when the caller adds it to the grid. `labels`
  // must hold at least N entries, since it is indexed by the box number.
  auto* row = new QHBoxLayout;
  for (size_t i = 0; i < N; ++i) {
    boxes[i] = new QCheckBox(labels[i], parent);
    boxes[i]->setObjectName(QString::fromUtf8(prefix) + QString::number(i));
    // Bit i of the mask stands for box i: a mask of 5 (binary 101) ticks boxes 0 and 2 and leaves
    // box 1 empty. Mask() is the inverse and must keep the same numbering.
    boxes[i]->setChecked((mask >> i & 1U) != 0);
    row->addWidget(boxes[i]);
  }
  row->addStretch();
  return row;
}

// Packs the ticks back into the bit mask Ticks() was given: boxes 0 and 2 ticked give 1 + 4 = 5,
// no box ticked gives 0.
template <size_t N>
uint32_t Mask(const std::array<QCheckBox*, N>& boxes) {
  uint32_t mask = 0;
  for (size_t i = 0; i < N; ++i) {
    if (boxes[i]->isChecked()) mask |= 1U << i;
  }
  return mask;
}

// The order of the core's categories is kept as it comes, because a label's position is also its
// bit number in the masks.
std::vector<QString> Categories(plimora::NumberFeature feature) {
  std::vector<QString> labels;
  for (const std::string& c : plimora::FeatureCategories(feature)) {
    labels.push_back(QString::fromStdString(c));
  }
  return labels;
}

}  // namespace

// winners_ is filled before buildUi() runs, which takes the audit box's range from its size. The
// controls are not yet connected while they get their first values, so refresh() is called once by
// hand to fill the labels.
ConditionsDialog::ConditionsDialog(const plimora::Document& doc,
                                   std::vector<plimora::NumberDigits> winners,
                                   const plimora::Conditions& initial, bool forGeneration,
                                   QWidget* parent)
    : QDialog(parent), doc_(doc), winners_(std::move(winners)) {
  setWindowTitle(T(t::kCaption));
  buildUi(initial, forGeneration);
  refresh();
  // The sealed rule's count wraps below the checks: at the least size it must not squeeze them.
  KeepWrappedTextsWhole(this);
}

// Creates the widgets from top to bottom, gives the controls their starting values and connects
// them last. The object names are fixed strings, so a widget can be found by name whatever its
// text says.
void ConditionsDialog::buildUi(const plimora::Conditions& initial, bool forGeneration) {
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int row = 0;
  // Adds one "low ~ high" row and hands the two boxes back through the pointer references. `row`
  // is shared with the ticks helper below and goes up once per row, so the grid's order is the
  // order of the calls.
  auto range = [&](const char* label, QSpinBox*& low, QSpinBox*& high, const char* name, int max,
                   const plimora::DigitRange& value) {
    auto* cells = new QHBoxLayout;
    // The joined name is a temporary string that lives until the end of this statement; that is
    // long enough, because Spin() copies it into a QString.
    low = Spin(this, (std::string(name) + "Low").c_str(), max, value.low);
    high = Spin(this, (std::string(name) + "High").c_str(), max, value.high);
    low->setAccessibleName(T(t::kRangeLowNameFmt).arg(T(label)));
    high->setAccessibleName(T(t::kRangeHighNameFmt).arg(T(label)));
    cells->addWidget(low);
    cells->addWidget(new QLabel(T(t::kRangeTilde), this));
    cells->addWidget(high);
    cells->addStretch();
    grid->addWidget(new QLabel(T(label), this), row, 0);
    grid->addLayout(cells, row++, 1);
  };
  auto ticks = [&](const char* label, QHBoxLayout* cells) {
    grid->addWidget(new QLabel(T(label), this), row, 0);
    grid->addLayout(cells, row++, 1);
  };
  // 27 is the largest sum three digits can have: 9 + 9 + 9.
  range(t::kSumLabel, sumLow_, sumHigh_, "sum", 27, initial.sum);
  ticks(t::kRootSumLabel, Ticks(this, rootSums_, "rootSum",
                                Categories(plimora::NumberFeature::RootSum), initial.rootSums));
  ticks(t::kOddEvenLabel, Ticks(this, oddEven_, "oddEven",
                                Categories(plimora::NumberFeature::OddEven), initial.oddEven));
  ticks(t::kHighLowLabel, Ticks(this, highLow_, "highLow",
                                Categories(plimora::NumberFeature::HighLow), initial.highLow));
  range(t::kSpreadLabel, spreadLow_, spreadHigh_, "spread", 9, initial.spread);
  // The order of these labels fixes the bits of the kinds mask: the first label is bit 0, the
  // third is bit 2.
  ticks(t::kKindLabel,
        Ticks(this, kinds_, "kind",
              {T(t::kKindLabels[0]), T(t::kKindLabels[1]), T(t::kKindLabels[2])}, initial.kinds));
  layout->addLayout(grid);

  keptLabel_ = new QLabel(this);
  keptLabel_->setObjectName(QStringLiteral("keptLabel"));
  patternsLabel_ = new QLabel(this);
  patternsLabel_->setObjectName(QStringLiteral("patternsLabel"));
  layout->addWidget(keptLabel_);
  layout->addWidget(patternsLabel_);

  auto* auditRow = new QHBoxLayout;
  auditDraws_ = new QSpinBox(this);
  auditDraws_->setObjectName(QStringLiteral("auditDraws"));
  auditDraws_->setAccessibleName(T(t::kAuditDrawsName));
  const int available = static_cast<int>(winners_.size());
  // With no draws the range is 0 to 0 and the box is disabled; otherwise at least one draw is
  // audited. refresh() relies on the upper end, as it counts this many draws back from the end of
  // winners_.
  auditDraws_->setRange(std::min(1, available), available);
  // Set after the range, since a new spin box stops at 99. With 5000 draws it starts at 1000, with
  // 250 draws at 250.
  auditDraws_->setValue(std::min(1000, available));
  auditDraws_->setGroupSeparatorShown(true);
  auditDraws_->setEnabled(available > 0);
  auditRow->addWidget(new QLabel(T(t::kAuditLabel), this));
  auditRow->addWidget(auditDraws_);
  auditRow->addWidget(new QLabel(T(t::kAuditDraws), this));
  auditRow->addStretch();
  layout->addLayout(auditRow);
  auditLabel_ = new QLabel(this);
  auditLabel_->setObjectName(QStringLiteral("auditLabel"));
  auditLabel_->setWordWrap(true);
  auditDetail_ = new QLabel(this);
  auditDetail_->setObjectName(QStringLiteral("auditDetail"));
  auditDetail_->setWordWrap(true);
  auto* noChance = new QLabel(T(t::kNoChance), this);
  noChance->setWordWrap(true);
  layout->addWidget(auditLabel_);
  layout->addWidget(auditDetail_);
  layout->addWidget(noChance);

  // The honest test, shown once the dialog knows the store (enableSeals).
  sealGroup_ = new QGroupBox(T(t::kSealGroup), this);
  sealGroup_->setObjectName(QStringLiteral("sealGroup"));
  auto* sealLayout = new QVBoxLayout(sealGroup_);
  auto* sealRow = new QHBoxLayout;
  sealButton_ = new QPushButton(T(t::kSealButton), sealGroup_);
  sealButton_->setObjectName(QStringLiteral("sealRuleButton"));
  sealRow->addWidget(sealButton_);
  auto* sealChoice = new QLabel(T(t::kSealChoice), sealGroup_);
  sealRow->addWidget(sealChoice);
  sealCombo_ = new QComboBox(sealGroup_);
  sealCombo_->setObjectName(QStringLiteral("sealCombo"));
  sealCombo_->setAccessibleName(T(t::kSealChoice));
  // The width follows the minimum length set below and not the longest entry, so a rule with a
  // long conditions text does not stretch the whole dialog.
  sealCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  sealCombo_->setMinimumContentsLength(24);
  sealChoice->setBuddy(sealCombo_);
  sealRow->addWidget(sealCombo_, 1);
  useSealButton_ = new QPushButton(T(t::kUseSealButton), sealGroup_);
  useSealButton_->setObjectName(QStringLiteral("useSealButton"));
  sealRow->addWidget(useSealButton_);
  sealLayout->addLayout(sealRow);
  layout->addWidget(sealGroup_);
  // Beside the group, not in it: a wrapped label takes its full height only at the top level.
  sealedAudit_ = new QLabel(this);
  sealedAudit_->setObjectName(QStringLiteral("sealedAuditLabel"));
  sealedAudit_->setWordWrap(true);
  layout->addWidget(sealedAudit_);
  sealGroup_->hide();
  sealedAudit_->hide();
  connect(sealButton_, &QPushButton::clicked, this, &ConditionsDialog::sealConditions);
  connect(sealCombo_, &QComboBox::currentIndexChanged, this, &ConditionsDialog::refreshSealedAudit);
  // Copies the chosen sealed rule into the controls, after which the sealed audit compares like
  // with like. A conditions text that cannot be read back leaves the controls as they are.
  connect(useSealButton_, &QPushButton::clicked, this, [this] {
    const int index = sealCombo_->currentIndex();
    if (index < 0 || static_cast<size_t>(index) >= rules_.size()) return;
    if (const auto sealed =
            plimora::ReadConditionsText(rules_[static_cast<size_t>(index)].conditions)) {
      setControls(*sealed);
    }
  });

  forGeneration_ = new QCheckBox(T(t::kUseForGeneration), this);
  forGeneration_->setObjectName(QStringLiteral("useForGeneration"));
  forGeneration_->setChecked(forGeneration);
  layout->addWidget(forGeneration_);

  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("noticeLabel"));
  notice_->setWordWrap(true);
  QFont bold = notice_->font();
  bold.setBold(true);
  notice_->setFont(bold);
  layout->addWidget(notice_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  okButton_ = buttons->button(QDialogButtonBox::Ok);
  okButton_->setObjectName(QStringLiteral("okButton"));
  okButton_->setText(T(text::kOk));
  buttons->button(QDialogButtonBox::Cancel)->setText(T(text::kCancel));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Connected only now, when every label and button that refresh() writes to exists. The audit's
  // draw count is included because it changes the audit, though it is not part of the conditions.
  for (QSpinBox* spin : {sumLow_, sumHigh_, spreadLow_, spreadHigh_, auditDraws_}) {
    connect(spin, &QSpinBox::valueChanged, this, &ConditionsDialog::refresh);
  }
  // A generic lambda, because the tick box arrays may differ in length and so in type.
  auto connectTicks = [this](auto& boxes) {
    for (QCheckBox* box : boxes)
      connect(box, &QCheckBox::toggled, this, &ConditionsDialog::refresh);
  };
  connectTicks(rootSums_);
  connectTicks(oddEven_);
  connectTicks(highLow_);
  connectTicks(kinds_);
}

// Reads the conditions from the controls afresh at each call. A sum typed as 20 to 10 comes back
// as 10 to 20, so callers can count on low not being above high; the controls themselves stay as
// typed, which lets refresh() point the swap out.
plimora::Conditions ConditionsDialog::conditions() const {
  plimora::Conditions c;
  // A range typed the wrong way round means the same numbers as the right way round.
  c.sum = {std::min(sumLow_->value(), sumHigh_->value()),
           std::max(sumLow_->value(), sumHigh_->value())};
  c.spread = {std::min(spreadLow_->value(), spreadHigh_->value()),
              std::max(spreadLow_->value(), spreadHigh_->value())};
  c.rootSums = Mask(rootSums_);
  c.oddEven = Mask(oddEven_);
  c.highLow = Mask(highLow_);
  c.kinds = Mask(kinds_);
  return c;
}

bool ConditionsDialog::useForGeneration() const { return forGeneration_->isChecked(); }

// Recomputes everything that depends on the controls. The sealed audit is refreshed before the
// check for an empty winners_, because it uses its own run of draws and must not be skipped by
// that early return.
void ConditionsDialog::refresh() {
  const plimora::Conditions c = conditions();
  const plimora::KeptTable table = plimora::KeptNumbers(c);
  const int kept = plimora::KeptCount(table);
  // There are 1000 numbers, 000 to 999, so 220 kept ones are a share of 0.22, shown as 22.0.
  keptLabel_->setText(T(t::kKeptNumbersFmt).arg(kept).arg(Percent(kept / 1000.0)));
  const size_t remaining = static_cast<size_t>(std::count_if(
      doc_.m_patterns.begin(), doc_.m_patterns.end(), [&table](const plimora::Pattern3& p) {
        // The table is indexed by the number itself: the digits 4, 0, 7 look up entry 407.
        return table[static_cast<size_t>(p.hundreds * 100 + p.tens * 10 + p.ones)];
      }));
  patternsLabel_->setText(T(t::kKeptPatternsFmt).arg(remaining).arg(doc_.m_patterns.size()));
  // Said, never silent: a range used the other way round, and conditions that keep nothing (OK
  // would empty the list, so it waits until they keep something).
  QStringList notes;
  // Compares the boxes as typed, since `used` is already in the right order: 20 and 10 give a note
  // that 10 to 20 is used. Equal ends give no note.
  const auto swapped = [&](const char* name, const QSpinBox* low, const QSpinBox* high,
                           const plimora::DigitRange& used) {
    if (low->value() > high->value()) {
      notes << T(t::kRangeSwappedFmt).arg(T(name)).arg(used.low).arg(used.high);
    }
  };
  swapped(t::kSumName, sumLow_, sumHigh_, c.sum);
  swapped(t::kSpreadName, spreadLow_, spreadHigh_, c.spread);
  if (kept == 0) notes << T(t::kNothingKept);
  notice_->setText(notes.join(QLatin1Char('\n')));
  notice_->setVisible(!notes.isEmpty());
  if (okButton_ != nullptr) okButton_->setEnabled(kept > 0);
  // Only a rule that narrows something and keeps some number can be sealed.
  sealButton_->setEnabled(kept > 0 && !c.KeepsEverything());
  refreshSealedAudit();

  // Stops here because the share below is divided by the number of draws, which would be zero.
  if (winners_.empty()) {
    auditLabel_->setText(T(t::kAuditNoDraws));
    auditDetail_->clear();
    return;
  }
  const size_t draws = static_cast<size_t>(auditDraws_->value());
  // A view of the tail of winners_, without a copy: of 5000 draws with 1000 asked for, it starts
  // at index 4000. The subtraction cannot go below zero because the spin box's maximum is the size
  // of winners_.
  const std::span<const plimora::NumberDigits> last(winners_.data() + (winners_.size() - draws),
                                                    draws);
  const plimora::ConditionAudit audit = plimora::AuditConditions(c, last);
  // The chance of at most winnersKept hits. The tail is taken from one higher so that the observed
  // count stays in: for 190 hits, the chance of 191 or more is subtracted from 1.
  const double lowerTail =
      1.0 - plimora::BinomialUpperTail(audit.targets, audit.share, audit.winnersKept + 1);
  // The "more" side is tested first, then the "fewer" side. A pValue of 0.01 says more; 0.99 with
  // a lowerTail of 0.02 says fewer; 0.4 with 0.63 is no different from chance.
  const char* verdict = audit.pValue < kSideLevel ? t::kAuditMoreFmt
                        : lowerTail < kSideLevel  ? t::kAuditLessFmt
                                                  : t::kAuditSameFmt;
  // A fixed locale, so that the draw count is grouped as "1,000" whatever the desktop's language.
  const QLocale english(QLocale::English);
  auditLabel_->setText(
      T(verdict)
          .arg(english.toString(static_cast<qulonglong>(draws)))
          .arg(Percent(static_cast<double>(audit.winnersKept) / static_cast<double>(draws)))
          .arg(Percent(audit.share)));
  // The p-value is given to three significant digits, not decimals, so a tiny one such as 0.000012
  // reads 1.2e-05 and not zero.
  auditDetail_->setText(T(t::kAuditDetailFmt)
                            .arg(audit.winnersKept)
                            .arg(QString::number(audit.expected, 'f', 1))
                            .arg(QString::number(audit.pValue, 'g', 3)) +
                        QStringLiteral("\n") + T(t::kAuditFixedBefore));
}

// Puts a whole set of conditions into the controls. The audit's draw count and the generation tick
// are not part of the conditions and keep their values.
void ConditionsDialog::setControls(const plimora::Conditions& c) {
  // One refresh for the whole set, not one per control.
  {
    // Holds the blockers until the inner scope ends, when the signals are let through again.
    // Without them, refresh() would run on mixtures of old and new values and could report a
    // swapped range that exists only between two of these steps.
    std::vector<std::unique_ptr<QSignalBlocker>> blocked;
    const auto block = [&blocked](QObject* o) {
      blocked.push_back(std::make_unique<QSignalBlocker>(o));
    };
    for (QSpinBox* spin : {sumLow_, sumHigh_, spreadLow_, spreadHigh_}) block(spin);
    const auto tick = [&block](auto& boxes, uint32_t mask) {
      for (size_t i = 0; i < boxes.size(); ++i) {
        block(boxes[i]);
        boxes[i]->setChecked((mask >> i & 1U) != 0);
      }
    };
    sumLow_->setValue(c.sum.low);
    sumHigh_->setValue(c.sum.high);
    spreadLow_->setValue(c.spread.low);
    spreadHigh_->setValue(c.spread.high);
    tick(rootSums_, c.rootSums);
    tick(oddEven_, c.oddEven);
    tick(highLow_, c.highLow);
    tick(kinds_, c.kinds);
  }
  refresh();
}

// Switches the sealed rules on. Only the address of `boxes` is kept, so it must outlive its use by
// the dialog. It is stored before reloadSeals() runs, which warns through it and whose audit does
// nothing while boxes_ is null.
void ConditionsDialog::enableSeals(std::string storePath, plimora::WinningRun run,
                                   MessageBoxes& boxes) {
  storePath_ = std::move(storePath);
  run_ = std::move(run);
  boxes_ = &boxes;
  sealGroup_->show();
  sealedAudit_->show();
  reloadSeals(0);
}

// Reads the rules and draw dates again and rebuilds the combo, choosing the rule whose id is
// `select`. If no id matches, the last rule is chosen; with no rules the index is -1, which the
// users of rules_ check for.
void ConditionsDialog::reloadSeals(int64_t select) {
  rules_.clear();
  dates_.clear();
  try {
    // Reading never creates the store; the first seal does.
    if (QFileInfo::exists(fromNativePath(storePath_))) {
      const plimora::Store store(storePath_, plimora::StoreAccess::ReadOnly);
      rules_ = plimora::SealedRules(store);
      dates_ = store.DrawDates();
    }
  } catch (const std::exception& e) {
    // The rules may have been read before the dates failed; they are dropped so that no rule is
    // audited without its dates.
    rules_.clear();
    boxes_->warning(this, QString::fromUtf8(e.what()));
  }
  {
    // Clearing and filling the combo changes its current index, which would start an audit with
    // the list half built. The signals are held back and the audit is run once at the end.
    const QSignalBlocker block(sealCombo_);
    sealCombo_->clear();
    int index = static_cast<int>(rules_.size()) - 1;
    for (size_t i = 0; i < rules_.size(); ++i) {
      const plimora::SealedRule& rule = rules_[i];
      // Entries are added in the order of rules_, so a combo index is also an index into rules_.
      // The two texts go into one arg() call, which fills them in together: a percent sign in the
      // first is not taken for the second's place.
      sealCombo_->addItem(
          T(t::kSealItemFmt)
              .arg(rule.id)
              .arg(QString::fromStdString(rule.sealedAt), QString::fromStdString(rule.conditions)));
      if (rule.id == select) index = static_cast<int>(i);
    }
    sealCombo_->setCurrentIndex(index);
  }
  sealCombo_->setEnabled(!rules_.empty());
  useSealButton_->setEnabled(!rules_.empty());
  refreshSealedAudit();
}

// Seals the conditions now in the controls under the current UTC time, then shows a receipt with
// the rule's id, time, conditions and hash and the head of the chain.
void ConditionsDialog::sealConditions() {
  const std::string now = QDateTime::currentDateTimeUtc()
                              .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
                              .toStdString();
  QString receipt;
  int64_t id = 0;
  try {
    plimora::Store store(storePath_);
    id = plimora::SealRule(store, conditions(), now);
    // Read back after sealing, so that the receipt shows the rule as the store holds it and the
    // chain head is computed over a list that includes it.
    const std::vector<plimora::SealedRule> rules = plimora::SealedRules(store);
    const auto rule = std::find_if(rules.begin(), rules.end(),
                                   [id](const plimora::SealedRule& r) { return r.id == id; });
    const std::string head = plimora::ChainHead(plimora::Ledger(store).Entries(), rules);
    if (rule != rules.end()) {
      receipt =
          T(t::kSealedFmt)
              .arg(id)
              .arg(QString::fromStdString(rule->sealedAt), QString::fromStdString(rule->conditions),
                   QString::fromStdString(rule->hash), QString::fromStdString(head));
    }
  } catch (const std::exception& e) {
    // A refusal (nothing narrowed) or the store's failure: nothing was sealed.
    boxes_->warning(this, QString::fromUtf8(e.what()));
    return;
  }
  // The store opened above is closed by now, as it lived inside the try block. The list is
  // reloaded before the receipt appears, so the new rule is already chosen behind the box.
  reloadSeals(id);
  boxes_->information(this, receipt);
}

// Tests the chosen sealed rule on the draws after its seal day. It runs after each change of the
// controls or the combo, so a refusal is written into the label and does not open a box.
void ConditionsDialog::refreshSealedAudit() {
  if (boxes_ == nullptr) return;
  const int index = sealCombo_->currentIndex();
  if (index < 0 || static_cast<size_t>(index) >= rules_.size()) {
    sealedAudit_->setText(T(t::kNoSeals));
    return;
  }
  const plimora::SealedRule& rule = rules_[static_cast<size_t>(index)];
  try {
    // Refused when the controls hold other conditions than the sealed ones.
    const plimora::RuleToAudit sealed = plimora::RuleForAudit(rules_, rule.id, conditions());
    const plimora::DrawsAfterSeal after =
        plimora::SelectDrawsAfterSeal(run_, dates_, sealed.sealDay);
    // With no later draw there is nothing to audit; the message also gets the count of undated
    // draws, which cannot be placed before or after the seal.
    if (after.run.numbers.empty()) {
      sealedAudit_->setText(QString::fromUtf8(
          plimora::NoDrawsAfterSealMessage(rule.id, sealed.sealDay, after.undated).c_str()));
      return;
    }
    // Uses the conditions and draws picked out for the seal, not winners_ or the draw count chosen
    // for the ordinary audit.
    const plimora::ConditionAudit audit =
        plimora::AuditConditions(sealed.conditions, after.run.numbers);
    QString text =
        T(t::kSealedAuditFmt)
            .arg(rule.id)
            .arg(QString::fromStdString(plimora::CalendarDateText(sealed.sealDay)))
            .arg(audit.targets)
            .arg(audit.winnersKept)
            .arg(QString::number(audit.expected, 'f', 1), QString::number(audit.pValue, 'g', 3));
    // Draws on the seal day itself and draws without a date are not in the audit; the extra line
    // gives both counts, and is left off when both are zero.
    if (after.onSealDay > 0 || after.undated > 0) {
      text += QLatin1Char('\n') + T(t::kSealedLeftOutFmt).arg(after.onSealDay).arg(after.undated);
    }
    sealedAudit_->setText(text);
  } catch (const plimora::LedgerError& e) {
    sealedAudit_->setText(QString::fromUtf8(e.what()));
  }
}

}  // namespace plimora::gui
