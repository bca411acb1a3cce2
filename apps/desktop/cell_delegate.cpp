#include "cell_delegate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QtMath>
#include <QStyle>

#include "sheet_model.h"

namespace desktop {

namespace {

// The space the style leaves between a cell's edge and its text.
constexpr int kTextMargin = 3;

}  // namespace

CellDelegate::CellDelegate(const SheetModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

const CellDelegate::Sprite& CellDelegate::SpriteOf(const QString& text, int font, int width,
                                                   QColor color, qreal scale,
                                                   const QFont& qfont) const {
    Key key{text, font, width, color.rgba(), qRound(scale * 100)};
    if (const Sprite* kept = kept_.object(key)) return *kept;
    // Too long for its cell, a text ends in an ellipsis, as the style's item views cut them.
    const QFontMetricsF metrics(qfont);
    QString shown = text;
    if (metrics.horizontalAdvance(text) > width)
        shown = metrics.elidedText(text, Qt::ElideRight, std::max(0, width));
    auto* sprite = new Sprite;
    sprite->size = QSizeF(metrics.horizontalAdvance(shown), metrics.height());
    sprite->image = QImage(qCeil(sprite->size.width() * scale) + 1,
                           qCeil(sprite->size.height() * scale), QImage::Format_ARGB32_Premultiplied);
    sprite->image.setDevicePixelRatio(scale);
    sprite->image.fill(Qt::transparent);
    {
        QPainter p(&sprite->image);
        p.setFont(qfont);
        p.setPen(color);
        p.drawText(QPointF(0, metrics.ascent()), shown);
    }
    const Sprite& kept = *sprite;
    kept_.insert(std::move(key), sprite, sprite->image.sizeInBytes() + 64);
    return kept;
}

const CellDelegate::Glyphs* CellDelegate::GlyphsOf(int font, const QFont& qfont) const {
    const size_t slot = size_t(font + 1);
    if (slot >= glyphs_.size()) glyphs_.resize(slot + 1);
    std::unique_ptr<Glyphs>& kept = glyphs_[slot];
    if (kept && kept->font == qfont) return kept->raw.isValid() ? kept.get() : nullptr;
    kept = std::make_unique<Glyphs>();
    kept->font = qfont;
    // The font the text engine would take for Latin text; a character it lacks (its glyph 0)
    // sends the whole text the long way, where fallback fonts are found.
    QRawFont raw = QRawFont::fromFont(qfont, QFontDatabase::Latin);
    if (!raw.isValid()) return nullptr;
    QString ascii;
    for (char16_t c = 0x20; c < 0x7F; ++c) ascii += QChar(c);
    ascii += QChar(0x2026);
    const QList<quint32> indexes = raw.glyphIndexesForString(ascii);
    if (indexes.size() != ascii.size()) return nullptr;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
    for (size_t i = 0; i < 95; ++i) {
        kept->index[i] = indexes[qsizetype(i)];
        kept->advance[i] = advances[qsizetype(i)].x();
    }
    kept->ellipsis = indexes.back();
    kept->ellipsisAdvance = advances.back().x();
    const QFontMetricsF metrics(qfont);
    kept->ascent = metrics.ascent();
    kept->height = metrics.height();
    kept->raw = raw;
    return kept.get();
}

bool CellDelegate::DrawPlain(QPainter* painter, const QString& text, const Glyphs& glyphs,
                             const QRect& box, Qt::Alignment alignment) const {
    runIndexes_.clear();
    runPositions_.clear();
    qreal width = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F) return false;
        const quint32 glyph = glyphs.index[u - 0x20];
        if (glyph == 0) return false;
        runIndexes_.push_back(glyph);
        runPositions_.emplace_back(width, 0);
        width += glyphs.advance[u - 0x20];
    }
    if (width > box.width()) {
        // Too long for its cell: as much as fits before an ellipsis, as item views cut texts.
        if (glyphs.ellipsis == 0) return false;
        while (!runIndexes_.empty() && runPositions_.back().x() + glyphs.ellipsisAdvance > box.width()) {
            runIndexes_.pop_back();
            runPositions_.pop_back();
        }
        width = runIndexes_.empty() ? 0 : runPositions_.back().x();
        if (!runIndexes_.empty()) {
            const QChar last = text[qsizetype(runIndexes_.size()) - 1];
            width += glyphs.advance[last.unicode() - 0x20];
        }
        runIndexes_.push_back(glyphs.ellipsis);
        runPositions_.emplace_back(width, 0);
        width += glyphs.ellipsisAdvance;
    }
    const qreal x = alignment & Qt::AlignRight     ? box.right() + 1 - width
                    : alignment & Qt::AlignHCenter ? box.left() + (box.width() - width) / 2
                                                   : box.left();
    const qreal y = alignment & Qt::AlignTop       ? box.top()
                    : alignment & Qt::AlignVCenter ? box.top() + (box.height() - glyphs.height) / 2
                                                   : box.bottom() + 1 - glyphs.height;
    QGlyphRun run;
    run.setRawFont(glyphs.raw);
    run.setRawData(runIndexes_.data(), runPositions_.data(), int(runIndexes_.size()));
    const bool tall = glyphs.height > box.height();
    if (tall) {
        painter->save();
        painter->setClipRect(box.adjusted(-kTextMargin, 0, kTextMargin, 0), Qt::IntersectClip);
    }
    painter->drawGlyphRun(QPointF(qRound(x), y + glyphs.ascent), run);
    if (tall) painter->restore();
    return true;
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
        const QColor color = selected               ? option.palette.color(group, QPalette::HighlightedText)
                             : look.color.isValid() ? look.color
                                                    : option.palette.color(group, QPalette::Text);
        const Glyphs* glyphs = GlyphsOf(look.font, font);
        if (glyphs) painter->setPen(color);
        if (!glyphs || !DrawPlain(painter, look.text, *glyphs, box, look.alignment))
            DrawLaidOut(painter, look, font, box, color);
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = r;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

void CellDelegate::DrawLaidOut(QPainter* painter, const CellLook& look, const QFont& font,
                               const QRect& box, QColor color) const {
    {
        const Sprite& sprite = SpriteOf(look.text, look.font, box.width(), color,
                                        painter->device()->devicePixelRatioF(), font);
        const QSizeF size = sprite.size;
        const Qt::Alignment a = look.alignment;
        const qreal x = a & Qt::AlignRight     ? box.right() + 1 - size.width()
                        : a & Qt::AlignHCenter ? box.left() + (box.width() - size.width()) / 2
                                               : box.left();
        const qreal y = a & Qt::AlignTop       ? box.top()
                        : a & Qt::AlignVCenter ? box.top() + (box.height() - size.height()) / 2
                                               : box.bottom() + 1 - size.height();
        // A text taller than its row is cut at the row's edges, not drawn over its neighbours.
        const bool tall = size.height() > box.height();
        if (tall) {
            painter->save();
            painter->setClipRect(box.adjusted(-kTextMargin, 0, kTextMargin, 0), Qt::IntersectClip);
        }
        painter->drawImage(QPoint(qRound(x), qRound(y)), sprite.image);
        if (tall) painter->restore();
    }
}

}  // namespace desktop
