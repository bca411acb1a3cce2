#include "plain_text.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace desktop {

namespace {

constexpr int kEllipsis = 95;
// Inks are few (the automatic colour, the selection's, the fonts' colours of a sheet); past
// this many the oldest go.
constexpr size_t kInks = 32;

// dst = max(dst, src), byte by byte, over `n` premultiplied pixels: glyphs of one colour that
// touch keep the stronger ink, which is still that colour.
void MaxInto(quint32* dst, const quint32* src, int n) {
#if defined(__SSE2__)
    for (; n >= 4; n -= 4, dst += 4, src += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_max_epu8(d, s));
    }
    for (; n > 0; --n, ++dst, ++src) {
        const __m128i m = _mm_max_epu8(_mm_cvtsi32_si128(int(*dst)), _mm_cvtsi32_si128(int(*src)));
        *dst = quint32(_mm_cvtsi128_si32(m));
    }
#else
    for (; n > 0; --n, ++dst, ++src) {
        quint32 out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= std::max((*dst >> shift) & 0xFFu, (*src >> shift) & 0xFFu) << shift;
        *dst = out;
    }
#endif
}

// The same over `n` pixels, a multiple of four.
inline void MaxBlocks(quint32* dst, const quint32* src, int n) {
#if defined(__SSE2__)
    for (; n > 0; n -= 4, dst += 4, src += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_max_epu8(d, s));
    }
#else
    MaxInto(dst, src, n);
#endif
}

}  // namespace

PlainFont::PlainFont(const QFont& font) : font_(font) {
    // The font the text engine would take for Latin text; a character it lacks (its glyph 0)
    // sends the whole text the long way, where fallback fonts are found.
    QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Latin);
    if (!raw.isValid()) return;
    QString ascii;
    for (char16_t c = 0x20; c < 0x7F; ++c) ascii += QChar(c);
    ascii += QChar(0x2026);
    const QList<quint32> indexes = raw.glyphIndexesForString(ascii);
    if (indexes.size() != kGlyphs) return;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
    for (int i = 0; i < kGlyphs; ++i) {
        index_[size_t(i)] = indexes[i];
        advance_[size_t(i)] = advances[i].x();
    }
    const QFontMetricsF metrics(font);
    ascent_ = metrics.ascent();
    height_ = metrics.height();
    raw_ = raw;
}

PlainFont::~PlainFont() = default;

bool PlainFont::Place(const QString& text, int room, PlainLine& line) const {
    line.glyphs.clear();
    line.x.clear();
    line.indexes.clear();
    line.width = 0;
    if (!Valid()) return false;
    qreal width = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F) return false;
        const int g = u - 0x20;
        if (index_[size_t(g)] == 0) return false;
        line.glyphs.push_back(quint8(g));
        line.x.push_back(width);
        width += advance_[size_t(g)];
    }
    if (width > room) {
        // Too long for its cell: as much as fits before an ellipsis, as item views cut texts.
        if (index_[kEllipsis] == 0) return false;
        const qreal ellipsis = advance_[kEllipsis];
        while (!line.glyphs.empty() &&
               line.x.back() + advance_[line.glyphs.back()] + ellipsis > room) {
            line.glyphs.pop_back();
            line.x.pop_back();
        }
        width = line.glyphs.empty() ? 0 : line.x.back() + advance_[line.glyphs.back()];
        line.glyphs.push_back(quint8(kEllipsis));
        line.x.push_back(width);
        width += ellipsis;
    }
    line.width = width;
    for (quint8 g : line.glyphs) line.indexes.push_back(index_[g]);
    return true;
}

PlainFont::Inking& PlainFont::InkOf(QRgb color, qreal scale) const {
    for (const auto& ink : inks_)
        if (ink->color == color && ink->scale == scale) return *ink;
    if (inks_.size() >= kInks) inks_.erase(inks_.begin());
    inks_.push_back(std::make_unique<Inking>());
    inks_.back()->color = color;
    inks_.back()->scale = scale;
    return *inks_.back();
}

const PlainFont::Sprite& PlainFont::SpriteOf(Inking& ink, int glyph, int phase) const {
    Sprite& sprite = ink.sprites[size_t(glyph * kPhases + phase)];
    if (sprite.made) return sprite;
    sprite.made = true;
    const quint32 index = index_[size_t(glyph)];
    const QRectF bounds = raw_.boundingRect(index);
    if (bounds.isEmpty()) return sprite;  // a space: nothing to draw
    const qreal s = ink.scale;
    // Room around the outline for the edges' shading (only what is inked is kept), and a
    // pixel more on the right for the phase.
    const int room = 2 + qCeil(2 * s);
    const int left = qFloor(bounds.left() * s) - room, right = qCeil(bounds.right() * s) + room + 1;
    const int top = qFloor(bounds.top() * s) - room, bottom = qCeil(bounds.bottom() * s) + room;
    QImage image(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(s);
    {
        QPainter painter(&image);
        painter.setPen(QColor::fromRgba(ink.color));
        QGlyphRun run;
        const QPointF at(0, 0);
        run.setRawFont(raw_);
        run.setRawData(&index, &at, 1);
        painter.drawGlyphRun(QPointF((-left + qreal(phase) / kPhases) / s, -top / s), run);
    }
    // Only the inked pixels are kept, each row padded with clear pixels to whole blocks of four.
    int x1 = image.width(), x2 = -1, y1 = image.height(), y2 = -1;
    for (int y = 0; y < image.height(); ++y) {
        const quint32* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != 0) {
                x1 = std::min(x1, x), x2 = std::max(x2, x);
                y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
    }
    if (x2 < 0) return sprite;
    sprite.left = left + x1;
    sprite.top = top + y1;
    sprite.ink = x2 - x1 + 1;
    sprite.width = (sprite.ink + 3) / 4 * 4;
    sprite.height = y2 - y1 + 1;
    sprite.pixels.assign(size_t(sprite.width) * size_t(sprite.height), 0);
    for (int y = 0; y < sprite.height; ++y)
        std::memcpy(sprite.pixels.data() + size_t(y) * size_t(sprite.width),
                    reinterpret_cast<const quint32*>(image.constScanLine(y1 + y)) + x1,
                    size_t(sprite.ink) * sizeof(quint32));
    return sprite;
}

QRect PlainFont::Ink(PlainLine& line, QRgb color, qreal scale, QPointF origin) const {
    Inking& ink = InkOf(color, scale);
    line.inked.clear();
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    const int baseline = qRound(origin.y());
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
        // The quarter pixel the pen falls in, taken as the text engine takes it: from the
        // position cut to 64ths of a pixel, a 64th further on.
        const int sixtyFourths = int((origin.x() + line.x[i] * scale) * 64);
        int whole = sixtyFourths >> 6;  // down, below zero as well
        int phase = ((sixtyFourths & 63) + 1) / (64 / kPhases);
        if (phase == kPhases) ++whole, phase = 0;
        const Sprite& sprite = SpriteOf(ink, line.glyphs[i], phase);
        if (sprite.pixels.empty()) continue;
        const InkedGlyph g{sprite.pixels.data(), whole + sprite.left, baseline + sprite.top,
                           sprite.width,         sprite.height,       sprite.ink};
        line.inked.push_back(g);
        left = std::min(left, g.x), right = std::max(right, g.x + g.ink);
        top = std::min(top, g.y), bottom = std::max(bottom, g.y + g.height);
    }
    return line.inked.empty() ? QRect() : QRect(left, top, right - left, bottom - top);
}

void PlainFont::Draw(const PlainLine& line, QImage& image, QPoint shift, const QRect& inside) {
    const QRect clip = inside & image.rect();
    if (clip.isEmpty()) return;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const InkedGlyph& g : line.inked) {
        const int x0 = g.x + shift.x(), y0 = g.y + shift.y();
        const int y1 = std::max(y0, clip.top()), y2 = std::min(y0 + g.height, clip.bottom() + 1);
        if (y1 >= y2) continue;
        const quint32* from = g.pixels + size_t(y1 - y0) * size_t(g.width);
        if (x0 >= clip.left() && x0 + g.ink <= clip.right() + 1 && x0 + g.width <= image.width()) {
            // The usual case: the ink lies inside, and the padding, clear, changes nothing
            // where it falls.
            for (int y = y1; y < y2; ++y, from += g.width)
                MaxBlocks(reinterpret_cast<quint32*>(bits + y * stride) + x0, from, g.width);
            continue;
        }
        const int x1 = std::max(x0, clip.left()), x2 = std::min(x0 + g.ink, clip.right() + 1);
        if (x1 >= x2) continue;
        for (int y = y1; y < y2; ++y, from += g.width)
            MaxInto(reinterpret_cast<quint32*>(bits + y * stride) + x1, from + (x1 - x0), x2 - x1);
    }
}

}  // namespace desktop
