// Every window of the program, opened as a player meets it, under a dark desktop palette: each
// text must stand out from what it is drawn on (contrast 4.5:1 at least), and every window that
// can be resized must fit a 1,024 × 700 screen.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

#include "core/analysis/analysed_history.h"
#include "core/backtest/payouts.h"
#include "core/database/draw_database.h"
#include "core/fairness/fairness.h"
#include "core/ledger/sealed_rule.h"
#include "core/popularity/popularity.h"
#include "core/store/store.h"
#include "core/workbench/document.h"
#include "gui/analysis/analysis_charts_dialog.h"
#include "gui/analysis/analysis_dialog.h"
#include "gui/analysis/frequency_table_dialog.h"
#include "gui/backtest/backtest_dialog.h"
#include "gui/common/analysis_session.h"
#include "gui/common/app_settings.h"
#include "gui/common/download_settings_dialog.h"
#include "gui/common/visible_focus.h"
#include "gui/conditions/conditions_dialog.h"
#include "gui/database/database_dialog.h"
#include "gui/fairness/fairness_dialog.h"
#include "gui/ledger/ledger_commands.h"
#include "gui/ledger/ledger_dialog.h"
#include "gui/ledger/ledger_record_dialog.h"
#include "gui/popularity/avoid_popular_dialog.h"
#include "gui/popularity/popularity_dialog.h"
#include "gui/prediction/digit_prediction_dialog.h"
#include "gui/prediction/pattern_prediction_dialog.h"
#include "gui/prediction/prediction_extraction_dialog.h"
#include "gui/printing/print_settings_dialog.h"
#include "gui/shell/about_dialog.h"
#include "gui/shell/main_window.h"
#include "gui/workbench/axis_digits_dialog.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/scripted_file_dialogs.h"
#include "helpers/shipped_history.h"

namespace gui = plimora::gui;
using gui::test::RecordingMessageBoxes;
using gui::test::ScriptedFileDialogs;

namespace {

// A dark desktop theme as a player's desktop hands it to Qt: light texts on dark grounds.
QPalette DarkPalette() {
  QPalette p;
  const QColor window(45, 45, 45), base(30, 30, 30), text(230, 230, 230);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(60, 60, 60));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(140, 140, 140));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(140, 140, 140));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(140, 140, 140));
  return p;
}

double Luminance(const QColor& c) {
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Widgets that paint their own ground in their background role; the others show their parent's.
bool PaintsOwnGround(const QWidget* w) {
  return w->autoFillBackground() || qobject_cast<const QPushButton*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w);
}

QColor GroundOf(const QWidget* w) {
  for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
    if (PaintsOwnGround(p) || p->isWindow()) return p->palette().color(p->backgroundRole());
  }
  return w->palette().color(QPalette::Window);
}

QString NameOf(const QWidget* w) {
  return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()),
                                     w->objectName());
}

// Every readable text of `window` below 4.5:1 against its ground, as "widget: text (ratio)".
QStringList UnreadableTexts(QWidget* window) {
  QStringList found;
  const auto check = [&](const QWidget* w, const QString& text, const QColor& fg,
                         const QColor& bg) {
    if (text.trimmed().isEmpty()) return;
    const double ratio = Contrast(fg, bg);
    if (ratio < 4.5) {
      found << QStringLiteral("%1: %2 (%3 on %4, %5:1)")
                   .arg(NameOf(w), text.left(20), fg.name(), bg.name())
                   .arg(ratio, 0, 'f', 2);
    }
  };
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    // Disabled texts are meant to recede; hidden ones are not seen.
    if (!w->isVisibleTo(window) || !w->isEnabled()) continue;
    const QPalette& pal = w->palette();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      check(w, label->text(), pal.color(w->foregroundRole()), GroundOf(w));
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      check(w, button->text(), pal.color(QPalette::ButtonText), pal.color(QPalette::Button));
    } else if (auto* box = qobject_cast<QAbstractButton*>(w)) {
      check(w, box->text(), pal.color(w->foregroundRole()), GroundOf(w->parentWidget()));
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      check(w, group->title(), pal.color(QPalette::WindowText), GroundOf(w));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      check(w, edit->text(), pal.color(QPalette::Text), pal.color(QPalette::Base));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
      check(w, plain->toPlainText(), pal.color(QPalette::Text), pal.color(QPalette::Base));
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      const QAbstractItemModel* model = view->model();
      if (model == nullptr) continue;
      const int rows = std::min(model->rowCount(), 120);
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
          const QModelIndex index = model->index(r, c);
          const QVariant fg = index.data(Qt::ForegroundRole);
          const QVariant bg = index.data(Qt::BackgroundRole);
          check(w, index.data().toString(),
                fg.isValid() ? fg.value<QBrush>().color() : pal.color(QPalette::Text),
                bg.isValid() ? bg.value<QBrush>().color() : pal.color(QPalette::Base));
        }
      }
    }
  }
  return found;
}

// Whether `w` is placed by `layout` or a layout nested in it.
bool InLayout(QLayout* layout, QWidget* w) {
  if (layout->indexOf(w) >= 0) return true;
  for (int i = 0; i < layout->count(); ++i) {
    if (QLayout* inner = layout->itemAt(i)->layout(); inner != nullptr && InLayout(inner, w)) {
      return true;
    }
  }
  return false;
}

// Every wrapped text of `window` drawn shorter than its lines need, and every two widgets of one
// layout drawn over each other, at the window's present size.
QStringList CutOrOverlapping(QWidget* window) {
  QStringList found;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(window)) continue;
    if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && label->wordWrap()) {
      const int needed = label->heightForWidth(label->width());
      if (!label->text().isEmpty() && label->height() + 1 < needed) {
        found << QStringLiteral("%1 \"%2…\" %3 px high of %4")
                     .arg(NameOf(w), label->text().left(12))
                     .arg(label->height())
                     .arg(needed);
      }
    }
    QLayout* layout = w->layout();
    if (layout == nullptr) continue;
    QList<QWidget*> laid;
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisibleTo(window) && !child->isWindow() && InLayout(layout, child)) {
        laid << child;
      }
    }
    for (qsizetype i = 0; i < laid.size(); ++i) {
      const int least = laid[i]->minimumSizeHint().height();
      // A spin box's arrows are half-height tool buttons by design.
      if (laid[i]->height() + 1 < least && !laid[i]->inherits("QLabel") &&
          !laid[i]->inherits("QToolButton")) {
        found << QStringLiteral("%1 squeezed to %2 px of %3")
                     .arg(NameOf(laid[i]))
                     .arg(laid[i]->height())
                     .arg(least);
      }
      for (qsizetype j = i + 1; j < laid.size(); ++j) {
        if (laid[i]->geometry().intersects(laid[j]->geometry())) {
          found << QStringLiteral("%1 over %2").arg(NameOf(laid[i]), NameOf(laid[j]));
        }
      }
    }
  }
  return found;
}

// Qt's own parts of a compound control (a spin box's edit, a scroll area's viewport, a combo box's
// list) are named through the control.
bool PartOfAControl(const QWidget* w) {
  for (const QWidget* p = w; p != nullptr && !p->isWindow(); p = p->parentWidget()) {
    if (p->objectName().startsWith(QLatin1String("qt_")) || p->inherits("QTableCornerButton")) {
      return true;
    }
  }
  return false;
}

// What a player can operate (whatever takes the keyboard's focus, and every button) and the
// pictures read without a text (the charts and the popularity maps).
bool Operable(const QWidget* w) {
  return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(w) != nullptr ||
         w->inherits("QChartView") || w->inherits("plimora::gui::PopularityMap");
}

// Every control of `window` a player can operate that assistive technology would read out
// without a name.
QStringList Unnamed(QWidget* window) {
  QStringList found;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(window) || !Operable(w) || PartOfAControl(w)) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty()) found << NameOf(w);
  }
  return found;
}

// Every control of `window` that looks the same with the keyboard's focus as without it.
QStringList FocusUnseen(QWidget* window) {
  QStringList found;
  QApplication::setActiveWindow(window);
  // As after the Tab key: styles draw the focus of a keyboard's user only.
  window->setAttribute(Qt::WA_KeyboardFocusChange);
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
        PartOfAControl(w) || w->focusProxy() != nullptr) {
      continue;
    }
    const QRect around = QRect(w->mapTo(window, QPoint(0, 0)), w->size()).adjusted(-3, -3, 3, 3);
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    QCoreApplication::processEvents();
    const QImage without = window->grab(around).toImage();
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage with = window->grab(around).toImage();
    if (!w->hasFocus()) continue;  // handed on elsewhere
    if (with == without) found << NameOf(w);
  }
  return found;
}

std::shared_ptr<const plimora::AnalysedHistory> Analysed() {
  static const auto analysed = [] {
    plimora::Progress progress;
    const plimora::StopFlag stop;
    return std::make_shared<const plimora::AnalysedHistory>(plimora::AnalyseHistory(
        plimora::DrawHistory(gui::test::ShippedHistory()), 0, progress, stop));
  }();
  return analysed;
}

}  // namespace

class EveryWindowTest : public QObject {
  Q_OBJECT

  struct Window {
    const char* name;
    std::function<QWidget*()> open;
  };

  QTemporaryDir dir_;
  RecordingMessageBoxes boxes_;
  ScriptedFileDialogs files_;
  std::unique_ptr<gui::AppSettings> settings_;
  gui::AnalysisSession session_;
  plimora::Document doc_;
  std::vector<std::unique_ptr<QWidget>> opened_;

  // Each window as the program opens it, on a folder holding the shipped history and a store
  // with the shipped payouts, so the lists and maps carry their real texts.
  std::vector<Window> windows() {
    const QString folder = dir_.path();
    const std::string store = plimora::StorePath(folder.toStdString());
    doc_.m_nBetType = plimora::BET_BOX;
    doc_.m_patterns = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    return {
        {"main window", [this] { return new gui::MainWindow(*settings_, boxes_, files_); }},
        {"analysis",
         [this, folder] {
           auto* w = new gui::AnalysisDialog(session_, boxes_, files_);
           w->openWindow(folder);
           return w;
         }},
        {"analysis charts",
         [] {
           auto* w = new gui::AnalysisChartsDialog;
           w->showStatistics(Analysed()->statistics, Analysed()->range);
           return w;
         }},
        {"frequency table",
         [] {
           auto* w = new gui::FrequencyTableDialog;
           w->showDraws(Analysed()->draws.drawNumbers(), Analysed()->draws.winningNumbers());
           return w;
         }},
        {"backtest", [this] { return new gui::BacktestDialog(Analysed()->draws, boxes_, files_); }},
        {"conditions",
         [this, store] {
           // With the seals offered, one sealed rule of many conditions chosen.
           plimora::Conditions sealed;
           sealed.sum = {10, 17};
           sealed.oddEven = 0x7F;
           sealed.highLow = 0xFE;
           sealed.kinds = 0x3;
           {
             plimora::Store s(store);
             if (plimora::SealedRules(s).empty()) {
               plimora::SealRule(s, sealed, "2026-11-01T09:00:00Z");
             }
           }
           const plimora::WinningRun run = plimora::SelectWinningRun(Analysed()->draws, {}, {}).run;
           auto* w = new gui::ConditionsDialog(doc_, run.numbers, sealed, false);
           w->enableSeals(store, run, boxes_);
           return w;
         }},
        {"database",
         [this, folder] { return new gui::DatabaseDialog(boxes_, folder, {}, {}, ""); }},
        {"download settings",
         [this] { return new gui::DownloadSettingsDialog(*settings_, boxes_); }},
        {"fairness", [this] { return new gui::FairnessDialog(Analysed()->draws, boxes_); }},
        {"ledger",
         [this, folder] {
           return new gui::LedgerDialog(gui::LedgerPaths::inFolder(folder), boxes_, files_);
         }},
        {"ledger record",
         [] {
           plimora::LedgerList list;
           list.betType = plimora::BET_BOX;
           list.patterns = {{1, 2, 3}};
           return new gui::LedgerRecordDialog(gui::LedgerRecordDialog::Mode::Purchase, list, 7114,
                                              1, QDate(2026, 12, 18));
         }},
        {"popularity",
         [store] {
           return new gui::PopularityDialog(
               std::get<plimora::PopularityReport>(gui::ReadPopularity(store)));
         }},
        {"avoid popular",
         [this, store] {
           return new gui::AvoidPopularDialog(
               std::get<plimora::PopularityReport>(gui::ReadPopularity(store)), plimora::BET_BOX,
               doc_.m_patterns);
         }},
        {"digit prediction",
         [this] {
           return new gui::DigitPredictionDialog(Analysed(), QStringLiteral("7114"), nullptr,
                                                 boxes_);
         }},
        {"pattern prediction",
         [this] {
           return new gui::PatternPredictionDialog(Analysed(), QStringLiteral("7114"),
                                                   plimora::BET_BOX, boxes_);
         }},
        {"prediction extraction",
         [this] {
           return new gui::PredictionExtractionDialog(Analysed(), QStringLiteral("7114"),
                                                      plimora::BET_BOX, doc_.m_patterns, boxes_);
         }},
        {"print settings",
         [this] { return new gui::PrintSettingsDialog(gui::PrintValues::of(doc_), boxes_); }},
        {"about", [] { return new gui::AboutDialog; }},
        {"axis digits",
         [] {
           return new gui::AxisDigitsDialog({"1", "2", "3"});
         }},
    };
  }

  QWidget* show(const Window& window) {
    opened_.emplace_back(window.open());
    QWidget* w = opened_.back().get();
    w->show();
    QCoreApplication::processEvents();
    return w;
  }

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    gui::useVisibleFocus();  // as the program does
    QApplication::setPalette(DarkPalette());
    settings_ = std::make_unique<gui::AppSettings>(dir_.filePath(QStringLiteral("sys.ini")));
    plimora::SaveDatabase(gui::test::ShippedHistory(),
                          plimora::DatabasePath(dir_.path().toStdString()));
    plimora::Store store(plimora::StorePath(dir_.path().toStdString()));
    std::vector<plimora::StoredPayout> payouts;
    for (const auto& [draw, p] :
         plimora::ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv")) {
      payouts.push_back({draw, p.winningNumber, p.prizes, p.winners});
    }
    store.SavePayouts(payouts);
    QDir::setCurrent(dir_.path());
  }

  void cleanup() {
    opened_.clear();
    boxes_.clear();
  }

  // The check itself: a light panel that leaves its texts to the dark theme, and a button styled
  // light without a text colour, are both found (as they were in the program before).
  void theCheckFindsTextsADarkThemeHides() {
    QWidget panel;
    QPalette yellow = panel.palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 153));
    panel.setPalette(yellow);
    panel.setAutoFillBackground(true);
    auto* label = new QLabel(QStringLiteral("抽選"), &panel);
    auto* button = new QPushButton(QStringLiteral("1"), &panel);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(245, 245, 245); }"));
    button->move(0, 30);
    panel.show();
    QCoreApplication::processEvents();
    const QStringList found = UnreadableTexts(&panel);
    QCOMPARE(found.size(), 2);
    QVERIFY(found[0].startsWith(QStringLiteral("QLabel")) || found[1].startsWith("QLabel"));
    Q_UNUSED(label);
  }

  void textsAreReadableUnderADarkTheme() {
    for (const Window& window : windows()) {
      QWidget* w = show(window);
      const QStringList unreadable = UnreadableTexts(w);
      QVERIFY2(unreadable.isEmpty(),
               qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(window.name),
                                                       unreadable.join(QStringLiteral("; ")))));
    }
  }

  // A window the player may resize must fit a small screen; the windows of fixed size are laid
  // out by hand and stay as they are.
  // Qt sizes a window's least height for its wrapped texts at no particular width: at the least
  // size, and on a 1,024 × 700 screen, a wrapped paragraph lost its last line or took the height
  // of the chart below it.
  void wrappedTextsStayWholeAtTheLeastSizeAndOnASmallScreen() {
    QStringList found;
    for (const Window& window : windows()) {
      QWidget* w = show(window);
      if (w->minimumSize() == w->maximumSize()) continue;
      for (const QSize size : {QSize(0, 0), QSize(1024, 700)}) {
        w->resize(size.expandedTo(w->minimumSize()));
        QCoreApplication::processEvents();
        const QStringList cut = CutOrOverlapping(w);
        if (!cut.isEmpty()) {
          found << QStringLiteral("%1 at %2 × %3: %4")
                       .arg(QString::fromLatin1(window.name))
                       .arg(w->width())
                       .arg(w->height())
                       .arg(cut.join(QStringLiteral("; ")));
        }
      }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
  }

  // A player who works by keyboard sees where the focus is, and a screen reader names every
  // control: the digit buttons, the maps, the charts and the spin boxes beside their labels.
  void everyControlShowsItsFocusAndHasAName() {
    QStringList found;
    for (const Window& window : windows()) {
      QWidget* w = show(window);
      const QStringList unnamed = Unnamed(w);
      if (!unnamed.isEmpty()) {
        found << QStringLiteral("%1, no name: %2")
                     .arg(QString::fromLatin1(window.name), unnamed.join(QStringLiteral(", ")));
      }
      const QStringList unseen = FocusUnseen(w);
      if (!unseen.isEmpty()) {
        found << QStringLiteral("%1, focus not seen: %2")
                     .arg(QString::fromLatin1(window.name), unseen.join(QStringLiteral(", ")));
      }
    }
    // The whole list, beyond what a failure's message holds.
    for (const QString& line : found) qWarning().noquote() << line;
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 windows:\n%2")
                                             .arg(found.size())
                                             .arg(found.join(QStringLiteral("\n")))));
  }

  void resizableWindowsFitASmallScreen() {
    for (const Window& window : windows()) {
      QWidget* w = show(window);
      if (w->minimumSize() == w->maximumSize()) continue;
      if (w->layout() != nullptr) w->layout()->activate();
      // At its least width a window's wrapped texts take the most lines, and the most height.
      for (int i = 0; i < 2; ++i) {
        w->resize(w->minimumSize());
        QCoreApplication::processEvents();
      }
      const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
      QVERIFY2(least.width() <= 1024 && least.height() <= 700,
               qPrintable(QStringLiteral("%1 needs %2 × %3")
                              .arg(QString::fromLatin1(window.name))
                              .arg(least.width())
                              .arg(least.height())));
    }
  }
};

QTEST_MAIN(EveryWindowTest)
#include "every_window_test.moc"
