#pragma once
// The grid of the active sheet as Qt sees it: no copy of the sheet, every cell the view paints
// is asked of the host then, so a sheet of a million cells opens at once and costs what the
// screen shows. Displayed texts, alignment, fill and font as the host formats them, the
// conditional formats that apply (the selection highlight is made of them).

#include <QAbstractTableModel>
#include <QColor>
#include <optional>

namespace host {
class Application;
struct SheetData;
}

namespace desktop {

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(host::Application& app, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The host changed: repaint what the view shows.
    void Refresh();
    // The active sheet's data, or null for a chart sheet or no workbook.
    const host::SheetData* Sheet() const;

private:
    std::optional<QColor> ConditionalFill(const host::SheetData& sheet, int row, int column) const;

    host::Application& app_;
};

// &H00BBGGRR& as the host keeps colours.
QColor ColorOf(long bgr);

}  // namespace desktop
