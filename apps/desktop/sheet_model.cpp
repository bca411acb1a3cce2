#include "sheet_model.h"

#include <QFont>

#include "host/address.h"
#include "host/application.h"
#include "host/format/display_text.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/worksheet.h"
#include "runtime/error.h"

namespace desktop {

QColor ColorOf(long bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

SheetModel::SheetModel(host::Application& app, QObject* parent) : QAbstractTableModel(parent), app_(app) {}

const host::SheetData* SheetModel::Sheet() const {
    try {
        if (app_.Workbooks().Count() == 0) return nullptr;
        host::Worksheet sheet = app_.ActiveSheet();
        if (sheet.IsChart()) return nullptr;
        return sheet.Data().get();
    } catch (const runtime::Error&) {
        return nullptr;
    }
}

int SheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : host::kMaxRows; }
int SheetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : host::kMaxColumns; }

std::optional<QColor> SheetModel::ConditionalFill(const host::SheetData& sheet, int row, int column) const {
    // The first condition by priority that covers the cell and holds decides; only expression
    // conditions that are constantly true are shown (the highlight's own kind).
    for (const auto& fc : sheet.formatConditions) {
        bool covers = false;
        for (const auto& a : fc.areas) covers = covers || a.Contains(host::Rect::Cell(row, column));
        if (!covers) continue;
        std::string f = fc.formula1;
        if (!f.empty() && f.front() == '=') f.erase(0, 1);
        if (fc.type == 2 && (f == "TRUE" || f == "true" || f == "1") &&
            fc.format.interiorColorIndex != host::xlColorIndexNone)
            return ColorOf(fc.format.interiorColor);
    }
    return std::nullopt;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    const host::SheetData* sheet = Sheet();
    if (!sheet || !index.isValid()) return {};
    const int row = index.row() + 1, column = index.column() + 1;
    try {
        switch (role) {
            case Qt::DisplayRole: return QString::fromStdString(host::DisplayText(*sheet, row, column));
            case Qt::TextAlignmentRole: {
                const host::Style& s = host::mutate::EffectiveStyle(*sheet, row, column);
                Qt::Alignment v = s.verticalAlignment == host::xlTop      ? Qt::AlignTop
                                  : s.verticalAlignment == host::xlCenter ? Qt::AlignVCenter
                                                                          : Qt::AlignBottom;
                Qt::Alignment h;
                if (s.horizontalAlignment == host::xlCenter) h = Qt::AlignHCenter;
                else if (s.horizontalAlignment == host::xlRight) h = Qt::AlignRight;
                else if (s.horizontalAlignment == host::xlLeft) h = Qt::AlignLeft;
                else {
                    // General: numbers to the right, everything else to the left.
                    const host::Cell* c = sheet->cells.Find(row, column);
                    const bool number = c && (c->value.IsNumber() || c->value.IsDate());
                    h = number ? Qt::AlignRight : Qt::AlignLeft;
                }
                return QVariant::fromValue(h | v);
            }
            case Qt::BackgroundRole: {
                if (auto fill = ConditionalFill(*sheet, row, column)) return *fill;
                const host::Style& s = host::mutate::EffectiveStyle(*sheet, row, column);
                if (s.interiorColorIndex == host::xlColorIndexNone) return {};
                return ColorOf(s.interiorColor);
            }
            case Qt::ForegroundRole: {
                const host::Style& s = host::mutate::EffectiveStyle(*sheet, row, column);
                return s.fontColorIndex == host::xlColorIndexAutomatic ? QVariant() : QVariant(ColorOf(s.fontColor));
            }
            case Qt::FontRole: {
                const host::Style& s = host::mutate::EffectiveStyle(*sheet, row, column);
                // The grid's own font is the host's default one: most cells need no font built.
                static const host::Style plain;
                if (s.fontName == plain.fontName && s.fontSize == plain.fontSize && !s.bold) return {};
                QFont font(QString::fromStdString(s.fontName));
                font.setPointSizeF(s.fontSize * 0.75);  // the grid draws at three quarters
                font.setBold(s.bold);
                return font;
            }
            default: return {};
        }
    } catch (const runtime::Error&) {
        return {};  // a displayed text never stops the window
    }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return QString::fromStdString(host::ColumnLetters(section + 1));
    return section + 1;
}

void SheetModel::Refresh() {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

}  // namespace desktop
