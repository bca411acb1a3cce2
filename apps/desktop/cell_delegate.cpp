#include "cell_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QStyle>
#include <QtMath>
#include <cstring>
#include <utility>

#include "sheet_model.h"

namespace desktop {

namespace {

// The space the style leaves between a cell's edge and its text.
constexpr int kTextMargin = 3;

// How many device pixels a point is where the painter draws: its device's pixel ratio, which
// the device transform carries (and is much cheaper to read from there than to ask of a
// widget's screen once per cell).
qreal DevicePixelsPerPoint(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    if (t.type() <= QTransform::TxScale && t.m11() == t.m22() && t.m11() > 0) return t.m11();
    return painter.device()->devicePixelRatioF();
}

// Where a line of `size` stands in `box` under `alignment`: its top left corner.
std::pair<qreal, qreal> LineCorner(const QRect& box, Qt::Alignment alignment, QSizeF size) {
    const qreal x = alignment & Qt::AlignRight     ? box.right() + 1 - size.width()
                    : alignment & Qt::AlignHCenter ? box.left() + (box.width() - size.width()) / 2
                                                   : box.left();
    const qreal y = alignment & Qt::AlignTop       ? box.top()
                    : alignment & Qt::AlignVCenter ? box.top() + (box.height() - size.height()) / 2
                                                   : box.bottom() + 1 - size.height();
    return {x, y};
}

// Counted across delegates, so that no look takes another delegate's kept text for its own.
uint32_t NextGeneration() {
    static uint32_t last = 0;
    return ++last;
}

}  // namespace

CellDelegate::CellDelegate(const SheetModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), generation_(NextGeneration()) {}

CellDelegate::~CellDelegate() = default;

const PlainFont* CellDelegate::PlainFontOf(int font, const QFont& qfont) const {
    const size_t slot = size_t(font + 1);
    if (slot >= plain_.size()) plain_.resize(slot + 1);
    std::unique_ptr<PlainFont>& kept = plain_[slot];
    if (!kept || kept->Font() != qfont) kept = std::make_unique<PlainFont>(qfont);
    return kept->Valid() ? kept.get() : nullptr;
}

QRect CellDelegate::Allocate(int width, int height, qreal scale) const {
    // Texts go in rows, left to right, each row as tall as its tallest text.
    int x = shelfX_, y = shelfY_, shelf = shelfHeight_;
    if (x + width > kAtlasWidth) {
        y += shelf;
        x = shelf = 0;
    }
    if (atlas_.isNull() || scale != atlasScale_ || y + height > kAtlasHeight) {
        // Emptied: every text is drawn anew when it next shows.
        if (atlas_.isNull() || scale != atlasScale_) {
            atlasPainter_.reset();
            atlas_ = QImage(kAtlasWidth, kAtlasHeight, QImage::Format_ARGB32_Premultiplied);
            atlas_.setDevicePixelRatio(scale);
            atlasScale_ = scale;
        }
        slots_.clear();
        laidOut_.clear();
        generation_ = NextGeneration();
        x = y = shelf = 0;
    }
    shelfX_ = x + width;
    shelfY_ = y;
    shelfHeight_ = std::max(shelf, height);
    return QRect(x, y, width, height);
}

const CellDelegate::Slot* CellDelegate::SlotOf(const CellLook& look, const QFont& qfont, int room,
                                               QColor color, qreal scale) const {
    const QRgb rgba = color.rgba();
    auto mine = [&](int kept) {
        const Slot& slot = slots_[size_t(kept)];
        if (slot.font != look.font || slot.room != room || slot.color != rgba) return false;
        look.kept = kept;
        look.keptIn = generation_;
        return true;
    };
    if (scale == atlasScale_ && look.keptIn == generation_ && look.kept >= 0 &&
        size_t(look.kept) < slots_.size() && mine(look.kept))
        return &slots_[size_t(look.kept)];
    const QString& text = look.text;
    const int font = look.font;
    const PlainFont* plain = PlainFontOf(font, qfont);
    const bool placed = plain && plain->Place(text, room, line_);
    if (!placed) {
        if (scale == atlasScale_)
            if (auto it = laidOut_.constFind(Key{text, font, room, rgba});
                it != laidOut_.constEnd() && mine(*it))
                return &slots_[size_t(*it)];
        if (!look.shown) return nullptr;
    }
    QString shown;
    qreal width = 0, ascent = 0, height = 0;
    if (placed) {
        width = line_.width;
        ascent = plain->Ascent();
        height = plain->Height();
    } else {
        const QFontMetricsF metrics(qfont);
        shown = metrics.horizontalAdvance(text) > room
                    ? metrics.elidedText(text, Qt::ElideRight, std::max(0, room))
                    : text;
        width = metrics.horizontalAdvance(shown);
        ascent = metrics.ascent();
        height = metrics.height();
    }
    // The line's box in device pixels; of a plain text only what its ink covers is kept.
    QRect box(0, 0, qCeil(width * scale) + 2, qCeil(height * scale) + 1);
    if (placed) {
        box &= plain->Ink(line_, rgba, scale, QPointF(0, ascent * scale));
        if (box.isEmpty()) box = QRect(0, 0, 1, 1);  // spaces: one clear pixel
    }
    if (box.width() > kAtlasWidth || box.height() > kAtlasHeight / 4) return nullptr;
    const QRect place = Allocate(box.width(), box.height(), scale);
    // The place is emptied as it is taken, rather than the whole image when it is emptied.
    uchar* bits = atlas_.bits();
    for (int y = place.top(); y <= place.bottom(); ++y)
        std::memset(bits + y * atlas_.bytesPerLine() + place.left() * 4, 0,
                    size_t(place.width()) * 4);
    if (placed) {
        PlainFont::Draw(line_, atlas_, place.topLeft() - box.topLeft(), place);
    } else {
        if (!atlasPainter_) atlasPainter_ = std::make_unique<QPainter>(&atlas_);
        QPainter& p = *atlasPainter_;
        p.setPen(color);
        p.setFont(qfont);
        p.setClipRect(QRectF(place.x() / scale, place.y() / scale, place.width() / scale,
                             place.height() / scale));
        p.drawText(QPointF(place.x() / scale, place.y() / scale + ascent), shown);
    }
    slots_.push_back(Slot{place, box.topLeft(), QSizeF(width, height), font, room, rgba});
    const int kept = int(slots_.size() - 1);
    if (!placed) laidOut_.insert(Key{text, font, room, rgba}, kept);
    mine(kept);
    return &slots_.back();
}

void CellDelegate::DrawDirect(QPainter* painter, const QString& text, int font, const QFont& qfont,
                              const QRect& box, Qt::Alignment alignment) const {
    const PlainFont* plain = PlainFontOf(font, qfont);
    if (!plain || !plain->Place(text, std::max(0, box.width()), line_)) {
        painter->save();
        painter->setFont(qfont);
        painter->setClipRect(box.adjusted(-kTextMargin, 0, kTextMargin, 0), Qt::IntersectClip);
        const QFontMetrics metrics(qfont);
        const QString shown = metrics.horizontalAdvance(text) > box.width()
                                  ? metrics.elidedText(text, Qt::ElideRight, box.width())
                                  : text;
        painter->drawText(box, int(alignment) | Qt::TextSingleLine, shown);
        painter->restore();
        return;
    }
    const qreal height = plain->Height();
    const auto [x, y] = LineCorner(box, alignment, QSizeF(line_.width, height));
    runPositions_.clear();
    for (qreal at : line_.x) runPositions_.emplace_back(at, 0);
    QGlyphRun run;
    run.setRawFont(plain->Raw());
    run.setRawData(line_.indexes.data(), runPositions_.data(), int(line_.indexes.size()));
    const bool tall = height > box.height();
    if (tall) {
        painter->save();
        painter->setClipRect(box.adjusted(-kTextMargin, 0, kTextMargin, 0), Qt::IntersectClip);
    }
    painter->drawGlyphRun(QPointF(qRound(x), qRound(y) + plain->Ascent()), run);
    if (tall) painter->restore();
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const CellLook& look = model_.Look(index.row(), index.column());
    const QRect& r = option.rect;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(r, option.palette.brush(group, QPalette::Highlight));
    else if (look.fill.isValid())
        painter->fillRect(r, look.fill);

    if (look.bordered) {
        const QLine lines[4] = {{r.topLeft(), r.bottomLeft()},
                                {r.topLeft(), r.topRight()},
                                {r.bottomLeft(), r.bottomRight()},
                                {r.topRight(), r.bottomRight()}};
        for (size_t e = 0; e < 4; ++e) {
            const EdgeLook& edge = look.edges[e];
            if (!edge.color.isValid()) continue;
            painter->setPen(QPen(edge.color, edge.width, edge.style, Qt::FlatCap));
            painter->drawLine(lines[e]);
        }
    }

    if (!look.text.isEmpty()) {
        const QFont& font = look.font < 0 ? option.font : model_.Font(look.font);
        const QRect box = r.adjusted(kTextMargin, 0, -kTextMargin, 0);
        const QColor color = selected ? option.palette.color(group, QPalette::HighlightedText)
                             : look.color.isValid() ? look.color
                                                    : option.palette.color(group, QPalette::Text);
        // A plain text is kept from the first; another text seen for the first time (a screen
        // scrolled to) is drawn straight away, and kept when it is drawn again (a repaint).
        const Slot* slot =
            SlotOf(look, font, std::max(0, box.width()), color, DevicePixelsPerPoint(*painter));
        look.shown = true;
        if (!slot) {
            painter->setPen(color);
            DrawDirect(painter, look.text, look.font, font, box, look.alignment);
        } else {
            const QSizeF size = slot->size;
            const auto [x, y] = LineCorner(box, look.alignment, size);
            // A text taller than its row is cut at the row's edges, not drawn over its
            // neighbours.
            const bool tall = size.height() > box.height();
            if (tall) {
                painter->save();
                painter->setClipRect(r, Qt::IntersectClip);
            }
            painter->drawImage(QPointF(qRound(x) + slot->offset.x() / atlasScale_,
                                       qRound(y) + slot->offset.y() / atlasScale_),
                               atlas_, slot->source);
            if (tall) painter->restore();
        }
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = r;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

}  // namespace desktop
