/*
 * Gives chart views a name and a description for screen readers and keeps them out of the keyboard
 * focus. The description is a snapshot of the series present at the call, so it has to be made
 * again when they change.
 */
#include "gui/common/accessible.h"

#include <QAbstractBarSeries>
#include <QAbstractSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>

#include "gui/common/texts.h"

namespace plimora::gui {

void nameChart(QChartView* view, const QString& name) {
  view->setFocusPolicy(Qt::NoFocus);
  // The viewport is a widget of its own with its own focus policy.
  view->viewport()->setFocusPolicy(Qt::NoFocus);
  view->setAccessibleName(name);
}

void describeChart(QChartView* view) {
  QStringList names;
  if (QChart* chart = view->chart()) {
    for (QAbstractSeries* series : chart->series()) {
      // A bar series is named by its sets, as the legend names it.
      if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
        for (const QBarSet* set : bars->barSets()) {
          if (!set->label().isEmpty()) names << set->label();
        }
      } else if (!series->name().isEmpty()) {
        names << series->name();
      }
    }
  }
  // With no named series the description becomes empty, which also clears an earlier one.
  view->setAccessibleDescription(
      names.isEmpty() ? QString()
                      : QString::fromUtf8(text::kChartSeriesFmt)
                            .arg(names.join(QString::fromUtf8(text::kListSeparator))));
}

}  // namespace plimora::gui
