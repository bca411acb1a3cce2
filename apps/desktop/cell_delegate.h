#pragma once
// How the grid draws a cell: fill, borders, the displayed text and the selection, from what
// the sheet model keeps for the cell. Laying texts out is what a screen of values costs most.
// Most texts of a big sheet are numbers, dates and plain Latin words, whose glyphs follow one
// another without shaping: those are placed from a table of the font's glyphs and advances
// kept per font, with no layout at all. Any other text (Chinese, say) is laid out and drawn
// once into a small transparent image, kept by text, font, colour and width (least recently
// drawn going first), that is laid on the cell whenever it shows again.

#include <QCache>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <array>
#include <memory>
#include <vector>
#include <QStyledItemDelegate>

namespace desktop {

class SheetModel;
struct CellLook;

class CellDelegate : public QStyledItemDelegate {
  public:
    CellDelegate(const SheetModel& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Texts laid out so far, for tests and benchmarks.
    qsizetype KeptTexts() const { return kept_.size(); }
    // The most bytes of text images kept.
    static constexpr qsizetype kKeptBytes = 16 << 20;

  private:
    struct Key {
        QString text;
        int font;    // the model's font number; -1 the grid's
        int width;   // the room the cell leaves for it
        QRgb color;
        int scale;   // the device's pixels per point, in hundredths
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHashMulti(seed, k.text, k.font, k.width, k.color, k.scale);
        }
    };
    struct Sprite {
        QImage image;  // transparent around the glyphs
        QSizeF size;   // of the text's line, in points
    };
    const Sprite& SpriteOf(const QString& text, int font, int width, QColor color, qreal scale,
                           const QFont& qfont) const;

    // A font's glyphs and advances for the printable ASCII characters.
    struct Glyphs {
        QFont font;
        QRawFont raw;
        std::array<quint32, 95> index{};
        std::array<qreal, 95> advance{};
        quint32 ellipsis = 0;
        qreal ellipsisAdvance = 0;
        qreal ascent = 0, height = 0;
    };
    const Glyphs* GlyphsOf(int font, const QFont& qfont) const;
    // Draws a text of glyphs that need no shaping; false for any other text.
    bool DrawPlain(QPainter* painter, const QString& text, const Glyphs& glyphs, const QRect& box,
                   Qt::Alignment alignment) const;

    // Draws any other text from its kept image.
    void DrawLaidOut(QPainter* painter, const CellLook& look, const QFont& font,
                     const QRect& box, QColor color) const;

    const SheetModel& model_;
    mutable std::vector<std::unique_ptr<Glyphs>> glyphs_;  // by font number + 1; null: no table
    mutable std::vector<quint32> runIndexes_;
    mutable std::vector<QPointF> runPositions_;
    mutable QCache<Key, Sprite> kept_{kKeptBytes};
};

}  // namespace desktop
