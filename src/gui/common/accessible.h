#pragma once
// What keyboard users and screen readers need of controls that carry no text of their own.

class QChartView;
class QString;

namespace plimora::gui {

/// A chart is read, not operated: it takes no Tab stop, and a screen reader calls it `name`.
void nameChart(QChartView* view, const QString& name);

/// After the chart's series change: its description names each series, as its legend does.
void describeChart(QChartView* view);

}  // namespace plimora::gui
