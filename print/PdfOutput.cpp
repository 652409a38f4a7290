#include "print/PdfOutput.h"

#include "base/Clock.h"
#include "base/Text.h"
#include "print/FontLog.h"
#include "print/FontSubset.h"

#include <QDateTime>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <zlib.h>

namespace {
// Deflate's fastest level: the page streams are short and repetitive, and a higher level bought a
// few per cent of size for twice the time.
constexpr int kCompression = 1;
constexpr size_t kDrainAt = 1 << 16;
constexpr int kInfo = 1, kCatalog = 2, kPages = 3, kResources = 4, kFirstFree = 5;

// Two digits at a time: formatting numbers is a large part of a long sheet's time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes u's digits so that they end at pEnd; returns where they begin.
char* DigitsBefore(char* pEnd, std::uint64_t u) {
    while (u >= 100) {
        const std::uint64_t r = u % 100;
        u /= 100;
        pEnd -= 2;
        pEnd[0] = kDigitPairs[2 * r];
        pEnd[1] = kDigitPairs[2 * r + 1];
    }
    if (u >= 10) {
        pEnd -= 2;
        pEnd[0] = kDigitPairs[2 * u];
        pEnd[1] = kDigitPairs[2 * u + 1];
    } else {
        *--pEnd = static_cast<char>('0' + u);
    }
    return pEnd;
}

void AppendInt(std::string& out, std::int64_t n) {
    char buf[24];
    char* const pEnd = buf + sizeof buf;
    const bool bNegative = n < 0;
    char* p =
        DigitsBefore(pEnd, bNegative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n));
    if (bNegative)
        *--p = '-';
    out.append(p, pEnd);
}

// A number as PDF writes it: fixed, at most nDecimals (up to 6), no trailing zeros, no "-0".
// Written by hand, into one buffer appended at once: the library's general conversion was the
// larger part of a long sheet's time.
void AppendNumber(std::string& out, double d, int nDecimals = 2) {
    static constexpr std::int64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    nDecimals = std::clamp(nDecimals, 0, 6);
    // Nothing on a page is near this; the bound keeps the product within 64 bits.
    d = std::isfinite(d) ? std::clamp(d, -1e9, 1e9) : 0;
    const std::int64_t nScale = kScale[nDecimals];
    // Half away from zero, as llround, without its call: the fraction of a number this small is exact.
    const double dScaled = d * static_cast<double>(nScale);
    std::int64_t n = static_cast<std::int64_t>(dScaled);
    if (const double dFraction = dScaled - static_cast<double>(n); dFraction >= 0.5)
        ++n;
    else if (dFraction <= -0.5)
        --n;
    const bool bNegative = n < 0;
    if (bNegative)
        n = -n;
    char buf[40];
    char* const pEnd = buf + sizeof buf;
    char* p = pEnd;
    if (std::int64_t nFraction = n % nScale; nFraction != 0) {
        int nDigits = nDecimals;
        while (nFraction % 10 == 0) {
            nFraction /= 10;
            --nDigits;
        }
        for (int i = 0; i < nDigits; ++i, nFraction /= 10)
            *--p = static_cast<char>('0' + nFraction % 10);
        *--p = '.';
    }
    p = DigitsBefore(p, static_cast<std::uint64_t>(n / nScale));
    if (bNegative)
        *--p = '-';
    out.append(p, pEnd);
}

void AppendHex4(std::string& out, unsigned n) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char digits[4] = {kHex[(n >> 12) & 15], kHex[(n >> 8) & 15], kHex[(n >> 4) & 15], kHex[n & 15]};
    out.append(digits, 4);
}

// A text string of the file's tables: UTF-16BE with its byte order mark, in hex.
std::string TextString(const QString& text) {
    std::string out = "<FEFF";
    for (QChar c : text)
        AppendHex4(out, c.unicode());
    out += '>';
    return out;
}

// A name of the file's tables from a family and style: letters and digits only.
std::string NameOf(const QString& family, const QString& style) {
    std::string name;
    auto add = [&name](const QString& text) {
        for (QChar c : text)
            if (c.unicode() < 128 && c.isLetterOrNumber())
                name += static_cast<char>(c.unicode());
    };
    add(family);
    if (!style.isEmpty() && style.compare(QLatin1String("Regular"), Qt::CaseInsensitive) != 0 &&
        style.compare(QLatin1String("Normal"), Qt::CaseInsensitive) != 0 &&
        style.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0) {
        name += '-';
        add(style);
    }
    if (name.empty() || name == "-")
        name = "Font";
    return name;
}

} // namespace

PaperLayout SheetPaper() {
    // What Qt's page layout gives for A4 with margins of 6.35 mm: whole points, its own rounding of
    // the printable area in millimetres.
    PaperLayout paper;
    paper.full = QRectF(0, 0, 595, 842);
    paper.paint = QRectF(18, 18, 559, 806);
    paper.paintMM = QSizeF(197.3, 284.3);
    return paper;
}

DeviceMetrics PdfPageMetrics(const PaperLayout& layout) {
    DeviceMetrics metrics;
    metrics.dDpiX = metrics.dDpiY = CPdfOutput::kDpi;
    metrics.nWidth = static_cast<int>(std::lround(layout.paint.width() * CPdfOutput::kDpi / 72.0));
    metrics.nHeight = static_cast<int>(std::lround(layout.paint.height() * CPdfOutput::kDpi / 72.0));
    metrics.dWidthMM = layout.paintMM.width();
    metrics.dHeightMM = layout.paintMM.height();
    return metrics;
}

// One font of the file: a face at its size, with what the pages used of it.
struct CPdfOutput::Font {
    SheetFontPtr face;
    double dSize = 0;            // pixels of the raw font, the Tf of its texts
    double dStretch = 1;         // of its outlines, by the engine
    int nNumber = 0;             // its resource name is /F<number>
    bool bEmbedded = false;      // TrueType or CFF outlines, embedded; else the file fails
    FontFacts facts;             // of the whole font, read once
    std::vector<double> widths;  // by glyph, as written in the font's widths; NaN until used
    std::vector<char16_t> chars; // by glyph, the character it stands for; 0 when none known
    // The font of the file that holds this face: itself, or an earlier one of the same face at another
    // size or stretch, whose number, widths and characters this one writes with (one subset a face).
    Font* pOwner = this;
};

CPdfOutput::CPdfOutput(QIODevice& device, const QString& title, const QString& creator,
                       const PaperLayout& layout)
    : m_device(device), m_layout(layout), m_metrics(PdfPageMetrics(layout)), m_strTitle(title),
      m_strCreator(creator), m_offsets(kFirstFree, 0), m_pPacker(std::make_unique<Packer>()) {
    // Four bytes above 127 on the second line mark the file as binary for transfer programs.
    constexpr char kBinaryMark[] = {'%', char(0xE2), char(0xE3), char(0xCF), char(0xD3), '\n'};
    m_buf = "%PDF-1.4\n";
    m_buf.append(kBinaryMark, sizeof kBinaryMark);
    // Device pixels to points, y downward from the printable area's top left: the start of every page.
    const QRectF& full = m_layout.full;
    const QRectF& paint = m_layout.paint;
    AppendNumber(m_strPageStart, 72.0 / kDpi, 6);
    m_strPageStart += " 0 0 ";
    AppendNumber(m_strPageStart, -72.0 / kDpi, 6);
    m_strPageStart += ' ';
    AppendNumber(m_strPageStart, paint.left());
    m_strPageStart += ' ';
    AppendNumber(m_strPageStart, full.height() - paint.top());
    m_strPageStart += " cm\n";
    m_page.reserve(1 << 16);
    m_page = m_strPageStart;
}

CPdfOutput::~CPdfOutput() = default; // a page still being packed is waited for and left out

void CPdfOutput::Fail(const QString& why) {
    if (m_strFontError.isEmpty())
        m_strFontError = why;
}

QString CPdfOutput::CannotEmbedText(const CSheetFont& font) {
    // Qt's stand-in of boxes names no face; a face not found at all has no family either.
    if (font.IsStandIn() || font.Family().isEmpty())
        return NoFontText();
    QString face = font.Family();
    if (!font.Style().isEmpty())
        face += QLatin1Char(' ') + font.Style();
    return QStringLiteral("Die Schrift „%1“ kann nicht in die PDF-Datei eingebettet werden: sie ist keine "
                          "TrueType- oder OpenType-Schrift (etwa eine Type-1-Schrift) oder beschädigt.\n"
                          "Installiere eine TrueType- oder OpenType-Schrift (zum Beispiel %2).")
        .arg(face, FontToInstall());
}

int CPdfOutput::NewObject() {
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size()) - 1;
}

void CPdfOutput::BeginObject(int nId) {
    m_offsets[static_cast<size_t>(nId)] = m_nWritten + static_cast<std::int64_t>(m_buf.size());
    AppendInt(m_buf, nId);
    m_buf += " 0 obj\n";
}

void CPdfOutput::Out(const std::string& text) {
    m_buf += text;
    Drain(false);
}

void CPdfOutput::Drain(bool bAll) {
    if (m_buf.empty() || (!bAll && m_buf.size() < kDrainAt))
        return;
    if (m_bOk) {
        const qint64 nWritten = m_device.write(m_buf.data(), static_cast<qint64>(m_buf.size()));
        m_bOk = nWritten == static_cast<qint64>(m_buf.size());
    }
    m_nWritten += static_cast<std::int64_t>(m_buf.size());
    m_buf.clear();
}

// One deflate stream for every stream of the file, reset between them: a fresh one per page allocated
// and gave back a quarter of a megabyte each time, and the heap with it.
struct CPdfOutput::Packer {
    z_stream z{};
    bool bReady = false;
    Packer() { bReady = deflateInit(&z, kCompression) == Z_OK; }
    ~Packer() {
        if (bReady)
            deflateEnd(&z);
    }
    // Empty when deflate fails.
    void Pack(const std::string& data, std::string& out) {
        out.clear();
        if (!bReady || deflateReset(&z) != Z_OK)
            return;
        out.resize(deflateBound(&z, static_cast<uLong>(data.size())));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
            out.clear();
            return;
        }
        out.resize(z.total_out);
    }
};

// Packs each finished page on a thread of its own while the next page is drawn: deflating was a
// quarter of a long sheet's time. One page is packed at a time, and the file is written in the same
// order as without it.
struct CPdfOutput::Background {
    Packer packer;
    std::mutex mutex;
    std::condition_variable wake;
    std::string input; // the page being packed
    std::string output;
    bool bBusy = false;
    bool bStop = false;
    std::exception_ptr failure; // out of memory there, thrown again where the file is written
    std::thread thread;

    Background() : thread([this] { Loop(); }) {}
    ~Background() {
        {
            std::lock_guard lock(mutex);
            bStop = true;
        }
        wake.notify_all();
        thread.join();
    }
    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return bBusy || bStop; });
            if (bStop)
                return;
            lock.unlock();
            try {
                packer.Pack(input, output);
            } catch (...) {
                output.clear();
                failure = std::current_exception();
            }
            lock.lock();
            bBusy = false;
            wake.notify_all();
        }
    }
    // Takes the page's bytes, handing back the buffer of the page before for the next one.
    void Start(std::string& page) {
        {
            std::lock_guard lock(mutex);
            input.swap(page);
            bBusy = true;
        }
        wake.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !bBusy; });
        if (failure)
            std::rethrow_exception(std::exchange(failure, nullptr));
    }
};

void CPdfOutput::WriteStream(int nId, const std::string& dictionary, const std::string& data,
                             bool bCompress) {
    if (bCompress)
        m_pPacker->Pack(data, m_packed);
    WritePacked(nId, dictionary, data, bCompress ? &m_packed : nullptr);
}

void CPdfOutput::WritePacked(int nId, const std::string& dictionary, const std::string& data,
                             const std::string* pPacked) {
    const bool bPacked = pPacked && (!pPacked->empty() || data.empty());
    const std::string& body = bPacked ? *pPacked : data;
    BeginObject(nId);
    m_buf += "<<";
    m_buf += dictionary;
    m_buf += " /Length ";
    AppendInt(m_buf, static_cast<std::int64_t>(body.size()));
    if (bPacked)
        m_buf += " /Filter /FlateDecode";
    m_buf += " >>\nstream\n";
    m_buf += body;
    m_buf += "\nendstream\nendobj\n";
    Drain(false);
}

void CPdfOutput::SetFill(COLORREF color) {
    if (m_nFill == static_cast<std::int64_t>(color))
        return;
    m_nFill = static_cast<std::int64_t>(color);
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (r == g && g == b) {
        AppendNumber(m_page, r / 255.0, 4);
        m_page += " g\n";
        return;
    }
    AppendNumber(m_page, r / 255.0, 4);
    m_page += ' ';
    AppendNumber(m_page, g / 255.0, 4);
    m_page += ' ';
    AppendNumber(m_page, b / 255.0, 4);
    m_page += " rg\n";
}

void CPdfOutput::EndText() {
    if (!m_bInText)
        return;
    m_page += "ET\n";
    m_bInText = false;
    m_pTextFont = nullptr;
}

void CPdfOutput::BeginFills() {
    EndText();
}

void CPdfOutput::FillColour(COLORREF color) {
    m_crBackground = color;
}

void CPdfOutput::Fill(const QRectF& rect) {
    EndText();
    SetFill(m_crBackground);
    AppendNumber(m_page, rect.x());
    m_page += ' ';
    AppendNumber(m_page, rect.y());
    m_page += ' ';
    AppendNumber(m_page, rect.width());
    m_page += ' ';
    AppendNumber(m_page, rect.height());
    m_page += " re f\n";
}

void CPdfOutput::BeginTexts() {}

CPdfOutput::Font& CPdfOutput::FontOf(const SheetFontPtr& face) {
    if (m_pLastFont && (m_pLastFont->face == face || m_pLastFont->face->Same(*face)))
        return *m_pLastFont;
    for (const auto& font : m_fonts)
        if (font->face == face || font->face->Same(*face))
            return *(m_pLastFont = font.get());
    auto font = std::make_unique<Font>();
    font->face = face;
    const CSheetFont& raw = *face;
    // As written in the pages, so that the pen of a run follows what a reader computes.
    font->dSize = raw.PixelSize() > 0 ? std::round(raw.PixelSize() * 10000.0) / 10000.0 : 1;
    font->nNumber = static_cast<int>(m_fonts.size()) + 1;
    font->bEmbedded =
        raw.IsValid() &&
        (raw.HbFace() ? ReadFaceFacts(raw.HbFace(), font->facts)
                      : ReadFontFacts([&raw](const char* tag) { return raw.Table(tag); }, font->facts)) &&
        font->facts.nGlyphs > 0;
    if (font->bEmbedded) {
        font->dStretch = raw.Stretch();
        const QByteArray head = raw.Table("head");
        for (const auto& other : m_fonts)
            if (other->pOwner == other.get() && other->bEmbedded && other->face->Family() == raw.Family() &&
                other->face->Style() == raw.Style() && other->face->Weight() == raw.Weight() &&
                other->face->Italic() == raw.Italic() && other->face->Table("head") == head) {
                font->pOwner = other.get();
                break;
            }
    } else {
        // Drawn as shapes, the text would be lost to every reader of the file; the file fails instead.
        if (!raw.Family().isEmpty())
            qCInfo(lcFonts, "font \"%s %s\" has neither TrueType nor CFF outlines; it cannot be embedded",
                   qUtf8Printable(raw.Family()), qUtf8Printable(raw.Style()));
        Fail(CannotEmbedText(raw));
    }
    // The characters of Windows-1252, the sheet's texts, stand for their glyphs; a character drawn
    // through Qt's layout adds its own.
    const QString& chars = AnsiCharacters();
    for (size_t b = 32; b < 256 && chars.size() == 256; ++b) {
        const QChar ch = chars.at(static_cast<qsizetype>(b));
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format || ch.isSurrogate())
            continue;
        const quint32 g = raw.GlyphOf(ch.unicode());
        if (g == 0 || g > 0xFFFF)
            continue;
        if (font->chars.size() <= g)
            font->chars.resize(g + 1, 0);
        if (font->chars[g] == 0)
            font->chars[g] = ch.unicode();
    }
    m_pLastFont = font.get();
    m_fonts.push_back(std::move(font));
    return *m_pLastFont;
}

void CPdfOutput::Glyphs(const SheetFontPtr& raw, const quint32* glyphs, const QPointF* positions,
                        int nCount) {
    if (nCount <= 0)
        return;
    Font& font = FontOf(raw);
    if (font.bEmbedded)
        Run(font, glyphs, positions, nCount);
}

void CPdfOutput::Run(Font& font, const quint32* glyphs, const QPointF* positions, int nCount) {
    // Glyph numbers of a TrueType font have 16 bits; a run without one writes nothing.
    if (std::none_of(glyphs, glyphs + nCount, [](quint32 g) { return g <= 0xFFFF; }))
        return;
    if (!m_bInText) {
        SetFill(RGB(0, 0, 0));
        m_page += "BT\n";
        m_bInText = true;
    }
    Font& owner = *font.pOwner;
    if (m_pTextFont != &font) {
        m_page += "/F";
        AppendInt(m_page, owner.nNumber);
        m_page += ' ';
        AppendNumber(m_page, font.dSize, 4);
        m_page += " Tf\n";
        m_pTextFont = &font;
    }
    // Every glyph's advance in text space; the widths of the font are written from the same values.
    const double dStretch = font.dStretch;
    const double dScale = font.dSize * dStretch / 1000.0;
    double dPen = 0, dLineY = 0;
    bool bLine = false, bHex = false;
    auto closeHex = [&] {
        if (bHex) {
            m_page += '>';
            bHex = false;
        }
    };
    auto endLine = [&] {
        if (bLine) {
            closeHex();
            m_page += "] TJ\n";
            bLine = false;
        }
    };
    for (int i = 0; i < nCount; ++i) {
        const quint32 g = glyphs[i];
        const QPointF& at = positions[i];
        if (owner.widths.size() <= g) {
            if (g > 0xFFFF)
                continue; // not a glyph of a TrueType font
            owner.widths.resize(g + 1, std::nan(""));
        }
        double& dWidth = owner.widths[g];
        if (std::isnan(dWidth)) {
            // The font's own width in thousandths of the size, whole as readers of the text expect
            // it; the pen below follows what a reader computes from it.
            dWidth = std::round(font.face->Advance(g) * 1000.0 / font.dSize / dStretch);
        }
        if (!bLine || at.y() != dLineY) {
            endLine();
            AppendNumber(m_page, dStretch);
            m_page += " 0 0 -1 ";
            AppendNumber(m_page, at.x());
            m_page += ' ';
            AppendNumber(m_page, at.y());
            m_page += " Tm [";
            bLine = true;
            dLineY = at.y();
            dPen = std::round(at.x() * 100.0) / 100.0;
        } else {
            // The reader moves on by the width; a gap (a blank not drawn) is the difference.
            // Within half a thousandth of the size (a twelfth of a pixel of the sheet's texts at
            // 1200 dpi) the glyph stands where it should; the pen keeps the error from adding up.
            const double dAdjust = std::round((dPen - at.x()) / dScale * 100.0) / 100.0;
            if (std::abs(dAdjust) >= 0.5) {
                closeHex();
                AppendNumber(m_page, dAdjust, 2);
                dPen -= dAdjust * dScale;
            }
        }
        if (!bHex) {
            m_page += '<';
            bHex = true;
        }
        AppendHex4(m_page, g);
        dPen += dWidth * dScale;
    }
    endLine();
}

void CPdfOutput::LaidOutText(const QRectF& cell, COLORREF background, const CSheetFont& font,
                             const QPointF& baseline, const QString& text) {
    FillColour(background);
    Fill(cell);
    QtLaidOutText laid;
    if (!font.LayOutInQt(text, m_metrics, laid) || !laid.bLine)
        return;
    const QPointF origin(baseline.x(), baseline.y() - laid.dAscent);
    // Without a face of its own Qt draws boxes, from no font a file could hold.
    if (laid.runs.empty() && !text.trimmed().isEmpty())
        Fail(NoFontText());
    for (QtLaidOutText::Run& run : laid.runs) {
        if (run.glyphs.empty())
            continue;
        for (QPointF& p : run.positions)
            p += origin;
        Font& pdfFont = FontOf(run.font);
        // The characters of this text name the glyphs they map to, for a reader of the text.
        std::vector<char16_t>& chars = pdfFont.pOwner->chars;
        for (const auto& [g, c] : run.chars) {
            if (chars.size() <= g)
                chars.resize(g + 1, 0);
            if (chars[g] == 0)
                chars[g] = c;
        }
        if (pdfFont.bEmbedded)
            Run(pdfFont, run.glyphs.data(), run.positions.data(), static_cast<int>(run.glyphs.size()));
    }
    // Lines that Qt draws with such a font.
    if (laid.bUnderline || laid.bStrikeOut) {
        EndText();
        const COLORREF crKeep = m_crBackground;
        m_crBackground = RGB(0, 0, 0);
        if (laid.bUnderline)
            Fill(QRectF(baseline.x(), baseline.y() + laid.dUnderlinePos, laid.dWidth, laid.dLineThickness));
        if (laid.bStrikeOut)
            Fill(QRectF(baseline.x(), baseline.y() - laid.dStrikeOutPos, laid.dWidth, laid.dLineThickness));
        m_crBackground = crKeep;
    }
}

void CPdfOutput::WritePage(int nContent, int nPage, const std::string& content, const std::string& packed) {
    WritePacked(nContent, {}, content, &packed);
    const QRectF& full = m_layout.full;
    BeginObject(nPage);
    m_buf += "<< /Type /Page /Parent 3 0 R /Resources 4 0 R /MediaBox [0 0 ";
    AppendNumber(m_buf, full.width());
    m_buf += ' ';
    AppendNumber(m_buf, full.height());
    m_buf += "] /Contents ";
    AppendInt(m_buf, nContent);
    m_buf += " 0 R >>\nendobj\n";
    Drain(false);
}

void CPdfOutput::WritePendingPage() {
    if (!m_pBackground || m_nPendingPage == 0)
        return;
    m_pBackground->Wait();
    WritePage(m_nPendingPage - 1, m_nPendingPage, m_pBackground->input, m_pBackground->output);
    m_nPendingPage = 0;
}

void CPdfOutput::EndPage() {
    EndText();
    // The page's content and the page itself: two numbers in a row, as the objects follow each other.
    const int nContent = NewObject();
    const int nPage = NewObject();
    if (m_pBackground) {
        WritePendingPage();
        m_pBackground->Start(m_page);
        m_nPendingPage = nPage;
    } else {
        m_pPacker->Pack(m_page, m_packed);
        WritePage(nContent, nPage, m_page, m_packed);
    }
    m_pages.push_back(nPage);
    m_page = m_strPageStart;
    m_nFill = -1;
}

bool CPdfOutput::NewPage() {
    if (m_bFinished)
        return false;
    // A sheet of more than two pages packs its pages beside drawing them; for one page more a
    // thread and a second deflate stream would cost more than they save.
    if (!m_pBackground && !m_pages.empty()) {
        try {
            m_pBackground = std::make_unique<Background>();
        } catch (const std::system_error&) {
            // No thread to be had: the pages are packed in turn, as they always could be.
        }
    }
    EndPage();
    return m_bOk;
}

void CPdfOutput::WriteFont(Font& font, int nType0) {
    std::vector<quint32> used;
    for (size_t g = 0; g < font.widths.size(); ++g)
        if (!std::isnan(font.widths[g]))
            used.push_back(static_cast<quint32>(g));
    const auto table = [&font](const char* tag) { return font.face->Table(tag); };
    FontFacts facts = font.facts;
    std::vector<char32_t> chars;
    for (quint32 g : used)
        if (g < font.chars.size() && font.chars[g] != 0)
            chars.push_back(font.chars[g]);
    const QByteArray subset =
        font.face->HbFace()
            ? SubsetFace(font.face->HbFace(), used, chars, font.face->Style(), font.face->Weight())
            : SubsetFont(table, used, chars, font.face->Style(), font.face->Weight());
    const bool bCff = facts.outlines == FontOutlines::Cff;
    // The box of the glyphs the file holds, as the subset's head gives it (xMin at 36, then yMin,
    // xMax, yMax, each a signed 16-bit number).
    if (const QByteArray head = subset.isEmpty() ? QByteArray() : TablesOfFile(subset)("head");
        head.size() >= 44) {
        const auto at = [&head](int pos) {
            return static_cast<int>(static_cast<qint16>((static_cast<quint8>(head[pos]) << 8) |
                                                        static_cast<quint8>(head[pos + 1])));
        };
        facts.nXMin = at(36);
        facts.nYMin = at(38);
        facts.nXMax = at(40);
        facts.nYMax = at(42);
    }
    const double dUnits = facts.nUnitsPerEm > 0 ? 1000.0 / facts.nUnitsPerEm : 1.0;
    const int nCid = NewObject(), nDescriptor = NewObject(), nFile = NewObject(), nUnicode = NewObject();

    // Six capitals and a plus mark a subset; the letters tell the fonts of one file apart.
    std::string name = "MR";
    for (int n = font.nNumber, k = 0; k < 4; ++k, n /= 26)
        name += static_cast<char>('A' + n % 26);
    name += '+';
    name += NameOf(font.face->Family(), font.face->Style());

    std::string s =
        "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [";
    AppendInt(s, nCid);
    s += " 0 R] /ToUnicode ";
    AppendInt(s, nUnicode);
    s += " 0 R >>\nendobj\n";
    BeginObject(nType0);
    Out(s);

    // The codes are glyph numbers: CFF outlines are found by them as they stand, TrueType through the map.
    s = "<< /Type /Font /Subtype /" + std::string(bCff ? "CIDFontType0" : "CIDFontType2") + " /BaseFont /" +
        name + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    AppendInt(s, nDescriptor);
    s += bCff ? " 0 R /W [" : " 0 R /CIDToGIDMap /Identity /W [";
    for (size_t i = 0; i < used.size();) {
        size_t j = i;
        AppendInt(s, used[i]);
        s += " [";
        for (; j < used.size() && used[j] == used[i] + (j - i); ++j) {
            if (j != i)
                s += ' ';
            AppendInt(s, static_cast<std::int64_t>(font.widths[used[j]]));
        }
        s += "] ";
        i = j;
    }
    s += "] >>\nendobj\n";
    BeginObject(nCid);
    Out(s);

    s = "<< /Type /FontDescriptor /FontName /" + name + " /Flags ";
    AppendInt(s, facts.bFixedPitch ? 5 : 4);
    s += " /FontBBox [";
    for (int v : {facts.nXMin, facts.nYMin, facts.nXMax, facts.nYMax}) {
        AppendNumber(s, v * dUnits, 3);
        s += ' ';
    }
    s += "] /ItalicAngle ";
    AppendInt(s, facts.nItalicAngle);
    s += " /Ascent ";
    AppendNumber(s, facts.nAscender * dUnits, 3);
    s += " /Descent ";
    AppendNumber(s, facts.nDescender * dUnits, 3);
    s += " /CapHeight ";
    AppendNumber(s, facts.nCapHeight * dUnits, 3);
    s += " /StemV 80";
    // A font that HarfBuzz cannot subset is damaged; the file fails rather than show other letters.
    if (subset.isEmpty()) {
        qCInfo(lcFonts, "font \"%s %s\" cannot be subset", qUtf8Printable(font.face->Family()),
               qUtf8Printable(font.face->Style()));
        Fail(CannotEmbedText(*font.face));
    } else {
        s += bCff ? " /FontFile3 " : " /FontFile2 ";
        AppendInt(s, nFile);
        s += " 0 R";
        m_bOpenType = m_bOpenType || bCff;
    }
    s += " >>\nendobj\n";
    BeginObject(nDescriptor);
    Out(s);

    if (!subset.isEmpty()) {
        std::string file(subset.constData(), static_cast<size_t>(subset.size()));
        std::string length = " /Length1 ";
        AppendInt(length, static_cast<std::int64_t>(file.size()));
        WriteStream(nFile, bCff ? std::string(" /Subtype /OpenType") : length, file, true);
    } else {
        BeginObject(nFile);
        Out("null\nendobj\n");
    }

    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, char16_t>> pairs;
    for (quint32 g : used)
        if (g < font.chars.size() && font.chars[g] != 0)
            pairs.emplace_back(g, font.chars[g]);
    for (size_t i = 0; i < pairs.size(); i += 100) {
        const size_t n = std::min<size_t>(100, pairs.size() - i);
        AppendInt(cmap, static_cast<std::int64_t>(n));
        cmap += " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k) {
            cmap += '<';
            AppendHex4(cmap, pairs[k].first);
            cmap += "> <";
            // Only single UTF-16 units are noted (surrogate halves never are).
            AppendHex4(cmap, pairs[k].second);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    WriteStream(nUnicode, {}, cmap, true);
}

bool CPdfOutput::Finish() {
    if (m_bFinished)
        return m_bOk;
    EndPage();
    WritePendingPage();
    m_pBackground.reset();
    m_bFinished = true;

    // Each font's first object is numbered here, so that the resources can name it.
    // Only a font that a page writes with is named; one met without a glyph to show is left out.
    std::vector<int> fontIds;
    for (const auto& font : m_fonts) {
        const bool bUsed =
            std::any_of(font->widths.begin(), font->widths.end(), [](double d) { return !std::isnan(d); });
        fontIds.push_back(font->bEmbedded && bUsed && font->pOwner == font.get() ? NewObject() : 0);
    }
    std::string resources = "<< /ProcSet [/PDF /Text] /Font <<";
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        Font& font = *m_fonts[i];
        if (fontIds[i] == 0)
            continue;
        const int nId = fontIds[i];
        resources += " /F";
        AppendInt(resources, font.nNumber);
        resources += ' ';
        AppendInt(resources, nId);
        resources += " 0 R";
    }
    resources += " >> >>\nendobj\n";
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (fontIds[i] != 0)
            WriteFont(*m_fonts[i], fontIds[i]);
    BeginObject(kResources);
    Out(resources);

    std::string pages = "<< /Type /Pages /Count ";
    AppendInt(pages, static_cast<std::int64_t>(m_pages.size()));
    pages += " /Kids [";
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (i % 16 == 0)
            pages += '\n';
        AppendInt(pages, m_pages[i]);
        pages += " 0 R ";
    }
    pages += "] >>\nendobj\n";
    BeginObject(kPages);
    Out(pages);
    BeginObject(kCatalog);
    // An OpenType font file needs PDF 1.6; the header, written first, says 1.4.
    Out(m_bOpenType ? "<< /Type /Catalog /Version /1.6 /Pages 3 0 R >>\nendobj\n"
                    : "<< /Type /Catalog /Pages 3 0 R >>\nendobj\n");

    std::string info = "<< /Title " + TextString(m_strTitle) + " /Creator " + TextString(m_strCreator) +
                       " /Producer " + TextString(m_strCreator);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(CurrentTime()), Qt::UTC);
    if (now.isValid()) {
        info += " /CreationDate (D:";
        info += now.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
        info += "Z)";
    }
    info += " >>\nendobj\n";
    BeginObject(kInfo);
    Out(info);

    const std::int64_t nXref = m_nWritten + static_cast<std::int64_t>(m_buf.size());
    std::string xref = "xref\n0 ";
    AppendInt(xref, static_cast<std::int64_t>(m_offsets.size()));
    xref += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
        xref += entry;
        if (xref.size() > kDrainAt) {
            Out(xref);
            xref.clear();
        }
    }
    xref += "trailer\n<< /Size ";
    AppendInt(xref, static_cast<std::int64_t>(m_offsets.size()));
    xref += " /Root 2 0 R /Info 1 0 R >>\nstartxref\n";
    AppendInt(xref, nXref);
    xref += "\n%%EOF\n";
    Out(xref);
    Drain(true);
    return m_bOk;
}
