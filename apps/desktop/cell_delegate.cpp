#include "cell_delegate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>
#include <QtMath>

#include "sheet_model.h"

namespace desktop {

namespace {

// The space the style leaves between a cell's edge and its text.
constexpr int kTextMargin = 3;

}  // namespace

CellDelegate::CellDelegate(const SheetModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

CellDelegate::~CellDelegate() = default;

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

bool CellDelegate::PlainRun(const QString& text, const Glyphs& glyphs, int room,
                            qreal& width) const {
    runIndexes_.clear();
    runPositions_.clear();
    width = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F) return false;
        const quint32 glyph = glyphs.index[u - 0x20];
        if (glyph == 0) return false;
        runIndexes_.push_back(glyph);
        runPositions_.emplace_back(width, 0);
        width += glyphs.advance[u - 0x20];
    }
    if (width <= room) return true;
    // Too long for its cell: as much as fits before an ellipsis, as item views cut texts.
    if (glyphs.ellipsis == 0) return false;
    while (!runIndexes_.empty() && runPositions_.back().x() + glyphs.ellipsisAdvance > room) {
        runIndexes_.pop_back();
        runPositions_.pop_back();
    }
    width = 0;
    if (!runIndexes_.empty())
        width = runPositions_.back().x() +
                glyphs.advance[text[qsizetype(runIndexes_.size()) - 1].unicode() - 0x20];
    runIndexes_.push_back(glyphs.ellipsis);
    runPositions_.emplace_back(width, 0);
    width += glyphs.ellipsisAdvance;
    return true;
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
        atlasPainter_.reset();
        if (atlas_.isNull() || scale != atlasScale_) {
            atlas_ = QImage(kAtlasWidth, kAtlasHeight, QImage::Format_ARGB32_Premultiplied);
            atlas_.setDevicePixelRatio(scale);
            atlasScale_ = scale;
        }
        atlasPainter_ = std::make_unique<QPainter>(&atlas_);
        slots_.clear();
        slots_.reserve(8192);
        x = y = shelf = 0;
    }
    shelfX_ = x + width;
    shelfY_ = y;
    shelfHeight_ = std::max(shelf, height);
    return QRect(x, y, width, height);
}

const CellDelegate::Slot* CellDelegate::SlotOf(const QString& text, int font, const QFont& qfont,
                                               int room, QColor color, qreal scale) const {
    Key key{text, font, room, color.rgba()};
    if (scale == atlasScale_)
        if (auto it = slots_.constFind(key); it != slots_.constEnd()) return &*it;
    const Glyphs* glyphs = GlyphsOf(font, qfont);
    qreal width = 0;
    const bool plain = glyphs && PlainRun(text, *glyphs, room, width);
    QString shown;
    qreal ascent = 0, height = 0;
    if (plain) {
        ascent = glyphs->ascent;
        height = glyphs->height;
    } else {
        const QFontMetricsF metrics(qfont);
        shown = metrics.horizontalAdvance(text) > room
                    ? metrics.elidedText(text, Qt::ElideRight, std::max(0, room))
                    : text;
        width = metrics.horizontalAdvance(shown);
        ascent = metrics.ascent();
        height = metrics.height();
    }
    const int w = qCeil(width * scale) + 2, h = qCeil(height * scale) + 1;
    if (w > kAtlasWidth || h > kAtlasHeight / 4) return nullptr;
    const QRect place = Allocate(w, h, scale);
    QPainter& p = *atlasPainter_;
    // The place is emptied as it is taken, rather than the whole image when it is emptied.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRectF(place.x() / scale, place.y() / scale, w / scale, h / scale), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(color);
    const QPointF baseline(place.x() / scale, place.y() / scale + ascent);
    if (plain) {
        QGlyphRun run;
        run.setRawFont(glyphs->raw);
        run.setRawData(runIndexes_.data(), runPositions_.data(), int(runIndexes_.size()));
        p.drawGlyphRun(baseline, run);
    } else {
        p.setFont(qfont);
        p.drawText(baseline, shown);
    }
    return &*slots_.insert(std::move(key), Slot{place, QSizeF(width, height)});
}

void CellDelegate::DrawDirect(QPainter* painter, const QString& text, int font, const QFont& qfont,
                              const QRect& box, Qt::Alignment alignment) const {
    const Glyphs* glyphs = GlyphsOf(font, qfont);
    qreal width = 0;
    if (!glyphs || !PlainRun(text, *glyphs, std::max(0, box.width()), width)) {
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
    const qreal x = alignment & Qt::AlignRight     ? box.right() + 1 - width
                    : alignment & Qt::AlignHCenter ? box.left() + (box.width() - width) / 2
                                                   : box.left();
    const qreal y = alignment & Qt::AlignTop       ? box.top()
                    : alignment & Qt::AlignVCenter ? box.top() + (box.height() - glyphs->height) / 2
                                                   : box.bottom() + 1 - glyphs->height;
    QGlyphRun run;
    run.setRawFont(glyphs->raw);
    run.setRawData(runIndexes_.data(), runPositions_.data(), int(runIndexes_.size()));
    const bool tall = glyphs->height > box.height();
    if (tall) {
        painter->save();
        painter->setClipRect(box.adjusted(-kTextMargin, 0, kTextMargin, 0), Qt::IntersectClip);
    }
    painter->drawGlyphRun(QPointF(qRound(x), qRound(y) + glyphs->ascent), run);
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
        // A cell seen for the first time (a screen scrolled to) has its text drawn straight
        // away; one drawn again (a repaint) has it kept.
        const Slot* slot = look.shown ? SlotOf(look.text, look.font, font, std::max(0, box.width()),
                                               color, painter->device()->devicePixelRatioF())
                                      : nullptr;
        look.shown = true;
        if (!slot) {
            painter->setPen(color);
            DrawDirect(painter, look.text, look.font, font, box, look.alignment);
        } else {
            const QSizeF size = slot->size;
            const Qt::Alignment a = look.alignment;
            const qreal x = a & Qt::AlignRight     ? box.right() + 1 - size.width()
                            : a & Qt::AlignHCenter ? box.left() + (box.width() - size.width()) / 2
                                                   : box.left();
            const qreal y = a & Qt::AlignTop       ? box.top()
                            : a & Qt::AlignVCenter ? box.top() + (box.height() - size.height()) / 2
                                                   : box.bottom() + 1 - size.height();
            // A text taller than its row is cut at the row's edges, not drawn over its
            // neighbours.
            const bool tall = size.height() > box.height();
            if (tall) {
                painter->save();
                painter->setClipRect(r, Qt::IntersectClip);
            }
            painter->drawImage(QPointF(qRound(x), qRound(y)), atlas_, slot->source);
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
