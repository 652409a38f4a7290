/*
 * Resolves a sheet's face name to its twin, fits a substitute face to that twin's width, and
 * rounds point sizes to device pixels. It also words the messages for a missing font. LayOut is
 * the default layout for texts that need more than one glyph per character: a single pen runs
 * through the text, and the glyphs are collected in pieces by face.
 */
#include "print/SheetFont.h"

#include "base/Text.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr KnownFace kKnownFaces[] = {
    {"Courier New", "Liberation Mono", FaceKind::Monospace, "monospace", 64.21},
    {"Arial", "Liberation Sans", FaceKind::SansSerif, "sans-serif", 51.3076},
    {"Times New Roman", "Liberation Serif", FaceKind::Serif, "serif", 46.7677},
};
// The widths in kKnownFaces are measured on this text, so changing one means changing the other.
constexpr CWin1252View kSample =
    "Auswertung von (bei falscher Antwort ist die Lösung RECHTS daneben angegeben) Datum: "
    "Zeit: Seite 0123456789"_w1252;
} // namespace

const KnownFace* FindKnownFace(const QString& face) {
    for (const KnownFace& known : kKnownFaces)
        if (face.compare(QLatin1String(known.face), Qt::CaseInsensitive) == 0)
            return &known;
    return nullptr;
}

CWin1252View SampleText() {
    return kSample;
}

// For Arial's twin, a sample 60 em wide gives 100 * 51.3076 / 60, rounded to 86 per cent. A width
// of zero or less gives 100.
int StretchToTwin(const KnownFace& known, double dSampleEm) {
    const int nStretch =
        dSampleEm > 0 ? static_cast<int>(std::lround(100.0 * known.dTwinSampleEm / dSampleEm)) : 100;
    return std::clamp(nStretch, 50, 200);
}

// 10 points at 96 dpi become 13.34, then 13 pixels; tiny sizes end at 1.
double DevicePixelSize(double dPoints, double dDpi) {
    // Qt keeps two decimals of the size and then draws at whole pixels.
    const double dPixels = std::floor((dPoints * dDpi * 100 + 50) / 72) / 100;
    return std::max(1.0, std::round(dPixels));
}

QString FontToInstall() {
#ifdef _WIN32
    return QStringLiteral("„Arial“"); // Debian's package name means nothing on Windows
#else
    return QStringLiteral("„fonts-liberation“");
#endif
}

QString NoFontText() {
    return QStringLiteral("Es ist keine Schrift verfügbar, mit der die Auswertung gedruckt werden könnte; "
                          "statt der Buchstaben stünden nur Kästchen auf dem Blatt.\n"
                          "Installiere eine Schrift (zum Beispiel %1).")
        .arg(FontToInstall());
}

double CSheetFont::LayOut(const QString& text, std::vector<Piece>& pieces) const {
    pieces.clear();
    // Throws unless a shared_ptr already owns the font.
    const SheetFontPtr self = shared_from_this();
    double dPen = 0;
    auto add = [&](const SheetFontPtr& font, quint32 glyph) {
        if (pieces.empty() || pieces.back().font != font)
            pieces.push_back(Piece{font, {}, {}});
        pieces.back().glyphs.push_back(glyph);
        // Pens count from the start of the text, not of the piece, so a change of face needs no
        // offset.
        pieces.back().x.push_back(dPen);
        dPen += font->Advance(glyph);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const QChar::Category category = QChar::category(c);
        // Tested before the categories, because a tab is itself a control. With stops of 80, a pen
        // at 79 moves to 80 and one at 80 to 160.
        if (c == '\t') {
            const double dStop = TabStop();
            dPen = dStop > 0 ? (std::floor(dPen / dStop) + 1) * dStop : dPen;
        } else if (category == QChar::Other_Format) {
            // A soft hyphen and its kind show only where a line breaks, and a sheet's line never does.
        } else if (category == QChar::Other_Control || category == QChar::Other_Surrogate) {
            add(self, 0); // the face's box, as Qt draws a control
        } else if (const quint32 g = GlyphOf(c); g != 0) {
            add(self, g);
        } else if (SheetFontPtr other = FallbackFor(c); other && other->GlyphOf(c) != 0) {
            add(other, other->GlyphOf(c));
        } else {
            // No face offers the character: glyph 0 still takes its advance.
            add(self, 0);
        }
    }
    return dPen;
}
