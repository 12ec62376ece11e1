#include "gui/common/whole_text.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QWidget>
#include <algorithm>

namespace plimora::gui {
namespace {

// Follows the wrapped labels' widths: each label is given its width by the layout after the
// window's own resize, so its resize is the moment to count its lines.
class WholeTextKeeper : public QObject {
 public:
  explicit WholeTextKeeper(QWidget* window) : QObject(window), window_(window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
      if (label->wordWrap()) {
        labels_ << label;
        label->installEventFilter(this);
      }
    }
    window->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::LayoutRequest) follow();
    return false;
  }

 private:
  // The layout's least height counts each wrapped label at its least height; a label needs as
  // many more pixels as its lines at its present width take beyond that. Labels side by side
  // are counted as if stacked, which errs on the tall side.
  void follow() {
    QLayout* layout = window_->layout();
    if (layout == nullptr || following_) return;
    int extra = 0;
    for (QLabel* label : labels_) {
      if (!label->isVisibleTo(window_) || label->text().isEmpty()) continue;
      extra +=
          std::max(0, label->heightForWidth(label->width()) - label->minimumSizeHint().height());
    }
    const int least = layout->totalMinimumSize().height() + extra;
    if (least != window_->minimumHeight()) {
      following_ = true;
      window_->setMinimumHeight(least);
      following_ = false;
    }
  }

  QWidget* window_;
  QList<QLabel*> labels_;
  bool following_ = false;
};

}  // namespace

void KeepWrappedTextsWhole(QWidget* window) { new WholeTextKeeper(window); }

}  // namespace plimora::gui
