// "条件で絞り込み" driven through its real widgets: the live counts as the conditions change,
// the audit's words for more, fewer and as many winners as chance, OK cutting the document's
// list from the database menu as an extraction does, the context menu opening it, and the
// conditions cutting generated lists with the status saying so.
#include "gui/conditions/conditions_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/database/draw_database.h"
#include "core/fairness/fairness.h"
#include "core/ledger/ledger.h"
#include "core/ledger/sealed_rule.h"
#include "core/store/store.h"
#include "core/workbench/messages.h"
#include "gui/common/app_settings.h"
#include "gui/common/document_controller.h"
#include "gui/conditions/conditions_texts.h"
#include "gui/shell/main_window.h"
#include "gui/workbench/workbench_form.h"
#include "gui/workbench/workbench_texts.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/scripted_file_dialogs.h"

using plimora::gui::ConditionsDialog;
using plimora::gui::test::RecordingMessageBoxes;
namespace t = plimora::gui::text::conditions;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

template <typename T>
T* Find(QWidget& parent, const char* name) {
  T* widget = parent.findChild<T*>(QString::fromLatin1(name));
  if (!widget) qFatal("no widget %s", name);
  return widget;
}

QString Label(QWidget& dialog, const char* name) { return Find<QLabel>(dialog, name)->text(); }

int SumOf(int n) { return n / 100 + n / 10 % 10 + n % 10; }

/// Each number 000-999 once, as digits: a set of winners every condition keeps at its share.
std::vector<plimora::NumberDigits> EveryNumberOnce() {
  std::vector<plimora::NumberDigits> all;
  for (int n = 0; n < 1000; ++n) all.push_back({n / 100, n / 10 % 10, n % 10});
  return all;
}

// Answers the modal dialog once it is open.
void Answer(std::function<void(ConditionsDialog*)> answer) {
  QTimer::singleShot(0, [answer] {
    if (auto* dialog = qobject_cast<ConditionsDialog*>(QApplication::activeModalWidget())) {
      answer(dialog);
    } else {
      Answer(answer);
    }
  });
}

void SetSum(QWidget& dialog, int low, int high) {
  Find<QSpinBox>(dialog, "sumLow")->setValue(low);
  Find<QSpinBox>(dialog, "sumHigh")->setValue(high);
}

}  // namespace

class ConditionsDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void countsFollowTheConditions();
  void auditSaysMoreFewerOrTheSame();
  void okFromTheMenuCutsTheListAsAnExtraction();
  void contextMenuOpensItAndGenerationUsesTheChosenConditions();
  void sealsTheConditionsAndAuditsAChosenSealOnLaterDraws();
};

void ConditionsDialogTest::countsFollowTheConditions() {
  plimora::Document doc;
  doc.m_patterns = {{0, 0, 0}, {1, 2, 3}, {5, 5, 5}, {9, 9, 9}, {1, 9, 0}};
  ConditionsDialog dialog(doc, {}, {}, false);
  QCOMPARE(Label(dialog, "keptLabel"), U("残る数字：1000 / 1000（100.0 %）"));
  QCOMPARE(Label(dialog, "patternsLabel"), U("今のリストで残るパターン：5 / 5 口"));
  QCOMPARE(Label(dialog, "auditLabel"), U(t::kAuditNoDraws));

  SetSum(dialog, 10, 17);
  int brute = 0;
  for (int n = 0; n < 1000; ++n) brute += SumOf(n) >= 10 && SumOf(n) <= 17 ? 1 : 0;
  QCOMPARE(Label(dialog, "keptLabel"),
           U(t::kKeptNumbersFmt).arg(brute).arg(QString::number(brute / 10.0, 'f', 1)));
  QCOMPARE(Label(dialog, "patternsLabel"), U("今のリストで残るパターン：2 / 5 口"));  // 555, 190
  Find<QCheckBox>(dialog, "kind2")->setChecked(false);  // オール out: 555 goes
  QCOMPARE(Label(dialog, "patternsLabel"), U("今のリストで残るパターン：1 / 5 口"));
  Find<QCheckBox>(dialog, "oddEven0")->setChecked(false);  // OOO out: 190 (O O E) stays
  const plimora::Conditions chosen = dialog.conditions();
  QCOMPARE(chosen.sum, (plimora::DigitRange{10, 17}));
  QCOMPARE(chosen.kinds, 0x3u);
  QCOMPARE(chosen.oddEven, 0xFEu);
  QCOMPARE(Label(dialog, "patternsLabel"), U("今のリストで残るパターン：1 / 5 口"));
  // A range set the wrong way round keeps the same numbers, and the dialog says so.
  auto* notice = Find<QLabel>(dialog, "noticeLabel");
  QVERIFY(notice->isHidden());
  SetSum(dialog, 17, 10);
  QCOMPARE(dialog.conditions().sum, (plimora::DigitRange{10, 17}));
  QVERIFY(!notice->isHidden());
  QCOMPARE(notice->text(), U("合計は 10〜17 として使います（範囲が逆でした）。"));
  // Conditions that keep no number cannot be confirmed: OK would empty the list.
  QVERIFY(Find<QPushButton>(dialog, "okButton")->isEnabled());
  SetSum(dialog, 27, 27);  // only 999, and オール is out
  QCOMPARE(Label(dialog, "keptLabel"), U("残る数字：0 / 1000（0.0 %）"));
  QVERIFY(!Find<QPushButton>(dialog, "okButton")->isEnabled());
  QVERIFY(notice->text().contains(U("条件に合う数字がありません")));
}

void ConditionsDialogTest::auditSaysMoreFewerOrTheSame() {
  plimora::Document doc;
  const plimora::Conditions none;
  // Every number once in the last 1,000 draws: the winners kept at exactly the share.
  std::vector<plimora::NumberDigits> fair(200, {0, 0, 0});
  for (const auto& d : EveryNumberOnce()) fair.push_back(d);
  ConditionsDialog same(doc, fair, none, false);
  QCOMPARE(Find<QSpinBox>(same, "auditDraws")->value(), 1000);
  SetSum(same, 10, 17);
  const QString share = Label(same, "keptLabel").section(U("（"), 1).section(U(" %"), 0, 0);
  QCOMPARE(Label(same, "auditLabel"), U(t::kAuditSameFmt).arg(U("1,000"), share, share));
  QVERIFY2(Label(same, "auditDetail").contains(U("p 値")), qPrintable(Label(same, "auditDetail")));
  // The p-value is worth something only for a rule fixed before these draws.
  QVERIFY(Label(same, "auditDetail").endsWith(U(t::kAuditFixedBefore)));

  // Only sums of 10 to 17 drawn: more than chance; none of them: fewer.
  ConditionsDialog more(doc, std::vector<plimora::NumberDigits>(300, {5, 5, 0}), none, false);
  SetSum(more, 10, 17);
  QCOMPARE(Find<QSpinBox>(more, "auditDraws")->value(), 300);
  QVERIFY(Label(more, "auditLabel").startsWith(U("この条件は過去 300 回の当選数字の 100.0 % を")));
  QVERIFY(Label(more, "auditLabel").contains(U("より多く")));
  QVERIFY(Label(more, "auditDetail").contains(U("残した当選数字 300 回")));
  ConditionsDialog fewer(doc, std::vector<plimora::NumberDigits>(300, {0, 0, 1}), none, false);
  SetSum(fewer, 10, 17);
  QVERIFY(Label(fewer, "auditLabel").contains(U("より少なく")));
  // The last N draws only: the five latest are sums of 10 to 17, the 295 before are not.
  std::vector<plimora::NumberDigits> mixed(295, {0, 0, 1});
  mixed.insert(mixed.end(), 5, {5, 5, 0});
  ConditionsDialog last(doc, mixed, none, false);
  SetSum(last, 10, 17);
  Find<QSpinBox>(last, "auditDraws")->setValue(5);
  QVERIFY(Label(last, "auditDetail").startsWith(U("残した当選数字 5 回")));
}

void ConditionsDialogTest::okFromTheMenuCutsTheListAsAnExtraction() {
  QTemporaryDir dir;
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir.path()));
  plimora::gui::AppSettings settings(dir.filePath(QStringLiteral("plimorasys.ini")));
  RecordingMessageBoxes boxes;
  plimora::gui::test::ScriptedFileDialogs dialogs;
  plimora::gui::MainWindow frame(settings, boxes, dialogs);
  QDir::setCurrent(previous);
  plimora::Document& doc = frame.controller().document();
  doc.m_patterns = {{9, 9, 9}, {1, 2, 3}, {5, 5, 0}, {0, 4, 6}};
  doc.m_nCountBefore = 40;
  doc.m_strWinNumber = "123";
  doc.m_hitList = {1, 0, 0, 0};
  doc.RefreshPatternText();
  frame.findChild<plimora::gui::WorkbenchForm*>()->initialUpdate();
  frame.controller().setModified(false);
  QAction* action = frame.findChild<QAction*>(QStringLiteral("filterByConditionsAction"));
  emit Find<QMenu>(frame, "databaseMenu")->aboutToShow();  // the rules are evaluated then
  QVERIFY(action && action->isEnabled());

  // Cancel changes nothing.
  Answer([](ConditionsDialog* d) {
    SetSum(*d, 6, 10);
    d->reject();
  });
  action->trigger();
  QCOMPARE(doc.m_patterns.size(), size_t{4});
  QVERIFY(!frame.controller().isModified());

  Answer([](ConditionsDialog* d) {
    SetSum(*d, 6, 10);
    d->accept();
  });
  action->trigger();
  QCOMPARE(doc.m_patterns, (plimora::PatternList3{{1, 2, 3}, {5, 5, 0}, {0, 4, 6}}));
  QCOMPARE(doc.m_nCountAfter, 3);
  QCOMPARE(doc.m_nCountBefore, 40);
  QVERIFY(doc.m_hitList.empty() && doc.m_strWinNumber.empty());
  QVERIFY(frame.controller().isModified());
  QCOMPARE(Find<QLineEdit>(frame, "statusEdit")->toolTip(),
           U(plimora::gui::text::workbench::kFilteredFmt).arg(3));
  QCOMPARE(Find<QLineEdit>(frame, "countAfterEdit")->text(), QStringLiteral("3"));

  // Conditions no pattern meets: refused, the list stays.
  Answer([](ConditionsDialog* d) {
    SetSum(*d, 27, 27);
    d->accept();
  });
  action->trigger();
  QCOMPARE(doc.m_patterns.size(), size_t{3});
  QCOMPARE(boxes.last(), U(plimora::msg::kNoPatternMeets));
  QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Numbers3DB.dat"))));
}

void ConditionsDialogTest::contextMenuOpensItAndGenerationUsesTheChosenConditions() {
  QTemporaryDir dir;
  plimora::gui::AppSettings settings(dir.filePath(QStringLiteral("plimorasys.ini")));
  RecordingMessageBoxes boxes;
  plimora::gui::test::ScriptedFileDialogs dialogs;
  plimora::gui::MainWindow frame(settings, boxes, dialogs);
  auto* form = frame.findChild<plimora::gui::WorkbenchForm*>();
  plimora::Document& doc = frame.controller().document();

  // No list: the context menu's command is there but off.
  std::unique_ptr<QMenu> off(form->createContextMenu(QPoint()));
  QAction* offAction = off->findChild<QAction*>(QStringLiteral("filterByConditionsAction"));
  QVERIFY(offAction && !offAction->isEnabled());

  // Every digit ticked, generated: 1,000 patterns; then the dialog from the context menu with
  // "パターン作成にもこの条件を使う" ticked.
  for (int position = 0; position < 3; ++position) {
    for (int d = 0; d < 10; ++d) {
      const QByteArray name = QStringLiteral("digit%1_%2").arg(position).arg(d).toLatin1();
      Find<QPushButton>(*form, name.constData())->setChecked(true);
    }
  }
  Find<QPushButton>(*form, "generateButton")->click();
  QVERIFY(QTest::qWaitFor([form] { return !form->isBusy(); }, 20000));
  QCOMPARE(doc.m_patterns.size(), size_t{1000});
  std::unique_ptr<QMenu> menu(form->createContextMenu(QPoint()));
  QAction* filter = menu->findChild<QAction*>(QStringLiteral("filterByConditionsAction"));
  QVERIFY(filter && filter->isEnabled());
  QCOMPARE(filter->text(), U(plimora::gui::text::workbench::kMenuFilterByConditions));
  Answer([](ConditionsDialog* d) {
    Find<QCheckBox>(*d, "kind0")->setChecked(false);
    Find<QCheckBox>(*d, "kind1")->setChecked(false);
    Find<QCheckBox>(*d, "useForGeneration")->setChecked(true);
    d->accept();
  });
  filter->trigger();
  QCOMPARE(doc.m_patterns.size(), size_t{10});  // the triples
  QVERIFY(form->generationConditions().has_value());

  // The next generation keeps only the triples, and its status says conditions cut it.
  Find<QPushButton>(*form, "generateButton")->click();
  QVERIFY(QTest::qWaitFor([form] { return !form->isBusy(); }, 20000));
  QCOMPARE(doc.m_patterns.size(), size_t{10});
  QCOMPARE(doc.m_nCountBefore, 1000);
  QCOMPARE(Find<QLineEdit>(frame, "statusEdit")->toolTip(),
           U(plimora::gui::text::workbench::kGeneratedWithConditionsFmt)
               .arg(U(plimora::msg::kStatusGenerated)));

  // Opened again, the dialog starts from the chosen conditions; unticking the box ends them.
  Answer([](ConditionsDialog* d) {
    QVERIFY(!Find<QCheckBox>(*d, "kind0")->isChecked());
    QVERIFY(Find<QCheckBox>(*d, "useForGeneration")->isChecked());
    Find<QCheckBox>(*d, "useForGeneration")->setChecked(false);
    d->accept();
  });
  emit form->conditionsRequested();
  QVERIFY(!form->generationConditions().has_value());
  Find<QPushButton>(*form, "generateButton")->click();
  QVERIFY(QTest::qWaitFor([form] { return !form->isBusy(); }, 20000));
  QCOMPARE(doc.m_patterns.size(), size_t{1000});
}

// Rule 1 (sums 16-17) sealed on 5 November in Japan over draws 1-10 dated 1-10 November: only
// draws 6-10 count; two of them sum 16 or 17. The controls must hold the sealed conditions.
void ConditionsDialogTest::sealsTheConditionsAndAuditsAChosenSealOnLaterDraws() {
  QTemporaryDir dir;
  const std::string store = dir.filePath(QStringLiteral("plimora.sqlite")).toStdString();
  plimora::WinningRun run;
  {
    plimora::Store s(store);
    std::vector<std::pair<int, std::string>> dates;
    for (int draw = 1; draw <= 10; ++draw) {
      dates.emplace_back(draw,
                         "2026-11-" + std::string(draw < 10 ? "0" : "") + std::to_string(draw));
    }
    s.SaveDrawDates(dates);
    plimora::Conditions sums;
    sums.sum = {16, 17};
    plimora::SealRule(s, sums, "2026-11-05T01:00:00Z");
  }
  const std::vector<plimora::NumberDigits> winners = {
      {9, 7, 0}, {9, 7, 0}, {9, 7, 0}, {9, 7, 0}, {9, 7, 0},   // 1-5: before or on the seal's day
      {9, 7, 0}, {9, 8, 0}, {1, 2, 3}, {4, 5, 6}, {8, 8, 9}};  // 6-10: 970 and 980 kept
  for (int draw = 1; draw <= 10; ++draw) run.drawValues.push_back(draw);
  run.numbers = winners;
  plimora::Document doc;
  RecordingMessageBoxes boxes;
  ConditionsDialog dialog(doc, winners, {}, false);
  QVERIFY(Find<QWidget>(dialog, "sealGroup")->isHidden());  // nothing offered without a store
  dialog.enableSeals(store, run, boxes);
  QVERIFY(!Find<QWidget>(dialog, "sealGroup")->isHidden());
  auto* combo = Find<QComboBox>(dialog, "sealCombo");
  QCOMPARE(combo->count(), 1);
  QVERIFY(combo->itemText(0).contains(U("--sum 16-17")));
  // Not the sealed conditions (none narrowed): refused, the two sets named.
  QVERIFY2(Label(dialog, "sealedAuditLabel").contains(U("ハッシュが一致しません")),
           qPrintable(Label(dialog, "sealedAuditLabel")));
  QVERIFY(!Find<QPushButton>(dialog, "sealRuleButton")->isEnabled());  // nothing to seal

  Find<QPushButton>(dialog, "useSealButton")->click();
  QCOMPARE(dialog.conditions().sum, (plimora::DigitRange{16, 17}));
  const QString honest = Label(dialog, "sealedAuditLabel");
  QVERIFY2(honest.contains(U("抽選 5 回で、この条件は当選数字を 2 回残しました")) &&
               honest.contains(U("平均 0.7 回")) && honest.contains(U("正直な")) &&
               honest.contains(U("封印日の抽選 1 回")),
           qPrintable(honest));
  SetSum(dialog, 10, 17);
  QVERIFY(Label(dialog, "sealedAuditLabel").contains(U("（--sum 10-17）は封印した条件 1")));

  // Sealing the controls' conditions now: a second link of the chain, chosen; no draw is
  // dated after today's seal yet.
  QVERIFY(Find<QPushButton>(dialog, "sealRuleButton")->isEnabled());
  Find<QPushButton>(dialog, "sealRuleButton")->click();
  QCOMPARE(boxes.shown.size(), size_t(1));
  QCOMPARE(boxes.shown[0].kind, QStringLiteral("information"));
  plimora::Store s(store);
  const std::vector<plimora::SealedRule> rules = plimora::SealedRules(s);
  QCOMPARE(rules.size(), size_t(2));
  QCOMPARE(rules[1].conditions, std::string("--sum 10-17"));
  QVERIFY(boxes.last().contains(QString::fromStdString(rules[1].hash)));
  QVERIFY(plimora::Ledger(s).Verify().intact);
  QCOMPARE(combo->count(), 2);
  QCOMPARE(combo->currentIndex(), 1);
  QVERIFY2(Label(dialog, "sealedAuditLabel").contains(U("まだデータベースにありません")),
           qPrintable(Label(dialog, "sealedAuditLabel")));
  combo->setCurrentIndex(0);
  QVERIFY(Label(dialog, "sealedAuditLabel").contains(U("（--sum 10-17）は封印した条件 1")));
}

QTEST_MAIN(ConditionsDialogTest)
#include "conditions_dialog_test.moc"
