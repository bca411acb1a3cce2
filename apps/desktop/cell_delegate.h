#pragma once
// How the grid draws a cell: fill, borders, the displayed text and the selection, from what
// the sheet model keeps for the cell.
//
// Laying texts out and rasterising their glyphs is what a screen of values costs most. Texts
// are kept drawn in free places of one large transparent image and copied from there onto
// their cells whenever they show. A plain text (numbers, dates, Latin words: see plain_text.h)
// is put together there from its font's glyph images the first time it shows; any other text
// (Chinese, say) is laid out by Qt, drawn straight onto its cell the first time and kept once
// it shows a second time (a repaint, a screen scrolled back). When the image is full it is
// emptied and filled again with what is drawn next.

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>
#include <memory>
#include <vector>

#include "plain_text.h"

namespace desktop {

class SheetModel;
struct CellLook;

class CellDelegate : public QStyledItemDelegate {
  public:
    CellDelegate(const SheetModel& model, QObject* parent);
    ~CellDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Texts drawn into the image so far, for tests and benchmarks.
    qsizetype KeptTexts() const { return qsizetype(slots_.size()); }
    // The image the texts are kept in, in device pixels: 16 MB, some five screens of texts.
    static constexpr int kAtlasWidth = 2048, kAtlasHeight = 2048;

  private:
    struct Key {
        QString text;
        int font;   // the model's font number; -1 the grid's
        int width;  // the room the cell leaves for it
        QRgb color;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHashMulti(seed, k.text, k.font, k.width, k.color);
        }
    };
    struct Slot {
        QRect source;   // in the image, device pixels
        QPoint offset;  // of the source from the line's top left, device pixels
        QSizeF size;    // of the text's line, in points
        int font, room;
        QRgb color;
    };

    // The model's font number `font` (-1 the grid's, `qfont`) for plain texts; null when it
    // has no raw glyphs.
    const PlainFont* PlainFontOf(int font, const QFont& qfont) const;
    // Where the look's text stands drawn in the image; null when it cannot be kept there, or
    // when it needs laying out and has not shown before (it is not drawn then).
    const Slot* SlotOf(const CellLook& look, const QFont& qfont, int room, QColor color,
                       qreal scale) const;
    // A free place of the image; empties the image when there is none.
    QRect Allocate(int width, int height, qreal scale) const;
    // Draws a text straight onto the cell: the first time it shows, or when it does not fit
    // the image.
    void DrawDirect(QPainter* painter, const QString& text, int font, const QFont& qfont,
                    const QRect& box, Qt::Alignment alignment) const;

    const SheetModel& model_;
    mutable std::vector<std::unique_ptr<PlainFont>> plain_;  // by font number + 1
    mutable PlainLine line_;
    mutable std::vector<QPointF> runPositions_;
    // The texts kept in the image, and those that needed laying out by what they are, so that
    // every cell showing one shares it. A look remembers which is its own while the
    // generation, counted up whenever the image is emptied, stays.
    mutable std::vector<Slot> slots_;
    mutable QHash<Key, int> laidOut_;
    mutable uint32_t generation_;
    mutable QImage atlas_;
    mutable std::unique_ptr<QPainter> atlasPainter_;  // open on atlas_ once Qt draws there
    mutable qreal atlasScale_ = 0;
    mutable int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace desktop
