#pragma once
// How the grid draws a cell: fill, borders, the displayed text and the selection, from what
// the sheet model keeps for the cell.
//
// Laying texts out and rasterising their glyphs is what a screen of values costs most. Most
// texts of a big sheet are numbers, dates and plain Latin words, whose glyphs follow one
// another without shaping: those are placed from a table of the font's glyphs and advances
// kept per font, with no layout at all; any other text (Chinese, say) is laid out by Qt. Either
// way a text shown a second time (a repaint, a screen scrolled back) is drawn into a free place
// of one large transparent image and from then on copied from there onto its cell whenever it
// shows. When the image is full it is emptied and filled again with what is drawn next.

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStyledItemDelegate>
#include <array>
#include <memory>
#include <vector>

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
    qsizetype KeptTexts() const { return slots_.size(); }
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
        QRect source;  // in the image, device pixels
        QSizeF size;   // of the text's line, in points
    };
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
    // The glyphs of a text that needs no shaping, cut with an ellipsis to `room`, into
    // runIndexes_ and runPositions_; false for any other text.
    bool PlainRun(const QString& text, const Glyphs& glyphs, int room, qreal& width) const;
    // Where the text stands drawn in the image; null when it cannot be kept there.
    const Slot* SlotOf(const QString& text, int font, const QFont& qfont, int room, QColor color,
                       qreal scale) const;
    // A free place of the image; empties the image when there is none.
    QRect Allocate(int width, int height, qreal scale) const;
    // Draws a text straight onto the cell: the first time it shows, or when it does not fit
    // the image.
    void DrawDirect(QPainter* painter, const QString& text, int font, const QFont& qfont,
                    const QRect& box, Qt::Alignment alignment) const;

    const SheetModel& model_;
    mutable std::vector<std::unique_ptr<Glyphs>> glyphs_;  // by font number + 1
    mutable std::vector<quint32> runIndexes_;
    mutable std::vector<QPointF> runPositions_;
    mutable QHash<Key, Slot> slots_;
    mutable QImage atlas_;
    mutable std::unique_ptr<QPainter> atlasPainter_;  // open on atlas_ while it exists
    mutable qreal atlasScale_ = 0;
    mutable int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace desktop
