#pragma once
#include "print/DCPainter.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

// The paper of a PDF file and its printable area, in points as Qt's page layout rounds them.
struct PaperLayout {
    QRectF full;    // the whole sheet
    QRectF paint;   // inside the margins
    QSizeF paintMM; // the printable area in millimetres
    bool operator==(const PaperLayout&) const = default;
};
// A4 with a small unprintable border, like a laser printer's; the sheet is laid out for it.
PaperLayout SheetPaper();
// The resolution and printable area of the program's PDF pages on that paper.
DeviceMetrics PdfPageMetrics(const PaperLayout& layout);

// The pages of a surface written straight into a PDF file: the backgrounds as rectangles, each
// line of text as one positioned run of glyphs, the fonts embedded as subsets with their text for
// readers that extract it. Qt's PDF engine writes every glyph on its own and embeds a font by
// walking all of Unicode; a long sheet spent most of its time there.
//
// The first page is open from the start; NewPage ends one and opens the next, Finish ends the last
// and writes the fonts and the file's tables. The file goes to the device as it is made, so a
// sheet of thousands of pages is never held whole.
class CPdfOutput : public CPageOutput {
public:
    // layout: the paper and its margins; the sheet's own unless a print dialog chose others.
    CPdfOutput(QIODevice& device, const QString& title, const QString& creator, const PaperLayout& layout);
    ~CPdfOutput() override;
    CPdfOutput(const CPdfOutput&) = delete;
    CPdfOutput& operator=(const CPdfOutput&) = delete;

    // The resolution of the pages, 1200 dpi inside the page's margins, as Qt's PDF writer would
    // offer them.
    static constexpr int kDpi = 1200;
    const DeviceMetrics& Metrics() const { return m_metrics; }
    [[nodiscard]] bool NewPage();
    // False when the device refused a write, now or before.
    [[nodiscard]] bool Finish();
    // Why the file must not be kept although every write went through: a font it cannot embed (a Type 1
    // face, a damaged one) or none at all. Empty when the file is whole; complete after Finish.
    const QString& FontError() const { return m_strFontError; }
    // The PDF places every glyph itself, so a face Qt stretches is drawn glyph by glyph here too.
    bool DrawsStretchedGlyphs() const override { return true; }

    void BeginFills() override;
    void FillColour(COLORREF color) override;
    void Fill(const QRectF& rect) override;
    void BeginTexts() override;
    void Glyphs(const SheetFontPtr& font, const quint32* glyphs, const QPointF* positions,
                int nCount) override;
    void LaidOutText(const QRectF& cell, COLORREF background, const CSheetFont& font, const QPointF& baseline,
                     const QString& text) override;

private:
    struct Font;
    struct Packer;
    struct Background;

    Font& FontOf(const SheetFontPtr& face);
    void Run(Font& font, const quint32* glyphs, const QPointF* positions, int nCount);
    void Fail(const QString& why);
    static QString CannotEmbedText(const CSheetFont& face);
    void EndText();
    void SetFill(COLORREF color);
    void EndPage();
    void WriteFont(Font& font, int nType0);
    int NewObject();
    void BeginObject(int nId);
    void WriteStream(int nId, const std::string& dictionary, const std::string& data, bool bCompress);
    // pPacked: the data deflated, empty where deflate failed; null to write it as it is.
    void WritePacked(int nId, const std::string& dictionary, const std::string& data,
                     const std::string* pPacked);
    void WritePage(int nContent, int nPage, const std::string& content, const std::string& packed);
    void WritePendingPage();
    void Out(const std::string& text);
    void Drain(bool bAll);

    QIODevice& m_device;
    PaperLayout m_layout;
    DeviceMetrics m_metrics;
    QString m_strTitle;
    QString m_strCreator;
    bool m_bOk = true;
    bool m_bFinished = false;
    bool m_bOpenType = false; // a CFF font is embedded as OpenType
    QString m_strFontError;
    std::string m_buf; // what has not reached the device yet
    std::int64_t m_nWritten = 0;
    std::vector<std::int64_t> m_offsets; // by object number; 0 when not written yet
    std::vector<int> m_pages;            // page objects
    std::string m_page;                  // the open page's content
    std::unique_ptr<Packer> m_pPacker;
    std::unique_ptr<Background> m_pBackground; // from the second page on
    int m_nPendingPage = 0;                    // the page being packed there, its content one before
    std::string m_strPageStart;                // what every page's content begins with
    std::string m_packed;                      // scratch of a packed stream, kept for the next
    std::vector<std::unique_ptr<Font>> m_fonts;
    Font* m_pLastFont = nullptr;
    // What the open page's graphics state holds, so that nothing is set twice.
    std::int64_t m_nFill = -1; // the fill colour, -1 when unknown
    bool m_bInText = false;
    Font* m_pTextFont = nullptr;
    double m_dTextStretch = 1;
    COLORREF m_crBackground = 0;
};
