/*
 * Turns font requests into HarfBuzz fonts by asking fontconfig for a file. A request passes
 * through three steps: its face name is resolved to an installed family, the family is matched
 * with weight, slant and width to a font file, and the loaded file is resized to the points and
 * resolution asked for. Resolved names, matches, loaded files and fallback faces stay cached in
 * one object for the whole process, under one lock. Loaded fonts call back into that object for
 * characters they lack.
 */
#include "print/FaceLookup.h"

#include "base/Text.h"
#include "print/FontLog.h"
#include "print/HbSheetFont.h"

#include <QCoreApplication>
#include <QHash>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace {
struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// A string of a pattern in English where the face names one, else its first.
QString LocalizedString(FcPattern* pattern, const char* object, const char* langObject) {
    FcChar8* value = nullptr;
    int nPick = 0;
    FcChar8* lang = nullptr;
    // fontconfig keeps names and their languages as parallel lists, so the position of "en" is
    // also the position of the English name: languages "ja", "en" give nPick 1. Without an English
    // entry it stays 0.
    for (int i = 0; FcPatternGetString(pattern, langObject, i, &lang) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(lang, reinterpret_cast<const FcChar8*>("en")) == 0) {
            nPick = i;
            break;
        }
    // The list of names may be shorter than that of languages, hence the second try with the first
    // name.
    if (FcPatternGetString(pattern, object, nPick, &value) != FcResultMatch &&
        FcPatternGetString(pattern, object, 0, &value) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// The best face fontconfig has for the pattern, after its own substitutions.
Pattern Match(FcPattern* pattern) {
    // Both substitutions have to come before FcFontMatch: they apply the configuration's aliases
    // and fill in the properties left open. The match is the nearest face, not an exact one, so a
    // family that is not installed still yields some other face; HasFamily tells the two apart.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern, &result));
    FcChar8* file = nullptr;
    // A match without a file is dropped here, which lets FaceFileOf read the file name unchecked.
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return nullptr;
    return match;
}

FaceFile FaceFileOf(FcPattern* match) {
    FaceFile face;
    FcChar8* file = nullptr;
    FcPatternGetString(match, FC_FILE, 0, &file);
    // The strings belong to the pattern; the copy outlives it.
    face.path = QByteArray(reinterpret_cast<const char*>(file));
    FcPatternGetInteger(match, FC_INDEX, 0, &face.nIndex);
    face.family = LocalizedString(match, FC_FAMILY, FC_FAMILYLANG);
    face.style = LocalizedString(match, FC_STYLE, FC_STYLELANG);
    double dWeight = FC_WEIGHT_REGULAR;
    FcPatternGetDouble(match, FC_WEIGHT, 0, &dWeight);
    // fontconfig counts weights on its own scale, where regular is 80 and bold 200; the rest of
    // the program uses 400 and 700.
    face.nWeight = static_cast<int>(FcWeightToOpenTypeDouble(dWeight));
    int nSlant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_SLANT, 0, &nSlant);
    // Oblique faces count as italic too.
    face.bItalic = nSlant != FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_WIDTH, 0, &face.nWidth);
    return face;
}

// Font, Fallback and NoUsableFontText take the lock themselves; the other helpers expect it to be
// held by their caller.
class CFontconfigFaces : public CFaceSource {
public:
    SheetFontPtr Font(const FontSpec& spec, double dPoints, bool bCellHeight,
                      const DeviceMetrics& target) override;
    QString NoUsableFontText() override;

private:
    bool Start();
    bool HasFamily(const QString& family);
    QString Resolve(const FontSpec& spec);
    std::shared_ptr<CHbSheetFont> Base(FcPattern* match);
    std::shared_ptr<CHbSheetFont> Matched(const QString& family, int nWeight, bool bItalic, int nWidth);
    SheetFontPtr Fallback(char32_t c, const CHbSheetFont& font);

    // Recursive because NoUsableFontText calls Font with the lock held, and a font may ask for a
    // fallback while its caller holds it.
    std::recursive_mutex m_mutex;
    bool m_bStarted = false;
    bool m_bConfig = false;
    QHash<QString, QString> m_resolved; // by the face asked for
    // By family, weight, italic and width.
    std::map<std::tuple<QString, int, bool, int>, std::shared_ptr<CHbSheetFont>> m_matched;
    // Different requests can end at the same file, for instance two weights of a family that has
    // only one; they then share one loaded font.
    std::map<std::pair<QByteArray, int>, std::shared_ptr<CHbSheetFont>> m_files; // by file and face
    std::map<std::pair<QString, char32_t>, std::shared_ptr<CHbSheetFont>> m_fallbacks;
};

// Tries once per process: a failure is remembered and logged a single time, and Font then hands
// out its font without a file.
bool CFontconfigFaces::Start() {
    if (!m_bStarted) {
        m_bStarted = true;
        m_bConfig = FcInit() == FcTrue;
        if (!m_bConfig)
            qCInfo(lcFonts, "fontconfig cannot read its configuration");
    }
    return m_bConfig;
}

bool CFontconfigFaces::HasFamily(const QString& family) {
    Pattern pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                        &FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(
        FcFontList(nullptr, pattern.get(), objects.get()), &FcFontSetDestroy);
    if (!set)
        return false;
    // fontconfig compares names without blanks; the sheet's faces are matched as they are written.
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* value = nullptr;
        // A font can carry several family names, such as translated ones, and each counts.
        for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &value) == FcResultMatch; ++k)
            if (QString::fromUtf8(reinterpret_cast<const char*>(value))
                    .compare(family, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

// Tries the face itself, then its known twin, then the system's face of the same kind; a name that
// is not known goes by the request's family hint. The result is cached by name, so each
// substitution is logged once.
QString CFontconfigFaces::Resolve(const FontSpec& spec) {
    const QString face = FromAnsi(spec.strFaceName);
    if (auto it = m_resolved.constFind(face); it != m_resolved.constEnd())
        return *it;
    QString resolved = face;
    auto familyOf = [](const char* generic) {
        Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(generic)));
        Pattern match = pattern ? Match(pattern.get()) : nullptr;
        return match ? LocalizedString(match.get(), FC_FAMILY, FC_FAMILYLANG) : QString();
    };
    if (face.isEmpty() || !HasFamily(face)) {
        if (const KnownFace* known = FindKnownFace(face)) {
            resolved = QString::fromLatin1(known->twin);
            if (!HasFamily(resolved)) {
                resolved = familyOf(known->generic);
                qCInfo(lcFonts,
                       "face \"%s\" and its twin \"%s\" are not installed; using the system's %s face \"%s\"",
                       qUtf8Printable(face), known->twin, known->generic, qUtf8Printable(resolved));
            } else {
                qCInfo(lcFonts, "face \"%s\" is not installed; using its twin \"%s\"", qUtf8Printable(face),
                       known->twin);
            }
        } else {
            // The upper four bits hold the family and the lower ones the pitch: 49 & 0xF0 is 48,
            // FF_MODERN.
            const int nFamily = spec.nPitchAndFamily & 0xF0;
            resolved = familyOf(nFamily == FF_MODERN ? "monospace" : nFamily == FF_SWISS ? "sans-serif" : "");
            if (!face.isEmpty())
                qCInfo(lcFonts, "face \"%s\" is not installed; the system picks one by the font's hints",
                       qUtf8Printable(face));
        }
    }
    m_resolved.insert(face, resolved);
    return resolved;
}

std::shared_ptr<CHbSheetFont> CFontconfigFaces::Base(FcPattern* match) {
    const FaceFile file = FaceFileOf(match);
    // One collection file can hold several faces, so the path alone is no key.
    auto& base = m_files[{file.path, file.nIndex}];
    if (!base) {
        // 12 points at 72 dpi is only a starting size; Font and Fallback hand out resized fonts.
        // The callback captures this, so the source must outlive the fonts that call it.
        base = std::make_shared<CHbSheetFont>(
            file, 12, 72, 100, [this](char32_t c, const CHbSheetFont& font) { return Fallback(c, font); });
        if (!base->IsValid())
            qCInfo(lcFonts, "font \"%s %s\" (%s) cannot be read: it has no TrueType or CFF outlines",
                   qUtf8Printable(file.family), qUtf8Printable(file.style), file.path.constData());
    }
    return base;
}

std::shared_ptr<CHbSheetFont> CFontconfigFaces::Matched(const QString& family, int nWeight, bool bItalic,
                                                        int nWidth) {
    auto& matched = m_matched[{family, nWeight, bItalic, nWidth}];
    if (!matched) {
        Pattern pattern(FcPatternCreate());
        const QByteArray name = family.toUtf8();
        if (!name.isEmpty())
            FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
        FcPatternAddDouble(pattern.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(nWeight));
        FcPatternAddInteger(pattern.get(), FC_SLANT, bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddInteger(pattern.get(), FC_WIDTH, nWidth);
        // When nothing matches, the entry stays empty and the next request tries again.
        if (Pattern match = Match(pattern.get()))
            matched = Base(match.get());
    }
    return matched;
}

SheetFontPtr CFontconfigFaces::Font(const FontSpec& spec, double dPoints, bool bCellHeight,
                                    const DeviceMetrics& target) {
    std::lock_guard lock(m_mutex);
    const double dDpi = target.dDpiY > 0 ? target.dDpiY : 96;
    // A weight of 0 leaves the choice open and is taken as normal.
    const int nWeight = std::clamp(spec.nWeight == 0 ? FW_NORMAL : spec.nWeight, 1, 1000);
    std::shared_ptr<CHbSheetFont> base;
    QString family;
    if (Start()) {
        family = Resolve(spec);
        base = Matched(family, nWeight, spec.bItalic, 100);
    }
    if (!base) {
        // No face at all: a font of stand-ins, which the PDF refuses with its message.
        FaceFile none;
        return std::make_shared<CHbSheetFont>(none, dPoints, dDpi, 100);
    }
    int nStretch = 100;
    // Only a system face standing in for a known one is stretched; the face itself and its
    // metric-compatible twin already have the right widths.
    if (const KnownFace* known = FindKnownFace(FromAnsi(spec.strFaceName));
        known && family.compare(FromAnsi(spec.strFaceName), Qt::CaseInsensitive) != 0 &&
        family.compare(QLatin1String(known->twin), Qt::CaseInsensitive) != 0)
        nStretch = StretchToTwin(*known, base->SampleEm());
    if (nStretch != 100) {
        // As Qt does: the face of the family whose width is nearest, stretched by what remains.
        if (auto wide = Matched(family, nWeight, spec.bItalic, nStretch); wide && wide->File().nWidth > 0) {
            base = wide;
            const int nWidth = wide->File().nWidth;
            // Rounded to the nearest percent: a stretch of 90 with a face of width 75 leaves (9000
            // + 37) / 75 = 120, and 120 % of 75 is 90 again.
            nStretch = (nStretch * 100 + nWidth / 2) / nWidth;
        }
    }
    // Comes after the choice of width, since the cell must be measured on the face that is finally
    // used.
    if (bCellHeight) {
        // A positive height is the whole cell: scale the character height to fit.
        const auto probe = base->Resized(100, dDpi, nStretch);
        // Ascent and descent are device pixels, turned into points here. If the cell of the 100
        // point probe is 115 points high, a request for 23 becomes 23 * 100 / 115 = 20.
        const double dCellPoints = (probe->Ascent() + probe->Descent()) * 72.0 / dDpi;
        if (dCellPoints > 0)
            dPoints = dPoints * 100.0 / dCellPoints;
    }
    // The lower limit keeps the size above zero.
    return base->Resized(std::max(dPoints, 0.1), dDpi, nStretch);
}

SheetFontPtr CFontconfigFaces::Fallback(char32_t c, const CHbSheetFont& font) {
    std::lock_guard lock(m_mutex);
    auto& fallback = m_fallbacks[{font.Family(), c}];
    if (!fallback) {
        Pattern pattern(FcPatternCreate());
        const QByteArray name = font.Family().toUtf8();
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
        std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> chars(FcCharSetCreate(), &FcCharSetDestroy);
        FcCharSetAddChar(chars.get(), c);
        // The character set is only a preference in the match, so the face found may still lack
        // the character; the glyph check below decides.
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
        Pattern match = Match(pattern.get());
        if (!match)
            return nullptr;
        fallback = Base(match.get());
    }
    if (!fallback || fallback->GlyphOf(c) == 0)
        return nullptr;
    // Size and resolution follow the asking font so that both fit on one line; the width is the
    // fallback's own, even beside a stretched font.
    return fallback->Resized(font.PointSize(), font.Dpi(), 100);
}

QString CFontconfigFaces::NoUsableFontText() {
    std::lock_guard lock(m_mutex);
    // The sheet's own sans serif, which the pages load anyway. A face HarfBuzz cannot read is named by
    // the PDF that would embed it.
    FontSpec spec;
    spec.strFaceName = "Arial";
    spec.nPitchAndFamily = FF_SWISS;
    DeviceMetrics probe;
    probe.dDpiX = probe.dDpiY = 72;
    const SheetFontPtr font = Font(spec, 12, false, probe);
    // An empty family is the mark of the font Font returns when it found no face. An unreadable
    // file still has its family and passes here.
    if (font->Family().isEmpty() || (font->IsValid() && font->GlyphOf('A') == 0))
        return NoFontText();
    return {};
}
} // namespace

CFaceSource& PdfFaceSource() {
    // Built at the first call and kept until the process exits, so all callers share its caches.
    static CFontconfigFaces source;
    return source;
}

bool PdfFacesNeedGuiApplication() {
    return false;
}

std::unique_ptr<QCoreApplication> MakePdfApplication(int& argc, char** argv) {
    // Qt keeps referring to argc and argv, so both must stay valid as long as the application
    // object.
    return std::make_unique<QCoreApplication>(argc, argv);
}
