#pragma once
#include "print/DC.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cmath>
#include <memory>
#include <vector>

class QFont;
class QPaintDevice;
struct hb_face_t;

// The device a sheet is laid out for: its resolution and printable area in device pixels, and Qt's
// device itself where a painter draws on one (its fonts count then). The program's own PDF pages
// have no Qt device.
struct DeviceMetrics {
    double dDpiX = 96;
    double dDpiY = 96;
    int nWidth = 0;
    int nHeight = 0;
    double dWidthMM = 0;
    double dHeightMM = 0;
    QPaintDevice* pDevice = nullptr;
};

class CSheetFont;
// A text as Qt's own layout sets it, for an output without a painter: the runs of glyphs of each
// face it takes, from the line's top left, and the lines Qt draws with the font.
struct QtLaidOutText {
    struct Run {
        std::shared_ptr<const CSheetFont> font;
        std::vector<quint32> glyphs;
        std::vector<QPointF> positions;
        // What the text's characters map to in this run's face, for a reader of the text.
        std::vector<std::pair<quint32, char16_t>> chars;
    };
    std::vector<Run> runs;
    bool bLine = false; // Qt made a line at all
    double dAscent = 0; // of the line
    double dWidth = 0;  // natural width of the line
    bool bUnderline = false;
    bool bStrikeOut = false;
    double dLineThickness = 1;
    double dUnderlinePos = 0;
    double dStrikeOutPos = 0;
};

// One face at one size on the device a sheet is laid out for: what the drawing surface measures
// with, and what an output draws or embeds. Device pixels, y downward from the baseline.
class CSheetFont : public std::enable_shared_from_this<CSheetFont> {
public:
    virtual ~CSheetFont() = default;
    // False for a face whose outlines cannot be read (a Type 1 face, damage): it still measures,
    // with stand-in metrics, but no PDF can hold it.
    virtual bool IsValid() const = 0;
    virtual double PixelSize() const = 0;
    virtual double PointSize() const = 0; // as asked for, before the device rounds it
    virtual double Ascent() const = 0;
    virtual double Descent() const = 0;
    virtual double Leading() const = 0;
    virtual double AverageCharWidth() const = 0;
    // 0 when the face has no glyph for the character.
    virtual quint32 GlyphOf(char32_t c) const = 0;
    virtual double Advance(quint32 glyph) const = 0;
    // Around the glyph's outline, from its origin on the baseline; empty for a blank.
    virtual QRectF InkBox(quint32 glyph) const = 0;
    // A table of the face by its tag; of a collection, the face's own. Empty when absent.
    virtual QByteArray Table(const char* tag) const = 0;
    virtual QString Family() const = 0;
    virtual QString Style() const = 0;
    virtual int Weight() const = 0; // 100..900
    virtual bool Italic() const = 0;
    // How much wider than its own outlines the face is drawn (1: as the file has it).
    virtual double Stretch() const = 0;
    // The same face at the same size and stretch: one font of a PDF.
    virtual bool Same(const CSheetFont& other) const = 0;
    // HarfBuzz's face where HarfBuzz reads the file itself; null where Qt holds the face.
    virtual hb_face_t* HbFace() const { return nullptr; }
    // Qt's font for a text that needs Qt's layout; null where the face lays out text itself.
    virtual const QFont* QtFont() const { return nullptr; }
    // Qt's width of such a text; only where QtFont() is not null.
    virtual double QtTextWidth(const QString&) const { return 0; }
    // Such a text laid out by Qt for target; false where the face is not Qt's.
    virtual bool LayOutInQt(const QString&, const DeviceMetrics&, QtLaidOutText&) const { return false; }
    // Whether the surface can measure and draw the face glyph by glyph.
    virtual bool Measures() const { return IsValid(); }
    // The stretch asked for, in per cent; 0 where a Qt font asks for none.
    virtual int AskedStretch() const { return static_cast<int>(std::lround(Stretch() * 100)); }
    // Qt's stand-in of boxes, drawn where the system has no face at all.
    virtual bool IsStandIn() const { return false; }

    // A text drawn through LayOut: the glyphs of each face it needs, with their pens from the
    // text's start.
    struct Piece {
        std::shared_ptr<const CSheetFont> font;
        std::vector<quint32> glyphs;
        std::vector<double> x;
    };
    // A text of characters this face does not draw one for one (controls, a soft hyphen, a
    // character of another face), laid out without Qt. Returns its width.
    virtual double LayOut(const QString& text, std::vector<Piece>& pieces) const;
    // The distance of tab stops, as Qt's layout sets them: 80 pixels of a 96 dpi screen.
    virtual double TabStop() const { return 80; }
    // A face that has a glyph for c, at this one's size; null when the system offers none.
    virtual std::shared_ptr<const CSheetFont> FallbackFor(char32_t) const { return nullptr; }
};
using SheetFontPtr = std::shared_ptr<const CSheetFont>;

// Where a drawing surface gets its fonts from.
class CFaceSource {
public:
    virtual ~CFaceSource() = default;
    // The font of a CreateFont request at dPoints, the character height, or, with bCellHeight, the
    // height of the whole cell; measured for target.
    virtual SheetFontPtr Font(const FontSpec& spec, double dPoints, bool bCellHeight,
                              const DeviceMetrics& target) = 0;
    // Empty when text can be drawn; else why not, in German.
    virtual QString NoUsableFontText() = 0;
};

// The faces a sheet asks for, their metric-compatible free twins, and the kind of face the system
// should offer when the twin is missing too. A face of the system is narrowed or widened to the
// twin's width on a sample text, so that lines laid out for the original still fit.
enum class FaceKind { Monospace, SansSerif, Serif };
struct KnownFace {
    const char* face;
    const char* twin;
    FaceKind kind;
    const char* generic;  // fontconfig's name for the system's face of this kind
    double dTwinSampleEm; // width of SampleText() in the twin
};
const KnownFace* FindKnownFace(const QString& face);
CWin1252View SampleText();
// The stretch, in per cent, that brings a face whose sample is dSampleEm wide to the twin's width.
int StretchToTwin(const KnownFace& known, double dSampleEm);
// The pixel size of a font of dPoints on a device of dDpi, rounded as Qt rounds it.
double DevicePixelSize(double dPoints, double dDpi);
// Why nothing can be printed when no face is there at all.
QString NoFontText();
// A font the user can install, as this system names it, in German quotes.
QString FontToInstall();
