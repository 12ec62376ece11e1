#pragma once
// A FileDialogs that answers from queues instead of showing a dialog, and records what each
// dialog was offered; an empty queue answers "cancelled".

#include <QString>
#include <QStringList>
#include <deque>

#include "gui/common/file_dialogs.h"

namespace plimora::gui::test {

class ScriptedFileDialogs : public FileDialogs {
 public:
  QString openFileName(QWidget*, const QString& directory, const QString& filter) override {
    openOffered << directory;
    lastFilter = filter;
    return Next(openAnswers);
  }
  QString saveFileName(QWidget*, const QString& suggested, const QString& filter) override {
    saveOffered << suggested;
    lastFilter = filter;
    return Next(saveAnswers);
  }

  std::deque<QString> openAnswers;
  std::deque<QString> saveAnswers;
  QStringList openOffered;
  QStringList saveOffered;
  QString lastFilter;

 private:
  static QString Next(std::deque<QString>& answers) {
    if (answers.empty()) return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace plimora::gui::test
