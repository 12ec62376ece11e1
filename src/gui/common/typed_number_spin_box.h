#pragma once
// A count box whose up-down arrows stay within a range while a typed number of any size is taken
// as it stands, so the command that reads it refuses a wrong count with its own message instead
// of the box dropping the keystroke unseen.

#include <QSpinBox>
#include <algorithm>
#include <limits>

namespace plimora::gui {

class TypedNumberSpinBox : public QSpinBox {
 public:
  /// Arrows within `arrowMin`-`arrowMax`; any number from `arrowMin` to `typedMax` can be typed
  /// (the box is as wide as `typedMax` needs).
  TypedNumberSpinBox(QWidget* parent, int arrowMin, int arrowMax,
                     int typedMax = std::numeric_limits<int>::max())
      : QSpinBox(parent) {
    setRange(arrowMin, typedMax);
    setArrowRange(arrowMin, arrowMax);
  }

  /// An empty range (`arrowMax` below `arrowMin`) stops both arrows.
  void setArrowRange(int arrowMin, int arrowMax) {
    arrowMin_ = arrowMin;
    arrowMax_ = arrowMax;
    update();
  }
  int arrowMinimum() const { return arrowMin_; }
  int arrowMaximum() const { return arrowMax_; }

  void stepBy(int steps) override {
    if (arrowMax_ < arrowMin_) return;
    const qint64 next = qint64(value()) + steps;
    setValue(int(std::clamp<qint64>(next, arrowMin_, arrowMax_)));
    selectAll();
  }

 protected:
  StepEnabled stepEnabled() const override {
    StepEnabled enabled = StepNone;
    if (value() < arrowMax_) enabled |= StepUpEnabled;
    if (value() > arrowMin_ && arrowMin_ <= arrowMax_) enabled |= StepDownEnabled;
    return enabled;
  }

 private:
  int arrowMin_ = 0;
  int arrowMax_ = 0;
};

}  // namespace plimora::gui
