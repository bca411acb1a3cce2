#pragma once
// Texts that need no shaping, drawn without Qt's text engine.
//
// Most texts of a big sheet are numbers, dates and plain Latin words: printable ASCII whose
// glyphs follow one another at their advances. For those a font keeps its glyph numbers and
// advances, so a text is placed with no layout at all, and each glyph is drawn by Qt once per
// colour and per quarter of a pixel into a small image of its own. A text is then put
// together from those images straight into the pixels of a larger image (where the grid keeps
// its texts), a few machine words at a time, several times faster than laying it out and
// drawing it through Qt.

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace desktop {

// One glyph's ink as it is to be drawn: rows of `width` pixels, of which the first `ink` are
// inked, with their top left at x, y (device pixels).
struct InkedGlyph {
    const quint32* pixels;
    int x, y, width, height, ink;
};

// A text placed in a font: which glyph stands where along the baseline, in points, and once
// inked, the images of its glyphs and where they go.
struct PlainLine {
    std::vector<quint8> glyphs;    // 0–94 the printable ASCII characters, 95 the ellipsis
    std::vector<qreal> x;          // each glyph's pen position
    std::vector<quint32> indexes;  // the font's own glyph numbers, for drawing through Qt
    qreal width = 0;
    std::vector<InkedGlyph> inked;
};

class PlainFont {
  public:
    // Quarter pixels: where a glyph's pen falls between two pixels.
    static constexpr int kPhases = 4;
    static constexpr int kGlyphs = 96;

    explicit PlainFont(const QFont& font);
    ~PlainFont();

    // False when the font has no raw glyphs for Latin text (no text can be placed in it).
    bool Valid() const { return raw_.isValid(); }
    const QFont& Font() const { return font_; }
    const QRawFont& Raw() const { return raw_; }
    qreal Ascent() const { return ascent_; }
    qreal Height() const { return height_; }

    // Places `text`, cut with an ellipsis to `room` points as item views cut texts; false when
    // the text is not plain (a character outside printable ASCII or missing from the font).
    bool Place(const QString& text, int room, PlainLine& line) const;

    // Inks `line` in `color` with its pen at `origin` (device pixels, the baseline's left end):
    // which image of each glyph goes where. Returns the rectangle of all the ink. The images
    // stay while this font lives.
    QRect Ink(PlainLine& line, QRgb color, qreal scale, QPointF origin) const;
    // Puts an inked line together into `image` (premultiplied ARGB32), moved by `shift`,
    // drawing only inside `inside`, which must be transparent where the text goes:
    // overlapping glyph edges keep the stronger ink.
    static void Draw(const PlainLine& line, QImage& image, QPoint shift, const QRect& inside);

  private:
    // One glyph drawn at one phase: its inked pixels and where they stand from the pen's
    // pixel; rows are `width` pixels, a multiple of four, of which the first `ink` are inked.
    struct Sprite {
        int left = 0, top = 0, width = 0, height = 0, ink = 0;
        std::vector<quint32> pixels;
        bool made = false;
    };
    struct Inking {
        QRgb color;
        qreal scale;
        std::array<Sprite, kGlyphs * kPhases> sprites;
    };

    Inking& InkOf(QRgb color, qreal scale) const;
    const Sprite& SpriteOf(Inking& ink, int glyph, int phase) const;

    QFont font_;
    QRawFont raw_;
    std::array<quint32, kGlyphs> index_{};
    std::array<qreal, kGlyphs> advance_{};
    qreal ascent_ = 0, height_ = 0;
    mutable std::vector<std::unique_ptr<Inking>> inks_;
};

}  // namespace desktop
