#pragma once
// The small picture beside the progress bar: a ball with a stripe that turns a third of a circle
// each time the animation timer ticks, so a running job is visibly alive.

#include <QWidget>

namespace plimora::gui {

class StatusAnimation : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFrames = 3;

  explicit StatusAnimation(QWidget* parent = nullptr);

  /// Shows picture `frame` (taken modulo kFrames).
  void setFrame(int frame);
  int frame() const { return frame_; }

  /// A square as high as a line of text: in a layout the picture needs a size of its own.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int frame_ = 0;
};

}  // namespace plimora::gui
