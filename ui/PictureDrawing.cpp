#include "ui/PictureDrawing.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <functional>
#include <initializer_list>

namespace {

// The colours of the address book: the 16-colour pictures use VGA colours, the others softer
// ones.
struct BookColours {
    QColor outline;
    QColor cover;
    QColor paper;
    std::array<QColor, 4> tabs;
};

const BookColours VgaBook{
    Vga::Black, Vga::Maroon, Vga::White, {Vga::Yellow, Vga::Lime, Vga::Aqua, Vga::Fuchsia}};
const BookColours SoftBook{QColor(0x40, 0x1c, 0x12),
                           QColor(0xa0, 0x2c, 0x24),
                           QColor(0xfd, 0xfb, 0xf3),
                           {QColor(0xf2, 0xc2, 0x3a), QColor(0x6c, 0xc0, 0x4a),
                            QColor(0x4a, 0xb0, 0xd8), QColor(0xd8, 0x5a, 0xa8)}};

// Every motif is drawn in a box of 100 x 100 units; Motif maps that box onto a picture's pixels.
void Motif(QPainter& painter, const QRectF& target, const std::function<void(QPainter&)>& draw) {
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / 100.0, target.height() / 100.0);
    draw(painter);
    painter.restore();
}

void Outlined(QPainter& painter, const QColor& outline, qreal width, const QColor& fill) {
    painter.setPen(QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
}

// A closed address book: pages showing at the edge, coloured index tabs, a ring binding and a
// label on the cover.
void DrawBook(QPainter& p, const BookColours& c) {
    Outlined(p, c.outline, 3, c.paper);
    p.drawRoundedRect(QRectF(24, 8, 66, 86), 5, 5);
    for (int i = 0; i < int(c.tabs.size()); ++i) {
        Outlined(p, c.outline, 3, c.tabs[i]);
        p.drawRoundedRect(QRectF(74, 14 + i * 20, 22, 14), 4, 4);
    }
    Outlined(p, c.outline, 3, c.cover);
    p.drawRoundedRect(QRectF(14, 4, 70, 88), 6, 6);
    Outlined(p, c.outline, 3, c.paper);
    p.drawRect(QRectF(36, 18, 38, 24));
    p.setPen(QPen(c.outline, 3));
    for (qreal y : {26, 34}) {
        p.drawLine(QPointF(42, y), QPointF(68, y));
    }
    Outlined(p, c.outline, 4, Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        p.drawArc(QRectF(8, 12 + i * 16, 14, 10), 40 * 16, 280 * 16);
    }
}

// A person seen from the front: head and shoulders.
void DrawPerson(QPainter& p, const QColor& outline, const QColor& fill) {
    Outlined(p, outline, 4, fill);
    QPainterPath body;
    body.moveTo(12, 98);
    body.cubicTo(12, 62, 30, 56, 50, 56);
    body.cubicTo(70, 56, 88, 62, 88, 98);
    body.closeSubpath();
    p.drawPath(body);
    p.drawEllipse(QPointF(50, 32), 20, 22);
}

// A magnifying glass, its lens at the top left and its handle towards the bottom right.
void DrawMagnifier(QPainter& p, const QColor& rim, const QColor& glass, const QColor& handle) {
    p.setPen(QPen(handle, 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(66, 66), QPointF(90, 90));
    Outlined(p, rim, 10, glass);
    p.drawEllipse(QPointF(40, 40), 30, 30);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(22, 22, 36, 36), 100 * 16, 70 * 16);
}

// A waste bin with a lid and ribs.
void DrawBin(QPainter& p, const QColor& outline, const QColor& fill, const QColor& rib) {
    Outlined(p, outline, 4, fill);
    p.drawPolygon(QPolygonF({{20, 28}, {80, 28}, {72, 96}, {28, 96}}));
    p.drawRoundedRect(QRectF(38, 4, 24, 12), 4, 4);
    p.drawRoundedRect(QRectF(10, 14, 80, 14), 4, 4);
    p.setPen(QPen(rib, 5, Qt::SolidLine, Qt::RoundCap));
    for (qreal x : {36, 50, 64}) {
        p.drawLine(QPointF(x, 38), QPointF(50 + (x - 50) * 0.8, 86));
    }
}

// A desk telephone: the handset lying on a body with a keypad of three by three keys.
void DrawTelephone(QPainter& p, const QColor& outline, const QColor& fill, const QColor& keys) {
    Outlined(p, outline, 4, fill);
    p.drawPolygon(QPolygonF({{24, 46}, {76, 46}, {94, 94}, {6, 94}}));
    QPainterPath handset;
    handset.moveTo(4, 44);
    handset.cubicTo(0, 20, 20, 10, 50, 10);
    handset.cubicTo(80, 10, 100, 20, 96, 44);
    handset.lineTo(72, 44);
    handset.lineTo(70, 30);
    handset.cubicTo(60, 26, 40, 26, 30, 30);
    handset.lineTo(28, 44);
    handset.closeSubpath();
    p.drawPath(handset);
    Outlined(p, outline, 2, keys);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            p.drawRect(QRectF(30 + column * 15, 54 + row * 13, 10, 8));
        }
    }
}

// A calendar page: a coloured head with two rings over a grid of days, one of them marked.
void DrawCalendarPage(QPainter& p, const QColor& outline, const QColor& head, const QColor& mark) {
    Outlined(p, outline, 5, Qt::white);
    p.drawRect(QRectF(6, 14, 88, 82));
    Outlined(p, outline, 5, head);
    p.drawRect(QRectF(6, 14, 88, 24));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            p.setBrush(row == 1 && column == 2 ? mark : outline);
            p.drawRect(QRectF(16 + column * 20, 46 + row * 16, 12, 10));
        }
    }
    Outlined(p, outline, 5, Qt::white);
    for (qreal x : {26, 66}) {
        p.drawRoundedRect(QRectF(x, 2, 8, 22), 4, 4);
    }
}

// An open door with an arrow leading out of it, to the right.
void DrawExit(QPainter& p, const QColor& frame, const QColor& leaf, const QColor& arrow) {
    Outlined(p, frame, 5, Qt::black);
    p.drawRect(QRectF(8, 6, 46, 90));
    Outlined(p, frame, 5, leaf);
    p.drawPolygon(QPolygonF({{8, 6}, {34, 16}, {34, 100}, {8, 96}}));
    Outlined(p, QColor(0, 0x50, 0), 4, arrow);
    p.drawPolygon(
        QPolygonF({{44, 42}, {70, 42}, {70, 26}, {98, 52}, {70, 78}, {70, 62}, {44, 62}}));
}

// A white round badge with a plus sign.
void DrawPlus(QPainter& p, const QColor& outline, const QColor& fill) {
    Outlined(p, outline, 8, fill);
    p.drawEllipse(QRectF(6, 6, 88, 88));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(42, 22, 16, 56));
    p.drawRect(QRectF(22, 42, 56, 16));
}

// A sheet with a list of persons: a round head and a line of text on each row.
void DrawList(QPainter& p, const QColor& outline, const QColor& bullet, const QColor& line) {
    Outlined(p, outline, 5, Qt::white);
    p.drawRect(QRectF(8, 3, 84, 94));
    for (int row = 0; row < 4; ++row) {
        const qreal y = 12 + row * 21;
        p.setPen(Qt::NoPen);
        p.setBrush(bullet);
        p.drawEllipse(QRectF(16, y, 14, 14));
        p.setBrush(line);
        p.drawRect(QRectF(38, y + 4, 44, 7));
    }
}

// A contact card: a person at the left and three lines of text beside it.
void DrawCard(QPainter& p, const QColor& outline, const QColor& person, const QColor& lines) {
    Outlined(p, outline, 4, Qt::white);
    p.drawRoundedRect(QRectF(3, 12, 94, 76), 6, 6);
    Motif(p, QRectF(8, 22, 40, 62), [&](QPainter& q) { DrawPerson(q, outline, person); });
    p.setPen(Qt::NoPen);
    p.setBrush(lines);
    for (int row = 0; row < 3; ++row) {
        p.drawRect(QRectF(52, 32 + row * 16, row == 2 ? 24 : 38, 7));
    }
}

// An open book with lines of text on both pages.
void DrawOpenBook(QPainter& p, const QColor& outline, const QColor& cover, const QColor& text) {
    Outlined(p, outline, 3, cover);
    p.drawPolygon(QPolygonF({{2, 24}, {50, 30}, {98, 24}, {98, 94}, {50, 98}, {2, 94}}));
    Outlined(p, outline, 2, Qt::white);
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(50, 22);
        page.cubicTo(50 + side * 16, 8, 50 + side * 34, 10, 50 + side * 44, 14);
        page.lineTo(50 + side * 44, 86);
        page.cubicTo(50 + side * 34, 82, 50 + side * 16, 82, 50, 92);
        page.closeSubpath();
        p.drawPath(page);
        p.setPen(QPen(text, 3));
        for (int row = 0; row < 6; ++row) {
            const qreal y = 28 + row * 10;
            p.drawLine(QPointF(50 + side * 8, y), QPointF(50 + side * 38, y - 4));
        }
        p.setPen(QPen(outline, 2));
    }
}

// A quill: a curved feather from its tip at the top right to a dark nib at the bottom left.
void DrawQuill(QPainter& p) {
    QPainterPath vane;
    vane.moveTo(16, 86);
    vane.cubicTo(18, 50, 52, 14, 96, 2);
    vane.cubicTo(86, 34, 58, 70, 16, 86);
    QLinearGradient shade(QPointF(30, 70), QPointF(80, 20));
    shade.setColorAt(0, QColor(0xe8, 0xe4, 0xdc));
    shade.setColorAt(1, QColor(0xff, 0xff, 0xff));
    p.setPen(QPen(QColor(0x70, 0x6a, 0x60), 1.5));
    p.setBrush(shade);
    p.drawPath(vane);
    p.setPen(QPen(QColor(0xb0, 0xa8, 0x9c), 1));
    for (int i = 1; i < 8; ++i) {
        const qreal t = i / 8.0;
        const QPointF onShaft(16 + 80 * t, 86 - 84 * t);
        p.drawLine(onShaft, onShaft + QPointF(-8 + 6 * t, -10 + 4 * t));
        p.drawLine(onShaft, onShaft + QPointF(10 - 4 * t, 4 + 2 * t));
    }
    p.setPen(QPen(QColor(0x5a, 0x50, 0x44), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 96), QPointF(92, 6));
    p.setPen(QPen(QColor(0x20, 0x20, 0x30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 98), QPointF(14, 89));
}

// A blank picture: transparent, or filled with one colour.
QImage Canvas(int width, int height, const QColor& fill = Qt::transparent) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Draws a picture with smooth edges (true colour) or with hard ones (16 colours, so that no
// colour between the VGA ones arises).
QImage Drawn(QImage image, bool smooth, const std::function<void(QPainter&)>& draw) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    draw(painter);
    return image;
}

// Keeps the picture to the sixteen VGA colours, and to full transparency where it is clear,
// as a 16-colour icon is.
QImage InSixteenColours(const QImage& image) {
    QList<QRgb> table = Vga::Table;
    table.append(qRgba(0, 0, 0, 0));
    return image.convertToFormat(QImage::Format_Indexed8, table,
                                 Qt::ThresholdDither | Qt::ThresholdAlphaDither | Qt::AvoidDither);
}

// Writes `text` into `box` in the largest font size of `font` up to its own that fits.
void FittedText(QPainter& painter, const QRectF& box, QFont font, const QString& text,
                Qt::Alignment alignment) {
    // Text widths grow about in proportion to the font size, so one measurement gives the size
    // that fits; a second one corrects the rare case where hinting makes it a pixel too wide.
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    if (natural > box.width()) {
        font.setPixelSize(std::max(6, static_cast<int>(font.pixelSize() * box.width() / natural)));
        if (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(text) > box.width()) {
            font.setPixelSize(font.pixelSize() - 1);
        }
    }
    painter.setFont(font);
    painter.drawText(box, alignment, text);
}

QFont PictureFont(const char* family, QFont::StyleHint hint, int pixelSize, bool bold,
                  bool smooth) {
    QFont font(InstalledFace(family));
    font.setStyleHint(hint, smooth ? QFont::PreferAntialias : QFont::NoAntialias);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QImage Glyph(int width, int height, const std::function<void(QPainter&)>& draw) {
    return Drawn(Canvas(width, height), true, draw);
}

// A tool-button image of a letter standing for the searched field and a magnifier.
QImage SearchGlyph(const QString& letter) {
    return Glyph(16, 16, [&](QPainter& p) {
        p.setPen(QColor(Vga::Navy));
        p.setFont(PictureFont("Sans Serif", QFont::SansSerif, 10, true, true));
        p.drawText(QRectF(0, -1, 9, 11), Qt::AlignCenter, letter);
        Motif(p, QRectF(5, 5, 11, 11), [](QPainter& q) {
            DrawMagnifier(q, QColor(Vga::Navy), QColor(0xd8, 0xf0, 0xff), QColor(Vga::Maroon));
        });
    });
}

}  // namespace

namespace PictureDrawing {

QImage MainPicture() {
    return InSixteenColours(Drawn(Canvas(235, 86, QColor(Vga::Teal)), false, [](QPainter& p) {
        p.setPen(QColor(Vga::Black));
        p.setBrush(QColor(Vga::White));
        p.drawRect(3, 3, 228, 79);
        p.fillRect(QRect(4, 4, 227, 5), QColor(Vga::Navy));
        Motif(p, QRectF(8, 13, 66, 66), [](QPainter& q) { DrawBook(q, VgaBook); });
        p.setPen(QColor(Vga::Navy));
        FittedText(p, QRectF(82, 14, 146, 32), PictureFont("Serif", QFont::Serif, 26, true, false),
                   "Varnel Quillo", Qt::AlignLeft | Qt::AlignVCenter);
        p.fillRect(QRect(84, 48, 142, 2), QColor(Vga::Maroon));
        p.setPen(QColor(Vga::Gray));
        FittedText(p, QRectF(84, 54, 104, 20),
                   PictureFont("Sans Serif", QFont::SansSerif, 12, false, false),
                   "agenda personala", Qt::AlignLeft | Qt::AlignVCenter);
        Motif(p, QRectF(194, 52, 30, 26), [](QPainter& q) {
            DrawTelephone(q, QColor(Vga::Black), QColor(Vga::Red), QColor(Vga::White));
        });
    }));
}

QImage ResultsIcon() {
    return InSixteenColours(Drawn(Canvas(32, 32), false, [](QPainter& p) {
        Motif(p, QRectF(0, 0, 32, 32), [](QPainter& q) {
            DrawCard(q, QColor(Vga::Navy), QColor(Vga::Teal), QColor(Vga::Gray));
        });
    }));
}

QImage ReadmePicture() {
    return Drawn(Canvas(54, 32), true, [](QPainter& p) {
        Motif(p, QRectF(1, 0, 52, 32), [](QPainter& q) {
            DrawOpenBook(q, QColor(0x30, 0x20, 0x18), QColor(0x2a, 0x5c, 0xa8),
                         QColor(0x90, 0x98, 0xa8));
        });
    });
}

QImage SearchPicture() {
    return Drawn(Canvas(40, 30), true, [](QPainter& p) {
        Motif(p, QRectF(0, 0, 30, 30), [](QPainter& q) {
            DrawCard(q, QColor(0x20, 0x30, 0x60), QColor(0x20, 0x90, 0x90),
                     QColor(0xa0, 0xa8, 0xb8));
        });
        Motif(p, QRectF(16, 6, 24, 24), [](QPainter& q) {
            DrawMagnifier(q, QColor(0x20, 0x30, 0x60), QColor(0xd8, 0xf0, 0xff, 0xc0),
                          QColor(0x6a, 0x3a, 0x1a));
        });
    });
}

QImage ErasePicture() {
    return Drawn(Canvas(30, 32), true, [](QPainter& p) {
        Motif(p, QRectF(0, 1, 30, 31), [](QPainter& q) {
            DrawBin(q, QColor(0x30, 0x34, 0x3c), QColor(0xb8, 0xc0, 0xc8),
                    QColor(0x70, 0x78, 0x84));
        });
    });
}

QImage AboutPicture() {
    return Drawn(Canvas(174, 94), true, [](QPainter& p) {
        // A soft shadow under the book, then the book, then the quill lying across it.
        p.setPen(Qt::NoPen);
        // The picture's left 15 pixels and its right part beside the box's texts stay empty.
        p.setBrush(QColor(0, 0, 0, 48));
        p.drawEllipse(QRectF(24, 80, 96, 12));
        Motif(p, QRectF(26, 4, 84, 84), [](QPainter& q) { DrawBook(q, SoftBook); });
        Motif(p, QRectF(64, 2, 74, 84), [](QPainter& q) { DrawQuill(q); });
    });
}

QImage AddNumberGlyph() {
    return Glyph(28, 24, [](QPainter& p) {
        Motif(p, QRectF(0, 1, 22, 20), [](QPainter& q) {
            DrawTelephone(q, QColor(0x20, 0x20, 0x20), QColor(0xc8, 0x28, 0x20), Qt::white);
        });
        Motif(p, QRectF(16, 12, 12, 12),
              [](QPainter& q) { DrawPlus(q, QColor(0x10, 0x60, 0x10), QColor(0x20, 0xa8, 0x30)); });
    });
}

QImage EraseDatabaseGlyph() {
    return Glyph(16, 16, [](QPainter& p) {
        Motif(p, QRectF(1, 0, 14, 16), [](QPainter& q) {
            DrawBin(q, QColor(0x30, 0x34, 0x3c), QColor(0xb8, 0xc0, 0xc8),
                    QColor(0x50, 0x58, 0x64));
        });
    });
}

QImage SearchSurnameGlyph() {
    return SearchGlyph("N");
}

QImage SearchGivenNameGlyph() {
    return SearchGlyph("P");
}

QImage ShowDatabaseGlyph() {
    return Glyph(16, 16, [](QPainter& p) {
        Motif(p, QRectF(0, 0, 16, 16), [](QPainter& q) {
            DrawList(q, QColor(0x30, 0x34, 0x3c), QColor(0x20, 0x90, 0x90),
                     QColor(0x70, 0x78, 0x84));
        });
    });
}

QImage ShowCalendarGlyph() {
    return Glyph(18, 17, [](QPainter& p) {
        Motif(p, QRectF(0, 0, 18, 17), [](QPainter& q) {
            DrawCalendarPage(q, QColor(0x30, 0x34, 0x3c), QColor(0xd0, 0x30, 0x28),
                             QColor(0xd0, 0x30, 0x28));
        });
    });
}

QImage ExitGlyph() {
    return Glyph(16, 16, [](QPainter& p) {
        Motif(p, QRectF(0, 0, 16, 16), [](QPainter& q) {
            DrawExit(q, QColor(0x50, 0x30, 0x18), QColor(0xb0, 0x70, 0x38),
                     QColor(0x30, 0xb0, 0x40));
        });
    });
}

QImage BookPicture(int size) {
    return Drawn(Canvas(size, size), true, [size](QPainter& p) {
        Motif(p, QRectF(0, 0, size, size), [](QPainter& q) { DrawBook(q, SoftBook); });
    });
}

QImage Draw(TPicture picture) {
    switch (picture) {
        case TPicture::MainPicture:
            return MainPicture();
        case TPicture::ResultsIcon:
            return ResultsIcon();
        case TPicture::ReadmePicture:
            return ReadmePicture();
        case TPicture::SearchPicture:
            return SearchPicture();
        case TPicture::ErasePicture:
            return ErasePicture();
        case TPicture::AboutPicture:
            return AboutPicture();
        case TPicture::AddNumberGlyph:
            return AddNumberGlyph();
        case TPicture::EraseDatabaseGlyph:
            return EraseDatabaseGlyph();
        case TPicture::SearchSurnameGlyph:
            return SearchSurnameGlyph();
        case TPicture::SearchGivenNameGlyph:
            return SearchGivenNameGlyph();
        case TPicture::ShowDatabaseGlyph:
            return ShowDatabaseGlyph();
        case TPicture::ShowCalendarGlyph:
            return ShowCalendarGlyph();
        case TPicture::ExitGlyph:
            return ExitGlyph();
        case TPicture::Book32:
            return BookPicture(32);
        case TPicture::Book20:
            return BookPicture(20);
        case TPicture::Book16:
            return BookPicture(16);
    }
    return {};
}

}  // namespace PictureDrawing
