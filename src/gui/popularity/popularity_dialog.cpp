/*
 * Turns the payouts in a store into a popularity report and presents it in a window.
 * ReadPopularity() comes first and yields either a report or a text saying why there is none; the
 * dialog is built from a report alone. The constructor moves the report into report_, which the
 * map reads through a pointer and from which the lists and labels take their figures. Nothing is
 * recomputed after construction, so new store data needs a new report and a new dialog.
 */
#include "gui/popularity/popularity_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/store/store.h"
#include "gui/common/native_path.h"
#include "gui/common/whole_text.h"
#include "gui/popularity/popularity_map.h"
#include "gui/popularity/popularity_texts.h"

namespace plimora::gui {

namespace t = text::popularity;

namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// Pads with zeros to three digits, so 7 reads 007, the way the number is drawn.
QString Number3(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

QLabel* wrapped(const QString& text, QWidget* parent, const char* name) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

QString validationText(const plimora::PopularityReport& report) {
  if (!report.validation) return T(t::kNoValidation);
  const plimora::PopularityValidation& v = *report.validation;
  return T(t::kValidationFmt)
      .arg(v.trainFirst)
      .arg(v.trainLast)
      .arg(v.testFirst)
      .arg(v.testLast)
      .arg(v.rankCorrelation, 0, 'f', 2)
      .arg(v.leastPopularPrizeRatio, 0, 'f', 2)
      .arg(v.mostPopularPrizeRatio, 0, 'f', 2);
}

// Without a validation there are no fifths to compare. The empty text goes with the constructor
// hiding the calibration label in the same case.
QString calibrationText(const plimora::PopularityReport& report) {
  if (!report.validation) return {};
  QString text = T(t::kCalibrationHeader);
  const auto& fifths = report.validation->calibration;
  for (size_t i = 0; i < fifths.size(); ++i) {
    text += QLatin1Char('\n') + T(t::kCalibrationLineFmt)
                                    .arg(i + 1)
                                    .arg(fifths[i].promised, 0, 'f', 3)
                                    .arg(fifths[i].paid, 0, 'f', 3)
                                    .arg(fifths[i].draws);
  }
  return text;
}

}  // namespace

// The file is looked for before the Store is opened, so a missing path ends with the kNoStore
// text. A store without payouts gives the same text, as the remedy for the user is the same.
// Exceptions from reading or estimating are turned into the text alternative here, so callers need
// to check the variant rather than catch.
std::variant<plimora::PopularityReport, QString> ReadPopularity(const std::string& storePath) {
  if (!QFileInfo::exists(fromNativePath(storePath))) return T(t::kNoStore);
  try {
    const plimora::Store store(storePath);
    const std::vector<plimora::StoredPayout> payouts = store.Payouts();
    if (payouts.empty()) return T(t::kNoStore);
    return plimora::EstimatePopularity(plimora::PopularityDraws(payouts, store.DrawDates()));
  } catch (const std::exception& e) {
    // The store's own message (busy, damaged, newer), or too few draws with counts.
    return QString::fromUtf8(e.what());
  }
}

PopularityDialog::PopularityDialog(plimora::PopularityReport report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)) {
  setObjectName(QStringLiteral("popularityDialog"));
  setWindowTitle(T(t::kCaption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(wrapped(T(t::kWhatItIs), this, "whatItIsLabel"));

  auto* row = new QHBoxLayout;
  map_ = new PopularityMap(this);
  // The map keeps a pointer, so it must be given the member: the parameter was moved from and ends
  // with the constructor. This also has to precede the lists, whose tooltips come from
  // map_->tipFor(), which returns an empty text while no report is set.
  map_->setReport(&report_);
  row->addWidget(map_);
  auto* lists = new QVBoxLayout;
  const std::vector<int> order = plimora::NumbersByPopularity(report_);
  auto addList = [&](const char* header, const char* name, bool most) {
    lists->addWidget(new QLabel(T(header), this));
    auto* list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(T(header));
    for (int i = 0; i < 10; ++i) {
      // The order runs from most to least popular over the 1,000 numbers. The first list takes
      // positions 0 to 9 and the second 999 down to 990, so each starts with its most extreme
      // number.
      const int number = order[static_cast<size_t>(most ? i : 999 - i)];
      const plimora::NumberPopularity& p = report_.numbers[static_cast<size_t>(number)];
      auto* item = new QListWidgetItem(
          T(t::kTopLineFmt).arg(Number3(number), QString::number(p.index, 'f', 2)), list);
      item->setToolTip(map_->tipFor(number));
    }
    list->setMaximumWidth(150);
    lists->addWidget(list);
  };
  addList(t::kMostHeader, "mostPopularList", true);
  addList(t::kLeastHeader, "leastPopularList", false);
  row->addLayout(lists);
  // The stretch factor gives spare height to the map and lists rather than to the texts below, and
  // the map can then use larger cells.
  layout->addLayout(row, 1);

  // The arguments follow the placeholder numbers, not their place in the sentence: kSourceFmt
  // mentions %2 and %3 before %1. Keep this order when the text is reworded.
  layout->addWidget(wrapped(T(t::kSourceFmt)
                                .arg(report_.drawsUsed)
                                .arg(report_.firstDraw)
                                .arg(report_.lastDraw)
                                .arg(report_.meanReturn, 0, 'f', 3)
                                .arg(report_.drawsPriced)
                                .arg(report_.straightExponent, 0, 'f', 2)
                                .arg(report_.boxExponent, 0, 'f', 2),
                            this, "sourceLabel"));
  layout->addWidget(wrapped(validationText(report_), this, "validationLabel"));
  QLabel* calibration = wrapped(calibrationText(report_), this, "calibrationLabel");
  // Hidden rather than left blank, so that an empty label takes no room in the layout.
  calibration->setVisible(report_.validation.has_value());
  layout->addWidget(calibration);

  auto* buttons = new QDialogButtonBox(this);
  // Close has the reject role, so the box emits rejected and that is the signal to connect.
  QPushButton* close = buttons->addButton(T(text::kClose), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("closeButton"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  KeepWrappedTextsWhole(this);
}

}  // namespace plimora::gui
