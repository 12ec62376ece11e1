/*
 * Lets the player type one draw's prizes and its date, and hands back only values that passed the
 * checks. The constructor builds one field per prize kind and a date field, filled from what is
 * already held. accept() reads them in the same order and stops at the first refused one;
 * results() stays empty until an accept succeeds.
 */
#include "gui/database/prize_entry_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/common/calendar_date.h"
#include "core/store/downloaded_results.h"
#include "gui/common/message_box.h"
#include "gui/database/database_texts.h"

namespace plimora::gui {
namespace {

namespace t = text::database;

QString qText(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

PrizeEntryDialog::PrizeEntryDialog(MessageBoxes& boxes, const QString& draw,
                                   const QString& winning, const TypedResults& held,
                                   QWidget* parent)
    : QDialog(parent), boxes_(boxes) {
  setObjectName(QStringLiteral("prizeEntryDialog"));
  setWindowTitle(qText(t::kPrizeEntryCaptionFmt).arg(draw, winning));
  auto* form = new QFormLayout(this);
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("prizeEdit%1").arg(kind));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without held prizes the fields stay empty rather than "-", because accept() counts "-" as
    // typed and would then return a set of zero prizes.
    if (held.prizes) {
      const int64_t yen = (*held.prizes)[kind];
      edit->setText(yen == 0 ? QStringLiteral("-") : QString::fromStdString(FormatAmount(yen)));
    }
    form->addRow(qText(t::kPrizeKindLabels[kind]), edit);
    prizeEdits_[kind] = edit;
  }
  dateEdit_ = new QLineEdit(QString::fromStdString(held.date), this);
  dateEdit_->setObjectName(QStringLiteral("drawDateEdit"));
  dateEdit_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
  form->addRow(qText(t::kDrawDateLabel), dateEdit_);
  form->addRow(new QLabel(qText(t::kPrizeEntryHint), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &PrizeEntryDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PrizeEntryDialog::reject);
  form->addRow(buttons);
}

void PrizeEntryDialog::accept() {
  TypedResults typed;
  bool anyPrize = false;
  std::array<int64_t, kPrizeKinds> prizes{};
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    const std::string text = prizeEdits_[kind]->text().trimmed().toStdString();
    // Looks at the text and not the value: "-" in one field and nothing in the others still gives
    // a full set of prizes, while all fields empty leave the prizes unset.
    anyPrize = anyPrize || !text.empty();
    const auto prize = TypedPrize(text, static_cast<PrizeKind>(kind));
    if (!prize) {
      boxes_.warning(this, qText(t::kPrizeKindLabels[kind]) + QStringLiteral("：") +
                               QString::fromStdString(TypedPrizeRefusal(static_cast<PrizeKind>(kind))));
      prizeEdits_[kind]->setFocus();
      return;
    }
    prizes[kind] = *prize;
  }
  if (anyPrize) typed.prizes = prizes;
  const std::string date = dateEdit_->text().trimmed().toStdString();
  if (!date.empty()) {
    const std::optional<int> read = ReadCalendarDate(date);
    if (!read) {
      boxes_.warning(this, qText(t::kBadDrawDate));
      dateEdit_->setFocus();
      return;
    }
    // Written back from the parsed date, so the result has one spelling whatever was typed.
    typed.date = CalendarDateText(*read);
  }
  // Reached only when no field was refused; the early returns above leave results_ as it was.
  results_ = typed;
  QDialog::accept();
}

}  // namespace plimora::gui
