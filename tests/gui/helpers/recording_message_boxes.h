#pragma once
// A MessageBoxes that records every box instead of showing it, and answers questions from a
// queue, so GUI tests never block on a modal box.

#include <QStringList>
#include <deque>

#include "gui/common/message_box.h"

namespace plimora::gui::test {

class RecordingMessageBoxes : public MessageBoxes {
 public:
  struct Shown {
    QString kind;  // "warning", "information", "critical", "question", "confirm"
    QString text;
  };

  void warning(QWidget*, const QString& text) override { shown.push_back({"warning", text}); }
  void information(QWidget*, const QString& text) override {
    shown.push_back({"information", text});
  }
  void critical(QWidget*, const QString& text) override { shown.push_back({"critical", text}); }
  Answer question(QWidget*, const QString& text) override {
    shown.push_back({"question", text});
    if (answers.empty()) return Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }

  /// Answered from the same queue: only Yes confirms; an empty queue answers No.
  bool confirm(QWidget*, const QString& text) override {
    shown.push_back({"confirm", text});
    if (answers.empty()) return false;
    const Answer a = answers.front();
    answers.pop_front();
    return a == Answer::Yes;
  }

  /// Texts of every box shown so far, in order.
  QStringList texts() const {
    QStringList out;
    for (const auto& s : shown) out << s.text;
    return out;
  }
  QString last() const { return shown.empty() ? QString() : shown.back().text; }
  void clear() { shown.clear(); }

  std::deque<Answer> answers;
  std::vector<Shown> shown;
};

}  // namespace plimora::gui::test
