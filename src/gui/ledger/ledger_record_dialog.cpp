/*
 * Asks for the details of a list about to be recorded, as a purchase or as a sealed forecast. The
 * constructor builds the fields for the chosen mode; those that only a purchase needs stay null
 * when sealing, and the getters then answer with fixed defaults or the list's own units. For a
 * purchase, changing the draws or units recomputes the cost line. OK runs the caller's check, if
 * one is set, before the dialog closes, and the caller reads the values through the getters.
 */
#include "gui/ledger/ledger_record_dialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "gui/ledger/ledger_models.h"
#include "gui/ledger/ledger_texts.h"

namespace plimora::gui {

namespace t = text::ledger;

namespace {
QString T(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

LedgerRecordDialog::LedgerRecordDialog(Mode mode, plimora::LedgerList list, int firstDraw,
                                       int draws, QDate today, QWidget* parent)
    : QDialog(parent), mode_(mode), list_(std::move(list)) {
  setObjectName(mode == Mode::Purchase ? QStringLiteral("recordPurchaseDialog")
                                       : QStringLiteral("sealForecastDialog"));
  setWindowTitle(T(mode == Mode::Purchase ? t::kRecordCaption : t::kSealCaption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  firstDraw_ = new QSpinBox(this);
  firstDraw_->setObjectName(QStringLiteral("firstDrawSpin"));
  // The upper limit leaves room for the longest run of draws, so first draw + draws - 1 cannot
  // overflow an int.
  firstDraw_->setRange(1, std::numeric_limits<int>::max() - plimora::kMaxEntryDraws);
  firstDraw_->setValue(std::max(1, firstDraw));
  firstDraw_->setPrefix(T(text::kDrawPrefix));
  firstDraw_->setSuffix(T(text::kDrawSuffix));
  form->addRow(T(text::kDrawNumber), firstDraw_);

  if (mode == Mode::Purchase) {
    draws_ = new QSpinBox(this);
    draws_->setObjectName(QStringLiteral("drawsSpin"));
    draws_->setRange(1, plimora::kMaxEntryDraws);
    draws_->setValue(std::clamp(draws, 1, plimora::kMaxEntryDraws));
    draws_->setSuffix(T(text::kDrawSuffix));
    form->addRow(T(t::kDraws), draws_);

    units_ = new QSpinBox(this);
    units_->setObjectName(QStringLiteral("unitsSpin"));
    units_->setRange(1, plimora::kMaxUnits);
    // A list with units outside the allowed range starts at the nearest limit; list_ itself keeps
    // its value, so the edited number is available only through units().
    units_->setValue(std::clamp(list_.units, 1, plimora::kMaxUnits));
    units_->setSuffix(T(t::kUnitsSuffix));
    form->addRow(T(t::kUnits), units_);

    bought_ = new QDateEdit(today, this);
    bought_->setObjectName(QStringLiteral("boughtDate"));
    bought_->setCalendarPopup(true);
    bought_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(T(t::kBought), bought_);

    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("noteEdit"));
    form->addRow(T(t::kNote), note_);

    cost_ = new QLabel(this);
    cost_->setObjectName(QStringLiteral("costLabel"));
    // Index 6 is the cost column's header in the entries table, so reordering those headers would
    // mislabel this row.
    form->addRow(T(t::kEntriesHeaders[6]), cost_);
    connect(draws_, &QSpinBox::valueChanged, this, &LedgerRecordDialog::updateCost);
    connect(units_, &QSpinBox::valueChanged, this, &LedgerRecordDialog::updateCost);
    // The starting values were set before the signals were connected, so the label needs this
    // first fill.
    updateCost();
  } else {
    auto* explanation = new QLabel(T(t::kSealExplanation), this);
    explanation->setWordWrap(true);
    explanation->setMinimumWidth(360);
    layout->addWidget(explanation);
  }

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(T(text::kOk), QDialogButtonBox::AcceptRole);
  buttons->addButton(T(text::kCancel), QDialogButtonBox::RejectRole);
  // accept() is virtual, so this connection reaches the override below and its check.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

int LedgerRecordDialog::firstDraw() const { return firstDraw_->value(); }
// A sealed forecast has no field for this and always covers one draw.
int LedgerRecordDialog::draws() const { return draws_ ? draws_->value() : 1; }
int LedgerRecordDialog::units() const { return units_ ? units_->value() : list_.units; }
QDate LedgerRecordDialog::bought() const { return bought_ ? bought_->date() : QDate(); }
QString LedgerRecordDialog::note() const { return note_ ? note_->text() : QString(); }

// Fills a temporary entry with the values shown and asks it for the cost, so the amount follows
// the ledger's own calculation and not a second formula kept here. The factors are listed
// separately only for display.
QString LedgerRecordDialog::costText() const {
  plimora::LedgerEntry entry;
  entry.list = list_;
  entry.list.units = units();
  entry.draws = draws();
  const auto patterns = static_cast<qulonglong>(list_.Length());
  const int64_t cost = entry.Cost();
  return T(t::kCostFmt)
      .arg(plimora::kUnitPrice)
      .arg(units())
      .arg(patterns)
      .arg(draws())
      .arg(QString::fromStdString(plimora::FormatAmount(cost)));
}

// Replaces any earlier check; an empty function lets OK close the dialog directly. Whatever the
// check captures must live as long as the dialog can be accepted.
void LedgerRecordDialog::setAcceptCheck(std::function<bool()> check) {
  acceptCheck_ = std::move(check);
}

void LedgerRecordDialog::accept() {
  // Returning without calling the base leaves the dialog open with its values untouched.
  if (acceptCheck_ && !acceptCheck_()) return;
  QDialog::accept();
}

void LedgerRecordDialog::updateCost() {
  // The label is null when sealing.
  if (cost_) cost_->setText(costText());
}

}  // namespace plimora::gui
